/*
 * Runs a VideoPlay widget through local files, clips made on the fly with ffmpeg, and a local HTTP
 * server that delays, stalls, refuses or cuts short its replies. init places the widget in a fresh
 * 514 x 259 window, and cleanup deletes both. Each test builds a PlayPara with para, calls play,
 * and then watches several things: the loading button, the overlay opacity, the slider, the time
 * label, and the doLoading, doPlayStateChanged and doLoadError signals through QSignalSpy. Results
 * that come later are polled with timeouts from Waits. cleanup also resets the shared UIBaseData
 * scale, because one data-driven test changes it.
 */
#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "PlayedBar.h"
#include "function/QtAV/include/CSpectrum.h"
#include "function/QtAV/include/CVideoView.h"
#include "function/QtAV/include/VideoPlay.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/SmallButtons.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using TwAV::AVPlayer;

class TestVideoPlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void localFilePlaysWithoutLoadingLook();
    void clickOnTheSliderSeeks();
    void sliderIsPaintedAndClickedInPlace_data();
    void sliderIsPaintedAndClickedInPlace();
    void throttledOnlineAddressShowsTheLoadingLook();
    void stopWhileLoading();
    void missingAddressGivesOneLoadError();
    void onlineSourceCutShort_data();
    void onlineSourceCutShort();
    void audioOnlyLightsTheSpectrum();
    void endBringsBackZeroAndADisabledSlider();
    void dvdRequestAndItsMessage();
    void playWhilePlayingTearsDown();

private:
    // Sets only the address and the online flag; tests that need a duration, audioOnly or DVD
    // fields change them on the returned copy.
    PlayPara para(const QString& url, bool online = false) const
    {
        PlayPara p;
        p.url = url;
        p.online = online;
        return p;
    }
    QWidget* m_window = nullptr;
    VideoPlay* m_play = nullptr;
};

// Gives every test a new window that is already shown, so checks on visibility, the pointer and
// painting have real geometry to work on.
void TestVideoPlay::init()
{
    m_window = new QWidget;
    m_window->resize(514, 259);
    m_play = new VideoPlay(m_window);
    m_play->setGeometry(0, 0, 514, 259);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestVideoPlay::cleanup()
{
    // The VideoPlay is a child of the window, so this one delete removes it and whatever player it
    // still holds.
    delete m_window;
    m_window = nullptr;
    // The scale lives in the UIBaseData singleton, so a value set by
    // sliderIsPaintedAndClickedInPlace would otherwise carry over to every later test.
    UIBaseData::instance()->setScale(1.0f);
}

namespace {

using PlayedBar::playedPixels;

} // namespace

void TestVideoPlay::localFilePlaysWithoutLoadingLook()
{
    QCOMPARE(m_play->objectName(), QStringLiteral("VideoPlay"));
    QVERIFY(m_play->findChild<CVideoView*>("VideoView"));
    QSignalSpy loading(m_play, &VideoPlay::doLoading);
    QSignalSpy states(m_play, &VideoPlay::doPlayStateChanged);
    m_play->play(para(AvTestMedia::h264Aac()));
    // A local file must not show the loading look: the button is not running and the overlay
    // opacity is 0 as soon as play returns.
    QVERIFY(!m_play->loadingButton()->isRunning());
    QCOMPARE(m_play->overlayOpacity(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(m_play->state(), AVPlayer::PlayingState, Waits::ms(20000));
    QTRY_VERIFY_WITH_TIMEOUT(m_play->slider()->isEnabled(), Waits::events());
    // Slider values are whole seconds (seekPos below is the same value times 1000), so the shared
    // clip is expected to give a maximum of 3.
    QCOMPARE(m_play->slider()->maximum(), 3);
    QVERIFY(!m_play->loadingButton()->isRunning());
    auto* time = m_play->findChild<QLabel*>("LabPlayTime");
    QTRY_COMPARE_WITH_TIMEOUT(time->text(), QStringLiteral("00:00:01"), Waits::ms(10000));
    QCOMPARE(m_play->slider()->value(), 1);
    // doLoading was still emitted, even though the look stayed hidden.
    QVERIFY(!loading.isEmpty());
    m_play->stop();
}

void TestVideoPlay::clickOnTheSliderSeeks()
{
    const QString clip = QDir(AvTestMedia::folder()).filePath("long30.mp4");
    // Thirty seconds at 10 fps with a keyframe every 10 frames, which gives one keyframe per
    // second of the clip.
    QVERIFY(AvTestMedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-t", "30", "-c:v",
                                    "libx264", "-preset", "ultrafast", "-g", "10", "-pix_fmt", "yuv420p", clip}));
    PlayPara p = para(clip);
    p.duration = 8; // the caller's length wins over the player's
    m_play->play(p);
    QTRY_VERIFY_WITH_TIMEOUT(m_play->slider()->isEnabled(), Waits::ms(20000));
    QCOMPARE(m_play->slider()->maximum(), 8);
    // The slider shows only while the pointer is over the view, so an enter event must come before
    // the click.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(m_play->view(), &enter);
    QTRY_VERIFY_WITH_TIMEOUT(m_play->slider()->isVisible(), Waits::events());
    ClickSlider* slider = m_play->slider();
    // Worked example: on a 400 px slider, x = 300 and the expected value is int(300 / 400 * 8) =
    // 6, so seekPos becomes 6000.
    const int x = slider->width() * 3 / 4;
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    const int expected = int(double(x) / slider->width() * 8); // 75 % of 8 s, truncated
    QCOMPARE(slider->value(), expected);
    QCOMPARE(m_play->player()->seekPos(), qint64(expected) * 1000);
    // The player's position, in milliseconds, must actually reach the seek target, not just record
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(m_play->player()->position() >= expected * 1000, Waits::ms(10000));
    // A drag seeks on release only.
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(2, slider->height() / 2));
    // A move with the left button held is sent by hand; seekPos must still hold the earlier
    // click's target afterwards.
    QMouseEvent move(QEvent::MouseMove, QPoint(10, slider->height() / 2), slider->mapToGlobal(QPoint(10, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QCOMPARE(m_play->player()->seekPos(), qint64(expected) * 1000);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, slider->height() / 2));
    // On release the seek goes to whatever value the slider shows at that moment.
    QCOMPARE(m_play->player()->seekPos(), qint64(slider->value()) * 1000);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_play->view(), &leave);
    // Leaving the view hides the slider at once, with no polling needed.
    QVERIFY(!slider->isVisible());
    m_play->stop();
}

void TestVideoPlay::sliderIsPaintedAndClickedInPlace_data()
{
    QTest::addColumn<float>("scale");
    QTest::newRow("1.0") << 1.0f;
    QTest::newRow("1.25") << 1.25f;
}

// The mouse goes to the window, which hands it to whatever lies under it:
// a slider that is clipped away neither paints nor takes the click.
void TestVideoPlay::sliderIsPaintedAndClickedInPlace()
{
    QFETCH(float, scale);
    // The scale is applied and the widget rescaled before play, so the bar's height is expected to
    // equal UIBaseData::scaled(16).
    UIBaseData::instance()->setScale(scale);
    UIBaseData::instance()->rescaleWidget(m_play);
    const QString clip = QDir(AvTestMedia::folder()).filePath("long30.mp4");
    QVERIFY(AvTestMedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-t", "30", "-c:v",
                                    "libx264", "-preset", "ultrafast", "-g", "10", "-pix_fmt", "yuv420p", clip}));
    PlayPara p = para(clip);
    p.duration = 30;
    m_play->play(p);
    QTRY_VERIFY_WITH_TIMEOUT(m_play->slider()->isEnabled(), Waits::ms(20000));
    // The pointer itself goes over the picture, as the user's would.
    QCursor::setPos(m_window->mapToGlobal(QPoint(m_window->width() + 30, m_window->height() + 30)));
    QTRY_VERIFY_WITH_TIMEOUT(!m_play->view()->underMouse(), Waits::events());
    QCursor::setPos(m_play->view()->mapToGlobal(QPoint(40, 40)));
    auto* bar = m_play->findChild<QWidget*>("WidgetSliderTime");
    auto* holder = m_play->findChild<QWidget*>("WidgetSlider");
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), Waits::events());
    QCOMPARE(bar->height(), UIBaseData::scaled(16));

    // Near the start only the handle and a little of the played part show
    // the played colour.
    const QRect h = holder->geometry();
    // Played-colour pixels are counted only inside the holder's rectangle within the grabbed bar.
    QVERIFY(playedPixels(bar->grab().toImage(), h) > 0);

    // Three quarters across the holder, halfway down the bar, in the bar's own coordinates; mapTo
    // then converts it to window coordinates.
    const QPoint at(h.left() + h.width() * 3 / 4, bar->height() / 2);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, Qt::NoModifier, bar->mapTo(m_window, at));
    // Measured from the holder's left edge and divided by the slider's width: with a holder at x
    // 20 and a slider 400 wide, at.x is 320, and (320 - 20) / 400 * 30 = 22.5, which truncates to
    // 22.
    const int expected = int(double(at.x() - h.left()) / m_play->slider()->width() * 30);
    QCOMPARE(m_play->slider()->value(), expected);
    QCOMPARE(m_play->player()->seekPos(), qint64(expected) * 1000);
    auto* time = m_play->findChild<QLabel*>("LabPlayTime");
    // Parses the HH:mm:ss label into seconds and waits until it reaches the seek target.
    QTRY_VERIFY_WITH_TIMEOUT(QTime(0, 0).secsTo(QTime::fromString(time->text(), "HH:mm:ss")) >= expected,
                             Waits::ms(10000));
    // Now the played part reaches past the middle of the bar.
    const int played = playedPixels(bar->grab().toImage(), h);
    QVERIFY2(played > h.width() / 2, qPrintable(QStringLiteral("%1 of %2").arg(played).arg(h.width())));
    m_play->stop();
}

void TestVideoPlay::throttledOnlineAddressShowsTheLoadingLook()
{
    LocalHttpServer server;
    QFile f(AvTestMedia::h264Aac());
    QVERIFY(f.open(QIODevice::ReadOnly));
    LocalHttpServer::Route route;
    route.body = f.readAll();
    // The delay holds the reply back long enough for the loading look to be observed before the
    // first bytes arrive.
    route.delayMs = 1500;
    route.headers << LocalHttpServer::Header{"Content-Type", "video/mp4"};
    server.addRoute("/clip.mp4", route);
    QVERIFY(server.start(true));
    QSignalSpy loading(m_play, &VideoPlay::doLoading);
    m_play->play(para(server.url("/clip.mp4").toString(), true));
    // For an online address the loading button is already running and visible when play returns.
    QVERIFY(m_play->loadingButton()->isRunning());
    QVERIFY(m_play->loadingButton()->isVisible());
    // The overlay's opacity is polled because it reaches 0.55 only after the event loop runs.
    QTRY_COMPARE_WITH_TIMEOUT(m_play->overlayOpacity(), 0.55, Waits::events());
    QTRY_COMPARE_WITH_TIMEOUT(m_play->state(), AVPlayer::PlayingState, Waits::ms(20000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_play->loadingButton()->isRunning(), Waits::events());
    QTRY_COMPARE_WITH_TIMEOUT(m_play->overlayOpacity(), 0.0, Waits::events());
    // The first doLoading argument is true, which starts the loading look.
    QVERIFY(loading.first().first().toBool());
    m_play->stop();
}

void TestVideoPlay::stopWhileLoading()
{
    LocalHttpServer server;
    LocalHttpServer::Route route;
    // The route never sends its headers, so the player cannot leave the loading phase on its own.
    route.stallBeforeHead = true;
    server.addRoute("/stall.mp4", route);
    QVERIFY(server.start(true));
    QSignalSpy loading(m_play, &VideoPlay::doLoading);
    QSignalSpy states(m_play, &VideoPlay::doPlayStateChanged);
    m_play->play(para(server.url("/stall.mp4").toString(), true));
    QVERIFY(m_play->loadingButton()->isRunning());
    m_play->stop();
    // stop must end the loading look: the latest doLoading argument is false, even though the
    // source never opened.
    QTRY_VERIFY_WITH_TIMEOUT(!loading.isEmpty() && !loading.last().first().toBool(), Waits::ms(10000));
    QCOMPARE(m_play->state(), AVPlayer::StoppedState);
    QVERIFY(!m_play->loadingButton()->isRunning());
}

void TestVideoPlay::missingAddressGivesOneLoadError()
{
    LocalHttpServer server;
    LocalHttpServer::Route route;
    route.status = 404;
    server.addRoute("/missing.mp4", route);
    QVERIFY(server.start(true));
    QSignalSpy errors(m_play, &VideoPlay::doLoadError);
    m_play->play(para(server.url("/missing.mp4").toString(), true));
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, Waits::ms(20000));
    // After the 404 the player object is torn down, so player() returns null.
    QTRY_VERIFY_WITH_TIMEOUT(!m_play->player(), Waits::events());
    // Checked again after teardown, so a second error emitted while tearing down would fail the
    // test.
    QCOMPARE(errors.count(), 1);
    QVERIFY(!m_play->loadingButton()->isRunning());
    // An empty address fails at once.
    m_play->play(para(QString()));
    // There is no wait here: the empty address raises doLoadError inside play itself.
    QCOMPARE(errors.count(), 2);
}

void TestVideoPlay::onlineSourceCutShort_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<bool>("loadError");
    QTest::newRow("after the headers") << "headers" << true;
    QTest::newRow("after frames") << "frames" << false;
}

// The server drops the connection part way; nothing is seen before the cut
// only when it comes right after the file's headers.
void TestVideoPlay::onlineSourceCutShort()
{
    QFETCH(QString, cut);
    QFETCH(bool, loadError);
    QFile f(AvTestMedia::h264Aac());
    QVERIFY(f.open(QIODevice::ReadOnly));
    LocalHttpServer::Route route;
    route.body = f.readAll();
    route.headers << LocalHttpServer::Header{"Content-Type", "video/mp4"};
    // indexOf finds the four-letter mdat box tag, and adding 4 points just past it. If the tag is
    // missing, indexOf gives -1, media becomes 3, and the next check fails.
    const int media = route.body.indexOf("mdat") + 4;   // the clip keeps its headers first
    QVERIFY(media > 4);
    // "headers" cuts 16 bytes into the media data. "frames" cuts three quarters of the way through
    // it: for a body of 100000 bytes with media at 2000, the cut comes at 2000 + 98000 * 3 / 4 =
    // 75500.
    route.cutAfterBytes = cut == "headers" ? media + 16 : media + (route.body.size() - media) * 3 / 4;
    LocalHttpServer server;
    server.addRoute("/cut.mp4", route);
    QVERIFY(server.start(true));

    QSignalSpy errors(m_play, &VideoPlay::doLoadError);
    QSignalSpy states(m_play, &VideoPlay::doPlayStateChanged);
    m_play->play(para(server.url("/cut.mp4").toString(), true));
    // Both cuts must end with the player torn down, so the wait is long enough for the player to
    // give up on the broken stream.
    QTRY_VERIFY_WITH_TIMEOUT(!m_play->player(), Waits::ms(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!m_play->loadingButton()->isRunning(), Waits::events());
    QCOMPARE(errors.count(), loadError ? 1 : 0);
    bool played = false;
    // Scans every recorded state. An early cut must come with no PlayingState and one load error;
    // a late cut must come with some PlayingState and no error.
    for (const QList<QVariant>& s : states)
        played = played || s.first().value<AVPlayer::State>() == AVPlayer::PlayingState;
    QCOMPARE(played, !loadError);
}

void TestVideoPlay::audioOnlyLightsTheSpectrum()
{
    PlayPara p = para(AvTestMedia::mp3WithCover());
    p.audioOnly = 1;
    m_play->play(p);
    // The spectrum exists and is visible as soon as play returns, and the video renderer is kept
    // off the player's outputs.
    QVERIFY(m_play->spectrum());
    QVERIFY(m_play->spectrum()->isVisible());
    QVERIFY(!m_play->player()->videoOutPut().contains(m_play->videoRenderer()));
    QTRY_VERIFY_WITH_TIMEOUT(m_play->spectrum()->worker(), Waits::ms(20000));
    // Any bar above 0.3 counts as proof that the audio is being analysed, not just that the widget
    // was drawn.
    auto lit = [this] {
        for (const Bar& b : m_play->spectrum()->bars())
            if (b.value > 0.3)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(lit(), Waits::ms(20000));
    // The spectrum covers the lower half of the widget; integer division gives y 129 and height
    // 129.
    QCOMPARE(m_play->spectrum()->geometry(), QRect(0, 259 / 2, 514, 259 / 2));
    m_play->stop();
}

void TestVideoPlay::endBringsBackZeroAndADisabledSlider()
{
    QSignalSpy states(m_play, &VideoPlay::doPlayStateChanged);
    m_play->play(para(AvTestMedia::h264Aac()));
    QTRY_VERIFY_WITH_TIMEOUT(m_play->slider()->isEnabled(), Waits::ms(20000));
    // The clip is left to end by itself; the test waits for StoppedState as the latest recorded
    // state.
    QTRY_VERIFY_WITH_TIMEOUT(!states.isEmpty()
                                 && states.last().first().value<AVPlayer::State>() == AVPlayer::StoppedState,
                             Waits::ms(20000));
    // At the end the label returns to zero, the slider is disabled at 0, and both the player and
    // the spectrum are gone.
    QCOMPARE(m_play->findChild<QLabel*>("LabPlayTime")->text(), QStringLiteral("00:00:00"));
    QVERIFY(!m_play->slider()->isEnabled());
    QCOMPARE(m_play->slider()->value(), 0);
    QVERIFY(!m_play->player());
    QVERIFY(!m_play->spectrum());
}

void TestVideoPlay::dvdRequestAndItsMessage()
{
    QSignalSpy errors(m_play, &VideoPlay::doLoadError);
    PlayPara p = para(QStringLiteral("/no/dvd/here"));
    p.dvd.isDvd = true;
    p.dvd.title = 1;
    m_play->play(p);
    // The first play on a missing DVD path yields exactly one load error.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, Waits::ms(20000));
    // A stop within a second of the start shows the message; answer it.
    bool shown = false;
    // Queued with no delay, this runs from the event loop that spins while the message is open. It
    // clicks btn_close so the blocked call can return and the test can go on.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget(), Waits::events());
        shown = true;
        auto* close = QApplication::activeModalWidget()->findChild<QPushButton*>("btn_close");
        QVERIFY(close);
        close->click();
    });
    m_play->play(p);
    // Calling the slot by hand right after play puts the stop within a second of the start.
    m_play->onPlayStateChanged(AVPlayer::StoppedState);
    // The message must have appeared during the call above; otherwise the lambda never ran or
    // never found a modal widget.
    QVERIFY(shown);
}

void TestVideoPlay::playWhilePlayingTearsDown()
{
    m_play->setAudioStream(1);
    m_play->play(para(AvTestMedia::h264Aac()));
    // QPointer becomes null when the object is destroyed, which lets the test see that the first
    // player really goes away.
    QPointer<CPlayer> first = m_play->player();
    QTRY_COMPARE_WITH_TIMEOUT(m_play->state(), AVPlayer::PlayingState, Waits::ms(20000));
    m_play->setAudioStream(1);
    m_play->play(para(AvTestMedia::twoAudioWithSubtitle()));
    // A second play replaces the player at once, without waiting for the old one to stop.
    QVERIFY(m_play->player() != first);
    QTRY_VERIFY_WITH_TIMEOUT(!first, Waits::events());
    // The stream index set before the second play is honoured by the new player.
    QTRY_COMPARE_WITH_TIMEOUT(m_play->player()->avPlayer()->currentAudioStream(), 1, Waits::ms(20000));
    // The same address while it still opens plays again, no false error.
    QSignalSpy errors(m_play, &VideoPlay::doLoadError);
    // Two plays of the same address in a row, the second while the first is still opening, must
    // end in playback with no doLoadError.
    m_play->play(para(AvTestMedia::twoAudioWithSubtitle()));
    m_play->play(para(AvTestMedia::twoAudioWithSubtitle()));
    QTRY_COMPARE_WITH_TIMEOUT(m_play->state(), AVPlayer::PlayingState, Waits::ms(20000));
    QCOMPARE(errors.count(), 0);
    m_play->stop();
}

QTEST_MAIN(TestVideoPlay)
#include "tst_videoplay.moc"
