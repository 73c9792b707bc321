#pragma once

#include <QString>

// Why files cannot be written into a folder, in the few kinds a user can act
// on: a full drive (or a used-up quota), a read-only file system, a folder
// that is not there, or one the user may not write to. The download page
// names them where a download failed for them.
enum class FolderFault { None, NoSpace, ReadOnly, Missing, NoPermission };

namespace FolderFaults {

// The kind an errno value stands for; None for any other value.
FolderFault fromErrno(int code);

// Tries what a download does in folder (makes a file there, writes a byte,
// syncs it) and says what stopped it; the probe file is removed again.
// None when the folder takes the file.
FolderFault probe(const QString& folder);

// The bytes the user may still write to the drive that holds folder; -1
// when that cannot be asked.
qint64 freeBytes(const QString& folder);

} // namespace FolderFaults
