#include "platform/FileSync.h"

#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <unistd.h>

namespace {

QMutex g_lock;
FileSync::Syncer g_syncer;

} // namespace

namespace FileSync {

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

} // namespace FileSync
