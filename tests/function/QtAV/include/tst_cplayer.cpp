/*
 * Function tests for CPlayer and the AVPlayer it exposes: address handling, track choices,
 * captures at positions, the letterbox shot series, scaling, the preview widget, DVD addresses and
 * subtitle export. Each slot builds its own CPlayer and waits on its state or signals with
 * timeouts from Waits, using media from AvTestMedia or clips made with ffmpeg. Two helpers read
 * /proc to count this process's threads and to find ffmpeg processes it started, so the last slot
 * can check that deleting a player mid-export leaves neither behind.
 */
#include "AvTestMedia.h"
#include "function/QtAV/include/CPlayer.h"
#include "function/QtAV/include/CVideoPreviewWidget.h"
#include "Waits.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <mutex>

using TwAV::AVPlayer;

// Sizes of the frames a player hands over.
class SizeProbe : public TwAV::VideoRenderer
{
public:
    // Both accessors lock because the test polls last() while the player delivers frames through
    // receiveFrame.
    QSize last() const { std::lock_guard<std::mutex> l(m); return size; }
protected:
    // Only the size of the latest frame is kept; each frame overwrites the last.
    void receiveFrame(const TwAV::VideoFrame& f) override { std::lock_guard<std::mutex> l(m); size = f.size(); }
private:
    mutable std::mutex m;   // seen by the thread checker, unlike a QMutex
    QSize size;
};

namespace {

// Each directory under /proc/self/task is one thread of this process (Linux only).
int threadCount()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Our own ffmpeg children (found by parent id).
QList<int> ffmpegChildren()
{
    QList<int> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        QFile stat("/proc/" + entry + "/stat");
        // Entries whose names are not numbers are not processes; processes that exit meanwhile
        // fail the open and are skipped.
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        // The process name in parentheses may contain spaces, so fields are split after the last
        // ')': for "1234 (ffmpeg) S 999 ..." the rest is "S 999 ...", fields[0] is the state and
        // fields[1] the parent pid 999.
        const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
        if (s.contains("(ffmpeg)") && fields.size() > 1 && fields[1].toLongLong() == QCoreApplication::applicationPid())
            pids << pid;
    }
    return pids;
}

} // namespace

class TestCPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAddressAndEmptyAddress();
    void audioMinusOnePlaysMuted();
    void trackChoicesReportChange();
    void positionalCapturesAnswerInOrder();
    void captureWithoutSourceIsAnsweredBlack();
    void letterBoxSeriesTakesTenShots();
    void scaleRatioByHeight();
    void previewWidgetComesAndGoes();
    void dvdRequestEndsInLoadError();
    void exportThroughThePlayer();
    void destroyedMidExportLeavesNoThread();
};

void TestCPlayer::initTestCase()
{
    QVERIFY(!AvTestMedia::h264Aac().isEmpty());
}

void TestCPlayer::sameAddressAndEmptyAddress()
{
    CPlayer player;
    // An empty address is refused with -1; the first real play returns 0, and playing the same
    // address again returns -1 instead of restarting.
    QCOMPARE(player.play(QString()), -1);
    QCOMPARE(player.play(AvTestMedia::h264Aac()), 0);
    QCOMPARE(player.play(AvTestMedia::h264Aac()), -1);
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), AVPlayer::PlayingState, Waits::ms(20000));
    player.stop();
    // Stopping clears the stored address.
    QCOMPARE(player.fileUrl(), QString());
    QCOMPARE(player.state(), AVPlayer::StoppedState);
}

void TestCPlayer::audioMinusOnePlaysMuted()
{
    CPlayer player;
    // Audio stream -1 makes the next play start muted.
    QVERIFY(player.setAudioStream(-1));
    QCOMPARE(player.play(AvTestMedia::h264Aac()), 0);
    QVERIFY(player.isMute());
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), AVPlayer::PlayingState, Waits::ms(20000));
    player.setVolume(1);
    QCOMPARE(player.volume(), 1);
    player.stop();
    // Choosing a real track clears the mute for the following play.
    QVERIFY(player.setAudioStream(1) == true);
    QCOMPARE(player.play(AvTestMedia::twoAudioWithSubtitle()), 0);
    QVERIFY(!player.isMute());
    // The choice is handed over while the media still opens: it must hold
    // once the media is open, not only until then.
    QTRY_COMPARE_WITH_TIMEOUT(player.state(), AVPlayer::PlayingState, Waits::ms(20000));
    QCOMPARE(player.avPlayer()->currentAudioStream(), 1);
    player.stop();
}

void TestCPlayer::trackChoicesReportChange()
{
    CPlayer player;
    // Each setter reports whether the choice changed: going by these checks, video 0 and subtitle
    // -1 are the choices a new player already has.
    QVERIFY(!player.setVideoStream(0));
    QVERIFY(player.setVideoStream(1));
    QVERIFY(!player.setSubtitleStream(-1));
    QVERIFY(player.setSubtitleStream(0));
}

void TestCPlayer::positionalCapturesAnswerInOrder()
{
    CPlayer player;
    QSignalSpy images(&player, &CPlayer::doCapturePositionImage);
    QSignalSpy frames(&player, &CPlayer::doCapturePositionFrame);
    player.play(AvTestMedia::h264Aac());
    // Captures are only queued once the duration is known, so the position beyond the end is
    // recognised as such.
    QTRY_VERIFY_WITH_TIMEOUT(player.duration() > 0, Waits::ms(20000));
    player.captureByPosition(500);
    // A request past the end is still answered, in its turn, with an invalid frame and a black
    // image.
    player.captureByPosition(999999); // beyond the end
    player.captureByPosition(2000);
    QTRY_COMPARE_WITH_TIMEOUT(images.count(), 3, Waits::ms(20000));
    QVERIFY(player.pendingCaptures().isEmpty());
    // The first argument of doCapturePositionFrame is a CVideoFrame whose requestedPosition
    // metadata ties each answer to its request.
    const auto frameAt = [&](int i) { return frames.at(i).at(0).value<CVideoFrame>(); };
    QCOMPARE(frameAt(0).metaData("requestedPosition").toLongLong(), 500);
    QVERIFY(!frameAt(1).isValid());
    QCOMPARE(frameAt(2).metaData("requestedPosition").toLongLong(), 2000);
    const QImage black = images.at(1).at(0).value<QImage>();
    QCOMPARE(black.size(), QSize(320, 240));
    QCOMPARE(black.pixel(100, 100), qRgb(0, 0, 0));
    const QImage third = images.at(2).at(0).value<QImage>();
    // The third image must match ffmpeg's own frame at 2000 ms to within a difference of 8.
    QVERIFY(AvTestMedia::imageDifference(third, AvTestMedia::ffmpegFrameAt(AvTestMedia::h264Aac(), 2000)) < 8);
    player.stop();
}

void TestCPlayer::captureWithoutSourceIsAnsweredBlack()
{
    CPlayer player;
    QSignalSpy images(&player, &CPlayer::doCapturePositionImage);
    // With no source, capture(0) fails and captureByPosition is answered at once (the count is
    // checked without waiting) with one image, leaving nothing queued.
    QVERIFY(!player.capture(0));
    player.captureByPosition(0);
    QCOMPARE(images.count(), 1);
    QVERIFY(player.pendingCaptures().isEmpty());
    // Without a preview widget these do nothing.
    player.setPreviewTimeStamp(1000);
    player.resizePreview(QSize(10, 10));
    player.resizePreview(1.5f);
}

void TestCPlayer::letterBoxSeriesTakesTenShots()
{
    const QString file = QDir(AvTestMedia::folder()).filePath("long110.mp4");
    // A 110 s clip at 2 frames per second with a keyframe every 4 frames, i.e. every 2 s, so shots
    // at arbitrary positions decode quickly.
    QVERIFY(AvTestMedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=2", "-t", "110", "-c:v",
                                    "libx264", "-preset", "ultrafast", "-g", "4", "-pix_fmt", "yuv420p", file}));
    CPlayer player;
    QSignalSpy frames(&player, &CPlayer::doCapturePositionFrame);
    player.play(file);
    QTRY_VERIFY_WITH_TIMEOUT(player.duration() >= 109000, Waits::ms(20000));
    player.pause(true);
    player.calculateLetterBox();
    player.calculateLetterBox(); // a running series is not started again
    QTRY_COMPARE_WITH_TIMEOUT(frames.count(), 10, Waits::ms(30000));
    // Shot i is requested at (i + 1) * (duration / 11): for a duration of 110000 ms that is 10000,
    // 20000 … 100000, with the integer division done first.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(frames.at(i).at(0).value<CVideoFrame>().metaData("requestedPosition").toLongLong(),
                 qint64(i + 1) * (player.duration() / 11));
    // The series timer is gone after its eleventh tick: no more shots.
    QTRY_VERIFY_WITH_TIMEOUT(player.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).isEmpty(),
                             Waits::events());
    // After the timer is gone the count still has to be exactly 10.
    QCOMPARE(frames.count(), 10);
    player.stop();
}

void TestCPlayer::scaleRatioByHeight()
{
    CPlayer player;
    SizeProbe probe;
    // The probe takes the player's renderer role so the size of every scaled frame can be read.
    player.avPlayer()->setRenderer(&probe);
    // A zero width means it is derived from the height: 480 high keeps the 4:3 source at 640x480,
    // and the later 200 wide gives 200 * 480 / 640 = 150 high.
    player.setScaleRatio(0, 480);
    player.play(AvTestMedia::h264Aac());
    QTRY_COMPARE_WITH_TIMEOUT(probe.last(), QSize(640, 480), Waits::ms(20000));
    player.setScaleRatio(200, 0);
    QTRY_COMPARE_WITH_TIMEOUT(probe.last(), QSize(200, 150), Waits::ms(20000));
    player.stop();
}

void TestCPlayer::previewWidgetComesAndGoes()
{
    QWidget parent;
    CPlayer player;
    player.play(AvTestMedia::h264Aac());
    CVideoPreviewWidget* preview = player.getPreviewWidget(&parent, 1500, 14);
    QVERIFY(preview);
    QVERIFY(preview->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(preview->file(), AvTestMedia::h264Aac());
    // A second request with the same parent returns the existing widget instead of a new one.
    QCOMPARE(player.getPreviewWidget(&parent, 2500), preview);
    QPointer<CVideoPreviewWidget> watch = preview;
    player.resizePreview(QSize(160, 90));
    QCOMPARE(preview->size(), QSize(160, 90));
    // A float ratio keeps the width and sets the height to width / ratio: 160 / 2.0 = 80.
    player.resizePreview(2.0f);
    QCOMPARE(preview->size(), QSize(160, 80));
    // Asking with 0 deletes the widget and returns null; the QPointer confirms the deletion.
    QVERIFY(!player.getPreviewWidget(&parent, 0));
    QVERIFY(!watch);
    player.stop();
}

void TestCPlayer::dvdRequestEndsInLoadError()
{
    CPlayer player;
    QSignalSpy errors(&player, &CPlayer::doLoadError);
    DVDSet dvd;
    dvd.isDvd = true;
    dvd.title = 2;
    // play() accepts the DVD request with 0; the missing device only shows up later as a single
    // doLoadError.
    QCOMPARE(player.play(QStringLiteral("/dev/null-dvd"), false, dvd), 0);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, Waits::ms(20000));
    QCOMPARE(player.fileUrl(), QStringLiteral("dvdnav:///dev/null-dvd"));
    QCOMPARE(player.avPlayer()->optionsForIOCodec().value("title").toInt(), 2);
}

void TestCPlayer::exportThroughThePlayer()
{
    QTemporaryDir dir;
    CPlayer player;
    QSignalSpy spy(&player, &CPlayer::doSubtitleExported);
    // With no source set, the request is dropped; the 50 ms wait gives any stray signal time to
    // arrive.
    player.exportSubtitle(0, dir.filePath("x.srt")); // no source yet: nothing
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
    player.setFileUrl(AvTestMedia::twoAudioWithSubtitle());
    player.exportSubtitle(0, dir.filePath("a.srt"));
    // A second export of the same track while the first runs still gets its own answer, so two
    // successes and two files are expected.
    player.exportSubtitle(0, dir.filePath("b.srt")); // a newer export of the same track
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, Waits::ms(30000));
    for (const auto& args : spy)
        QVERIFY(args.at(1).toBool());
    QVERIFY(QFile::exists(dir.filePath("a.srt")) && QFile::exists(dir.filePath("b.srt")));
}

void TestCPlayer::destroyedMidExportLeavesNoThread()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("stall.fifo");
    // A FIFO with no writer makes ffmpeg block on opening it, so the export stays running until
    // the player is destroyed.
    QVERIFY(QProcess::execute("mkfifo", {fifo}) == 0);
    const int threadsBefore = threadCount();
    auto* player = new CPlayer;
    player->setFileUrl(fifo);
    player->exportSubtitle(0, dir.filePath("never.srt"));
    QTRY_VERIFY_WITH_TIMEOUT(!ffmpegChildren().isEmpty(), Waits::ms(20000)); // blocked on the pipe
    delete player;
    // Checked right after delete without waiting: destroying the player must already have ended
    // its ffmpeg child.
    QVERIFY(ffmpegChildren().isEmpty());
    // Threads may take a moment to leave the task list, so this one is polled.
    QTRY_VERIFY_WITH_TIMEOUT(threadCount() <= threadsBefore, Waits::ms(5000));
    QVERIFY(!QFile::exists(dir.filePath("never.srt")));
    // No partial or temporary file with the output's name may remain.
    QCOMPARE(QDir(dir.path()).entryList({"never*"}, QDir::Files), QStringList());
}

QTEST_MAIN(TestCPlayer)
#include "tst_cplayer.moc"
