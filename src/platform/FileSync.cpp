/*
 * Replaces a target file whole, in the order create, writeAll, syncToDisk, putInPlace, then close.
 * create opens an unnamed file in the target's folder, or a randomly suffixed sibling where the
 * folder does not support unnamed files. putInPlace gives the unnamed file a suffixed name and
 * renames it over the target. close removes a named sibling unless it was placed. A test hook set
 * under a mutex can replace the disk sync.
 */
#include "platform/FileSync.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards only the test syncer, and is held while it runs.
QMutex g_lock;
FileSync::Syncer g_syncer;

// Tries for a free name; another writer of the same file may hold one.
constexpr int kNameAttempts = 100;

// Returns the target plus a dot and six characters drawn from the 62 letters and digits; the minus
// one leaves the string's terminator out of the draw.
QString withSuffix(const QString& target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = target + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return name;
}

// Owner and user flags both map to the user bits, so ReadOwner, WriteOwner and ReadGroup give
// 0640.
mode_t modeOf(QFileDevice::Permissions p)
{
    mode_t m = 0;
    if (p & (QFileDevice::ReadOwner | QFileDevice::ReadUser))
        m |= S_IRUSR;
    if (p & (QFileDevice::WriteOwner | QFileDevice::WriteUser))
        m |= S_IWUSR;
    if (p & (QFileDevice::ExeOwner | QFileDevice::ExeUser))
        m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup)
        m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup)
        m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup)
        m |= S_IXGRP;
    if (p & QFileDevice::ReadOther)
        m |= S_IROTH;
    if (p & QFileDevice::WriteOther)
        m |= S_IWOTH;
    if (p & QFileDevice::ExeOther)
        m |= S_IXOTH;
    return m;
}

// Retries only when a signal interrupts the open; any other failure returns -1 with errno kept.
int openRetried(const char* path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

namespace FileSync {

// A test syncer, when set, answers for every descriptor, negative ones included, before the checks
// below.
bool syncToDisk(int fd, QString* error)
{
    {
        QMutexLocker locker(&g_lock);
        if (g_syncer)
            return g_syncer(fd, error);
    }
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("no open file to sync");
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // EINVAL: a file that cannot be synced, such as a pipe; nothing waits.
    if (rc != 0 && errno != EINVAL) {
        if (error)
            *error = qt_error_string(errno);
        return false;
    }
    return true;
}

void setSyncerForTest(Syncer syncer)
{
    QMutexLocker locker(&g_lock);
    g_syncer = std::move(syncer);
}

// With no permissions given, the mode is copied from an existing target; a new target gets 0666,
// less the umask.
NewFile create(const QString& target, QFileDevice::Permissions permissions, QString* error)
{
    NewFile file;
    // The mode set once the file is open, when it is not a new file's usual one.
    bool setMode = bool(permissions);
    mode_t mode = modeOf(permissions);
    struct stat old;
    if (!setMode && ::stat(QFile::encodeName(target).constData(), &old) == 0) {
        setMode = true;
        mode = old.st_mode & 0777;
    }
    // Its owner's alone until then.
    const mode_t first = setMode ? S_IRUSR | S_IWUSR : 0666;
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    // O_TMPFILE makes a file with no name, so file.name stays empty and putInPlace must link it
    // first; the fallback below runs only for errors that mean the folder cannot hold unnamed
    // files.
    int fd = openRetried(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, first);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // Stops at the first free name or at any error other than the name being taken.
        for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
            const QString name = withSuffix(target);
            fd = openRetried(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, first);
            if (fd >= 0)
                file.name = name;
            else if (errno != EEXIST)
                break;
        }
    }
    if (fd < 0) {
        if (error)
            *error = qt_error_string(errno);
        return file;
    }
    file.fd = fd;
    // On failure the file is closed and a named sibling removed, so the caller gets fd -1 with the
    // error set.
    if (setMode && ::fchmod(fd, mode) != 0) {
        if (error)
            *error = QStringLiteral("cannot set the file's permissions: ") + qt_error_string(errno);
        close(file, false);
    }
    return file;
}

bool writeAll(int fd, const QByteArray& data, QString* error)
{
    const char* at = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        // Each call writes at most 1 GiB so the count fits in the return value.
        const ssize_t n = ::write(fd, at, size_t(std::min<qint64>(left, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing of a regular file has hit its end.
            if (error)
                *error = qt_error_string(n < 0 ? errno : ENOSPC);
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// An unnamed file is linked through /proc/self/fd under a fresh suffixed name, retrying only while
// names are taken. The rename then replaces the target in one step within a filesystem.
bool putInPlace(int fd, const QString& name, const QString& target, QString* error)
{
    QString linked = name;
    if (linked.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        int why = EEXIST;
        for (int attempt = 0; attempt < kNameAttempts && linked.isEmpty() && why == EEXIST; ++attempt) {
            const QString candidate = withSuffix(target);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(),
                         AT_SYMLINK_FOLLOW)
                == 0)
                linked = candidate;
            else
                why = errno;
        }
        if (linked.isEmpty()) {
            if (error)
                *error = qt_error_string(why);
            return false;
        }
    }
    if (::rename(QFile::encodeName(linked).constData(), QFile::encodeName(target).constData()) != 0) {
        const int why = errno;
        // Only a link made here is removed; a name from create is left for close to remove.
        if (name.isEmpty())
            ::unlink(QFile::encodeName(linked).constData());
        if (error)
            *error = qt_error_string(why);
        return false;
    }
    return true;
}

// Clears the descriptor and name, so a second call does nothing.
void close(NewFile& file, bool placed)
{
    if (file.fd >= 0)
        ::close(file.fd);
    if (!placed && !file.name.isEmpty())
        ::unlink(QFile::encodeName(file.name).constData());
    file.fd = -1;
    file.name.clear();
}

} // namespace FileSync
