/*
 * Turns errno values into the few faults a user can act on, and finds a folder's fault by doing
 * what a download does: stat it, make a unique file there, write and sync one byte, then close and
 * remove it. freeBytes asks statvfs for the space left to the user.
 */
#include "platform/FolderFault.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FolderFaults {

FolderFault fromErrno(int code)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return FolderFault::NoSpace;
    case EROFS:
        return FolderFault::ReadOnly;
    case ENOENT:
    case ENOTDIR:
        return FolderFault::Missing;
    case EACCES:
    case EPERM:
        return FolderFault::NoPermission;
    default:
        return FolderFault::None;
    }
}

FolderFault probe(const QString& folder)
{
    if (folder.isEmpty())
        return FolderFault::Missing;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return fromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return FolderFault::Missing;

    QByteArray name = path + "/.tw-probe-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return fromErrno(errno);
    // A full drive may still take an empty file: only data shows it, and
    // some file systems tell of it at the sync alone.
    FolderFault fault = FolderFault::None;
    ssize_t written;
    do
        written = ::write(fd, "x", 1);
    while (written < 0 && errno == EINTR);
    // A short write without an error means no room for the byte, so it counts as a full drive.
    if (written != 1)
        fault = written < 0 ? fromErrno(errno) : FolderFault::NoSpace;
    else if (::fsync(fd) != 0)
        fault = fromErrno(errno);
    // A failed close counts only when nothing failed before it, and never when a signal
    // interrupted it.
    if (::close(fd) != 0 && fault == FolderFault::None && errno != EINTR)
        fault = fromErrno(errno);
    ::unlink(name.constData());
    return fault;
}

qint64 freeBytes(const QString& folder)
{
    struct statvfs st;
    if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

} // namespace FolderFaults
