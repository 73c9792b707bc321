// The list of unfinished downloads on a disk whose syncs are slow (a busy
// hard disk, a USB stick, a network home): the program runs with the
// slow-sync library preloaded, which makes every sync wait and notes the
// thread that made it. The thread that asks for a write (the window's, in
// the program) never syncs the list; each written list is synced once;
// requests that come during a write fold into one more write; the quit
// still leaves the last list; a write that fails is told once.
//
// Nothing here is timed: the slowness only makes a write last long enough
// for requests to come while it runs.

#include "EngineTestEnv.h"
#include "EngineThreadsAtExit.h"
#include "SlowSync.h"
#include "SmallDisk.h"
#include "StoredDownloads.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "shell/MessageHook.h"
#include "Waits.h"

#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kSlowSyncMs = 300;
// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
const int kWaitMs = Waits::ms(30000);
const char kQuitChild[] = "--quit-child";

bool g_privateMounts = false;
long g_mainThread = 0;

std::unique_ptr<DownloadItem> makeJob(const QString& title)
{
    auto job = std::make_unique<DownloadItem>();
    job->title = title;
    job->url = QStringLiteral("http://127.0.0.1:9/") + title;
    DownloadMedia m;
    m.formatID = QStringLiteral("18");
    m.tarExt = QStringLiteral("mp4");
    job->medias.append(m);
    job->setChosenMediaIndex(0);
    return job;
}

QJsonArray storedJobs()
{
    return StoredDownloads::entries(DownloadingStore::filePath());
}

QStringList storedTitles()
{
    QStringList titles;
    for (const QJsonValue& v : storedJobs())
        titles << v.toObject().value(QStringLiteral("title")).toString();
    return titles;
}

// The syncs of the list since note from: by the given thread, and per file
// (each list written is a file of its own until it is renamed).
struct ListSyncs
{
    int byThread = 0;
    QMap<SlowSync::FileKey, int> perFile;
};

ListSyncs listSyncs(int from, long thread)
{
    ListSyncs s;
    const QFileInfo list(DownloadingStore::filePath());
    for (const tw_sync_record& r :
         SlowSync::ofFile(SlowSync::inFolder(SlowSync::since(from), list.absolutePath()), list.fileName())) {
        s.byThread += r.tid == thread ? 1 : 0;
        ++s.perFile[SlowSync::fileKey(r)];
    }
    return s;
}

// Until a sync has begun since note from (a sync is noted as it begins).
bool waitForASync(int from)
{
    QElapsedTimer t;
    t.start();
    while (SlowSync::count() == from && t.elapsed() < kWaitMs)
        QThread::usleep(500);
    return SlowSync::count() > from;
}

// The child of theQuitWritesTheLastList: the engine of the program, whose
// list changes while a slow write runs, and then the program's own end.
// Prints how many syncs of the list the main thread made, and how many
// each written file had.
int quitChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString root = app.arguments().value(app.arguments().indexOf(QLatin1String(kQuitChild)) + 1);
    EngineTestEnv::setUp(root);
    Youtube* engine = Youtube::instance();
    EngineThreadsAtExit::install();
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    for (const char* title : {"Kept", "Dropped", "Late"})
        jobs.push_back(makeJob(QLatin1String(title)));
    const int from = SlowSync::count();

    engine->addDownloadingItems({jobs[0].get(), jobs[1].get()});
    if (!waitForASync(from))
        return 2;
    // While that write waits for the disk, the list changes and the program ends.
    jobs[0]->setProgress(64);
    engine->removeDownloadingItems({jobs[1].get()});
    engine->addDownloadingItems({jobs[2].get()});
    QCoreApplication::processEvents();
    engine->releaseDownloadingItems();
    jobs.clear();
    engine->endThreads();

    const ListSyncs s = listSyncs(from, SlowSync::threadId());
    QStringList perFile;
    for (int n : s.perFile)
        perFile << QString::number(n);
    std::printf("main thread syncs: %d\nsyncs per file: %s\n", s.byThread, qPrintable(perFile.join(QLatin1Char(' '))));
    std::fflush(stdout);
    return 0;
}

} // namespace

class TstDownloadingListSlowDisk : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QStringList m_told;

private slots:
    void initTestCase()
    {
        QVERIFY(SlowSync::loaded());
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        MessageHook::installCritical([this](const QString&, const QString& text) { m_told << text; });
    }

    void init()
    {
        SlowSync::setDelayMs(kSlowSyncMs);
        m_told.clear();
        QFile::remove(DownloadingStore::filePath());
    }

    // Ten changes while the first write waits for the disk: one more write,
    // holding the list as it stands after the last of them.
    void requestsDuringASlowWriteAreFolded()
    {
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        for (int i = 0; i < 11; ++i)
            jobs.push_back(makeJob(QStringLiteral("Clip %1").arg(i)));
        // Long enough that the requests below all come while the first write runs.
        SlowSync::setDelayMs(1000);
        DownloadingStore store;
        const int from = SlowSync::count();

        store.add({jobs[0].get()});
        QVERIFY2(waitForASync(from), "no write of the list began");
        QVERIFY2(SlowSync::running() > 0, "the caller waited for the write's sync");
        for (int i = 1; i < 11; ++i) {
            jobs[size_t(i)]->setProgress(i);
            store.add({jobs[size_t(i)].get()});
        }
        store.flush();

        const ListSyncs s = listSyncs(from, g_mainThread);
        QCOMPARE(s.byThread, 0);
        QVERIFY2(s.perFile.size() <= 2, qPrintable(QStringLiteral("%1 writes").arg(s.perFile.size())));
        for (int n : s.perFile)
            QCOMPARE(n, 1);
        const QJsonArray stored = storedJobs();
        QCOMPARE(stored.size(), 11);
        QCOMPARE(stored.at(10).toObject().value("title").toString(), QStringLiteral("Clip 10"));
        QCOMPARE(stored.at(10).toObject().value("progress").toInt(), 10);
    }

    // A job's progress, its finish and its removal arrive from the window as
    // the downloads go on; none of them makes the window's thread sync.
    void progressAndFinishAreWrittenInTheBackground()
    {
        auto a = makeJob(QStringLiteral("Running"));
        auto b = makeJob(QStringLiteral("Finishing"));
        DownloadingStore store;
        const int from = SlowSync::count();
        store.add({a.get(), b.get()});
        a->setProgress(42);
        emit b->doFinish(0, {});
        store.remove({b.get()});
        QTRY_COMPARE_WITH_TIMEOUT(storedTitles(), QStringList{QStringLiteral("Running")}, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(storedJobs().at(0).toObject().value("progress").toInt(), 42, kWaitMs);
        store.flush();
        const ListSyncs s = listSyncs(from, g_mainThread);
        QCOMPARE(s.byThread, 0);
        for (int n : s.perFile)
            QCOMPARE(n, 1);
    }

    // The program ends while a write waits for the disk: the list as it
    // stood at the end is on the disk when the process has gone, and no
    // thread of the engine outlives main (the child ends with 6 if one does).
    void theQuitWritesTheLastList()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kQuitChild), root.path()});
        QVERIFY(child.waitForFinished(kWaitMs * 2));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QString report = QString::fromLocal8Bit(child.readAllStandardOutput());
        QVERIFY2(report.contains(QStringLiteral("main thread syncs: 0\n")), qPrintable(report));
        const QString perFile = report.section(QStringLiteral("syncs per file: "), 1).trimmed();
        QVERIFY2(!perFile.isEmpty(), qPrintable(report));
        for (const QString& n : perFile.split(QLatin1Char(' ')))
            QCOMPARE(n, QStringLiteral("1"));

        const QJsonArray jobs = StoredDownloads::entries(root.path() + QStringLiteral("/engine/downloading.json"));
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs.at(0).toObject().value("title").toString(), QStringLiteral("Kept"));
        QCOMPARE(jobs.at(0).toObject().value("progress").toInt(), 64);
        QCOMPARE(jobs.at(1).toObject().value("title").toString(), QStringLiteral("Late"));
    }

    // A full disk: the writes that fail while the downloads go on are told
    // once, the last whole list stays; with room again the list is written,
    // and a later failure is told again.
    void aFailedWriteIsToldOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("tmpfs") << QStringLiteral("tmpfs");
        QTest::newRow("fsize") << QStringLiteral("fsize");
    }

    void aFailedWriteIsToldOnce()
    {
        QFETCH(QString, way);
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        const QString engine = disk.path() + QStringLiteral("/engine");
        if (way == QLatin1String("tmpfs")) {
            QVERIFY(QDir().mkpath(engine));
            if (!g_privateMounts || !SmallDisk::mount(engine, "256k"))
                QSKIP("no tmpfs can be mounted here; the fsize row covers this");
        }
        struct Restore
        {
            QString engine;
            QString previous;
            bool mounted;
            ~Restore()
            {
                const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
                ::setrlimit(RLIMIT_FSIZE, &none);
                if (mounted)
                    SmallDisk::unmount(engine);
                EngineTestEnv::setSetting(QStringLiteral("youtube/path"), previous);
            }
        } restore{engine, SettingsStore::instance()->value(QStringLiteral("youtube/path")), way == QLatin1String("tmpfs")};
        EngineTestEnv::setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
        // Full: no more room for a list (tmpfs), or no file may grow (fsize).
        const auto full = [&] {
            if (way == QLatin1String("tmpfs"))
                return SmallDisk::fill(engine);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit one{1, RLIM_INFINITY};
            return ::setrlimit(RLIMIT_FSIZE, &one) == 0;
        };
        const auto room = [&] {
            if (way == QLatin1String("tmpfs"))
                return SmallDisk::makeRoom(engine);
            const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
            return ::setrlimit(RLIMIT_FSIZE, &none) == 0;
        };
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        for (int i = 0; i < 6; ++i)
            jobs.push_back(makeJob(QStringLiteral("Clip %1 ").arg(i) + QString(2000, QLatin1Char('x'))));
        const int from = SlowSync::count();
        DownloadingStore store;
        store.add({jobs[0].get(), jobs[1].get()});
        store.flush();
        QCOMPARE(storedJobs().size(), 2);
        QFile listFile(DownloadingStore::filePath());
        QVERIFY(listFile.open(QIODevice::ReadOnly));
        const QByteArray whole = listFile.readAll();
        listFile.close();

        // Three writes that fail, one after the other.
        QVERIFY(full());
        store.add({jobs[2].get()});
        store.flush();
        jobs[0]->setProgress(30);
        store.add({jobs[3].get()});
        store.flush();
        store.remove({jobs[1].get()});
        store.flush();
        QTRY_COMPARE_WITH_TIMEOUT(m_told.size(), 1, kWaitMs);
        QVERIFY2(m_told.first().contains(QStringLiteral("downloading.json")), qPrintable(m_told.first()));
        QCOMPARE(readFile(DownloadingStore::filePath()), whole);

        QVERIFY(room());
        store.add({jobs[4].get()});
        store.flush();
        QCOMPARE(storedTitles().size(), 4);
        QCOMPARE(storedJobs().at(0).toObject().value("progress").toInt(), 30);

        QVERIFY(full());
        store.add({jobs[5].get()});
        store.flush();
        QTRY_COMPARE_WITH_TIMEOUT(m_told.size(), 2, kWaitMs);
        QVERIFY(room());
        QCoreApplication::processEvents();
        QCOMPARE(m_told.size(), 2);
        QCOMPARE(listSyncs(from, g_mainThread).byThread, 0);
    }

private:
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

int main(int argc, char** argv)
{
    SlowSync::ensureLoaded(argv, kSlowSyncMs);
    g_mainThread = SlowSync::threadId();
    if (argc > 1 && qstrcmp(argv[1], kQuitChild) == 0)
        return quitChild(argc, argv);
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TstDownloadingListSlowDisk t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_downloadinglist_slowdisk.moc"
