// The main window: the maker's addresses answered by a local server, the
// readiness latch before the promotion step, the taskbar alert, the title
// padding by scale, the settings window, and the close button that keeps
// the unfinished downloads for the next run.

#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "LocalHttpServer.h"
#include "PageTestEnv.h"
#include "PlatformGuard.h"

#include "RunEnd.h"
#include "ui_DownloaderForm.h"
#include "ui_MainWindow.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/BtnWidget.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/MainWindow.h"
#include "gui/main/cnorvideodlitem.h"
#include "shell/ServiceHosts.h"
#include "Waits.h"

#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

// Shared limit for every timed wait in this file.
static const int kWaitMs = Waits::ms(30000);

namespace {

// The request path of the version file: the stalled route, the request counts and the expected
// default URL are all keyed on it.
const char kVersionPath[] = "/update.qorvdvd.com/tarnwick/dll/version.json";

// Calls a function at a widget's first paint.
class PaintWatch : public QObject
{
public:
    // The watch filters events on the widget itself; fn runs once, on the first Paint event, and
    // m_seen makes later paints do nothing.
    PaintWatch(QWidget* w, std::function<void()> fn) : m_fn(std::move(fn)) { w->installEventFilter(this); }
    bool seen() const { return m_seen; }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            m_fn();
        }
        // Returning false lets the paint still reach the widget.
        return false;
    }

private:
    std::function<void()> m_fn;
    bool m_seen = false;
};

int promotionSteps(const PageTestEnv::Capture& capture)
{
    // Counts captured log lines containing the promotion message; filter matches substrings, so
    // each matching line counts once.
    return capture.lines().filter(QStringLiteral("window ready, promotion step")).size();
}

} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    LocalHttpServer m_server;
    std::unique_ptr<PlatformGuard> m_guard;
    // The server's loopback base kept as bytes for qputenv, so cases that change the variable can
    // put it back.
    QByteArray m_base;

    CNorVideoDlItem* addRow(DownloaderForm* page, const QString& title, const QString& path)
    {
        auto* r = new CNorVideoDlItem(page->downloadList(), PageTestEnv::task(title, path), true);
        // Index -1 is passed as the insert position, and the row's item is then registered with
        // the singleton's downloading items, so start-all and close both see it.
        page->downloadList()->insertItem(r, false, -1);
        Youtube::instance()->addDownloadingItems({r->downloadItem()});
        page->form()->stackedWidget->setCurrentIndex(1);
        return r;
    }

    // The window with two rows A and B of slow downloads.
    struct TwoDownloads
    {
        // Declared before the row pointers; the rows themselves belong to the window's list.
        MainWindow w;
        CNorVideoDlItem* a = nullptr;
        CNorVideoDlItem* b = nullptr;
    };
    // Shows the window and starts both rows; true once both download.
    bool start(TwoDownloads& run)
    {
        run.w.show(true);
        run.a = addRow(run.w.downloaderForm(), QStringLiteral("A"), QStringLiteral("/slow/a"));
        run.b = addRow(run.w.downloaderForm(), QStringLiteral("B"), QStringLiteral("/slow/b"));
        run.w.downloaderForm()->startAllDownloads();
        // False if both rows are not downloading within kWaitMs; callers wrap the result in
        // QVERIFY.
        return QTest::qWaitFor([&run] { return run.a->isDownloading() && run.b->isDownloading(); }, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(m_server.start(true));
        // The version file is asked and never answered, so the test decides
        // when the answer comes.
        LocalHttpServer::Route stall;
        // The route never sends headers, so the version check stays pending and the cases emit the
        // answer themselves.
        stall.stallBeforeHead = true;
        m_server.addRoute(QLatin1String(kVersionPath), stall);
        m_base = m_server.baseUrl().toString().toUtf8();
        // Set before setUp and before any window is built, so the service addresses resolve to the
        // local server.
        qputenv("TW_SERVICE_BASE", m_base);
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        EngineTestEnv::setSetting(QStringLiteral("base/AdCheckDate"), QDate::currentDate().toString(QStringLiteral("yyyy MM dd")));
        // The guard is built after setUp; cases read and set its applicationState and alerts
        // fields.
        m_guard.reset(new PlatformGuard);
    }

    void cleanupTestCase()
    {
        // The stalled request leaves a check running, so stopping it must succeed before the run
        // ends.
        QVERIFY(RunEnd::stopVersionCheck());
        RunEnd::stopThumbnailWorker();
    }

    void cleanup()
    {
        // After every case the guard is reset to an active application and the test waits until no
        // process under the temporary root is left.
        m_guard->clear();
        m_guard->applicationState = Qt::ApplicationActive;
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
    }

    void makerAddressesAreTheLocalServer()
    {
        const QString base = QString::fromUtf8(m_base);
        const QStringList addresses = {
            ServiceHosts::defaultEditionSite(), ServiceHosts::pelodvdEditionSite(), ServiceHosts::marbletonEditionSite(),
            ServiceHosts::defaultVersionFileUrl().toString(), ServiceHosts::pelodvdVersionFileUrl().toString(),
            ServiceHosts::engineDescriptionUrl(), ServiceHosts::editionSite(QStringLiteral("PELODVD")),
            ServiceHosts::versionFileUrl(QString()).toString()};
        // Each address must begin with the base plus a slash, so a host that merely extends the
        // base's text would fail the check.
        for (const QString& a : addresses)
            QVERIFY2(a.startsWith(base + QLatin1Char('/')), qPrintable(a));
        QCOMPARE(ServiceHosts::defaultVersionFileUrl().toString(), base + QLatin1String(kVersionPath));

        // Counted before building the window, since earlier cases may already have asked.
        const int before = m_server.requestCount(QLatin1String(kVersionPath));
        MainWindow w;
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QLatin1String(kVersionPath)) > before, kWaitMs);
        // The total equals the version-path count: the server has been asked for nothing else so
        // far.
        QCOMPARE(m_server.requestCount(), m_server.requestCount(QLatin1String(kVersionPath)));
    }

    // The check's transfer thread and the TLS library it loads would compete
    // with the window's start: a shown window asks once it has been painted,
    // and only once.
    void shownWindowAsksForTheVersionAfterItsFirstPaint()
    {
        // A fresh manager: the check another case left stalled would hold it.
        NetVersionMgr::setInstanceEnvironmentForTesting(NetVersionMgr::Environment());
        NetVersionMgr* mgr = NetVersionMgr::instance();
        const int before = m_server.requestCount(QLatin1String(kVersionPath));
        MainWindow w;
        // Building the window alone must not start the check.
        QVERIFY(!mgr->isChecking());
        bool paintedFirst = false;
        // paintedFirst becomes true only if no check was running when the first paint arrived.
        PaintWatch watch(&w, [&] { paintedFirst = !mgr->isChecking(); });
        w.show(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QLatin1String(kVersionPath)) > before, kWaitMs);
        QVERIFY(watch.seen());
        QVERIFY(paintedFirst);
        QVERIFY(mgr->isChecking());
        // Exactly one new request after the window was shown.
        QCOMPARE(m_server.requestCount(QLatin1String(kVersionPath)), before + 1);
    }

    void onlyALoopbackBaseIsHonoured_data()
    {
        // Each row is a base that must be rejected: a longer host name that starts with the
        // loopback address, the loopback's name, https, a user part, a file URL and another
        // loopback address.
        QTest::addColumn<QString>("base");
        QTest::newRow("another host") << "http://127.0.0.1.example.org:8080";
        QTest::newRow("name of the loopback") << "http://localhost:8080";
        QTest::newRow("https") << "https://127.0.0.1:8080";
        QTest::newRow("with a user") << "http://user@127.0.0.1:8080";
        QTest::newRow("file") << "file:///tmp/x";
        QTest::newRow("other loopback") << "http://127.0.0.2:8080";
    }

    void onlyALoopbackBaseIsHonoured()
    {
        QFETCH(QString, base);
        qputenv("TW_SERVICE_BASE", base.toUtf8());
        // The scope guard restores the local base even when a QCOMPARE returns early.
        const auto restore = qScopeGuard([this] { qputenv("TW_SERVICE_BASE", m_base); });
        // A rejected base leaves the built-in addresses in place.
        QCOMPARE(ServiceHosts::defaultEditionSite(), QStringLiteral("https://www.qorvdvd.com"));
        QCOMPARE(ServiceHosts::engineDescriptionUrl(),
                 QStringLiteral("https://download.qorvdvd.com/youtube/upgradeYoutube.config"));
    }

    void versionAnswerBeforeInitStartsPromotionOnce()
    {
        {
            PageTestEnv::Capture capture;
            MainWindow w;
            // The answer comes before the window's own start has run.
            emit NetVersionMgr::instance()->doNetVersionChecked(false);
            // After an early answer the window is half ready, but the promotion step is not run at
            // once; it runs exactly once later.
            QVERIFY(w.isHalfReady());
            QCOMPARE(promotionSteps(capture), 0);
            QTRY_COMPARE_WITH_TIMEOUT(promotionSteps(capture), 1, kWaitMs);
            // Extra event processing proves no second step follows.
            QCoreApplication::processEvents();
            QCOMPARE(promotionSteps(capture), 1);
        }
        // The other order: the window's start first, then the answer.
        PageTestEnv::Capture capture;
        MainWindow later;
        // In this order the step runs during the emit itself, so the count is 1 right after it.
        QTRY_VERIFY_WITH_TIMEOUT(later.isHalfReady(), kWaitMs);
        QCOMPARE(promotionSteps(capture), 0);
        emit NetVersionMgr::instance()->doNetVersionChecked(true);
        QCOMPARE(promotionSteps(capture), 1);
    }

    void analysisEndingInTheBackgroundFlashes()
    {
        MainWindow w;
        QTRY_VERIFY_WITH_TIMEOUT(w.isHalfReady(), kWaitMs);
        QCOMPARE(w.alertTimer()->interval(), 1000);

        // Active: nothing.
        emit Youtube::instance()->doAnalyseFinished();
        // Events are processed twice so any queued reaction has run before the timer is checked to
        // be off.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!w.alertTimer()->isActive());

        // The guard reports the application as inactive before the second finish signal.
        m_guard->applicationState = Qt::ApplicationInactive;
        PageTestEnv::Capture capture;
        emit Youtube::instance()->doAnalyseFinished();
        QTRY_VERIFY_WITH_TIMEOUT(w.alertTimer()->isActive(), kWaitMs);
        QVERIFY(capture.lines().contains(QStringLiteral("start alert")));
        // At least two alerts show the timer firing again and again, not once.
        QTRY_VERIFY_WITH_TIMEOUT(m_guard->alerts >= 2, kWaitMs);

        // Another state change that is not activation keeps it going.
        QApplicationStateChangeEvent hidden(Qt::ApplicationHidden);
        m_guard->applicationState = Qt::ApplicationHidden;
        // sendEvent delivers synchronously to the application object, so the timer can be checked
        // right after.
        QCoreApplication::sendEvent(qApp, &hidden);
        QVERIFY(w.alertTimer()->isActive());

        m_guard->applicationState = Qt::ApplicationActive;
        QApplicationStateChangeEvent active(Qt::ApplicationActive);
        QCoreApplication::sendEvent(qApp, &active);
        QVERIFY(!w.alertTimer()->isActive());
    }

    void titlePaddingFollowsTheScale_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<QString>("padding");
        // The expected offset is minus twice the scale in pixels, written with two digits: 1.0
        // gives -02px, 2.0 gives -04px.
        QTest::newRow("1.0") << 1.0f << "padding-top:-02px;";
        QTest::newRow("1.5") << 1.5f << "padding-top:-03px;";
        QTest::newRow("2.0") << 2.0f << "padding-top:-04px;";
    }

    void titlePaddingFollowsTheScale()
    {
        QFETCH(float, scale);
        QFETCH(QString, padding);
        MainWindow w;
        UIBaseData::instance()->setScale(scale);
        // Puts the scale back to 1.0 even if the check fails.
        const auto restore = qScopeGuard([] { UIBaseData::instance()->setScale(1.0f); });
        // The window is never shown, so a plain resize would leave its event pending; the explicit
        // QResizeEvent makes the title's style sheet update before the check.
        w.resize(w.width() + 10, w.height());
        QResizeEvent resize(w.size(), w.size());
        QCoreApplication::sendEvent(&w, &resize);
        QVERIFY2(w.form()->label->styleSheet().contains(padding), qPrintable(w.form()->label->styleSheet()));
    }

    void pageHeldInThePageStack()
    {
        MainWindow w;
        DownloaderForm* page = w.downloaderForm();
        QVERIFY(page);
        // The stack holds one page, the page's parent widget, and shows it.
        QCOMPARE(w.form()->mainPageStack->currentWidget(), page->parentWidget());
        QCOMPARE(w.form()->mainPageStack->count(), 1);
        QVERIFY(page->form()->menuBtn_back->isHidden());
        QCOMPARE(w.form()->label->text(), QCoreApplication::applicationName());
        QVERIFY(w.form()->bg_opt->isHidden() && w.form()->optLine->isHidden());
    }

    void settingsWindowThenTheFoldersAgain()
    {
        MainWindow w;
        w.show(true);
        DownloaderForm* page = w.downloaderForm();
        QSignalSpy changed(&w, &MainWindow::doSettingChanged);
        const QString other = QDir(m_root.path()).filePath(QStringLiteral("chosen in settings"));
        QDir().mkpath(other);
        DialogAnswerer answerer;
        // When the settings dialog appears, the answerer writes a new download folder and closes
        // it; the page's folder label must then show that folder.
        answerer.run("SettingDialog", [&](QWidget* dialog) {
            EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(other));
            DialogAnswerer::closeDialog(dialog);
        });
        emit page->form()->menuBtn_Setting->doClicked();
        QVERIFY(answerer.allAnswered());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(page->form()->folder_path->text(), other);
        // Puts the download folder back so later cases use m_f.video.
        EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(m_f.video));
    }

    void closeKeepsTheUnfinishedDownloads()
    {
        {
            // Nothing downloads: no question, and the rows stay listed.
            MainWindow w;
            w.show(true);
            addRow(w.downloaderForm(), QStringLiteral("Waiting"), QStringLiteral("/slow/w"));
            // No answers are registered, so closing over a row that is not downloading must raise
            // no question.
            DialogAnswerer none;
            QTest::mouseClick(w.form()->btn_close, Qt::LeftButton);
            QVERIFY(!none.hasFailed());
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kWaitMs);
            QCOMPARE(PageTestEnv::storedTitles(), QStringList{QStringLiteral("Waiting")});
        }
        // The stored titles stay the same after the window is destroyed.
        QCOMPARE(PageTestEnv::storedTitles(), QStringList{QStringLiteral("Waiting")});
        // Empties the store before the second part, so only A and B can appear in it.
        QVERIFY(DownloadingStore::write({}));

        TwoDownloads run;
        QVERIFY(start(run));
        MainWindow& w = run.w;
        CNorVideoDlItem* a = run.a;
        DownloaderForm* page = w.downloaderForm();
        {
            DialogAnswerer answerer;
            // btn_1 answers No: the window must stay open and A keep downloading.
            answerer.press("MsgDialog", QStringLiteral("btn_1"));
            QTest::mouseClick(w.form()->btn_close, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
            QVERIFY(answerer.seen.value(0).texts.contains(QStringLiteral("Do you really want to end the current download?")));
        }
        QVERIFY(w.isVisible());
        QVERIFY(a->isDownloading());
        {
            DialogAnswerer answerer;
            // btn_0 answers Yes: the window closes and the running rows are stored.
            answerer.press("MsgDialog", QStringLiteral("btn_0"));
            QTest::mouseClick(w.form()->btn_close, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), kWaitMs);
        QStringList titles = PageTestEnv::storedTitles();
        // Sorted because the store's order is not part of the check.
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        // The downloads stopped with the window.
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
        // The rows are still listed in the page after the window closed.
        QCOMPARE(page->downloadList()->count(), 2);
    }

    // The question before closing over running downloads: only "Yes" ends
    // them. A box ended without a button answers as its close button; the
    // desktop's close and Alt+F4 leave it open and end nothing.
    void closeQuestionEndsDownloadsOnlyOnYes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("Yes") << "btn_0" << true;
        QTest::newRow("No") << "btn_1" << false;
        QTest::newRow("close button") << "btn_close" << false;
        QTest::newRow("reject()") << "reject" << false;
        QTest::newRow("close()") << "close" << false;
        QTest::newRow("window manager's close") << "window close" << false;
        QTest::newRow("Alt+F4") << "Alt+F4" << false;
    }
    void closeQuestionEndsDownloadsOnlyOnYes()
    {
        QFETCH(QString, answer);
        QFETCH(bool, ends);
        QVERIFY(DownloadingStore::write({}));
        TwoDownloads run;
        QVERIFY(start(run));

        // Records whether the box was still visible after it was ended without one of its buttons.
        bool leftOpen = false;
        {
            DialogAnswerer answerer;
            answerer.run("MsgDialog", [&](QWidget* box) {
                if (answer.startsWith(QLatin1String("btn_"))) {
                    QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
                    return;
                }
                if (answer == QLatin1String("reject"))
                    static_cast<QDialog*>(box)->reject();
                else if (answer == QLatin1String("close"))
                    QMetaObject::invokeMethod(box, "close");
                else if (answer == QLatin1String("window close"))
                    box->windowHandle()->close();
                else
                    QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier);
                // Lets reject, close or the key press take effect before visibility is read.
                QCoreApplication::processEvents();
                leftOpen = box->isVisible();
                // A box left open is ended through its own close button, so the question finishes
                // and the case can go on.
                if (leftOpen)
                    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("btn_close")), Qt::LeftButton);
            });
            QTest::mouseClick(run.w.form()->btn_close, Qt::LeftButton);
            QVERIFY(answerer.allAnswered());
            QVERIFY(answerer.seen.value(0).texts.contains(QStringLiteral("Do you really want to end the current download?")));
        }
        // The window manager's close and Alt+F4 must leave the box open.
        if (answer == QLatin1String("window close") || answer == QLatin1String("Alt+F4"))
            QVERIFY(leftOpen);
        if (ends) {
            QTRY_VERIFY_WITH_TIMEOUT(!run.w.isVisible(), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
        } else {
            QVERIFY(run.w.isVisible());
            QVERIFY(run.a->isDownloading());
            QVERIFY(run.b->isDownloading());
            // In every case but Yes the downloads' processes are still running.
            QVERIFY(!EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty());
            // Stops both rows so the cleanup's check for leftover processes can pass.
            run.w.downloaderForm()->stopAllDownloads(true);
        }
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
