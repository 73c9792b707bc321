// The small buttons and labels of the dialogs.
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/SmallButtons.h"
#include "Waits.h"

#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QMovie>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A 1 x 1 GIF with two frames (black, then white).
const unsigned char kTwoFrameGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x44, 0x01, 0x00,
    0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00,
    0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
    0x02, 0x02, 0x4C, 0x01, 0x00,
    0x3B};

void send(QWidget* w, QEvent::Type type)
{
    QEvent e(type);
    QCoreApplication::sendEvent(w, &e);
}

// The widget painted over a transparent background.
QImage render(QWidget* w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

int distinctColours(const QImage& img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return colours.size();
}

QFont uiFont(int px)
{
    QFont f(UIBaseData::instance()->fontFamily());
    f.setPixelSize(px);
    return f;
}
}

class TestSmallButtons : public QObject
{
    Q_OBJECT
private slots:
    void init() { UIBaseData::instance()->setScale(1.0f); }
    void cleanup() { UIBaseData::instance()->setScale(1.0f); }

    void gifButtonRestartsAtFrameZero();
    void gifButtonLabelFollowsSize();
    void textInCheckedText_data();
    void textInCheckedText();
    void textInStates();
    void textBesideClicks();
    void textBesideDisabledSilhouette();
    void specialButtonPaints();
    void dpiButtonSize_data();
    void dpiButtonSize();
    void wrapLabelElides();
    void countDownFlash();
    void iconButtonRelays();
};

// The two-frame GIF is written to a temporary file because setGif takes a path, and the file goes
// away with dir at the end of the test.
void TestSmallButtons::gifButtonRestartsAtFrameZero()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("spin.gif"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(kTwoFrameGif), sizeof(kTwoFrameGif));
    f.close();
    // If QMovie cannot read the file, this Qt build has no GIF reader, and every later check would
    // fail for that reason alone, so the test skips.
    if (!QMovie(file).isValid())
        QSKIP("no GIF reader in this Qt build");

    GifButton button;
    button.resize(40, 40);
    // With false as the second argument the button stays stopped until start() is called, as the
    // isRunning check that follows requires.
    button.setGif(file, false);
    QCOMPARE(button.frameCount(), 2);
    QVERIFY(!button.isRunning());
    button.start();
    QVERIFY(button.isRunning());
    // Frames advance on the button's own timer, so each step is waited for: 1, then 0 after the
    // last of the two frames, then 1 again, which shows both the wrap and that ticking goes on.
    QTRY_COMPARE_WITH_TIMEOUT(button.currentFrame(), 1, Waits::events());
    QVERIFY(!button.label()->pixmap(Qt::ReturnByValue).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(button.currentFrame(), 0, Waits::events());  // wraps after the last frame
    QTRY_COMPARE_WITH_TIMEOUT(button.currentFrame(), 1, Waits::events());
    button.stop();
    // Stopping resets to frame 0 rather than pausing on the current frame.
    QCOMPARE(button.currentFrame(), 0);
    QVERIFY(!button.isRunning());
    button.start();
    // The first tick after a restart shows frame 0 again.
    QMetaObject::invokeMethod(&button, "nextFrame");
    // After that tick currentFrame reads 1 while the label shows the black first frame, so
    // currentFrame holds the frame to show next, not the one on screen.
    QCOMPARE(button.currentFrame(), 1);
    QCOMPARE(button.label()->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(Qt::black));
}

void TestSmallButtons::gifButtonLabelFollowsSize()
{
    // At scale 1.5 the label is inset one pixel on every side of the 60 x 30 button, giving 58 x
    // 28, and its style sheet must carry a 9px radius.
    UIBaseData::instance()->setScale(1.5f);
    GifButton button;
    button.resize(60, 30);
    button.show();
    QCOMPARE(button.label()->geometry(), QRect(1, 1, 58, 28));
    QVERIFY(button.label()->styleSheet().contains(QStringLiteral("background-color:transparent")));
    QVERIFY(button.label()->styleSheet().contains(QStringLiteral("border-radius: 9px")));
}

// The empty row checks that a null checked text falls back to the unchecked text, so a checked
// button never shows an empty label.
void TestSmallButtons::textInCheckedText_data()
{
    QTest::addColumn<QString>("checkedText");
    QTest::addColumn<QString>("shownChecked");
    QTest::newRow("empty falls back") << QString() << QStringLiteral("Select all");
    QTest::newRow("own text") << QStringLiteral("Clear all") << QStringLiteral("Clear all");
}

void TestSmallButtons::textInCheckedText()
{
    QFETCH(QString, checkedText);
    QFETCH(QString, shownChecked);
    // The constructor text is also the first checked text; setText with two texts replaces both,
    // and the tooltip takes the unchecked one.
    CUxBtnTextIn button(nullptr, QStringLiteral("first"));
    QCOMPARE(button.checkedText(), QStringLiteral("first"));
    button.setCheckable(true);
    button.setText(QStringLiteral("Select all"), checkedText);
    QCOMPARE(button.toolTip(), QStringLiteral("Select all"));
    QCOMPARE(button.shownText(), QStringLiteral("Select all"));
    button.setChecked(true);
    QCOMPARE(button.shownText(), shownChecked);
}

void TestSmallButtons::textInStates()
{
    CUxBtnTextIn button(nullptr, QStringLiteral("Go"));
    button.resize(80, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &QPushButton::clicked);
    QCOMPARE(button.currentTextColor(), QColor(Qt::black));
    // Enter moves to hover (state 1) and press moves to pressed (state 2), each with its own fixed
    // text colour, so a change of style must update these values.
    send(&button, QEvent::Enter);
    QCOMPARE(button.state(), 1);
    QCOMPARE(button.currentTextColor(), QColor(81, 187, 245));
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(button.state(), 2);
    QCOMPARE(button.currentTextColor(), QColor(Qt::white));
    send(&button, QEvent::Leave);
    QCOMPARE(button.state(), 2);  // pressed survives leaving
    QTest::mouseRelease(&button, Qt::LeftButton);
    // Release goes back to hover, not to normal, because no Leave has arrived since the press; the
    // Leave that follows then gives 0.
    QCOMPARE(button.state(), 1);
    QCOMPARE(clicked.count(), 1);  // the push button still clicks
    send(&button, QEvent::Leave);
    QCOMPARE(button.state(), 0);
    // Disabled text is grey, whatever state the button was in before.
    button.setEnabled(false);
    QCOMPARE(button.currentTextColor(), QColor(Qt::gray));
}

void TestSmallButtons::textBesideClicks()
{
    CUxTextBesideBtn button;
    button.setText(QStringLiteral("Open folder"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    button.grab();  // the paint sizes it to its content
    const QFontMetrics fm(uiFont(12));
    // The expected size is the text advance plus 6, by the font height; for example, an advance of
    // 70 gives 76 wide, and the hit rect must equal this content box.
    const QSize content(6 + fm.horizontalAdvance(QStringLiteral("Open folder")), fm.height());
    QCOMPARE(button.size(), content);
    QCOMPARE(button.hitRect(), QRect(QPoint(0, 0), content));
    QCOMPARE(button.toolTip(), QStringLiteral("Open folder"));

    QSignalSpy pressed(&button, &CUxTextBesideBtn::pressed);
    QSignalSpy clicked(&button, &CUxTextBesideBtn::clicked);
    // Wider than its content (a layout may do that): only the content counts.
    button.resize(content.width() + 100, content.height());
    // A press in the extra width to the right of the content emits nothing and leaves the state at
    // normal.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(content.width() + 50, 2));
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(button.state(), 0);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(content.width() + 50, 2));
    // A full click inside the content emits pressed and clicked once each and leaves the button in
    // hover (state 1).
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.state(), 1);
    // Released outside the widget: no click, back to normal.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(-20, 3));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.state(), 0);

    // Disabling moves straight to state 3, and an Enter while disabled must not move it to hover.
    button.setEnabled(false);
    QCOMPARE(button.state(), 3);
    send(&button, QEvent::Enter);
    QCOMPARE(button.state(), 3);
}

void TestSmallButtons::textBesideDisabledSilhouette()
{
    QTemporaryDir dir;
    const QString normal = dir.filePath(QStringLiteral("icon.png"));
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(normal));

    CUxTextBesideBtn button;
    // Only the normal image is given, with empty paths for the others, so the disabled look has to
    // be derived from that image.
    button.setStateImages(normal, QString(), QString(), QString(), 1.0f);
    button.grab();
    // The width is the 20-pixel image plus 6, and the height is the larger of the image and the 12
    // px font height.
    QCOMPARE(button.size(), QSize(20 + 6, qMax(20, QFontMetrics(uiFont(12)).height())));
    QImage img = render(&button);
    // Column 10 at half height lies inside the opaque red image.
    QCOMPARE(img.pixelColor(10, button.height() / 2).rgba(), QColor(Qt::red).rgba());
    button.setEnabled(false);
    img = render(&button);
    // The normal image greyed out: the overlay colour where it is opaque.
    QCOMPARE(img.pixelColor(10, button.height() / 2).rgba(), QColor(96, 96, 96, 128).rgba());
}

void TestSmallButtons::specialButtonPaints()
{
    CUxSpecialBtn button;
    // A flat background with no border makes the empty button a single colour, so any extra text
    // drawn shows up as a second distinct colour.
    button.setStyleSheet(QStringLiteral("QPushButton{background-color:#21AAD4; border:none;}"));
    button.resize(120, 40);
    QCOMPARE(distinctColours(render(&button)), 1);  // only the background
    button.setExtraText(QStringLiteral("someone@example.com"));
    QVERIFY(distinctColours(render(&button)) > 1);
}

// baseFontSize is read from a dynamic property. An invalid QVariant leaves it unset, and 12 px is
// expected then. The 1.5 row checks that the font stays 12 px while the widget size scales.
void TestSmallButtons::dpiButtonSize_data()
{
    QTest::addColumn<QVariant>("fontSize");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("px");
    QTest::newRow("no property: 12 px") << QVariant() << 1.0f << 12;
    QTest::newRow("16 px") << QVariant(16) << 1.0f << 16;
    QTest::newRow("12 px at 1.5") << QVariant() << 1.5f << 12;
}

void TestSmallButtons::dpiButtonSize()
{
    QFETCH(QVariant, fontSize);
    QFETCH(float, scale);
    QFETCH(int, px);
    UIBaseData::instance()->setScale(scale);
    CUxDpiBtn button;
    button.setText(QStringLiteral("Download"));
    if (fontSize.isValid())
        button.setProperty("baseFontSize", fontSize);
    button.show();
    const QFontMetrics fm(uiFont(px));
    // The design size is the text advance plus 12, by the font height plus 12, taken at scale 1.
    // The size and the minimum size are that design size through UIBaseData::scaledSize, so at
    // scale 1.0 they equal it.
    const QSize design(fm.horizontalAdvance(QStringLiteral("Download")) + 12, fm.height() + 12);
    QCOMPARE(button.baseSize(), design);
    QCOMPARE(button.size(), UIBaseData::scaledSize(design));
    QCOMPARE(button.minimumSize(), UIBaseData::scaledSize(design));
}

void TestSmallButtons::wrapLabelElides()
{
    WrapLabel label;
    label.resize(80, 20);
    const QString full = QStringLiteral("A rather long title that cannot fit");
    // fullText keeps the original while text() holds the elided form, ending in an ellipsis
    // (U+2026).
    label.setElideText(full);
    QCOMPARE(label.fullText(), full);
    QVERIFY(label.text() != full);
    QVERIFY(label.text().endsWith(QChar(0x2026)));
    // 78 leaves 2 pixels of the 80-pixel width unused by the elided text.
    QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 78);
    // Changing the mode elides the stored full text again at once, moving the ellipsis to the
    // front.
    label.setElideMode(Qt::ElideLeft);
    QVERIFY(label.text().startsWith(QChar(0x2026)));
    // Text that fits is shown unchanged, with no ellipsis.
    label.setElideText(QStringLiteral("ok"));
    QCOMPARE(label.text(), QStringLiteral("ok"));
}

void TestSmallButtons::countDownFlash()
{
    CCountDownFlashWidget flash;
    QSignalSpy over(&flash, &CCountDownFlashWidget::over);
    // over must arrive once within 5 s; once it has, progress reads 0 and the widget no longer
    // reports running.
    flash.start(1, 1);
    QVERIFY(flash.isRunning());
    QVERIFY(over.wait(Waits::ms(5000)));
    QCOMPARE(over.count(), 1);
    QCOMPARE(flash.progress(), 0.0f);
    QVERIFY(!flash.isRunning());
}

void TestSmallButtons::iconButtonRelays()
{
    IconButton button;
    QSignalSpy clicked(&button, &IconButton::doClicked);
    // click() must relay to doClicked exactly once, and the button accepts the checked state.
    button.click();
    QCOMPARE(clicked.count(), 1);
    button.setChecked(true);
    QVERIFY(button.isChecked());
}

QTEST_MAIN(TestSmallButtons)
#include "tst_smallbuttons.moc"
