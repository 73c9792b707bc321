#pragma once

#include <QString>

#include <functional>

// Forcing a written file's data to the disk. Some file systems report a full
// disk or an exceeded quota only here, so the answer must be checked; tests
// replace the call to show such a file system.
namespace FileSync {

// fsync(2) on an open descriptor, retried when a signal interrupts it. False,
// with the system's reason in error, when the data may not be on the disk.
bool syncToDisk(int fd, QString* error = nullptr);

using Syncer = std::function<bool(int fd, QString* error)>;
// Null restores the system's call.
void setSyncerForTest(Syncer syncer);

}
