// The download page's entries: the proxy for the preview, the output
// folders, web links, the subscription entry, the account panel and the
// preview button with its refusals. Runs on a virtual display: the preview
// plays for real.

#include "AvTestMedia.h"
#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "LoggingProxy.h"
#include "PageTestEnv.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "XvfbMain.h"

#include "ui_DownloaderForm.h"

#include "function/QtAV/include/CPlayer.h"
#include "function/QtAV/include/VideoPlay.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/UIBaseData/UIServiceHooks.h"
#include "gui/accounts/YoutubeAccount.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/common/SmallButtons.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "shell/ServiceHosts.h"
#include "Waits.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <memory>

// Drives a DownloaderForm page through its entries under QtTest, and most slots build a fresh page
// and check what it shows, stores or hands onward. initTestCase lays out the engine folders,
// creates a PlatformGuard whose links, fileManager and started lists the slots read, and starts
// one local HTTP server for all slots. cleanup empties the guard and drops the folder-chooser hook
// after every slot, so no slot sees another's records. Settings are written through
// EngineTestEnv::setSetting before a page is built. The preview slots add a row with addRow,
// select it, press the play button and wait up to kWaitMs for the player, answering any message
// box through DialogAnswerer.
static const int kWaitMs = Waits::ms(30000);

// Lets addColumn and QFETCH carry the proxy protocol as a data column in previewKeepsToTheProxy.
Q_DECLARE_METATYPE(LoggingProxy::Protocol)

class TstDownloaderFormEntries : public QObject
{
    Q_OBJECT
private:
    // Root under which EngineTestEnv::setUp lays out the run's folders; outputFolders and the
    // preview slots also create files here.
    QTemporaryDir m_root;
    // Folders from EngineTestEnv::setUp; outputFolders expects the page to show m_f.video before
    // anything is chosen.
    EngineTestEnv::Folders m_f;
    // Started once in initTestCase and shared by the preview slots, which add their own folders
    // and routes to it.
    LocalHttpServer m_server;
    // Its links, fileManager and started lists are what the slots check; cleanup empties them
    // after each slot.
    std::unique_ptr<PlatformGuard> m_guard;

    // Builds a task with PageTestEnv::task, gives it the preview address, appends it as a row at
    // the end (index -1) and switches the stacked widget to index 1, the index that
    // urlWindowClosedAddsNothing expects to stay at 0 while nothing has been added.
    CNorVideoDlItem* addRow(DownloaderForm& page, const QString& title, const QString& preview)
    {
        DownloadItem t = PageTestEnv::task(title, QStringLiteral("/row/") + title);
        t.preview = preview;
        auto* r = new CNorVideoDlItem(page.downloadList(), t, true);
        page.downloadList()->insertItem(r, false, -1);
        page.form()->stackedWidget->setCurrentIndex(1);
        return r;
    }

    // Returns the file or address the player was last given, or an empty string while the widget
    // has no player, so a refused preview compares equal to QString().
    static QString playing(DownloaderForm& page)
    {
        CPlayer* p = page.form()->VideoPlayer->player();
        return p ? p->fileUrl() : QString();
    }

    // A filled square across the middle of the button: the corners of its
    // inner half share the centre's ink, which is not the white around it.
    static bool showsSquare(const QImage& shot)
    {
        // A centre that is near-white, with lightness above 235 and saturation below 30, is the
        // background, so there is no square.
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        if (centre.lightness() > 235 && centre.hsvSaturation() < 30)
            return false;
        // The four points lie at 30 and 70 percent across and down, inside a square covering the
        // middle. Each must differ from the centre by at most 60 in the sum of its red, green and
        // blue gaps: a centre of (40,40,40) and a corner of (60,60,60) give 60, which still
        // passes.
        for (const QPointF& p : {QPointF(0.3, 0.3), QPointF(0.7, 0.3), QPointF(0.3, 0.7), QPointF(0.7, 0.7)}) {
            const QColor c = shot.pixelColor(int(p.x() * shot.width()), int(p.y() * shot.height()));
            if (qAbs(c.red() - centre.red()) + qAbs(c.green() - centre.green()) + qAbs(c.blue() - centre.blue()) > 60)
                return false;
        }
        return true;
    }

private slots:
    // The order matters: the temporary root must exist before setUp lays out folders in it, and
    // the guard exists before any page, so every link and folder request of every slot lands in
    // it.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        m_guard.reset(new PlatformGuard);
        QVERIFY(m_server.start(false));
    }

    void cleanupTestCase()
    {
        // Runs once, after the last slot, not after each.
        RunEnd::stopThumbnailWorker();
    }

    void cleanup()
    {
        // Runs after every slot, passing or failing, so the next slot's counts start at zero and
        // no chooser lambda outlives the locals it captured by reference.
        m_guard->clear();
        UIServiceHooks::setChooseFolder({});
    }

    void proxyForThePreview_data()
    {
        // Each row gives the three stored settings as strings. expected is the single http_proxy
        // value that getProxy builds.
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expected");   // empty: no entry at all

        QTest::newRow("http host") << "true" << "http://proxy.local" << "8080" << "http://proxy.local:8080";
        QTest::newRow("https host") << "true" << "https://proxy.local" << "8080" << "http://proxy.local:8080";
        QTest::newRow("highest port") << "true" << "http://p" << "65535" << "http://p:65535";
        // A bare host is a SOCKS5 proxy, which the player cannot use.
        QTest::newRow("bare host") << "true" << "proxy.local" << "1080" << "";
        QTest::newRow("socks5 host") << "true" << "socks5://proxy.local" << "1080" << "";
        QTest::newRow("switched off") << "false" << "http://proxy.local" << "8080" << "";
        // An empty enabled setting counts as off, just like false.
        QTest::newRow("never set") << "" << "http://proxy.local" << "8080" << "";
        // With no host, or with neither host nor port, no entry is made even though the proxy is
        // on.
        QTest::newRow("empty host") << "true" << "" << "8080" << "";
        QTest::newRow("both empty") << "true" << "" << "" << "";
        // A port that is no number fails at the proxy, never around it.
        QTest::newRow("port too high") << "true" << "http://p" << "65536" << "http://p:0";
        QTest::newRow("port not a number") << "true" << "http://p" << "80a" << "http://p:0";
    }

    void proxyForThePreview()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, expected);
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), enabled);
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), host);
        EngineTestEnv::setSetting(QStringLiteral("proxy/port"), port);
        // Built after the settings are written, so getProxy sees this row's values.
        DownloaderForm page;
        const QHash<QString, QVariant> hash = page.getProxy();
        if (expected.isEmpty()) {
            QVERIFY(hash.isEmpty());
        } else {
            QCOMPARE(hash.size(), 1);
            QCOMPARE(hash.value(QStringLiteral("http_proxy")).toString(), expected);
        }
        // Turns the proxy off again so pages built by later slots get no entry.
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("false"));
    }

    void outputFolders()
    {
        // At scale 1.5 the folder line is 435 pixels wide. The scope guard puts the scale back to
        // 1.0 when the slot ends, even on failure.
        UIBaseData::instance()->setScale(1.5f);
        const auto restore = qScopeGuard([] { UIBaseData::instance()->setScale(1.0f); });
        // Long enough that it can never fit, so the label must cut it with an ellipsis.
        const QString chosen = QDir(m_root.path()).filePath(
            QStringLiteral("Videos/New/a folder with a rather long name that never fits the line beside the buttons"));
        QDir().mkpath(chosen);
        QStringList asked;
        QString answer = chosen;
        // Acts as the folder dialog: it records the title and start folder of each call and
        // returns whatever answer holds at that moment, so clearing answer later acts as a cancel.
        UIServiceHooks::setChooseFolder([&](const QString& title, const QString& start) {
            asked << title << start;
            return answer;
        });
        DownloaderForm page;
        page.show();
        // The test's folder lies under a temporary name of random letters,
        // which at 1.5 fits the line or comes within a letter of its end:
        // whole, or most of it up to an ellipsis.
        const auto showsFolder = [&page](const QString& folder) {
            const QString shown = page.form()->folder_path->text();
            if (shown == folder)
                return true;
            // chopped(1) drops the U+2026 ellipsis and leaves the shown prefix. That prefix must
            // begin the folder and be more than half its length: 40 of 70 characters passes, 35
            // does not.
            const QString kept = shown.chopped(1);
            return shown.endsWith(QChar(0x2026)) && folder.startsWith(kept) && kept.size() > folder.size() / 2;
        };
        QVERIFY2(showsFolder(m_f.video), qPrintable(page.form()->folder_path->text()));
        page.form()->folder_browse->click();
        // The chooser is asked with this title and starts at the folder currently set, m_f.video.
        QCOMPARE(asked, (QStringList{QStringLiteral("Select Output Directory"), m_f.video}));
        // The choice is stored at once under youtube/download in stored form, with forward slashes
        // only, and turns back into the same path.
        const QString stored = SettingsStore::instance()->value(QStringLiteral("youtube/download"));
        QCOMPARE(stored, SettingsStore::toStoredPath(chosen));
        QVERIFY(!stored.contains(QLatin1Char('\\')));
        QCOMPARE(SettingsStore::fromStoredPath(stored), chosen);
        const QString shown = page.form()->folder_path->text();
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(chosen.startsWith(shown.left(shown.size() - 1)));
        // As the label paints it, in its own font.
        QVERIFY(page.form()->folder_path->fontMetrics().horizontalAdvance(shown) <= UIBaseData::scaled(290));
        QCOMPARE(UIBaseData::scaled(290), 435);

        // A cancelled chooser changes nothing.
        answer.clear();
        // With answer empty the chooser returns an empty path, and the stored value stays as it
        // was.
        page.form()->folder_browse->click();
        QCOMPARE(SettingsStore::instance()->value(QStringLiteral("youtube/download")), stored);

        // The music folder has no line of its own.
        answer = m_f.music + QStringLiteral("/sub");
        // The slot is called directly. The answer is stored under youtube/download_music, read
        // back whole, and leaves the video line's text unchanged.
        page.on_folder_browse_2_clicked();
        QCOMPARE(SettingsStore::fromStoredPath(SettingsStore::instance()->value(QStringLiteral("youtube/download_music"))), answer);
        QCOMPARE(page.form()->folder_path->text(), shown);

        // Opening hands the stored folder, whole, to the file manager.
        page.form()->folder_open->click();
        page.on_folder_open_2_clicked();
        // There is one request per press: the first for the video folder just chosen, the second
        // for the music folder. started staying empty means neither press ran a process.
        QCOMPARE(m_guard->fileManager.size(), 2);
        QCOMPARE(m_guard->fileManager.at(0).kind, FileManager::Request::OpenFolder);
        QCOMPARE(m_guard->fileManager.at(0).folder, chosen);
        QCOMPARE(m_guard->fileManager.at(1).folder, answer);
        QCOMPARE(m_guard->started.size(), 0);

        // Shown afresh on every show of the page.
        EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(m_f.video));
        page.hide();
        page.show();
        QVERIFY2(showsFolder(m_f.video), qPrintable(page.form()->folder_path->text()));
    }

    void webLinks()
    {
        DownloaderForm page;
        Ui::DownloaderForm* f = page.form();
        // base/site picks the host of the supported-sites link: with this value it is
        // ServiceHosts::pelodvdEditionSite, and with an empty value it is defaultEditionSite,
        // whose link also carries -mainui-.
        EngineTestEnv::setSetting(QStringLiteral("base/site"), QStringLiteral("PeLoDvD"));
        page.onSurpportedWeb();
        EngineTestEnv::setSetting(QStringLiteral("base/site"), QString());
        page.onSurpportedWeb();
        QCOMPARE(m_guard->links.size(), 2);
        QVERIFY(m_guard->links.at(0).toString().startsWith(ServiceHosts::pelodvdEditionSite() + "/tarnwick/online-video-sites-list.htm?ttsoft="));
        QVERIFY(m_guard->links.at(1).toString().startsWith(ServiceHosts::defaultEditionSite() + "/tarnwick/online-video-sites-list.htm?ttsoft="));
        QVERIFY(m_guard->links.at(1).toString().contains(QLatin1String("-mainui-")));
        // Cleared so the counts below cover only the button presses.
        m_guard->clear();

        // Addresses from the network: only web pages open.
        f->btnLinkToMp3->setProperty("URL", QStringLiteral("file:///etc/passwd"));
        f->btnLinkDrovik->setProperty("URL", QString());
        f->btnSupWebs->setProperty("URL", QStringLiteral("javascript:alert(1)"));
        f->btnLinkToMp3->click();
        f->btnLinkDrovik->click();
        f->btnSupWebs->click();
        QCOMPARE(m_guard->links.size(), 0);
        // With http and https addresses each press opens one link with a ttsoft query appended.
        // btnLinkDrovik keeps its empty value and is not pressed again.
        f->btnLinkToMp3->setProperty("URL", QStringLiteral("https://tools.example/mp3"));
        f->btnSupWebs->setProperty("URL", QStringLiteral("http://sites.example/list"));
        f->btnLinkToMp3->click();
        f->btnSupWebs->click();
        QCOMPARE(m_guard->links.size(), 2);
        QVERIFY(m_guard->links.at(0).toString().startsWith(QLatin1String("https://tools.example/mp3?ttsoft=")));
        QVERIFY(m_guard->links.at(1).toString().startsWith(QLatin1String("http://sites.example/list?ttsoft=")));
    }

    void subscriptionGoneMeanwhileOpensNothing()
    {
        // Two subscriptions, ids sub0 and sub1; the count check that follows confirms both were
        // added.
        for (int i = 0; i < 2; ++i) {
            Youtube_Structure::List l;
            l.extractor = QStringLiteral("generic");
            l.id = QStringLiteral("sub%1").arg(i);
            l.url = QStringLiteral("http://127.0.0.1:9/sub%1").arg(i);
            l.title = QStringLiteral("Sub %1").arg(i);
            Youtube::instance()->subscribeListMgr()->addSubscribeList(&l);
        }
        QCOMPARE(Youtube::instance()->subscribeLists().size(), 2);
        DownloaderForm page;
        // The last subscription is chosen, and removed before the dialog ends;
        // an analysis window opening would be an unexpected dialog.
        DialogAnswerer answerer;
        // Inside the dialog the last subscription is selected and then removed from the store
        // before Done is pressed, so the dialog ends on a choice that no longer exists.
        answerer.run("CUxSubscribeDialog", [](QWidget* dialog) {
            dialog->findChild<QUxListWidget*>()->selectLast(false);
            Youtube::instance()->removeSubscribeList(Youtube::instance()->subscribeLists().last());
            dialog->findChild<QPushButton*>(QStringLiteral("btn_done"))->click();
        });
        // A left press and release on the label is the entry.
        QLabel* label = page.form()->labDownAll;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page is exposed first, so the press and release reach a label that is on screen.
        QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
        QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().center());
        QVERIFY(answerer.allAnswered());
        QVERIFY(!answerer.hasFailed());
        QCOMPARE(page.downloadList()->count(), 0);
    }

    // The title-bar entries open the analysis window; closed without
    // confirming, it adds nothing and leaves music mode off.
    void urlWindowClosedAddsNothing()
    {
        DownloaderForm page;
        // Entry 0 is the video button's doClicked signal and entry 1 the music slot called
        // directly. Each has its own answerer, which closes the analysis window without
        // confirming.
        for (int entry = 0; entry < 2; ++entry) {
            DialogAnswerer answerer;
            answerer.run("UrlAnalyserDialog", [](QWidget* dialog) { DialogAnswerer::closeDialog(dialog); });
            if (entry == 0)
                emit page.form()->menuBtn_addVideo->doClicked();
            else
                page.onMenuBtn_addMusic_clicked();
            QVERIFY(answerer.allAnswered());
            QVERIFY(!answerer.hasFailed());
            QCOMPARE(page.downloadList()->count(), 0);
            // Index 0 stays current; addRow would have switched to index 1.
            QCOMPARE(page.form()->stackedWidget->currentIndex(), 0);
            QVERIFY(!Youtube::instance()->isMusicMode());
        }
    }

    void accountPanel()
    {
        // An account and a password stored before the page is built make it open logged in, with
        // the account shown on the log-out button.
        EngineTestEnv::setSetting(QStringLiteral("youtube/account"), QStringLiteral("viewer@example.org"));
        SettingsStore::instance()->setEncryptedValue(QStringLiteral("youtube/pw"), QStringLiteral("secret"));
        DownloaderForm page;
        Ui::DownloaderForm* f = page.form();
        QVERIFY(!f->myYtbAccountLogIn->isHidden());
        QVERIFY(f->myYtbAccountLogOut->isHidden());
        QCOMPARE(f->btnLogOut->extraText(), QStringLiteral("viewer@example.org"));
        // Logging out swaps the panels and leaves youtube/pw in the config file with an empty
        // value, not removed, as the ini checks below show.
        page.on_btnLogOut_clicked();
        QVERIFY(f->myYtbAccountLogIn->isHidden());
        QVERIFY(!f->myYtbAccountLogOut->isHidden());
        // Reads the config file straight from disk, as an ini file, to see what logging out left
        // there.
        QSettings ini(SettingsStore::fromStoredPath(SettingsStore::instance()->configFilePath()), QSettings::IniFormat);
        QVERIFY(ini.contains(QStringLiteral("youtube/pw")));
        QVERIFY(ini.value(QStringLiteral("youtube/pw")).toString().isEmpty());
        QVERIFY(!YoutubeAccount::hasAccount());
        // The analysis window tells of a new log-in.
        emit page.urlAnalyser()->logged(true);
        QVERIFY(!f->myYtbAccountLogIn->isHidden());
        QVERIFY(f->myYtbAccountLogOut->isHidden());
        emit page.urlAnalyser()->logged(false);
        QVERIFY(f->myYtbAccountLogIn->isHidden());
        // A later page starts logged out.
        DownloaderForm later;
        QVERIFY(!later.form()->myYtbAccountLogOut->isHidden());
    }

    void previewPlaysTheFileThenTheAddress()
    {
        const QString clip = AvTestMedia::h264Aac();
        QVERIFY(!clip.isEmpty());
        // The same clip is served over HTTP as the row's preview address and copied as its local
        // output file.
        m_server.serveFolder(QStringLiteral("/media"), QFileInfo(clip).absolutePath());
        const QString online = m_server.url(QStringLiteral("/media/") + QFileInfo(clip).fileName()).toString();
        const QString local = QDir(m_root.path()).filePath(QStringLiteral("done.mp4"));
        QVERIFY(QFile::copy(clip, local));

        DownloaderForm page;
        page.resize(1078, 686);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui::DownloaderForm* f = page.form();
        CNorVideoDlItem* r = addRow(page, QStringLiteral("Done"), online);
        // Marks the row finished with local as its output, so the first press plays the local file
        // rather than the address.
        r->onDownFinished(0, {local});
        QCOMPARE(r->firstOutputFile(), local);
        page.downloadList()->selectFirst(false);

        // The first press plays the local file: the photo frame hides and the button's style
        // switches to the play_stop_ images.
        f->m_pBtnPlayPause->click();
        QTRY_COMPARE_WITH_TIMEOUT(playing(page), local, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::PlayingState, kWaitMs);
        QVERIFY(f->PhotoFrame->isHidden());
        QVERIFY(f->m_pBtnPlayPause->styleSheet().contains(QLatin1String(":/res/play_stop_")));
        // It shows a stop square while it plays, a play triangle once stopped.
        QVERIFY2(showsSquare(f->m_pBtnPlayPause->grab().toImage()), "no stop square while playing");
        // The second press stops playback: the photo frame returns and the grab no longer shows
        // the square.
        f->m_pBtnPlayPause->click();
        QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::StoppedState, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!f->PhotoFrame->isHidden(), kWaitMs);
        QVERIFY2(!showsSquare(f->m_pBtnPlayPause->grab().toImage()), "the stop square stays once stopped");

        // With the output file deleted, the next press falls back to the row's online address. The
        // wait for the button comes first, as a click on a disabled button does nothing.
        QVERIFY(QFile::remove(local));
        QTRY_VERIFY_WITH_TIMEOUT(f->m_pBtnPlayPause->isEnabled(), kWaitMs);
        f->m_pBtnPlayPause->click();
        QTRY_COMPARE_WITH_TIMEOUT(playing(page), online, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::PlayingState, kWaitMs);
        // Stopped through the player itself and the list cleared, so no playback runs into the
        // next slot.
        f->VideoPlayer->stop();
        QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::StoppedState, kWaitMs);
        page.clearDownloadList();
    }

    void previewKeepsToTheProxy_data()
    {
        QTest::addColumn<LoggingProxy::Protocol>("protocol");
        QTest::addColumn<QString>("host");
        // Each row starts a proxy of that protocol on the local host; host is stored as
        // proxy/hostName, with or without a scheme.
        QTest::newRow("http") << LoggingProxy::Http << "http://127.0.0.1";
        // The player's http protocol knows no SOCKS: it must not play at all.
        QTest::newRow("socks5, bare host") << LoggingProxy::Socks5 << "127.0.0.1";
        QTest::newRow("socks5, with its scheme") << LoggingProxy::Socks5 << "socks5://127.0.0.1";
    }

    void previewKeepsToTheProxy()
    {
        QFETCH(LoggingProxy::Protocol, protocol);
        QFETCH(QString, host);
        const QString clip = AvTestMedia::h264Aac();
        QVERIFY(!clip.isEmpty());
        m_server.serveFolder(QStringLiteral("/proxied"), QFileInfo(clip).absolutePath());
        const QString path = QStringLiteral("/proxied/") + QFileInfo(clip).fileName();
        LoggingProxy proxy(protocol);
        QVERIFY(proxy.start());
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("true"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), host);
        // The proxy's own port goes into proxy/port. The scope guard switches the proxy off when
        // the slot ends.
        EngineTestEnv::setSetting(QStringLiteral("proxy/port"), QString::number(proxy.port()));
        const auto off = qScopeGuard(
            [] { EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("false")); });
        // Requests from earlier slots are forgotten, so the counts below are this slot's alone.
        m_server.clearRequests();

        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui::DownloaderForm* f = page.form();
        addRow(page, QStringLiteral("Proxied"), m_server.url(path).toString());
        page.downloadList()->selectFirst(false);
        DialogAnswerer answerer;
        // For SOCKS5 rows the preview fails, so the message box is set to be answered with btn_0
        // before the press.
        if (protocol == LoggingProxy::Socks5)
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
        f->m_pBtnPlayPause->click();
        if (protocol == LoggingProxy::Http) {
            QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::PlayingState, kWaitMs);
            f->VideoPlayer->stop();
            QTRY_COMPARE_WITH_TIMEOUT(f->VideoPlayer->state(), TwAV::AVPlayer::StoppedState, kWaitMs);
            // Playing must have fetched the clip from the server.
            QVERIFY(m_server.requestCount(path) > 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
            QVERIFY(answerer.seen.value(0).texts.contains(QStringLiteral("This video was not successfully loaded.")));
            QCOMPARE(playing(page), QString());
            // With SOCKS5 the player was given no address and the server saw no request for the
            // clip.
            QCOMPARE(m_server.requestCount(path), 0);
        }
        // Every request the server saw must come from a port that the proxy opened onward. Any
        // other peer port is a direct connection, reported with its path.
        const QSet<quint16> proxied = proxy.onwardPorts();
        for (const LocalHttpServer::Request& r : m_server.requests())
            QVERIFY2(proxied.contains(r.peerPort), qPrintable(QStringLiteral("direct: ") + r.path));
        page.clearDownloadList();
    }

    void previewRefusesWhatIsNotTheWeb()
    {
        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui::DownloaderForm* f = page.form();
        const QString secret = QDir(m_root.path()).filePath(QStringLiteral("secret.mp4"));
        QVERIFY(QFile::copy(AvTestMedia::h264Aac(), secret));
        // The preview is a file: URL to a real, playable copy of the clip, so only a refusal keeps
        // it from playing.
        addRow(page, QStringLiteral("Sly"), QUrl::fromLocalFile(secret).toString());
        page.downloadList()->selectFirst(false);
        f->m_pBtnPlayPause->click();
        // One turn of the event loop lets queued work run before the checks: the player stays
        // stopped, with no file, and the frame stays shown.
        QTest::qWait(0);
        QCOMPARE(playing(page), QString());
        QCOMPARE(f->VideoPlayer->state(), TwAV::AVPlayer::StoppedState);
        QVERIFY(!f->PhotoFrame->isHidden());
        page.clearDownloadList();
    }

    void previewThatCannotLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("/missing.mp4");
        // The server fails once the file's headers are out, before any picture.
        QTest::newRow("cut after the headers") << QStringLiteral("/cut.mp4");
    }

    void previewThatCannotLoad()
    {
        QFETCH(QString, path);
        QFile clip(AvTestMedia::h264Aac());
        QVERIFY(clip.open(QIODevice::ReadOnly));
        LocalHttpServer::Route cut;
        cut.body = clip.readAll();
        cut.headers << LocalHttpServer::Header{"Content-Type", "video/mp4"};
        // The route serves the clip but stops 20 bytes past the first mdat in its body, so the
        // headers arrive but the media data does not.
        cut.cutAfterBytes = cut.body.indexOf("mdat") + 20;
        // Added for every row; the missing row asks for /missing.mp4 instead.
        m_server.addRoute(QStringLiteral("/cut.mp4"), cut);
        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui::DownloaderForm* f = page.form();
        addRow(page, QStringLiteral("Missing"), m_server.url(path).toString());
        page.downloadList()->selectFirst(false);
        DialogAnswerer answerer;
        // Either failure shows one message box, answered with btn_0. After it the photo frame
        // returns and the play button is enabled again.
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        f->m_pBtnPlayPause->click();
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
        QVERIFY(answerer.seen.value(0).texts.contains(QStringLiteral("This video was not successfully loaded.")));
        QTRY_VERIFY_WITH_TIMEOUT(!f->PhotoFrame->isHidden(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(f->m_pBtnPlayPause->isEnabled(), kWaitMs);
        page.clearDownloadList();
    }
};

// Entry point of the test executable, run through the TW_XVFB_TEST_MAIN macro.
TW_XVFB_TEST_MAIN(TstDownloaderFormEntries)
#include "tst_downloaderform_entries.moc"
