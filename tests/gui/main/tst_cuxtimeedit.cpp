/*
 * Drives the popup time editor of a live-stream download row with Qt Test. Each test builds a
 * CNorVideoDlItem on one shared QUxListWidget from a fake live task and opens the editor by
 * clicking the row's start or length button. It then checks what the editor shows, how it closes
 * and what the row makes of the edited time. The tests expect the static
 * CUxTimeEdit::timeEditPopup to point at the newest editor and to be cleared when that editor's
 * row goes. Checks that read the wall clock skip or relax near midnight, where the day could wrap
 * between two readings.
 */
#include "ScriptedEngine.h"

#include "ui_livevideoform.h"

#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/CUxTimeEdit.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QPointer>
#include <QTimeEdit>
#include <QtTest>
#include <memory>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

namespace {

// Builds a live-stream task with exactly one mp4 media, chosen as index 0, so the row has a format
// to offer. The path keeps the title and url of each row distinct.
DownloadItem liveTask(const QString& path)
{
    DownloadItem t;
    t.title = QStringLiteral("Live ") + path;
    t.url = QStringLiteral("http://fake.example") + path;
    t.isLiveStream = true;
    DownloadMedia m;
    m.format = QStringLiteral("mp4");
    m.tarExt = QStringLiteral("mp4");
    t.medias.append(m);
    t.setChosenMediaIndex(0);
    return t;
}

int secondsOfDay(const QTime& t)
{
    // Seconds since midnight with milliseconds dropped. For example, 01:02:03 gives 3600 + 120 + 3
    // = 3723.
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

// Times an edit may be made at without the day wrapping under the test.
bool nearMidnight()
{
    // True after 86400 - 180 = 86220 seconds, that is from 23:57:01 on, which leaves a
    // three-minute margin before the day wraps.
    return secondsOfDay(QTime::currentTime()) > 86400 - 180;
}

}

class TstCUxTimeEdit : public QObject
{
    Q_OBJECT
    std::unique_ptr<QUxListWidget> m_list;

    // iType 0 clicks the start-time button and any other value clicks the length button. The
    // result is whatever editor the row holds afterwards, so a row that opens nothing returns its
    // earlier editor or null.
    CUxTimeEdit* open(CNorVideoDlItem& row, int iType)
    {
        Ui::livevideoform* f = row.liveVideoForm();
        QTest::mouseClick(iType == 0 ? f->btnEditStartTime : f->btnEditDurTime, Qt::LeftButton);
        return row.timeEditor();
    }

private slots:
    // Made once for the whole case; every row in every test is parented on this list.
    void initTestCase() { m_list.reset(new QUxListWidget); }
    // Runs before each test so that no scripted engine state carries over from the previous one.
    void init() { ScriptedEngine::reset(); }

    void editorPreloadsItsLabel_data()
    {
        QTest::addColumn<int>("iType");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");   // empty: the clock
        QTest::newRow("start at once gives the clock") << 0 << QString() << QString();
        // With no label text, the length editor starts at 00:05:00, the same 300-second length
        // that editedTimeApplies finds on a fresh row.
        QTest::newRow("fresh length") << 1 << QString() << QStringLiteral("00:05:00");
        QTest::newRow("ordered start") << 0 << QStringLiteral("23:59:58") << QStringLiteral("23:59:58");
        QTest::newRow("edited length") << 1 << QStringLiteral("01:02:03") << QStringLiteral("01:02:03");
    }
    void editorPreloadsItsLabel()
    {
        QFETCH(int, iType);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        CNorVideoDlItem row(m_list.get(), liveTask(QStringLiteral("/p")), true);
        // The editor sits over this label: labStartTime for a start and labDuration for a length.
        // Setting its text stands for an earlier order or edit.
        QLabel* anchor = iType == 0 ? row.liveVideoForm()->labStartTime : row.liveVideoForm()->labDuration;
        if (!label.isEmpty())
            anchor->setText(label);
        // Read before the editor opens, so the time the editor shows can only be the same or a
        // little later.
        const QTime before = QTime::currentTime();
        CUxTimeEdit* editor = open(row, iType);
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->type(), iType);
        QCOMPARE(editor->timeEditor()->displayFormat(), QStringLiteral("HH:mm:ss"));
        // The editor covers its label, 2 pixels wider and 4 pixels taller.
        QCOMPARE(editor->size(), anchor->size() + QSize(2, 4));
        if (expected.isEmpty()) {
            const int shown = secondsOfDay(editor->timeEditor()->time());
            // Allows 2 seconds between the two clock readings. Near midnight the check is waived,
            // because 23:59:59 and 00:00:00 are 86399 apart in seconds of day.
            QVERIFY2(qAbs(shown - secondsOfDay(before)) <= 2 || nearMidnight(), qPrintable(editor->timeEditor()->time().toString()));
        } else {
            QCOMPARE(editor->timeEditor()->time().toString(QStringLiteral("HH:mm:ss")), expected);
        }
        // Hiding closes the editor without destroying it; the row keeps it, as
        // outsideClickReportsOnce shows.
        editor->hide();
    }

    void secondEditorRemovesTheFirst()
    {
        CNorVideoDlItem a(m_list.get(), liveTask(QStringLiteral("/a")), true);
        CNorVideoDlItem b(m_list.get(), liveTask(QStringLiteral("/b")), true);
        // QPointer turns to null when the editor is destroyed, so the later check can see the
        // first editor go instead of holding a dangling pointer.
        QPointer<CUxTimeEdit> first = open(a, 0);
        QVERIFY(first);
        first->hide();
        QPointer<CUxTimeEdit> second = open(b, 1);
        QVERIFY(second && second != first);
        QCOMPARE(CUxTimeEdit::timeEditPopup.data(), second.data());
        // The first editor goes later rather than inside open(), so the test waits for its
        // QPointer to clear.
        QTRY_VERIFY_WITH_TIMEOUT(!first, kWaitMs);
        QVERIFY(second);
        second->hide();
    }

    void outsideClickReportsOnce()
    {
        CNorVideoDlItem row(m_list.get(), liveTask(QStringLiteral("/o")), true);
        CUxTimeEdit* editor = open(row, 1);
        QSignalSpy hided(editor, &CUxTimeEdit::hided);
        // (-20, -20) is relative to the editor, so the click lands outside its rectangle; that
        // alone must close it.
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isVisible(), kWaitMs);
        // Lets any queued second emission arrive, so a count of 1 proves the editor reports only
        // once.
        QCoreApplication::processEvents();
        QCOMPARE(hided.count(), 1);
        // hided carries the time text and the type; here the untouched length 00:05:00 and type 1.
        QCOMPARE(hided.at(0).at(0).toString(), QStringLiteral("00:05:00"));
        QCOMPARE(hided.at(0).at(1).toInt(), 1);
        // Hidden, not gone: it stays until the next editor or its row.
        QCOMPARE(row.timeEditor(), editor);
    }

    void returnKeysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // A real keypad Enter comes with KeypadModifier, so the test sends both.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void returnKeysClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        CNorVideoDlItem row(m_list.get(), liveTask(QStringLiteral("/k")), true);
        CUxTimeEdit* editor = open(row, 1);
        QSignalSpy hided(editor, &CUxTimeEdit::hided);
        QTest::keyClick(editor->timeEditor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The key is handled synchronously, so the editor is checked at once with no wait.
        QVERIFY(!editor->isVisible());
        QCOMPARE(hided.count(), 1);
        // Another key leaves it open.
        CUxTimeEdit* again = open(row, 1);
        // Key_Up only steps the time section; the editor must stay open.
        QTest::keyClick(again->timeEditor(), Qt::Key_Up);
        QVERIFY(again->isVisible());
        again->hide();
    }

    // What the row makes of an edited time. offset: seconds from now for a
    // start time; a length is taken as written.
    void editedTimeApplies_data()
    {
        QTest::addColumn<int>("iType");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("startNow");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QString>("durationLabel");
        // Data rows: a length is applied as written, 5400 seconds for 01:30:00, while a zero
        // length leaves the default 300. A start at or before now starts at once (state 0,
        // startNow true). A start a minute ahead becomes state 2 with startNow false.
        QTest::newRow("length 01:30:00") << 1 << 0 << "01:30:00" << 0 << true << 5400 << "01:30:00";
        QTest::newRow("zero length keeps the length") << 1 << 0 << "00:00:00" << 0 << true << 300 << "00:05:00";
        QTest::newRow("start this second") << 0 << 0 << "" << 0 << true << 300 << "00:05:00";
        QTest::newRow("start a minute ago") << 0 << -60 << "" << 0 << true << 300 << "00:05:00";
        QTest::newRow("start a minute ahead") << 0 << 60 << "" << 2 << false << 300 << "00:05:00";
    }
    void editedTimeApplies()
    {
        QFETCH(int, iType);
        QFETCH(int, offset);
        QFETCH(QString, length);
        QFETCH(int, state);
        QFETCH(bool, startNow);
        QFETCH(int, duration);
        QFETCH(QString, durationLabel);
        // Skips after 23:57 and before 00:02, because ±60 seconds plus the run time must stay
        // within one day. For example, at 00:00:30 an offset of -60 gives 23:59:30, which would
        // read as a later time.
        if (nearMidnight() || secondsOfDay(QTime::currentTime()) < 120)
            QSKIP("the day wraps under the edit");
        CNorVideoDlItem row(m_list.get(), liveTask(QStringLiteral("/e")), true);
        CUxTimeEdit* editor = open(row, iType);
        // A start time is now plus the row's offset; a length is parsed from the data string in
        // the editor's own format.
        const QTime t = iType == 0 ? QTime::currentTime().addSecs(offset) : QTime::fromString(length, QStringLiteral("HH:mm:ss"));
        editor->timeEditor()->setTime(t);
        // Hiding is what hands the time to the row. The checks follow at once, so the row applies
        // it synchronously.
        editor->hide();
        Ui::livevideoform* f = row.liveVideoForm();
        QCOMPARE(row.liveControlState(), state);
        QCOMPARE(row.downloadItem()->startNow, startNow);
        QCOMPARE(row.downloadItem()->duration, duration);
        QCOMPARE(f->labDuration->text(), durationLabel);
        QCOMPARE(f->btnContrl->text(), CNorVideoDlItem::controlText(state));
        // Only an ordered start (state 2) shows the chosen time and stores it in startTime.
        // Otherwise the label falls back to currentTimeText().
        if (state == 2) {
            QCOMPARE(f->labStartTime->text(), t.toString(QStringLiteral("HH:mm:ss")));
            QCOMPARE(row.downloadItem()->startTime.toString(), t.toString());
        } else {
            QCOMPARE(f->labStartTime->text(), CNorVideoDlItem::currentTimeText());
        }
    }

    void doubleClickOnALabelOpens()
    {
        CNorVideoDlItem row(m_list.get(), liveTask(QStringLiteral("/d")), true);
        // A double-click on the length label opens the length editor, the same as the button does.
        QTest::mouseDClick(row.liveVideoForm()->labDuration, Qt::LeftButton);
        QVERIFY(row.timeEditor());
        QCOMPARE(row.timeEditor()->type(), 1);
        row.timeEditor()->hide();
    }

    void noEditorWhileRecordingOrOrdered()
    {
        if (nearMidnight())
            QSKIP("the day wraps under the order");
        CNorVideoDlItem recording(m_list.get(), liveTask(QStringLiteral("/r")), true);
        // Once the row is recording, popUpTimeEdit opens nothing for either type.
        recording.onDownStarted();
        recording.popUpTimeEdit(0);
        recording.popUpTimeEdit(1);
        QVERIFY(!recording.timeEditor());

        CNorVideoDlItem ordered(m_list.get(), liveTask(QStringLiteral("/q")), true);
        CUxTimeEdit* editor = open(ordered, 0);
        // 90 seconds ahead makes an ordered start (state 2). This is why the test skips near
        // midnight, where +90 seconds would cross into the next day.
        editor->timeEditor()->setTime(QTime::currentTime().addSecs(90));
        editor->hide();
        QCOMPARE(ordered.liveControlState(), 2);
        QTest::mouseClick(ordered.liveVideoForm()->btnContrl, Qt::LeftButton);
        QCOMPARE(ordered.liveControlState(), 3);
        QPointer<CUxTimeEdit> old = ordered.timeEditor();
        // While the order stands (state 3), a double-click opens no new editor; the row keeps its
        // old one.
        QTest::mouseDClick(ordered.liveVideoForm()->labStartTime, Qt::LeftButton);
        QCOMPARE(ordered.timeEditor(), old.data());
        // Start now is refused as well while the order stands.
        ordered.on_btnRevertStartTime_clicked();
        QCOMPARE(ordered.liveControlState(), 3);
    }

    // The editor hides as it goes with its row; the half-destroyed row must
    // not hear of it.
    void rowGoesWithItsEditorOpen()
    {
        // Made on the heap so the row can be deleted while its editor is still visible.
        auto* row = new CNorVideoDlItem(m_list.get(), liveTask(QStringLiteral("/g")), true);
        QPointer<CUxTimeEdit> editor = open(*row, 1);
        QVERIFY(editor && editor->isVisible());
        // Deleting the row destroys the editor at once and clears the static popup pointer.
        delete row;
        QVERIFY(!editor);
        QVERIFY(!CUxTimeEdit::timeEditPopup);
    }
};

QTEST_MAIN(TstCUxTimeEdit)
#include "tst_cuxtimeedit.moc"
