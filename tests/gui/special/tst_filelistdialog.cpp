/*
 * Checks FileListDialog: shownName cuts paths to their last part while plain titles pass
 * unchanged, and the list text is an empty first line followed by one shown name per entry. A
 * custom vSlider mirrors the list's vertical scroll bar both ways, the choose flag picks between a
 * close-only warning page and a continue/cancel page with their exec() results, and sizes and line
 * heights scale with the interface factor. setFactor moves the screen dpi and the UIBaseData scale
 * together so each new dialog sees one consistent factor.
 */
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/FileListDialog.h"
#include "ui_FileListDialog.h"
#include "Waits.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>
#include <functional>

namespace {

// %1 is left open for the dialog to fill with the scaled line height; lineHeight expects 20 at
// factor 1 and 30 at 1.5.
const QString kText = QStringLiteral("<p style='line-height:%1px'>Something failed.</p>");

// n distinct paths; 300 of them overflow the list so the slider appears.
QStringList names(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("/home/u/Videos/video %1.mp4").arg(i);
    return out;
}

// The lines the list shows, without the empty first one.
QStringList shownLines(FileListDialog& dialog)
{
    // For the text "\n\nx.mp4" the split gives "", "", "x.mp4"; dropping the first leaves "" and
    // "x.mp4", so an entry shown as empty still keeps its own line.
    QStringList lines = dialog.form()->fileList->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    return lines;
}

// Same polling helper as in the error dialog tests: waits for the running, visible modal loop and
// then calls fn once.
void whenRunning(PopupBase* dialog, std::function<void()> fn)
{
    auto* poll = new QTimer(dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, fn] {
        if (dialog->isModalRunning() && dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
            fn();
        }
    });
    poll->start();
}

// The held buttons come from the caller, so drag moves carry LeftButton and the final release
// NoButton.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}

class TestFileListDialog : public QObject
{
    Q_OBJECT

    PopupBase* m_main = nullptr;
    // Read by the metrics provider on every query, so changing it changes the dpi that new dialogs
    // see.
    qreal m_dpi = 96;

    void setFactor(float f)
    {
        // 96 dpi is factor 1; f = 1.5 gives 144 dpi, and the UIBaseData scale is set to match.
        m_dpi = 96 * f;
        UIBaseData::instance()->setScale(f);
    }

private slots:
    void initTestCase()
    {
        PopupBase::setScreenMetricsProvider([this](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = m_dpi;
            m.geometry = m.available = QRect(0, 0, 3840, 2160);
            return m;
        });
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
    }

    void cleanupTestCase() { delete m_main; }

    // Back to factor 1 before each test, so the 1.5 row of lineHeight does not carry into later
    // tests.
    void init() { setFactor(1.0f); }

    // Entries starting with a root, a drive or a double backslash are cut to the part after the
    // last separator of either kind; text without such a start, like a title with a slash, stays
    // whole; a trailing separator gives an empty name.
    void entries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unix path") << "/home/u/Videos/clip.mp4" << "clip.mp4";
        QTest::newRow("windows path") << "D:\\Videos\\clip.mp4" << "clip.mp4";
        QTest::newRow("mixed separators") << "C:/Users\\u/Videos\\clip one.mkv" << "clip one.mkv";
        QTest::newRow("root backslash") << "\\\\server\\share\\a.mp3" << "a.mp3";
        QTest::newRow("title with a slash") << "AC/DC Live" << "AC/DC Live";
        QTest::newRow("title with a slash and digits") << "24/7 radio" << "24/7 radio";
        QTest::newRow("title with a backslash") << "a\\b" << "a\\b";
        QTest::newRow("bare name") << "clip.mp4" << "clip.mp4";
        QTest::newRow("trailing separator") << "/home/u/Videos/" << "";
        QTest::newRow("trailing backslash") << "D:\\Videos\\" << "";
    }
    void entries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        QCOMPARE(FileListDialog::shownName(entry), shown);
        // The second entry checks that names follow one per line after the empty first line.
        FileListDialog dialog("Title", kText, {entry, "x.mp4"}, false, nullptr);
        QCOMPARE(shownLines(dialog), (QStringList{shown, "x.mp4"}));
        // Even for rows whose name is empty, the text still begins with the empty first line.
        QVERIFY(dialog.form()->fileList->toPlainText().startsWith('\n'));
    }

    void emptyListShowsOnlyTheFirstLine()
    {
        FileListDialog dialog("Title", kText, {}, false, nullptr);
        // With no entries only the first line's newline is left.
        QCOMPARE(dialog.form()->fileList->toPlainText(), QStringLiteral("\n"));
    }

    void sliderFollowsTheLength_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("visible");
        QTest::newRow("3 names") << 3 << false;
        QTest::newRow("300 names") << 300 << true;
    }
    // The slider shows only when the list overflows; its range copies the scroll bar's and it
    // starts at the top. Visibility is awaited because it settles after layout.
    void sliderFollowsTheLength()
    {
        QFETCH(int, count);
        QFETCH(bool, visible);
        FileListDialog dialog("Title", kText, names(count), false, nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = dialog.form()->fileList->verticalScrollBar();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.form()->vSlider->isVisible(), visible, Waits::events());
        QCOMPARE(dialog.form()->vSlider->maximum(), bar->maximum());
        QCOMPARE(dialog.form()->vSlider->minimum(), bar->minimum());
        QCOMPARE(dialog.form()->vSlider->value(), 0);
        dialog.close();
    }

    void sliderAndListMoveTogether()
    {
        FileListDialog dialog("Title", kText, names(300), false, nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Ui::FileListDialog* ui = dialog.form();
        QScrollBar* bar = ui->fileList->verticalScrollBar();
        QTRY_VERIFY_WITH_TIMEOUT(ui->vSlider->isVisible(), Waits::events());
        // A range above 1000 keeps page, end and drag positions clearly apart.
        QVERIFY(bar->maximum() > 1000);

        // Keys on the list move the slider.
        ui->fileList->setFocus();
        QTest::keyClick(ui->fileList, Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QCOMPARE(ui->vSlider->value(), bar->value());
        QTest::keyClick(ui->fileList, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(ui->vSlider->value(), bar->maximum());
        QTest::keyClick(ui->fileList, Qt::Key_Home);
        QCOMPARE(ui->vSlider->value(), 0);

        // Dragging the slider's handle from the top to the bottom moves the list all the way.
        QSlider* s = ui->vSlider;
        const QPoint top(s->width() / 2, 5);
        // Press near the top, drag down in 20 px steps and overshoot the bottom by 30 px; the list
        // must follow during the drag, before the release.
        sendMouse(s, QEvent::MouseButtonPress, top, Qt::LeftButton);
        for (int y = 20; y <= s->height(); y += 20)
            sendMouse(s, QEvent::MouseMove, QPoint(top.x(), y), Qt::LeftButton);
        sendMouse(s, QEvent::MouseMove, QPoint(top.x(), s->height() + 30), Qt::LeftButton);
        QCOMPARE(bar->value(), s->value());
        sendMouse(s, QEvent::MouseButtonRelease, QPoint(top.x(), s->height() + 30), Qt::NoButton);
        QCOMPARE(s->value(), s->maximum());
        QCOMPARE(bar->value(), bar->maximum());

        // The wheel over the list moves list and slider.
        const int before = bar->value();
        // A vertical angle delta of +120, one wheel notch, scrolls up from the bottom, so the
        // value must drop and the slider follow.
        QWheelEvent wheel(QPointF(50, 50), ui->fileList->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ui->fileList->viewport(), &wheel);
        QVERIFY(bar->value() < before);
        QCOMPARE(s->value(), bar->value());
        dialog.close();
    }

    void answers_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // Only continue on the choice page answers 1; close and cancel answer 0 on either page.
        QTest::newRow("warning, close") << false << "btn_close" << 0;
        QTest::newRow("choice, continue") << true << "btn_continue" << 1;
        QTest::newRow("choice, cancel") << true << "btn_cancel" << 0;
        QTest::newRow("choice, close") << true << "btn_close" << 0;
    }
    void answers()
    {
        QFETCH(bool, choose);
        QFETCH(QString, button);
        QFETCH(int, result);
        FileListDialog dialog("Title", kText, names(2), choose, nullptr);
        Ui::FileListDialog* ui = dialog.form();
        QCOMPARE(ui->stackedWidget->currentWidget(), choose ? ui->page_choose : ui->page_warning);
        bool escapeKept = false;
        whenRunning(&dialog, [&] {
            // Neither Escape nor the window manager's close ends it.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.windowHandle()->close();
            escapeKept = dialog.isVisible();
            if (!choose) {
                // The warning page offers no button but the close button.
                QVERIFY(!ui->btn_continue->isVisible());
                QVERIFY(!ui->btn_cancel->isVisible());
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), result);
        QVERIFY(escapeKept);
        QVERIFY(!dialog.isVisible());
    }

    void textsFillTheirPages()
    {
        FileListDialog warning("Failed", kText, names(1), false, nullptr);
        QCOMPARE(warning.form()->lab_title->text(), QStringLiteral("Failed"));
        // In choice mode the given text goes to lab_choose; label_warning keeps the form's own
        // text with its %1 unfilled.
        FileListDialog choice("Pick", "Go on?", names(1), true, nullptr);
        QCOMPARE(choice.form()->lab_choose->text(), QStringLiteral("Go on?"));
        // The warning label keeps its own text in the choice mode.
        QVERIFY(choice.form()->label_warning->text().startsWith("<p style='line-height:%1px'>Something went wrong"));
    }

    void lineHeight_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("listLine");
        QTest::newRow("1") << 1.0f << 20 << 24;
        QTest::newRow("1.5") << 1.5f << 30 << 36;
    }
    // At factor f the dialog is its 888 by 590 base size times f, e.g. 1332 by 885 at 1.5; the
    // label's line height is 20 × f and the list's fixed line height 24 × f.
    void lineHeight()
    {
        QFETCH(float, factor);
        QFETCH(int, height);
        QFETCH(int, listLine);
        setFactor(factor);
        FileListDialog dialog("Title", kText, names(3), false, nullptr);
        dialog.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(qRound(888 * factor), qRound(590 * factor)));
        QCOMPARE(dialog.form()->label_warning->text(),
                 QStringLiteral("<p style='line-height:%1px'>Something failed.</p>").arg(height));
        const QTextBlock block = dialog.form()->fileList->document()->lastBlock();
        // The last block is the last name's line; its height is fixed rather than proportional.
        QCOMPARE(int(block.blockFormat().lineHeight()), listLine);
        QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        // Slider margins stay 1 px and the radius 2 px at every factor.
        const QString style = dialog.form()->vSlider->styleSheet();
        // Margins and radius are written unscaled into the style sheet, even at 1.5.
        QVERIFY(style.contains("margin:0px 1px;"));
        QVERIFY(style.contains("margin:0px -1px;"));
        QVERIFY(style.contains("border-radius:2px;"));
        dialog.close();
    }
};

QTEST_MAIN(TestFileListDialog)
#include "tst_filelistdialog.moc"
