/*
 * Unit tests for PopupBase and its shadow window, run against a screen whose metrics the tests set
 * themselves through a provider that returns one shared ScreenMetrics value. initTestCase builds a
 * main popup whose shadow becomes the top-level window, and later tests place and parent their
 * popups against it. The tests cover DPI ratio fitting, rescaling of child widgets from their
 * design properties, placement and clamping, the modal loop with its pending method, dragging,
 * corner masks and shadow tinting. Several tests change the shared screen metrics, the interface
 * scale or the composition flag, and put them back before returning, because later tests depend on
 * the defaults.
 */
#include "gui/PopupBase.h"
#include "gui/ShadowDilaog.h"
#include "gui/UIBaseData/UIBaseData.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
// The only screen description the provider hands out, whatever QScreen it is asked about, so every
// test that changes it affects the tests after it.
ScreenMetrics g_metrics;

// Sets the pretended logical DPI and screen geometry; a null available area means the whole
// geometry is available, as with no task bar.
void pretendScreen(qreal dpi, const QRect& geometry, const QRect& available = QRect())
{
    g_metrics.logicalDpi = dpi;
    g_metrics.geometry = geometry;
    g_metrics.available = available.isNull() ? geometry : available;
}

// A popup the way dialogs use it: a design size and a frame from init.
class Popup : public PopupBase
{
public:
    // The base size is the design size that init and the rescaling code scale by the DPI ratio;
    // the shadow is optional and passed through to PopupBase.
    explicit Popup(QWidget* parent = nullptr, QSize base = QSize(400, 300), ShadowDilaog* shadow = nullptr)
        : PopupBase(parent, shadow)
    {
        setBaseSize(base);
    }
};
}

// Runs when the popup's modal loop has started.
class LoopProbe : public QObject
{
    Q_OBJECT
public:
    // Must be set before the pending method fires, since closeIt dereferences it.
    PopupBase* popup = nullptr;
    // Counts invocations so a test can check that the pending method runs exactly once.
    int calls = 0;
    int argument = 0;
    bool wasModal = false;
    bool wasVisible = false;
public slots:
    // Invoked as the pending method once exec has started; it records the argument and whether the
    // loop was running and the popup shown, then closes the popup, which is what makes exec
    // return.
    void closeIt(int value)
    {
        ++calls;
        argument = value;
        wasModal = popup->isModalRunning();
        wasVisible = popup->isVisible();
        popup->close();
    }
};

class TestPopupBase : public QObject
{
    Q_OBJECT

    Popup* m_main = nullptr;

private slots:
    // Installs the metric provider first so every later init sees the pretended 96 dpi screen,
    // 1920x1080 with 1040 rows available. The main popup gets its own shadow, which is registered
    // as the top-level window, and init with the last argument true makes it the main popup. Its
    // expected position works out as ((1920 - 1078) / 2, (1040 - 710) / 2) = (421, 165), and the
    // shadow sits 4 px up and left of it.
    void initTestCase()
    {
        PopupBase::setScreenMetricsProvider([](QScreen*) { return g_metrics; });
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        UIBaseData::instance()->setCompositionEnabled(true);
        m_main = new Popup(nullptr, QSize(1078, 710), new ShadowDilaog(nullptr));
        UIBaseData::instance()->setTopLevelWindow(m_main->shadow());
        m_main->init(m_main, m_main, 1.0f, true);
        QCOMPARE(UIBaseData::instance()->mainPopup(), m_main);
        QCOMPARE(UIBaseData::instance()->fontFamily(), QStringLiteral("Tahoma"));
        QCOMPARE(UIBaseData::instance()->scale(), 1.0f);
        // No host: centred on the available area of the screen.
        QCOMPARE(m_main->pos(), QPoint((1920 - 1078) / 2, (1040 - 710) / 2));
        QCOMPARE(m_main->shadow()->pos(), m_main->pos() - QPoint(4, 4));
    }

    // Deleting the shadow alone is enough, because it owns the main popup.
    void cleanupTestCase()
    {
        delete m_main->shadow();   // the main popup is its child
    }

    // Each row gives a requested ratio and a screen size, and the ratio fitDpiRatio is expected to
    // return. For example 1.5 on 1600x900 comes down to 1.2, 800x600 brings even 1.0 down to 0.7,
    // and 320x240 bottoms out at kMinDpiRatio.
    void fitDpiRatio_data()
    {
        QTest::addColumn<float>("ratio");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<float>("expected");
        QTest::newRow("fits at 1.0") << 1.0f << QSize(1920, 1080) << 1.0f;
        QTest::newRow("144 dpi on 1600x900") << 1.5f << QSize(1600, 900) << 1.2f;
        QTest::newRow("144 dpi on 1920x1080") << 1.5f << QSize(1920, 1080) << 1.4f;
        QTest::newRow("192 dpi on 4k") << 2.0f << QSize(3840, 2160) << 2.0f;
        QTest::newRow("small screen") << 1.0f << QSize(800, 600) << 0.7f;
        QTest::newRow("tiny screen stops at the floor") << 1.0f << QSize(320, 240) << PopupBase::kMinDpiRatio;
    }
    void fitDpiRatio()
    {
        QFETCH(float, ratio);
        QFETCH(QSize, screen);
        QFETCH(float, expected);
        // Compared with a 0.001 tolerance because the results are floats; the failure message
        // prints the value actually returned.
        QVERIFY2(qAbs(PopupBase::fitDpiRatio(ratio, screen) - expected) < 0.001f,
                 qPrintable(QString::number(PopupBase::fitDpiRatio(ratio, screen))));
    }

    void applyDpiRatioThroughScreen()
    {
        // 144 dpi on 1600x900 asks for 1.5, which fitDpiRatio reduces to 1.2 (see the data rows
        // above).
        pretendScreen(144, QRect(0, 0, 1600, 900));
        Popup popup(nullptr, QSize(888, 590));
        // The third argument is the drag ratio, as secondInitChangesNothing shows through
        // dragRatio(); it does not change the scale.
        popup.init(&popup, &popup, 0.11525424f);
        QVERIFY(qAbs(popup.dpiRatio() - 1.2f) < 0.001f);
        // 888 x 1.2 = 1065.6, expected as 1066, and 590 x 1.2 = 708. Minimum and maximum are then
        // equal, so the size is fixed.
        QCOMPARE(popup.size(), QSize(1066, 708));
        QCOMPARE(popup.minimumSize(), popup.maximumSize());
        QVERIFY(popup.shadow());
        // The shadow is 8 px larger in each dimension, which matches the 4 px offset on every
        // side.
        QCOMPARE(popup.shadow()->size(), QSize(1074, 716));
        // Only the main window's ratio becomes the interface factor.
        QCOMPARE(UIBaseData::instance()->scale(), 1.0f);
        // Restores the default screen for the tests that follow.
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    }

    void mainWindowRatioIsTheInterfaceFactor()
    {
        pretendScreen(144, QRect(0, 0, 1600, 900));
        {
            // Same design size as the main popup, so at 1.2 it becomes 1078 x 1.2 = 1293.6 → 1294
            // by 710 x 1.2 = 852.
            Popup main(nullptr, QSize(1078, 710));
            main.init(&main, &main, 1.0f, true);
            QVERIFY(qAbs(UIBaseData::instance()->scale() - 1.2f) < 0.001f);
            QCOMPARE(main.size(), QSize(1294, 852));
            // Children are rescaled from their design properties.
            auto* child = new QLabel(&main);
            // The basePos and baseFontSize properties, together with the base size, are the design
            // values that rescaleChildren multiplies: (10,20) → (12,24), 100x20 → 120x24, and 14 x
            // 1.2 = 16.8, which is expected as pixel size 16.
            child->setProperty("basePos", QPoint(10, 20));
            child->setProperty("baseFontSize", 14);
            child->setBaseSize(100, 20);
            main.rescaleChildren(1.2f);
            QCOMPARE(child->pos(), QPoint(12, 24));
            QCOMPARE(child->size(), QSize(120, 24));
            QCOMPARE(child->font().pixelSize(), 16);
        }
        // A destroyed main window leaves no dangling main popup behind.
        QVERIFY(!UIBaseData::instance()->mainPopup());
        // The temporary main popup replaced m_main as main popup and changed the scale, so both
        // are restored for the later tests.
        UIBaseData::instance()->setMainPopup(m_main);
        UIBaseData::instance()->setScale(1.0f);
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
    }

    void nestedPopupsRescaleThemselves()
    {
        Popup outer(nullptr, QSize(300, 200));
        // The inner popup's size is set by hand and not derived from its base size, so any rescale
        // by the outer walk would show up as a change.
        auto* inner = new Popup(&outer, QSize(100, 50));
        inner->resize(7, 7);
        outer.rescaleChildren(2.0f);
        // A child that is itself a popup is skipped by the outer popup's walk and keeps its 7x7.
        QCOMPARE(inner->size(), QSize(7, 7));
    }

    // A picture of fixed design size (its maximum is its base size) in a
    // row: at every factor, and again after the factor changes, it keeps
    // the scaled size and stays inside its row. A maximum above the base
    // size scales as a design size too.
    void fixedPictureScalesWithItsRow_data()
    {
        // True rescales through PopupBase::rescaleChildren, false through
        // UIBaseData::rescaleWidgetTree; both walks must give the same result.
        QTest::addColumn<bool>("popupWalk");
        QTest::addColumn<QList<float>>("factors");
        for (bool popupWalk : {true, false}) {
            const char* walk = popupWalk ? "popup walk" : "interface walk";
            QTest::addRow("%s, 1.25", walk) << popupWalk << QList<float>{1.25f};
            QTest::addRow("%s, 1.5", walk) << popupWalk << QList<float>{1.5f};
            QTest::addRow("%s, 2.0", walk) << popupWalk << QList<float>{2.0f};
            // A sequence checks that each rescale starts from the design sizes again and not from
            // the last scaled size: 1.042 gives int(75.024) = 75, then 144, then back to 72.
            QTest::addRow("%s, 1.042 then 2.0 then 1.0", walk) << popupWalk << QList<float>{1.042f, 2.0f, 1.0f};
        }
    }

    void fixedPictureScalesWithItsRow()
    {
        QFETCH(bool, popupWalk);
        QFETCH(QList<float>, factors);
        Popup popup(nullptr, QSize(740, 200));
        auto* row = new QWidget(&popup);
        // The row's design geometry is 740x72 at (0,41), so at any factor it should be just tall
        // enough for the icon.
        row->setProperty("basePos", QPoint(0, 41));
        row->setBaseSize(740, 72);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto* icon = new QWidget(row);
        // Minimum, maximum and base size are all 72, so the icon's size limits must be scaled with
        // it or it would be clamped back to 72.
        icon->setMinimumSize(72, 72);
        icon->setMaximumSize(72, 72);
        icon->setBaseSize(72, 72);
        layout->addWidget(icon);
        auto* growing = new QWidget(row);
        growing->setMinimumSize(20, 0);
        // Maximum width above the base width: at 1.042 it is expected as int(41.68) = 41.
        growing->setMaximumSize(40, QWIDGETSIZE_MAX);
        growing->setBaseSize(20, 0);
        growing->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(growing);
        // Stretches on both sides centre the icon and the growing widget inside the row.
        layout->addStretch();
        for (float f : factors) {
            if (popupWalk)
                popup.rescaleChildren(f);
            else
                UIBaseData::rescaleWidgetTree(&popup, f);
            // Forces the layout to place its widgets now, so the geometry checks below see the new
            // sizes.
            layout->activate();
            const int side = int(72 * f);
            QCOMPARE(icon->size(), QSize(side, side));
            QVERIFY2(row->rect().contains(icon->geometry()),
                     qPrintable(QStringLiteral("at %1 the icon at %2,%3 %4x%5 in a row of %6x%7")
                                    .arg(double(f))
                                    .arg(icon->x()).arg(icon->y()).arg(icon->width()).arg(icon->height())
                                    .arg(row->width()).arg(row->height())));
            QCOMPARE(growing->maximumWidth(), int(40 * f));
        }
    }

    void parentlessPopupKeepsItsWindow()
    {
        // Without a parent argument the popup takes the main popup as its parent, yet remains a
        // separate top-level window.
        Popup popup;
        QCOMPARE(popup.parentWidget(), m_main);
        QVERIFY(popup.isWindow());
    }

    // The shadow that init makes takes the popup's parent of that moment.
    // A popup parented elsewhere later may see that parent, and with it the
    // shadow, go first: it then carries on without a shadow.
    void shadowDeletedBeforeThePopup()
    {
        auto* first = new QWidget;
        QWidget second;
        // The shadow that init creates is parented to first, the popup's parent at that moment.
        auto* popup = new Popup(first);
        popup->init(popup);
        QPointer<ShadowDilaog> shadow = popup->shadow();
        QVERIFY(shadow);
        // The window flags are passed again because setParent without them would drop the popup's
        // window flags.
        popup->setParent(&second, popup->windowFlags());
        // Deleting first also deletes the shadow; the QPointer going null confirms it, and the
        // popup must then report no shadow and still show and close.
        delete first;
        QVERIFY(!shadow);
        QVERIFY(!popup->shadow());
        popup->show(true);
        QVERIFY(popup->isVisible());
        popup->close();
        QVERIFY(!popup->isVisible());
        delete popup;
    }

    void secondInitChangesNothing()
    {
        Popup popup;
        QWidget band(&popup);
        // The first init fixes drag widget, drag ratio and main-window status; the second init,
        // with other values, is expected to leave all of them unchanged.
        popup.init(&popup, &popup, 0.5f);
        popup.init(&popup, &band, 0.25f, true);
        QCOMPARE(popup.dragWidget(), &popup);
        QCOMPARE(popup.dragRatio(), 0.5f);
        QVERIFY(!popup.isMainWindowPopup());
        // The second init asked for main-window status, but the main popup is still m_main.
        QCOMPARE(UIBaseData::instance()->mainPopup(), m_main);
    }

    void placement()
    {
        // Centred over the main popup, its host.
        m_main->move(100, 50);
        Popup popup(nullptr, QSize(400, 300));
        popup.init(&popup);
        popup.placeWindow();
        const QPoint mainPos = m_main->mapToGlobal(QPoint(0, 0));
        // Offsets are ((1078 - 400) / 2, (710 - 300) / 2) = (339, 205) from the main popup's
        // global position.
        QCOMPARE(popup.pos(), mainPos + QPoint((1078 - 400) / 2, (710 - 300) / 2));
        QCOMPARE(popup.shadow()->pos(), popup.pos() - QPoint(4, 4));

        // A host hanging off the screen's edge: clamped into the available area.
        m_main->move(1700, 900);
        popup.placeWindow();
        QCOMPARE(popup.x(), 1920 - 400);
        QCOMPARE(popup.y(), 1040 - 300);
        m_main->move(0, 0);
    }

    void execRunsTheModalLoopAndReturnsZero()
    {
        Popup popup;
        popup.init(&popup);
        LoopProbe probe;
        probe.popup = &popup;
        int value = 7;
        // The pending method is queued with its argument and invoked once the modal loop of exec
        // is running.
        popup.setPendingMethod(&probe, "closeIt", Q_ARG(int, value));
        // exec returns 0 even though closeIt was passed 7; the probe checks the argument
        // separately.
        QCOMPARE(popup.exec(true), 0);
        QCOMPARE(probe.calls, 1);
        QCOMPARE(probe.argument, 7);
        QVERIFY(probe.wasModal);
        QVERIFY(probe.wasVisible);
        QVERIFY(!popup.isModalRunning());
        QVERIFY(!popup.isVisible());
        QVERIFY(!popup.shadow()->isVisible());

        // The pending method runs once only.
        QTimer::singleShot(50, &popup, [&popup] { popup.close(); });
        popup.exec();
        QCOMPARE(probe.calls, 1);
    }

    // A modal run asked for once the program's loop has been told to quit
    // returns at once, leaves nothing on screen and never opens later, when
    // the application's loop runs again.
    void execAfterAQuitNeverOpensLater()
    {
        Popup popup;
        popup.init(&popup);
        bool returned = false;
        // Quit is requested before exec is entered, inside the application's own loop.
        QTimer::singleShot(0, qApp, [&] {
            QCoreApplication::quit();
            popup.exec(true);
            returned = true;
        });
        // The application's loop ends only after the lambda returns, so returned shows that exec
        // did not block.
        QCoreApplication::exec();
        QVERIFY(returned);
        QVERIFY(!popup.isVisible());
        QVERIFY(!popup.shadow()->isVisible());
        bool shownLater = false;
        // A second application run of 200 ms gives any deferred show a chance to happen before the
        // check.
        QTimer::singleShot(200, qApp, [&] {
            shownLater = popup.isVisible() || popup.shadow()->isVisible();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
        QVERIFY(!shownLater);
        QVERIFY(!popup.isModalRunning());
    }

    void execWithoutComposition()
    {
        // Composition is read at init, so turning it off only around init yields a popup with no
        // shadow; it is switched back on at once so the later tests keep the default.
        UIBaseData::instance()->setCompositionEnabled(false);
        Popup popup;
        popup.init(&popup);
        UIBaseData::instance()->setCompositionEnabled(true);
        // Without a shadow, the modal loop and the pending method are still expected to work.
        QVERIFY(!popup.shadow());
        LoopProbe probe;
        probe.popup = &popup;
        popup.setPendingMethod(&probe, "closeIt", Q_ARG(int, 3));
        QCOMPARE(popup.exec(true), 0);
        QCOMPARE(probe.calls, 1);
        QVERIFY(probe.wasModal);
    }

    // Without a compositor the window is opaque (a translucent one only
    // costs the X server a redirected copy) and black where nothing paints,
    // which is how the server shows a translucent window's clear parts.
    void backgroundFollowsComposition_data()
    {
        QTest::addColumn<bool>("composition");
        QTest::newRow("composited") << true;
        QTest::newRow("bare X server") << false;
    }

    void backgroundFollowsComposition()
    {
        QFETCH(bool, composition);
        // As in execWithoutComposition, only init sees the changed flag; the flag is restored
        // straight after.
        UIBaseData::instance()->setCompositionEnabled(composition);
        Popup popup(nullptr, QSize(60, 40));
        popup.init(&popup);
        UIBaseData::instance()->setCompositionEnabled(true);
        auto* card = new QLabel(&popup);
        card->setStyleSheet(QStringLiteral("background-color: white;"));
        card->setGeometry(10, 10, 20, 20);
        popup.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The translucent background attribute follows whatever composition setting was in effect
        // at init.
        QCOMPARE(popup.testAttribute(Qt::WA_TranslucentBackground), composition);

        const QImage shot = popup.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // (20,20) lies inside the white card, which covers 10 to 29 in both axes; (45,30) lies
        // outside it and must be fully transparent when composited, opaque black otherwise.
        QCOMPARE(shot.pixel(20, 20), qRgb(255, 255, 255));
        QCOMPARE(shot.pixel(45, 30), composition ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
        // Where the card was is cleared again once it has moved.
        card->move(35, 10);
        const QImage again = popup.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // After the card moves to x 35, its old area must not keep stale white pixels.
        QCOMPARE(again.pixel(20, 20), composition ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
        popup.close();
    }

    void closesItDidNotAskForAreIgnored()
    {
        Popup popup;
        popup.init(&popup);
        popup.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // Calling the base QWidget::close bypasses the popup's own close, as a window manager
        // request would, and the popup must stay visible. Escape is ignored too.
        popup.QWidget::close();   // what the window manager does
        QVERIFY(popup.isVisible());
        QTest::keyClick(&popup, Qt::Key_Escape);
        QVERIFY(popup.isVisible());
        // The shadow likewise refuses closes it did not ask for; only the popup's own close hides
        // both windows.
        popup.shadow()->QWidget::close();
        QVERIFY(popup.shadow()->isVisible());
        popup.close();
        QVERIFY(!popup.isVisible());
        QVERIFY(!popup.shadow()->isVisible());
    }

    void cornerMask()
    {
        Popup popup(nullptr, QSize(40, 30));
        popup.init(&popup);
        // The mask is expected only after the popup has been shown, so the test waits for exposure
        // before reading it.
        popup.show(true);   // a hidden window gets its resize event when shown
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        const QRegion mask = popup.mask();
        QVERIFY(!mask.isEmpty());
        // Pixels at each of the four corners of the 40x30 window must lie outside the mask, so the
        // corners are cut away.
        for (const QPoint& p : {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(0, 2), QPoint(1, 1),
                                QPoint(39, 0), QPoint(37, 0), QPoint(38, 1), QPoint(0, 29), QPoint(39, 29),
                                QPoint(38, 28)})
            QVERIFY2(!mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Pixels just past the corner cut and the centre must lie inside the mask.
        for (const QPoint& p : {QPoint(3, 0), QPoint(2, 1), QPoint(1, 2), QPoint(20, 15), QPoint(36, 0)})
            QVERIFY2(mask.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    void closeButtonTintsTheShadow()
    {
        Popup popup;
        popup.init(&popup);
        QPushButton button(&popup);
        // The registered button's Enter and Leave events switch the shadow's current colour
        // between the hover colour and the resting "ffffff".
        popup.setCloseButton(&button);
        ShadowDilaog* shadow = popup.shadow();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(shadow->currentColour(), QStringLiteral("FB604F"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QCOMPARE(shadow->currentColour(), QStringLiteral("ffffff"));

        // Clearing the close button stops the tinting, and the shadow reports no close button any
        // more.
        popup.setCloseButton(nullptr);
        QCoreApplication::sendEvent(&button, &enter);
        QCOMPARE(shadow->currentColour(), QStringLiteral("ffffff"));
        QVERIFY(!shadow->closeButton());
    }

    void shadowLooksAsItsBorderImage()
    {
        // The frame paints the shadow ring itself; it must look exactly as
        // the border image of a style sheet does.
        ShadowDilaog shadow(nullptr);
        QWidget* frame = shadow.frame();
        frame->show();
        QWidget reference;
        // The reference draws the same image as a style sheet border image with a 7 px border, so
        // the two renderings must match pixel for pixel.
        reference.setStyleSheet(QStringLiteral("border-image:url(://res/shadow.png);border-width:7px;"));
        for (const QSize size : {QSize(120, 90), QSize(1086, 718)}) {
            shadow.resize(size);
            // The layout is given its geometry directly so the frame takes the full size without
            // waiting for a layout request.
            shadow.layout()->setGeometry(QRect(QPoint(), size));
            QCOMPARE(frame->size(), size);
            reference.resize(size);
            QImage ours(size, QImage::Format_ARGB32_Premultiplied);
            QImage theirs(size, QImage::Format_ARGB32_Premultiplied);
            // Both images start out white so that transparent areas compare equally.
            ours.fill(Qt::white);
            theirs.fill(Qt::white);
            const QRegion whole(QRect(QPoint(), size));
            frame->render(&ours, QPoint(), whole, QWidget::RenderFlags());
            reference.render(&theirs, QPoint(), whole, QWidget::RenderFlags());
            // Row 3 at mid-width lies inside the 7 px border, so a white pixel there would mean no
            // ring was drawn.
            QVERIFY(ours.pixel(size.width() / 2, 3) != qRgb(255, 255, 255));   // the ring is drawn
            QCOMPARE(ours, theirs);
        }
    }

    void dragMovesWindowAndShadowAndStopsAtTheBottom()
    {
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        Popup popup(nullptr, QSize(400, 300));
        QWidget* band = &popup;
        // The drag band is the popup itself, with drag ratio 0.2.
        popup.init(&popup, band, 0.2f);
        popup.move(100, 100);
        auto send = [band](QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(band, &e);
        };
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Global positions are based on the real primary screen's origin, while the clamping
        // checks use the pretended metrics.
        const QPoint start = screen->geometry().topLeft() + QPoint(150, 110);
        send(QEvent::MouseButtonPress, QPoint(50, 10), start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(80, 15), start + QPoint(30, 5), Qt::NoButton, Qt::LeftButton);
        // A move of (30,5) from the press moves the popup by the same amount, from (100,100) to
        // (130,105), and the shadow follows 4 px up and left at (126,101).
        QCOMPARE(popup.pos(), QPoint(130, 105));
        QCOMPARE(popup.shadow()->pos(), QPoint(126, 101));
        // A move far below the screen stops the popup at y = 1040 - 10, 10 px above the bottom of
        // the available area.
        send(QEvent::MouseMove, QPoint(80, 15), start + QPoint(30, 5000), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(popup.y(), 1040 - 10);
        send(QEvent::MouseButtonRelease, QPoint(80, 15), start, Qt::LeftButton, Qt::NoButton);
        const QPoint stopped = popup.pos();
        // After the release, further moves must leave the popup where it stopped.
        send(QEvent::MouseMove, QPoint(80, 15), start + QPoint(-50, -50), Qt::NoButton, Qt::NoButton);
        QCOMPARE(popup.pos(), stopped);

        // A press below the band does not drag.
        send(QEvent::MouseButtonPress, QPoint(50, 200), start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(50, 200), start + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(popup.pos(), stopped);
    }

    // A popup that goes away in the middle of a drag (a countdown box that
    // ends itself) never sees the release; the next popup must not move
    // from the stale drag.
    void aLostReleaseLeavesNoStaleDrag()
    {
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        auto send = [](QWidget* w, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                       Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        };
        const QPoint g(500, 500);
        {
            // This popup is destroyed while its press is still held, so its release never arrives.
            Popup gone(nullptr, QSize(400, 300));
            gone.init(&gone, &gone, 0.2f);
            send(&gone, QEvent::MouseButtonPress, QPoint(50, 10), g, Qt::LeftButton, Qt::LeftButton);
        }
        Popup next(nullptr, QSize(400, 300));
        next.init(&next, &next, 0.2f);
        next.move(100, 100);
        // A press below the band, then a move with the button held.
        send(&next, QEvent::MouseButtonPress, QPoint(50, 200), g + QPoint(300, 300), Qt::LeftButton,
             Qt::LeftButton);
        // If drag state from the destroyed popup were left over, this move would shift next.
        send(&next, QEvent::MouseMove, QPoint(60, 210), g + QPoint(310, 310), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(next.pos(), QPoint(100, 100));

        // A move with no button held ends a drag whose release went
        // elsewhere (such moves reach drag widgets that track the mouse).
        next.setMouseTracking(true);
        send(&next, QEvent::MouseButtonPress, QPoint(50, 10), g, Qt::LeftButton, Qt::LeftButton);
        send(&next, QEvent::MouseMove, QPoint(60, 10), g + QPoint(10, 0), Qt::NoButton, Qt::NoButton);
        send(&next, QEvent::MouseMove, QPoint(60, 10), g + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(next.pos(), QPoint(100, 100));
    }

    void dpiChangeOfTheCurrentScreenRescalesAndCentres()
    {
        Popup popup(nullptr, QSize(400, 300));
        popup.init(&popup);
        QCOMPARE(popup.size(), QSize(400, 300));
        // The new metrics only take effect when the current screen reports a DPI change, simulated
        // here by emitting the signal directly.
        pretendScreen(144, QRect(0, 0, 3840, 2160), QRect(0, 0, 3840, 2100));
        QScreen* screen = PopupBase::currentScreen();
        emit screen->logicalDotsPerInchChanged(144);
        QCOMPARE(popup.dpiRatio(), 1.5f);
        // 400x300 at 1.5 is 600x450, centred on the available area at ((3840 - 600) / 2, (2100 -
        // 450) / 2) = (1620, 825).
        QCOMPARE(popup.size(), QSize(600, 450));
        QCOMPARE(popup.pos(), QPoint((3840 - 600) / 2, (2100 - 450) / 2));
        pretendScreen(96, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        // Going back to 96 dpi restores the design size, which also leaves the default metrics for
        // later tests.
        emit screen->logicalDotsPerInchChanged(96);
        QCOMPARE(popup.size(), QSize(400, 300));
        // The main popup followed as well, and with it the interface factor.
        QCOMPARE(UIBaseData::instance()->scale(), 1.0f);
    }

    void screensFallBackToThePrimary()
    {
        // A null widget has no screen of its own and falls back to the primary screen; the cursor
        // and current screen queries must also return some screen.
        QCOMPARE(PopupBase::widgetScreen(nullptr), QGuiApplication::primaryScreen());
        QVERIFY(PopupBase::cursorScreen());
        QVERIFY(PopupBase::currentScreen());
    }
};

// QTEST_MAIN creates the application object that the event loops, windows and screens in these
// tests need, then runs every private slot in order.
QTEST_MAIN(TestPopupBase)
#include "tst_popupbase.moc"
