/*
 * Tests the track chooser popup and the download format chooser that a download row opens. Rows
 * are built by box() or by a row's track button. Their callbacks are plain functions that answer
 * from the global script g and log each question into g.asked. init() resets g and the scripted
 * engine before every test and data row. Each test pops the chooser up, clicks buttons or names or
 * calls its scroll slots directly, then checks tick states, balloon text, the logged questions and
 * visibility. Many tests also wait on a QPointer to confirm that a hidden popup is deleted.
 */
#include "DialogAnswerer.h"
#include "ScreenScale.h"
#include "ScriptedEngine.h"
#include "TempFolderRecord.h"
#include "TextFit.h"

#include "ui_mediadlitemform.h"
#include "ui_trackdropdownbox.h"
#include "ui_trackitem.h"

#include "gui/common/CToolTip.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/CUxDlTracksListBox.h"
#include "gui/main/CUxTrackItem.h"
#include "gui/main/CUxTracksListBox.h"
#include "gui/main/cnorvideodlitem.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

namespace {

// What the callbacks answer and what they were asked; plain functions have
// no context, as for the program's own owners.
struct Script
{
    // Answer of checkHandler; false refuses every tick or untick.
    bool check = true;
    // Returned by modeQuery.
    int mode = -1;
    // Returned by refusalQuery; multiChoice_data pairs these codes with the balloon each one
    // shows.
    int refusal = 0;
    // Answer of switchHandler, and also decides whether Mode::handler in subStreamModeButton
    // accepts.
    bool sw = true;
    // Returned by replaceQuery; true lets a refused tick take over another ticked row.
    bool replace = false;
    // Log of questions in call order, compared whole or counted by the tests.
    QStringList asked;
} g;

// Logs the question before answering; a bool argument formats as 1 or 0, so a tick of row 2 logs
// "check(2,1)".
bool checkHandler(int index, bool checked)
{
    g.asked << QStringLiteral("check(%1,%2)").arg(index).arg(checked);
    return g.check;
}
// Takes no row, so every row gets the same answer.
int modeQuery()
{
    return g.mode;
}
int refusalQuery()
{
    return g.refusal;
}
// Logs "switch(index)" so switchByName can check that exactly one switch was asked for.
bool switchHandler(int index)
{
    g.asked << QStringLiteral("switch(%1)").arg(index);
    return g.sw;
}
bool replaceQuery()
{
    return g.replace;
}

// Builds one format of a task; only the format name and file size vary, which keeps the chooser's
// rows equal in resolution and container.
DownloadMedia media(const QString& format, const QString& size)
{
    DownloadMedia m;
    m.format = format;
    m.resolution = QStringLiteral("1280x720");
    m.fileSize = size;
    m.tarExt = QStringLiteral("mp4");
    return m;
}

}

class TstTrackChooser : public QObject
{
    Q_OBJECT
    std::unique_ptr<QUxListWidget> m_list;

    // Builds an unshown popup of rows named "Track i", with only row ticked checked. Without
    // callbacks all five handlers are null, which missingCallbacksRefuse uses to test the refusal
    // path. setItemCount comes before the rows are added, and the anchor (200,150) is where
    // sizesItsRows expects the panel's top-left corner.
    static CUxTracksListBox* box(int rows, int ticked = 0, bool withCallbacks = true)
    {
        auto* b = withCallbacks ? new CUxTracksListBox(checkHandler, modeQuery, refusalQuery, switchHandler, replaceQuery, nullptr, 0)
                                : new CUxTracksListBox(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
        b->setItemCount(rows);
        for (int i = 0; i < rows; ++i)
            b->addItem(new CUxTrackItem(QStringLiteral("Track %1").arg(i), i == ticked, i, b, -1));
        b->setAnchor(QPoint(200, 150));
        return b;
    }
    // The row's tick button, which is where a click ticks or unticks.
    static QPushButton* button(CUxTracksListBox* b, int index) { return b->trackItem(index)->form()->pushButton; }

    // A row's download task with three formats.
    static DownloadItem task(const QString& path)
    {
        // Three formats sized 1.0MB, 2.0MB and 3.0MB with index 0 chosen, so the chooser opens
        // with row 0 ticked; the path keeps each task's url distinct.
        DownloadItem t;
        t.title = QStringLiteral("Title");
        t.url = QStringLiteral("http://fake.example") + path;
        t.medias = {media(QStringLiteral("mp4"), QStringLiteral("1.0MB")), media(QStringLiteral("webm"), QStringLiteral("2.0MB")),
                    media(QStringLiteral("m4a"), QStringLiteral("3.0MB"))};
        t.setChosenMediaIndex(0);
        return t;
    }

private slots:
    // One list widget is the parent of every download row for the whole run, so the rows in the
    // format tests have somewhere to live.
    void initTestCase() { m_list.reset(new QUxListWidget); }
    void init()
    {
        // Every test and data row starts with the default answers, an empty question log and a
        // fresh engine log.
        g = Script();
        ScriptedEngine::reset();
    }

    // A name is sized and elided in the font its label paints with: a
    // plain font of the family, at design size, measured it narrower.
    void namesShowWhole_data()
    {
        // Each scale factor is tried once with no width cap (-1) and once capped at 150, so the
        // name must show whole in the first case and elided in the second, never clipped.
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxWidth");
        const QString name = QStringLiteral("Deutsch (Deutschland) - Hörfilm für Blinde und Sehbehinderte");
        for (double f : {1.0, 1.0417, 1.25, 1.75}) {
            QTest::addRow("%.3f, whole", f) << f << name << -1;
            QTest::addRow("%.3f, elided", f) << f << name << 150;
        }
    }
    void namesShowWhole()
    {
        QFETCH(double, factor);
        QFETCH(QString, name);
        QFETCH(int, maxWidth);
        // The scale applies only while this object lives, that is, for this data row.
        const ScreenScale scale(static_cast<float>(factor));
        // Starts empty so the one row can be added with the data row's width cap.
        QPointer<CUxTracksListBox> b = box(0);
        b->setItemCount(1);
        b->addItem(new CUxTrackItem(name, true, 0, b, maxWidth));
        b->popup(-1);
        QVERIFY(QTest::qWaitForWindowExposed(b));
        // An empty finding list means every label's text is either whole or properly elided.
        const QList<TextFit::Finding> found = TextFit::clippedTexts(b);
        QVERIFY2(found.isEmpty(), qPrintable(TextFit::describe(found)));
        b->hide();
        // The hidden popup must delete itself, which nulls the QPointer.
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
    }

    void sizesItsRows_data()
    {
        QTest::addColumn<int>("rows");
        // Twenty rows fit exactly; the twenty-first needs a scroll bar.
        QTest::newRow("20 rows, no scroll bar") << 20;
        QTest::newRow("21 rows, scroll bar") << 21;
    }
    void sizesItsRows()
    {
        QFETCH(int, rows);
        QPointer<CUxTracksListBox> b = box(rows);
        b->popup(-1);
        QUxListWidget* list = b->listWidget();
        int rowWidth = 0;
        // The list must be as wide as its widest row.
        for (int i = 0; i < rows; ++i)
            rowWidth = qMax(rowWidth, b->trackItem(i)->layoutRow());
        const int extra = rows > 20 ? CUxTracksListBox::kScrollBarRoom : 0;
        // The visible height is capped at 20 rows of 20 pixels plus 19 gaps, for both data rows;
        // with a spacing of 2 that is 400 + 38 = 438.
        const int height = 20 * 20 + 19 * list->itemSpacing();
        // Scroll bar room is added to the width only when there are more than 20 rows.
        QCOMPARE(list->baseSize(), QSize(rowWidth + extra, height));
        // The popup adds 56 pixels on each axis around the list.
        QCOMPARE(b->size(), QSize(56 + rowWidth + extra, height + 56));
        QCOMPARE(b->panel()->mapToGlobal(QPoint(0, 0)), QPoint(200, 150));
        // A scroll range exists only when rows overflow the 20 visible ones.
        QCOMPARE(list->scrollMaximum() > 0, rows > 20);
        b->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
    }

    void outsideReleaseHidesAndDeletes()
    {
        QPointer<CUxTracksListBox> b = box(3);
        b->popup(-1);
        // A click inside the panel must leave the popup open.
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->panel()->geometry().center());
        QVERIFY(b->isVisible());
        // A release at (3,3) lies outside the panel and closes the popup.
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(!b->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
    }

    // The base decisions, several ticks allowed.
    void multiChoice_data()
    {
        // For rows that tick, the click lands on row 1, which starts unticked; for rows that
        // untick, it lands on row 0.
        QTest::addColumn<bool>("tick");      // the click ticks (else unticks row 0)
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("endsTicked");
        QTest::addColumn<QString>("balloon");
        QTest::newRow("tick accepted") << true << true << 0 << true << "";
        QTest::newRow("untick accepted") << false << true << 0 << false << "";
        QTest::newRow("untick refused") << false << false << 0 << true << "Must choose at lest one track!";
        // The refusal rows set a reason code that picks the balloon text, and the unknown code 9
        // shows no balloon at all.
        QTest::newRow("too many tracks") << true << false << 0 << false << "The chosen track has been beyond the number limit!";
        QTest::newRow("embedded subtitles") << true << false << 2 << false << "The chosen embedded subtitle has been beyond the number limit!";
        QTest::newRow("external subtitles") << true << false << 3 << false << "The chosen external subtitle has been beyond the number limit!";
        QTest::newRow("unknown track") << true << false << 4 << false << "Can not choose an unknown track!";
        QTest::newRow("picture subtitle") << true << false << 6 << false << "Not support the external picture subtitle!";
        QTest::newRow("other reason") << true << false << 9 << false << "";
    }
    void multiChoice()
    {
        QFETCH(bool, tick);
        QFETCH(bool, accepted);
        QFETCH(int, refusal);
        QFETCH(bool, endsTicked);
        QFETCH(QString, balloon);
        g.check = accepted;
        g.refusal = refusal;
        QPointer<CUxTracksListBox> b = box(3);
        b->popup(-1);
        // box(3) ticks row 0 only, so row 1 is the one to tick and row 0 the one to untick.
        const int index = tick ? 1 : 0;
        QTest::mouseClick(button(b, index), Qt::LeftButton);
        // Exactly one question is asked, carrying the state the click asked for.
        QCOMPARE(g.asked, QStringList{QStringLiteral("check(%1,%2)").arg(index).arg(tick)});
        if (accepted) {
            QCOMPARE(button(b, index)->isChecked(), endsTicked);
        } else {
            // The refused click shows first, then returns.
            QCOMPARE(button(b, index)->isChecked(), tick);
            // The refused state is put back after a delay, not at once.
            QTRY_COMPARE_WITH_TIMEOUT(button(b, index)->isChecked(), endsTicked, kWaitMs);
        }
        // An empty string stands for no balloon.
        QCOMPARE(b->currentTip() ? b->currentTip()->text() : QString(), balloon);
        QVERIFY(b->isVisible());
        b->hide();
    }

    // The check callback refuses with code 1 while replacement is allowed, so a tick of row 2
    // unticks row 0 and asks again; that second question is also refused, and row 2 is then
    // returned to unticked.
    void replacingUnticksTheOtherRow()
    {
        g.check = false;
        g.refusal = 1;
        g.replace = true;
        QPointer<CUxTracksListBox> b = box(3, 0);
        b->popup(-1);
        QTest::mouseClick(button(b, 2), Qt::LeftButton);
        // Row 0 gave way; each pass asks again until no other row is ticked.
        QVERIFY(!button(b, 0)->isChecked());
        QCOMPARE(g.asked.count(QStringLiteral("check(2,1)")), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!button(b, 2)->isChecked(), kWaitMs);
        b->hide();
    }

    // With null callbacks, a tick is refused without any reason code, and a click on an unticked
    // row's name shows the switch balloon while the popup stays open.
    void missingCallbacksRefuse()
    {
        QPointer<CUxTracksListBox> b = box(3, 0, false);
        b->popup(-1);
        QTest::mouseClick(button(b, 1), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!button(b, 1)->isChecked(), kWaitMs);
        // No reason: no balloon.
        QVERIFY(!b->currentTip());
        QTest::mouseClick(b->trackItem(2)->form()->TrackNameLab, Qt::LeftButton);
        QVERIFY(b->isVisible());
        QCOMPARE(b->currentTip()->text(), QStringLiteral("Cannot switch to unselected item!"));
        b->hide();
    }

    // An accepted switch by a name click closes the popup and deletes it.
    void switchByName()
    {
        QPointer<CUxTracksListBox> b = box(3);
        b->popup(-1);
        QTest::mouseClick(b->trackItem(2)->form()->TrackNameLab, Qt::LeftButton);
        QCOMPARE(g.asked, QStringList{QStringLiteral("switch(2)")});
        QVERIFY(!b->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
    }

    // Two refused clicks in a row: the second balloon must be a new one, and the first must be
    // deleted rather than left on screen.
    void secondBalloonReplacesTheFirst()
    {
        g.check = false;
        QPointer<CUxTracksListBox> b = box(3);
        b->popup(-1);
        QTest::mouseClick(button(b, 1), Qt::LeftButton);
        QPointer<CToolTipText> first = b->currentTip();
        QVERIFY(first);
        QTest::mouseClick(button(b, 2), Qt::LeftButton);
        QPointer<CToolTipText> second = b->currentTip();
        QVERIFY(second && second != first);
        QTRY_VERIFY_WITH_TIMEOUT(!first, kWaitMs);
        QVERIFY(second->isVisible());
        b->hide();
    }

    // The re-tick and the balloon's end must not reach a popup (or row)
    // that is gone; AddressSanitizer builds catch it.
    void hidingDuringAPendingReturnIsClean()
    {
        // A refused untick leaves both a pending re-tick and a balloon timeout. Hiding the popup
        // and then waiting twice the return delay lets those timers fire after the popup is gone.
        g.check = false;
        QPointer<CUxTracksListBox> b = box(3);
        b->popup(-1);
        QTest::mouseClick(button(b, 0), Qt::LeftButton);
        QPointer<CToolTipText> tip = b->currentTip();
        b->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
        QTest::qWait(CUxTracksListBox::kReturnDelayMs * 2);
        QTRY_VERIFY_WITH_TIMEOUT(!tip, kWaitMs);
    }

    // Mode::handler logs its question. When g.sw is false it refuses with reason 6; otherwise it
    // accepts and moves row 1 to mode 0.
    void subStreamModeButton()
    {
        struct Mode
        {
            static bool handler(int index, int target, int* reason, int* otherIndex, int* otherMode)
            {
                g.asked << QStringLiteral("mode(%1,%2)").arg(index).arg(target);
                if (!g.sw) {
                    *reason = 6;
                    return false;
                }
                *otherIndex = 1;
                *otherMode = 0;
                return true;
            }
        };
        // Built by hand because the rows are sub-stream items, each carrying its own mode handler
        // and starting mode, 0 for a and 1 for c.
        QPointer<CUxTracksListBox> b = new CUxTracksListBox(checkHandler, modeQuery, refusalQuery, switchHandler, replaceQuery, nullptr, 0);
        auto* a = new CUxSubStreamTrackItem(QStringLiteral("sub a"), true, 0, b, -1, &Mode::handler, 0);
        auto* c = new CUxSubStreamTrackItem(QStringLiteral("sub b"), true, 1, b, -1, &Mode::handler, 1);
        b->addItem(a);
        b->addItem(c);
        b->popup(-1);
        // Mode 0 shows "S" and mode 1 shows "H".
        QCOMPARE(a->modeButton()->text(), QStringLiteral("S"));
        QTest::mouseClick(a->modeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(a->mode(), 1, kWaitMs);
        QCOMPARE(a->modeButton()->text(), QStringLiteral("H"));
        // c started in mode 1 and was moved to 0 through the handler's otherIndex and otherMode
        // outputs.
        QCOMPARE(c->mode(), 0);
        g.sw = false;
        QTest::mouseClick(a->modeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(b->currentTip(), kWaitMs);
        QCOMPARE(b->currentTip()->text(), QStringLiteral("External picture subtitle is not supported!"));
        // A refused switch leaves the mode as it was.
        QCOMPARE(a->mode(), 1);
        // A click whose step is still queued when the popup goes.
        QTest::mouseClick(a->modeButton(), Qt::LeftButton);
        // Hiding while the third click's step is still queued must not reach the deleted popup.
        b->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!b, kWaitMs);
    }

    void scrollSlots()
    {
        // Forty rows overflow the 20 visible ones, so there is a scroll range.
        QPointer<CUxTracksListBox> b = box(40);
        b->popup(-1);
        QUxListWidget* list = b->listWidget();
        QVERIFY(list->scrollMaximum() > 0);
        QCOMPARE(list->scrollValue(), 0);
        b->onClicked(CUxTracksListBox::BtnDown);
        // A click on the down button scrolls one row plus its gap.
        QTRY_COMPARE_WITH_TIMEOUT(list->scrollValue(), list->itemSpacing() + 20, kWaitMs);
        // A short press steps once, and its release counts once.
        const int v = list->scrollValue();
        b->onPressed(CUxTracksListBox::BtnDown);
        b->onReleased(CUxTracksListBox::BtnDown);
        b->onReleased(CUxTracksListBox::BtnDown);
        // One short press moves 20 pixels, and the extra release adds nothing.
        QCOMPARE(list->scrollValue(), v + 20);
        // A held button repeats until it is let go.
        b->onPressed(CUxTracksListBox::BtnUp);
        QTRY_VERIFY_WITH_TIMEOUT(list->scrollValue() <= v - 20, kWaitMs);
        b->onReleased(CUxTracksListBox::BtnUp);
        // The repeat ended with the release.
        for (QTimer* t : b->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY(!t->isActive());
        // Never above the top.
        for (int i = 0; i < 10; ++i) {
            b->onPressed(CUxTracksListBox::BtnUp);
            b->onReleased(CUxTracksListBox::BtnUp);
        }
        // Ten up steps from a small offset clamp at the top rather than going negative.
        QCOMPARE(list->scrollValue(), 0);
        b->hide();
    }

    // ----- the download format chooser on a row

    void formatChooserOnARow_data()
    {
        QTest::addColumn<QString>("action");     // "name" or "tick"
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("progress");
        // "btn_0" accepts the message box and "btn_1" declines it.
        QTest::addColumn<QString>("answer");     // the question's button; empty: none asked
        QTest::addColumn<int>("chosen");
        // -1 checks the popup only if the question left it visible.
        QTest::addColumn<int>("open");           // 1 open, 0 closed, -1 as the question left it
        QTest::addColumn<QString>("balloon");
        QTest::newRow("name switches and closes") << "name" << 2 << 0 << "" << 2 << 0 << "";
        QTest::newRow("name of the chosen does nothing") << "name" << 0 << 0 << "" << 0 << 1 << "";
        QTest::newRow("tick switches and stays") << "tick" << 1 << 0 << "" << 1 << 1 << "";
        QTest::newRow("untick the chosen is refused") << "tick" << 0 << 0 << "" << 0 << 1 << "Must choose at lest one track!";
        // The message box may take the popup away; the task decides.
        QTest::newRow("question accepted") << "tick" << 2 << 30 << "btn_0" << 2 << -1 << "";
        QTest::newRow("question declined") << "tick" << 2 << 30 << "btn_1" << 0 << -1
                                           << "The chosen track has been beyond the number limit!";
        QTest::newRow("question declined by name") << "name" << 1 << 30 << "btn_1" << 0 << -1 << "";
    }
    void formatChooserOnARow()
    {
        QFETCH(QString, action);
        QFETCH(int, index);
        QFETCH(int, progress);
        QFETCH(QString, answer);
        QFETCH(int, chosen);
        QFETCH(int, open);
        QFETCH(QString, balloon);
        // A row for a three-format task with format 0 chosen; progress is set before the chooser
        // opens.
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/f")), true);
        row.setProgress(progress);
        QTest::mouseClick(row.mediaForm()->btnTrack, Qt::LeftButton);
        // The row opens the chooser as a static pointer, together with the row it belongs to.
        QPointer<CUxDlTracksListBox> chooser = CNorVideoDlItem::trackChooser;
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(CNorVideoDlItem::trackChooserRow.data(), &row);
        // The panel opens just below the track button's bottom-left corner.
        QCOMPARE(chooser->panel()->mapToGlobal(QPoint(0, 0)),
                 row.mediaForm()->btnTrack->mapToGlobal(QPoint(0, row.mediaForm()->btnTrack->height())));
        QVERIFY(button(chooser, 0)->isChecked());
        // The answer is registered before the click because the modal question opens during it.
        DialogAnswerer answerer;
        if (!answer.isEmpty())
            answerer.press("MsgDialog", answer);
        if (action == QLatin1String("name"))
            QTest::mouseClick(chooser->trackItem(index)->form()->TrackNameLab, Qt::LeftButton);
        else
            QTest::mouseClick(button(chooser, index), Qt::LeftButton);
        // Fails if an expected question never came.
        QVERIFY(answerer.allAnswered());
        QCOMPARE(row.downloadItem()->chosenMediaIndex(), chosen);
        if (open == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(!chooser, kWaitMs);
        } else if (open == 1 || (chooser && chooser->isVisible())) {
            QVERIFY(chooser->isVisible());
            for (int i = 0; i < 3; ++i)
                QTRY_COMPARE_WITH_TIMEOUT(button(chooser, i)->isChecked(), i == chosen, kWaitMs);
            QCOMPARE(chooser->currentTip() ? chooser->currentTip()->text() : QString(), balloon);
            chooser->hide();
        }
        // A change of format resets progress, re-queues the task in the engine and relabels the
        // format in upper case; otherwise progress and the engine log stay untouched.
        if (chosen != 0) {
            QCOMPARE(row.progress(), 0);
            QVERIFY(ScriptedEngine::calls().contains(QStringLiteral("addDownloadingItems(1)")));
            QCOMPARE(row.mediaForm()->labFormat->text(), chosen == 1 ? QStringLiteral("WEBM") : QStringLiteral("M4A"));
        } else {
            QCOMPARE(row.progress(), progress);
            QVERIFY(!ScriptedEngine::calls().contains(QStringLiteral("addDownloadingItems(1)")));
        }
    }

    // A task the engine holds keeps its format and its partial data.
    void pendingTaskKeepsItsFormat()
    {
        // The temporary output folder and the temp folder inside it are removed when dir goes out
        // of scope.
        QTemporaryDir dir;
        // The task's temp folder sits in its output folder, as the engine makes it.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(dir.path()));
        DownloadItem t = task(QStringLiteral("/q"));
        CNorVideoDlItem row(m_list.get(), t, true);
        const QString temp = dir.filePath(QStringLiteral("temp_q"));
        QVERIFY(QDir().mkpath(temp));
        // Ties the task to its temp folder, so that a format change can remove that folder.
        QVERIFY(TempFolderRecord::adopt(*row.downloadItem(), temp));
        row.downloadItem()->setProgress(30);
        row.setProgress(30);
        // While the engine holds the task, a format change is refused without any question.
        ScriptedEngine::setDownloadPending(row.downloadItem(), true);
        QTest::mouseClick(row.mediaForm()->btnTrack, Qt::LeftButton);
        QPointer<CUxDlTracksListBox> chooser = CNorVideoDlItem::trackChooser;
        QTest::mouseClick(button(chooser, 1), Qt::LeftButton);   // no question comes
        QCOMPARE(row.downloadItem()->chosenMediaIndex(), 0);
        // The refused change keeps the partial data.
        QVERIFY(QFileInfo(temp).isDir());
        QTRY_VERIFY_WITH_TIMEOUT(!button(chooser, 1)->isChecked(), kWaitMs);
        // No longer held: the question, then the change and the folder goes.
        ScriptedEngine::setDownloadPending(row.downloadItem(), false);
        DialogAnswerer answerer;
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        QTest::mouseClick(button(chooser, 1), Qt::LeftButton);
        QCOMPARE(row.downloadItem()->chosenMediaIndex(), 1);
        QVERIFY(!QFileInfo::exists(temp));
        chooser->hide();
    }

    // Column widths are static and shared by all format popups. The list is their sum plus 36
    // pixels, and a wider text grows a column for every later popup.
    void formatColumnsOnlyGrow()
    {
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/w")), true);
        QTest::mouseClick(row.mediaForm()->btnTrack, Qt::LeftButton);
        QPointer<CUxDlTracksListBox> first = CNorVideoDlItem::trackChooser;
        const int size = CUxDlTrackItem::sizeColumnWidth();
        const int listWidth = first->listWidget()->baseSize().width();
        auto* item = qobject_cast<CUxDlTrackItem*>(first->trackItem(0));
        QCOMPARE(item->sizeText(), QStringLiteral("Size: 1.0MB"));
        QCOMPARE(item->formatText(), QStringLiteral("Format: mp4"));
        QCOMPARE(listWidth, CUxDlTrackItem::formatColumnWidth() + CUxDlTrackItem::resolutionColumnWidth() + size + 36);
        first->hide();

        DownloadItem wide = task(QStringLiteral("/w2"));
        // Only the third format's size text is widened, which is enough to widen the size column.
        wide.medias[2].fileSize = QStringLiteral("1234567.89MB (estimated, roughly)");
        CNorVideoDlItem wideRow(m_list.get(), wide, true);
        QTest::mouseClick(wideRow.mediaForm()->btnTrack, Qt::LeftButton);
        // Opening the popup alone measures the wide text; the popup is hidden right away.
        CNorVideoDlItem::trackChooser->hide();
        QVERIFY(CUxDlTrackItem::sizeColumnWidth() > size);
        const int grown = CUxDlTrackItem::sizeColumnWidth();

        // A later popup of short texts keeps the wide column.
        QTest::mouseClick(row.mediaForm()->btnTrack, Qt::LeftButton);
        QPointer<CUxDlTracksListBox> later = CNorVideoDlItem::trackChooser;
        QCOMPARE(CUxDlTrackItem::sizeColumnWidth(), grown);
        // The short-text row now gets a wider list than before.
        QVERIFY(later->listWidget()->baseSize().width() > listWidth);
        later->hide();
    }
};

// Builds the application and runs each private slot, once per data row where there is one, with
// init before each run.
QTEST_MAIN(TstTrackChooser)
#include "tst_trackchooser.moc"
