// The balloon tooltip: fade, shape, text balloon size and placement.
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CToolTip.h"
#include "Waits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using Checkpoints = QList<QPair<int, int>>;  // elapsed ms -> alpha

namespace {
// Opens the protected measures for the shape checks.
class ShapeTip : public CToolTip
{
public:
    // These write the protected members directly, so a test can choose any tail mode and shadow
    // offset, including an unknown mode such as 7.
    void setMode(int mode) { m_arrowMode = mode; }
    void setShadowOffset(int dx, int dy)
    {
        m_shadowDx = dx;
        m_shadowDy = dy;
    }
};

// Counts calls to the onArrowFlipped hook, which the placement test uses to tell whether the
// balloon moved its tail to the other side.
class FlipCounter : public CToolTipText
{
public:
    using CToolTipText::CToolTipText;
    int flips = 0;

protected:
    void onArrowFlipped() override { ++flips; }
};

// Alpha after the tick that processed each elapsed time (ticks of 10 ms).
QList<int> runFade(CToolTip& tip, int durationMs, QSignalSpy& finished)
{
    // Each uxOut call stands for one 10 ms tick, and the alpha after it is recorded.
    QList<int> alphas;
    tip.start(durationMs);
    // The loop stops once finished fires and is capped at duration / 10 + 5 calls, so a fade that
    // never ends cannot loop forever; for 1500 ms the cap is 155.
    for (int i = 0; i < durationMs / 10 + 5 && finished.isEmpty(); ++i) {
        tip.uxOut();
        alphas << tip.alpha();
    }
    return alphas;
}
}

class TestToolTip : public QObject
{
    Q_OBJECT
private slots:
    void init() { UIBaseData::instance()->setScale(1.0f); }

    void fade_data();
    void fade();
    void zeroDurationEndsAtOnce_data();
    void zeroDurationEndsAtOnce();
    void timerDrivesTheFade();
    void stopHidesAndFinishes();
    void opaqueBeforeStart();
    void shape_data();
    void shape();
    void textBalloonSize();
    void placement_data();
    void placement();
    void rightEdgeOfAnyScreen_data();
    void rightEdgeOfAnyScreen();
    void shapeMaskWithoutCompositor_data();
    void shapeMaskWithoutCompositor();
};

void TestToolTip::fade_data()
{
    // In both rows each ramp lasts a fifth of the duration, linear and rounded. For 2500 ms the
    // rise ends at 500, so 250 ms gives 255 * 250 / 500 = 127.5, read as 128, and 490 ms gives
    // 249.9, read as 250. The fall mirrors it over the last 500 ms, with 2490 giving 5.1, read as
    // 5. For 1500 ms each ramp is 300 ms.
    QTest::addColumn<int>("duration");
    QTest::addColumn<Checkpoints>("checkpoints");
    QTest::newRow("2500 ms") << 2500
                             << Checkpoints{{0, 0},      {250, 128},  {490, 250},
                                                       {500, 255},  {1000, 255}, {2000, 255},
                                                       {2250, 128}, {2490, 5},   {2500, 0}};
    QTest::newRow("1500 ms") << 1500
                             << Checkpoints{{0, 0}, {150, 128}, {300, 255},
                                                       {1200, 255}, {1350, 128}, {1500, 0}};
}

void TestToolTip::fade()
{
    QFETCH(int, duration);
    QFETCH(Checkpoints, checkpoints);
    CToolTipText tip(QStringLiteral("Only 5 are allowed at the same time"));
    QSignalSpy finished(&tip, &CToolTip::finished);
    const QList<int> alphas = runFade(tip, duration, finished);
    // One tick per 10 ms from 0 to the duration, then the one that finishes.
    QCOMPARE(alphas.size(), duration / 10 + 2);
    QCOMPARE(finished.count(), 1);
    // Checkpoint times index the list at one entry per 10 ms, so 250 ms reads entry 25.
    for (const auto& c : checkpoints)
        QVERIFY2(alphas.at(c.first / 10) == c.second,
                 qPrintable(QStringLiteral("at %1 ms: %2").arg(c.first).arg(alphas.at(c.first / 10))));
    QCOMPARE(alphas.last(), 0);
    QVERIFY(!tip.isFading());
}

void TestToolTip::zeroDurationEndsAtOnce_data()
{
    QTest::addColumn<int>("duration");
    QTest::newRow("0") << 0;
    QTest::newRow("negative") << -5;
}

void TestToolTip::zeroDurationEndsAtOnce()
{
    QFETCH(int, duration);
    CToolTip tip;
    QSignalSpy finished(&tip, &CToolTip::finished);
    // A zero or negative duration ends on the first tick, with finished emitted once and alpha at
    // 0.
    tip.start(duration);
    tip.uxOut();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(tip.alpha(), 0);
    QVERIFY(!tip.isFading());
}

void TestToolTip::timerDrivesTheFade()
{
    CToolTipText tip(QStringLiteral("Done"));
    tip.show();
    QSignalSpy finished(&tip, &CToolTip::finished);
    // No manual ticks here: the widget's own timer has to drive the 100 ms fade to finished within
    // 3 s.
    tip.start(100);
    QVERIFY(finished.wait(Waits::ms(3000)));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(tip.alpha(), 0);
    // The caller hides it; the fade itself leaves it shown, transparent.
    QVERIFY(tip.isVisible());
    // It can be started again from transparent.
    tip.start(100);
    // The first tick after a restart reads alpha 0, so a second fade rises from transparent just
    // as the first one did.
    tip.uxOut();
    QCOMPARE(tip.alpha(), 0);
    QVERIFY(finished.wait(Waits::ms(3000)));
}

void TestToolTip::stopHidesAndFinishes()
{
    CToolTipText tip(QStringLiteral("Stop me"));
    tip.show();
    QSignalSpy finished(&tip, &CToolTip::finished);
    tip.start(2500);
    tip.uxOut();
    // stop() part way through emits finished itself and hides the widget, unlike a fade that runs
    // out, which leaves the widget shown.
    tip.stop();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tip.isVisible());
    QVERIFY(!tip.isFading());
}

void TestToolTip::opaqueBeforeStart()
{
    CToolTip tip;
    // Before start the tip is fully opaque. The base tip has a 5-pixel shadow, while the text
    // balloon has none and starts in tail mode 2.
    QCOMPARE(tip.alpha(), 255);
    QCOMPARE(tip.shadowWidth(), 5);
    CToolTipText text(QStringLiteral("x"));
    QCOMPARE(text.shadowWidth(), 0);  // a text balloon casts no shadow
    QCOMPARE(text.arrowMode(), 2);
    QCOMPARE(tip.property("baseFontSize").toInt(), 12);
    QVERIFY(tip.testAttribute(Qt::WA_TranslucentBackground));
}

void TestToolTip::shape_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QRect>("bounds");  // empty: nothing is drawn

    // 200 x 100 with the default measures at scale 1: shadow 5, offset 1.
    QTest::newRow("tip bottom-left") << 0 << 1 << 1 << QRect(QPoint(0, 0), QPoint(194, 94));
    QTest::newRow("tip bottom-right") << 1 << 1 << 1 << QRect(QPoint(0, 0), QPoint(194, 94));
    QTest::newRow("tip top-left") << 2 << 1 << 1 << QRect(QPoint(0, 0), QPoint(194, 94));
    QTest::newRow("shadow up-left") << 0 << -1 << -1 << QRect(QPoint(6, 6), QPoint(200, 100));
    // Mode 2 with a negative horizontal offset and an unknown mode both give an empty path; a null
    // bounds rect marks these rows.
    QTest::newRow("top-left with a negative offset") << 2 << -1 << 1 << QRect();
    QTest::newRow("unknown mode") << 7 << 1 << 1 << QRect();
}

void TestToolTip::shape()
{
    QFETCH(int, mode);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QRect, bounds);
    ShapeTip tip;
    tip.resize(200, 100);
    tip.setMode(mode);
    tip.setShadowOffset(dx, dy);
    const QPainterPath path = tip.balloonPath();
    if (bounds.isNull()) {
        QVERIFY(path.isEmpty());
        return;
    }
    // bounds is built from two corner points, so each side is one longer than the span; removing 1
    // gives the aligned bounding rect, for example 0..194 becomes 194 wide. The far corner is 200
    // - 5 - 1 = 194 and 100 - 6 = 94, and an offset of -1 moves the same span to start at 6.
    QCOMPARE(path.boundingRect().toAlignedRect(), QRect(bounds.topLeft(), bounds.size() - QSize(1, 1)));
    // The tip is the first point.
    const QPointF first = path.elementAt(0);
    // Mode 0 starts at the bottom-left of the body, mode 1 at the bottom-right, and mode 2 at the
    // origin.
    if (mode == 0)
        QCOMPARE(first, QPointF(bounds.left(), bounds.bottom()));
    else if (mode == 1)
        QCOMPARE(first, QPointF(bounds.right(), bounds.bottom()));
    else
        QCOMPARE(first, QPointF(0, 0));
}

void TestToolTip::textBalloonSize()
{
    const QString text = QStringLiteral("Only 5 are allowed at the same time");
    CToolTipText tip(text);
    const int tw = QFontMetrics(tip.font()).horizontalAdvance(text);
    // The expected size is the text advance plus 14 wide by a fixed 49 high, measured with the
    // tip's own font so that the widths agree.
    QCOMPARE(tip.textBalloonSize(), QSize(tw + 14, 49));
    tip.resize(10, 10);
    tip.grab();  // a paint sizes the balloon to its text
    QCOMPARE(tip.size(), QSize(tw + 14, 49));
}

void TestToolTip::placement_data()
{
    QTest::addColumn<int>("fromRight");  // host's left edge, from the screen's right edge
    QTest::addColumn<bool>("flips");
    QTest::newRow("room to the right") << 700 << false;
    QTest::newRow("at the right edge") << 60 << true;
}

void TestToolTip::placement()
{
    QFETCH(int, fromRight);
    QFETCH(bool, flips);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget host;
    // The host is placed near the primary screen's right edge: 700 pixels leaves room for the
    // balloon on the right, and 60 does not.
    host.setGeometry(screen.x() + screen.width() - fromRight, screen.y() + 300, 100, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCursor::setPos(host.geometry().center());

    FlipCounter tip(QStringLiteral("Only 5 are allowed at the same time"), &host);
    tip.show();
    // The tail points at the host's top centre. With room, the balloon's left edge is at the
    // anchor (mode 2); when flipped, its right edge is (mode 1) and FlipCounter must have seen the
    // flip. Either way the balloon sits wholly above the anchor.
    const QPoint anchor = host.mapToGlobal(QPoint(50, 0));
    QCOMPARE(tip.arrowMode(), flips ? 1 : 2);
    QCOMPARE(tip.flips > 0, flips);
    QCOMPARE(tip.pos(), QPoint(anchor.x() - (flips ? tip.width() : 0), anchor.y() - tip.height()));
}

void TestToolTip::rightEdgeOfAnyScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("passes");
    // With a 200-wide balloon, 1720 + 200 = 1920 just meets the first screen's edge and does not
    // pass, while 1721 does. On the second screen the edge is 1920 + 1280 = 3200, so 3001 + 200 =
    // 3201 passes, which shows the screen's own x is counted.
    const QRect first(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);  // right of the first one
    QTest::newRow("first, room") << first << 1700 << false;
    QTest::newRow("first, at the edge") << first << 1720 << false;
    QTest::newRow("first, past the edge") << first << 1721 << true;
    QTest::newRow("second, room") << second << 2500 << false;
    QTest::newRow("second, past the edge") << second << 3001 << true;
}

void TestToolTip::rightEdgeOfAnyScreen()
{
    QFETCH(QRect, screen);
    QFETCH(int, x);
    QFETCH(bool, passes);
    // A balloon 200 wide.
    QCOMPARE(CToolTip::passesRightEdge(QPoint(x, 500), 200, screen), passes);
}

void TestToolTip::shapeMaskWithoutCompositor_data()
{
    QTest::addColumn<bool>("composited");
    QTest::newRow("compositor") << true;
    QTest::newRow("no compositor") << false;
}

void TestToolTip::shapeMaskWithoutCompositor()
{
    QFETCH(bool, composited);
    // The mask must be set by show(), since the shared flag is put back before the mask is
    // checked; restoring it keeps later tests on their earlier setting.
    const bool was = UIBaseData::instance()->isCompositionEnabled();
    UIBaseData::instance()->setCompositionEnabled(composited);
    CToolTipText tip(QStringLiteral("Only 5 are allowed at the same time"));
    tip.show();
    UIBaseData::instance()->setCompositionEnabled(was);
    if (composited) {
        QVERIFY(tip.mask().isEmpty());  // translucency does the shaping
        return;
    }
    // Cut to the balloon: the body is in, the corner beside the tail is out.
    const QRegion mask = tip.mask();
    QVERIFY(mask.contains(QPoint(tip.width() / 2, tip.height() / 2)));
    QVERIFY(!mask.contains(QPoint(tip.width() - 1, 0)));
    QVERIFY(!mask.contains(QPoint(0, tip.height() - 1)));
}

QTEST_MAIN(TestToolTip)
#include "tst_tooltip.moc"
