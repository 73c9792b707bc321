/*
 * Tests DownloaderForm, the download page, against a fake engine and a local HTTP server.
 * initTestCase sets up a temporary engine folder with fake download scripts, a PlatformGuard and a
 * profile holding a cached upgrade description. It also creates the single NetVersionMgr instance,
 * pointed at the server. Tests add rows with addRow, drive the page through its buttons, and
 * answer its message boxes and file-list dialog with DialogAnswerer. The page hears of row and
 * engine changes through queued calls, so tests flush posted events or waitFor before they check.
 * cleanup demands that no test powered off or left an engine process behind. The last test
 * installs a termination handler that lasts for the rest of the run.
 */
#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "Legibility.h"
#include "LocalHttpServer.h"
#include "PageTestEnv.h"
#include "PlatformGuard.h"

#include "RunEnd.h"
#include "ui_DownloaderForm.h"
#include "ui_mediadlitemform.h"

#include "function/QtAV/include/CVideoView.h"
#include "function/QtAV/include/VideoPlay.h"
#include "function/VersionCheck/NetVersionMgr.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/BtnWidget.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "gui/special/PopupForm/Unclassified/FileListDialog.h"
#include "platform/Online.h"
#include "platform/Signals.h"
#include "shell/ImageDownloader.h"
#include "Waits.h"

#include <QBuffer>
#include <QOpenGLWidget>
#include <QTextEdit>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <memory>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(30000);

class TstDownloaderForm : public QObject
{
    Q_OBJECT
private:
    // Root of the engine folders and the profile; everything the run writes stays under it.
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    // Serves the version files and the thumbnails that the tests add along the way.
    LocalHttpServer m_server;
    // Created after the engine setup. Tests read its powerOffs count and fileManager requests and
    // call clear() to drop the ones recorded earlier.
    std::unique_ptr<PlatformGuard> m_guard;

    // Builds the upgrade description with one "additional" entry per tool, keyed t0, t1 and so on.
    // Each tool's name fills its product, description, button text and URL. For {"A", "B"}, the
    // entries are "t0" for A and "t1" for B, and the website title is "Sites of A".
    static QByteArray description(const QStringList& tools)
    {
        QString json = QStringLiteral("{\"upgrade\":{\"version\":{\"old\":[\"o\"],\"new\":[\"n\"]},\"description\":{\"old\":[\"d\"],\"new\":[\"n\"]},"
                                      "\"upgradelog\":[\"l\"],\"upgradeurl\":\"https://up/normal\",\"forcedurl\":\"https://up/forced\"},"
                                      "\"additional\":{");
        for (int i = 0; i < tools.size(); ++i) {
            // The comma goes only before entries after the first, so the object stays valid JSON
            // for any number of tools.
            json += QStringLiteral("%1\"t%2\":{\"product\":\"%3\",\"description\":\"%3 does it\",\"button\":\"Get %3\",\"url\":\"https://%3.example/\"}")
                        .arg(i ? "," : "").arg(i).arg(tools.at(i));
        }
        // value(0) gives an empty name for an empty list instead of failing.
        json += QStringLiteral("},\"website\":{\"title\":\"Sites of %1\",\"url\":\"https://sites.example/\"}}").arg(tools.value(0));
        return json.toUtf8();
    }

    // Publishes version.json, whose "en" field holds the server's own en.json URL, and then
    // en.json with the description. Tests call it again with other tools to change what the next
    // check fetches.
    void serveVersion(const QStringList& tools)
    {
        m_server.addFile(QStringLiteral("/version.json"),
                         QStringLiteral("{\"version\":\"1.0\",\"Date\":\"2026-2-1\",\"forced\":\"0.1\",\"en\":\"%1\"}")
                             .arg(m_server.url(QStringLiteral("/en.json")).toString()).toUtf8(),
                         "application/json");
        m_server.addFile(QStringLiteral("/en.json"), description(tools), "application/json");
    }

    // Unlike QTRY_*, which waits twice as long again before it reports a
    // failure, this one fails when the wait is over. Before a comparison its
    // result is left to the comparison, which shows both sides.
    template<typename Condition>
    static bool waitFor(Condition condition)
    {
        // qWaitFor returns false once kWaitMs is over. Callers wrap the result in QVERIFY, or
        // ignore it when a QCOMPARE follows.
        return QTest::qWaitFor(condition, kWaitMs);
    }

    // The page takes the news of a row or of the engine in queued calls
    // posted beside the row's own, or the engine's report: once the row has
    // changed or the report is out, the page's answer is already on its way.
    static void takeQueuedNews()
    {
        // Delivers only the events already posted and does not sleep; anything posted later needs
        // another call or a waitFor.
        QCoreApplication::sendPostedEvents();
    }

    // Makes a row from PageTestEnv::task and appends it to the page's list (index -1). It
    // registers the row's item with the Youtube engine and switches the page to its list view,
    // index 1 in place of the welcome page at 0.
    CNorVideoDlItem* addRow(DownloaderForm& page, const QString& title, const QString& path)
    {
        auto* r = new CNorVideoDlItem(page.downloadList(), PageTestEnv::task(title, path), true);
        page.downloadList()->insertItem(r, false, -1);
        Youtube::instance()->addDownloadingItems({r->downloadItem()});
        page.form()->stackedWidget->setCurrentIndex(1);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Must come first: the fake scripts, the guard and the settings below all use these
        // folders.
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        m_guard.reset(new PlatformGuard);
        QVERIFY(m_server.start(false));
        // A profile inside the temporary root, so the cached description and the stored downloads
        // land there.
        const QString profile = QDir(m_root.path()).filePath(QStringLiteral("profile"));
        QDir().mkpath(profile);
        EngineTestEnv::setSetting(QStringLiteral("base/customProfilePath"), SettingsStore::toStoredPath(profile));
        // English, so that text comparisons such as "Check for Upgrade" hold.
        EngineTestEnv::setSetting(QStringLiteral("base/language"), QStringLiteral("en"));
        // The description an earlier run kept.
        QFile cached(profile + QStringLiteral("/upd"));
        QVERIFY(cached.open(QIODevice::WriteOnly));
        cached.write(description({QStringLiteral("CachedA"), QStringLiteral("CachedB")}));
        cached.close();
        NetVersionMgr::Environment env;
        env.versionFileUrl = m_server.url(QStringLiteral("/version.json"));
        // Bounds each transfer of the version check at 5 seconds.
        env.transferTimeoutMs = 5000;
        QVERIFY(NetVersionMgr::createInstance(env));
        // A second creation must be refused; every test shares the one instance.
        QVERIFY(!NetVersionMgr::createInstance(env));
    }

    void cleanupTestCase()
    {
        // Stops the thumbnail worker before the test object and its server go away.
        RunEnd::stopThumbnailWorker();
    }

    void cleanup()
    {
        QVERIFY(m_guard->powerOffs == 0);
        // Engine processes may take a moment to exit, so the test waits. On failure, it lists the
        // ones left under the root.
        QVERIFY2(waitFor([this] { return EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(); }),
                 qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))));
    }

    void emptyStartShowsTheWelcomePage()
    {
        DownloaderForm page;
        Ui::DownloaderForm* f = page.form();
        // With no rows, the page opens on the welcome view (index 0) with the download button
        // showing.
        QCOMPARE(f->stackedWidget->currentIndex(), 0);
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        QVERIFY(f->folder_path->text().isEmpty());
        QCOMPARE(page.downloadList()->parentWidget()->parentWidget(), f->listStack);
        QVERIFY(f->LabLive->isHidden());
        QVERIFY(f->widget_15->isHidden());
        QVERIFY(f->btn_myList->isHidden());
        QCOMPARE(f->btnCheckUpgrad->text(), QStringLiteral("Check for Upgrade"));
        // The music button starts left of the page, off view.
        QVERIFY(f->menuBtn_addMusic->geometry().right() < 0);
        QCOMPARE(f->myYtbAccountLogIn->property("basePos").toPoint(), QPoint(15, 9));
        for (BtnWidget* b : {f->menuBtn_back, f->menuBtn_addVideo, f->menuBtn_addMusic, f->menuBtn_clean,
                             f->menuBtn_cleanSucceed, f->menuBtn_Setting}) {
            // fitToText must build each menu button's picture, spacer and text parts; the
            // objectName names the one that failed.
            b->fitToText();
            QVERIFY2(b->picWidget() && b->spaceWidget() && b->textLabel(), qPrintable(b->objectName()));
        }
        QCOMPARE(f->menuBtn_addVideo->property("basePos").toPoint(), QPoint(32, 18));
        const QPoint clean = f->menuBtn_clean->property("basePos").toPoint();
        // The clean button sits 50 pixels right of the add-video button. For example, with a base
        // width of 100, it lands at x = 32 + 100 + 50 = 182.
        QCOMPARE(clean.x(), 32 + f->menuBtn_addVideo->baseSize().width() + 50);
        QCOMPARE(f->menuBtn_back->toolTip(), QStringLiteral("Back to home page"));
        // The account line of a logged-in user comes into view when rescaled.
        QCOMPARE(f->myYtbAccountLogIn->x(), -300);
        UIBaseData::rescaleWidgetTree(&page, 1.0);
        QCOMPARE(f->myYtbAccountLogIn->pos(), QPoint(15, 9));
        QVERIFY(f->widget_15->geometry().right() < 0);
        QSignalSpy setting(&page, &DownloaderForm::doSetting);
        // The menu button's own signal stands in for a click; the page must turn it into exactly
        // one doSetting.
        emit f->menuBtn_Setting->doClicked();
        QCOMPARE(setting.count(), 1);
    }

    // The log-in button turns its text white while pressed; the pressed
    // picture under it is dark enough for that text to read.
    void pressedLogInButtonIsReadable()
    {
        DownloaderForm page;
        page.resize(1078, 686);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QPushButton* login = page.form()->btnLogIn;
        QTRY_VERIFY_WITH_TIMEOUT(login->isVisible(), Waits::events());
        // Inset by 2 pixels on each side so the button's border does not count as readable text.
        const QRect inside = login->rect().adjusted(2, 2, -2, -2);
        const QImage before = Legibility::shot(login);
        QVERIFY2(Legibility::readablePixels(before, inside) >= 20,
                 qPrintable(Legibility::fill(before, inside).name()));
        // Press without release, so the button stays down while it is grabbed.
        QTest::mousePress(login, Qt::LeftButton, {}, login->rect().center());
        QTRY_VERIFY_WITH_TIMEOUT(login->isDown(), Waits::events());
        const QImage pressed = Legibility::shot(login);
        // Let go outside: no click, so no log-in window.
        QTest::mouseMove(login, QPoint(-20, -20));
        // Moving off before the release cancels the click, so no log-in window opens and the test
        // needs no answerer.
        QTest::mouseRelease(login, Qt::LeftButton, {}, QPoint(-20, -20));
        const int readable = Legibility::readablePixels(pressed, inside);
        QVERIFY2(readable >= 20, qPrintable(QStringLiteral("%1 readable pixels on %2").arg(readable)
                                                .arg(Legibility::fill(pressed, inside).name())));
    }

    // The page comes up without the link dialog and without the preview's
    // OpenGL renderer (which would put the whole window on OpenGL); the
    // dialog is made once, at its first use.
    void startMakesNeitherLinkDialogNorRenderer()
    {
        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // After showing, neither a UrlAnalyserDialog nor any QOpenGLWidget child exists, and the
        // preview has no renderer.
        QVERIFY(!page.findChild<UrlAnalyserDialog*>());
        QVERIFY(!page.findChild<QOpenGLWidget*>());
        QVERIFY(!page.form()->VideoPlayer->view()->hasRenderer());
        // The first call creates the dialog as a child of the page; the second returns the same
        // one.
        UrlAnalyserDialog* dialog = page.urlAnalyser();
        QVERIFY(dialog);
        QCOMPARE(page.urlAnalyser(), dialog);
        QCOMPARE(page.findChild<UrlAnalyserDialog*>(), dialog);
    }

    // Rows added after an empty start still get their thumbnails.
    void laterRowsFollowTheirThumbnails()
    {
        // A 40 by 30 red PNG built in memory and served as the thumbnail.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        m_server.addFile(QStringLiteral("/thumb.png"), png, "image/png");
        DownloaderForm page;
        CNorVideoDlItem* r = addRow(page, QStringLiteral("Pictured"), QStringLiteral("/delay/p"));
        // The thumbnail is set after the row exists. selectFirst then makes the row current, so
        // both the row's poster and the page's PhotoFrame must show it.
        r->downloadItem()->thumbnail = m_server.url(QStringLiteral("/thumb.png")).toString();
        page.downloadList()->selectFirst(false);
        QVERIFY(waitFor([&] { return !r->mediaForm()->PosterWidget->pictureLabel()->isHidden(); }));
        QVERIFY(waitFor([&] { return !page.form()->PhotoFrame->pictureLabel()->isHidden(); }));

        // A picture for a row that is not current leaves the preview alone.
        CNorVideoDlItem* other = addRow(page, QStringLiteral("Other"), QStringLiteral("/delay/q"));
        // The URL is set before the file is served. Nothing is fetched until getImage below.
        other->downloadItem()->thumbnail = m_server.url(QStringLiteral("/thumb2.png")).toString();
        m_server.addFile(QStringLiteral("/thumb2.png"), png, "image/png");
        // Clears the preview, so a picture that wrongly reached it would show.
        page.form()->PhotoFrame->clear();
        ImageDownloader::instance()->getImage(other->downloadItem()->thumbnail);
        QVERIFY(waitFor([&] { return !other->mediaForm()->PosterWidget->pictureLabel()->isHidden(); }));
        // The second row is not current, so the preview must stay hidden even though its own
        // poster shows.
        QVERIFY(page.form()->PhotoFrame->pictureLabel()->isHidden());
        page.clearDownloadList();
    }

    void toolsPanel()
    {
        {
            // A failed check: the description kept from the last run.
            DownloaderForm page;
            QSignalSpy checked(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
            // The server has no version.json yet, so the check reports false. The page shows the
            // description cached in initTestCase, with its first tool naming the website button.
            NetVersionMgr::instance()->checkVersion(true);
            QVERIFY(checked.wait(kWaitMs));
            QCOMPARE(checked.at(0).at(0).toBool(), false);
            QCOMPARE(page.form()->label_5->text(), QStringLiteral("CachedA"));
            QCOMPARE(page.form()->label_7->text(), QStringLiteral("CachedB"));
            QCOMPARE(page.form()->btnSupWebs->text(), QStringLiteral("Sites of CachedA"));
        }
        {
            // One tool is served. The check succeeds, but label_5 keeps the text it had before the
            // check, and the mp3 button keeps a fixed link.
            serveVersion({QStringLiteral("<b>Only</b>")});
            DownloaderForm page;
            const QString formText = page.form()->label_5->text();
            QSignalSpy checked(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
            NetVersionMgr::instance()->checkVersion(true);
            QVERIFY(checked.wait(kWaitMs));
            QCOMPARE(checked.at(0).at(0).toBool(), true);
            QCOMPARE(page.form()->label_5->text(), formText);
            QCOMPARE(page.form()->btnLinkToMp3->property("URL").toString(),
                     QStringLiteral("https://www.marbleto.example/mp3-converter.html"));
        }
        {
            // Two tools with markup. The labels show the names as plain text, so the tags appear
            // literally, and the second tool's button gets that tool's URL.
            serveVersion({QStringLiteral("<i>FreshA</i>"), QStringLiteral("FreshB")});
            DownloaderForm page;
            QSignalSpy checked(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
            NetVersionMgr::instance()->checkVersion(true);
            QVERIFY(checked.wait(kWaitMs));
            QCOMPARE(page.form()->label_5->text(), QStringLiteral("<i>FreshA</i>"));
            QCOMPARE(page.form()->label_5->textFormat(), Qt::PlainText);
            QCOMPARE(page.form()->label_6->text(), QStringLiteral("<i>FreshA</i> does it"));
            QCOMPARE(page.form()->btnLinkToMp3->text(), QStringLiteral("Get <i>FreshA</i>"));
            QCOMPARE(page.form()->label_7->text(), QStringLiteral("FreshB"));
            QCOMPARE(page.form()->btnLinkDrovik->property("URL").toString(), QStringLiteral("https://FreshB.example/"));
        }
    }

    void startAllAndStopAll()
    {
        // With the shutdown setting on, a finished batch can ask the shut-down question; this test
        // must see that it does not after a stop.
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("true"));
        DownloaderForm page;
        Ui::DownloaderForm* f = page.form();
        {
            DialogAnswerer answerer;
            // With an empty list, the download button only shows the "no files" box, and the page
            // stays on the download view.
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
            QTest::mouseClick(f->btn_dowloadAll, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
            QVERIFY(answerer.seen.value(0).texts.contains(QStringLiteral("There is no files available to download.")));
            QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        }
        CNorVideoDlItem* a = addRow(page, QStringLiteral("A"), QStringLiteral("/slow/a"));
        CNorVideoDlItem* b = addRow(page, QStringLiteral("B"), QStringLiteral("/slow/b"));
        // Two slow rows keep the batch running long enough for the stop questions below.
        page.startAllDownloads();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);
        QVERIFY(waitFor([&] { return a->isDownloading() && b->isDownloading(); }));
        {
            // No, then yes.
            DialogAnswerer answerer;
            // In the stop question, btn_1 declines and btn_0 confirms; so the first press leaves
            // both rows downloading.
            answerer.press("MsgDialog", QStringLiteral("btn_1"));
            QTest::mouseClick(f->btn_stopAll, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
            QVERIFY(a->isDownloading());
            QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
            QTest::mouseClick(f->btn_stopAll, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
        }
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        // The stopped batch ends without a shut-down question (an unexpected
        // box would fail the answerer).
        {
            QSignalSpy ended(Youtube::instance(), &Youtube::doDownloadFinished);
            // An answerer given no presses fails on any box, so hasFailed() proves no shut-down
            // question came.
            DialogAnswerer none;
            QVERIFY(waitFor([&] { return !a->isDownloading() && !b->isDownloading(); }));
            QVERIFY(waitFor([&] { return ended.count() >= 1; }));
            // The page takes the report queued; let it arrive.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(!none.hasFailed());
        }
        QCOMPARE(page.downloadList()->count(), 2);
        // A stop by the user leaves a DownloadStopped result, and the rows stay in the list.
        QCOMPARE(a->lastResultCode(), int(DownloadItem::DownloadStopped));
        // Start all takes the stopped rows again, then clean all is asked.
        page.startAllDownloads();
        QVERIFY(waitFor([&] { return a->isDownloading(); }));
        {
            DialogAnswerer answerer;
            // In the clean question, btn_0 keeps the rows and the list view, while btn_1 removes
            // them all and returns to the welcome page.
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
            emit f->menuBtn_clean->doClicked();
            QVERIFY(answerer.allAnswered());
            QCOMPARE(page.downloadList()->count(), 2);
            QCOMPARE(f->stackedWidget->currentIndex(), 1);
            answerer.press("MsgDialog", QStringLiteral("btn_1"));
            emit f->menuBtn_clean->doClicked();
            QVERIFY(answerer.allAnswered());
        }
        QCOMPARE(page.downloadList()->count(), 0);
        QCOMPARE(f->stackedWidget->currentIndex(), 0);
        // Put back for the tests that follow.
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
    }

    // The big button follows the rows however they start: a row's own icon
    // turns it into "stop", and the end of the last download turns it back.
    void bigButtonFollowsRowsStartedOnTheirOwn()
    {
        DownloaderForm page;
        page.show();
        Ui::DownloaderForm* f = page.form();
        CNorVideoDlItem* a = addRow(page, QStringLiteral("A"), QStringLiteral("/slow/own-a"));
        CNorVideoDlItem* b = addRow(page, QStringLiteral("B"), QStringLiteral("/slow/own-b"));
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        // What the big button paints with nothing running.
        const QImage idle = f->downloadStacked->grab().toImage();

        // Each click on a row's icon toggles that row's download.
        QTest::mouseClick(a->mediaForm()->DlIcon, Qt::LeftButton);
        QVERIFY(waitFor([a] { return a->isDownloading(); }));
        // The page takes the row's news in a queued call, so that call is delivered before the
        // button is checked.
        takeQueuedNews();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);
        QVERIFY(f->btn_stopAll->isVisible());
        QVERIFY(!f->btn_dowloadAll->isVisible());
        QVERIFY(f->downloadStacked->grab().toImage() != idle);

        // A second row joins; pausing the first leaves "stop" while the second runs.
        QTest::mouseClick(b->mediaForm()->DlIcon, Qt::LeftButton);
        QVERIFY(waitFor([b] { return b->isDownloading(); }));
        QTest::mouseClick(a->mediaForm()->DlIcon, Qt::LeftButton);
        // The first row pauses while the second still runs, so the big button must stay "stop".
        QVERIFY(waitFor([a] { return !a->isDownloading(); }));
        takeQueuedNews();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);

        // Nothing downloads any more: "download" again, with the engine's report.
        QSignalSpy ended(Youtube::instance(), &Youtube::doDownloadFinished);
        QTest::mouseClick(b->mediaForm()->DlIcon, Qt::LeftButton);
        // The page switches back on the engine's report, so the test waits for both the stop and
        // the report.
        QVERIFY(waitFor([b, &ended] { return !b->isDownloading() && !ended.isEmpty(); }));
        takeQueuedNews();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        // The painting must equal the idle grab, which shows the button truly repainted as
        // "download".
        QCOMPARE(f->downloadStacked->grab().toImage(), idle);

        // Resumed with its icon: "stop" once more.
        QTest::mouseClick(a->mediaForm()->DlIcon, Qt::LeftButton);
        QVERIFY(waitFor([a] { return a->isDownloading(); }));
        takeQueuedNews();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);
        DialogAnswerer answerer;
        // Stop all is confirmed with btn_0, so the big button turns back at once.
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        QTest::mouseClick(f->btn_stopAll, Qt::LeftButton);
        QVERIFY(answerer.allAnswered());
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        QVERIFY(waitFor([a] { return !a->isDownloading(); }));
        page.clearDownloadList();
    }

    // A row started before the page has had a turn of its event loop since
    // the row was made (the interface thread held up until the worker has
    // started it, as on a loaded machine) turns the big button into "stop"
    // all the same.
    void rowStartedBeforeThePageTurnsShowsStop()
    {
        DownloaderForm page;
        page.show();
        Ui::DownloaderForm* f = page.form();
        CNorVideoDlItem* r = addRow(page, QStringLiteral("Early"), QStringLiteral("/slow/early"));
        std::atomic<bool> started{false};
        // DirectConnection runs the lambda in the thread that emits doStarted, which is why the
        // flag is atomic.
        const QMetaObject::Connection told = connect(r->downloadItem(), &DownloadItem::doStarted, this,
                                                     [&started] { started.store(true); }, Qt::DirectConnection);
        QTest::mouseClick(r->mediaForm()->DlIcon, Qt::LeftButton);
        // Blocks the interface thread until the worker has started the row, so the page gets no
        // turn of its event loop in between.
        QVERIFY(PageTestEnv::holdUntil(started, kWaitMs));
        // Disconnected so later doStarted emissions no longer run the lambda.
        disconnect(told);
        QVERIFY(waitFor([r] { return r->isDownloading(); }));
        // The page hears of a start in the same turn as the row does.
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_stop);

        QSignalSpy ended(Youtube::instance(), &Youtube::doDownloadFinished);
        // Stopping the only running row, and then the engine's report, must bring "download" back.
        QTest::mouseClick(r->mediaForm()->DlIcon, Qt::LeftButton);
        QVERIFY(waitFor([r, &ended] { return !r->isDownloading() && !ended.isEmpty(); }));
        takeQueuedNews();
        QCOMPARE(f->downloadStacked->currentWidget(), f->page_download);
        page.clearDownloadList();
    }

    // The end of a batch opens the output folder once, when the setting asks
    // for it and something was downloaded, and never after the user's stop.
    void finishedBatchOpensTheOutputFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<bool>("stopByUser");
        // selected is the number of files the single ShowItems request must name.
        QTest::addColumn<int>("selected");   // -1: no folder opens
        QTest::newRow("on, one file") << "true" << QStringList{"/open/one"} << false << 1;
        QTest::newRow("on, three files") << "true" << QStringList{"/open/a", "/open/b", "/open/c"} << false << 3;
        QTest::newRow("on, one file and one failure") << "true" << QStringList{"/open/ok", "/fail/x"} << false << 1;
        QTest::newRow("on, only a failure") << "true" << QStringList{"/fail/y"} << false << -1;
        QTest::newRow("off") << "false" << QStringList{"/open/off"} << false << -1;
        // /open/before finishes first; /slow/stopped is still running when the user stops the
        // batch.
        QTest::newRow("on, stopped by the user") << "true" << QStringList{"/open/before", "/slow/stopped"} << true << -1;
    }

    void finishedBatchOpensTheOutputFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, paths);
        QFETCH(bool, stopByUser);
        QFETCH(int, selected);
        EngineTestEnv::setSetting(QStringLiteral("setting/openFolder"), setting);
        // Drops file-manager requests recorded by earlier rows, so the counts below belong to this
        // row.
        m_guard->clear();
        DownloaderForm page;
        QList<CNorVideoDlItem*> rows;
        for (const QString& p : paths)
            rows << addRow(page, p.mid(1), p);
        DialogAnswerer answerer;
        // A failing path brings up the failed-files dialog, which is closed here; without this,
        // the unexpected dialog would fail the answerer.
        if (!paths.filter(QStringLiteral("/fail")).isEmpty())
            answerer.run("FileListDialog", [](QWidget* w) { DialogAnswerer::closeDialog(w); });
        QSignalSpy ended(Youtube::instance(), &Youtube::doDownloadFinished);
        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        if (stopByUser) {
            // The test stops only once the first row has finished and the last still runs. The
            // batch then has a finished file, yet ends by the user's stop.
            QVERIFY(waitFor([&] { return rows.first()->isCompleted() && rows.last()->isDownloading(); }));
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
            QTest::mouseClick(page.form()->btn_stopAll, Qt::LeftButton);
        }
        QVERIFY(waitFor([&] { return ended.count() >= 1; }));
        // The page takes the report queued; let it arrive.
        waitFor([&] { return page.form()->downloadStacked->currentWidget() == page.form()->page_download; });
        QCOMPARE(page.form()->downloadStacked->currentWidget(), page.form()->page_download);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (selected < 0) {
            QVERIFY2(m_guard->fileManager.isEmpty(), qPrintable(m_guard->fileManager.value(0).folder));
        } else {
            waitFor([&] { return m_guard->fileManager.size() == 1; });
            QCOMPARE(m_guard->fileManager.size(), 1);
            // The request must name the folder of the first row's first output file.
            const FileManager::Request r = m_guard->fileManager.first();
            QCOMPARE(r.kind, FileManager::Request::ShowItems);
            const QString first = rows.first()->firstOutputFile();
            QVERIFY(!first.isEmpty());
            QCOMPARE(QDir(r.folder), QFileInfo(first).absoluteDir());
            QStringList outputs;
            for (CNorVideoDlItem* row : qAsConst(rows))
                outputs << row->outputFileList();
            QVERIFY2(r.files.size() == selected, qPrintable(r.files.join(',') + QStringLiteral(" of ") + outputs.join(',')
                                                            + QStringLiteral(" ended ") + QString::number(ended.count()) + ended.first().first().toStringList().join('|')));
            // Each completed row's first output, as an absolute path, must be among the named
            // files.
            for (CNorVideoDlItem* row : qAsConst(rows))
                if (row->isCompleted())
                    QVERIFY2(r.files.contains(QFileInfo(row->firstOutputFile()).absoluteFilePath()), qPrintable(r.files.join(',')));
            // Later events open nothing more.
            QCoreApplication::processEvents();
            QCOMPARE(m_guard->fileManager.size(), 1);
        }
        QVERIFY(answerer.allAnswered());
        QVERIFY(!answerer.hasFailed());
        // Stops anything left and empties the list, then puts openFolder back to true for the
        // tests that follow.
        page.stopAllDownloads(true);
        page.clearDownloadList();
        EngineTestEnv::setSetting(QStringLiteral("setting/openFolder"), QStringLiteral("true"));
    }

    void cleanSucceeded()
    {
        DownloaderForm page;
        CNorVideoDlItem* done1 = addRow(page, QStringLiteral("D1"), QStringLiteral("/d1"));
        CNorVideoDlItem* done2 = addRow(page, QStringLiteral("D2"), QStringLiteral("/d2"));
        addRow(page, QStringLiteral("Open"), QStringLiteral("/open"));
        // Result 0 with one output file marks both rows as succeeded; the third row never ran.
        done1->onDownFinished(0, {QStringLiteral("/x/1.mp4")});
        done2->onDownFinished(0, {QStringLiteral("/x/2.mp4")});
        page.downloadList()->selectFirst(false);
        // Collects the page's log lines during the clean.
        PageTestEnv::Capture capture;
        emit page.form()->menuBtn_cleanSucceed->doClicked();
        QCOMPARE(page.downloadList()->count(), 1);
        QCOMPARE(page.row(0)->downloadItem()->title, QStringLiteral("Open"));
        const QStringList looked = capture.lines().filter(QStringLiteral("i = "));
        // One "i = " line for each of the three rows. The first two both read index 0, as each
        // removal of the first row moves the next one to 0.
        QCOMPARE(looked.size(), 3);
        QVERIFY(looked.at(0).startsWith(QStringLiteral("i =  0")));
        QVERIFY(looked.at(1).startsWith(QStringLiteral("i =  0")));
    }

    void backEmptiesTheListAndTheFile()
    {
        DownloaderForm page;
        addRow(page, QStringLiteral("Gone"), QStringLiteral("/g"));
        QSignalSpy back(&page, &DownloaderForm::doBack);
        // Going back must emit doBack once, empty the list and return to the welcome view.
        emit page.form()->menuBtn_back->doClicked();
        QCOMPARE(back.count(), 1);
        QCOMPARE(page.downloadList()->count(), 0);
        QCOMPARE(page.form()->stackedWidget->currentIndex(), 0);
        // Flushed before reading, so the file on disk matches the now empty store.
        Youtube::instance()->privatePart()->downloadingStore()->flush();
        QFile f(DownloadingStore::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("Downloadings")).toArray().isEmpty());
    }

    void failedFilesThenTheShutdownQuestion()
    {
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("true"));
        DownloaderForm page;
        // The angle brackets check that the failed-files list shows the title verbatim.
        CNorVideoDlItem* r = addRow(page, QStringLiteral("Broken <title>"), QStringLiteral("/fail"));
        QString listed;
        DialogAnswerer answerer;
        answerer.run("FileListDialog", [&](QWidget* w) {
            listed = w->findChild<QTextEdit*>(QStringLiteral("fileList"))->toPlainText();
            DialogAnswerer::closeDialog(w);
        });
        // btn_1 declines the shut-down question that follows the failed-files window.
        answerer.press("MsgDialog", QStringLiteral("btn_1"));
        page.startAllDownloads();
        QVERIFY(waitFor([&] { return answerer.allAnswered(); }));
        QVERIFY(listed.contains(QStringLiteral("Broken <title>")));
        // Exactly two windows appear: the file list first, then the shut-down question.
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen.at(1).className, QStringLiteral("MsgDialog"));
        waitFor([&] { return page.form()->downloadStacked->currentWidget() == page.form()->page_download; });
        QCOMPARE(page.form()->downloadStacked->currentWidget(), page.form()->page_download);
        QCOMPARE(r->lastResultCode(), int(DownloadItem::DownloadFailed));
        // Declining leaves no shutdown requested, and the guard records no power-off.
        QVERIFY(!UIBaseData::instance()->isShutdownRequested());
        QCOMPARE(m_guard->powerOffs, 0);
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        page.clearDownloadList();
    }

    // Rows take their finished tasks off the unfinished list at once; a batch
    // whose downloads all succeed still ends with the shut-down question. A
    // slow row, paused by the user at last, holds the batch open until then.
    void successfulBatchThenTheShutdownQuestion_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one file") << QStringList{"/ok/sd-one"};
        QTest::newRow("three files") << QStringList{"/ok/sd-a", "/ok/sd-b", "/ok/sd-c"};
    }

    void successfulBatchThenTheShutdownQuestion()
    {
        QFETCH(QStringList, paths);
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("true"));
        DownloaderForm page;
        page.show();
        QList<CNorVideoDlItem*> rows;
        for (const QString& p : paths)
            rows << addRow(page, p.section(QLatin1Char('/'), -1), p);
        // A slow row that keeps the batch open after the others have finished.
        CNorVideoDlItem* holder = addRow(page, QStringLiteral("hold"), QStringLiteral("/slow/sd-hold"));
        DialogAnswerer answerer;
        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        for (CNorVideoDlItem* r : qAsConst(rows))
            QVERIFY(waitFor([&] { return r->isCompleted(); }));
        QVERIFY(waitFor([&] { return holder->isDownloading(); }));
        // The finished rows have had their news before the batch ends.
        QCoreApplication::processEvents();
        // Queued before the click, because pausing the holder ends the batch and brings the
        // question straight away.
        answerer.press("MsgDialog", QStringLiteral("btn_1"));
        QTest::mouseClick(holder->mediaForm()->DlIcon, Qt::LeftButton);
        QVERIFY(waitFor([&] { return answerer.allAnswered(); }));
        QVERIFY(!answerer.hasFailed());
        // Only the shut-down question appears, since no download failed.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.at(0).className, QStringLiteral("MsgDialog"));
        for (CNorVideoDlItem* r : qAsConst(rows))
            QCOMPARE(r->lastResultCode(), int(DownloadItem::DownloadSuccess));
        waitFor([&] { return page.form()->downloadStacked->currentWidget() == page.form()->page_download; });
        QCOMPARE(page.form()->downloadStacked->currentWidget(), page.form()->page_download);
        QVERIFY(!UIBaseData::instance()->isShutdownRequested());
        QCOMPARE(m_guard->powerOffs, 0);
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        page.clearDownloadList();
    }

    // Last: a termination signal is remembered for the rest of the run.
    // One that ends the failed-files window's loop ends the program: the
    // batch's end then opens no folder and asks no shut-down question.
    void terminationDuringTheFailedFilesOpensNothing()
    {
        // A quit on SIGTERM stays installed for the rest of the run, which is why this test comes
        // last.
        QVERIFY(Signals::installQuitOnTerminate());
        EngineTestEnv::setSetting(QStringLiteral("setting/openFolder"), QStringLiteral("true"));
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("true"));
        // Drops earlier file-manager requests, so an empty list means this batch opened nothing.
        m_guard->clear();
        DownloaderForm page;
        CNorVideoDlItem* done = addRow(page, QStringLiteral("ok"), QStringLiteral("/open/term-ok"));
        addRow(page, QStringLiteral("x"), QStringLiteral("/fail/term"));
        DialogAnswerer answerer;
        // Raises SIGTERM from inside the failed-files window, so the termination arrives while
        // that window's loop runs.
        answerer.run("FileListDialog", [](QWidget*) { ::raise(SIGTERM); });
        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        QVERIFY(waitFor([&] { return answerer.allAnswered(); }));
        waitFor([&] { return page.form()->downloadStacked->currentWidget() == page.form()->page_download; });
        QCOMPARE(page.form()->downloadStacked->currentWidget(), page.form()->page_download);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // One file did finish, yet no folder opens and no shut-down question is asked, although
        // both settings are on.
        QVERIFY(done->isCompleted());
        QVERIFY2(m_guard->fileManager.isEmpty(), qPrintable(m_guard->fileManager.value(0).folder));
        QVERIFY(!answerer.hasFailed());
        QVERIFY(!UIBaseData::instance()->isShutdownRequested());
        // Qt refuses new event loops after a quit until the application's
        // own loop has run once more.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        // Stops and clears the rows after the loop has run, once event loops are allowed again.
        page.stopAllDownloads(true);
        page.clearDownloadList();
    }
};

QTEST_MAIN(TstDownloaderForm)
#include "tst_downloaderform.moc"
