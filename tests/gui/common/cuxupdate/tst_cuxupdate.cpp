/*
 * Tests CUxUpdate's update check against a local HTTP server that serves a version file and an
 * English upgrade file. Each test sets routes with serve, points a fresh NetVersionMgr at the
 * server with freshManager, and then calls CUxUpdate::checkUpdate, which only returns once its
 * popup or window is done. While it runs, a Watcher polls the visible widgets every 10 ms. It
 * records when the progress popup, the failure tip and the modal update window appear, and it
 * clicks buttons through its callbacks. All times are counted from the Watcher's construction, so
 * each test builds it just before the call.
 */
#include "LocalHttpServer.h"
#include "PlatformGuard.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/cuxupdate.h"
#include "platform/Online.h"
#include "shell/SettingsStore.h"
#include "ui_checkUpdate.h"
#include "ui_cuxupdate.h"
#include "Waits.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

namespace {

SettingsStore* settings() { return SettingsStore::instance(); }

// Builds the "upgrade" object served inside en.json; textsMarkersAndSizes shows the "old" texts
// used for a newer version, with #new# becoming the served version, #current# becoming 8.3 and
// each font-size multiplied by the scale (16px at 1.5 gives 24px), while the percent-escaped link
// is kept as written.
QJsonObject upgradeSection(const QStringList& log = {"<p>fix one</p>", "<p>fix two</p>"})
{
    QJsonArray entries;
    for (const QString& e : log)
        entries << e;
    return QJsonObject{
        {"version", QJsonObject{{"old", QJsonArray{"<span style='font-size:16px'>Tarnwick #new# is out</span>"}},
                                {"new", QJsonArray{"You have #current#"}}}},
        {"description", QJsonObject{{"old", QJsonArray{"<p style='font-size:14px'>From #current# to #new#, "
                                                       "#new# again: <a href='https://x.example/a%2Fb?q=a%20b'>x</a></p>"}},
                                    {"new", QJsonArray{"Nothing newer than #current#"}}}},
        {"upgradelog", entries},
        {"upgradeurl", "https://up.example/normal"},
        {"forcedurl", "https://up.example/forced"}};
}

// What the watcher saw of one check.
struct Seen
{
    // Each time is -1 until seen, then milliseconds since the Watcher was built.
    qint64 popupAt = -1;
    qint64 failedAt = -1;
    qint64 windowAt = -1;
    // Taken from btnCancel when the failure tip shows, or from btnOperate when the window opens,
    // whichever happens last.
    QString operateText;
    // The progress bar's maximum at the moment the failure tip is first seen.
    int barMaximum = -1;
};

// Polls the top-level windows while a check runs and acts on them.
class Watcher : public QObject
{
public:
    // Called once, on the first poll that finds the popup; the second argument is always nullptr.
    std::function<void(QWidget* popup, Ui::checkUpdate*)> onPopup;
    std::function<void(QWidget* popup)> onFailed;
    std::function<void(CUxUpdate*)> onWindow;
    Seen seen;

    // The timer only fires while some event loop runs, such as the ones inside checkUpdate, so
    // polling happens during the blocking call.
    Watcher()
    {
        m_clock.start();
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &Watcher::poll);
        m_timer.start();
    }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    void poll()
    {
        // A widget can appear in both lists, but the "< 0" guards make each event fire only once
        // per Watcher.
        const QWidgetList all = QApplication::topLevelWidgets() + QApplication::allWidgets();
        for (QWidget* w : all) {
            if (!w->isVisible())
                continue;
            // The popup is found by object name, and its parts are found by child names.
            if (w->objectName() == QLatin1String("checkUpdate")) {
                auto* tip = w->findChild<QLabel*>(QStringLiteral("labTip"));
                if (seen.popupAt < 0) {
                    seen.popupAt = elapsed();
                    if (onPopup)
                        onPopup(w, nullptr);
                }
                // Failure is detected by the tip text alone; the button text and bar maximum are
                // sampled at that moment.
                if (seen.failedAt < 0 && tip && tip->text() == QLatin1String("Check failed!")) {
                    seen.failedAt = elapsed();
                    seen.operateText = w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text();
                    seen.barMaximum = w->findChild<QProgressBar*>(QStringLiteral("progressBar"))->maximum();
                    if (onFailed)
                        onFailed(w);
                }
            } else if (auto* window = qobject_cast<CUxUpdate*>(w)) {
                // The window counts only once its modal loop runs, so a callback's click acts on a
                // live loop.
                if (seen.windowAt < 0 && window->isModalRunning()) {
                    seen.windowAt = elapsed();
                    seen.operateText = window->form()->btnOperate->text();
                    if (onWindow)
                        onWindow(window);
                }
            }
        }
    }
    QElapsedTimer m_clock;
    QTimer m_timer;
};

}

class TestCUxUpdate : public QObject
{
    Q_OBJECT

    LocalHttpServer m_server;
    PopupBase* m_main = nullptr;
    // Logical DPI reported by the screen metrics provider; setFactor keeps it at 96 times the
    // scale, so 1.5 gives 144.
    qreal m_dpi = 96;

    void setFactor(float f)
    {
        m_dpi = 96 * f;
        UIBaseData::instance()->setScale(f);
    }

    // Resets routes and request counts, then serves version.json with the version, the forced
    // version and the absolute URL of en.json; delayMs holds back only the version reply.
    void serve(const QString& version, const QString& forced, const QJsonObject& upgrade = upgradeSection(),
               int delayMs = 0)
    {
        m_server.clearRoutes();
        m_server.clearRequests();
        LocalHttpServer::Route v;
        v.body = QJsonDocument(QJsonObject{{"version", version},
                                           {"forced", forced},
                                           {"en", m_server.url("/en.json").toString()}})
                     .toJson();
        v.delayMs = delayMs;
        m_server.addRoute("/version.json", v);
        // Tests may replace either route after calling this, as failuresShowCheckFailed does for
        // bad JSON and a stalled server.
        m_server.addFile("/en.json", QJsonDocument(QJsonObject{{"upgrade", upgrade}}).toJson());
    }

    void freshManager(int timeoutMs = 0)
    {
        NetVersionMgr::Environment env;
        env.versionFileUrl = m_server.url("/version.json");
        // The stalled-server case passes 500 here, so its transfer gives up instead of hanging.
        env.transferTimeoutMs = timeoutMs;
        NetVersionMgr::setInstanceEnvironmentForTesting(env);
    }

    // Fills the manager with a finished check of the served data.
    void checked()
    {
        // The spy is attached before checkVersion, so an emission during the call is still caught.
        QSignalSpy spy(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
        NetVersionMgr::instance()->checkVersion(true);
        QVERIFY(spy.wait(Waits::ms(10000)));
        // The first signal argument must be true, which means the check succeeded.
        QVERIFY(spy.at(0).at(0).toBool());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start(true));
        settings()->setValue("base/language", "en");
        // Every screen reports 3840x2160 at m_dpi, so the layout depends only on setFactor.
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

    void init()
    {
        setFactor(1.0f);
        // Every test starts online; the offline failure case overrides this again.
        Online::setStateOverride([] { return Online::State::Online; });
    }

    void cleanup()
    {
        // An exit(-1) leaves Qt refusing to start event loops until the
        // application's own loop runs once more.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        // The quit posted just before exec ends this loop at once, after one pass of the
        // application's own loop.
        QCoreApplication::exec();
    }

    void goodReplyAfterTheMinimumTime_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("button");
        // A newer version offers "Update Now", and the same version only offers "OK".
        QTest::newRow("newer") << "8.4.0" << "Update Now";
        QTest::newRow("same") << "8.3" << "OK";
    }
    void goodReplyAfterTheMinimumTime()
    {
        QFETCH(QString, version);
        QFETCH(QString, button);
        // The version reply is delayed by 200 ms.
        serve(version, "8.0", upgradeSection(), 200);
        freshManager();
        PlatformGuard guard;
        Watcher w;
        w.onWindow = [](CUxUpdate* window) { QTest::mouseClick(window->form()->btnclose, Qt::LeftButton); };
        CUxUpdate::checkUpdate(nullptr, true);
        QVERIFY(w.seen.popupAt >= 0);
        // The window still opens no earlier than 1500 ms, well after the 200 ms reply, so the
        // popup is kept up for a minimum time.
        QVERIFY2(w.seen.windowAt >= 1500, qPrintable(QString::number(w.seen.windowAt)));
        QCOMPARE(w.seen.operateText, button);
        // The interactive check made exactly one version request, and PlatformGuard saw no link
        // being opened.
        QCOMPARE(m_server.requestCount("/version.json"), 1);
        QVERIFY(guard.links.isEmpty());
    }

    void failuresShowCheckFailed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("bad json") << 0;
        QTest::newRow("stalled server") << 1;
        QTest::newRow("offline") << 2;
    }
    void failuresShowCheckFailed()
    {
        QFETCH(int, kind);
        serve("8.4.0", "8.0");
        if (kind == 0) {
            // Replaces the en.json file from serve with a body that is not valid JSON.
            m_server.addFile("/en.json", "{ this is not json", "application/json");
        } else if (kind == 1) {
            LocalHttpServer::Route r;
            // A version route that never sends headers; with the 500 ms timeout set below, the
            // transfer fails.
            r.stallBeforeHead = true;
            m_server.addRoute("/version.json", r);
        } else {
            Online::setStateOverride([] { return Online::State::Offline; });
        }
        freshManager(kind == 1 ? 500 : 0);
        Watcher w;
        w.onFailed = [](QWidget* popup) {
            QTest::mouseClick(popup->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        };
        CUxUpdate::checkUpdate(nullptr, true);
        // Failures are also held back until at least 1500 ms, and the popup then offers only "OK"
        // with a bar whose maximum is 1.
        QVERIFY(w.seen.failedAt >= 1500);
        QCOMPARE(w.seen.operateText, QStringLiteral("OK"));
        QCOMPARE(w.seen.barMaximum, 1);
        QCOMPARE(w.seen.windowAt, -1);
        // When offline, no request reaches the server at all.
        if (kind == 2)
            QCOMPARE(m_server.requestCount(), 0);
        // The check is over; nothing opens later either.
        QVERIFY(!NetVersionMgr::instance()->isChecking());
        QCoreApplication::processEvents();
        QCOMPARE(w.seen.windowAt, -1);
    }

    void cancelDuringADelayedReply()
    {
        // The version reply takes 2500 ms, so a cancel at 300 ms lands while the reply is still in
        // flight.
        serve("8.4.0", "8.0", upgradeSection(), 2500);
        freshManager();
        Watcher w;
        QString tipAfterCancel;
        bool disabled = false;
        w.onPopup = [&](QWidget* popup, Ui::checkUpdate*) {
            // Clicks cancel 300 ms after the popup appears, then reads the tip and the button
            // state straight away, before any further events run.
            QTimer::singleShot(300, popup, [popup, &tipAfterCancel, &disabled] {
                auto* b = popup->findChild<QPushButton*>(QStringLiteral("btnCancel"));
                QTest::mouseClick(b, Qt::LeftButton);
                tipAfterCancel = popup->findChild<QLabel*>(QStringLiteral("labTip"))->text();
                disabled = !b->isEnabled();
            });
        };
        CUxUpdate::checkUpdate(nullptr, true);
        // checkUpdate returns well before the delayed reply, within the bound Waits::below gives
        // for 1500 and 2500.
        QVERIFY(w.elapsed() < Waits::below(1500, 2500));
        QCOMPARE(tipAfterCancel, QStringLiteral("Canceling check update"));
        QVERIFY(disabled);
        // The transfer is dropped and the check ends; its end opens nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!NetVersionMgr::instance()->isChecking(), Waits::ms(5000));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.openConnections(), 0, Waits::ms(5000));
        QCoreApplication::processEvents();
        QCOMPARE(w.seen.windowAt, -1);
        // The version reply was never processed, so en.json was never requested.
        QCOMPARE(m_server.requestCount("/en.json"), 0);
    }

    void nonInteractiveFetchesNothing()
    {
        serve("8.4.0", "8.0");
        freshManager();
        Watcher w;
        bool secondReturned = false;
        w.onWindow = [&](CUxUpdate* window) {
            // A call while the window is open returns at once.
            QElapsedTimer t;
            t.start();
            // A nested call from inside the open window's callback must not block.
            CUxUpdate::checkUpdate(nullptr, true);
            secondReturned = t.elapsed() < Waits::ms(200);
            QTest::mouseClick(window->form()->btnOperate, Qt::LeftButton);
        };
        // A non-interactive call opens the window without the progress popup and sends no request.
        CUxUpdate::checkUpdate(nullptr, false);
        QVERIFY(w.seen.windowAt >= 0);
        QCOMPARE(w.seen.popupAt, -1);
        QVERIFY(secondReturned);
        QCOMPARE(m_server.requestCount(), 0);
    }

    void forcedUpdateEndsTheLoop_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("close button") << "btnclose" << false;
        QTest::newRow("update now") << "btnOperate" << true;
    }
    void forcedUpdateEndsTheLoop()
    {
        QFETCH(QString, button);
        QFETCH(bool, opens);
        serve("8.4.0", "8.4.0");
        freshManager();
        // Fills the manager with a finished check where the forced version equals the new one, so
        // the window shows a forced update.
        checked();
        PlatformGuard guard;
        Watcher w;
        w.onWindow = [&](CUxUpdate* window) {
            QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        };
        QEventLoop loop;
        // checkUpdate runs inside this loop; exit(2) is queued only after it returns.
        QTimer::singleShot(0, &loop, [&loop] {
            CUxUpdate::checkUpdate(nullptr, false);
            QTimer::singleShot(0, &loop, [&loop] { loop.exit(2); });
        });
        // exec returns -1, so the forced update exited this running loop with -1 before the queued
        // exit(2) could run.
        QCOMPARE(loop.exec(), -1);
        // Only "Update Now" opens a link; its query carries fui=upui and a fully decoded jump
        // equal to the forced URL with appendLinkParams applied.
        QCOMPARE(guard.links.size(), opens ? 1 : 0);
        if (opens) {
            const QUrlQuery q(guard.links.at(0));
            QCOMPARE(q.queryItemValue("fui"), QStringLiteral("upui"));
            QCOMPARE(q.queryItemValue("jump", QUrl::FullyDecoded),
                     appendLinkParams("https://up.example/forced", "upui"));
        }
    }

    void textsMarkersAndSizes()
    {
        QStringList log;
        QString expectedLog;
        // 120 entries with font sizes from 1 to 120 px; the plain text should keep one line per
        // entry.
        for (int i = 1; i <= 120; ++i) {
            log << QStringLiteral("<p style='font-size:%1px'>entry %2</p>").arg(i).arg(i);
            expectedLog += QStringLiteral("entry %1\n").arg(i);
        }
        serve("8.4.0", "8.0", upgradeSection(log));
        freshManager();
        checked();
        // The scale is changed after the check, so the texts are scaled when loadUpgradeInfo fills
        // them.
        setFactor(1.5f);
        CUxUpdate window(nullptr);
        window.loadUpgradeInfo();
        Ui::update* ui = window.form();
        QCOMPARE(ui->labVersionResult->text(), QStringLiteral("<span style='font-size:24px'>Tarnwick 8.4.0 is out</span>"));
        QCOMPARE(ui->labDescription->text(),
                 QStringLiteral("<p style='font-size:21px'>From 8.3 to 8.4.0, 8.4.0 again: "
                                "<a href='https://x.example/a%2Fb?q=a%20b'>x</a></p>"));
        QCOMPARE(ui->textEdit->toPlainText().trimmed(), expectedLog.trimmed());
        // Each entry's size is its own, scaled.
        const QString html = ui->textEdit->toHtml();
        // The largest entry is 120 * 1.5 = 180 px, and the smallest, 1 px, becomes 2 px.
        QVERIFY(html.contains("font-size:180px"));
        QVERIFY(html.contains("font-size:2px"));
        QCOMPARE(ui->btnOperate->text(), QStringLiteral("Update Now"));
        QVERIFY(ui->textEdit->styleSheet().contains("width:011px"));

        // A DPI change refills them.
        window.show(true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        setFactor(1.0f);
        // Going back to scale 1 makes the window refill its texts to the unscaled 14px size, and
        // the window is then 888x590.
        window.applyDpiRatio(1.0f);
        QTRY_VERIFY_WITH_TIMEOUT(ui->labDescription->text().contains("font-size:14px"), Waits::events());
        QCOMPARE(window.size(), QSize(888, 590));
        window.close();
    }
};

QTEST_MAIN(TestCUxUpdate)
#include "tst_cuxupdate.moc"
