// What a download's verdict rests on, with Debian's yt-dlp and ffmpeg
// against media the test makes and serves on 127.0.0.1: the facts yt-dlp
// writes for the program, never the text it prints beside a site's title;
// a fragment that cannot be had ends the run and what came stays; a step
// judged by what it makes; a check that a quit cuts short done at the next
// start without the server.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "Mp4Edit.h"
#include "../QueuedSpy.h"
#include "RealRuns.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "Waits.h"

#include <QRandomGenerator>
#include <QtTest>
#include <csignal>
#include <memory>

static const int kWaitMs = Waits::ms(120000);

class TstFactsE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_media;
    QString m_control;
    LocalHttpServer m_server;

    QString url(const QString& path) const { return m_server.url(path).toString(); }

    std::unique_ptr<DownloadItem> job(const QString& title, const QString& path, const QString& format,
                                      const QString& ext)
    {
        auto j = std::make_unique<DownloadItem>();
        j->title = title;
        j->url = url(path);
        DownloadMedia m;
        m.formatID = format;
        m.srcExt = ext;
        m.tarExt = ext;
        m.fileSize = QStringLiteral("200.00KB");
        j->medias.append(m);
        j->setChosenMediaIndex(0);
        return j;
    }

    // Six seconds of HLS in three segments, 15 frames a second.
    QString hls()
    {
        const QString folder = m_media + QStringLiteral("/hls");
        if (!QFileInfo(folder + QStringLiteral("/six.m3u8")).isFile()) {
            QDir().mkpath(folder);
            EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                   "sine=frequency=300", "-t", "6", "-c:v", "libx264", "-preset", "ultrafast", "-g", "15",
                                   "-c:a", "aac", "-f", "hls", "-hls_time", "2", "-hls_list_size", "0",
                                   "-hls_playlist_type", "vod", "-hls_segment_filename", "six%d.ts", "six.m3u8"},
                                  folder);
        }
        return folder;
    }

    // The HLS clip at prefix, whose second segment answers status (200: no
    // data) while gone holds.
    void serveWithASegmentGone(const QString& prefix, const std::shared_ptr<std::atomic<bool>>& gone, int status)
    {
        const QString folder = hls();
        m_server.serveFolder(prefix, folder);
        m_server.addHandler(prefix + QStringLiteral("/six1.ts"), [gone, folder, status](const LocalHttpServer::Request&) {
            LocalHttpServer::Route r;
            if (gone->load()) {
                r.status = status;
                return r;
            }
            QFile f(folder + QStringLiteral("/six1.ts"));
            f.open(QIODevice::ReadOnly);
            r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp2t"));
            r.body = f.readAll();
            return r;
        });
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        QVERIFY(DownloaderProgram::ensureLauncher());
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        m_control = QDir(m_root.path()).filePath(QStringLiteral("control"));
        QVERIFY(QDir().mkpath(m_media));
        QVERIFY(QDir().mkpath(m_control));

        // Three seconds at 25 frames a second; the same with a second,
        // dubbed sound track; the picture alone and both tracks alone; and
        // H.264 in a file named and typed WebM.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                                       "sine=frequency=440", "-f", "lavfi", "-i", "sine=frequency=660", "-t", "3",
                                       "-map", "0", "-map", "1", "-map", "2", "-c:v", "libx264", "-preset", "ultrafast",
                                       "-g", "25", "-c:a", "aac", "-metadata:s:a:0", "language=eng",
                                       "-metadata:s:a:1", "language=deu", "-movflags", "+faststart", "dubbed.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "dubbed.mp4", "-map", "0:v", "-map", "0:a:0", "-c", "copy", "-movflags",
                                       "+faststart", "clip.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "dubbed.mp4", "-map", "0:v", "-c", "copy", "-movflags", "+faststart", "v.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "dubbed.mp4", "-map", "0:a", "-c", "copy", "-movflags", "+faststart",
                                       "a2.m4a"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "clip.mp4", "-c", "copy", "-f", "matroska", "h264.webm"}, m_media));
        QFile mpd(m_media + QStringLiteral("/dubbed.mpd"));
        QVERIFY(mpd.open(QIODevice::WriteOnly));
        mpd.write(EngineTestEnv::dashManifest(QStringLiteral("v.mp4"), QStringLiteral("a2.m4a"), 3));
        mpd.close();

        // The check's ffprobe, held while the control folder holds "hold"
        // and the file bears the title "holdme": the check of a finished
        // output.
        const QString probe = QDir(m_root.path()).filePath(QStringLiteral("ffprobe"));
        QVERIFY(RealRuns::writeHeldProbe(probe, m_control));
        DownloadCommand::setFfprobeForTesting(probe);

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/media"), m_media);
        m_server.serveFolder(QStringLiteral("/hls"), hls());
    }

    void cleanup()
    {
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        QFile::remove(QDir(m_control).filePath(QStringLiteral("held")));
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }

    // A page of two videos whose title holds a line break and then one of
    // the lines yt-dlp writes (it keeps "&#10;" and prints the title at the
    // start and the end of a run that takes one entry of the page): the row
    // ends with its own clip, whole.
    void siteTitleWithALineBreak_data()
    {
        QTest::addColumn<QString>("line");
        for (const char* line :
             {"[download] Skipping fragment 1 ...", "[download] fragment not found; Skipping fragment 2 ...",
              "[download] 100% of 1.00MiB in 00:00:01", "[download] Destination: temp.en.vtt",
              "[Merger] Merging formats into &quot;temp.mkv&quot;", "ERROR: fragment 1 not found, unable to continue",
              "[download] temp.mp4 has already been downloaded", "frame=  1 fps=1 size=1kB time=99:00:00.00 bitrate=1"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }

    void siteTitleWithALineBreak()
    {
        QFETCH(QString, line);
        const QString page = QStringLiteral("/titled%1.html").arg(qHash(line));
        m_server.addFile(page,
                         QStringLiteral("<!DOCTYPE html><html><head><title>Part 1&#10;%1&#10;end</title></head><body>"
                                        "<video controls src=\"%2\"></video><video controls src=\"%3\"></video>"
                                        "</body></html>")
                             .arg(line, url(QStringLiteral("/media/clip.mp4")), url(QStringLiteral("/media/v.mp4")))
                             .toUtf8(),
                         "text/html");
        auto j = job(QStringLiteral("Titled"), page, QStringLiteral("0"), QStringLiteral("mp4"));
        j->playlistIndex = 1;
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("Titled.mp4"));
        QCOMPARE(EngineTestEnv::videoFrames(out), 75);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

    // The launcher tells of a fragment yt-dlp gave up on, with the status
    // the server answered for it (0 for none), on a line of the run's token.
    void launcherTellsTheStatus_data()
    {
        QTest::addColumn<int>("status");      // 0: the connection is dropped half way
        QTest::newRow("gone") << 404;
        QTest::newRow("gone for good") << 410;
        QTest::newRow("server fault") << 503;
        QTest::newRow("connection dropped") << 0;
    }

    void launcherTellsTheStatus()
    {
        QFETCH(int, status);
        const QString prefix = QStringLiteral("/status%1").arg(status);
        m_server.serveFolder(prefix, hls());
        LocalHttpServer::Route r;
        if (status > 0) {
            r.status = status;
        } else {
            r.headers.append(LocalHttpServer::Header("Content-Length", "100000"));
            r.sendContentLength = false;
            r.body = QByteArray(5000, 'x');
        }
        m_server.addRoute(prefix + QStringLiteral("/six1.ts"), r);
        const QString folder = QDir(m_root.path()).filePath(QStringLiteral("status%1").arg(status));
        QVERIFY(QDir().mkpath(folder));
        QProcess p;
        p.setWorkingDirectory(folder);
        QProcessEnvironment env = DownloaderProgram::environment();
        env.insert(QStringLiteral("TARNWICK_FACTS"), QStringLiteral("twtest"));
        p.setProcessEnvironment(env);
        p.start(DownloaderProgram::program(),
                DownloaderProgram::programArguments()
                    + QStringList{"--ignore-config", "-q", "--no-part", "--abort-on-unavailable-fragments",
                                  "--fragment-retries", "1", "--retries", "1", "--retry-sleep", "0", "--retry-sleep",
                                  "fragment:0", "-o", "temp.mp4", "--",
                                  url(prefix + QStringLiteral("/six.m3u8"))});
        QVERIFY(p.waitForFinished(kWaitMs));
        const QByteArray out = p.readAllStandardOutput();
        QCOMPARE(p.exitCode(), 1);
        bool told = false;
        for (const QByteArray& line : out.split('\n'))
            told = told || (line.startsWith("twtest g ") && line.endsWith(" " + QByteArray::number(status)));
        QVERIFY2(told, out.constData());
    }

    // A segment the site answers 404 for, every time: the run ends at it,
    // named as a part missing on the site, and what came stays. Once the
    // segment is back, the next run goes on from it and ends whole. (yt-dlp
    // asks ten more times, with growing waits, before it gives up: minutes.)
    void segmentGoneForGood()
    {
        auto gone = std::make_shared<std::atomic<bool>>(true);
        serveWithASegmentGone(QStringLiteral("/gone"), gone, 404);
        auto j = job(QStringLiteral("Gone"), QStringLiteral("/gone/six.m3u8"), QStringLiteral("best"), QStringLiteral("mp4"));
        j->mediaDuration = 6;
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({j.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(400000));
        QCOMPARE(j->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(j->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::MissingOnSite));
        // One attempt: the site's word is not asked for again and again.
        QCOMPARE(m_server.requestCount(QStringLiteral("/gone/six0.ts")), 1);
        const QString temp = j->tempFilePathSafe();
        QVERIFY(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > 0);
        QVERIFY(QFileInfo::exists(QDir(temp).filePath(QStringLiteral("temp.mp4.ytdl"))));

        gone->store(false);
        QVERIFY(dt.add({j.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, kWaitMs);
        QCOMPARE(j->resultSafe(), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/gone/six0.ts")), 1);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("Gone.mp4"));
        QCOMPARE(EngineTestEnv::videoFrames(out), 90);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

    // A segment that answers nothing ends each attempt there; the
    // downloader is killed at a moment drawn anew each round, and the row
    // paused. Once the segment is back the row ends whole: no hole, no
    // segment twice.
    void killAfterAFragmentFailed()
    {
        auto gone = std::make_shared<std::atomic<bool>>(true);
        for (int round = 0; round < 6; ++round) {
            const QString prefix = QStringLiteral("/kill%1").arg(round);
            gone->store(true);
            serveWithASegmentGone(prefix, gone, 200);
            const QString title = QStringLiteral("Killed %1").arg(round);
            auto j = job(title, prefix + QStringLiteral("/six.m3u8"), QStringLiteral("best"), QStringLiteral("mp4"));
            j->mediaDuration = 6;
            DownloadThread dt;
            QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
            QVERIFY(dt.add({j.get()}));
            QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(prefix + QStringLiteral("/six1.ts")) > 0, kWaitMs);
            QTest::qWait(QRandomGenerator::global()->bounded(1500));
            const QString temp = j->tempFilePathSafe();
            for (const qint64 pid : EngineTestEnv::workingIn(temp))
                ::kill(pid_t(pid), SIGKILL);
            dt.stop(j.get(), false);
            QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);

            gone->store(false);
            const int first = m_server.requestCount(prefix + QStringLiteral("/six0.ts"));
            QVERIFY(dt.add({j.get()}));
            QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, kWaitMs);
            QCOMPARE(j->resultSafe(), 0);
            // What came before the hole was not fetched again.
            QCOMPARE(m_server.requestCount(prefix + QStringLiteral("/six0.ts")), first);
            const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
            QCOMPARE(EngineTestEnv::videoFrames(out), 90);
            QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
            QFile::remove(out);
        }
    }

    // A video with a second, dubbed sound track: its MP3 (the extraction
    // takes one track), and the picture merged with both tracks served as
    // one stream (the merger takes the first sound of each input).
    void twoSoundTracks_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::newRow("mp3 of it") << true;
        QTest::newRow("merged") << false;
    }

    void twoSoundTracks()
    {
        QFETCH(bool, mp3);
        const QString title = mp3 ? QStringLiteral("Dubbed mp3") : QStringLiteral("Dubbed merge");
        std::unique_ptr<DownloadItem> j;
        if (mp3) {
            j = job(title, QStringLiteral("/media/dubbed.mp4"), QStringLiteral("mp4"), QStringLiteral("mp4"));
            DownloadMedia& m = j->medias.first();
            m.isMusic = true;
            m.forgeMediaForMp3 = true;
            m.tarExt = QStringLiteral("mp3");
        } else {
            j = job(title, QStringLiteral("/media/dubbed.mpd"), QStringLiteral("0"), QStringLiteral("mp4"));
            j->medias.first().attachedFormatID = QStringLiteral("1");
            j->medias.first().attachedExt = QStringLiteral("m4a");
        }
        j->mediaDuration = 3;
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        const QString out = QDir(mp3 ? m_f.music : m_f.video).filePath(title + (mp3 ? QStringLiteral(".mp3") : QStringLiteral(".mp4")));
        QCOMPARE(RealRuns::streams(out).filter(QStringLiteral("audio")).size(), 1);
        QCOMPARE(RealRuns::streams(out).contains(QStringLiteral("video")), !mp3);
        QVERIFY2(EngineTestEnv::soundEnd(out) > 2.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

    // H.264 in a file named WebM: the metadata step cannot write it. A
    // step that only adds never costs the file: it came whole, so it is
    // delivered as it came, without the metadata.
    void webmHoldingH264()
    {
        auto j = job(QStringLiteral("Odd WebM"), QStringLiteral("/media/h264.webm"), QStringLiteral("webm"), QStringLiteral("webm"));
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        QFile served(m_media + QStringLiteral("/h264.webm"));
        QVERIFY(served.open(QIODevice::ReadOnly));
        QFile out(QDir(m_f.video).filePath(QStringLiteral("Odd WebM.webm")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll() == served.readAll());
        out.remove();
    }

    // A whole H.264 mp4 whose last sample ends in a zero byte after its last
    // unit, as some muxers write it: ffmpeg decodes it without a word, so
    // it is delivered byte for byte, fetched once.
    void zeroByteAfterTheLastUnit()
    {
        const QString file = m_media + QStringLiteral("/zeroafter.mp4");
        QVERIFY(QFile::copy(m_media + QStringLiteral("/clip.mp4"), file));
        QVERIFY(Mp4Edit::growLastVideoSample(file, QByteArray(1, '\0')));
        QCOMPARE(EngineTestEnv::decodeErrors(file), QByteArray());
        QFile served(file);
        QVERIFY(served.open(QIODevice::ReadOnly));
        const QByteArray body = served.readAll();
        auto j = job(QStringLiteral("Zero after"), QStringLiteral("/media/zeroafter.mp4"), QStringLiteral("mp4"),
                     QStringLiteral("mp4"));
        j->medias.first().fileSize = QStringLiteral("1.20GB");     // no step rewrites it
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        // One look at its head, one fetch.
        QCOMPARE(m_server.requestCount(QStringLiteral("/media/zeroafter.mp4")), 2);
        QFile out(QDir(m_f.video).filePath(QStringLiteral("Zero after.mp4")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll() == body);
        out.remove();
    }

    // The program closes (its "Yes" keeps the row for the next start)
    // while a download that yt-dlp finished is being checked: the next
    // start checks it and delivers it without asking the server again.
    void closeDuringTheCheck()
    {
        QFile hold(QDir(m_control).filePath(QStringLiteral("hold")));
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.close();
        auto j = job(QStringLiteral("Closing"), QStringLiteral("/media/holdme.mp4"), QStringLiteral("mp4"), QStringLiteral("mp4"));
        QVERIFY(QFile::copy(m_media + QStringLiteral("/clip.mp4"), m_media + QStringLiteral("/holdme.mp4")));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(m_control).filePath(QStringLiteral("held"))), kWaitMs);
        // The quit's release: the row is kept, then its run is stopped.
        QVERIFY(j->keepForNextRun());
        dt.stopAll(false, true, {j.get()});
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, kWaitMs);
        QCOMPARE(j->resultSafe(), int(DownloadItem::DownloadStopped));
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        const QString temp = j->tempFilePathSafe();
        QVERIFY(QFileInfo(temp).isDir());

        // The next start: the listed job, as the list gives it back.
        auto next = job(QStringLiteral("Closing"), QStringLiteral("/media/holdme.mp4"), QStringLiteral("mp4"), QStringLiteral("mp4"));
        next->tempFilePath = temp;
        next->tempFolderKey = j->tempFolderKey;
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(next.get(), kWaitMs), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/media/holdme.mp4")), 0);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("Closing.mp4"));
        QCOMPARE(EngineTestEnv::videoFrames(out), 75);
        QFile::remove(out);
    }
};

QTEST_GUILESS_MAIN(TstFactsE2E)
#include "tst_facts_e2e.moc"
