/*
 * Drives the one MainWindow shared by the whole case through its options menu, language choice,
 * help link, about and settings windows, and its once-a-run choice between the update window, the
 * promotion window and nothing. serve() makes the local HTTP server answer with a version file and
 * the language data it points to, and manager() aims a new NetVersionMgr at that server, waiting
 * for a finished check when asked. PlatformGuard records what the window asks of the platform:
 * processes started, quits, links opened, delayed calls and random draws. DialogAnswerer presses a
 * named button in a named dialog when that dialog shows. initTestCase() must run first: it starts
 * the server, pins the program version and language, then builds and shows the window.
 */
#include "DialogAnswerer.h"
#include "LocalHttpServer.h"
#include "PlatformGuard.h"

#include "ui_MainWindow.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/CMenu.h"
#include "gui/main/MainWindow.h"
#include "shell/ProgramVersion.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDate>
#include <QPushButton>
#include <QtTest>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

namespace {

SettingsStore* settings()
{
    return SettingsStore::instance();
}

// Date in the "yyyy MM dd" form that base/AdCheckDate holds; today(1) is yesterday, which any
// stored value other than today() behaves like.
QString today(int daysAgo = 0)
{
    return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy MM dd"));
}

}

// One window serves every test, so init() resets the settings tests change and cleanup() leaves
// the options menu closed.
class TstMainWindowMenus : public QObject
{
    Q_OBJECT
    LocalHttpServer m_server;
    // Owned here; cleanupTestCase() deletes it.
    MainWindow* m_window = nullptr;

    Ui::MainWindow* ui() const { return m_window->form(); }
    // The pointer rests on the button, as a user's does.
    void pressOptions()
    {
        // The same button opens the menu when none is open and closes it when one is;
        // secondPressClosesMenuAndTile() checks both.
        QPushButton* b = ui()->btn_opt;
        QCursor::setPos(b->mapToGlobal(b->rect().center()));
        QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    }

    // The row of the open menu with this text (sub rows included).
    static MenuAction* row(const QString& text)
    {
        // CMenu::instance() is null while no menu is open, so a row lookup then yields null.
        CMenu* menu = CMenu::instance();
        if (!menu)
            return nullptr;
        // Top-level rows are searched before any sub row, so a top-level row wins over a sub row
        // with the same text.
        for (MenuAction* r : menu->findChildren<MenuAction*>())
            if (r->text() == text)
                return r;
        // Second pass through each row's sub rows, where for example "Deutsch" sits under
        // "Language".
        for (MenuAction* r : menu->findChildren<MenuAction*>())
            for (MenuAction* sub : r->subActions())
                if (sub->text() == text)
                    return sub;
        return nullptr;
    }
    void closeMenu()
    {
        // Pressing with no menu open would open one, so the button is pressed only when a menu
        // exists.
        if (CMenu::instance())
            pressOptions();
        // The menu can go away after the press returns, so the check polls until it is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!CMenu::instance(), kWaitMs);
    }

    // The version service answers with these versions and promotion odds.
    void serve(const QString& version, const QString& forced, int rate, int nextRate)
    {
        // Routes from the previous data row are dropped, so each row sees only its own versions
        // and odds.
        m_server.clearRoutes();
        LocalHttpServer::Route v;
        // The version file gives "version" and "forced" and names the URL of the English data,
        // which is served below.
        v.body = QJsonDocument(QJsonObject{{"version", version}, {"forced", forced}, {"en", m_server.url("/en.json").toString()}})
                     .toJson();
        m_server.addRoute("/version.json", v);
        QJsonObject root;
        // The upgrade texts are single placeholder values; only the version comparison and the ads
        // block decide what the tests see.
        root["upgrade"] = QJsonObject{{"version", QJsonObject{{"old", QJsonArray{"o"}}, {"new", QJsonArray{"n"}}}},
                                      {"description", QJsonObject{{"old", QJsonArray{"d"}}, {"new", QJsonArray{"e"}}}},
                                      {"upgradelog", QJsonArray{"l"}},
                                      {"upgradeurl", "https://up.example/normal"},
                                      {"forcedurl", "https://up.example/forced"}};
        // rate is the chance a draw from 0 to 100 is compared with; promotion_data shows rate 30
        // passing draw 30 and refusing draw 31.
        root["ads"] = QJsonObject{{"title", "Try it"}, {"rate", rate}, {"next_rate", nextRate}};
        m_server.addFile("/en.json", QJsonDocument(root).toJson());
    }
    // A fresh version manager; checked: with a finished check of the served data.
    void manager(bool checked)
    {
        // Only the version file URL is set, pointing at this test's server.
        NetVersionMgr::Environment env;
        env.versionFileUrl = m_server.url("/version.json");
        NetVersionMgr::setInstanceEnvironmentForTesting(env);
        // Unchecked, the manager has no version data, which promotion() treats as invalid.
        if (!checked)
            return;
        // The spy is made before checkVersion(), so an emission during that call is still counted.
        QSignalSpy spy(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
        NetVersionMgr::instance()->checkVersion(true);
        QVERIFY(spy.wait(kWaitMs));
        // The signal's first argument is true only for a successful check.
        QVERIFY(spy.at(0).at(0).toBool());
    }

private slots:
    void initTestCase()
    {
        // The server must be listening before any manager asks it for version.json.
        QVERIFY(m_server.start(true));
        // With the current version pinned, "8.0" reads as older and "9.1" as newer in
        // promotion_data.
        ProgramVersion::overrideCurrentForTesting(QStringLiteral("8.3.0.0"));
        // Set before the window is built, so it starts in English.
        settings()->setValue("base/language", "en");
        m_window = new MainWindow(nullptr);
        m_window->show();
    }
    void cleanupTestCase() { delete m_window; }
    void init()
    {
        // Tests change the language and site, so both return to English and no site before each
        // test.
        settings()->setValue("base/language", "en");
        settings()->setValue("base/site", "");
    }
    void cleanup()
    {
        // A menu left open would take the next test's first press as a close.
        closeMenu();
        // A forced update window ends the loop with -1; Qt starts loops
        // again only after the application's own loop ran once more.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }

    void optionsMenuHasItsRows()
    {
        // The stored language decides which sub row is marked: here only "Deutsch", checked in the
        // loop.
        settings()->setValue("base/language", "de");
        pressOptions();
        QVERIFY(CMenu::instance());
        // The button's tile and line show while the menu is open.
        QVERIFY(!ui()->bg_opt->isHidden());
        QVERIFY(!ui()->optLine->isHidden());
        for (const char* text : {"Settings", "Language", "Check Update", "About", "Help"})
            QVERIFY2(row(QLatin1String(text)), text);
        MenuAction* language = row(QStringLiteral("Language"));
        const QStringList names = {QStringLiteral("English"), QStringLiteral("Français"), QStringLiteral("Español"),
                                   QStringLiteral("Deutsch"), QStringLiteral("日本語"), QStringLiteral("中文(简体)"),
                                   QStringLiteral("中文(繁體)")};
        const QStringList codes = {"en", "fr", "es", "de", "ja", "zh-hans", "zh-hant"};
        // Seven languages in this fixed order, each carrying its code in the "base_language"
        // property.
        QCOMPARE(language->subActions().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            MenuAction* sub = language->subActions().at(i);
            QCOMPARE(sub->text(), names.at(i));
            QCOMPARE(sub->property("base_language").toString(), codes.at(i));
            QCOMPARE(sub->isMarked(), codes.at(i) == QLatin1String("de"));
        }
        QVERIFY(language->subMenuLabel() && !language->subMenuLabel()->isHidden());
    }

    void secondPressClosesMenuAndTile()
    {
        pressOptions();
        QPointer<CMenu> menu = CMenu::instance();
        QVERIFY(menu);
        pressOptions();
        // Closing is not immediate, so the check polls.
        QTRY_VERIFY_WITH_TIMEOUT(!CMenu::instance(), kWaitMs);
        QVERIFY(ui()->bg_opt->isHidden());
        QVERIFY(ui()->optLine->isHidden());
        // And a third opens it again.
        pressOptions();
        QVERIFY(CMenu::instance());
        QVERIFY(!ui()->bg_opt->isHidden());
    }

    // Each row picks a language code and the question's answer: btn_0 continues, btn_1 cancels and
    // btn_close shuts the box; stored is the language saved afterwards.
    void languageChange_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("answer");      // empty: no question expected
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("continue") << "fr" << "btn_0" << "fr" << true;
        QTest::newRow("cancel") << "ja" << "btn_1" << "en" << false;
        QTest::newRow("closed box") << "es" << "btn_close" << "en" << false;
        // Choosing the language already stored asks nothing and neither saves nor restarts.
        QTest::newRow("current language") << "en" << "" << "en" << false;
    }
    void languageChange()
    {
        QFETCH(QString, code);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(bool, restarted);
        // Built before the click, so the restart and the quit are recorded.
        PlatformGuard guard;
        pressOptions();
        MenuAction* language = row(QStringLiteral("Language"));
        QVERIFY(language);
        MenuAction* choice = nullptr;
        for (MenuAction* sub : language->subActions())
            if (sub->property("base_language").toString() == code)
                choice = sub;
        QVERIFY(choice);
        DialogAnswerer answerer;
        if (!answer.isEmpty())
            answerer.press("MsgDialog", answer);
        emit choice->doClicked();
        QVERIFY(answerer.allAnswered());
        if (!answer.isEmpty())
            QVERIFY(answerer.seen.first().texts.contains(QStringLiteral("Changing Language")));
        // Only "continue" saves the new code; cancel and a closed box keep "en".
        QCOMPARE(settings()->value("base/language"), stored);
        QCOMPARE(guard.started.size(), restarted ? 1 : 0);
        QCOMPARE(guard.quits, restarted ? 1 : 0);
        if (restarted) {
            // A restart starts this same executable with "normal" and "restart" and quits once.
            QCOMPARE(guard.started.first().first, QCoreApplication::applicationFilePath());
            QCOMPARE(guard.started.first().second, (QStringList{"normal", "restart"}));
        }
    }

    void helpOpensTheEditionsPage_data()
    {
        // site is base/site; page is the start the opened help link must have.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("page");
        QTest::newRow("product") << "" << "https://www.qorvdvd.com/help.html?ttsoft=";
        // A mixed-case site value still yields that site's lowercase page.
        QTest::newRow("sibling in any case") << "PeloDVD" << "https://www.pelodvd.com/help.html?ttsoft=";
    }
    void helpOpensTheEditionsPage()
    {
        QFETCH(QString, site);
        QFETCH(QString, page);
        settings()->setValue("base/site", site);
        PlatformGuard guard;
        pressOptions();
        emit row(QStringLiteral("Help"))->doClicked();
        QCOMPARE(guard.links.size(), 1);
        QVERIFY2(guard.links.first().toString().startsWith(page), qPrintable(guard.links.first().toString()));
        // Both rows' links also carry "-help-".
        QVERIFY(guard.links.first().toString().contains(QStringLiteral("-help-")));
        // Choosing a row hides the button's tile.
        QVERIFY(ui()->bg_opt->isHidden());
    }

    void aboutAndSettingsWindows()
    {
        DialogAnswerer answerer;
        answerer.press("AboutDialog", QStringLiteral("btn_close"));
        // The answerer is checked right after, so the about window has closed by the time this
        // call returns.
        m_window->onShowAbout();
        QVERIFY(answerer.allAnswered());
        QSignalSpy changed(m_window, &MainWindow::doSettingChanged);
        answerer.press("SettingDialog", QStringLiteral("btn_close"));
        m_window->onShowSetting();
        QVERIFY(answerer.allAnswered());
        // Closing the settings window with btn_close still emits doSettingChanged once.
        QCOMPARE(changed.count(), 1);
    }

    // The once-a-run decision between the update window, the promotion
    // window and nothing.
    void promotion_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("stored");     // base/AdCheckDate before
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("nextRate");
        QTest::addColumn<QString>("lowChance");
        // The two draws: the first from 0 to 100 is compared with the chance, the second from 0 to
        // 10 sets the delay as 20000 + 1000 × draw, so 0 gives 20000, 4 gives 24000 and 10 gives
        // 30000.
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<bool>("update");        // the update window shows
        QTest::addColumn<int>("delayMs");        // the promotion scheduled, -1: not
        const QString older = QStringLiteral("8.0");
        const QString newer = QStringLiteral("9.1");
        // Without a finished check nothing shows, the done flag stays off and the stored date is
        // left alone.
        QTest::newRow("invalid data") << false << "" << "" << older << older << 100 << 100 << "" << QList<int>{} << false << -1;
        QTest::newRow("first run, certain") << true << "" << "" << older << older << 100 << 100 << "" << QList<int>{100, 0} << false << 20000;
        QTest::newRow("another day, latest delay") << true << "" << today(1) << older << older << 100 << 100 << "" << QList<int>{0, 10} << false << 30000;
        // A stored value in another form differs from today, so it counts as another day.
        QTest::newRow("stored in another form") << true << "" << "11 03" << older << older << 100 << 100 << "" << QList<int>{0, 4} << false << 24000;
        QTest::newRow("same day") << true << "" << today() << older << older << 100 << 100 << "" << QList<int>{0, 0} << false << -1;
        // A newer version shows the update window even on a day the promotion already ran.
        QTest::newRow("same day, newer version") << true << "" << today() << newer << older << 100 << 100 << "" << QList<int>{} << true << -1;
        // A newer forced version alone is enough for the update window.
        QTest::newRow("newer forced only") << true << "" << "" << older << newer << 100 << 100 << "" << QList<int>{} << true << -1;
        QTest::newRow("draw above the chance") << true << "" << "" << older << older << 30 << 100 << "" << QList<int>{31, 0} << false << -1;
        QTest::newRow("draw at the chance") << true << "" << "" << older << older << 30 << 100 << "" << QList<int>{30, 0} << false << 20000;
        // A draw equal to the chance passes, so even chance 0 passes draw 0.
        QTest::newRow("chance 0, draw 0") << true << "" << "" << older << older << 0 << 100 << "" << QList<int>{0, 0} << false << 20000;
        // With base/lowChanceShowingAd set, next_rate is the chance: 11 above 10 schedules
        // nothing.
        QTest::newRow("low chance") << true << "" << "" << older << older << 100 << 10 << "true" << QList<int>{11, 0} << false << -1;
        // With a site set, even newer versions bring neither window.
        QTest::newRow("sibling edition") << true << "pelodvd" << "" << newer << newer << 100 << 100 << "" << QList<int>{0, 0} << false << -1;
    }
    void promotion()
    {
        QFETCH(bool, valid);
        QFETCH(QString, site);
        QFETCH(QString, stored);
        QFETCH(QString, version);
        QFETCH(QString, forced);
        QFETCH(int, rate);
        QFETCH(int, nextRate);
        QFETCH(QString, lowChance);
        QFETCH(QList<int>, draws);
        QFETCH(bool, update);
        QFETCH(int, delayMs);
        settings()->setValue("base/site", site);
        // The day the last decision was stored; valid rows overwrite it with today().
        settings()->setValue("base/AdCheckDate", stored);
        settings()->setValue("base/lowChanceShowingAd", lowChance);
        serve(version, forced, rate, nextRate);
        manager(valid);
        // The once-a-run flag is static, so each row clears it before its first call.
        MainWindow::setPromotionDone(false);
        PlatformGuard guard;
        // Each queued value answers one draw, in order.
        guard.draws = draws;
        DialogAnswerer answerer;
        if (update)
            answerer.press("CUxUpdate", QStringLiteral("btnclose"));
        m_window->promotion();
        QVERIFY(answerer.allAnswered());
        // Every valid row sets the flag and stores today's date, whether or not anything shows.
        QCOMPARE(MainWindow::isPromotionDone(), valid);
        QCOMPARE(settings()->value("base/AdCheckDate"), valid ? today() : stored);
        QCOMPARE(guard.delayed.size(), delayMs < 0 ? 0 : 1);
        if (delayMs >= 0) {
            QCOMPARE(guard.delayed.first().ms, delayMs);
            // Both draws were asked in their ranges, first 0 to 100, then 0 to 10.
            QCOMPARE(guard.drawRanges, (QList<QPair<int, int>>{{0, 100}, {0, 10}}));
            // The timer shows the promotion window.
            answerer.press("AdsDialog", QStringLiteral("btnclose"));
            // Running the delayed call shows the promotion window; runDelayed() returns the number
            // run and leaves none queued.
            QCOMPARE(guard.runDelayed(), 1);
            QVERIFY(answerer.allAnswered());
        }
        // Once a run.
        guard.draws = draws;
        // With the flag now set, or with the data still invalid, a second call schedules nothing.
        m_window->promotion();
        QCOMPARE(guard.delayed.size(), 0);
    }
};

QTEST_MAIN(TstMainWindowMenus)
#include "tst_mainwindowmenus.moc"
