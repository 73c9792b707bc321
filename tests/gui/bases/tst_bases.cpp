/*
 * Exercises the shared window bases and the shadow painter. A static walk scales each child's
 * stored design geometry, font and icon sizes by a factor; BaseWidget runs it when its size or the
 * global scale changes, and BaseDialog runs it on show. The window classes also ignore closes
 * coming from the window system, never reject on Escape, can be dragged by an assigned title
 * widget, and centre over their parent in exec(). DropShadowPainter caches one ring per radius and
 * size, and the ring must match, pixel for pixel, a full QGraphicsDropShadowEffect render outside
 * the inner area. cleanup() resets the scale to 1 so a factor never carries over between tests.
 */
#include "gui/BaseDialog.h"
#include "gui/BaseWidget.h"
#include "gui/DropShadowPainter.h"
#include "gui/UIBaseData/UIBaseData.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A child whose base size makes every walk visible: a walk resizes it to
// its design size times the factor.
struct Probe : QWidget
{
    // A design size of 50×20 means any walk at factor 1 snaps the probe back to 50×20, so a probe
    // resized to anything else shows whether a walk ran.
    explicit Probe(QWidget* parent) : QWidget(parent) { setBaseSize(50, 20); }
};

// Counts the key presses that actually reach keyPressEvent, so the test can tell which keys the
// base class swallows first.
struct Dialog : BaseDialog
{
    using BaseDialog::BaseDialog;
    int keys = 0;
    void keyPressEvent(QKeyEvent* e) override
    {
        ++keys;
        BaseDialog::keyPressEvent(e);
    }
};

} // namespace

class TestBases : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { UIBaseData::instance()->setScale(1.0f); }

    void rescaleWalk_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QPoint>("basePos");
        QTest::addColumn<QSize>("baseSize");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QSize>("size");
        // Positions are rounded: -5 × 1.5 = -7.5 becomes -7, and 3 × 1.5 = 4.5 becomes 5. A 0×0
        // base size leaves the child at its current 30×30.
        QTest::newRow("negative half rounds up") << 1.5 << QPoint(-5, 3) << QSize(0, 0)
                                                 << QPoint(-7, 5) << QSize(30, 30);
        // Sizes are truncated: 101 × 1.25 = 126.25 becomes 126, and 10 × 1.25 = 12.5 becomes 12,
        // not 13.
        QTest::newRow("sizes truncate") << 1.25 << QPoint(0, 0) << QSize(101, 10) << QPoint(0, 0)
                                        << QSize(126, 12);
        // A zero base width keeps the current width of 30 while the height doubles to 80. Position
        // (1, 1) becomes (2, 2).
        QTest::newRow("zero width keeps width") << 2.0 << QPoint(1, 1) << QSize(0, 40) << QPoint(2, 2)
                                                << QSize(30, 80);
    }

    void rescaleWalk()
    {
        QFETCH(double, factor);
        QFETCH(QPoint, basePos);
        QFETCH(QSize, baseSize);
        QFETCH(QPoint, pos);
        QFETCH(QSize, size);
        QWidget root;
        root.resize(300, 300);
        root.setBaseSize(10, 10);
        auto* child = new QWidget(&root);
        child->resize(30, 30);
        child->setProperty("basePos", basePos);
        child->setBaseSize(baseSize);
        BaseWidget::rescaleWidgetTree(&root, factor);
        QCOMPARE(child->pos(), pos);
        QCOMPARE(child->size(), size);
        // A walked width also becomes the minimum width. A zero base width leaves the minimum
        // alone.
        if (baseSize.width() != 0)
            QCOMPARE(child->minimumWidth(), size.width());
        // The root itself is left alone.
        QCOMPARE(root.size(), QSize(300, 300));
    }

    void rescaleWalkFontsAndIcons()
    {
        QWidget root;
        auto* label = new QLabel(&root);
        label->setProperty("baseFontSize", 12);
        label->setProperty("baseFontWeight", int(QFont::Bold));
        auto* inner = new QWidget(label);
        inner->setProperty("basePos", QPoint(10, 0));
        auto* button = new QPushButton(&root);
        button->setProperty("baseIconSize", QSize(15, 9));
        // Font pixel size becomes 12 × 1.5 = 18 and the weight stays bold. The label's own child
        // is walked too, so 10 becomes 15. Icons round: 15×9 becomes 22.5×13.5, then 23×14.
        BaseDialog::rescaleWidgetTree(&root, 1.5);
        QCOMPARE(label->font().pixelSize(), 18);
        QCOMPARE(label->font().weight(), int(QFont::Bold));
        QCOMPARE(inner->pos(), QPoint(15, 0));
        QCOMPARE(button->iconSize(), QSize(23, 14));
    }

    // Resizing a child runs its handlers, which may add objects to the
    // parent being walked (animations, layouts): the walk goes on over the
    // children it started with.
    void rescaleWalkSurvivesChildrenAddedMeanwhile()
    {
        struct Grower : QWidget
        {
            using QWidget::QWidget;
            void resizeEvent(QResizeEvent* e) override
            {
                // Every resize adds 500 objects under the parent being walked, so a walk that
                // followed the growing child list would also visit these additions.
                for (int i = 0; i < 500; ++i)
                    new QObject(parentWidget());
                QWidget::resizeEvent(e);
            }
        };
        QWidget root;
        root.resize(300, 200);
        auto* grower = new Grower(&root);
        grower->setBaseSize(40, 20);
        auto* after = new QWidget(&root);
        after->setBaseSize(10, 10);
        root.show();   // visible children get their resize events at once
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        BaseWidget::rescaleWidgetTree(&root, 2.0);
        // Grower doubles from 40×20 to 80×40. The sibling created after it is still reached and
        // doubles to 20×20.
        QCOMPARE(grower->size(), QSize(80, 40));
        QCOMPARE(after->size(), QSize(20, 20));
    }

    void baseWidgetRescalesOnlyOnChange()
    {
        BaseWidget w;
        auto* probe = new Probe(&w);
        w.resize(200, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(probe->size(), QSize(50, 20));
        QCOMPARE(w.lastSize(), QSize(200, 100));

        // Same size, same factor: nothing. (A resize() to the same size
        // sends no event at all, so the event is sent by hand; the probe is
        // put off its design size so that a walk would show.)
        probe->setMinimumSize(0, 0);
        probe->resize(7, 7);
        QResizeEvent again(QSize(200, 100), QSize(200, 100));
        QApplication::sendEvent(&w, &again);
        // Same size at the same scale: the probe stays at 7×7, so no walk ran.
        QCOMPARE(probe->size(), QSize(7, 7));
        // A new factor alone rescales.
        UIBaseData::instance()->setScale(2.0f);
        QResizeEvent same(QSize(200, 100), QSize(200, 100));
        QApplication::sendEvent(&w, &same);
        // Only the factor changed, and the probe goes to 50×20 × 2 = 100×40.
        QCOMPARE(probe->size(), QSize(100, 40));
        QCOMPARE(w.lastScale(), 2.0f);
        // A new size rescales too (the probe's walk resize shows it).
        UIBaseData::instance()->setScale(1.0f);
        w.resize(210, 100);
        // The scale is back to 1, and the size change from 200 to 210 alone triggers a walk,
        // returning the probe to 50×20.
        QCOMPARE(probe->size(), QSize(50, 20));
    }

    void spontaneousCloseIsIgnored()
    {
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<QWidget> w;
            if (kind == 0)
                w = std::make_unique<BaseWidget>();
            else
                w = std::make_unique<BaseDialog>();
            w->resize(100, 100);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // What the window system sends for Alt+F4 or the title bar.
            QVERIFY(!w->windowHandle()->close());
            QVERIFY(w->isVisible());
            // The program's own close still works.
            QVERIFY(w->close());
            QVERIFY(!w->isVisible());
        }
    }

    void escapeNeverRejects_data()
    {
        QTest::addColumn<bool>("withDragWidget");
        QTest::newRow("without title area") << false;
        QTest::newRow("with title area") << true;
    }

    void escapeNeverRejects()
    {
        QFETCH(bool, withDragWidget);
        Dialog d;
        d.resize(200, 150);
        auto* title = new QWidget(&d);
        title->setGeometry(0, 0, 200, 30);
        if (withDragWidget)
            d.setDragWidget(title);
        QSignalSpy rejected(&d, &QDialog::rejected);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::keyClick(&d, Qt::Key_Escape);
        QTest::keyClick(&d, Qt::Key_A);
        QCOMPARE(rejected.count(), 0);
        QVERIFY(d.isVisible());
        // With a title area the dialog swallows every key; without, keys
        // reach it (Escape is still eaten there).
        QCOMPARE(d.keys, withDragWidget ? 0 : 2);
    }

    void titleDragMovesTheWindow()
    {
        BaseDialog d;
        d.resize(200, 150);
        auto* title = new QWidget(&d);
        title->setGeometry(0, 0, 200, 30);
        d.setDragWidget(title);
        d.move(100, 100);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint start = d.pos();
        // The offscreen platform cannot move windows itself, so the manual
        // fallback runs.
        const QPoint g = title->mapToGlobal(QPoint(20, 10));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), g, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The press lands at (20, 10) inside the title. The move shifts the global position by
        // (40, 30), and the dialog must move by exactly that offset.
        QApplication::sendEvent(title, &press);
        QVERIFY(press.isAccepted());
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), g + QPoint(40, 30), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
        QCOMPARE(d.pos(), start + QPoint(40, 30));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(60, 40), g + QPoint(40, 30),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(title, &release);
        QMouseEvent after(QEvent::MouseMove, QPointF(80, 40), g + QPoint(80, 30), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(title, &after);
        // After the release, a further move leaves the dialog where it stopped.
        QCOMPARE(d.pos(), start + QPoint(40, 30));
    }

    void execCentresOverParentWindow()
    {
        QWidget host;
        host.setGeometry(100, 100, 600, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        BaseDialog d(&host);
        d.resize(200, 100);
        QPoint seen;
        // The zero-delay timer fires inside exec()'s event loop, after the dialog has been placed.
        // It records the position and accepts so that exec() returns.
        QTimer::singleShot(0, &d, [&] {
            seen = d.pos();
            d.accept();
        });
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        // Centred over a 600×400 host, a 200×100 dialog sits at ((600−200)/2, (400−100)/2) = (200,
        // 150) relative to the host.
        QCOMPARE(seen, host.pos() + QPoint(200, 150));
    }

    void shadowIsCachedPerSize()
    {
        DropShadowPainter painter;
        const QPixmap a = painter.shadowPixmap(6, QSize(120, 80), QPointF(0, 0), Qt::black);
        QCOMPARE(a.size(), QSize(120, 80));
        QCOMPARE(painter.renderCount(), 1);
        const QPixmap b = painter.shadowPixmap(6, QSize(120, 80), QPointF(0, 0), Qt::black);
        // Same radius and size: no new render, and the very same pixmap comes back, with an equal
        // cacheKey.
        QCOMPARE(painter.renderCount(), 1);
        QCOMPARE(a.cacheKey(), b.cacheKey());
        // A new width and then a new radius each render once more, taking the count to 2 and then
        // 3.
        painter.shadowPixmap(6, QSize(140, 80), QPointF(0, 0), Qt::black);
        QCOMPARE(painter.renderCount(), 2);
        painter.shadowPixmap(8, QSize(140, 80), QPointF(0, 0), Qt::black);
        QCOMPARE(painter.renderCount(), 3);

        // The inside is cleared; the ring carries the shadow.
        const QImage img = a.toImage();
        // The margin is radius 6 + 3 = 9. The centre and the corner of the inner area are
        // transparent, and the row at y = 40 has shaded pixels to the left of x = 9.
        const int m = 9;
        QCOMPARE(qAlpha(img.pixel(60, 40)), 0);
        QCOMPARE(qAlpha(img.pixel(m, m)), 0);
        int shaded = 0;
        for (int x = 0; x < m; ++x)
            shaded += qAlpha(img.pixel(x, 40)) > 0 ? 1 : 0;
        QVERIFY(shaded > 0);
    }

    // A window's ring looks as a blur of the whole window gives it, though
    // only its corners are blurred.
    void ringOfALargeWindowIsTheWholeBlurs_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QSize>("size");
        QTest::newRow("dialog") << 10 << QPointF(0, 0) << QSize(908, 600);
        QTest::newRow("dialog, odd sides") << 10 << QPointF(0, 0) << QSize(907, 601);
        QTest::newRow("drop-down, offset") << 6 << QPointF(0, 3) << QSize(300, 420);
        QTest::newRow("narrower than its corners") << 10 << QPointF(0, 0) << QSize(90, 400);
    }

    void ringOfALargeWindowIsTheWholeBlurs()
    {
        QFETCH(int, radius);
        QFETCH(QPointF, offset);
        QFETCH(QSize, size);
        const QColor colour(QStringLiteral("#555555"));
        DropShadowPainter painter;
        const QImage ring = painter.shadowPixmap(radius, size, offset, colour).toImage().convertToFormat(QImage::Format_ARGB32);

        // The whole window under the effect, as the shadow was once drawn.
        const int m = radius + 3;
        QWidget canvas;
        canvas.setAttribute(Qt::WA_TranslucentBackground);
        canvas.setStyleSheet(QStringLiteral("background-color:white"));
        canvas.resize(size);
        auto* layout = new QVBoxLayout(&canvas);
        layout->setContentsMargins(m, m, m, m);
        auto* card = new QLabel(&canvas);
        card->setStyleSheet(QStringLiteral("background-color:white;"));
        auto* effect = new QGraphicsDropShadowEffect;
        effect->setOffset(offset);
        // The reference blur radius is radius + 6, for example 16 in the dialog cases and 12 for
        // the drop-down.
        effect->setBlurRadius(radius + 6);
        effect->setColor(colour);
        card->setGraphicsEffect(effect);
        layout->addWidget(card);
        layout->activate();
        const QImage whole = canvas.grab().toImage().convertToFormat(QImage::Format_ARGB32);

        QCOMPARE(ring.size(), whole.size());
        const QRect inside(m, m, size.width() - 2 * m, size.height() - 2 * m);
        int shaded = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Only the ring around the inside is compared; what the card covers differs and is
                // skipped.
                if (inside.contains(x, y))
                    continue;
                const QRgb a = ring.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                if (a != b)
                    QFAIL(qPrintable(QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
                shaded += qAlpha(a) > 0 ? 1 : 0;
            }
        QVERIFY(shaded > 0);
    }

    void dialogPaintsItsShadowOnce()
    {
        BaseDialog d;
        d.setShadowWidth(6);
        d.resize(200, 150);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.repaint();
        d.repaint();
        // Two repaints at an unchanged size reuse the cached ring, so the render count stays at 1.
        // A new width renders once more.
        QCOMPARE(d.shadowPainter().renderCount(), 1);
        d.resize(220, 150);
        d.repaint();
        QCOMPARE(d.shadowPainter().renderCount(), 2);
    }

    void dialogRescalesOnShow()
    {
        // The scale is set before the dialog exists, so the walk on show uses 1.5: 40×20 becomes
        // 60×30, and (10, 10) becomes (15, 15).
        UIBaseData::instance()->setScale(1.5f);
        BaseDialog d;
        auto* child = new QWidget(&d);
        child->setBaseSize(40, 20);
        child->setProperty("basePos", QPoint(10, 10));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(child->size(), QSize(60, 30));
        QCOMPARE(child->pos(), QPoint(15, 15));
        QCOMPARE(d.lastScale(), 1.5f);
    }
};

QTEST_MAIN(TestBases)
#include "tst_bases.moc"
