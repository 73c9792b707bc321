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

void report(const QString& path, const QString& why, Audience audience, const QString& toldAs)
{
    qWarning().noquote() << "cannot write" << path << "-" << why << "- the previous file is kept";
    if (audience != TellUser)
        return;
    {
        QMutexLocker locker(&g_failingLock);
        if (g_failing.contains(toldAs))
            return;
        g_failing.insert(toldAs);
    }
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Tarnwick");
    const QString text =
        QCoreApplication::translate("AtomicWrite", "Could not save %1: %2").arg(QFileInfo(toldAs).fileName(), why);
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

// QSaveFile writes the file a symbolic link names, not over the link; so
// does this.
QString finalPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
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

bool failed(const QString& path, QString why, QString* error, Audience audience, const QString& toldAs = QString())
{
    if (why.isEmpty())
        why = QStringLiteral("unknown error");
    if (error)
        *error = why;
    report(path, why, audience, toldAs.isEmpty() ? path : toldAs);
    return false;
}

} // namespace

bool writeFile(const QString& path, const QByteArray& data, QString* error, QFileDevice::Permissions permissions,
               Audience audience, const QString& toldAs)
{
    const QString target = finalPath(path);
    QString why;
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable()) {
        why = QStringLiteral("the file is not writable");
    } else {
        FileSync::NewFile file = FileSync::create(target, permissions, &why);
        if (file.fd >= 0) {
            const bool placed = FileSync::writeAll(file.fd, data, &why) && FileSync::syncToDisk(file.fd, &why)
                                && FileSync::putInPlace(file.fd, file.name, target, &why);
            FileSync::close(file, placed);
            if (placed) {
                // A part written is not the whole: the user hears again
                // only after the file told of is written.
                if (toldAs.isEmpty())
                    succeeded(path);
                return true;
            }
        }
    }
    return failed(path, why, error, audience, toldAs);
}

bool commit(QSaveFile& file, QString* error, Audience audience)
{
    QString why;
    if (!file.isOpen()) {
        why = file.errorString();
    } else if (flushed(file, &why) && FileSync::syncToDisk(file.handle(), &why)) {
        QString notLinked;
        if (FileSync::putInPlace(file.handle(), QString(), finalPath(file.fileName()), &notLinked)) {
            // What QSaveFile still holds is no longer the file in place.
            file.cancelWriting();
            succeeded(file.fileName());
            return true;
        }
        // No way to name the open file here (no /proc, or a file system
        // without hard links): QSaveFile's own commit, which syncs again.
        qInfo().noquote() << "cannot put" << file.fileName() << "in place directly -" << notLinked;
        if (file.commit()) {
            succeeded(file.fileName());
            return true;
        }
        why = file.errorString();
    }
    // Not committed, QSaveFile drops the new file when it goes.
    if (file.isOpen())
        file.cancelWriting();
    return failed(file.fileName(), why, error, audience);
}

} // namespace AtomicWrite
