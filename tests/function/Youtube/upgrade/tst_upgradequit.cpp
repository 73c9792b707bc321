// A quit (SIGTERM through the program's own handler) while the engine pack's
// description or the pack itself is being fetched from a server that has
// stalled: the program ends long before the fetch's own stall limit, with
// code 0, and the engine folder stays as it was. The engine runs in a child
// process (this binary with "--quit-child") that asks as the URL window does
// (the check, then the download) and ends as the program does.

#include "EngineTestEnv.h"
#include "EngineThreadsAtExit.h"
#include "LocalHttpServer.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Upgrade/HttpDownload.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "platform/Online.h"
#include "platform/Signals.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

namespace {

const char kChildFlag[] = "--quit-child";
// Far below the fetch's own stall limit (20 s), which is what a quit used
// to wait for.
const int kQuitLimitMs = Waits::below(8000, HttpDownload::kStallTimeoutMs);

int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!Signals::installQuitOnTerminate())
        return 3;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    const QString engine = args.value(at + 1);
    SettingsStore* s = SettingsStore::instance();
    s->setValue("youtube/path", SettingsStore::toStoredPath(engine));
    s->setValue("youtube/pack", SettingsStore::toStoredPath(engine + "/youtube_dl.zip"));
    s->setValue("youtube/upcheckUrl", QString());
    s->setValue("youtube/modifyDate", "2024-03-10");
    UpgradeYtb::setDefaultDescriptionUrl(args.value(at + 2));
    Online::setStateOverride([] { return Online::State::Unknown; });
    EngineThreadsAtExit::install();
    QTimer::singleShot(0, &app, [] {
        bool forced = false;
        if (Youtube::instance()->checkUpgrade(forced))
            Youtube::instance()->startUpgrade();
        // Like the URL window, the flow goes on once the fetch has ended.
        qInfo("upgrade flow returned");
    });
    const int code = app.exec();
    if (Youtube* engine = Youtube::existingInstance())
        engine->endThreads();
    return code;
}

// Every entry of the engine folder but the user's files, with a digest of
// each file's content.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString top = QDir(folder).relativeFilePath(path).section(QLatin1Char('/'), 0, 0);
        // The user's files beside the engine are no part of a pack.
        if (UpgradeYtb::isProtectedName(top) && !top.startsWith(QLatin1String(".upgrade-")))
            continue;
        QFile f(path);
        QByteArray digest = "dir";
        if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
        files.insert(QDir(folder).relativeFilePath(path), digest);
    }
    return files;
}

} // namespace

class TestUpgradeQuit : public QObject
{
    Q_OBJECT
private slots:
    void quitDuringTheFetch_data()
    {
        QTest::addColumn<bool>("packStalls");
        QTest::newRow("description") << false;
        QTest::newRow("pack") << true;
    }

    void quitDuringTheFetch()
    {
        QFETCH(bool, packStalls);
        LocalHttpServer server;
        QVERIFY(server.start(true));
        LocalHttpServer::Route stall;
        QString stalledPath;
        if (packStalls) {
            const QJsonObject description{
                {"lastModif", "2024-06-30"},
                {"upgradeUrl_2", QJsonObject{{"a", server.url("/pack.zip").toString()}}}};
            server.addFile("/description.json", QJsonDocument(description).toJson(), "application/json");
            stall.generatedBodySize = 8 * 1024 * 1024;
            stall.stallAfterBytes = 4096;
            stalledPath = "/pack.zip";
        } else {
            stall.stallBeforeHead = true;
            stalledPath = "/description.json";
        }
        server.addRoute(stalledPath, stall);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString engine = root.filePath("engine");
        QVERIFY(QDir().mkpath(engine + "/downloader-dlp"));
        QFile old(engine + "/downloader-dlp/old-engine.py");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("# the installed engine\n");
        old.close();
        const QMap<QString, QByteArray> before = snapshot(engine);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* d : {"home", "home/.config", "home/.local/share", "home/.cache"})
            QDir().mkpath(root.filePath(QLatin1String(d)));
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("home/.config"));
        env.insert("XDG_DATA_HOME", root.filePath("home/.local/share"));
        env.insert("XDG_CACHE_HOME", root.filePath("home/.cache"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, engine, server.url("/description.json").toString()});
        QVERIFY(child.waitForStarted(Waits::ms(20000)));
        QTRY_VERIFY_WITH_TIMEOUT(server.requestCount(stalledPath) > 0, Waits::ms(30000));
        if (packStalls)
            QTRY_VERIFY_WITH_TIMEOUT(server.bodyBytesSent() > 0, Waits::ms(30000));

        const qint64 took = EngineTestEnv::quitChild(child, kQuitLimitMs);
        QVERIFY2(took >= 0, "the program waited for the stalled fetch");
        qInfo("ended %lld ms after the quit", took);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(snapshot(engine), before);
        server.stop();
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestUpgradeQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_upgradequit.moc"
