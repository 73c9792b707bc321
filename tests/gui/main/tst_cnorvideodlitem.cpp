/*
 * Tests the download-list row CNorVideoDlItem: which of its two forms it builds (ordinary or
 * live), the texts it fills in, what it shows for each finish code, the pulsing percentage colour,
 * room for the scroll bar, the skip cover, and the order in which a download's signals reach it.
 * initTestCase sets up one temporary folder environment with fake download scripts and one shared
 * list that most rows use as parent. play drives a row through a short script of steps, and looks
 * records everything a user would see, so a row whose form was built late can be compared with one
 * built at once. The last two tests run real downloads through Youtube::instance() against the
 * fake scripts and wait up to kWaitMs.
 */
#include "EngineTestEnv.h"
#include "FakeScripts.h"

#include "ui_livevideoform.h"
#include "ui_mediadlitemform.h"

#include "function/Youtube/Youtube.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QPointer>
#include <QtTest>
#include <atomic>
#include <memory>
#include <thread>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(30000);

// QtTest runs the private slots in declaration order on one fixture, so m_root, m_f and m_list set
// up in initTestCase stay shared by every later slot.
class TstCNorVideoDlItem : public QObject
{
    Q_OBJECT
private:
    // Root of the test environment; its path is also used at the end to check that no download
    // processes are left running under it.
    QTemporaryDir m_root;
    // Folder set returned by EngineTestEnv::setUp; installFake needs it to place the fake scripts.
    EngineTestEnv::Folders m_f;
    // Shared parent for rows built on the stack; those rows are destroyed at the end of their own
    // test, before this list.
    std::unique_ptr<QUxListWidget> m_list;

    // Builds a task with exactly one mp4 format, chosen at index 0. mediaDuration 3725 s is 1 h 2
    // min 5 s, which the ordinary row must show as 01:02:05. The title is "Title " plus the path,
    // so a path of /w gives "Title /w".
    static DownloadItem task(const QString& path, bool live = false)
    {
        DownloadItem t;
        t.title = QStringLiteral("Title ") + path;
        t.url = QStringLiteral("http://fake.example") + path;
        t.isLiveStream = live;
        t.mediaDuration = 3725;
        DownloadMedia m;
        m.formatID = QStringLiteral("18");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.format = QStringLiteral("mp4");
        m.resolution = QStringLiteral("1280x720");
        m.fileSize = QStringLiteral("12.30MB");
        t.medias.append(m);
        // Selects the only format; infoTextsArePlainAndSafe uses setChosenMediaIndexRaw to push
        // the index past it.
        t.setChosenMediaIndex(0);
        return t;
    }

    // Plain substring test, so an image name passes wherever it appears in the sheet.
    static bool sheetHas(QWidget* w, const char* image) { return w->styleSheet().contains(QLatin1String(image)); }

    // What a user sees of a built row: the row's strip and size, and each
    // part's shown state, sheet, text, enabled state and, where it shows,
    // its place.
    static QStringList looks(CNorVideoDlItem& row)
    {
        // Row-level facts come first: name, sheet, size, progress and whether the pulse timer is
        // running.
        QStringList out;
        out << row.objectName() << row.styleSheet() << QStringLiteral("%1x%2").arg(row.width()).arg(row.height())
            << QString::number(row.progress()) << QString::number(row.pulseTimer()->isActive());
        // The list is compared element by element, so both rows must list their children in the
        // same order. Unnamed widgets and the skip cover are left out.
        for (QWidget* w : row.findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w == row.skipCover())
                continue;
            // Layouts inside a hidden part place it when it shows.
            const QRect g = w->isVisibleTo(&row) ? w->geometry() : QRect();
            // The pulse colours the percentage on its own clock.
            const QString sheet = row.isDownloading() && w == row.mediaForm()->labProcess ? QString() : w->styleSheet();
            // One line per named part; a hidden part reports an empty rectangle, so only where it
            // shows counts.
            out << QStringLiteral("%1 %2,%3 %4x%5 hidden=%6 enabled=%7 sheet=%8 text=%9")
                       .arg(w->objectName()).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                       .arg(w->isHidden()).arg(w->isEnabled()).arg(sheet, w->property("text").toString());
        }
        // The bar's value and the convert button's URL property are not covered by the text
        // property, so they are added separately.
        out << QString::number(row.mediaForm()->progressBar->value()) << row.mediaForm()->btnToMp3->property("URL").toString();
        return out;
    }

    // Each step is a word plus an optional number. A missing number reads as 0, because value(1)
    // gives an empty string. finish 0 is a success with one output file; any other code finishes
    // with no files.
    static void play(CNorVideoDlItem& row, const QStringList& steps)
    {
        for (const QString& step : steps) {
            const QStringList w = step.split(QLatin1Char(' '));
            const int n = w.value(1).toInt();
            // An unknown word hits QFAIL, which only leaves play; the test is already marked as
            // failed.
            if (w.first() == QLatin1String("select"))
                row.setSelected(true);
            else if (w.first() == QLatin1String("normal"))
                row.setNormalStyle();
            else if (w.first() == QLatin1String("progress"))
                row.setProgress(n);
            else if (w.first() == QLatin1String("start"))
                row.onDownStarted();
            else if (w.first() == QLatin1String("caught"))
                row.onProgressCatched(n);
            else if (w.first() == QLatin1String("finish"))
                row.onDownFinished(n, n == 0 ? QStringList{QStringLiteral("/out/a.mp4")} : QStringList());
            else if (w.first() == QLatin1String("resize"))
                row.resize(n, 120);
            else
                QFAIL(qPrintable(step));
        }
    }

private slots:
    // Runs once before all other slots.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        // Every later download runs against these fake scripts, not a real downloader.
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        m_list.reset(new QUxListWidget);
        // The 780 width matches the widths the later tests expect for rows and close-button
        // positions.
        m_list->resize(780, 500);
    }

    void formsHaveTheirWidgets()
    {
        // The accessor call returns a built form here, while the live row below has only the live
        // form.
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/a")), true);
        Ui::mediadlitemform* f = row.mediaForm();
        QVERIFY(f && !row.liveVideoForm());
        QCOMPARE(row.objectName(), QStringLiteral("mediadlitemform"));
        // Ordinary rows are 120 high; live rows are 138.
        QCOMPARE(row.itemHeight(), 120);
        const char* names[] = {"PosterWidget", "labTitle", "InfoWidget", "DlIcon", "progressBar", "BtnSkip", "labProcess",
                               "BtnReload", "btnClose", "btnOpenFolder", "widget", "linkWidget", "btnTrack", "labTrack",
                               "IconTrack", "VideoTrackNumBtn", "btnToMp3", "btnMarbletone", "FormatIcon", "labFormat",
                               "ResolutionIcon", "labResolution", "TimeIcon", "labTime", "SizeIcon", "labSize"};
        for (const char* n : names)
            QVERIFY2(row.findChild<QWidget*>(QLatin1String(n)), n);
        QCOMPARE(QByteArray(f->btnToMp3->metaObject()->className()), QByteArray("CUxTpTextIllus"));
        QCOMPARE(QByteArray(f->btnTrack->metaObject()->className()), QByteArray("CUxPushButton"));
        QCOMPARE(QByteArray(f->VideoTrackNumBtn->metaObject()->className()), QByteArray("CUxCircleBtn"));
        QCOMPARE(f->btnToMp3->property("text").toString(), QStringLiteral("Convert to mp3"));

        // At factor 1.0 the parts sit at their design places. labProcess, BtnSkip and BtnReload
        // share the spot (703, 94), and resultTable shows that only one of them is visible at a
        // time.
        UIBaseData::rescaleWidgetTree(&row, 1.0);
        QCOMPARE(f->labProcess->pos(), f->BtnSkip->pos());
        QCOMPARE(f->BtnReload->pos(), f->BtnSkip->pos());
        QCOMPARE(f->BtnSkip->pos(), QPoint(703, 94));

        CNorVideoDlItem live(m_list.get(), task(QStringLiteral("/l"), true), true);
        Ui::livevideoform* lf = live.liveVideoForm();
        QVERIFY(lf && !live.mediaForm());
        QCOMPARE(live.itemHeight(), 138);
        // The live row shows 00:05:00 and stores 300 as its duration, even though the task carries
        // 3725.
        QCOMPARE(lf->labDuration->text(), QStringLiteral("00:05:00"));
        QCOMPARE(live.downloadItem()->duration, 300);
        // The live form has no skip button at all.
        QVERIFY(!live.findChild<QWidget*>(QStringLiteral("BtnSkip")));
        UIBaseData::rescaleWidgetTree(&live, 1.0);
        QCOMPARE(lf->labProcess->pos(), lf->btnOpenFolder->pos());
        QCOMPARE(lf->labLiveIcon->pos(), QPoint(13, 105));
    }

    void infoTextsArePlainAndSafe()
    {
        DownloadItem t = task(QStringLiteral("/b"));
        t.title = QStringLiteral("<b>bold</b> & co");
        CNorVideoDlItem row(m_list.get(), t, true);
        Ui::mediadlitemform* f = row.mediaForm();
        // Plain text makes the markup show literally in the label; the tooltip carries the escaped
        // form.
        QCOMPARE(f->labTitle->textFormat(), Qt::PlainText);
        QVERIFY(f->labTitle->toolTip().contains(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; co")));
        // 3725 s = 3600 + 120 + 5, shown as 01:02:05.
        QCOMPARE(f->labTime->text(), QStringLiteral("01:02:05"));
        // The button shows the number of formats, here one.
        QCOMPARE(f->VideoTrackNumBtn->text(), QStringLiteral("1"));
        QVERIFY(f->labFormat->text().startsWith(QStringLiteral("MP")));

        // A stored task whose chosen index lies outside its formats.
        DownloadItem bad = task(QStringLiteral("/c"));
        // Index 7 with only one format: the format and size labels must stay empty rather than
        // read past the list.
        bad.setChosenMediaIndexRaw(7);
        CNorVideoDlItem badRow(m_list.get(), bad, true);
        QVERIFY(badRow.mediaForm()->labFormat->text().isEmpty());
        QVERIFY(badRow.mediaForm()->labSize->text().isEmpty());
        DownloadItem none;
        none.title = QStringLiteral("no formats");
        // A task with no formats shows a count of "0".
        CNorVideoDlItem noneRow(m_list.get(), none, true);
        QCOMPARE(noneRow.mediaForm()->VideoTrackNumBtn->text(), QStringLiteral("0"));
    }

    // A row out of view builds its form when it first comes into view; by
    // then it must show all it went through, as a row built at once does.
    void formBuiltLateShowsWhatTheRowWentThrough_data()
    {
        // Each data row is a script for play; the empty one checks a row that nothing has happened
        // to.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("untouched") << QStringList();
        QTest::newRow("restored") << QStringList{"progress 25", "normal", "resize 760"};
        QTest::newRow("selected") << QStringList{"resize 700", "select"};
        QTest::newRow("downloading") << QStringList{"normal", "start", "caught 40"};
        QTest::newRow("succeeded") << QStringList{"normal", "start", "caught 40", "finish 0"};
        QTest::newRow("stopped") << QStringList{"normal", "start", "caught 40", "finish 2"};
        QTest::newRow("failed") << QStringList{"start", "finish 5"};
        QTest::newRow("succeeded, selected") << QStringList{"start", "caught 60", "finish 0", "select"};
        QTest::newRow("selected then normal") << QStringList{"select", "start", "caught 10", "normal"};
        QTest::newRow("started again") << QStringList{"start", "finish 0", "progress 0", "start", "caught 5"};
    }
    void formBuiltLateShowsWhatTheRowWentThrough()
    {
        QFETCH(QStringList, steps);
        QUxListWidget list;
        list.resize(780, 300);
        // Built and queried at once, the early row creates its form before any step runs.
        CNorVideoDlItem early(&list, task(QStringLiteral("/early")), true);
        QVERIFY(early.mediaForm());
        play(early, steps);

        // Same path as the early row, so titles and URLs match and looks can compare the two
        // directly.
        CNorVideoDlItem late(&list, task(QStringLiteral("/early")), true);
        play(late, steps);
        // Playing the steps must not force the form into existence.
        QVERIFY(!late.hasMediaForm());
        // Polishing is what builds the deferred form.
        late.ensurePolished();
        QVERIFY(late.hasMediaForm());
        QCOMPARE(looks(late), looks(early));
    }

    // A row the list hides out of view leaves its polish, and its form, to
    // its showing.
    void rowOutOfViewWaitsForItsShowing()
    {
        // A real top-level window is needed so that showing and exposure happen as on screen.
        QWidget window;
        window.resize(780, 300);
        auto* list = new QUxListWidget(&window);
        list->resize(780, 300);
        // As in the program, the list stands polished before its rows come.
        window.ensurePolished();
        auto* row = new CNorVideoDlItem(list, task(QStringLiteral("/w")), true);
        // Hidden before any events are processed, so the row never gets polished while out of
        // view.
        row->hide();
        QCoreApplication::processEvents();
        QVERIFY(!row->testAttribute(Qt::WA_WState_Polished));
        QVERIFY(!row->hasMediaForm());

        // Showing the window alone must not build a hidden row's form.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!row->hasMediaForm());
        // Showing the row itself polishes it and builds the form, with its parts visible and
        // polished.
        row->show();
        QVERIFY(row->isVisible());
        QVERIFY(row->hasMediaForm());
        for (QWidget* part : {static_cast<QWidget*>(row->mediaForm()->BtnSkip), static_cast<QWidget*>(row->mediaForm()->labTitle)}) {
            QVERIFY2(part->isVisible(), qPrintable(part->objectName()));
            QVERIFY2(part->testAttribute(Qt::WA_WState_Polished), qPrintable(part->objectName()));
        }
        QCOMPARE(row->mediaForm()->labTitle->text(), QStringLiteral("Title /w"));
    }

    void resultTable_data()
    {
        // The columns are: live or not, the finish code, the icon image expected in DlIcon, the
        // parts that must show or be hidden, and the final progress.
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<int>("progress");
        const QStringList all = {"labProcess", "BtnSkip", "BtnReload", "btnOpenFolder", "linkWidget"};
        // Success fills the bar to 100 and offers reload, open folder and links; failures keep the
        // 40 reached before.
        QTest::newRow("success") << false << 0 << "complete_black" << QStringList{"BtnReload", "btnOpenFolder", "linkWidget"}
                                 << QStringList{"labProcess", "BtnSkip"} << 100;
        QTest::newRow("stopped") << false << 2 << "download_nor_b" << QStringList{"BtnSkip"}
                                 << QStringList{"labProcess", "BtnReload", "btnOpenFolder"} << 40;
        QTest::newRow("no format") << false << 3 << "notcomplete_white" << QStringList{"BtnReload"}
                                   << QStringList{"labProcess", "BtnSkip", "btnOpenFolder"} << 40;
        QTest::newRow("interrupted") << false << 4 << "download_nor_b" << QStringList{"BtnReload"}
                                     << QStringList{"labProcess", "BtnSkip", "btnOpenFolder"} << 40;
        QTest::newRow("failed") << false << 5 << "notcomplete_white" << QStringList{"BtnReload"}
                                << QStringList{"labProcess", "BtnSkip", "btnOpenFolder"} << 40;
        // Live rows leave the icon empty; the live branch below never checks it.
        QTest::newRow("live success") << true << 0 << "" << QStringList{"btnOpenFolder", "btnEditStartTime"}
                                      << QStringList{"labProcess"} << 100;
        QTest::newRow("live stopped") << true << 2 << "" << QStringList{"btnEditStartTime"}
                                      << QStringList{"labProcess", "btnOpenFolder"} << 0;
    }
    void resultTable()
    {
        QFETCH(bool, live);
        QFETCH(int, result);
        QFETCH(QString, icon);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(int, progress);
        // Rows built with a fixed format chooser show that a failure opens it.
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/r%1").arg(result), live), false);
        // As a row in view has it.
        row.mediaForm();
        row.onDownStarted();
        QVERIFY(row.isDownloading());
        // Starting sets the row downloading and starts the pulse; finishing must stop both.
        QVERIFY(row.pulseTimer()->isActive());
        row.onProgressCatched(40);
        row.onDownFinished(result, result == 0 ? QStringList{QStringLiteral("/out/a.mp4")} : QStringList());
        QVERIFY(!row.isDownloading());
        QVERIFY(!row.pulseTimer()->isActive());
        QCOMPARE(row.isCompleted(), result == 0);
        // Only a success has output files; the row reports the first one listed.
        QCOMPARE(row.firstOutputFile(), result == 0 ? QStringLiteral("/out/a.mp4") : QString());
        QCOMPARE(row.progress(), progress);
        for (const QString& n : shown)
            QVERIFY2(!row.findChild<QWidget*>(n)->isHidden(), qPrintable(n));
        for (const QString& n : hidden)
            QVERIFY2(row.findChild<QWidget*>(n)->isHidden(), qPrintable(n));
        // After any finish, a live row returns to its idle control state with a fresh start time
        // and a "Start Recording" button.
        if (live) {
            QCOMPARE(row.liveControlState(), 0);
            QCOMPARE(row.liveVideoForm()->labStartTime->text(), CNorVideoDlItem::currentTimeText());
            QVERIFY(row.liveVideoForm()->btnTrack->isEnabled());
            QCOMPARE(row.liveVideoForm()->btnContrl->text(), QStringLiteral("Start Recording"));
            QVERIFY(row.downloadItem()->startNow);
        } else {
            QVERIFY2(sheetHas(row.mediaForm()->DlIcon, qPrintable(icon)), qPrintable(row.mediaForm()->DlIcon->styleSheet()));
            // The track button is locked only after a success.
            QCOMPARE(row.mediaForm()->btnTrack->isEnabled(), result != 0);
        }
    }

    void liveStartShowsRecording()
    {
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/ls"), true), true);
        // Starting a live row flips the control to recording, locks the track button and shows 0%.
        row.onDownStarted();
        QCOMPARE(row.liveControlState(), 1);
        QCOMPARE(row.liveVideoForm()->btnContrl->text(), QStringLiteral("Stop Recording"));
        QVERIFY(!row.liveVideoForm()->btnTrack->isEnabled());
        QVERIFY(!row.liveVideoForm()->labProcess->isHidden());
        QCOMPARE(row.liveVideoForm()->labProcess->text(), QStringLiteral("0%"));
        QVERIFY(QTime::fromString(row.liveVideoForm()->labStartTime->text(), QStringLiteral("hh:mm:ss")).isValid());
    }

    void pulse_data()
    {
        // swing is the number of ticks until pulseStep returns to 0; first and second are the
        // sheets after the first two ticks.
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("swing");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Normal runs from (67,70,82) to the green (105,216,108) in 26 steps: 38/26 ≈ 1.4615,
        // 146/26 ≈ 5.6154 and 26/26 = 1, which gives the second value, and 2 × 26 = 52 ticks there
        // and back.
        QTest::newRow("normal") << false << 52 << "color:rgb(67,70,82)" << "color:rgb(68.4615,75.6154,83)";
        // Selected runs from white to the same green in 39 steps: 150/39 ≈ 3.846, 39/39 = 1 and
        // 147/39 ≈ 3.769, so 2 × 39 = 78 ticks.
        QTest::newRow("selected") << true << 78 << "color:rgb(255,255,255)" << "color:rgb(251.154,254,251.231)";
    }
    void pulse()
    {
        QFETCH(bool, selected);
        QFETCH(int, swing);
        QFETCH(QString, first);
        QFETCH(QString, second);
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/p")), true);
        row.setSelected(selected);
        row.onDownStarted();
        // The timer is stopped so the test alone decides when showlight ticks.
        row.pulseTimer()->stop();
        QLabel* lab = row.mediaForm()->labProcess;
        row.showlight();
        QCOMPARE(lab->styleSheet(), first);
        row.showlight();
        QCOMPARE(lab->styleSheet(), second);
        // The two calls above count as ticks; the 1000 cap keeps a pulse that never returns to 0
        // from looping forever.
        int ticks = 2;
        while (row.pulseStep() != 0 && ticks < 1000) {
            row.showlight();
            ++ticks;
        }
        QCOMPARE(ticks, swing);
        // The top of the swing is the same green on both looks.
        row.setSelected(selected);
        for (int i = 0; i <= swing / 2; ++i)
            row.showlight();
        QCOMPARE(lab->styleSheet(), QStringLiteral("color:rgb(105,216,108)"));
        // A new look starts the pulse again.
        row.setSelected(!selected);
        QCOMPARE(row.pulseStep(), 0);
    }

    void closeButtonMakesRoomForTheScrollBar()
    {
        QUxListWidget list;
        list.resize(780, 300);
        CNorVideoDlItem row(&list, task(QStringLiteral("/g")), true);
        // The resize goes straight to the row, so the row's own handling runs without any layout
        // pass from the list.
        QResizeEvent resize(QSize(752, 120), QSize(752, 100));
        QCoreApplication::sendEvent(&row, &resize);
        // The list has no scroll range, and the close button's base position is (738, 8) for this
        // 752-wide row.
        QCOMPARE(list.scrollMaximum(), 0);
        QCOMPARE(row.mediaForm()->btnClose->property("basePos").toPoint(), QPoint(738, 8));
        // The click area is inset by 4 and 3; for 752x120 that is 744x113, the same rectangle the
        // skip cover takes.
        QCOMPARE(row.clickRect(), QRect(4, 3, row.width() - 8, row.height() - 7));
    }

    void skippedRowSwallowsClicks()
    {
        CNorVideoDlItem row(m_list.get(), task(QStringLiteral("/s")), true);
        QVERIFY(!row.isSkipped());
        QResizeEvent resize(QSize(752, 120), QSize(752, 100));
        QCoreApplication::sendEvent(&row, &resize);
        // Showing the cover is all it takes for the row to count as skipped.
        row.skipCover()->show();
        QVERIFY(row.isSkipped());
        QCOMPARE(row.skipCover()->objectName(), QStringLiteral("SkipSupernatant"));
        QCOMPARE(row.skipCover()->geometry(), QRect(4, 3, 744, 113));
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row.skipCover(), &enter);
        QVERIFY(!row.restoreCoverButton()->isHidden());
        // Centred on the cover, at its design size and font.
        QCOMPARE(row.restoreCoverButton()->geometry(), QRect(329, 42, 86, 28));
        QCOMPARE(row.restoreCoverButton()->font().pixelSize(), 18);
        QCOMPARE(row.restoreCoverButton()->text(), QStringLiteral("Restore"));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row.skipCover(), &leave);
        QVERIFY(row.restoreCoverButton()->isHidden());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returning true means the cover accepted the press, so it does not pass on to
        // the row underneath.
        QVERIFY(QCoreApplication::sendEvent(row.skipCover(), &press));
    }

    // The fake downloader plays a download; its worker thread emits.
    void startProgressAndFinishInOrder()
    {
        DownloadItem t = task(QStringLiteral("/delay/one"));
        t.mediaDuration = 2;      // as long as the clip the fake serves
        CNorVideoDlItem row(m_list.get(), t, true);
        QStringList seen;
        // Queued after the row's own connections, so each runs right after
        // the row has handled the same news.
        connect(row.downloadItem(), &DownloadItem::doStarted, &row, [&] { seen << (row.isDownloading() ? "started" : "not shown"); }, Qt::QueuedConnection);
        connect(row.downloadItem(), &DownloadItem::doProgress, &row, [&](int) { seen << (row.isDownloading() ? "progress" : "progress before start"); }, Qt::QueuedConnection);
        connect(row.downloadItem(), &DownloadItem::doFinish, &row, [&](int, QStringList) { seen << "finished"; }, Qt::QueuedConnection);
        // All three signals are emitted on the downloader's worker thread.
        QVERIFY(Youtube::instance()->startDownload({row.downloadItem()}));
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains(QStringLiteral("finished")), kWaitMs);
        QCOMPARE(seen.first(), QStringLiteral("started"));
        QVERIFY2(!seen.contains(QStringLiteral("progress before start")), qPrintable(seen.join(',')));
        QVERIFY(seen.contains(QStringLiteral("progress")));
        QVERIFY(row.isCompleted());
        QCOMPARE(row.progress(), 100);
        // The finished clip must really exist on disk.
        QVERIFY(QFileInfo::exists(row.firstOutputFile()));
    }

    // A stop from this thread while the worker announces the start (holding
    // its job's lock) must come back.
    void stopWhileStartIsAnnouncedReturns()
    {
        // Five runs, because the race between the stop and the start announcement does not show up
        // every time.
        for (int run = 0; run < 5; ++run) {
            auto row = std::make_unique<CNorVideoDlItem>(m_list.get(), task(QStringLiteral("/slow/%1").arg(run)), true);
            DownloadItem* job = row->downloadItem();
            // Atomic, because the main thread writes it while the worker thread's wait loop reads
            // it.
            std::atomic<bool> stopped {false};
            // guard lives on the main thread, so the queued call runs stopDownload there while the
            // worker is still inside doStarted.
            QObject guard;
            // A direct connection runs the lambda on the emitting worker thread, which holds up
            // the announcement.
            connect(job, &DownloadItem::doStarted, job, [&] {
                QMetaObject::invokeMethod(&guard, [&] {
                    Youtube::instance()->stopDownload(job, false);
                    stopped = true;
                }, Qt::QueuedConnection);
                // Hold the announcement until the stop has been asked.
                for (int i = 0; i < 200 && !stopped; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }, Qt::DirectConnection);
            QSignalSpy finished(job, &DownloadItem::doFinish);
            QVERIFY(Youtube::instance()->startDownload({job}));
            QTRY_VERIFY_WITH_TIMEOUT(stopped, kWaitMs);
            // Exactly one finish, even though the stop raced with the start.
            QTRY_VERIFY_WITH_TIMEOUT(finished.count() == 1, kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!row->isDownloading(), kWaitMs);
            QCOMPARE(row->lastResultCode(), int(DownloadItem::DownloadStopped));
            // Takes the job out of the engine's downloading list before the next run.
            Youtube::instance()->removeDownloadingItems({job});
        }
        // Every fake download process started under the root must have ended.
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
    }
};

// Creates the application object and runs the slots in order.
QTEST_MAIN(TstCNorVideoDlItem)
#include "tst_cnorvideodlitem.moc"
