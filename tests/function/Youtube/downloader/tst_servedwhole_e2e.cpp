/*
 * An end-to-end test that makes short clips with ffmpeg, serves them from a local HTTP server and
 * runs each through a DownloadThread with the real downloader. initTestCase builds every clip once
 * into the media folder and serves that folder under /apart. Each single-file row then adds its
 * own route, and each merged row fetches a manifest whose picture and sound are served as separate
 * files. Both kinds of row end in endsFinished, which checks for a zero result, the expected frame
 * count and sound that reaches its end. cleanup then waits until no process under the temporary
 * root is left running.
 */
#include "EngineTestEnv.h"

#include "LocalHttpServer.h"
#include "../QueuedSpy.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "Waits.h"

#include <QRegularExpression>
#include <QtEndian>
#include <QtTest>
#include <memory>

// Files as sites serve them, whole, whose streams end apart, whose picture
// is one frame, or whose container ends in its own padding: with Debian's
// yt-dlp and ffmpeg against media the test makes and serves on 127.0.0.1,
// each ends finished as it came, its picture and its sound to their ends.
class TstServedWholeE2E : public QObject
{
    Q_OBJECT
private:
    // Holds the engine's folders and the generated media; its path is also what noLeftovers
    // searches for leftover processes.
    QTemporaryDir m_root;
    // The folders setUp returns; finished files are looked for in its video folder.
    EngineTestEnv::Folders m_f;
    // Folder of every generated clip and manifest, read by bytesOf and served under /apart.
    QString m_media;
    LocalHttpServer m_server;

    // Builds a job with a single chosen media for one direct file, whose source and target
    // extensions are both the served suffix.
    std::unique_ptr<DownloadItem> fileJob(const QString& title, const QString& path, const QString& ext,
                                          qint64 seconds, bool steps)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = title;
        job->url = m_server.url(path).toString();
        job->mediaDuration = seconds;
        DownloadMedia m;
        // The downloader's name for a direct file's format is its type.
        m.formatID = ext;
        m.srcExt = ext;
        m.tarExt = ext;
        // Listed in GB, a job leaves out the steps after the download.
        m.fileSize = steps ? QStringLiteral("1.00MB") : QStringLiteral("1.20GB");
        job->medias.append(m);
        // Points the job at the media just appended, so this call must come after the append.
        job->setChosenMediaIndex(0);
        return job;
    }

    // Builds a job whose address is a manifest: format "0" gives the picture and attached format
    // "1" gives m4a sound, merged into mp4; the KB size keeps the steps after the download.
    std::unique_ptr<DownloadItem> dashJob(const QString& title, const QString& path, qint64 seconds)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = title;
        job->url = m_server.url(path).toString();
        job->mediaDuration = seconds;
        DownloadMedia m;
        m.formatID = QStringLiteral("0");
        m.attachedFormatID = QStringLiteral("1");
        m.attachedExt = QStringLiteral("m4a");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("900.00KB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        return job;
    }

    // The output name goes after every option, as the last argument ffmpeg reads.
    bool make(const QStringList& args, const QString& name)
    {
        return EngineTestEnv::ffmpeg(args + QStringList{name}, m_media);
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile f(QDir(m_media).filePath(name));
        // An unreadable file yields an empty array, which callers treat as a failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool write(const QString& name, const QByteArray& data) const
    {
        QFile f(QDir(m_media).filePath(name));
        // Empty data or a short write counts as failure, so a clip that could not be read is never
        // written as an empty file.
        return !data.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }

    // A manifest of a picture stream and a sound stream served apart.
    bool writeManifest(const QString& name, const QString& picture, const QString& sound, int seconds) const
    {
        return write(name, EngineTestEnv::dashManifest(picture, sound, seconds));
    }

    // Runs job to its end: finished, with every frame and its sound to its
    // own end.
    void endsFinished(DownloadItem* job, const QString& title, const QString& file, int frames, double sound)
    {
        DownloadThread dt;
        // Records the thread's finish signal; one emission means the whole batch of this one job
        // has ended.
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({job}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, Waits::ms(120000));
        const DownloadItem::RunFailure f = job->runFailureSafe();
        // Zero is success; otherwise the message shows the failure kind and where the output
        // stopped against its full length.
        QVERIFY2(job->resultSafe() == 0, qPrintable(QStringLiteral("result %1, failure kind %2, ends at %3 s of %4 s")
                                                        .arg(job->resultSafe())
                                                        .arg(int(f.kind))
                                                        .arg(f.endsAt)
                                                        .arg(f.length)));
        // The signal's first argument lists the titles that finished, and it must be exactly this
        // job's.
        QCOMPARE(report.first().at(0).toStringList(), QStringList{title});
        QCOMPARE(EngineTestEnv::videoFrames(file), frames);
        const double soundEnds = EngineTestEnv::soundEnd(file);
        // Allows 0.2 s: for sound expected at 8.5 s, anything past 8.3 s passes.
        QVERIFY2(soundEnds > sound - 0.2, qPrintable(QString::number(soundEnds)));
    }

    void noLeftovers()
    {
        // Retries until no process tied to the root remains, listing any stragglers when it gives
        // up.
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }

private slots:
    void initTestCase()
    {
        // Without the real tools the whole case is skipped, before any folder or clip is made.
        TW_SKIP_WITHOUT_REAL_TOOLS();
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        QVERIFY(QDir().mkpath(m_media));

        // A keyframe every 15 frames, which at 15 fps is once a second.
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-g", "15"};
        const QStringList aac{"-c:a", "aac", "-b:a", "64k"};
        auto picture = [](int seconds) {
            // 160x120 at 15 fps, so 10 s gives the 150 frames and 60 s the 900 frames that the
            // data rows expect.
            return QStringList{"-f", "lavfi", "-i", QStringLiteral("testsrc=size=160x120:rate=15:duration=%1").arg(seconds)};
        };
        auto sound = [](double seconds) {
            return QStringList{"-f", "lavfi", "-i",
                               QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds)};
        };
        // Sound that ends before the picture: in one file, and as the two
        // streams a manifest names.
        for (const int seconds : {10, 60}) {
            // Picture only, with its index moved to the front; the manifests use it as their
            // picture stream.
            QVERIFY(make(picture(seconds) + h264 + QStringList{"-movflags", "+faststart"},
                         QStringLiteral("picture%1.mp4").arg(seconds)));
            for (const double gap : {1.5, 3.0}) {
                // QString::arg prints 3.0 as "3", so seconds 10 with a gap of 3.0 gives
                // "sound3-short-of-10", the name the data rows use.
                const QString name = QStringLiteral("sound%1-short-of-%2").arg(gap).arg(seconds);
                // Both streams in one file, e.g. 8.5 s of sound under 10 s of picture.
                QVERIFY(make(picture(seconds) + sound(seconds - gap) + h264 + aac, name + QStringLiteral(".mp4")));
                QVERIFY(make(sound(seconds - gap) + aac + QStringList{"-movflags", "+faststart"},
                             name + QStringLiteral(".m4a")));
                // The manifest names the picture-only file and the separate m4a sound, with the
                // picture's length.
                QVERIFY(writeManifest(name + QStringLiteral(".mpd"), QStringLiteral("picture%1.mp4").arg(seconds),
                                      name + QStringLiteral(".m4a"), seconds));
            }
        }
        // One still picture, a single frame at 0, with half a minute of sound.
        QVERIFY(make({"-f", "lavfi", "-i", "color=c=blue:size=160x120:rate=15", "-frames:v", "1", "-c:v", "libx264",
                      "-preset", "ultrafast", "-movflags", "+faststart"},
                     QStringLiteral("one-frame.mp4")));
        // Thirty seconds of sound, used both as the still picture's audio and as its manifest's
        // sound stream.
        QVERIFY(make(sound(30) + aac + QStringList{"-movflags", "+faststart"}, QStringLiteral("sound30.m4a")));
        // Stream-copies every stream of both inputs into one file without re-encoding: one frame
        // of picture beside 30 s of sound.
        QVERIFY(make({"-i", "one-frame.mp4", "-i", "sound30.m4a", "-map", "0", "-map", "1", "-c", "copy"},
                     QStringLiteral("still-picture.mp4")));
        QVERIFY(writeManifest(QStringLiteral("still-picture.mpd"), QStringLiteral("one-frame.mp4"),
                              QStringLiteral("sound30.m4a"), 30));
        // Ten seconds ending in 1 MiB of the container's padding.
        QVERIFY(make(picture(10) + sound(10) + h264 + aac + QStringList{"-movflags", "+faststart"},
                     QStringLiteral("front.mp4")));
        // VP8 and Opus in WebM, the base for the two padded WebM cases.
        QVERIFY(make(picture(10) + sound(10) + QStringList{"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "200k",
                                                           "-c:a", "libopus"},
                     QStringLiteral("clip.webm")));
        // The same ten seconds as front.mp4 with the padding kind appended, so the rows still
        // expect 150 frames and sound to 10 s.
        QVERIFY(write(QStringLiteral("free.mp4"), EngineTestEnv::padded(bytesOf(QStringLiteral("front.mp4")), "free")));
        QVERIFY(write(QStringLiteral("void-after.webm"), EngineTestEnv::padded(bytesOf(QStringLiteral("clip.webm")), "void-after")));
        QVERIFY(write(QStringLiteral("void-in.webm"), EngineTestEnv::padded(bytesOf(QStringLiteral("clip.webm")), "void-in")));

        QVERIFY(m_server.start(true));
        // Manifests and their streams, with their lengths and ranges.
        m_server.serveFolder(QStringLiteral("/apart"), m_media);
    }

    void cleanup()
    {
        // Checked after every row, so a process left by one row cannot pass unnoticed into the
        // next.
        noLeftovers();
    }

    void cleanupTestCase()
    {
        // Stopped before the final check, so no download can still be talking to it.
        m_server.stop();
        noLeftovers();
    }

    // A single file: with its length the downloader fetches it once, and
    // the job ends with the very bytes when no step rewrites them.
    void servedWholeEndsFinished_data()
    {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<bool>("length");     // the server sends Content-Length
        QTest::addColumn<bool>("steps");      // false: a job too large for the steps after the download
        QTest::addColumn<int>("seconds");     // what the analysis gave
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("sound");    // where the file's sound ends
        // The gap stays a string so the clip's name matches the one initTestCase made: "1.5" gives
        // sound ending at 8.5 s, "3" at 7.0 s.
        for (const char* gap : {"1.5", "3"}) {
            const QString clip = QStringLiteral("sound%1-short-of-10.mp4").arg(QLatin1String(gap));
            const double sound = 10 - QByteArray(gap).toDouble();
            QTest::addRow("sound %s s short of 10 s, with its length", gap) << clip << true << true << 10 << 150 << sound;
            QTest::addRow("sound %s s short of 10 s, no length", gap) << clip << false << true << 10 << 150 << sound;
        }
        QTest::newRow("sound 3 s short of 60 s, with its length")
            << "sound3-short-of-60.mp4" << true << true << 60 << 900 << 57.0;
        QTest::newRow("sound 1.5 s short of 60 s, no length")
            << "sound1.5-short-of-60.mp4" << false << true << 60 << 900 << 58.5;
        // A GB-sized listing leaves out the steps, so this file must arrive byte for byte.
        QTest::newRow("no step, sound 3 s short of 10 s, with its length")
            << "sound3-short-of-10.mp4" << true << false << 10 << 150 << 7.0;
        QTest::newRow("one still picture, 30 s of sound, with its length")
            << "still-picture.mp4" << true << true << 30 << 1 << 30.0;
        QTest::newRow("one still picture, 30 s of sound, no length")
            << "still-picture.mp4" << false << true << 30 << 1 << 30.0;
        QTest::newRow("no step, mp4 ending in a 1 MiB free box, with its length")
            << "free.mp4" << true << false << 10 << 150 << 10.0;
        QTest::newRow("no step, WebM ending in a 1 MiB Void element after its Segment, with its length")
            << "void-after.webm" << true << false << 10 << 150 << 10.0;
        QTest::newRow("no step, WebM ending in a 1 MiB Void element inside its Segment, with its length")
            << "void-in.webm" << true << false << 10 << 150 << 10.0;
    }

    void servedWholeEndsFinished()
    {
        QFETCH(QString, clip);
        QFETCH(bool, length);
        QFETCH(bool, steps);
        QFETCH(int, seconds);
        QFETCH(int, frames);
        QFETCH(double, sound);
        const QByteArray body = bytesOf(clip);
        QVERIFY(!body.isEmpty());
        const QString ext = QFileInfo(clip).suffix();
        // Turns the data tag into a path: "sound 3 s short of 10 s, no length" becomes
        // "sound_3_s_short_of_10_s_no_length".
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")),
                                                                                  QStringLiteral("_"));
        const QString path = QStringLiteral("/whole/%1.%2").arg(name, ext);
        LocalHttpServer::Route route;
        // The content type follows the suffix: webm for WebM, mp4 for everything else.
        route.headers.append(LocalHttpServer::Header("Content-Type", ext == QLatin1String("webm") ? "video/webm" : "video/mp4"));
        // Without a length the server also offers no ranges, so the file can only be read to its
        // end.
        route.sendContentLength = length;
        route.acceptRanges = length;
        route.body = body;
        m_server.addRoute(path, route);
        // Earlier rows' requests are dropped, so requestCount counts this row alone.
        m_server.clearRequests();

        const QString title = QStringLiteral("Whole ") + name;
        auto job = fileJob(title, path, ext, seconds, steps);
        // Expected output: the video folder, the title and the served suffix.
        const QString file = QDir(m_f.video).filePath(title + QLatin1Char('.') + ext);
        endsFinished(job.get(), title, file, frames, sound);
        // After a failure the later checks are skipped.
        if (QTest::currentTestFailed())
            return;
        // With no step rewriting it, the output must be exactly as long as the served body.
        if (!steps)
            QCOMPARE(QFileInfo(file).size(), qint64(body.size()));
        // The downloader's first request only learns the file's type from
        // its head; one more fetches it, and none fetches it again.
        if (length)
            QCOMPARE(m_server.requestCount(path), 2);
        // Removing the file and the route keeps each row's output and address apart from the next
        // row's.
        QFile::remove(file);
        m_server.removeRoute(path);
    }

    // The same streams served apart and merged: the merge ends where its
    // longest stream does, the other to its own end.
    void mergedWholeEndsFinished_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("sound");
        // Sound is expected to end at its own length, while the picture keeps all 150 frames of
        // the 10 s.
        QTest::newRow("sound 1.5 s short of 10 s") << "sound1.5-short-of-10.mpd" << 10 << 150 << 8.5;
        QTest::newRow("sound 3 s short of 10 s") << "sound3-short-of-10.mpd" << 10 << 150 << 7.0;
        QTest::newRow("sound 3 s short of 60 s") << "sound3-short-of-60.mpd" << 60 << 900 << 57.0;
        QTest::newRow("one picture frame, 30 s of sound") << "still-picture.mpd" << 30 << 1 << 30.0;
    }

    void mergedWholeEndsFinished()
    {
        QFETCH(QString, manifest);
        QFETCH(int, seconds);
        QFETCH(int, frames);
        QFETCH(double, sound);
        const QString title = QStringLiteral("Merged ")
                              + QString::fromLatin1(QTest::currentDataTag())
                                    .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        // The manifest is served from the media folder registered under /apart, where its two
        // streams sit beside it.
        auto job = dashJob(title, QStringLiteral("/apart/") + manifest, seconds);
        // Merged jobs always end as mp4, the target extension dashJob sets.
        const QString file = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        endsFinished(job.get(), title, file, frames, sound);
        if (QTest::currentTestFailed())
            return;
        QFile::remove(file);
    }
};

// Runs the test with a console application, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TstServedWholeE2E)
#include "tst_servedwhole_e2e.moc"
