// A quit (SIGTERM or SIGHUP through the program's own handler) while an
// analysis runs, in each of its phases: the process ends normally with code
// 0 and leaves no downloader run behind. The engine runs in a child process
// (this binary, started with "--analyse-child") that ends as the program
// does: the engine's threads are ended before main returns, and the child
// fails (code 5) when one of them is still running at that point.

#include "function/Youtube/Youtube.h"
#include "platform/Signals.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <csignal>

namespace {

const char kChildFlag[] = "--analyse-child";

QString text(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject video(const QString& id)
{
    const QJsonArray formats{QJsonObject{{"format_id", "18"}, {"vcodec", "avc1"}, {"acodec", "mp4a"}, {"ext", "mp4"},
                                         {"height", 360}, {"url", "http://127.0.0.1:9/18"}}};
    return QJsonObject{{"id", id}, {"title", "Title " + id}, {"extractor", "generic"}, {"formats", formats},
                       {"duration", 10}};
}

QJsonObject flatList(const QString& id, int count)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(QJsonObject{{"id", QStringLiteral("%1e%2").arg(id).arg(i)},
                                   {"url", QStringLiteral("https://example.org/%1/v%2").arg(id).arg(i)},
                                   {"title", QStringLiteral("E%1").arg(i)}});
    return QJsonObject{{"_type", "playlist"}, {"extractor", "generic"}, {"id", id}, {"title", "List " + id},
                       {"entries", entries}};
}

QJsonObject answer(const QJsonObject& json)
{
    return QJsonObject{{"stdout", text(json)}};
}

// A run that never ends by itself, with a child of its own.
QJsonObject hanging()
{
    return QJsonObject{{"delay", 120}, {"grandchild", true}};
}

bool pidAlive(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = f.readAll();
    const int close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) != "Z";
}

// Threads of this process that belong to the engine, by the names Qt gives
// a thread as it starts (its class name).
QStringList runningEngineThreads()
{
    static const QStringList engine = {
        "AnalyseThread", "PlaylistAnalyse", "PlayItemAnalyse", "SubtitleThread", "DownloadThread",
        "ItemDownloader", "UpgradeYtb", "HttpDownload", "ImageDownloader",
    };
    QStringList found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (engine.contains(name))
            found.append(name);
    }
    return found;
}

// The child: the engine analyses url under the program's terminate handler
// and ends as the program does once the event loop has ended.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!Signals::installQuitOnTerminate())
        return 3;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    const QString engine = args.value(at + 1);
    const QString url = args.value(at + 2);
    SettingsStore::instance()->setValue("youtube/path", SettingsStore::toStoredPath(engine));
    SettingsStore::instance()->setValue("youtube/downloadFullList", "true");
    QTimer::singleShot(0, &app, [url] { Youtube::instance()->initAnalyser(url); });
    const int code = app.exec();
    if (Youtube* engine = Youtube::existingInstance())
        engine->endThreads();
    // A QThread's wait() returns as its run ends; the system thread goes a
    // moment later.
    QStringList running = runningEngineThreads();
    for (int i = 0; i < 100 && !running.isEmpty(); ++i) {
        QThread::msleep(20);
        running = runningEngineThreads();
    }
    if (!running.isEmpty()) {
        qWarning() << "engine threads still running as main returns:" << running;
        return 5;
    }
    return code;
}

} // namespace

class TestAnalyseQuit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_engine;
    QString fakeDir() const { return m_engine.path() + "/downloader-dlp"; }

    QList<QJsonObject> runs() const
    {
        QList<QJsonObject> out;
        QFile f(fakeDir() + "/fake_log.jsonl");
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        return out;
    }

    bool ranOn(const QString& address) const
    {
        for (const QJsonObject& r : runs())
            if (r["address"].toString().contains(address))
                return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_engine.isValid());
        QVERIFY(QDir().mkpath(fakeDir()));
        const QString fake = qEnvironmentVariable("TW_SOURCE_DIR") + "/tests/fixtures/fake_downloader.py";
        QVERIFY(QFile::copy(fake, fakeDir() + "/downloader"));
    }

    void quitDuringAnalysisExitsCleanly_data()
    {
        QTest::addColumn<QJsonObject>("script");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("hangsOn");
        QTest::addColumn<int>("signal");

        const QString page = "https://example.net/page";
        const QJsonObject pageRun{{"routes", QJsonObject{{page, hanging()}}}};
        // Guards the stop of an analysis whose first answer the window still
        // waits for when the loop is ended from outside.
        QTest::newRow("page run") << pageRun << page << page << int(SIGTERM);
        // Guards that a hang-up ends the program as SIGTERM does, not by the
        // signal's default action.
        QTest::newRow("page run, hang-up") << pageRun << page << page << int(SIGHUP);
        // Guards that the stop of a waiting first answer reaches the item
        // pool member running the video and that the member's thread ends
        // before main returns.
        QTest::newRow("video run of a one-video list")
            << QJsonObject{{"routes", QJsonObject{{page, answer(flatList("A", 1))}}},
                           {"contains", QJsonArray{QJsonObject{{"text", "example.org/A/"}, {"answer", hanging()}}}}}
            << page << "example.org/A/v0" << int(SIGTERM);
        // Guards that the item pool's threads end before main returns, once
        // the rows are shown and the video runs go on.
        const QJsonObject listRuns{{"routes", QJsonObject{{page, answer(flatList("B", 3))}}},
                                   {"contains", QJsonArray{QJsonObject{{"text", "example.org/B/v1"}, {"answer", hanging()}},
                                                           QJsonObject{{"text", "example.org/B/"}, {"answer", answer(video("b"))}}}}};
        QTest::newRow("video runs of a list") << listRuns << page << "example.org/B/v1" << int(SIGTERM);
        QTest::newRow("video runs of a list, hang-up") << listRuns << page << "example.org/B/v1" << int(SIGHUP);
        // Guards that the playlist pool's threads end before main returns.
        const QJsonObject playlists{{"_type", "playlist"}, {"extractor", "youtube:playlists"}, {"id", "P"},
                                    {"entries", QJsonArray{QJsonObject{{"url", "https://example.org/P/l0"}},
                                                           QJsonObject{{"url", "https://example.org/P/l1"}}}}};
        QTest::newRow("playlist runs")
            << QJsonObject{{"routes", QJsonObject{{page, answer(playlists)}}},
                           {"contains", QJsonArray{QJsonObject{{"text", "example.org/P/"}, {"answer", hanging()}}}}}
            << page << "example.org/P/l" << int(SIGTERM);
    }

    void quitDuringAnalysisExitsCleanly()
    {
        QFETCH(QJsonObject, script);
        QFETCH(QString, url);
        QFETCH(QString, hangsOn);
        QFETCH(int, signal);

        QFile s(fakeDir() + "/fake_script.json");
        QVERIFY(s.open(QIODevice::WriteOnly | QIODevice::Truncate));
        s.write(QJsonDocument(script).toJson(QJsonDocument::Compact));
        s.close();
        QFile::remove(fakeDir() + "/fake_log.jsonl");

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {kChildFlag, m_engine.path(), url});
        QVERIFY(child.waitForStarted(Waits::ms(20000)));
        QTRY_VERIFY_WITH_TIMEOUT(ranOn(hangsOn), Waits::ms(60000));
        ::kill(pid_t(child.processId()), signal);
        QVERIFY2(child.waitForFinished(Waits::ms(60000)), "the program did not end after the signal");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const QList<QJsonObject> r = runs();
        QVERIFY(!r.isEmpty());
        for (const QJsonObject& run : r) {
            const qint64 pid = run["pid"].toVariant().toLongLong();
            const qint64 grandchild = run["grandchild"].toVariant().toLongLong();
            QTRY_VERIFY2_WITH_TIMEOUT(!pidAlive(pid), qPrintable(run["address"].toString()), Waits::ms(10000));
            if (grandchild > 0)
                QTRY_VERIFY2_WITH_TIMEOUT(!pidAlive(grandchild), qPrintable(run["address"].toString()),
                                          Waits::ms(10000));
        }
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestAnalyseQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_analysequit.moc"
