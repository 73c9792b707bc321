#include "platform/PrivateRunFolder.h"

#include <QDir>
#include <QFile>
#include <QtDebug>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kRunPrefix[] = "run-";

int openFolder(int at, const char* name)
{
    int fd;
    do
        fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int lockWith(int fd, int how)
{
    int rc;
    do
        rc = ::flock(fd, how);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// The runtime folder is the user's and no one else may put anything in it
// (the XDG rules ask for 0700; a wider one still keeps the user-only folder
// made in it the user's).
bool runtimeFolderUsable(const QByteArray& path)
{
    struct stat st;
    return path.startsWith('/') && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes path (0700) where it is missing; true when it is then a folder of
// the user's, not a link, that no one else may enter. One the user made
// wider is narrowed: only its owner may.
bool ownFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const int fd = openFolder(AT_FDCWD, path.constData());
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::getuid()
        && ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ok;
}

// The creation of a process's folder and the removal of the ended ones take
// turns: a folder is never seen before its process holds it.
class BaseLock
{
public:
    explicit BaseLock(const QString& base)
    {
        const QByteArray name = QFile::encodeName(base + QStringLiteral("/.lock"));
        do
            m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd >= 0 && lockWith(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BaseLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BaseLock(const BaseLock&) = delete;
    BaseLock& operator=(const BaseLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// This process's folder: its path and the descriptor that holds its lock
// for the life of the process (close-on-exec, so no child holds it on).
struct Own
{
    std::mutex mutex;
    QString path;
    int fd = -1;
};

Own& own()
{
    static Own o;
    return o;
}

bool stillThere(const Own& o)
{
    struct stat held, named;
    return o.fd >= 0 && ::fstat(o.fd, &held) == 0 && held.st_nlink > 0
        && ::lstat(QFile::encodeName(o.path).constData(), &named) == 0 && named.st_ino == held.st_ino
        && named.st_dev == held.st_dev;
}

// Removes the files of the folder fd holds, then the folder, name in at.
void removeFolder(int at, const char* name, int fd)
{
    const int listing = ::dup(fd);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (::unlinkat(fd, e->d_name, 0) != 0)
            qWarning() << "private folder: cannot remove what an ended run left:" << e->d_name << strerror(errno);
    }
    ::closedir(dir);
    ::unlinkat(at, name, AT_REMOVEDIR);
}

} // namespace

namespace PrivateRunFolder {

QString base()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeFolderUsable(runtime)) {
        const QByteArray folder = runtime + "/Tarnwick";
        if (ownFolder(folder))
            return QFile::decodeName(folder);
    }
    // The temporary folder is everyone's (and sticky): a folder of the
    // user's there is the user's to rename or remove.
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + "/tarnwick-" + QByteArray::number(qulonglong(::getuid()));
    if (ownFolder(folder))
        return QFile::decodeName(folder);
    return QString();
}

QString path()
{
    Own& o = own();
    std::lock_guard<std::mutex> guard(o.mutex);
    if (stillThere(o))
        return o.path;
    if (o.fd >= 0)
        ::close(o.fd);
    o.fd = -1;
    o.path.clear();
    const QString folder = base();
    if (folder.isEmpty())
        return QString();
    BaseLock lock(folder);
    if (!lock.held())
        return QString();
    QByteArray name = QFile::encodeName(folder) + '/' + kRunPrefix + "XXXXXX";
    if (!::mkdtemp(name.data())) {
        qWarning() << "private folder: cannot make one in" << folder << strerror(errno);
        return QString();
    }
    const int fd = openFolder(AT_FDCWD, name.constData());
    if (fd < 0 || lockWith(fd, LOCK_EX | LOCK_NB) != 0) {
        if (fd >= 0)
            ::close(fd);
        ::rmdir(name.constData());
        return QString();
    }
    o.fd = fd;
    o.path = QFile::decodeName(name);
    return o.path;
}

void removeLeftovers()
{
    const QString folder = base();
    if (folder.isEmpty())
        return;
    BaseLock lock(folder);
    if (!lock.held())
        return;
    const int at = openFolder(AT_FDCWD, QFile::encodeName(folder).constData());
    const int listing = at >= 0 ? ::dup(at) : -1;
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0)
            ::close(listing);
        if (at >= 0)
            ::close(at);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, kRunPrefix, sizeof(kRunPrefix) - 1) != 0)
            continue;
        const int fd = openFolder(at, e->d_name);
        if (fd < 0)
            continue;
        struct stat st;
        // Free to lock: the process that held it has ended.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && lockWith(fd, LOCK_EX | LOCK_NB) == 0) {
            qInfo() << "private folder: removing what an ended run left in" << e->d_name;
            removeFolder(at, e->d_name, fd);
        }
        ::close(fd);
    }
    ::closedir(dir);
    ::close(at);
}

}
