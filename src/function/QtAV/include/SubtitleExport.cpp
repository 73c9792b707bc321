#include "SubtitleExport.h"

#include "function/QtAV/av/AVGlobal.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "platform/ProcessTree.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <cstdio>

namespace {
std::atomic_int g_timeLimitMs{10 * 60 * 1000};
} // namespace

SubtitleExport::SubtitleExport(QObject* parent)
    : QObject(parent)
{
    setParent(nullptr); // an object with a parent cannot change threads
    m_thread.setObjectName(QStringLiteral("SubtitleExport"));
    moveToThread(&m_thread);
    m_thread.start(QThread::InheritPriority);
}

SubtitleExport::~SubtitleExport()
{
    abort();
    m_thread.quit();
    m_thread.wait();
}

void SubtitleExport::setTimeLimit(int ms) { g_timeLimitMs = ms; }
int SubtitleExport::timeLimit() { return g_timeLimitMs; }

void SubtitleExport::abort()
{
    m_abort = true;
}

QStringList SubtitleExport::arguments(int trackIndex, const QString& filePath, const QString& subPath)
{
    // Without a list the ffmpeg program opens any protocol it knows for the
    // input itself ("concat:", "hls+http:"), and a playlist read that way may
    // name files on this machine; the player opens nothing beyond this list.
    return {QStringLiteral("-y"), QStringLiteral("-protocol_whitelist"),
            QString::fromLatin1(TwAV::detail::protocolWhitelist(filePath)), QStringLiteral("-i"), filePath,
            QStringLiteral("-map"), QStringLiteral("0:s:%1").arg(trackIndex), QStringLiteral("-vn"),
            QStringLiteral("-an"), subPath};
}

void SubtitleExport::exportSubtitle(int trackIndex, QString filePath, QString subPath)
{
    const QFileInfo target(subPath);
    QString temp;
    {
        // Same folder (the rename stays on one file system) and the same
        // extension (ffmpeg picks the format by it).
        QTemporaryFile file(target.absolutePath() + QLatin1Char('/') + target.completeBaseName()
                            + QStringLiteral(".XXXXXX.") + target.suffix());
        file.setAutoRemove(false);
        if (file.open())
            temp = file.fileName();
    }
    bool ok = false;
    if (!temp.isEmpty() && !m_abort) {
        qDebug() << "start ffmpeg!!!";
        SpawnedProcess ffmpeg;
        ffmpeg.setEndWithParent(true);
        if (ffmpeg.start(DownloadCommand::ffmpegProgram(), arguments(trackIndex, filePath, temp),
                         QProcessEnvironment::systemEnvironment().toStringList(), QString())) {
            SpawnedProcess::Watch watch;
            watch.stepMs = 100;
            watch.timeLimitMs = g_timeLimitMs;
            watch.stop = [this] { return m_abort.load(); };
            // What it says is of no use here; reading it keeps it from blocking.
            watch.output = [](const QByteArray&, const QByteArray&, bool) {};
            const bool ended = ffmpeg.run(watch) == SpawnedProcess::Ending::Itself;
            if (!ended)
                qWarning() << "subtitle export ended before ffmpeg finished:" << subPath;
            ok = ended && !ffmpeg.crashed() && ffmpeg.exitCode() == 0 && QFileInfo(temp).size() > 0;
            if (ended && !ok)
                qWarning() << "ffmpeg could not export subtitle track" << trackIndex << "of" << filePath;
        } else {
            qWarning() << "ffmpeg does not start:" << ffmpeg.errorString();
        }
    }
    if (ok)
        ok = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(subPath).constData()) == 0;
    if (!ok && !temp.isEmpty())
        QFile::remove(temp);
    emit doSubtitleExported(trackIndex, ok, subPath);
}
