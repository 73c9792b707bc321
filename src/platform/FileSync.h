#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// Writing a file that replaces another in one step, and forcing its data to
// the disk. Some file systems report a full disk or an exceeded quota only at
// the sync, so its answer must be checked; tests replace the call to show
// such a file system. A sync waits for the disk (long on a busy hard disk, a
// USB stick or a network home), so a file is synced once, by its writer.
namespace FileSync {

// fsync(2) on an open descriptor, retried when a signal interrupts it. False,
// with the system's reason in error, when the data may not be on the disk.
bool syncToDisk(int fd, QString* error = nullptr);

using Syncer = std::function<bool(int fd, QString* error)>;
// Null restores the system's call.
void setSyncerForTest(Syncer syncer);

// A new file to take target's place, open for writing. Where the file system
// allows, it has no name until it is put in place, so a process killed while
// writing leaves nothing; elsewhere it is "<target>.XXXXXX" (six letters or
// digits), which start-up clears after a kill. permissions hold from before
// the first byte; without them the file gets those of the file it replaces,
// or a new file's usual ones.
struct NewFile
{
    int fd = -1;
    QString name;        // empty while the file has no name
};
// fd -1, with the reason in error, when no file could be made.
NewFile create(const QString& target, QFileDevice::Permissions permissions, QString* error);

// Writes all of data, or says why not.
bool writeAll(int fd, const QByteArray& data, QString* error);

// Puts the written file of fd in target's place in one step: a reader finds
// the old file or the new one, whole. name is the file's own name, or empty
// when it has none (also a file another writer opened, such as QSaveFile's),
// which is then linked as "<target>.XXXXXX" first. The folder is not synced:
// after a power cut the old file may be back, never a part of the new one.
bool putInPlace(int fd, const QString& name, const QString& target, QString* error);

// Closes the file; a name it still has is removed unless it was put in place.
void close(NewFile& file, bool placed);

}
