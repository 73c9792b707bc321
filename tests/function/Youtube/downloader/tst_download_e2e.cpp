#include "EngineTestEnv.h"

#include "LocalHttpServer.h"
#include "SmallDisk.h"
#include "../QueuedSpy.h"
#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>
#include <atomic>
#include <memory>
#include <vector>

#include <sys/mount.h>

// Waits for child processes are generous: the tests run in parallel on a
// loaded machine, and a wait ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

// Small drives are tmpfs mounts, and a program is put in ffmpeg's place,
// in a mount namespace of the test's own, entered before any thread starts;
// where the system refuses it, the small drive is skipped.
static bool g_privateMounts = false;

// Real downloads: Debian's yt-dlp and ffmpeg against media the test makes
// and serves on 127.0.0.1.
class TstDownloadE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_media;
    LocalHttpServer m_server;
    QElapsedTimer m_liveClock;
    QByteArray m_bigFile;
    // Ten seconds with sound, a key frame every second, by name: "end.mp4"
    // has its index at the end, "front.mp4" and "front.m4a" at the front.
    QMap<QString, QByteArray> m_clips;
    static constexpr double kClipSeconds = 10.0;

    std::unique_ptr<DownloadItem> dashJob(const QString& title, const QString& path, const QString& tarExt)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = title;
        job->url = m_server.url(path).toString();
        DownloadMedia m;
        m.formatID = QStringLiteral("0");
        m.attachedFormatID = QStringLiteral("1");
        m.attachedExt = QStringLiteral("m4a");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = tarExt;
        m.fileSize = QStringLiteral("90.00KB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        return job;
    }

    std::unique_ptr<DownloadItem> fileJob(const QString& title, const QString& path)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = title;
        job->url = m_server.url(path).toString();
        DownloadMedia m;
        m.formatID = QStringLiteral("mp4");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("1.00MB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        return job;
    }

    // A job for a file of type ext that the analysis gave seconds; without
    // steps it is listed in GB, which leaves out the steps after the download.
    std::unique_ptr<DownloadItem> typedJob(const QString& title, const QString& path, const QString& ext,
                                           qint64 seconds, bool steps)
    {
        auto job = fileJob(title, path);
        job->mediaDuration = seconds;
        DownloadMedia& m = job->medias.first();
        m.formatID = formatFor(ext);
        m.srcExt = ext;
        m.tarExt = ext;
        if (!steps)
            m.fileSize = QStringLiteral("1.20GB");
        return job;
    }

    // The bytes of a file ffmpeg makes in the media folder; empty on failure.
    QByteArray madeFile(const QStringList& args, const QString& name)
    {
        QFile f(QDir(m_media).filePath(name));
        if (!EngineTestEnv::ffmpeg(args + QStringList{name}, m_media) || !f.open(QIODevice::ReadOnly))
            return QByteArray();
        return f.readAll();
    }

    // The downloader's name for the format of a file of that type; it has
    // none of its own for most.
    static QString formatFor(const QString& ext)
    {
        return (ext == QLatin1String("mp4") || ext == QLatin1String("webm") || ext == QLatin1String("m4a"))
                   ? ext
                   : QStringLiteral("best");
    }

    static QByteArray contentType(const QString& ext)
    {
        static const QMap<QString, QByteArray> types{
            {QStringLiteral("webm"), "video/webm"}, {QStringLiteral("mkv"), "video/x-matroska"},
            {QStringLiteral("m4a"), "audio/mp4"},   {QStringLiteral("mp3"), "audio/mpeg"},
            {QStringLiteral("flv"), "video/x-flv"}, {QStringLiteral("ts"), "video/mp2t"}};
        return types.value(ext, "video/mp4");
    }

    void noLeftovers()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffmpeg")).isExecutable())
            QSKIP("no ffmpeg");
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        QDir().mkpath(m_media + QStringLiteral("/dash"));
        QDir().mkpath(m_media + QStringLiteral("/live"));

        // Two DASH streams, video and audio, with an English subtitle beside.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=44100", "-t", "4", "-map", "0:v", "-map", "1:a",
                                       "-c:v", "libx264", "-preset", "ultrafast", "-g", "15", "-c:a", "aac", "-b:a",
                                       "64k", "-f", "dash", "-seg_duration", "2", "out.mpd"},
                                      m_media + QStringLiteral("/dash")));
        QFile vtt(m_media + QStringLiteral("/dash/en.vtt"));
        QVERIFY(vtt.open(QIODevice::WriteOnly));
        vtt.write("WEBVTT\n\n00:00:00.000 --> 00:00:02.000\nHello\n");
        vtt.close();
        QFile page(m_media + QStringLiteral("/dash/page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>Dash page</title></head><body><video controls>"
                   "<source src=\"out.mpd\" type=\"application/dash+xml\">"
                   "<track kind=\"subtitles\" srclang=\"en\" label=\"English\" src=\"en.vtt\"></video></body></html>");
        page.close();

        // A single file for the throttled download.
        m_bigFile = madeFile({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "6", "-c:v", "libx264",
                              "-preset", "ultrafast", "-b:v", "400k"},
                             QStringLiteral("big.mp4"));
        QVERIFY(m_bigFile.size() > 100000);

        // The kinds of file a download gives. Of the one whose index comes
        // last, a first half is no playable file; of the others it plays.
        const QStringList av{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100", "-t", "10", "-g", "15"};
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k"};
        m_clips.insert(QStringLiteral("end.mp4"), madeFile(av + h264, QStringLiteral("end.mp4")));
        m_clips.insert(QStringLiteral("front.mp4"),
                       madeFile(av + h264 + QStringList{"-movflags", "+faststart"}, QStringLiteral("front.mp4")));
        m_clips.insert(QStringLiteral("clip.webm"),
                       madeFile(av + QStringList{"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "200k", "-c:a", "libopus"},
                                QStringLiteral("clip.webm")));
        m_clips.insert(QStringLiteral("clip.mkv"), madeFile(av + h264, QStringLiteral("clip.mkv")));
        m_clips.insert(QStringLiteral("front.m4a"),
                       madeFile({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "10", "-c:a", "aac",
                                 "-b:a", "64k", "-movflags", "+faststart"},
                                QStringLiteral("front.m4a")));
        // Four seconds, some 90 KB: a small drive takes it, but not twice.
        m_clips.insert(QStringLiteral("small.mp4"),
                       madeFile({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                 "sine=frequency=440:sample_rate=44100", "-t", "4", "-g", "15", "-c:v", "libx264",
                                 "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k"},
                                QStringLiteral("small.mp4")));
        // Cut, these two say nothing of it in their header once the
        // metadata step has copied them: a VBR MP3 without the Xing header
        // that counts its frames, and an FLV.
        m_clips.insert(QStringLiteral("vbr.mp3"),
                       madeFile({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "10", "-c:a",
                                 "libmp3lame", "-q:a", "4", "-write_xing", "0"},
                                QStringLiteral("vbr.mp3")));
        m_clips.insert(QStringLiteral("clip.flv"), madeFile(av + h264 + QStringList{"-f", "flv"}, QStringLiteral("clip.flv")));
        // Whole files whose first packet comes 30 s in.
        for (const char* from : {"end.mp4", "front.m4a", "clip.webm", "clip.mkv", "clip.flv"})
            m_clips.insert(QStringLiteral("start30-") + from,
                           madeFile({"-i", from, "-c", "copy", "-output_ts_offset", "30"}, QStringLiteral("start30-") + from));
        m_clips.insert(QStringLiteral("start30-clip.ts"),
                       madeFile({"-i", "end.mp4", "-c", "copy", "-output_ts_offset", "30", "-f", "mpegts"},
                                QStringLiteral("start30-clip.ts")));
        // Headers that state twice the length the streams hold.
        m_clips.insert(QStringLiteral("long-header.mp4"), EngineTestEnv::doubledHeader(m_clips.value(QStringLiteral("front.mp4"))));
        m_clips.insert(QStringLiteral("long-header.mkv"), EngineTestEnv::doubledHeader(m_clips.value(QStringLiteral("clip.mkv"))));
        for (auto it = m_clips.cbegin(); it != m_clips.cend(); ++it)
            QVERIFY2(it.value().size() > 20000, qPrintable(it.key()));

        // Twenty one-second segments of a live stream.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=300", "-t", "20", "-c:v", "libx264", "-preset", "ultrafast",
                                       "-g", "15", "-c:a", "aac", "-f", "hls", "-hls_time", "1", "-hls_list_size", "0",
                                       "-hls_segment_filename", "seg%03d.ts", "full.m3u8"},
                                      m_media + QStringLiteral("/live")));

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/dash"), m_media + QStringLiteral("/dash"));
        m_server.serveFolder(QStringLiteral("/live"), m_media + QStringLiteral("/live"));
        // The live playlist: a window that grows by two segments a second.
        m_server.addHandler(QStringLiteral("/stream/live.m3u8"), [this](const LocalHttpServer::Request&) {
            if (!m_liveClock.isValid())
                m_liveClock.start();
            const int available = qMin(20, 4 + int(m_liveClock.elapsed() / 500));
            const int first = qMax(0, available - 6);
            QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:"
                              + QByteArray::number(first) + "\n";
            for (int i = first; i < available; ++i)
                text += "#EXTINF:1.000000,\n/live/seg" + QByteArray::number(i).rightJustified(3, '0') + ".ts\n";
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
            r.body = text;
            return r;
        });
    }

    void cleanup()
    {
        noLeftovers();
    }

    void cleanupTestCase()
    {
        m_server.stop();
        noLeftovers();
    }

    // Two streams merged, and the same with a subtitle into mkv, which the
    // downloader names "temp.mp4.mkv": one batch through the dispatcher.
    void mergedStreams()
    {
        auto plain = dashJob(QStringLiteral("Merged plain"), QStringLiteral("/dash/out.mpd"), QStringLiteral("mp4"));
        auto withSubs = dashJob(QStringLiteral("Merged with subtitles"), QStringLiteral("/dash/page.html"),
                                QStringLiteral("mkv"));
        withSubs->subtitles = QStringList{QStringLiteral("en")};
        QueuedSpy progress(plain.get(), &DownloadItem::doProgress);

        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({plain.get(), withSubs.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(plain->resultSafe(), 0);
        QCOMPARE(withSubs->resultSafe(), 0);
        QStringList ok = report.first().at(0).toStringList();
        ok.sort();
        QCOMPARE(ok, (QStringList{"Merged plain", "Merged with subtitles"}));
        QVERIFY(report.first().at(1).toStringList().isEmpty());

        const QString mp4 = QDir(m_f.video).filePath(QStringLiteral("Merged plain.mp4"));
        const EngineTestEnv::Probe a = EngineTestEnv::ffprobe(mp4);
        QVERIFY2(a.ok, qPrintable(mp4));
        QVERIFY(a.codecTypes.contains(QStringLiteral("video")));
        QVERIFY(a.codecTypes.contains(QStringLiteral("audio")));
        QVERIFY(a.duration > 3.5);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), kWaitMs);
        QCOMPARE(progress.last().at(0).toInt(), 100);
        for (int i = 1; i < progress.size() - 1; ++i)
            QVERIFY(progress.at(i).at(0).toInt() >= progress.at(i - 1).at(0).toInt());

        const QString mkv = QDir(m_f.video).filePath(QStringLiteral("Merged with subtitles.mkv"));
        const EngineTestEnv::Probe b = EngineTestEnv::ffprobe(mkv);
        QVERIFY2(b.ok, qPrintable(mkv));
        QVERIFY(b.codecTypes.contains(QStringLiteral("video")));
        QVERIFY(b.codecTypes.contains(QStringLiteral("audio")));
        QVERIFY(b.codecTypes.contains(QStringLiteral("subtitle")));
        QVERIFY(QDir(m_f.video).entryList(QStringList{QStringLiteral("temp_*")}, QDir::Dirs).isEmpty());
    }

    // A stop during a throttled download gives 2 and keeps the temp folder;
    // the next run completes the file.
    void stopAndRestart()
    {
        LocalHttpServer::Route slow;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        slow.body = m_bigFile;
        slow.acceptRanges = true;
        slow.bytesPerSecond = 40000;
        m_server.addRoute(QStringLiteral("/files/big.mp4"), slow);

        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Big file");
        job->url = m_server.url(QStringLiteral("/files/big.mp4")).toString();
        DownloadMedia m;
        m.formatID = QStringLiteral("mp4");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("1.00MB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);

        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(job->progressSafe() >= 3, Waits::ms(30000));
        QElapsedTimer t;
        t.start();
        dt.stop(job.get(), false);
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(10000));
        QVERIFY2(t.elapsed() < Waits::below(3000, 20000), "the stop ended the run at once");
        QCOMPARE(job->resultSafe(), 2);
        QVERIFY(report.first().at(0).toStringList().isEmpty());
        QVERIFY(report.first().at(1).toStringList().isEmpty());
        const QString temp = job->tempFilePathSafe();
        QVERIFY(QFileInfo(temp).isDir());
        QVERIFY(job->progressSafe() >= 3);
        noLeftovers();

        slow.bytesPerSecond = 0;
        m_server.addRoute(QStringLiteral("/files/big.mp4"), slow);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(60000));
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(report.last().at(0).toStringList(), QStringList{QStringLiteral("Big file")});
        QVERIFY(!QFileInfo(temp).exists());
        QFile out(QDir(m_f.video).filePath(QStringLiteral("Big file.mp4")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray data = out.readAll();
        // The downloader may have written metadata into the file; the media
        // itself is whole.
        QVERIFY(data.size() >= m_bigFile.size() - 1024);
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(out.fileName());
        QVERIFY(p.ok && p.duration > 5.5);
    }

    // The program ends during a batch: each listed job keeps its partial
    // data, and the next start reads them back from the list and resumes
    // each file where it stopped instead of failing.
    void quitKeepsPartialDataForTheNextRun()
    {
        LocalHttpServer::Route slow;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        slow.body = m_bigFile;
        slow.acceptRanges = true;
        slow.bytesPerSecond = 40000;
        const QStringList paths{QStringLiteral("/files/quit1.mp4"), QStringLiteral("/files/quit2.mp4")};
        for (const QString& path : paths)
            m_server.addRoute(path, slow);

        Youtube* engine = Youtube::instance();
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> batch;
        for (int i = 0; i < paths.size(); ++i) {
            jobs.push_back(fileJob(QStringLiteral("Quit file %1").arg(i + 1), paths.at(i)));
            batch.append(jobs.back().get());
        }
        engine->addDownloadingItems(batch);
        QVERIFY(engine->startDownload(batch));
        for (DownloadItem* job : qAsConst(batch))
            QTRY_VERIFY_WITH_TIMEOUT(job->progressSafe() >= 3, Waits::ms(30000));
        QMap<QString, QString> temps;   // title -> temp folder
        for (DownloadItem* job : qAsConst(batch)) {
            temps.insert(job->title, job->tempFilePathSafe());
            QVERIFY(QFileInfo(job->tempFilePathSafe()).isDir());
        }

        // What the download page does as it goes: the rows and their jobs go.
        engine->releaseDownloadingItems();
        batch.clear();
        jobs.clear();
        engine->stopAllDownloads(false, true);
        noLeftovers();
        for (const QString& temp : qAsConst(temps)) {
            QVERIFY2(QFileInfo(temp).isDir(), qPrintable(temp));
            qint64 kept = 0;
            for (const QFileInfo& f : QDir(temp).entryInfoList(QDir::Files))
                kept += f.size();
            QVERIFY(kept > 0);
        }

        // The next start.
        DownloadingStore next;
        QList<DownloadItem> stored = next.read();
        QCOMPARE(stored.size(), paths.size());
        for (const DownloadItem& job : qAsConst(stored)) {
            QCOMPARE(job.tempFilePath, temps.value(job.title));
            QVERIFY(job.progress >= 3);
        }

        slow.bytesPerSecond = 0;
        for (const QString& path : paths)
            m_server.addRoute(path, slow);
        m_server.clearRequests();
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QList<DownloadItem*> again;
        for (DownloadItem& job : stored)
            again.append(&job);
        QVERIFY(dt.add(again));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(60000));
        QStringList ok = report.first().at(0).toStringList();
        ok.sort();
        QCOMPARE(ok, (QStringList{QStringLiteral("Quit file 1"), QStringLiteral("Quit file 2")}));
        for (const QString& path : paths) {
            // Each file was asked for from where its kept data ends.
            bool resumed = false;
            for (const LocalHttpServer::Request& r : m_server.requests()) {
                const QByteArray range = r.header("Range");
                if (r.path == path && range.startsWith("bytes=") && range.mid(6).split('-').first().toLongLong() > 0)
                    resumed = true;
            }
            QVERIFY2(resumed, qPrintable(path));
        }
        for (const QString& title : temps.keys()) {
            QVERIFY(!QFileInfo(temps.value(title)).exists());
            const QString file = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
            const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
            QVERIFY2(p.ok && p.duration > 5.5, qPrintable(file));
        }
    }

    // A server that gives no length and closes the connection half way: the
    // downloader takes the half it got for the whole file. The stream is
    // judged as it arrives, before any step after the download (the
    // embedding of the metadata, the MP3 extraction) takes it further, so
    // no step makes a whole, shorter file of it. The job fails, nothing
    // lands in the output folder, and the half that came is kept. A server
    // that never states the length shows no file to be the one the half
    // came of: once it sends the whole body, the next run does not go on
    // from the half, which stays as it was. A whole body without a length
    // is the control.
    void cutBodyWithoutLength_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("steps");       // false: a job too large for the embedding steps
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<int>("analysed");     // the length the analysis gave, 0: none
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("halfKept");    // the half that came stays for the next run

        QTest::newRow("embedding, body cut") << "end.mp4" << true << false << 0 << true << true;
        QTest::newRow("MP3 extraction, body cut") << "end.mp4" << true << true << 0 << true << true;
        QTest::newRow("embedding, whole body") << "end.mp4" << true << false << 0 << false << false;
        QTest::newRow("MP3 extraction, whole body") << "end.mp4" << true << true << 0 << false << false;
        QTest::newRow("embedding, index at the front, body cut") << "front.mp4" << true << false << 10 << true << true;
        QTest::newRow("embedding, WebM, body cut") << "clip.webm" << true << false << 10 << true << true;
        QTest::newRow("embedding, index at the front, whole body")
            << "front.mp4" << true << false << 10 << false << false;
        for (const char* clip : {"end.mp4", "front.mp4", "clip.webm", "clip.mkv", "front.m4a"}) {
            QTest::addRow("no step, %s, body cut", clip) << clip << false << false << 0 << true << true;
            QTest::addRow("no step, %s, whole body", clip) << clip << false << false << 0 << false << false;
        }
        // ffmpeg decodes a VBR MP3 without a Xing header that was cut half
        // way cleanly, and its header states no length: only the length the
        // page gives shows the cut.
        for (const char* clip : {"vbr.mp3", "clip.flv"}) {
            const int page = QByteArray(clip) == "vbr.mp3" ? 10 : 0;
            QTest::addRow("no step, %s, body cut", clip) << clip << false << false << page << true << true;
            QTest::addRow("embedding, %s, body cut", clip) << clip << true << false << page << true << true;
            QTest::addRow("embedding, %s, whole body", clip) << clip << true << false << 0 << false << false;
        }
    }

    void cutBodyWithoutLength()
    {
        QFETCH(QString, clip);
        QFETCH(bool, steps);
        QFETCH(bool, mp3);
        QFETCH(int, analysed);
        QFETCH(bool, cut);
        QFETCH(bool, halfKept);
        const QByteArray body = m_clips.value(clip);
        const QString ext = QFileInfo(clip).suffix();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString path = QStringLiteral("/nolength/%1.%2")
                                 .arg(QString(tag).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")), ext);
        LocalHttpServer::Route route;
        route.headers.append(LocalHttpServer::Header("Content-Type", contentType(ext)));
        route.sendContentLength = false;
        route.body = cut ? body.left(body.size() / 2) : body;
        m_server.addRoute(path, route);

        const QString title = QStringLiteral("No Length ") + tag;
        auto job = typedJob(title, path, ext, analysed, steps);
        DownloadMedia& m = job->medias.first();
        if (mp3) {
            m.isMusic = true;
            m.forgeMediaForMp3 = true;
            m.tarExt = QStringLiteral("mp3");
        }
        const QString folder = mp3 ? m_f.music : m_f.video;
        const QString file = QDir(folder).filePath(title + QLatin1Char('.') + m.tarExt);
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        if (cut) {
            QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
            // Named as the cut it is, whether the check or a step found it.
            QCOMPARE(int(job->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::Cut));
            QVERIFY(report.first().at(0).toStringList().isEmpty());
            QCOMPARE(report.first().at(1).toStringList(), QStringList{title});
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
            QVERIFY(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("No Length")).isEmpty());
            const QString temp = job->tempFilePathSafe();
            QVERIFY2(QFileInfo(temp).isDir(), qPrintable(temp));
            const QStringList media = QDir(temp).entryList({QStringLiteral("temp.") + ext}, QDir::Files);
            if (halfKept)
                QVERIFY2(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.") + ext)).size() == body.size() / 2,
                         qPrintable(QDir(temp).entryList(QDir::Files).join(QLatin1Char(' '))));
            else
                QVERIFY2(media.isEmpty(), qPrintable(media.join(QLatin1Char(' '))));

            // A server that never stated the length shows no file to be the
            // one the half came of: it is not gone on from, and stays.
            route.body = body;
            m_server.addRoute(path, route);
            QVERIFY(dt.add({job.get()}));
            QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(90000));
            QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
            QCOMPARE(int(job->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::FileChanged));
            QCOMPARE(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.") + ext)).size(), qint64(body.size() / 2));
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
            m_server.removeRoute(path);
            return;
        }
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(report.last().at(0).toStringList(), QStringList{title});
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
        QVERIFY2(p.ok, qPrintable(file));
        QCOMPARE(p.codecTypes.contains(QStringLiteral("video")), !mp3 && ext != QLatin1String("m4a") && ext != QLatin1String("mp3"));
        QVERIFY(p.codecTypes.contains(QStringLiteral("audio")));
        // A VBR MP3 without a Xing header has a length guessed from its first frames.
        if (clip != QLatin1String("vbr.mp3") || steps)
            QVERIFY2(p.duration > kClipSeconds - 0.5, qPrintable(QString::number(p.duration)));
        // Every packet up to the end reads: the file is whole, not only its header.
        QVERIFY2(EngineTestEnv::readsToTheEnd(file), qPrintable(file));
        QFile::remove(file);
        m_server.removeRoute(path);
    }

    // An HLS stream one of whose segments answers with no data: the
    // downloader ends the run there, keeping what came and its record of
    // it. No site said the part is gone, so the failure keeps the network's
    // words; once the segment is back the next run goes on from it (no
    // segment before it is asked for again) and ends with every frame. (A
    // 404 takes the downloader's ten retries, minutes: its own test.)
    void hlsSegmentMissing_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("middle segment") << 1;
        QTest::newRow("last segment") << 2;
    }

    void hlsSegmentMissing()
    {
        QFETCH(int, missing);
        const QString folder = m_media + QStringLiteral("/hls6");
        if (!QFileInfo(folder + QStringLiteral("/six.m3u8")).isFile()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                           "sine=frequency=300", "-t", "6", "-c:v", "libx264", "-preset", "ultrafast",
                                           "-g", "15", "-c:a", "aac", "-f", "hls", "-hls_time", "2", "-hls_list_size", "0",
                                           "-hls_playlist_type", "vod", "-hls_segment_filename", "six%d.ts", "six.m3u8"},
                                          folder));
        }
        const QString prefix = QStringLiteral("/hole%1").arg(missing);
        auto gone = std::make_shared<std::atomic<bool>>(true);
        const QString segment = QStringLiteral("six%1.ts").arg(missing);
        m_server.serveFolder(prefix, folder);
        m_server.addHandler(prefix + QLatin1Char('/') + segment, [gone, folder, segment](const LocalHttpServer::Request&) {
            LocalHttpServer::Route r;
            if (gone->load())
                return r;
            QFile f(folder + QLatin1Char('/') + segment);
            f.open(QIODevice::ReadOnly);
            r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp2t"));
            r.body = f.readAll();
            return r;
        });

        const QString title = QStringLiteral("Hole %1").arg(missing);
        auto job = fileJob(title, prefix + QStringLiteral("/six.m3u8"));
        job->medias.first().formatID = QStringLiteral("best");
        job->mediaDuration = 6;
        const QString file = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
        const int kind = int(job->runFailureSafe().kind);
        QCOMPARE(report.first().at(1).toStringList(), QStringList{title});
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));

        gone->store(false);
        const int before = m_server.requests().size();
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(EngineTestEnv::videoFrames(file), 90);
        QCOMPARE(kind, int(DownloadItem::RunFailure::Kind::None));
        const QList<LocalHttpServer::Request> requests = m_server.requests();
        for (int i = before; i < requests.size(); ++i)
            QVERIFY2(!requests.at(i).path.endsWith(QStringLiteral("/six0.ts")), qPrintable(requests.at(i).path));
        QFile::remove(file);
        m_server.removeRoute(prefix + QLatin1Char('/') + segment);
    }

    // Two streams merged, the sound served without a length and cut at
    // half: the merged file ends with the picture at ten seconds, its
    // sound at five. The job fails as cut; once the sound is served whole,
    // with its length, the next run does not go on from the half that came
    // of it (its first transfer was told no length, so no file is shown to
    // be its own), which stays as it was.
    void mergeWithCutSound()
    {
        const QString folder = m_media + QStringLiteral("/apart");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray front = m_clips.value(QStringLiteral("front.mp4"));
        QFile f(folder + QStringLiteral("/front.mp4"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(front) == front.size());
        f.close();
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "front.mp4", "-map", "0:v", "-c", "copy", "-movflags", "+faststart", "v.mp4"}, folder));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "front.mp4", "-map", "0:a", "-c", "copy", "-movflags", "+faststart", "a.m4a"}, folder));
        QFile mpd(folder + QStringLiteral("/apart.mpd"));
        QVERIFY(mpd.open(QIODevice::WriteOnly));
        mpd.write(EngineTestEnv::dashManifest(QStringLiteral("v.mp4"), QStringLiteral("a.m4a"), 10));
        mpd.close();
        m_server.serveFolder(QStringLiteral("/apart"), folder);
        QFile a(folder + QStringLiteral("/a.m4a"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QByteArray sound = a.readAll();
        LocalHttpServer::Route half;
        half.headers.append(LocalHttpServer::Header("Content-Type", "audio/mp4"));
        half.sendContentLength = false;
        half.body = sound.left(sound.size() / 2);
        m_server.addRoute(QStringLiteral("/apart/a.m4a"), half);

        auto job = dashJob(QStringLiteral("Apart"), QStringLiteral("/apart/apart.mpd"), QStringLiteral("mp4"));
        job->mediaDuration = 10;
        const QString file = QDir(m_f.video).filePath(QStringLiteral("Apart.mp4"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(job->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::Cut));
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));

        const QString temp = job->tempFilePathSafe();
        QStringList kept;
        for (const QFileInfo& f : QDir(temp).entryInfoList({QStringLiteral("temp*")}, QDir::Files))
            kept << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
        QVERIFY(!kept.isEmpty());
        m_server.removeRoute(QStringLiteral("/apart/a.m4a"));
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(job->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::FileChanged));
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QStringList after;
        for (const QFileInfo& f : QDir(temp).entryInfoList({QStringLiteral("temp*")}, QDir::Files))
            after << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
        QCOMPARE(after, kept);
    }

    // Every byte the server stated came in one fetch, and yet the file does
    // not read: a length that names 60 % of it, a tail of zero bytes. It is
    // the site's file: fetched once more, and what that second fetch
    // brings whole is delivered as the site serves it (a step in place
    // that cannot read it is left out), never refused on every try.
    void damagedWholeTransfer_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("steps");
        QTest::newRow("no step, length of 60 %, index at the end") << "end.mp4" << "short" << false;
        QTest::newRow("no step, zero tail, index at the front") << "front.mp4" << "zeros" << false;
        QTest::newRow("no step, zero tail, WebM") << "clip.webm" << "zeros" << false;
        QTest::newRow("embedding, length of 60 %, index at the end") << "end.mp4" << "short" << true;
    }

    void damagedWholeTransfer()
    {
        QFETCH(QString, clip);
        QFETCH(QString, fault);
        QFETCH(bool, steps);
        const QByteArray body = m_clips.value(clip);
        const QString ext = QFileInfo(clip).suffix();
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")),
                                                                                  QStringLiteral("_"));
        const QString path = QStringLiteral("/damaged/%1.%2").arg(name, ext);
        const int kept = body.size() * 6 / 10;
        LocalHttpServer::Route route;
        route.headers.append(LocalHttpServer::Header("Content-Type", contentType(ext)));
        route.acceptRanges = true;
        route.body = fault == QLatin1String("short") ? body.left(kept) : body.left(kept) + QByteArray(body.size() - kept, '\0');
        m_server.addRoute(path, route);

        const QString title = QStringLiteral("Damaged ") + name;
        auto job = typedJob(title, path, ext, 10, steps);
        const QString file = QDir(m_f.video).filePath(title + QLatin1Char('.') + ext);
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        m_server.clearRequests();
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(report.first().at(0).toStringList(), QStringList{title});
        QFile delivered(file);
        QVERIFY2(delivered.open(QIODevice::ReadOnly), qPrintable(file));
        QVERIFY(delivered.readAll() == route.body);
        // Each of the two runs learns the file's type from its head, then
        // fetches it from its first byte.
        for (const LocalHttpServer::Request& r : m_server.requests())
            QVERIFY2(r.path != path || r.header("Range").isEmpty() || r.header("Range").startsWith("bytes=0-"),
                     r.header("Range").constData());
        QCOMPARE(m_server.requestCount(path), 4);
        QFile::remove(file);
        m_server.removeRoute(path);
    }

    // A download paused and resumed, where the server answers the resume
    // with other bytes than those that came before where the part ends: a
    // 206 whose body starts at byte 0, or a file that changed on the server
    // meanwhile (as long as the first). Nothing is added to what came, which
    // stays as it was; the run after the server is right again goes on from
    // it and ends with every frame.
    void damagedByResume_data()
    {
        QTest::addColumn<bool>("fromZero");
        QTest::newRow("206 from byte 0") << true;
        QTest::newRow("file changed on the server") << false;
    }

    void damagedByResume()
    {
        QFETCH(bool, fromZero);
        const QByteArray body = m_clips.value(QStringLiteral("end.mp4"));
        const QByteArray other = m_clips.value(QStringLiteral("front.mp4"));
        const QString path = QStringLiteral("/resumed/%1.mp4").arg(fromZero ? QStringLiteral("zero") : QStringLiteral("changed"));
        LocalHttpServer::Route slow;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        slow.body = body;
        slow.acceptRanges = true;
        slow.bytesPerSecond = 20000;
        m_server.addRoute(path, slow);

        const QString title = QStringLiteral("Resumed ") + QString::fromLatin1(QTest::currentDataTag());
        auto job = fileJob(title, path);
        job->mediaDuration = 10;
        job->medias.first().fileSize = QStringLiteral("1.20GB");
        const QString file = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(job->progressSafe() >= 10, Waits::ms(30000));
        dt.stop(job.get(), false);
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, kWaitMs);
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadStopped));

        m_server.addHandler(path, [body, other, fromZero](const LocalHttpServer::Request& req) {
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            const QByteArray range = req.header("Range");
            const qint64 from = range.startsWith("bytes=") ? range.mid(6).split('-').first().toLongLong() : 0;
            const QByteArray served = fromZero ? body : other;
            if (from <= 0) {
                r.body = served;
                return r;
            }
            r.status = 206;
            r.headers.append(LocalHttpServer::Header(
                "Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(served.size() - 1) + '/'
                                     + QByteArray::number(served.size())));
            r.body = fromZero ? served.left(served.size() - from) : served.mid(from);
            return r;
        });
        const QString part = QDir(job->tempFilePathSafe()).filePath(QStringLiteral("temp.mp4"));
        QFile kept(part);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray came = kept.readAll();
        kept.close();
        QVERIFY(!came.isEmpty());
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(job->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::FileChanged));
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == came);
        kept.close();

        slow.bytesPerSecond = 0;
        m_server.addRoute(path, slow);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 3, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(EngineTestEnv::videoFrames(file), 150);
        QCOMPARE(QFileInfo(file).size(), qint64(body.size()));
        QFile::remove(file);
        m_server.removeRoute(path);
    }

    // ffmpeg cannot be run (an empty file, or one that may not be run, in
    // its place): the downloader's steps say "ffmpeg not found". The job
    // names ffmpeg and why, not the network.
    void ffmpegUnusable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << QByteArray() << true << int(DownloadItem::RunFailure::Kind::ProgramNotRunnable);
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false
                                        << int(DownloadItem::RunFailure::Kind::ProgramNotPermitted);
    }

    void ffmpegUnusable()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(int, kind);
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        const QString fake = QDir(m_root.path()).filePath(QStringLiteral("fake-ffmpeg"));
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        QVERIFY(f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                  | QFile::ExeOther
                                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const QByteArray program = QFile::encodeName(DownloadCommand::ffmpegProgram());
        QVERIFY(::mount(QFile::encodeName(fake).constData(), program.constData(), nullptr, MS_BIND, nullptr) == 0);
        auto restore = qScopeGuard([&] { ::umount2(program.constData(), MNT_DETACH); });

        LocalHttpServer::Route route;
        route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        route.body = m_clips.value(QStringLiteral("front.mp4"));
        m_server.addRoute(QStringLiteral("/noffmpeg/front.mp4"), route);
        auto job = fileJob(QStringLiteral("No ffmpeg"), QStringLiteral("/noffmpeg/front.mp4"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QVERIFY(job->resultSafe() != 0);
        QCOMPARE(int(job->runFailureSafe().kind), kind);
        QCOMPARE(int(job->runFailureSafe().program), int(DownloadItem::RunFailure::Program::Ffmpeg));
        m_server.removeRoute(QStringLiteral("/noffmpeg/front.mp4"));
    }

    // Whole files that today's sites serve, each failed by the check once
    // (and, resumed at its end, again and again): a first packet 30 s in
    // (mp4 and Matroska state their length from zero, FLV and MPEG-TS from
    // that packet), a header that states more than the streams hold though
    // every byte came with its length, a page that states a minute for a
    // file of ten seconds. Each ends finished, as it came.
    void wholeFilesEndFinished_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("length");      // the server sends Content-Length
        QTest::addColumn<bool>("steps");       // false: a job too large for the embedding steps
        QTest::addColumn<bool>("page");        // through a page that states PT1M
        for (const char* clip : {"start30-end.mp4", "start30-front.m4a", "start30-clip.webm", "start30-clip.mkv",
                                 "start30-clip.flv", "start30-clip.ts"})
            QTest::addRow("no step, %s, no length", clip) << clip << false << false << false;
        QTest::newRow("embedding, start30-end.mp4, no length") << "start30-end.mp4" << false << true << false;
        for (const char* clip : {"long-header.mp4", "long-header.mkv"})
            QTest::addRow("no step, %s, with its length", clip) << clip << true << false << false;
        QTest::newRow("page states a minute, with steps") << "front.mp4" << true << true << true;
        QTest::newRow("page states a minute, no step") << "front.mp4" << true << false << true;
    }

    void wholeFilesEndFinished()
    {
        QFETCH(QString, clip);
        QFETCH(bool, length);
        QFETCH(bool, steps);
        QFETCH(bool, page);
        const QByteArray body = m_clips.value(clip);
        QVERIFY(!body.isEmpty());
        const QString ext = QFileInfo(clip).suffix();
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")),
                                                                                  QStringLiteral("_"));
        const QString path = QStringLiteral("/whole/%1.%2").arg(name, ext);
        LocalHttpServer::Route route;
        route.headers.append(LocalHttpServer::Header("Content-Type", contentType(ext)));
        route.sendContentLength = length;
        route.acceptRanges = length;
        route.body = body;
        m_server.addRoute(path, route);
        const QString pagePath = QStringLiteral("/whole/%1.html").arg(name);
        if (page) {
            LocalHttpServer::Route html;
            html.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            html.body = "<html><head><title>Page</title><script type=\"application/ld+json\">"
                        "{\"@context\": \"https://schema.org\", \"@type\": \"VideoObject\", \"name\": \"Page clip\", "
                        "\"duration\": \"PT1M\", \"uploadDate\": \"2024-01-01\", \"contentUrl\": \""
                        + m_server.url(path).toString().toUtf8() + "\"}</script></head><body></body></html>";
            m_server.addRoute(pagePath, html);
        }

        const QString title = QStringLiteral("Whole ") + name;
        // What the analysis reads from the page (PT1M), or from the file.
        auto job = typedJob(title, page ? pagePath : path, ext, page ? 60 : 10, steps);
        if (page)
            job->medias.first().formatID = QStringLiteral("best");
        const QString file = QDir(m_f.video).filePath(title + QLatin1Char('.') + ext);
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), 0);
        QCOMPARE(report.first().at(0).toStringList(), QStringList{title});
        QVERIFY2(EngineTestEnv::ffprobe(file).ok, qPrintable(file));
        // Without a step, what came is handed over byte for byte.
        if (!steps)
            QCOMPARE(QFileInfo(file).size(), qint64(body.size()));
        QFile::remove(file);
        m_server.removeRoute(path);
        if (page)
            m_server.removeRoute(pagePath);
    }

    // The metadata step writes its copy beside the download, and the drive
    // has no room for it: ffmpeg says so but ends well, and the downloader
    // puts the cut copy in the download's place. The job fails with the
    // drive as its cause and without the cut copy, which no next run could
    // go on from (the server resumes where the download's bytes would end);
    // once the drive has room, the next run ends with the whole file.
    void fullDriveDuringTheMetadataStep()
    {
        if (!g_privateMounts)
            QSKIP(SmallDisk::refusal().constData());
        const QByteArray body = m_clips.value(QStringLiteral("small.mp4"));
        QVERIFY(body.size() > 70 * 1024 && body.size() < 110 * 1024);
        const QString drive = QDir(m_root.path()).filePath(QStringLiteral("small drive"));
        QVERIFY(QDir().mkpath(drive));
        const QByteArray mountPoint = QFile::encodeName(drive);
        QVERIFY(::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k") == 0);
        EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(drive));
        auto restore = qScopeGuard([&] {
            EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(m_f.video));
            ::umount2(mountPoint.constData(), MNT_DETACH);
        });

        LocalHttpServer::Route route;
        route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        route.body = body;
        route.acceptRanges = true;
        m_server.addRoute(QStringLiteral("/room/small.mp4"), route);
        auto job = fileJob(QStringLiteral("Small drive"), QStringLiteral("/room/small.mp4"));
        job->mediaDuration = 4;
        const QString file = QDir(drive).filePath(QStringLiteral("Small drive.mp4"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(report.first().at(1).toStringList(), QStringList{QStringLiteral("Small drive")});
        QCOMPARE(job->localFaultSafe(), FolderFault::NoSpace);
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        const QString temp = job->tempFilePathSafe();
        QVERIFY2(QFileInfo(temp).isDir(), qPrintable(temp));
        QVERIFY2(QDir(temp).entryList({QStringLiteral("temp*.mp4")}, QDir::Files).isEmpty(),
                 qPrintable(QDir(temp).entryList(QDir::Files).join(QLatin1Char(' '))));

        QVERIFY(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT, "size=1m") == 0);
        QVERIFY(dt.add({job.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, Waits::ms(90000));
        QCOMPARE(job->resultSafe(), 0);
        QVERIFY(!QFileInfo(temp).exists());
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
        QVERIFY2(p.ok && p.duration > 3.5, qPrintable(file));
        QVERIFY2(EngineTestEnv::readsToTheEnd(file), qPrintable(file));
        m_server.removeRoute(QStringLiteral("/room/small.mp4"));
    }

    // A server that keeps answering 503 is asked again after a pause that
    // grows (1 s, 2 s, 4 s ... up to 30 s), for a whole file (the
    // downloader's http retries) and for the fragments of a stream: a
    // handful of requests in ten seconds, not thousands, and still asked.
    void failingServerIsAskedAFewTimes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("failing");    // the paths that answer 503 start with it
        QTest::newRow("whole file") << "/busy/file.mp4" << "/busy/file.mp4";
        QTest::newRow("stream fragments") << "/busy/hls/full.m3u8" << "/busy/hls/seg";
    }

    void failingServerIsAskedAFewTimes()
    {
        QFETCH(QString, address);
        QFETCH(QString, failing);
        auto calls = std::make_shared<std::atomic<int>>(0);
        // The page of a file is the file itself: the first request (the
        // analysis) is answered, every later one is refused.
        m_server.addHandler(QStringLiteral("/busy/file.mp4"), [calls](const LocalHttpServer::Request&) {
            LocalHttpServer::Route r;
            if (calls->fetch_add(1) == 0) {
                r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
                r.generatedBodySize = 1024 * 1024;
            } else {
                r.status = 503;
            }
            return r;
        });
        QFile playlist(m_media + QStringLiteral("/live/full.m3u8"));
        QVERIFY(playlist.open(QIODevice::ReadOnly));
        LocalHttpServer::Route list;
        list.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
        list.body = playlist.readAll();
        m_server.addRoute(QStringLiteral("/busy/hls/full.m3u8"), list);
        LocalHttpServer::Route busy;
        busy.status = 503;
        for (const QString& seg : QDir(m_media + QStringLiteral("/live")).entryList({QStringLiteral("*.ts")}))
            m_server.addRoute(QStringLiteral("/busy/hls/") + seg, busy);
        m_server.clearRequests();

        auto job = fileJob(QStringLiteral("Busy"), address);
        // No format of its own: the best the page offers.
        job->medias.first().formatID = QStringLiteral("best");
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job.get()}));

        auto refused = [&] {
            QList<QDateTime> times;
            for (const LocalHttpServer::Request& r : m_server.requests())
                if (r.path.startsWith(failing))
                    times << r.received;
            if (failing == QLatin1String("/busy/file.mp4") && !times.isEmpty())
                times.removeFirst();      // the analysis, answered
            return times;
        };
        // A failing QTRY waits twice its time again, past Qt Test's limit
        // for a function: this wait fails when its time is over.
        QVERIFY2(QTest::qWaitFor([&] { return !refused().isEmpty(); }, Waits::ms(120000)),
                 qPrintable(QStringLiteral("no refused request; %1 requests in all").arg(m_server.requests().size())));
        // The measure is ten seconds of the server's clock from the first
        // refusal; the download goes on until it is stopped.
        const QDateTime first = refused().first();
        QTRY_VERIFY_WITH_TIMEOUT(first.msecsTo(QDateTime::currentDateTime()) > 10000, Waits::ms(30000));
        int inWindow = 0;
        for (const QDateTime& t : refused())
            if (first.msecsTo(t) <= 10000)
                ++inWindow;
        QVERIFY2(inWindow <= 8, qPrintable(QStringLiteral("%1 requests in 10 s").arg(inWindow)));
        QVERIFY2(inWindow >= 2, qPrintable(QStringLiteral("%1 requests in 10 s").arg(inWindow)));
        QVERIFY(report.isEmpty());

        dt.stop(job.get(), false);
        QVERIFY2(QTest::qWaitFor([&] { return report.count() == 1; }, kWaitMs), qPrintable(QString::number(report.count())));
        for (const QString& seg : QDir(m_media + QStringLiteral("/live")).entryList({QStringLiteral("*.ts")}))
            m_server.removeRoute(QStringLiteral("/busy/hls/") + seg);
        m_server.removeRoute(QStringLiteral("/busy/file.mp4"));
        m_server.removeRoute(QStringLiteral("/busy/hls/full.m3u8"));
    }

    // ffmpeg records five seconds of a live HLS stream; the file plays.
    void liveRecording()
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Live record");
        job->url = m_server.url(QStringLiteral("/stream/page")).toString();
        job->isLiveStream = true;
        job->useFfmpeg = true;
        job->duration = 5;
        DownloadMedia m;
        m.formatID = QStringLiteral("hls");
        m.streamUrl = m_server.url(QStringLiteral("/stream/live.m3u8")).toString();
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        QueuedSpy progress(job.get(), &DownloadItem::doProgress);

        ItemDownloader w;
        std::atomic<int> result{-1};
        w.setEndedCallback([&result](ItemDownloader* self, DownloadItem*, const QString&, int r) {
            self->setIdle();
            result.store(r);
        });
        // Set up on this thread before the worker sees it, as the dispatcher
        // does when a batch is added.
        job->onInit();
        QElapsedTimer t;
        t.start();
        w.start(job.get());
        QTRY_VERIFY_WITH_TIMEOUT(result.load() >= 0, Waits::ms(60000));
        w.wait();
        QCOMPARE(result.load(), 0);
        const QString file = QDir(m_f.video).filePath(QStringLiteral("Live record.mp4"));
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
        QVERIFY2(p.ok, qPrintable(file));
        QVERIFY(p.codecTypes.contains(QStringLiteral("video")));
        QVERIFY2(p.duration >= 4.0, qPrintable(QString::number(p.duration)));
        bool half = false;
        for (const QList<QVariant>& s : qAsConst(progress))
            half = half || (s.at(0).toInt() >= 40 && s.at(0).toInt() < 100);
        QVERIFY(half);
    }
};

int main(int argc, char** argv)
{
    // Before any thread: a thread started earlier would stay outside.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TstDownloadE2E test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_download_e2e.moc"

