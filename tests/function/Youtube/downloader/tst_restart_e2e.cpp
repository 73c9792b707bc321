#include "EngineTestEnv.h"

#include "LocalHttpServer.h"
#include "SmallDisk.h"
#include "TempFolderRecord.h"
#include "../QueuedSpy.h"
#include "RealRuns.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "Waits.h"

#include <QtTest>
#include <memory>

#include <csignal>

static const int kWaitMs = Waits::ms(60000);

// Three seconds at 25 frames a second, a key frame every second.
static constexpr int kFrames = 75;
static constexpr double kSeconds = 3.0;

// The full drive's tests mount a small tmpfs in a mount namespace of the
// test's own, entered before any thread starts.
static bool g_privateMounts = false;

// A download quit at some moment and started again, with Debian's yt-dlp
// and ffmpeg against media the test makes and serves on 127.0.0.1: the file
// it ends with holds the media once, whole.
class TstRestartE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_media;
    QString m_control;      // where the held ffmpeg says so and is held
    LocalHttpServer m_server;
    QByteArray m_file;

    std::unique_ptr<DownloadItem> job(const QString& title, const QString& path, const QString& format,
                                      const QString& attached)
    {
        auto j = std::make_unique<DownloadItem>();
        j->title = title;
        j->url = m_server.url(path).toString();
        DownloadMedia m;
        m.formatID = format;
        m.attachedFormatID = attached;
        if (!attached.isEmpty())
            m.attachedExt = QStringLiteral("m4a");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("200.00KB");
        j->medias.append(m);
        j->setChosenMediaIndex(0);
        return j;
    }

    static bool writeProgram(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size()
               && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The files right in folder, and what each holds.
    static QMap<QString, QByteArray> filesIn(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(dir.filePath(name));
            files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable"));
        }
        return files;
    }

    // The server was asked for a range that starts past byte 0.
    bool askedFromWhereItWas() const
    {
        for (const LocalHttpServer::Request& r : m_server.requests()) {
            const QByteArray range = r.header("Range");
            if (range.startsWith("bytes=") && range.mid(6).split('-').first().toLongLong() > 0)
                return true;
        }
        return false;
    }

    // The file j ended with holds the clip once, whole.
    void verifyWhole(const QString& title)
    {
        const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        QCOMPARE(EngineTestEnv::videoFrames(out), kFrames);
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(out);
        QVERIFY2(p.ok && qAbs(p.duration - kSeconds) < 0.2, qPrintable(QString::number(p.duration)));
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        m_control = QDir(m_root.path()).filePath(QStringLiteral("control"));
        QDir().mkpath(m_media + QStringLiteral("/dash"));
        QDir().mkpath(m_media + QStringLiteral("/hls"));
        QDir().mkpath(m_control);

        const QStringList av{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100", "-t", "3", "-c:v", "libx264", "-preset",
                             "ultrafast", "-g", "25", "-c:a", "aac", "-b:a", "64k"};
        // Video and audio apart, in one-second fragments.
        QVERIFY(EngineTestEnv::ffmpeg(av + QStringList{"-map", "0:v", "-map", "1:a", "-f", "dash", "-seg_duration", "1",
                                                       "out.mpd"},
                                      m_media + QStringLiteral("/dash")));
        // Both in one-second segments of a playlist.
        QVERIFY(EngineTestEnv::ffmpeg(av + QStringList{"-f", "hls", "-hls_time", "1", "-hls_list_size", "0",
                                                       "-hls_segment_filename", "s%03d.ts", "clip.m3u8"},
                                      m_media + QStringLiteral("/hls")));
        // One plain file.
        QVERIFY(EngineTestEnv::ffmpeg(av + QStringList{"-movflags", "+faststart", "clip.mp4"}, m_media));
        QFile plain(QDir(m_media).filePath(QStringLiteral("clip.mp4")));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        m_file = plain.readAll();
        QVERIFY(m_file.size() > 50000);

        // The engine's own interpreter hands the downloader an ffmpeg folder
        // whose ffmpeg, while m_control holds "hold", makes the copy of a step
        // after the download only half and waits there to be ended.
        const QString tools = QDir(m_root.path()).filePath(QStringLiteral("tools"));
        QDir().mkpath(tools);
        QDir().mkpath(m_f.engine + QStringLiteral("/python/bin"));
        QVERIFY(writeProgram(m_f.engine + QStringLiteral("/python/bin/python3"),
                             "#!/usr/bin/python3\n"
                             "import os, sys\n"
                             "args = sys.argv[1:]\n"
                             "for i in range(len(args) - 1):\n"
                             "    if args[i] == '--ffmpeg-location':\n"
                             "        args[i + 1] = '" + tools.toUtf8() + "'\n"
                             "os.execv('/usr/bin/python3', ['/usr/bin/python3'] + args)\n"));
        QVERIFY(writeProgram(tools + QStringLiteral("/ffprobe"),
                             "#!/usr/bin/python3\n"
                             "import os, sys\n"
                             "os.execv('/usr/bin/ffprobe', ['/usr/bin/ffprobe'] + sys.argv[1:])\n"));
        QVERIFY(writeProgram(tools + QStringLiteral("/ffmpeg"),
                             "#!/usr/bin/python3\n"
                             "import os, subprocess, sys, time\n"
                             "control = '" + m_control.toUtf8() + "'\n"
                             "out = sys.argv[-1]\n"
                             "if 'temp.temp.' in out and os.path.exists(os.path.join(control, 'hold')):\n"
                             "    subprocess.run(['/usr/bin/ffmpeg'] + sys.argv[1:])\n"
                             "    path = out[5:] if out.startswith('file:') else out\n"
                             "    os.truncate(path, os.path.getsize(path) // 2)\n"
                             "    open(os.path.join(control, 'held'), 'w').close()\n"
                             "    while True:\n"
                             "        time.sleep(1)\n"
                             "os.execv('/usr/bin/ffmpeg', ['/usr/bin/ffmpeg'] + sys.argv[1:])\n"));

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/dash"), m_media + QStringLiteral("/dash"));
        m_server.serveFolder(QStringLiteral("/hls"), m_media + QStringLiteral("/hls"));
    }

    void cleanup()
    {
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        QFile::remove(QDir(m_control).filePath(QStringLiteral("held")));
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }

    void cleanupTestCase()
    {
        m_server.stop();
    }

    // The quit comes while a request of stalled waits for its answer, or
    // while the held ffmpeg waits ("held"), or once the plain file is a
    // third in. "stop": the program's quit; "kill": the downloader and what
    // it runs end outright. Then the job starts again.
    void quitThenStartAgain_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("attached");
        QTest::addColumn<QString>("stalled");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("recordCut");

        QTest::newRow("dash, during the first stream")
            << "/dash/out.mpd" << "0" << "1" << "/dash/chunk-stream0-00002.m4s" << "stop" << false;
        // The downloader writes its record of the fragments in anew after
        // each: an end at that moment leaves it empty.
        QTest::newRow("dash, during the first stream, record cut")
            << "/dash/out.mpd" << "0" << "1" << "/dash/chunk-stream0-00002.m4s" << "stop" << true;
        QTest::newRow("dash, between the streams")
            << "/dash/out.mpd" << "0" << "1" << "/dash/chunk-stream1-00002.m4s" << "stop" << false;
        QTest::newRow("dash, during the merge") << "/dash/out.mpd" << "0" << "1" << "held" << "stop" << false;
        QTest::newRow("dash, downloader killed during the merge")
            << "/dash/out.mpd" << "0" << "1" << "held" << "kill" << false;
        QTest::newRow("hls, during the step after it") << "/hls/clip.m3u8" << "0" << "" << "held" << "stop" << false;
        QTest::newRow("plain file, during the download") << "/files/clip.mp4" << "mp4" << "" << "" << "stop" << false;
    }

    void quitThenStartAgain()
    {
        QFETCH(QString, path);
        QFETCH(QString, format);
        QFETCH(QString, attached);
        QFETCH(QString, stalled);
        QFETCH(QString, how);
        QFETCH(bool, recordCut);

        m_server.clearRequests();
        const bool held = stalled == QLatin1String("held");
        const bool plain = stalled.isEmpty();
        LocalHttpServer::Route file;
        file.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        file.body = m_file;
        file.acceptRanges = true;
        file.bytesPerSecond = 20000;
        m_server.addRoute(QStringLiteral("/files/clip.mp4"), file);
        if (held) {
            QFile hold(QDir(m_control).filePath(QStringLiteral("hold")));
            QVERIFY(hold.open(QIODevice::WriteOnly));
        } else if (!plain) {
            LocalHttpServer::Route stall;
            stall.stallBeforeHead = true;
            m_server.addRoute(stalled, stall);
        }

        const QString title = QStringLiteral("Restart %1").arg(QTest::currentDataTag()).remove(QLatin1Char(','));
        auto j = job(title, path, format, attached);
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(j->tempFilePathSafe()).isDir(), kWaitMs);
        const QString temp = j->tempFilePathSafe();
        if (held) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(m_control).filePath(QStringLiteral("held"))), kWaitMs);
        } else if (plain) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > m_file.size() / 3,
                                     kWaitMs);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(stalled) > 0, kWaitMs);
        }

        m_server.removeRoute(stalled);
        file.bytesPerSecond = 0;
        m_server.addRoute(QStringLiteral("/files/clip.mp4"), file);
        m_server.clearRequests();
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        if (how == QLatin1String("kill")) {
            // A downloader that a signal ended is run again by the same
            // run, which goes on from what came.
            const QList<qint64> pids = EngineTestEnv::workingIn(temp);
            QVERIFY(!pids.isEmpty());
            for (qint64 pid : pids)
                ::kill(pid_t(pid), SIGKILL);
            QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), kWaitMs);
            QCOMPARE(j->resultSafe(), 0);
            QCOMPARE(EngineTestEnv::videoFrames(out), kFrames);
            QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
            return;
        }
        dt.stopAll(false, true, {j.get()});
        // The temp folder is kept; the next start runs the job again.
        QVERIFY(QFileInfo(temp).isDir());
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), Waits::events());
        if (recordCut) {
            QFile record(QDir(temp).filePath(QStringLiteral("temp.f0.mp4.ytdl")));
            QVERIFY(record.exists());
            QVERIFY(record.resize(0));
        }
        DownloadThread next;
        QueuedSpy ended(&next, &DownloadThread::doDownloadFinished);
        QVERIFY(next.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        QCOMPARE(ended.last().at(0).toStringList(), QStringList{title});
        QCOMPARE(j->resultSafe(), 0);

        QCOMPARE(EngineTestEnv::videoFrames(out), kFrames);
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(out);
        QVERIFY2(p.ok && qAbs(p.duration - kSeconds) < 0.2, qPrintable(QString::number(p.duration)));
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        // Asked for from where the kept part ends.
        if (plain)
            QVERIFY(askedFromWhereItWas());
    }

    // A row quit during its download and listed for the next start, which
    // finds the site not answering (an error status, or nothing at all): the
    // row fails in the network's words and keeps what came as it was, and a
    // later start, with the site back, goes on from it.
    void restartWhileTheSiteIsDown_data()
    {
        QTest::addColumn<int>("status");      // 0: the connection ends without an answer
        QTest::newRow("the site answers 503") << 503;
        QTest::newRow("the site does not answer") << 0;
    }

    void restartWhileTheSiteIsDown()
    {
        QFETCH(int, status);
        const QString path = QStringLiteral("/files/down.mp4");
        LocalHttpServer::Route file;
        file.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        file.body = m_file;
        file.acceptRanges = true;
        file.bytesPerSecond = 20000;
        m_server.addRoute(path, file);
        const QString title = QStringLiteral("Down %1").arg(status);
        auto j = job(title, path, QStringLiteral("mp4"), QString());
        QString temp;
        {
            DownloadingStore store;
            DownloadThread dt;
            store.add({j.get()});
            QVERIFY(dt.add({j.get()}));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(j->tempFilePathSafe()).isDir(), kWaitMs);
            temp = j->tempFilePathSafe();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > m_file.size() / 3,
                                     kWaitMs);
            // As the program ends: the list first, then the downloads.
            const QList<DownloadItem*> kept = store.release();
            dt.stopAll(false, true, kept);
        }
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), Waits::events());
        const QString part = QDir(temp).filePath(QStringLiteral("temp.mp4"));
        const qint64 keptBytes = QFileInfo(part).size();
        QVERIFY(keptBytes > 0 && keptBytes < m_file.size());

        LocalHttpServer::Route down;
        if (status > 0)
            down.status = status;
        else
            down.closeWithoutReply = true;
        m_server.addRoute(path, down);
        DownloadingStore store;
        QList<DownloadItem> listed = store.read();
        QCOMPARE(listed.size(), 1);
        QVERIFY(DownloadingStore::write({}));
        {
            DownloadThread next;
            QueuedSpy ended(&next, &DownloadThread::doDownloadFinished);
            QVERIFY(next.add({&listed.first()}));
            QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        }
        QCOMPARE(listed.first().resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(listed.first().localFaultSafe()), int(FolderFault::None));
        QCOMPARE(QFileInfo(part).size(), keptBytes);

        file.bytesPerSecond = 0;
        m_server.addRoute(path, file);
        m_server.clearRequests();
        DownloadThread again;
        QueuedSpy ended(&again, &DownloadThread::doDownloadFinished);
        QVERIFY(again.add({&listed.first()}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        QCOMPARE(listed.first().resultSafe(), 0);
        QVERIFY(askedFromWhereItWas());
        verifyWhole(title);
        m_server.removeRoute(path);
    }

    // The video stream's second fragment answers with nothing, so the
    // downloader goes past it, and the sound stalls; the row is paused or
    // the program quits there. The video stream ended with a hole, and its
    // record went with its end: the next start fetches it anew, once the
    // site has the fragment again, and ends whole.
    void holeThenPauseOrQuit_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("pause") << false;
        QTest::newRow("quit") << true;
    }

    void holeThenPauseOrQuit()
    {
        QFETCH(bool, quit);
        m_server.clearRequests();
        const QString hole = QStringLiteral("/dash/chunk-stream0-00002.m4s");
        const QString stalled = QStringLiteral("/dash/chunk-stream1-00002.m4s");
        m_server.addRoute(hole, LocalHttpServer::Route());
        LocalHttpServer::Route stall;
        stall.stallBeforeHead = true;
        m_server.addRoute(stalled, stall);
        auto routes = qScopeGuard([&] {
            m_server.removeRoute(hole);
            m_server.removeRoute(stalled);
        });

        const QString title = QStringLiteral("Hole then %1").arg(QTest::currentDataTag());
        auto j = job(title, QStringLiteral("/dash/out.mpd"), QStringLiteral("0"), QStringLiteral("1"));
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(stalled) > 0, kWaitMs);
        QVERIFY(m_server.requestCount(hole) > 0);
        const QString temp = j->tempFilePathSafe();
        if (quit)
            dt.stopAll(false, true, {j.get()});
        else
            dt.stop(j.get(), false);
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);
        QVERIFY(QFileInfo(temp).isDir());

        m_server.removeRoute(hole);
        m_server.removeRoute(stalled);
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        verifyWhole(title);
    }

    // A download the check found whole, kept for the next start because
    // the program was closing (a step had made the file larger than what
    // came): the next start delivers it without asking the server again.
    void keptWholeIsDeliveredAsItIs()
    {
        LocalHttpServer::Route file;
        file.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        file.body = m_file;
        file.acceptRanges = true;
        m_server.addRoute(QStringLiteral("/kept/clip.mp4"), file);
        const QString title = QStringLiteral("Kept whole");
        auto j = job(title, QStringLiteral("/kept/clip.mp4"), QStringLiteral("mp4"), QString());
        // The quit's release came before the run's end.
        QVERIFY(j->keepForNextRun());
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), int(DownloadItem::DownloadStopped));
        const QString temp = j->tempFilePathSafe();
        QVERIFY(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > 0);
        QVERIFY(!QFileInfo::exists(QDir(m_f.video).filePath(title + QStringLiteral(".mp4"))));

        // The next start: the listed job, as the list gives it back.
        auto next = job(title, QStringLiteral("/kept/clip.mp4"), QStringLiteral("mp4"), QString());
        next->tempFilePath = temp;
        next->tempFolderKey = j->tempFolderKey;
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(next.get(), kWaitMs), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/kept/clip.mp4")), 0);
        verifyWhole(title);
        QVERIFY(!QFileInfo::exists(temp));
    }

    // A list from elsewhere (an older program, a hand edit) names for a job
    // a temp folder that is not the job's: the download folder itself with
    // the user's video in it, a folder of the user's named "temp_" with a
    // video and a photo, or another job's temp folder with a part of that
    // job's download, or its finished output, kept. What the folder holds
    // stays as it is: the job fetches its own video in a folder of its own,
    // and a damaged download (the server states a length it does not send),
    // fetched once more and then delivered as served, removes only what the
    // program fetched. The other job goes on from what it kept.
    void foreignTempFolderIsLeftAlone_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("the download folder, damaged download") << "download folder" << true;
        QTest::newRow("the user's temp_ folder") << "user's folder" << false;
        QTest::newRow("another job's folder, a part kept") << "other's part" << false;
        QTest::newRow("another job's folder, its output kept whole") << "other's whole" << false;
    }

    void foreignTempFolderIsLeftAlone()
    {
        QFETCH(QString, listed);
        QFETCH(bool, damaged);
        const QString route = QStringLiteral("/foreign/clip.mp4");
        const QString otherRoute = QStringLiteral("/other/clip.mp4");
        const QString usersFolder = QDir(m_f.video).filePath(QStringLiteral("temp_trip 2019"));
        const QString mine = QDir(m_f.video).filePath(QStringLiteral("Holiday 2019.mp4"));
        m_server.clearRequests();
        LocalHttpServer::Route served;
        served.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        served.body = m_file;
        served.acceptRanges = true;
        if (damaged) {
            served.body = m_file.left(m_file.size() * 6 / 10) + QByteArray(m_file.size() - m_file.size() * 6 / 10, '\0');
            // Slow enough for the downloader to show the length it was given.
            served.bytesPerSecond = m_file.size() / 2;
        }
        m_server.addRoute(route, served);
        std::unique_ptr<DownloadItem> other;
        auto cleanUp = qScopeGuard([&] {
            QFile::remove(mine);
            QDir(usersFolder).removeRecursively();
            if (other)
                other->removeTempFolder(true);
            m_server.removeRoute(route);
            m_server.removeRoute(otherRoute);
        });

        QString folder;
        if (listed == QLatin1String("download folder")) {
            folder = m_f.video;
            QVERIFY(QFile::copy(QDir(m_media).filePath(QStringLiteral("clip.mp4")), mine));
        } else if (listed == QLatin1String("user's folder")) {
            folder = usersFolder;
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(QDir(m_media).filePath(QStringLiteral("clip.mp4")), QDir(folder).filePath("trip.mp4")));
            QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120", "-frames:v", "1", "trip.jpg"},
                                          folder));
        } else {
            LocalHttpServer::Route slow = served;
            slow.bytesPerSecond = 20000;
            m_server.addRoute(otherRoute, listed == QLatin1String("other's part") ? slow : served);
            other = job(QStringLiteral("Other"), otherRoute, QStringLiteral("mp4"), QString());
            if (listed == QLatin1String("other's part")) {
                DownloadThread dt;
                QVERIFY(dt.add({other.get()}));
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(other->tempFilePathSafe()).isDir(), kWaitMs);
                const QString kept = QDir(other->tempFilePathSafe()).filePath(QStringLiteral("temp.mp4"));
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(kept).size() > m_file.size() / 3, kWaitMs);
                dt.stopAll(false, true, {other.get()});
                QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(other->tempFilePathSafe()).isEmpty(), kWaitMs);
            } else {
                // The quit's release came before the run's end.
                QVERIFY(other->keepForNextRun());
                QCOMPARE(RealRuns::runToEnd(other.get(), kWaitMs), int(DownloadItem::DownloadStopped));
            }
            folder = other->tempFilePathSafe();
            m_server.addRoute(otherRoute, served);
        }
        const QMap<QString, QByteArray> before = filesIn(folder);
        QVERIFY(!before.isEmpty());

        const QString title = QStringLiteral("Foreign %1").arg(QTest::currentDataTag()).remove(QLatin1Char('\''));
        auto j = job(title, route, QStringLiteral("mp4"), QString());
        // Listed in gigabytes: no step rewrites what came.
        j->medias.first().fileSize = QStringLiteral("1.20GB");
        j->tempFilePath = folder;
        // A key the job once had for a folder of its own.
        if (other)
            j->tempFolderKey = QStringLiteral("5e1d0c3b2a4f6e7d");
        m_server.clearRequests();
        const int result = RealRuns::runToEnd(j.get(), kWaitMs);
        if (damaged) {
            // What it fetched went from its own folder, and the second fetch
            // is delivered as the site serves it.
            QCOMPARE(result, 0);
            QCOMPARE(m_server.requestCount(route), 4);
            QFile delivered(QDir(m_f.video).filePath(title + QStringLiteral(".mp4")));
            QVERIFY(delivered.open(QIODevice::ReadOnly));
            QVERIFY(delivered.readAll() == served.body);
            delivered.remove();
        }
        QVERIFY2(filesIn(folder) == before, qPrintable(filesIn(folder).keys().join(QLatin1Char(' '))));
        if (!damaged) {
            QCOMPARE(result, 0);
            QVERIFY(m_server.requestCount(route) > 0);
            verifyWhole(title);
        }
        if (other) {
            // As the list gives the other job back at the next start.
            auto again = job(QStringLiteral("Other"), otherRoute, QStringLiteral("mp4"), QString());
            again->tempFilePath = other->tempFilePathSafe();
            again->tempFolderKey = other->tempFolderKey;
            QCOMPARE(RealRuns::runToEnd(again.get(), kWaitMs), 0);
            verifyWhole(QStringLiteral("Other"));
        }
    }

    // The drive is full when a kept download starts again: a plain one
    // that came part of the way, and a stream of fragments that came whole
    // while the other stalled, and a video of a page, whose entry of the
    // page's fresh look cannot be written beside what came. Nothing kept is
    // removed; the row ends naming the full drive, and once there is room
    // it ends whole, the plain file asked for from where it was.
    void fullDriveAtTheRestart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("attached");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("page");
        QTest::newRow("plain file") << "/full/clip.mp4" << "mp4" << "" << "temp.mp4" << false;
        QTest::newRow("fragments") << "/dash/out.mpd" << "0" << "1" << "temp.f0.mp4" << false;
        QTest::newRow("a video of a page") << "/full/page.html" << "0" << "" << "temp.mp4" << true;
    }

    // A merge followed by the metadata step on a drive that holds the
    // video two and a half times: each stream is read as it arrives, so
    // the merge removes what it read before the step writes its copy, and
    // the drive never holds the video more than twice.
    void mergeAndStepOnASmallDrive()
    {
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        const QString folder = m_media + QStringLiteral("/big");
        QVERIFY(QDir().mkpath(folder));
        // Noise: a picture that does not compress, for a file of megabytes.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i",
                                       QStringLiteral("nullsrc=size=320x240:rate=25,geq=lum='random(1)*255':cb=128:cr=128"),
                                       "-t", "3", "-c:v", "libx264", "-preset", "ultrafast", "-crf", "12", "-g", "25",
                                       "-movflags", "+faststart", "v.mp4"},
                                      folder));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "3", "-c:a", "aac", "-movflags",
                                       "+faststart", "a.m4a"},
                                      folder));
        QFile mpd(folder + QStringLiteral("/big.mpd"));
        QVERIFY(mpd.open(QIODevice::WriteOnly));
        mpd.write(EngineTestEnv::dashManifest(QStringLiteral("v.mp4"), QStringLiteral("a.m4a"), 3));
        mpd.close();
        m_server.serveFolder(QStringLiteral("/big"), folder);
        const qint64 video = QFileInfo(folder + QStringLiteral("/v.mp4")).size()
                             + QFileInfo(folder + QStringLiteral("/a.m4a")).size();
        QVERIFY(video > 1000000);
        const QByteArray size = QByteArray::number(video * 5 / 2 / 1024) + 'k';
        QVERIFY(SmallDisk::mount(m_f.video, size.constData()));
        auto unmount = qScopeGuard([this] { SmallDisk::unmount(m_f.video); });

        auto j = job(QStringLiteral("Small drive"), QStringLiteral("/big/big.mpd"), QStringLiteral("0"), QStringLiteral("1"));
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("Small drive.mp4"));
        QCOMPARE(EngineTestEnv::videoFrames(out), kFrames);
        QVERIFY2(EngineTestEnv::soundEnd(out) > kSeconds - 0.2, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

    void fullDriveAtTheRestart()
    {
        QFETCH(QString, path);
        QFETCH(QString, format);
        QFETCH(QString, attached);
        QFETCH(QString, kept);
        QFETCH(bool, page);
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        QVERIFY(SmallDisk::mount(m_f.video, "2m"));
        m_server.clearRequests();
        auto unmount = qScopeGuard([this] { SmallDisk::unmount(m_f.video); });

        const bool plain = attached.isEmpty();
        const QString stalled = QStringLiteral("/dash/chunk-stream1-00002.m4s");
        LocalHttpServer::Route file;
        file.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        file.body = m_file;
        file.acceptRanges = true;
        file.bytesPerSecond = 20000;
        m_server.addRoute(QStringLiteral("/full/clip.mp4"), file);
        LocalHttpServer::Route stall;
        stall.stallBeforeHead = true;
        if (!plain)
            m_server.addRoute(stalled, stall);
        auto routes = qScopeGuard([&] {
            m_server.removeRoute(stalled);
            m_server.removeRoute(QStringLiteral("/full/clip.mp4"));
        });

        const QString title = QStringLiteral("Full drive %1").arg(QTest::currentDataTag());
        auto j = job(title, path, format, attached);
        if (page) {
            const QString clip = m_server.url(QStringLiteral("/full/clip.mp4")).toString();
            const QString other = m_server.url(QStringLiteral("/full/other.mp4")).toString();
            m_server.addFile(path,
                             QStringLiteral("<!DOCTYPE html><html><head><title>Full</title></head><body><video controls "
                                            "src=\"%1\"></video><video controls src=\"%2\"></video></body></html>")
                                 .arg(clip, other)
                                 .toUtf8(),
                             "text/html");
            j->playlistIndex = 1;
            j->entryAddresses = QStringList{clip};
            j->entryNeighbours = {QStringList{other}};
        }
        DownloadThread dt;
        QVERIFY(dt.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(j->tempFilePathSafe()).isDir(), kWaitMs);
        const QString temp = j->tempFilePathSafe();
        if (plain)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QDir(temp).filePath(kept)).size() > m_file.size() / 3, kWaitMs);
        else
            QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(stalled) > 0, kWaitMs);
        dt.stopAll(false, true, {j.get()});
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);
        const qint64 keptBytes = QFileInfo(QDir(temp).filePath(kept)).size();
        QVERIFY(keptBytes > 0);

        QVERIFY(SmallDisk::fill(m_f.video));
        m_server.removeRoute(stalled);
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(j->localFaultSafe()), int(FolderFault::NoSpace));
        QVERIFY2(QFileInfo(QDir(temp).filePath(kept)).size() >= keptBytes,
                 qPrintable(QDir(temp).entryList(QDir::Files).join(QLatin1Char(' '))));
        // The plain download was asked for from where it was, not again; a
        // page's video was not asked for without its entry.
        if (page)
            QCOMPARE(m_server.requestCount(QStringLiteral("/full/clip.mp4")), 0);
        else if (plain)
            QVERIFY(askedFromWhereItWas());

        QVERIFY(SmallDisk::makeRoom(m_f.video));
        file.bytesPerSecond = 0;
        m_server.addRoute(QStringLiteral("/full/clip.mp4"), file);
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        if (plain)
            QVERIFY(askedFromWhereItWas());
        verifyWhole(title);
    }
};

int main(int argc, char** argv)
{
    // Before any thread: a thread started earlier would stay outside.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TstRestartE2E test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_restart_e2e.moc"
