#include "shell/AtomicWrite.h"

#include "platform/FileSync.h"
#include "shell/MessageHook.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QSet>

#include <cerrno>

namespace AtomicWrite {
namespace {

QMutex g_failingLock;
QSet<QString> g_failing;      // files whose last write failed and was told

void report(const QString& path, const QString& why, Audience audience)
{
    qWarning().noquote() << "cannot write" << path << "-" << why << "- the previous file is kept";
    if (audience != TellUser)
        return;
    {
        QMutexLocker locker(&g_failingLock);
        if (g_failing.contains(path))
            return;
        g_failing.insert(path);
    }
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Tarnwick");
    const QString text =
        QCoreApplication::translate("AtomicWrite", "Could not save %1: %2").arg(QFileInfo(path).fileName(), why);
    // Never shown from inside the write: the writer may hold its store's lock,
    // and the message waits for the user.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [title, text] { MessageHook::critical(title, text); }, Qt::QueuedConnection);
    else
        MessageHook::critical(title, text);
}

void succeeded(const QString& path)
{
    QMutexLocker locker(&g_failingLock);
    g_failing.remove(path);
}

// A write that a file-size limit cut short leaves Qt with no reason of its
// own; the system's is still in errno then.
bool flushed(QSaveFile& file, QString* why)
{
    errno = 0;
    if (file.flush() && file.error() == QFileDevice::NoError)
        return true;
    const int systemError = errno;
    *why = file.errorString();
    if (systemError != 0 && *why == QFile().errorString())
        *why = qt_error_string(systemError);
    return false;
}

bool finish(QSaveFile& file, QString why, QString* error, Audience audience)
{
    if (why.isEmpty() && !file.isOpen())
        why = file.errorString();
    if (why.isEmpty() && flushed(file, &why) && FileSync::syncToDisk(file.handle(), &why)) {
        if (file.commit()) {
            succeeded(file.fileName());
            return true;
        }
        why = file.errorString();
    }
    if (why.isEmpty())
        why = QStringLiteral("unknown error");
    if (file.isOpen()) {
        // Marks the write as failed, so that commit() only removes the new file.
        file.cancelWriting();
        file.commit();
    }
    if (error)
        *error = why;
    report(file.fileName(), why, audience);
    return false;
}

} // namespace

bool writeFile(const QString& path, const QByteArray& data, QString* error, QFileDevice::Permissions permissions,
               Audience audience)
{
    QSaveFile file(path);
    QString why;
    if (!file.open(QIODevice::WriteOnly))
        why = file.errorString();
    else if (permissions && !file.setPermissions(permissions))
        why = QStringLiteral("cannot set the file's permissions: ") + file.errorString();
    else if (file.write(data) != data.size())
        why = file.errorString();
    return finish(file, why, error, audience);
}

bool commit(QSaveFile& file, QString* error, Audience audience)
{
    return finish(file, QString(), error, audience);
}

} // namespace AtomicWrite
