#pragma once

#include <QFile>
#include <QIODevice>

// A file only its owner may read, from before its first byte: a reader that
// opened it while it was still open to all would keep reading whatever is
// written later, whatever its mode becomes.
namespace PrivateFile {

// Opens path into file for writing with mode, creating it 0600; an existing
// file is made 0600 before anything is written. Append and Truncate are
// honoured. False when it could not be opened. Opened by its descriptor,
// file knows no name afterwards (Qt's way): keep the path to open it again.
bool open(QFile& file, const QString& path, QIODevice::OpenMode mode);

}
