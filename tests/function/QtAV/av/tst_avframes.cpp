// Frames out of the media layer: captures of what plays, extraction at
// positions, filters, frame conversion, and the twplay tool. Pictures are
// compared with the frames ffmpeg itself extracts at the same times.

#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "PlayerProbe.h"
#include "function/QtAV/av/VideoFrameExtractor.h"
#include "Waits.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

using namespace TwAV;

namespace {
// Small differences come from the scaler's rounding, not from another frame:
// neighbouring testsrc frames differ far more.
constexpr double kSameFrame = 4.0;

// Appends its name to a shared log on each frame it processes, so the log shows the order in which
// filters ran.
class OrderFilter : public VideoFilter
{
public:
    OrderFilter(QStringList* log, QString name) : m_log(log), m_name(std::move(name)) {}
    void process(VideoFrame*) override
    {
        std::lock_guard<std::mutex> l(m);
        // Only the first 20 calls are logged; the test reads just the first four.
        if (m_log->size() < 20)
            *m_log << m_name;
    }
    // This static mutex is shared by every instance and guards the one log that the filters write
    // and the test reads.
    static std::mutex m;
private:
    QStringList* m_log;
    QString m_name;
};
std::mutex OrderFilter::m;

// Ignores frames and keeps the text of every subtitle event it receives; all() returns a copy
// taken under the lock.
class SubtitleCollector : public VideoFilter
{
public:
    void process(VideoFrame*) override {}
    void subtitleEvent(const SubtitleEvent& e) override { std::lock_guard<std::mutex> l(m); texts << e.text; }
    QStringList all() const { std::lock_guard<std::mutex> l(m); return texts; }
private:
    // It is mutable so that the const all() can still lock it.
    mutable std::mutex m;
    QStringList texts;
};
} // namespace

class TestAVFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(!AvTestMedia::h264Aac().isEmpty());
        setLogLevel(LogOff);
    }

    // An image converted to a frame and back must come out identical. A target size must scale it,
    // and an empty frame must give a null image.
    void frameConvertsThroughTheScaler()
    {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(QColor(10, 200, 30));
        const VideoFrame f = VideoFrame::fromImage(img);
        QVERIFY(f.isValid());
        QCOMPARE(f.size(), QSize(64, 48));
        QCOMPARE(f.toImage(QImage::Format_RGB32), img);
        QCOMPARE(f.toImage(QImage::Format_RGB32, QSize(32, 24)).size(), QSize(32, 24));
        QVERIFY(!VideoFrame().isValid());
        QVERIFY(VideoFrame().toImage().isNull());
    }

    void extractionsMatchFfmpegInOrder()
    {
        const QString file = AvTestMedia::h264Aac();
        // The positions are out of order. 3200000 and -5 lie outside the clip, so exactly those
        // two must end in an error.
        const QList<qint64> asked{0, 2400, 1000, 3200000, 520, -5, 1960, 40, 2960, 1480};
        VideoFrameExtractor ex;
        ex.setSource(file);
        QList<qint64> answered;
        QList<QImage> images;
        QStringList errors;
        // Answers are appended as they come, and the loop below matches them to the requests by
        // index. So results must arrive in request order, each tagged with its requested position.
        connect(&ex, &VideoFrameExtractor::frameExtracted, this, [&](const VideoFrame& f) {
            answered << f.metaData("requestedPosition").toLongLong();
            images << f.toImage(QImage::Format_RGB32);
        });
        // An error still fills one slot, so the later answers stay at the right index.
        connect(&ex, &VideoFrameExtractor::error, this, [&](const QString& m) {
            answered << -1;
            images << QImage();
            errors << m;
        });
        for (qint64 ms : asked) {
            ex.setPosition(ms);
            ex.extract();
        }
        QTRY_VERIFY_WITH_TIMEOUT(answered.size() == asked.size(), Waits::ms(60000));
        for (int i = 0; i < asked.size(); ++i) {
            const qint64 ms = asked[i];
            if (ms < 0 || ms > 3000) {
                QCOMPARE(answered[i], qint64(-1));
                continue;
            }
            QCOMPARE(answered[i], ms);
            // Each image must match ffmpeg's frame at the same millisecond within kSameFrame.
            const double diff = AvTestMedia::imageDifference(images[i], AvTestMedia::ffmpegFrameAt(file, ms));
            QVERIFY2(diff < kSameFrame, qPrintable(QStringLiteral("%1 ms: %2").arg(ms).arg(diff)));
        }
        QCOMPARE(errors.size(), 2);
    }

    // Extracting with no source must still be answered, with one error.
    void extractionWithoutSourceIsAnswered()
    {
        VideoFrameExtractor ex;
        QSignalSpy err(&ex, &VideoFrameExtractor::error);
        ex.setPosition(100);
        ex.extract();
        QTRY_COMPARE_WITH_TIMEOUT(err.count(), 1, Waits::ms(10000));
    }

    // The stalled route never sends headers, so all three extractions stay waiting.
    void newSourceAbortsWhatWaited()
    {
        LocalHttpServer server;
        QVERIFY(server.start(true));
        LocalHttpServer::Route stall;
        stall.stallBeforeHead = true;
        server.addRoute("/stall.mp4", stall);
        VideoFrameExtractor ex;
        QSignalSpy aborted(&ex, &VideoFrameExtractor::aborted);
        QSignalSpy done(&ex, &VideoFrameExtractor::frameExtracted);
        ex.setSource(server.url("/stall.mp4").toString());
        for (qint64 ms : {100, 200, 300}) {
            ex.setPosition(ms);
            ex.extract();
        }
        // Setting a new source must abort each of the three waiting requests. The one request on
        // the local file must then complete.
        ex.setSource(AvTestMedia::h264Aac());
        ex.setPosition(1000);
        ex.extract();
        QTRY_COMPARE_WITH_TIMEOUT(aborted.count(), 3, Waits::ms(20000));
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, Waits::ms(20000));
    }

    void captureConvertsTheShownFrame()
    {
        AVPlayer player;
        PlayerProbe probe(&player);
        QSignalSpy failed(player.videoCapture(), &VideoCapture::failed);
        QSignalSpy captured(player.videoCapture(), &VideoCapture::imageCaptured);
        player.videoCapture()->capture();   // nothing shown yet
        // With nothing shown, the failure is signalled before capture() returns.
        QCOMPARE(failed.count(), 1);
        player.play(AvTestMedia::h264Aac());
        QTRY_VERIFY_WITH_TIMEOUT(probe.renderer.count() > 10, Waits::ms(20000));
        player.pause(true);
        // A frame already on its way may still be shown after the pause: the
        // capture counts once no frame came between it and the one read.
        VideoFrame shown;
        // The frame is read, captured and read again. The attempt counts only if the timestamp did
        // not change, so the captured image is the frame in shown.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     shown = player.videoCapture()->lastFrame();
                                     player.videoCapture()->capture();
                                     return player.videoCapture()->lastFrame().timestamp() == shown.timestamp();
                                 }()),
                                 Waits::ms(20000));
        QVERIFY(!captured.isEmpty());
        const QImage img = captured.last().first().value<QImage>();
        // The timestamp is in seconds and is rounded to ms, e.g. 1.04 s gives 1040.5, which
        // becomes 1040.
        const qint64 ms = qint64(shown.timestamp() * 1000 + 0.5);
        QVERIFY(AvTestMedia::imageDifference(img, AvTestMedia::ffmpegFrameAt(AvTestMedia::h264Aac(), ms)) < kSameFrame);
        player.stop();
    }

    void captureSavesWhereAsked_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("the user's pictures folder") << false;
        QTest::newRow("a folder set") << true;
    }

    void captureSavesWhereAsked()
    {
        QFETCH(bool, chosen);
        QTemporaryDir config, pictures, other;
        // A private user-dirs.dirs points the XDG pictures folder at a temporary folder, so the
        // default capture folder can be checked.
        QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + pictures.path().toUtf8() + "\"\n");
        dirs.close();
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        AVPlayer player;
        PlayerProbe probe(&player);
        VideoCapture* capture = player.videoCapture();
        const QString expected = chosen ? other.path() : pictures.path();
        if (chosen)
            capture->setCaptureDir(other.path());
        // The folder is compared while the temporary XDG_CONFIG_HOME is still set; the old value
        // is put back just after.
        QCOMPARE(capture->captureDir(), expected);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        capture->setAutoSave(true);
        QSignalSpy saved(capture, &VideoCapture::saved);
        player.play(AvTestMedia::h264Aac());
        QTRY_VERIFY_WITH_TIMEOUT(capture->lastFrame().isValid(), Waits::ms(20000));
        capture->capture();
        // With auto-save on, capture() must have saved its file by the time it returns, and the
        // signal carries the path.
        QCOMPARE(saved.count(), 1);
        const QString path = saved.first().first().toString();
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(expected).absolutePath());
        QVERIFY(QFileInfo(path).size() > 0);
        player.stop();
    }

    // The filters are installed late first; the lower priority, -3, must still run first on each
    // frame.
    void filtersRunInAscendingPriority()
    {
        QStringList log;
        OrderFilter late(&log, "late"), early(&log, "early");
        AVPlayer player;
        PlayerProbe probe(&player);
        QVERIFY(player.installFilter(&late, 10));
        QVERIFY(player.installFilter(&early, -3));
        player.play(AvTestMedia::h264Aac());
        QTRY_VERIFY_WITH_TIMEOUT(probe.renderer.count() > 3, Waits::ms(20000));
        player.stop();
        // The log is read under the same mutex the filters write under.
        std::lock_guard<std::mutex> l(OrderFilter::m);
        QVERIFY(log.size() >= 4);
        QCOMPARE(log.mid(0, 4), QStringList({"early", "late", "early", "late"}));
    }

    void libavfilterGraphScalesAndFollowsItsText()
    {
        AVPlayer player;
        PlayerProbe probe(&player);
        LibAVFilterVideo scale;
        // w=160 with h=-2 keeps the aspect, so the 320×240 source becomes 160×120. Later, h=60
        // gives 80×60.
        scale.setOptions("scale=w=160:h=-2");
        player.installFilter(&scale);
        QSize seen;
        QObject context;   // ends the queued calls with this function
        // The queued call runs the lambda on the test thread, and only while context still exists.
        connect(&probe.renderer, &VideoRenderer::frameReceived, &context, [&](const VideoFrame& f) { seen = f.size(); },
                Qt::QueuedConnection);
        player.play(AvTestMedia::h264Aac());
        QTRY_COMPARE_WITH_TIMEOUT(seen, QSize(160, 120), Waits::ms(20000));
        scale.setOptions("scale=w=-2:h=60");
        QTRY_COMPARE_WITH_TIMEOUT(seen, QSize(80, 60), Waits::ms(20000));
        // Text that is not a filter graph must let frames through unscaled, at 320×240.
        scale.setOptions("this is not a filter");
        QTRY_COMPARE_WITH_TIMEOUT(seen, QSize(320, 240), Waits::ms(20000));
        player.stop();
    }

    void rendererFilterOptions()
    {
        AVPlayer player;
        PlayerProbe probe(&player);
        QSignalSpy identity(&probe.renderer, &VideoRenderer::matrixIdentitied);
        QMatrix4x4 m;
        m.rotate(90, 0, 0, 1);
        probe.renderer.setMatrix(m);
        // A rotation is not the identity, so no signal comes; setting the identity matrix signals
        // once.
        QCOMPARE(identity.count(), 0);
        probe.renderer.setMatrix(QMatrix4x4());
        QCOMPARE(identity.count(), 1);
        // The graph converts to yuv420p, then crops a 100×50 area at the top-left corner. The
        // graph is built before play.
        probe.renderer.setFilterOptions("format=pix_fmts=yuv420p[1]; [1]crop=w=100:h=50:x=0:y=0");
        probe.renderer.setFilterEnabled(true);
        probe.renderer.initAVFilter();
        player.play(AvTestMedia::h264Aac());
        QTRY_VERIFY_WITH_TIMEOUT(probe.renderer.currentFrame().size() == QSize(100, 50), Waits::ms(20000));
        // Turning the filter off must bring back the full 320×240 frame while playing.
        probe.renderer.setFilterEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(probe.renderer.currentFrame().size() == QSize(320, 240), Waits::ms(20000));
        player.stop();
    }

    void chosenSubtitleEventsReachFilters()
    {
        SubtitleCollector subs;
        AVPlayer player;
        PlayerProbe probe(&player);
        player.installFilter(&subs);
        // Subtitle stream 0 is chosen before play; its events must reach the installed filters.
        player.setSubtitleStream(0);
        player.play(AvTestMedia::twoAudioWithSubtitle());
        QTRY_VERIFY_WITH_TIMEOUT(subs.all().contains("Hello there"), Waits::ms(20000));
        player.stop();
    }

    void twplayReportsEventsAndExitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("events");
        // Expected exit codes: 0 for an end or an asked stop, 2 when the file cannot be opened,
        // and 1 for a bad --audio value, which gives no events at all.
        QTest::newRow("plays to the end") << QStringList{"--audio", "null", AvTestMedia::vp9Opus()} << 0
                                          << QStringList{"state", "started", "stopped", "state"};
        QTest::newRow("asked stop") << QStringList{"--audio", "null", "--stop-after", "300", AvTestMedia::h264Aac()} << 0
                                    << QStringList{"state", "started", "stopped", "state"};
        QTest::newRow("error") << QStringList{"--audio", "null", QDir(AvTestMedia::folder()).filePath("none.mp4")} << 2
                               << QStringList{"error"};
        QTest::newRow("bad arguments") << QStringList{"--audio", "loud", AvTestMedia::h264Aac()} << 1 << QStringList{};
    }
    void twplayReportsEventsAndExitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, events);
        // The tool's location comes from TW_BINARY_DIR.
        const QString tool = qEnvironmentVariable("TW_BINARY_DIR") + "/bin/twplay";
        QVERIFY2(QFile::exists(tool), qPrintable(tool));
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(Waits::ms(60000)));
        QCOMPARE(p.exitCode(), exitCode);
        QStringList seen;
        // Each stdout line is read as JSON. A line that is not JSON gives no event name and is
        // skipped, and position and buffer events are left out of the comparison.
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QString e = QJsonDocument::fromJson(line).object().value("event").toString();
            if (!e.isEmpty() && e != "position" && e != "buffer")
                seen << e;
        }
        QCOMPARE(seen, events);
    }

    void twplayCapturesAndExtracts()
    {
        const QString dir = AvTestMedia::folder();
        const QString file = AvTestMedia::h264Aac();
        QProcess p;
        // The requests at 1000 and 2000 ms lie within the clip; the ones at 9000 ms cannot be
        // served.
        p.start(qEnvironmentVariable("TW_BINARY_DIR") + "/bin/twplay",
                {"--audio", "null", "--capture", "1000:" + dir + "/cap.png",
                 "--capture", "9000:" + dir + "/never.png",
                 "--extract", "2000:" + dir + "/ext.png", "--extract", "9000:" + dir + "/none.png", file});
        QVERIFY(p.waitForFinished(Waits::ms(60000)));
        QCOMPARE(p.exitCode(), 0);
        // Every capture and extraction is answered, the ones that cannot be
        // served as failures.
        QMap<QString, bool> answers;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            const QString e = o.value("event").toString();
            // Keys join the event with its position: a capture reports it as "at" and an
            // extraction as "position", e.g. "capture:1000".
            if (e == "capture" || e == "extracted")
                answers.insert(e + ":" + QString::number(o.value(e == "capture" ? "at" : "position").toInt()),
                               o.value("ok").toBool());
        }
        // Failed requests must be reported with ok false, and the process must still exit with 0.
        const QMap<QString, bool> expected{{"capture:1000", true}, {"capture:9000", false},
                                           {"extracted:2000", true}, {"extracted:9000", false}};
        QVERIFY2(answers == expected, qPrintable(QStringList(answers.keys()).join(' ') + " / "
                 + QString::number(answers.value("capture:1000"))));
        // The extracted picture must match ffmpeg's frame at 2000 ms; the capture is checked only
        // for its size.
        QVERIFY(AvTestMedia::imageDifference(QImage(dir + "/ext.png"), AvTestMedia::ffmpegFrameAt(file, 2000)) < kSameFrame);
        const QImage cap(dir + "/cap.png");
        QCOMPARE(cap.size(), QSize(320, 240));
    }
};

QTEST_GUILESS_MAIN(TestAVFrames)
#include "tst_avframes.moc"
