#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QSaveFile;

// Every file the program keeps is replaced through here, whole or not at
// all. QSaveFile alone is not enough: Qt 5.15's commit() ignores a flush that
// failed (a full disk) and a sync that failed (some file systems report a
// full disk or a quota only there), and renames what it has over the old
// file. Here every byte must be written, flushed and synced before the
// rename; on any failure the new file is dropped and the old one stays.
// The file is synced once: a sync waits for the disk, which takes long on a
// busy hard disk, a USB stick or a network home, so QSaveFile's own second
// sync is left out.
//
// A failure is logged with the path and the reason. With TellUser the user is
// also told, from the event loop (MessageHook), once until a write of that
// file succeeds again: a list written every second would otherwise repeat it
// every second. Safe on any thread.
namespace AtomicWrite {

enum Audience { LogOnly, TellUser };

// Replaces path with data. permissions, when given, hold from before the
// first byte (secrets are never readable by others, not even for a moment).
// False, with the reason in error, when the old file was kept.
//
// toldAs names the file the user is told of instead, for a file written as
// part of it under a name of its own each time: the user hears once until a
// write of that file succeeds, whichever of its parts failed.
bool writeFile(const QString& path, const QByteArray& data, QString* error = nullptr,
               QFileDevice::Permissions permissions = {}, Audience audience = LogOnly,
               const QString& toldAs = QString());

// Finishes a QSaveFile the caller opened and wrote into (an image or a
// stream written piece by piece): the same checks, then the file is put in
// place. The QSaveFile is done with afterwards, whatever the answer: it is
// not committed, and drops what it holds when it goes.
bool commit(QSaveFile& file, QString* error = nullptr, Audience audience = LogOnly);

}
