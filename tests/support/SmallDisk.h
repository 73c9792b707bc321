#pragma once

// A full disk for the tests of what the program keeps: a small tmpfs mounted
// in a mount namespace of the test's own (where the test may mount), filled
// to the last byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace SmallDisk {

// Why privateMounts() found no mount namespace, for the test that needs one.
inline QByteArray& refusal()
{
    static QByteArray why;
    return why;
}

inline bool writeProcFile(const char* file, const QByteArray& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// In a user namespace the process holds every right over the files of the
// user it maps: it keeps only the one to mount, so that a file's mode
// refuses it as it refuses the user outside.
inline bool keepOnlyMountRight()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective = CAP_TO_MASK(CAP_SYS_ADMIN);
    data[CAP_TO_INDEX(CAP_SYS_ADMIN)].permitted = CAP_TO_MASK(CAP_SYS_ADMIN);
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A mount namespace of the process's own, so that a tmpfs mounted in it goes
// with the process whatever happens to it. A user who may not make one (who
// is not root) makes it inside a user namespace of its own, its uid and gid
// mapped to themselves. Call before any thread starts; false, with the
// reason in refusal(), where neither can be had.
inline bool privateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const QByteArray alone = std::strerror(errno);
        const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            refusal() = "no mount namespace of our own (" + alone + "), nor a user namespace to make one in ("
                        + QByteArray(std::strerror(errno)) + ")";
            return false;
        }
        if (!writeProcFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
            || !writeProcFile("/proc/self/setgroups", "deny")
            || !writeProcFile("/proc/self/gid_map", gid + ' ' + gid + " 1") || !keepOnlyMountRight()) {
            refusal() = QByteArray("a user namespace could not map the user to itself: ") + QByteArray(std::strerror(errno));
            return false;
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        refusal() = QByteArray("the mounts could not be made private: ") + QByteArray(std::strerror(errno));
        return false;
    }
    return true;
}

// A tmpfs of size (in mount's words, "1m") on folder, its owner's alone; a
// read-only one refuses every write, the superuser's too.
inline bool mount(const QString& folder, const char* size, bool readOnly = false)
{
    const QByteArray options = QByteArray("size=") + size + ",mode=0700";
    return ::mount("tarnwick-test", QFile::encodeName(folder).constData(), "tmpfs",
                   MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0), options.constData())
           == 0;
}

// folder and all it holds made read-only where it is, as a disk that turned
// read-only after a fault: what is there reads, nothing is written, the
// superuser's writes neither. Undone by unmount().
inline bool readOnly(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0)
        return true;
    ::umount2(path.constData(), MNT_DETACH);
    return false;
}

inline void unmount(const QString& folder)
{
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

// Writes a filler file in folder until the file system says it is full.
inline bool fill(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    // A last partial block may still fit.
    while (filler.write(block.left(1)) == 1) {
    }
    return true;
}

// Room again: the filler goes.
inline bool makeRoom(const QString& folder)
{
    return QFile::remove(folder + QStringLiteral("/filler"));
}

} // namespace SmallDisk
