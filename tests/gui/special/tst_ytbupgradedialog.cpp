/*
 * Runs the engine-update dialog against a local HTTP server. initTestCase points the engine and
 * pack settings at temporary directories and routes the upgrade description and the version
 * manager to the server. It also builds a real deflated zip with python3 and installs a
 * screen-metrics provider that follows the current scale. Before each test, init resets the scale,
 * routes, stored date and engine files to an "old launcher". Download tests serve the pack
 * throttled, stalled or without a length through offerPack, run the dialog with exec, and check
 * the return code and whether the engine files were replaced. Other tests call the progress slot
 * directly, check the style templates at two scales, and press the program page's buttons from
 * inside the modal loop.
 */
#include "LocalHttpServer.h"
#include "PlatformGuard.h"

#include "function/VersionCheck/NetVersionMgr.h"
#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/special/PopupForm/Unclassified/YtbUpgradeDialog.h"
#include "platform/Online.h"
#include "shell/SettingsStore.h"
#include "ui_YtbUpgradeDialog.h"
#include "Waits.h"

#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>
#include <functional>

namespace {

SettingsStore* settings() { return SettingsStore::instance(); }

// Returns an empty array when the file cannot be opened, so a missing file never equals the
// expected contents.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent directories first. The result is true only if every byte was written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A deflated zip made by Python's zipfile, entries in map order.
bool makeZip(const QString& zipPath, const QMap<QString, QByteArray>& files)
{
    // Each entry's bytes are base64-encoded into a JSON object in a temporary file. python3 then
    // reads that file and writes the zip. The result is false if the temporary file cannot be
    // opened, or if python3 does not finish within Waits::ms(20000), crashes or exits with a
    // non-zero code.
    QJsonObject entries;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        entries.insert(it.key(), QString::fromLatin1(it.value().toBase64()));
    QTemporaryFile list;
    if (!list.open())
        return false;
    list.write(QJsonDocument(entries).toJson());
    // The flush must happen before python3 starts, because the temporary file stays open here and
    // unflushed JSON would reach the script cut short.
    list.flush();
    const char* script =
        "import base64, json, sys, zipfile\n"
        "entries = json.load(open(sys.argv[1]))\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name in sorted(entries):\n"
        "        z.writestr(name, base64.b64decode(entries[name]))\n";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, list.fileName(), zipPath});
    return p.waitForFinished(Waits::ms(20000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Bytes that do not compress, so the pack takes a while at a throttled rate.
QByteArray noise(int size)
{
    // The fixed seed gives the same bytes on every run. Random bytes barely shrink when deflated,
    // which keeps the pack above the 50000-byte check in initTestCase.
    QRandomGenerator g(7);
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(g.bounded(256));
    return b;
}

// Runs fn once the dialog's modal loop shows it.
void whenRunning(PopupBase* dialog, std::function<void()> fn)
{
    // exec blocks the test, so any action must run from inside the dialog's own loop. The timer is
    // a child of the dialog, so it dies with it. Every 5 ms it checks that the modal loop is
    // running and the dialog is visible, then stops, schedules its own deletion and calls fn
    // exactly once.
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

}

class TestYtbUpgradeDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_engine;
    // Holds the pack path stored in the settings and the zip built in initTestCase.
    QTemporaryDir m_tmp;
    LocalHttpServer m_server;
    PopupBase* m_main = nullptr;
    // The screen-metrics provider reads this value, and setFactor updates it together with the
    // interface scale.
    qreal m_dpi = 96;
    // The zip's bytes, built once and served by every pack route.
    QByteArray m_pack;

    QString engine() const { return m_engine.path(); }
    // The server path where the engine's upgrade description is served. initTestCase also makes it
    // the default description address.
    QString descPath() const { return QStringLiteral("/youtube/upgradeYoutube.config"); }

    void setFactor(float f)
    {
        // Keeps the reported DPI in step with the scale: a factor of 1.5 gives 144.
        m_dpi = 96 * f;
        UIBaseData::instance()->setScale(f);
    }

    // Serves a description naming the pack route and lets the engine read it.
    void offerPack(const LocalHttpServer::Route& pack)
    {
        // The description points its upgradeUrl_2 entry at the pack route. checkUpgrade must
        // report an update and clear programUpdate, so only the engine is offered. A failing
        // QVERIFY here returns from this helper only, marking the test failed while the caller
        // goes on.
        m_server.addRoute(QStringLiteral("/packs/engine.zip"), pack);
        QJsonObject o;
        o["lastModif"] = "2026-01-20";
        o["upgradeUrl_2"] = QJsonObject{{"a", m_server.url("/packs/engine.zip").toString()}};
        m_server.addFile(descPath(), QJsonDocument(o).toJson(), "application/json");
        bool programUpdate = true;
        QVERIFY(Youtube::instance()->checkUpgrade(programUpdate));
        QVERIFY(!programUpdate);
    }

    LocalHttpServer::Route throttledPack(qint64 bytesPerSecond) const
    {
        LocalHttpServer::Route r;
        // The rate is bytes per second. With the pack just over 50000 bytes, 60000 takes about a
        // second and 20000 at least two and a half.
        r.body = m_pack;
        r.bytesPerSecond = bytesPerSecond;
        return r;
    }

    void verifyOldEngine()
    {
        // Confirms the engine is left exactly as init wrote it: the old launcher and no new
        // module.
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("old launcher"));
        QVERIFY(!QFile::exists(engine() + "/downloader-dlp/new_module.py"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_engine.isValid() && m_tmp.isValid());
        settings()->setValue("youtube/path", SettingsStore::toStoredPath(engine()));
        settings()->setValue("youtube/pack", SettingsStore::toStoredPath(m_tmp.filePath("pack/youtube_dl.zip")));
        QVERIFY(m_server.start(true));
        UpgradeYtb::setDefaultDescriptionUrl(m_server.url(descPath()).toString());
        Online::setStateOverride([] { return Online::State::Unknown; });
        // A short stall timeout lets stalledPackFails give up on the stopped download quickly.
        Youtube::instance()->privatePart()->upgrader()->setStallTimeout(400);

        // The version manager holds a program update address, as after a
        // check at start-up.
        m_server.addFile("/version.json",
                         QJsonDocument(QJsonObject{{"version", "8.4.0.0"},
                                                   {"forced", "8.0"},
                                                   {"en", m_server.url("/en.json").toString()}})
                             .toJson());
        const QJsonObject upgrade = QJsonObject{{"version", QJsonObject{{"old", QJsonArray{"o"}}, {"new", QJsonArray{"n"}}}},
                        {"description", QJsonObject{{"old", QJsonArray{"d"}}, {"new", QJsonArray{"e"}}}},
                        {"upgradelog", QJsonArray{"l"}},
                        {"upgradeurl", "https://up.example/tarnwick-8.4.exe"},
                        {"forcedurl", "https://up.example/forced"}};
        m_server.addFile("/en.json", QJsonDocument(QJsonObject{{"upgrade", upgrade}}).toJson());
        settings()->setValue("base/language", "en");
        NetVersionMgr::Environment env;
        env.versionFileUrl = m_server.url("/version.json");
        NetVersionMgr::setInstanceEnvironmentForTesting(env);
        // The spy exists before checkVersion is called, so a signal sent straight away is still
        // caught. The check must succeed, and the manager must then hold the upgradeurl from
        // en.json, which programPage expects in the link it opens.
        QSignalSpy checked(NetVersionMgr::instance(), &NetVersionMgr::doNetVersionChecked);
        NetVersionMgr::instance()->checkVersion(true);
        QVERIFY(checked.wait(Waits::ms(10000)));
        QVERIFY(checked.at(0).at(0).toBool());
        QCOMPARE(NetVersionMgr::instance()->upgradeUrl(), QStringLiteral("https://up.example/tarnwick-8.4.exe"));

        const QString zip = m_tmp.filePath("engine.zip");
        // The new module is 60000 bytes of noise, so the pack stays large and downloads slowly at
        // the throttled rates.
        QVERIFY(makeZip(zip, {{"downloader-dlp/downloader", "new launcher"},
                              {"downloader-dlp/new_module.py", noise(60000)}}));
        m_pack = readFile(zip);
        QVERIFY(m_pack.size() > 50000);

        // Every screen is reported as 3840x2160 with the DPI of the current factor.
        PopupBase::setScreenMetricsProvider([this](QScreen*) {
            ScreenMetrics m;
            m.logicalDpi = m_dpi;
            m.geometry = m.available = QRect(0, 0, 3840, 2160);
            return m;
        });
        // The main popup has base size 1078x710 and stays alive for the whole run, until
        // cleanupTestCase deletes it.
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
    }

    void cleanupTestCase() { delete m_main; }

    void init()
    {
        // Each test starts at factor 1 with no server routes, an empty upcheckUrl, the stored
        // modify date and the old engine files.
        setFactor(1.0f);
        m_server.clearRoutes();
        settings()->setValue("youtube/upcheckUrl", QString());
        settings()->setValue("youtube/modifyDate", "2025-03-10");
        QVERIFY(writeFile(engine() + "/downloader-dlp/downloader", "old launcher"));
        QFile::remove(engine() + "/downloader-dlp/new_module.py");
    }

    void updateRunsToItsEndAndCloses()
    {
        offerPack(throttledPack(60000));
        YtbUpgradeDialog dialog(false, nullptr);
        QList<int> percents;
        QTimer sample;
        sample.setInterval(20);
        QObject::connect(&sample, &QTimer::timeout, [&] {
            // The label reads like "50%": chopped(1) drops the percent sign and toInt gives 50.
            // Only changes are recorded, so repeated samples are not counted as steps.
            const int p = dialog.form()->lab_progress->text().chopped(1).toInt();
            if (percents.isEmpty() || percents.last() != p)
                percents << p;
        });
        sample.start();
        // exec returns 0 when the update completes and -1 when it fails or is cancelled.
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("new launcher"));
        QVERIFY(QFile::exists(engine() + "/downloader-dlp/new_module.py"));
        // The percentage rose in steps and never went back.
        QVERIFY2(percents.size() >= 3, qPrintable(QString::number(percents.size())));
        for (int i = 1; i < percents.size(); ++i)
            QVERIFY(percents.at(i) > percents.at(i - 1));
        // The bar runs from 0 to 10000, so a full bar means completion.
        QCOMPARE(dialog.form()->progressBar->value(), 10000);
    }

    void cancelGreysAtOnceAndClosesWhenTheEngineEnds()
    {
        offerPack(throttledPack(20000));
        YtbUpgradeDialog dialog(false, nullptr);
        bool greyedAtOnce = false;
        bool openAfterCancel = false;
        QMetaObject::Connection c;
        // Acts once, on the first report of bytes received while the dialog is visible. The
        // connection is removed before anything else. The click is queued with singleShot(0) so it
        // runs from the event loop after this signal handler returns. It then records at once
        // whether cancel greyed out and whether the dialog is still open.
        c = connect(Youtube::instance(), &Youtube::doYtbUpgradeProcess, &dialog, [&](qlonglong cur, qlonglong) {
            if (cur <= 0 || !dialog.isVisible())
                return;
            disconnect(c);
            QTimer::singleShot(0, &dialog, [&] {
                QTest::mouseClick(dialog.form()->btn_cancel, Qt::LeftButton);
                greyedAtOnce = !dialog.form()->btn_cancel->isEnabled();
                openAfterCancel = dialog.isVisible();
            });
        });
        QCOMPARE(dialog.exec(), -1);
        QVERIFY(greyedAtOnce);
        QVERIFY(openAfterCancel);
        QVERIFY(!dialog.isVisible());
        verifyOldEngine();
    }

    void stalledPackFails()
    {
        LocalHttpServer::Route r;
        r.body = m_pack;
        // The server stops sending after 2000 bytes. The stall timeout set in initTestCase then
        // ends the download with -1 and leaves the old engine.
        r.stallAfterBytes = 2000;
        offerPack(r);
        YtbUpgradeDialog dialog(false, nullptr);
        QCOMPARE(dialog.exec(), -1);
        QVERIFY(!dialog.isVisible());
        verifyOldEngine();
    }

    void unknownLengthShowsNoProgressAndCompletes()
    {
        LocalHttpServer::Route r;
        r.body = m_pack;
        // With no length and the connection closed after the reply, the total is unknown until the
        // end.
        r.sendContentLength = false;
        r.closeAfterReply = true;
        r.bytesPerSecond = 200000;
        offerPack(r);
        YtbUpgradeDialog dialog(false, nullptr);
        // While the size is unknown nothing moves; the end may fill the bar.
        QSet<int> seen;
        const auto conn = connect(Youtube::instance(), &Youtube::doYtbUpgradeProcess, &dialog,
                                  [&](qlonglong, qlonglong) { seen << dialog.form()->progressBar->value(); });
        QCOMPARE(dialog.exec(), 0);
        disconnect(conn);
        QVERIFY(!seen.isEmpty());
        for (int v : qAsConst(seen))
            QVERIFY2(v == 0 || v == 10000, qPrintable(QString::number(v)));
        QCOMPARE(readFile(engine() + "/downloader-dlp/downloader"), QByteArray("new launcher"));
    }

    // The engine refuses a start while one runs and says nothing more; the
    // second dialog closes anyway and reports the failure.
    void refusedSecondStartCloses()
    {
        offerPack(throttledPack(40000));
        YtbUpgradeDialog first(false, nullptr);
        int second = 1;
        bool secondClosed = false;
        QMetaObject::Connection c;
        // At the first report of received bytes, a second dialog runs its own exec inside the
        // first one's loop. That exec is refused with -1 and must close. The first dialog's exec
        // returns only after the nested one ends, and it still completes with 0.
        c = connect(Youtube::instance(), &Youtube::doYtbUpgradeProcess, &first, [&](qlonglong cur, qlonglong) {
            if (cur <= 0)
                return;
            disconnect(c);
            QTimer::singleShot(0, &first, [&] {
                YtbUpgradeDialog dialog(false, nullptr);
                second = dialog.exec();
                secondClosed = !dialog.isVisible();
            });
        });
        QCOMPARE(first.exec(), 0);
        QCOMPARE(second, -1);
        QVERIFY(secondClosed);
    }

    // Expected results: the bar is cur/total on 0..10000, capped at full for 150/100, and 0 when
    // total is 0. The marker's base position is 0, 226 or 453, and is the same at both factors.
    // For example, 50/100 gives a bar of 5000, the label "50%" and marker 226.
    void progressTable_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<qlonglong>("cur");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("marker");
        for (float f : {1.0f, 1.5f}) {
            const QByteArray at = " at " + QByteArray::number(f);
            QTest::newRow("0/100" + at) << f << 0LL << 100LL << 0 << "0%" << 0;
            QTest::newRow("50/100" + at) << f << 50LL << 100LL << 5000 << "50%" << 226;
            QTest::newRow("100/100" + at) << f << 100LL << 100LL << 10000 << "100%" << 453;
            QTest::newRow("150/100" + at) << f << 150LL << 100LL << 10000 << "100%" << 453;
            QTest::newRow("5/0" + at) << f << 5LL << 0LL << 0 << "0%" << 0;
        }
    }
    void progressTable()
    {
        QFETCH(float, factor);
        QFETCH(qlonglong, cur);
        QFETCH(qlonglong, total);
        QFETCH(int, bar);
        QFETCH(QString, label);
        QFETCH(int, marker);
        setFactor(factor);
        YtbUpgradeDialog dialog(false, nullptr);
        // The size scales with the factor: 554x180 at 1 and 831x270 at 1.5.
        QCOMPARE(dialog.size(), QSize(qRound(554 * factor), qRound(180 * factor)));
        // Calls onProgress by name through the meta-object system. The call returns false, failing
        // this check, if the dialog has no such invokable member.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "onProgress", Q_ARG(qlonglong, cur), Q_ARG(qlonglong, total)));
        Ui::YtbUpgradeDialog* ui = dialog.form();
        QCOMPARE(ui->progressBar->value(), bar);
        QCOMPARE(ui->lab_progress->text(), label);
        QCOMPARE(ui->float_widget->property("basePos").toPoint(), QPoint(marker, 0));
        // The on-screen position is the base position scaled by the current factor.
        QCOMPARE(ui->float_widget->pos(), QPoint(UIBaseData::scaled(float(marker)), 0));
        // The marker never leaves its track.
        QVERIFY(ui->float_widget->geometry().right() <= ui->float_area->width());
    }

    void templatesFollowTheFactor_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("lineHeight");
        QTest::addColumn<QString>("radius");
        // At factor 1 the line height is 20 and at 1.5 it is 30. The radius is written with two
        // digits.
        QTest::newRow("1") << 1.0f << "line-height:20px" << "border-radius:03px";
        QTest::newRow("1.5") << 1.5f << "line-height:30px" << "border-radius:05px";
    }
    void templatesFollowTheFactor()
    {
        QFETCH(float, factor);
        QFETCH(QString, lineHeight);
        QFETCH(QString, radius);
        setFactor(factor);
        // Checks both pages: program true shows the program page, false the engine page.
        for (bool program : {false, true}) {
            YtbUpgradeDialog dialog(program, nullptr);
            dialog.show(true);
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(dialog.form()->label->text().contains(lineHeight));
            QVERIFY(dialog.form()->label->text().contains("Please wait until the update finished."));
            QVERIFY(dialog.form()->label_2->text().contains(lineHeight));
            QVERIFY(dialog.form()->progressBar->styleSheet().contains(radius));
            // No "%1" may remain, so every placeholder in the bar's style sheet has been filled.
            QVERIFY(!dialog.form()->progressBar->styleSheet().contains("%1"));
            QCOMPARE(dialog.form()->stackedWidget->currentWidget(),
                     program ? dialog.form()->programUpgrade : dialog.form()->ytbUpgrade);
            dialog.close();
        }
    }

    void programPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("opens");
        QTest::newRow("update") << "btn_upgrade" << true;
        QTest::newRow("continue") << "btn_continue" << false;
    }
    void programPage()
    {
        QFETCH(QString, button);
        QFETCH(bool, opens);
        // guard.links collects the links the dialog opens while the guard exists.
        PlatformGuard guard;
        // Clears earlier requests so requestCount below counts only this test.
        m_server.clearRequests();
        YtbUpgradeDialog dialog(true, nullptr);
        whenRunning(&dialog, [&] {
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(guard.links.size(), opens ? 1 : 0);
        if (opens) {
            // The opened link's query must carry fui=ytbupui. Its jump value, once decoded, must
            // equal appendLinkParams applied to the program's upgrade address with the same tag.
            const QUrlQuery q(guard.links.at(0));
            QCOMPARE(q.queryItemValue("fui"), QStringLiteral("ytbupui"));
            QCOMPARE(q.queryItemValue("jump", QUrl::FullyDecoded),
                     appendLinkParams("https://up.example/tarnwick-8.4.exe", "ytbupui"));
        }
        // The program page never touches the engine.
        QCOMPARE(m_server.requestCount(), 0);
    }

    // Escape and a close request from the window system leave the dialog open. Only the continue
    // button ends it, and exec then returns 0.
    void escapeAndWindowCloseDoNotEndIt()
    {
        YtbUpgradeDialog dialog(true, nullptr);
        bool stillOpen = false;
        whenRunning(&dialog, [&] {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.windowHandle()->close();
            stillOpen = dialog.isVisible();
            dialog.form()->btn_continue->click();
        });
        QCOMPARE(dialog.exec(), 0);
        QVERIFY(stillOpen);
    }
};

QTEST_MAIN(TestYtbUpgradeDialog)
#include "tst_ytbupgradedialog.moc"
