// The picture-and-text button.
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/BtnWidget.h"
#include "Waits.h"

#include <QAnimationGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a BtnWidget whose picture, spacer and text label sit inside a "frame" child in a
// horizontal layout; the object names and base sizes set here are the values the tests below
// expect the button to find and measure.
struct Fixture
{
    // The button owns the frame and its three parts through Qt parenting; pic, space and text are
    // non-owning pointers that stay valid as long as this Fixture lives.
    BtnWidget button;
    QWidget* pic = nullptr;
    QWidget* space = nullptr;
    QLabel* text = nullptr;

    Fixture()
    {
        // The parts sit one level down, as a form lays them out.
        auto* frame = new QWidget(&button);
        frame->setObjectName(QStringLiteral("frame"));
        auto* layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        pic = new QWidget(frame);
        pic->setObjectName(QStringLiteral("BtnWidget_Pic_download"));
        // This 20x20 base size is what fitToText reads for the picture: it becomes the 20 in the
        // expected width and the 20 in the expected height.
        pic->setBaseSize(20, 20);
        space = new QWidget(frame);
        space->setObjectName(QStringLiteral("horizontalspace"));
        // This 6-pixel base width is the gap fitToText adds between picture and text; at scale 1.5
        // it becomes 9.
        space->setBaseSize(6, 0);
        text = new QLabel(QStringLiteral("Download"), frame);
        text->setObjectName(QStringLiteral("label_text"));
        // fitToText measures the text at this pixel size times the scale: 12 at scale 1 and 18 at
        // scale 1.5.
        text->setProperty("baseFontSize", 12);
        layout->addWidget(pic);
        layout->addWidget(space);
        layout->addWidget(text);
        button.setObjectName(QStringLiteral("downloadButton"));
        // fitToText replaces this size; here it only gives the mouse tests a 120x30 area to press
        // in.
        button.resize(120, 30);
    }
};

// Creates a small red PNG that the state-picture lookup can find on disk. A failing save is
// recorded, but QVERIFY only returns from this helper, so the calling test keeps running.
void writeImage(const QString& path)
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(path));
}

// Delivers a bare event synchronously, so Enter and Leave can be simulated without moving the real
// cursor.
void send(QWidget* w, QEvent::Type type)
{
    QEvent e(type);
    QCoreApplication::sendEvent(w, &e);
}
}

class TestBtnWidget : public QObject
{
    Q_OBJECT
private slots:
    // The scale is a global singleton value, so it is reset before and after each test; fitToText
    // and basePositions change it to 1.5.
    void init() { UIBaseData::instance()->setScale(1.0f); }
    void cleanup() { UIBaseData::instance()->setScale(1.0f); }

    void stateImage_data();
    void stateImage();
    void findsItsParts();
    void picturePerState();
    void textColors_data();
    void textColors();
    void clicks();
    void fitToText();
    void hop();
    void checkedIgnoresEvents();
    void basePositions();
};

// Each row maps a state number to a suffix added to the file name: 0 _nor, 1 _hover, 2 _down, 3
// _checked, 4 _dis. Any other state returns the path unchanged. No files are created for these
// rows, so only the name matters. In "two dots", my.icon.png becomes my_hover.icon.png, so the
// suffix goes before the first dot of the file name.
void TestBtnWidget::stateImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("expected");
    const QString f = QDir::tempPath() + QStringLiteral("/F");
    QTest::newRow("normal") << f + "/back.png" << 0 << f + "/back_nor.png";
    QTest::newRow("hover") << f + "/back.png" << 1 << f + "/back_hover.png";
    QTest::newRow("pressed") << f + "/back.png" << 2 << f + "/back_down.png";
    QTest::newRow("checked") << f + "/back.png" << 3 << f + "/back_checked.png";
    QTest::newRow("disabled") << f + "/back.png" << 4 << f + "/back_dis.png";
    QTest::newRow("unknown state") << f + "/back.png" << 5 << f + "/back.png";
    QTest::newRow("resource") << ":/res/back.png" << 1 << ":/res/back_hover.png";
    QTest::newRow("two dots") << f + "/my.icon.png" << 1 << f + "/my_hover.icon.png";
    QTest::newRow("empty") << QString() << 1 << QString();
}

void TestBtnWidget::stateImage()
{
    QFETCH(QString, path);
    QFETCH(int, state);
    QFETCH(QString, expected);
    QCOMPARE(BtnWidget::stateImage(path, state), expected);
}

void TestBtnWidget::findsItsParts()
{
    Fixture f;
    // The parts are checked after a call that needs them, so the lookup is exercised on the nested
    // layout from the Fixture.
    f.button.fitToText();
    QCOMPARE(f.button.picWidget(), f.pic);
    QCOMPARE(f.button.spaceWidget(), f.space);
    QCOMPARE(f.button.textLabel(), f.text);
}

// Only the normal, hover and pressed pictures exist. The test checks that each state change
// rewrites the picture's style sheet, and that a state whose file is missing keeps the picture
// already shown.
void TestBtnWidget::picturePerState()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("back.png"));
    writeImage(dir.filePath(QStringLiteral("back_nor.png")));
    writeImage(dir.filePath(QStringLiteral("back_hover.png")));
    writeImage(dir.filePath(QStringLiteral("back_down.png")));
    // No back_dis.png.
    Fixture f;
    f.button.setImage(base);
    QVERIFY(f.pic->styleSheet().contains(QStringLiteral("back_nor.png")));
    send(&f.button, QEvent::Enter);
    QVERIFY(f.pic->styleSheet().contains(QStringLiteral("back_hover.png")));
    QTest::mousePress(&f.button, Qt::LeftButton);
    QVERIFY(f.pic->styleSheet().contains(QStringLiteral("back_down.png")));
    // Releasing at (500, 500), outside the 120x30 button, ends the press without a click. The
    // Leave event that follows is what brings back the normal picture.
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(500, 500));
    send(&f.button, QEvent::Leave);
    QVERIFY(f.pic->styleSheet().contains(QStringLiteral("back_nor.png")));
    // The disabled picture is missing: the one shown stays.
    f.button.setEnabled(false);
    QVERIFY(f.pic->styleSheet().contains(QStringLiteral("back_nor.png")));
}

// Empty entries fall back to another colour: hover and disabled use normal, and pressed uses
// hover. For example, in "pressed takes hover" the pressed entry is empty, so pressed shows
// #222222.
void TestBtnWidget::textColors_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("used");  // normal, hover, pressed, disabled
    QTest::newRow("only normal") << QStringList{"#111111", "", "", ""}
                                 << QStringList{"#111111", "#111111", "#111111", "#111111"};
    QTest::newRow("pressed takes hover") << QStringList{"#111111", "#222222", "", ""}
                                         << QStringList{"#111111", "#222222", "#222222", "#111111"};
    QTest::newRow("all four") << QStringList{"#111111", "#222222", "#333333", "#444444"}
                              << QStringList{"#111111", "#222222", "#333333", "#444444"};
}

void TestBtnWidget::textColors()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, used);
    Fixture f;
    f.button.show();
    f.button.setTextColors(given[0], given[1], given[2], given[3]);
    QCOMPARE(f.button.currentTextColor(), used[0]);
    // The current colour is applied as a QWidget colour rule in the button's own style sheet, not
    // only stored.
    QVERIFY(f.button.styleSheet().contains(QStringLiteral("QWidget{color:%1; }").arg(used[0])));
    send(&f.button, QEvent::Enter);
    QCOMPARE(f.button.currentTextColor(), used[1]);
    QTest::mousePress(&f.button, Qt::LeftButton);
    QCOMPARE(f.button.currentTextColor(), used[2]);
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(500, 500));
    send(&f.button, QEvent::Leave);
    QCOMPARE(f.button.currentTextColor(), used[0]);
    f.button.setEnabled(false);
    QCOMPARE(f.button.currentTextColor(), used[3]);
}

// The pressed colour is empty here, so it would fall back to hover, #222222. Seeing #111111 while
// dragged outside shows that the pressed look is dropped once the pointer leaves the button.
void TestBtnWidget::clicks()
{
    Fixture f;
    f.button.setTextColors(QStringLiteral("#111111"), QStringLiteral("#222222"), QString(), QString());
    f.button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.button));
    QSignalSpy clicked(&f.button, &BtnWidget::doClicked);

    // Pressed, dragged out and released outside: nothing.
    QTest::mousePress(&f.button, Qt::LeftButton, {}, QPoint(5, 5));
    // The move carries LeftButton as a held button, so the button sees a drag to x=300, past its
    // width, rather than a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.button, &move);
    QCOMPARE(f.button.currentTextColor(), QStringLiteral("#111111"));  // normal look outside
    QTest::mouseRelease(&f.button, Qt::LeftButton, {}, QPoint(300, 5));
    QCOMPARE(clicked.count(), 0);

    // A click over it without keyboard focus: one doClicked, normal look.
    send(&f.button, QEvent::Enter);
    // The click lands after an Enter, yet the expected colour is the normal #111111 and the button
    // does not take focus. A finished click therefore leaves the normal look.
    QTest::mouseClick(&f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!f.button.hasFocus());
    QCOMPARE(f.button.currentTextColor(), QStringLiteral("#111111"));
}

// At scale 1 the base size is picture 20 + text width + spacer 6, by 20 high. The real width adds
// 2 unscaled pixels. At scale 1.5 everything except those 2 pixels grows: font 18, spacer 9,
// picture 30, height 30. The minimum size is pinned to the fitted size, and the label is set to
// Expanding.
void TestBtnWidget::fitToText()
{
    Fixture f;
    f.button.fitToText();
    QFont font(UIBaseData::instance()->fontFamily());
    font.setPixelSize(12);
    const int tw = QFontMetrics(font).horizontalAdvance(QStringLiteral("Download"));
    QCOMPARE(f.button.baseSize(), QSize(20 + tw + 6, 20));
    QCOMPARE(f.button.size(), QSize(tw + 6 + 20 + 2, 20));
    QCOMPARE(f.button.minimumSize(), f.button.size());
    QCOMPARE(f.text->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    UIBaseData::instance()->setScale(1.5f);
    f.button.fitToText();
    font.setPixelSize(18);
    const int tw15 = QFontMetrics(font).horizontalAdvance(QStringLiteral("Download"));
    QCOMPARE(f.button.size(), QSize(tw15 + 9 + 30 + 2, 30));
}

void TestBtnWidget::hop()
{
    Fixture f;
    // Turning the animation on means an Enter starts a running spacer animation. After it stops,
    // the spacer's minimum width is scaled(3).
    f.button.setSpaceAnimated(true);
    send(&f.button, QEvent::Enter);
    QVERIFY(f.button.spaceAnimation());
    QCOMPARE(f.button.spaceAnimation()->state(), QAbstractAnimation::Running);
    // Polls the animation state until it stops, failing if that takes longer than Waits::events().
    QTRY_COMPARE_WITH_TIMEOUT(f.button.spaceAnimation()->state(), QAbstractAnimation::Stopped, Waits::events());
    QCOMPARE(f.space->minimumWidth(), UIBaseData::scaled(3));
}

// setChecked has no effect until the button is checkable. A click then checks it and emits
// doClicked once. While checked, Enter keeps the normal colour instead of hover #222222, and
// further clicks emit nothing. The group id property alone does not register the button in group
// 4.
void TestBtnWidget::checkedIgnoresEvents()
{
    Fixture f;
    f.button.setTextColors(QStringLiteral("#111111"), QStringLiteral("#222222"), QString(), QString());
    f.button.setProperty("BtnWidget_groupID", 4);
    QSignalSpy clicked(&f.button, &BtnWidget::doClicked);
    f.button.setChecked(true);
    QVERIFY(!f.button.isChecked());  // not checkable: nothing
    f.button.setCheckable(true);
    QTest::mouseClick(&f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(f.button.isChecked());
    // Checked: hover and clicks are ignored until unchecked.
    send(&f.button, QEvent::Enter);
    QCOMPARE(f.button.currentTextColor(), QStringLiteral("#111111"));
    QTest::mouseClick(&f.button, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicked.count(), 1);
    // Nothing enters buttons into the exclusive groups.
    QVERIFY(BtnWidget::groupMembers(4).isEmpty());
    f.button.setChecked(false);
    QVERIFY(!f.button.isChecked());
}

// setBasePos stores the unscaled point and places the widget at the scaled point: (10, 5) times
// 1.5 gives (15, 7.5), which rounds to (15, 8). placeRightOfWidget sets a base x of 10 + 40 + 6 =
// 56 and keeps y at 5, so the widget lands at (84, 8).
void TestBtnWidget::basePositions()
{
    UIBaseData::instance()->setScale(1.5f);
    QWidget parent;
    QWidget anchor(&parent);
    QWidget next(&parent);
    setBasePos(&anchor, QPoint(10, 5));
    anchor.setBaseSize(40, 20);
    QCOMPARE(anchor.property("basePos").toPoint(), QPoint(10, 5));
    QCOMPARE(anchor.pos(), QPoint(15, 8));  // 7.5 rounds away from zero
    placeRightOfWidget(&next, &anchor, 6);
    QCOMPARE(next.property("basePos").toPoint(), QPoint(56, 5));
    QCOMPARE(next.pos(), QPoint(84, 8));
}

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBtnWidget)
#include "tst_btnwidget.moc"
