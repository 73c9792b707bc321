#pragma once

// What the tests of a page that shows several videos share: clips of one,
// two and three seconds (MP4, and WebM of the first and last) that the test
// makes, a page analysed through the engine into the jobs the download page
// takes, and the check that a row ended with its own clip: its frames, its
// picture's size and its bytes.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "Waits.h"
#include "../QueuedSpy.h"

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/Youtube.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <vector>

namespace PageVideos {

constexpr int kFps = 25;

// Why the real yt-dlp and ffmpeg cannot run here (empty when they can);
// else the engine and output folders in root, the real launcher, and no
// proxy from the environment.
inline QString useRealEngine(const QString& root, EngineTestEnv::Folders* f)
{
    const QString missing = EngineTestEnv::missingRealTools();
    if (!missing.isEmpty())
        return missing;
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(v);
    *f = EngineTestEnv::setUp(root);
    EngineTestEnv::useRealDownloader(*f);
    return QString();
}

// Before each test: output folders with nothing in them.
inline void emptyOutputs(const EngineTestEnv::Folders& f)
{
    for (const QString& folder : {f.video, f.music}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

// After each test: nothing of the test's own runs on in root.
inline void noneLeftOver(const QString& root)
{
    QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({root}).isEmpty(),
                              qPrintable(EngineTestEnv::leftoverProcesses({root}).join(QLatin1Char('\n'))),
                              Waits::events());
}

// Makes s1.mp4, s2.mp4 and s3.mp4 (160x120, with sound), s1.webm and
// s3.webm in folder: a row that took another's clip shows in its length.
inline bool makeClips(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int seconds = 1; seconds <= 3; ++seconds)
        if (!EngineTestEnv::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x120:rate=%1").arg(kFps), "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=44100", "-t", QString::number(seconds), "-c:v", "libx264", "-preset",
                 "ultrafast", "-g", QString::number(kFps), "-c:a", "aac", "-b:a", "64k", "-movflags", "+faststart",
                 QStringLiteral("s%1.mp4").arg(seconds)},
                folder))
            return false;
    // A page may offer each video as WebM too.
    for (int seconds : {1, 3})
        if (!EngineTestEnv::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x120:rate=%1").arg(kFps), "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=48000", "-t", QString::number(seconds), "-c:v", "libvpx", "-deadline",
                 "realtime", "-g", QString::number(kFps), "-c:a", "libopus", QStringLiteral("s%1.webm").arg(seconds)},
                folder))
            return false;
    return true;
}

// Makes v1.mp4 ... v<count>.mp4 in folder, one second each (or as many as
// asked) and every one of its own height (160x102, 160x104 ...), with sound
// when asked: a row that took another's clip shows in its picture.
inline bool makeTallClips(const QString& folder, int count, bool sound, int seconds = 1)
{
    for (int k = 1; k <= count; ++k) {
        QStringList args{"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x%1:rate=%2").arg(100 + 2 * k).arg(kFps)};
        if (sound)
            args << "-f" << "lavfi" << "-i" << "sine=frequency=440:sample_rate=44100" << "-c:a" << "aac" << "-b:a" << "64k";
        args << "-t" << QString::number(seconds) << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-g" << QString::number(kFps)
             << QStringLiteral("v%1.mp4").arg(k);
        if (!EngineTestEnv::ffmpeg(args, folder))
            return false;
    }
    return true;
}

// The video packets' sums, in order (one for each frame): equal for a clip
// and a copy of it that only had its metadata or container rewritten.
inline QStringList packetSums(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-map"),
             QStringLiteral("0:v:0"), QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"),
             QStringLiteral("framemd5"), QStringLiteral("-")});
    if (!p.waitForFinished(Waits::ms(60000)) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {QStringLiteral("unreadable")};
    QStringList sums;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.startsWith('#') && !line.trimmed().isEmpty())
            sums << QString::fromLatin1(line.split(',').last().trimmed());
    return sums;
}

inline QString lengthsOf(const QString& file)
{
    return QStringLiteral("%1 frames, %2 s").arg(EngineTestEnv::videoFrames(file)).arg(EngineTestEnv::ffprobe(file).duration);
}

// A page of that title holding body (and head in its head), as the server
// answers it.
inline LocalHttpServer::Route htmlPage(const QString& title, const QString& body, const QString& head = QString())
{
    LocalHttpServer::Route route;
    route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
    route.body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title>%2</head><body>%3</body></html>")
                     .arg(title, head, body)
                     .toUtf8();
    return route;
}

// The site's answer to an address it does not give, or no longer takes.
inline LocalHttpServer::Route refused()
{
    LocalHttpServer::Route route;
    route.status = 403;
    return route;
}

// What names a file at a page's address that the site drew: the token of
// its query ("tok"), or the last segment of its path.
inline QString drawnName(const LocalHttpServer::Request& r, bool inQuery)
{
    return inQuery ? r.query(QStringLiteral("tok")) : r.path.section(QLatin1Char('/'), -1);
}

// Runs rows, listed, until partsIn says what is to be kept of each came,
// then ends as the program does (the list first, then the downloads); the
// rows become those the next start takes from the list (held in listed),
// with what came kept. Fails the test where the rows ended first.
inline void keptAcrossAQuit(QList<DownloadItem*>* rows, const std::function<bool()>& partsIn, int waitMs,
                            QList<DownloadItem>* listed)
{
    QVERIFY(DownloadingStore::write({}));
    {
        DownloadingStore store;
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        store.add(*rows);
        QVERIFY(dt.add(*rows));
        QTRY_VERIFY_WITH_TIMEOUT(partsIn() || !report.isEmpty(), waitMs);
        QVERIFY2(report.isEmpty(), "the rows ended before what was to be kept of each came");
        dt.stopAll(false, true, store.release());
    }
    DownloadingStore store;
    *listed = store.read();
    QCOMPARE(listed->size(), rows->size());
    QVERIFY(DownloadingStore::write({}));
    rows->clear();
    for (DownloadItem& job : *listed)
        rows->append(&job);
}

// The selected jobs of an analysed page, as the download page takes them.
inline std::vector<std::unique_ptr<DownloadItem>> analyse(const QString& url, int rows, int waitMs)
{
    Youtube* yt = Youtube::instance();
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QSignalSpy finished(yt, &Youtube::doAnalyseFinished);
    if (yt->initAnalyser(url) != YtbNoError)
        return jobs;
    if (finished.isEmpty() && !finished.wait(waitMs))
        return jobs;
    YoutubeList items;
    yt->lists(items, 0, 0);
    if (items.items.size() != rows)
        qWarning() << "rows:" << items.items.size();
    for (const DownloadItem& d : yt->selectedDownloadItems())
        jobs.push_back(std::make_unique<DownloadItem>(d));
    return jobs;
}

// The finished files in folders, without what the jobs' temp folders hold.
inline QStringList outputFiles(const QStringList& folders)
{
    QStringList out;
    for (const QString& folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!QDir(folder).relativeFilePath(file).startsWith(QLatin1String("temp_")))
                out << file;
        }
    }
    return out;
}

// A row's verdict, where a clip's name stands: the page changed since it
// was analysed, so that its video cannot be told.
inline const QString kChanged = QStringLiteral("changed");

// The clips of a folder, each read once.
class Clips
{
public:
    explicit Clips(const QString& folder = QString()) : m_folder(folder) {}

    QString folder() const { return m_folder; }
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

    // The row ended with the clip of that name itself: its frames, its
    // picture's size and its bytes; or (no name) failed because its video
    // left the page, or (kChanged) because the page changed so that its
    // video cannot be told, with no file of its own.
    void check(const DownloadItem& job, const QString& clip)
    {
        const QString title = job.title;
        if (clip.isEmpty() || clip == kChanged) {
            const auto kind = clip.isEmpty() ? DownloadItem::RunFailure::Kind::EntryGone
                                             : DownloadItem::RunFailure::Kind::PageChanged;
            QVERIFY2(job.resultSafe() == DownloadItem::DownloadFailed || job.resultSafe() == DownloadItem::DownloadInterrupted,
                     qPrintable(QStringLiteral("%1: result %2").arg(title).arg(job.resultSafe())));
            QVERIFY2(job.runFailureSafe().kind == kind,
                     qPrintable(QStringLiteral("%1: cause %2, not %3").arg(title).arg(int(job.runFailureSafe().kind)).arg(int(kind))));
            return;
        }
        QVERIFY2(job.resultSafe() == DownloadItem::DownloadSuccess,
                 qPrintable(QStringLiteral("%1: result %2, cause %3, not %4")
                                .arg(title)
                                .arg(job.resultSafe())
                                .arg(int(job.runFailureSafe().kind))
                                .arg(clip)));
        const QString file = job.finalFilePathSafe();
        const QStringList sums = packetSums(file);
        const EngineTestEnv::Probe got = EngineTestEnv::ffprobe(file);
        if (!m_read.contains(clip))
            m_read.insert(clip, {packetSums(path(clip)), EngineTestEnv::ffprobe(path(clip))});
        const Read& own = m_read[clip];
        QVERIFY2(sums.size() == own.sums.size() && qAbs(got.duration - own.probe.duration) < 0.2
                     && got.videoHeight == own.probe.videoHeight,
                 qPrintable(QStringLiteral("%1: %2 frames, %3 s, %4 high, not %5 (%6 frames, %7 s, %8 high)")
                                .arg(title)
                                .arg(sums.size())
                                .arg(got.duration)
                                .arg(got.videoHeight)
                                .arg(clip)
                                .arg(own.sums.size())
                                .arg(own.probe.duration)
                                .arg(own.probe.videoHeight)));
        QVERIFY2(sums == own.sums, qPrintable(title + QStringLiteral(": not the bytes of ") + clip));
    }

private:
    struct Read
    {
        QStringList sums;
        EngineTestEnv::Probe probe;
    };
    QString m_folder;
    QHash<QString, Read> m_read;
};

// What each page test holds: its folder (where setUpPages makes the
// engine's folders and the clips), a server of its own and the clips.
class Test : public QObject
{
protected:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    LocalHttpServer m_server;
    Clips m_clips;
};

// What the page-video tests share, made in root: the real engine
// (useRealEngine), its launcher, and makeClips' clips in "media", which
// clips reads. Empty when all is there; else why not, *skip telling
// whether for want of the real tools.
inline QString setUpPages(const QString& root, EngineTestEnv::Folders* f, Clips* clips, bool* skip)
{
    const QString missing = useRealEngine(root, f);
    *skip = !missing.isEmpty();
    if (*skip)
        return missing;
    if (!DownloaderProgram::ensureLauncher())
        return QStringLiteral("the launcher could not be installed");
    const QString media = QDir(root).filePath(QStringLiteral("media"));
    if (!makeClips(media))
        return QStringLiteral("the clips could not be made");
    *clips = Clips(media);
    return QString();
}

} // namespace PageVideos

// What a page test's initTestCase begins with: setUpPages in root (a
// QTemporaryDir), or the test skipped where the real tools are missing.
#define PAGE_VIDEOS_SET_UP(root, folders, clips)                                                       \
    do {                                                                                                \
        QVERIFY((root).isValid());                                                                      \
        bool skipped = false;                                                                           \
        const QString why = PageVideos::setUpPages((root).path(), (folders), (clips), &skipped);        \
        if (skipped)                                                                                    \
            QSKIP(qPrintable(why));                                                                     \
        QVERIFY2(why.isEmpty(), qPrintable(why));                                                       \
    } while (false)
