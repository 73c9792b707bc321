/*
 * Opens a mailto link through the handler set for tests when there is one, else through the
 * desktop, but only after xdg-mime names a default mailto handler, so a desktop with no mail
 * program gives false.
 */
#include "platform/MailClient.h"

#include "platform/ProcessTree.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMutex>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

QMutex g_mutex;
std::function<bool(const QUrl&)> g_handler;

// The query reads a few small files; a desktop that takes longer is broken.
const int kQueryTimeoutMs = 1000;

bool desktopNamesMailHandler()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    SpawnedProcess query;
    if (program.isEmpty()
        || !query.start(program, {QStringLiteral("query"), QStringLiteral("default"),
                                  QStringLiteral("x-scheme-handler/mailto")},
                        QProcessEnvironment::systemEnvironment().toStringList(), QString())) {
        qWarning() << "xdg-mime is missing; no mail handler known";
        return false;
    }
    SpawnedProcess::Watch watch;
    watch.timeLimitMs = kQueryTimeoutMs;
    watch.graceMs = kQueryTimeoutMs;
    // Anything but the query ending by itself, such as a timeout, counts as no handler known.
    if (query.run(watch) != SpawnedProcess::Ending::Itself) {
        qWarning() << "xdg-mime did not answer; no mail handler known";
        return false;
    }
    if (query.crashed() || query.exitCode() != 0)
        return false;
    // A handler is known only when xdg-mime exits 0 and prints a name.
    return !query.takeOutput().trimmed().isEmpty();
}

}

namespace MailClient {

bool open(const QUrl& link)
{
    std::function<bool(const QUrl&)> handler;
    {
        QMutexLocker lock(&g_mutex);
        // The handler is copied under the lock and called outside it, so a handler may set another
        // without deadlock.
        handler = g_handler;
    }
    if (handler)
        return handler(link);
    if (!desktopNamesMailHandler())
        return false;
    return QDesktopServices::openUrl(link);
}

void setHandlerForTesting(std::function<bool(const QUrl&)> fn)
{
    QMutexLocker lock(&g_mutex);
    g_handler = std::move(fn);
}

}
