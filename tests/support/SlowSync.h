#pragma once

// Tests of what waits for the disk run with the slowsync library preloaded
// (tools/slowsync): every sync is made slower and noted with its thread and
// file. A test target that includes this defines TW_SLOWSYNC_LIB, the
// library's path, and calls SlowSync::ensureLoaded first thing in main.

#include "slowsync.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <tuple>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace SlowSync {

struct Api
{
    int (*count)() = nullptr;
    int (*record)(int, tw_sync_record*) = nullptr;
    int (*running)() = nullptr;
    void (*setDelayMs)(int) = nullptr;
    void (*setHook)(tw_sync_hook) = nullptr;
};

inline const Api& api()
{
    static const Api a = [] {
        Api x;
        x.count = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "tw_slowsync_count"));
        x.record = reinterpret_cast<int (*)(int, tw_sync_record*)>(dlsym(RTLD_DEFAULT, "tw_slowsync_record"));
        x.running = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "tw_slowsync_running"));
        x.setDelayMs = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "tw_slowsync_set_delay_ms"));
        x.setHook = reinterpret_cast<void (*)(tw_sync_hook)>(dlsym(RTLD_DEFAULT, "tw_slowsync_set_hook"));
        return x;
    }();
    return a;
}

inline bool loaded()
{
    return api().count && api().record && api().running && api().setDelayMs && api().setHook;
}

// Starts this program again with the library preloaded, unless it is; the
// delay of every sync is delayMs until setDelayMs changes it.
inline void ensureLoaded(char** argv, int delayMs)
{
    if (loaded())
        return;
    QByteArray preload = TW_SLOWSYNC_LIB;
    const QByteArray before = qgetenv("LD_PRELOAD");
    if (!before.isEmpty())
        preload += ' ' + before;
    qputenv("LD_PRELOAD", preload);
    qputenv("TW_SLOWSYNC_MS", QByteArray::number(delayMs));
    // A sanitizer's runtime asks to come first; the library has no part in what it checks.
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + " verify_asan_link_order=0");
    ::execv("/proc/self/exe", argv);
    std::perror("cannot start again with the slow-sync library");
    std::exit(5);
}

inline void setDelayMs(int ms)
{
    api().setDelayMs(ms);
}

// hook runs on the syncing thread as each sync begins, before its wait;
// null: none.
inline void setHook(tw_sync_hook hook)
{
    api().setHook(hook);
}

inline long threadId()
{
    return long(::syscall(SYS_gettid));
}

// Every sync noted since note index from.
inline QList<tw_sync_record> since(int from = 0)
{
    QList<tw_sync_record> all;
    tw_sync_record r;
    for (int i = from; api().record(i, &r); ++i)
        all.append(r);
    return all;
}

inline int count()
{
    return api().count();
}

inline int running()
{
    return api().running();
}

// The syncs of files in folder (named or not yet named).
inline QList<tw_sync_record> inFolder(const QList<tw_sync_record>& records, const QString& folder)
{
    const QString prefix = QDir(folder).absolutePath() + QLatin1Char('/');
    QList<tw_sync_record> found;
    for (const tw_sync_record& r : records) {
        const QString path = QString::fromLocal8Bit(r.path);
        if (path.startsWith(prefix) && !path.mid(prefix.size()).contains(QLatin1Char('/')))
            found.append(r);
    }
    return found;
}

// The syncs of a file written to replace name in its folder: one that has no
// name yet ("#<inode> (deleted)") or is named "<name>.XXXXXX" or name.
inline QList<tw_sync_record> ofFile(const QList<tw_sync_record>& records, const QString& name)
{
    QList<tw_sync_record> found;
    for (const tw_sync_record& r : records) {
        const QString file = QFileInfo(QString::fromLocal8Bit(r.path)).fileName();
        const bool unnamed = file.startsWith(QLatin1Char('#')) && file.endsWith(QLatin1String(" (deleted)"));
        if (unnamed || file == name || (file.startsWith(name + QLatin1Char('.')) && file.size() == name.size() + 7))
            found.append(r);
    }
    return found;
}

// One written file: its inode, told apart from an earlier file that had the
// same inode by when it was written.
using FileKey = std::tuple<quint64, quint64, qint64>;
inline FileKey fileKey(const tw_sync_record& r)
{
    return FileKey(r.dev, r.ino, r.mtimeNs);
}

// The file now at path is the one a record synced.
inline bool sameFile(const tw_sync_record& r, const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && r.dev == static_cast<unsigned long long>(st.st_dev)
           && r.ino == static_cast<unsigned long long>(st.st_ino);
}

} // namespace SlowSync
