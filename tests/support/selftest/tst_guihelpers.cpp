// The window-test helpers: the dialog answerer and the platform guard.

#include "DialogAnswerer.h"
#include "PlatformGuard.h"
#include "TextFit.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CUxTpTextIllus.h"
#include "gui/special/PopupForm/Unclassified/MsgDialog.h"
#include "Waits.h"

#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// A self-drawn button that paints its text in another weight than the one
// it reports and sizes itself by.
class BoldPaintingButton : public CUxTpTextIllus
{
public:
    using CUxTpTextIllus::CUxTpTextIllus;
    // Filled over the whole button before the bold text is drawn; the test sets it to the colour
    // of the background image, so only the glyph weight differs from a normal button.
    QColor face;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base paint runs first, then the fill covers all of it, so only the bold text drawn
        // afterwards stays visible.
        CUxTpTextIllus::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect(), face);
        QFont bold = paintedFont();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(textColor(state()));
        // Same pen, rectangle and text as the base reports; only the weight differs.
        painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, paintedText());
    }
};

class TestGuiHelpers : public QObject
{
    Q_OBJECT
private slots:
    void answererReadsABoxAndPresses()
    {
        DialogAnswerer answerer;
        // Queues one answer: the dialog class and the object name of the button to press.
        answerer.press("MsgDialog", QStringLiteral("btn_1"));
        const int result = MsgDialog::showMsg(QStringLiteral("Heading"), QStringLiteral("Body text"), QString(),
                                              QStringLiteral("Yes"), QStringLiteral("No"), QString(), nullptr,
                                              QStringLiteral("Question"), 1);
        QCOMPARE(result, 1);
        QVERIFY(answerer.allAnswered());
        QVERIFY(!answerer.hasFailed());
        QCOMPARE(answerer.seen.size(), 1);
        const DialogAnswerer::Seen& s = answerer.seen.first();
        QCOMPARE(s.className, QStringLiteral("MsgDialog"));
        QVERIFY2(s.texts.contains(QStringLiteral("Heading")), qPrintable(s.texts.join('|')));
        QVERIFY(s.texts.contains(QStringLiteral("Question")));
        QVERIFY(s.buttons.contains(QStringLiteral("btn_0")));
        QVERIFY(s.buttons.contains(QStringLiteral("btn_1")));
        QCOMPARE(s.pressed, QStringLiteral("btn_1"));
    }

    void answersQueueInOrder()
    {
        DialogAnswerer answerer;
        // press returns the answerer, so answers chain; they are used in the order queued.
        answerer.press("MsgDialog", QStringLiteral("btn_0")).press("MsgDialog", QStringLiteral("btn_close"));
        const int first = MsgDialog::showMsg(QStringLiteral("One"), QString(), QString(), QStringLiteral("A"),
                                             QStringLiteral("B"), QString(), nullptr, QString(), 1);
        const int second = MsgDialog::showMsg(QStringLiteral("Two"), QString(), QString(), QStringLiteral("A"),
                                              QStringLiteral("B"), QString(), nullptr, QString(), 1);
        QCOMPARE(first, 0);
        // The test expects pressing btn_close to make showMsg return 3.
        QCOMPARE(second, 3);
        QVERIFY(answerer.allAnswered());
    }

    void unexpectedDialogFailsInsteadOfHanging()
    {
        DialogAnswerer answerer;
        // The failure is still recorded but does not fail this test, so the test can inspect it.
        answerer.setFailsTest(false);
        QElapsedTimer clock;
        clock.start();
        MsgDialog::showMsg(QStringLiteral("Nobody expects me"), QString(), QString(), QStringLiteral("A"), QString(),
                           QString(), nullptr, QString(), 1);
        // showMsg must come back well within the wait, which shows that the answerer closed the
        // dialog nobody expected.
        QVERIFY(clock.elapsed() < Waits::ms(15000));
        QVERIFY(answerer.hasFailed());
        QVERIFY2(answerer.failures().first().contains(QStringLiteral("unexpected dialog MsgDialog")),
                 qPrintable(answerer.failures().first()));
    }

    void missingDialogTimesOut()
    {
        // One answer is queued but no dialog is ever shown, so the answerer must record a failure
        // naming the missing MsgDialog.
        DialogAnswerer answerer(200);
        answerer.setFailsTest(false);
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        QTRY_VERIFY_WITH_TIMEOUT(answerer.hasFailed(), Waits::events());
        QVERIFY(answerer.allAnswered());
        QVERIFY(answerer.failures().first().contains(QStringLiteral("no MsgDialog")));
    }

    void guardKeepsTheDesktopOut()
    {
        QTemporaryDir dir;
        {
            // Every request made inside this scope is recorded by the guard instead of reaching
            // the desktop: one file-manager request and two links, three in all.
            PlatformGuard guard;
            UIBaseData::OpenFolderAndSelectFiles(dir.path(), {dir.filePath(QStringLiteral("a.mp4"))});
            QVERIFY(UIBaseData::openPHPParams(QStringLiteral("ytbana"), QStringLiteral("https://example.org/page")));
            QVERIFY(QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:support@example.org"))));
            QCOMPARE(guard.fileManager.size(), 1);
            QCOMPARE(guard.fileManager.first().folder, dir.path());
            QCOMPARE(guard.links.size(), 2);
            QVERIFY(guard.links.first().toString().contains(QStringLiteral("example.org")));
            QCOMPARE(guard.links.at(1).scheme(), QStringLiteral("mailto"));
            QCOMPARE(guard.total(), 3);
        }
    }

    // A self-drawn button's glyphs are checked against its reported font:
    // another weight painted is found, its own face on any colours is not.
    // Noto Sans CJK is a CFF face, whose stems FreeType darkens: Qt blends
    // it with gamma onto an opaque face and linearly onto a transparent one.
    void textFitComparesTheFacePainted_data()
    {
        // Six rows: the button's own face must never be reported, and bold painting must always be
        // reported, across a CFF and a TrueType face and two colour pairs.
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("found");
        const QString noto = QStringLiteral("Noto Sans CJK SC");
        const QString cjk = QStringLiteral("\u7c98\u8d34\u7f51\u5740\u5e76\u89e3\u6790");
        const QString dejavu = QStringLiteral("DejaVu Sans");
        const QString latin = QStringLiteral("Paste URL and analyse");
        const QColor darkRed(191, 44, 3);
        const QColor white(Qt::white);
        const QColor black(Qt::black);
        QTest::newRow("own face, CFF, white on dark red") << noto << cjk << darkRed << white << false << false;
        QTest::newRow("own face, CFF, black on white") << noto << cjk << white << black << false << false;
        QTest::newRow("own face, TrueType, white on dark red") << dejavu << latin << darkRed << white << false << false;
        QTest::newRow("bold painted, CFF, white on dark red") << noto << cjk << darkRed << white << true << true;
        QTest::newRow("bold painted, TrueType, white on dark red") << dejavu << latin << darkRed << white << true << true;
        QTest::newRow("bold painted, TrueType, black on white") << dejavu << latin << white << black << true << true;
    }

    void textFitComparesTheFacePainted()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(QColor, face);
        QFETCH(QColor, pen);
        QFETCH(bool, bold);
        QFETCH(bool, found);
        // Debian's Chinese desktops' face, as the tests' own fonts lack it.
        for (const char* file : {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"})
            QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/opentype/noto/")
                                                      + QLatin1String(file)) >= 0);
        // Checks that the family really resolves, so a row never tests a fallback face; the
        // message shows the family that was found.
        QVERIFY2(QFontInfo(QFont(family)).family() == family, qPrintable(QFontInfo(QFont(family)).family()));
        const QString uiFamily = UIBaseData::instance()->fontFamily();
        UIBaseData::instance()->setFontFamily(family);
        // Puts the interface font back even when a QVERIFY returns early.
        auto restore = qScopeGuard([&] { UIBaseData::instance()->setFontFamily(uiFamily); });
        QTemporaryDir dir;
        // The same single-colour image serves all four button states, so the background is plain
        // face colour, matching the bold button's fill.
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(face);
        const QString path = dir.filePath(QStringLiteral("face.png"));
        QVERIFY(image.save(path));

        QWidget window;
        window.resize(400, 60);
        auto* boldButton = bold ? new BoldPaintingButton(&window) : nullptr;
        CUxTpTextIllus* button = boldButton ? boldButton : new CUxTpTextIllus(&window);
        if (boldButton)
            boldButton->face = face;
        button->setObjectName(QStringLiteral("button"));
        button->setBackgroundImages(path, path, path, path, 10, 40, 1.0f, 0);
        button->setFontPixelSize(15);
        button->setText(text);
        button->setTextColors(pen, pen, pen, pen);
        button->move(10, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Waits until the button has laid out its text before checking.
        QTRY_VERIFY_WITH_TIMEOUT(!button->textRect().isEmpty(), Waits::events());

        const QString shown = TextFit::describe(TextFit::clippedTexts(&window));
        // The glyph difference must be reported exactly in the bold rows.
        QVERIFY2(shown.contains(QStringLiteral("glyph pixels differ")) == found, qPrintable(shown));
    }

    // The text check names each cut, covered or overlapping text once, and
    // leaves texts that fit, hidden ones and ones parked out of sight alone.
    void textFitFindsCutTexts()
    {
        QWidget window;
        window.resize(300, 200);
        QFont font;
        font.setPixelSize(12);
        window.setFont(font);
        // The text's advance plus 4 pixels, so "fits" holds the whole text and wide / 2 cuts it.
        const int wide = QFontMetrics(font).horizontalAdvance(QStringLiteral("A text that is long")) + 4;
        auto label = [&](const char* name, const QString& text, const QRect& r, QWidget* parent) {
            auto* l = new QLabel(text, parent);
            l->setObjectName(QLatin1String(name));
            l->setGeometry(r);
            return l;
        };
        label("fits", QStringLiteral("A text that is long"), QRect(0, 0, wide, 20), &window);
        label("narrow", QStringLiteral("A text that is long"), QRect(0, 30, wide / 2, 20), &window);
        auto* box = new QWidget(&window);
        box->setGeometry(0, 60, 60, 20);
        // The label is as wide as its text, but its 60-pixel parent cuts it off.
        label("coveredByItsBox", QStringLiteral("A text that is long"), QRect(0, 0, wide, 20), box);
        // "first" spans x 0 to 60 and "second" spans x 20 to 80 on the same row. With "second"
        // left-aligned, its text starts inside "first", which is reported as drawn over "Right".
        label("first", QStringLiteral("Left"), QRect(0, 100, 60, 20), &window);
        label("second", QStringLiteral("Right"), QRect(20, 100, 60, 20), &window)->setAlignment(Qt::AlignLeft);
        // A hidden label is skipped even though it is far too narrow.
        label("hidden", QStringLiteral("A text that is long"), QRect(0, 130, 10, 20), &window)->hide();
        // Wholly outside the window, so it is left alone rather than reported.
        label("parked", QStringLiteral("A text that is long"), QRect(-400, 130, wide, 20), &window);
        auto* button = new QPushButton(QStringLiteral("A text that is long"), &window);
        button->setObjectName(QStringLiteral("button"));
        // With no border or padding, the button's text is measured against its bare width, wide /
        // 2.
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0;}"));
        button->setGeometry(0, 160, wide / 2, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QStringList names;
        for (const TextFit::Finding& f : TextFit::clippedTexts(&window))
            names << f.widget->objectName();
        names.sort();
        // Sorted so the order of findings does not matter; exactly these four are expected.
        QCOMPARE(names, (QStringList{"button", "coveredByItsBox", "first", "narrow"}));
        QVERIFY(TextFit::describe(TextFit::clippedTexts(&window)).contains(QStringLiteral("drawn over \"Right\"")));

        // Something reaching out of the window.
        QVERIFY(TextFit::outsideWindow(&window).isEmpty());
        auto* out = new QWidget(&window);
        out->setObjectName(QStringLiteral("out"));
        // It reaches x 350 and y 220, past the window's 300 by 200. A child added after its window
        // is shown stays hidden until shown.
        out->setGeometry(250, 180, 100, 40);
        out->show();
        const QList<TextFit::Finding> outside = TextFit::outsideWindow(&window);
        QCOMPARE(outside.size(), 1);
        QCOMPARE(outside.first().widget.data(), out);
    }
};

// QTEST_MAIN provides the QApplication that the widgets need.
QTEST_MAIN(TestGuiHelpers)
#include "tst_guihelpers.moc"
