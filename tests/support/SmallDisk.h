#pragma once

// A full disk for the tests of what the program keeps: a small tmpfs mounted
// in a mount namespace of the test's own (where the test may mount), filled
// to the last byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace SmallDisk {

// A mount namespace of the process's own, so that a tmpfs mounted in it goes
// with the process whatever happens to it. Call before any thread starts;
// false where the process may not have one.
inline bool privateMounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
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
