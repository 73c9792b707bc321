// Finished downloads of a subscribed list on a disk whose syncs are slow (a
// busy hard disk, a USB stick, a network home): the program runs with the
// slow-sync library preloaded, which makes every sync wait and notes the
// thread that made it. Downloads finish on a worker's thread as they do in
// the program and are recorded in the subscription database; the window's
// thread syncs none of it. Nor does the window wait for a sync another
// thread makes, or for the record's thumbnail: as each sync begins, and as
// the thumbnail is asked of the server, the window's thread is asked to do
// what the subscription screens do with the engine, and a sync or a
// thumbnail that the window waits for keeps that answer from coming. The
// quit still writes every record that waits. Nothing here is timed.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "RunEnd.h"
#include "SlowSync.h"
#include "StoredDownloads.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/SubscribeListMgr/SubscribeListMgr.h"
#include "function/Youtube/private/YoutubePrivate.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kSlowSyncMs = 300;
// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
constexpr int kWaitMs = 60000;
const char kQuitChild[] = "--quit-child";
const char kExtractor[] = "youtube:tab";
const char kListId[] = "PLSLOW";

long g_mainThread = 0;

// The window's answer to a sync that has begun or a thumbnail that is
// asked. A window that can answer answers at once; one that waits for what
// the asking thread holds answers only when that has ended, so the wait for
// it is long enough for any loaded machine and no longer than one test
// should take.
namespace WindowProbe {

constexpr int kAnswerMs = 15000;
std::atomic<bool> g_on{false};
std::atomic<int> g_asking{0};
std::atomic<int> g_answered{0};
std::mutex g_lock;
QStringList g_kept;       // what kept the window waiting

void ask(const QString& what)
{
    // Counted before the switch is looked at: once the test has turned it
    // off and seen no one asking, no one asks any more.
    ++g_asking;
    auto done = qScopeGuard([] { --g_asking; });
    if (!g_on.load())
        return;
    auto answer = std::make_shared<std::promise<void>>();
    std::future<void> answered = answer->get_future();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [answer] {
        // What the subscription screens ask of the engine.
        Youtube::instance()->subscribeLists();
        answer->set_value();
    }, Qt::QueuedConnection);
    if (answered.wait_for(std::chrono::milliseconds(kAnswerMs)) == std::future_status::ready) {
        ++g_answered;
    } else {
        // Once is enough: every later ask would keep the test waiting too.
        g_on.store(false);
        std::lock_guard l(g_lock);
        g_kept << what;
    }
}

void onSync(const tw_sync_record* record)
{
    // The window's own syncs are counted apart; it cannot ask itself.
    if (record->tid != g_mainThread)
        ask(QString::fromLocal8Bit(record->path));
}

} // namespace WindowProbe

QByteArray pngOf(Qt::GlobalColor colour)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    picture.save(&b, "PNG");
    return png;
}

void subscribe(SubscribeListMgr* subscriptions)
{
    Youtube_Structure::List list;
    list.extractor = QLatin1String(kExtractor);
    list.id = QLatin1String(kListId);
    list.title = QStringLiteral("Slow list");
    subscriptions->addSubscribeList(&list);
}

std::unique_ptr<DownloadItem> makeFinishedJob(const QString& video, const QString& file, const QString& thumbnail)
{
    auto job = std::make_unique<DownloadItem>();
    job->title = QStringLiteral("Video ") + video;
    job->url = QStringLiteral("https://www.youtube.com/watch?v=") + video;
    job->finalFilePath = file;
    job->thumbnail = thumbnail;
    job->subscribeExtractor = QLatin1String(kExtractor);
    job->subscribeListId = QLatin1String(kListId);
    job->result = DownloadItem::DownloadSuccess;
    return job;
}

// The jobs end on a worker's thread, in order, as item downloaders end
// them, and hand their news to the engine there.
bool finishOnAWorker(const std::vector<std::unique_ptr<DownloadItem>>& jobs)
{
    // Each job hears its own end once its queued start-up has run.
    QCoreApplication::processEvents();
    std::unique_ptr<QThread> worker(QThread::create([&jobs] {
        for (const auto& job : jobs)
            emit job->doFinish(DownloadItem::DownloadSuccess, {});
    }));
    worker->start();
    return worker->wait(kWaitMs);
}

// "<address> <path>" of each stored video, by address; empty while another
// connection holds the file (this one does not wait for it), and then
// readable, when given, is false.
QStringList storedVideos(const QString& dbPath, bool* readable = nullptr,
                         const QString& connection = QStringLiteral("tst_reader"))
{
    QStringList out;
    bool read = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dbPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        if (db.open()) {
            QSqlQuery q(db);
            read = q.exec(QStringLiteral("SELECT url, path FROM subscribeList ORDER BY url"));
            while (read && q.next())
                out << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (readable)
        *readable = read;
    return out;
}

QStringList listedTitles()
{
    return StoredDownloads::titles(DownloadingStore::filePath());
}

QString watch(const QString& video, const QString& path)
{
    return QStringLiteral("https://www.youtube.com/watch?v=") + video + QLatin1Char(' ') + path;
}

// The syncs since note from made by thread, as "<path>" each.
QStringList syncsBy(int from, long thread)
{
    QStringList paths;
    for (const tw_sync_record& r : SlowSync::since(from))
        if (r.tid == thread)
            paths << QString::fromLocal8Bit(r.path);
    return paths;
}

// The syncs since note from of the subscription database and its journal.
QList<tw_sync_record> databaseSyncs(int from, const QString& dbPath)
{
    QList<tw_sync_record> found;
    for (const tw_sync_record& r : SlowSync::since(from))
        if (QString::fromLocal8Bit(r.path).startsWith(dbPath))
            found << r;
    return found;
}

bool waitForASync(int from)
{
    QElapsedTimer t;
    t.start();
    while (SlowSync::count() == from && t.elapsed() < kWaitMs)
        QThread::usleep(500);
    return SlowSync::count() > from;
}

// The child of theQuitWritesTheWaitingRecords: the engine of the program,
// whose downloads finish just before the program ends. Prints how many
// syncs the main thread made; ends with 6 when the writer outlives main.
SubscribeListMgr* g_childSubscriptions = nullptr;

int quitChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString root = app.arguments().value(app.arguments().indexOf(QLatin1String(kQuitChild)) + 1);
    EngineTestEnv::setUp(root);
    Youtube* engine = Youtube::instance();
    g_childSubscriptions = engine->subscribeListMgr();
    std::atexit([] {
        if (g_childSubscriptions->isWriterRunning()) {
            std::fputs("the subscription writer still runs after main has returned\n", stderr);
            std::fflush(stderr);
            ::_exit(6);
        }
    });
    subscribe(engine->subscribeListMgr());
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    for (int i = 0; i < 4; ++i)
        jobs.push_back(makeFinishedJob(QStringLiteral("q%1").arg(i), QStringLiteral("/out/q%1.mp4").arg(i), QString()));
    const int from = SlowSync::count();
    if (!finishOnAWorker(jobs))
        return 2;
    // The news is taken; the program ends while the first record waits for the disk.
    QCoreApplication::processEvents();
    if (!waitForASync(from))
        return 3;
    jobs.clear();
    engine->endThreads();
    std::printf("main thread syncs: %d\n", int(syncsBy(from, SlowSync::threadId()).size()));
    std::fflush(stdout);
    return 0;
}

} // namespace

class TstSubscribeSlowDisk : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;

    QString dbPath() const { return m_f.engine + QStringLiteral("/SubscribeLists.db"); }

private slots:
    void initTestCase()
    {
        QVERIFY(SlowSync::loaded());
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        // The engine opens its database where the settings say.
        subscribe(Youtube::instance()->subscribeListMgr());
        QCOMPARE(Youtube::instance()->subscribeLists().size(), 1);
    }

    void cleanupTestCase()
    {
        Youtube::instance()->endThreads();
        RunEnd::stopThumbnailWorker();
    }

    // Three downloads of the list finish, one of them a video downloaded
    // again, and one with a thumbnail the record asks for: each is recorded
    // in the order it finished, and the window neither syncs nor waits.
    void finishedDownloadsNeverKeepTheWindowWaiting()
    {
        LocalHttpServer server;
        QVERIFY(server.start(true));
        std::atomic<int> thumbnailsAsked{0};
        const QByteArray png = pngOf(Qt::red);
        server.addHandler(QStringLiteral("/thumb.png"), [&](const LocalHttpServer::Request&) {
            WindowProbe::ask(QStringLiteral("the thumbnail"));
            ++thumbnailsAsked;
            LocalHttpServer::Route r;
            r.body = png;
            r.headers.append(LocalHttpServer::Header("Content-Type", "image/png"));
            return r;
        });
        const QString thumbnail = server.url(QStringLiteral("/thumb.png")).toString();

        std::vector<std::unique_ptr<DownloadItem>> jobs;
        jobs.push_back(makeFinishedJob(QStringLiteral("one"), QStringLiteral("/out/first.mp4"), QString()));
        jobs.push_back(makeFinishedJob(QStringLiteral("two"), QStringLiteral("/out/two.mp4"), thumbnail));
        jobs.push_back(makeFinishedJob(QStringLiteral("one"), QStringLiteral("/out/again.mp4"), QString()));

        SubscribeListMgr* subscriptions = Youtube::instance()->subscribeListMgr();
        const int from = SlowSync::count();
        WindowProbe::g_on.store(true);
        SlowSync::setHook(&WindowProbe::onSync);
        auto unhook = qScopeGuard([] {
            WindowProbe::g_on.store(false);
            SlowSync::setHook(nullptr);
        });
        QVERIFY(finishOnAWorker(jobs));
        // The engine takes the news.
        QCoreApplication::processEvents();
        // Waited for on a thread of the test's: the window's thread keeps
        // answering meanwhile.
        std::atomic<bool> recorded{false};
        std::unique_ptr<QThread> waiter(QThread::create([&] {
            subscriptions->flushRecords();
            recorded = true;
        }));
        waiter->start();
        QTRY_VERIFY_WITH_TIMEOUT(recorded.load(), kWaitMs);
        QVERIFY(waiter->wait(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(thumbnailsAsked.load() > 0, kWaitMs);
        // Asking ends before anything here reads the file.
        WindowProbe::g_on.store(false);
        QTRY_COMPARE_WITH_TIMEOUT(WindowProbe::g_asking.load(), 0, kWaitMs);
        {
            std::lock_guard l(WindowProbe::g_lock);
            QVERIFY2(WindowProbe::g_kept.isEmpty(),
                     qPrintable(QStringLiteral("the window waited for ") + WindowProbe::g_kept.join(", ")));
        }
        QVERIFY(WindowProbe::g_answered.load() > 0);

        QCOMPARE(storedVideos(dbPath()), (QStringList{watch(QStringLiteral("one"), QStringLiteral("/out/again.mp4")),
                                                      watch(QStringLiteral("two"), QStringLiteral("/out/two.mp4"))}));
        QVERIFY(!databaseSyncs(from, dbPath()).isEmpty());
        const QStringList byWindow = syncsBy(from, g_mainThread);
        QVERIFY2(byWindow.isEmpty(), qPrintable(QStringLiteral("the window's thread synced ") + byWindow.join(", ")));
    }

    // A download of the list delivers its file and the page unlists it as
    // its row does: from then on, as long as the record is not in the
    // database, the list of unfinished downloads still names it, so that a
    // hard end at any moment leaves it in one of the two (a watcher reads
    // both all along, the list first). The window neither syncs nor waits
    // meanwhile, and in the end the download is recorded, unlisted, and its
    // temp folder gone.
    void aDeliveredDownloadIsAlwaysListedOrRecorded()
    {
        Youtube* engine = Youtube::instance();
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Held clip");
        job->url = QStringLiteral("https://www.youtube.com/watch?v=held");
        job->listFolder = QStringLiteral("Slow list/");
        job->subscribeExtractor = QLatin1String(kExtractor);
        job->subscribeListId = QLatin1String(kListId);
        DownloadMedia m;
        m.formatID = QStringLiteral("18");
        m.srcExt = m.tarExt = QStringLiteral("mp4");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        job->prepareTempPath();
        const QString folder = job->tempFilePathSafe();
        QVERIFY(QFileInfo(folder).isDir());
        {
            QFile f(job->tempFileNameSafe());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("the whole clip");
        }
        // As the row: it hears of the finish after the engine, and unlists the job.
        connect(job.get(), &DownloadItem::doFinish, this, [engine, &job] { engine->removeDownloadingItems({job.get()}); },
                Qt::QueuedConnection);
        // The job hears its own end once its queued start-up has run.
        QCoreApplication::processEvents();
        engine->addDownloadingItems({job.get()});
        engine->privatePart()->downloadingStore()->flush();
        QCOMPARE(listedTitles(), QStringList{job->title});
        const QString delivered = m_f.video + QStringLiteral("/Slow list/Held clip.mp4");
        const QString record = job->url + QLatin1Char(' ') + delivered;

        std::atomic<bool> watching{true};
        std::atomic<int> neither{0};
        std::atomic<int> looks{0};
        std::unique_ptr<QThread> watcher(QThread::create([&] {
            while (watching.load()) {
                const bool listed = listedTitles().contains(QStringLiteral("Held clip"));
                // A database that a write holds is, for a hard end at that
                // moment, what it was before the write.
                bool readable = false;
                const bool recorded = storedVideos(dbPath(), &readable, QStringLiteral("tst_watcher")).contains(record);
                ++looks;
                if (!listed && !(readable && recorded))
                    ++neither;
            }
        }));
        watcher->start();
        auto stopWatching = qScopeGuard([&] {
            watching.store(false);
            watcher->wait(kWaitMs);
        });

        const int from = SlowSync::count();
        WindowProbe::g_on.store(true);
        SlowSync::setHook(&WindowProbe::onSync);
        auto unhook = qScopeGuard([] {
            WindowProbe::g_on.store(false);
            SlowSync::setHook(nullptr);
        });
        // As a runner ends a run that went well.
        std::unique_ptr<QThread> worker(QThread::create([&job] {
            DownloadItem::noteDelivery([&job](const std::function<void(DownloadItem&)>& f) { f(*job); });
            job->finish(DownloadItem::DownloadSuccess);
        }));
        worker->start();
        // The window goes on meanwhile, as in the program.
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), kWaitMs);
        QVERIFY(QFileInfo::exists(delivered));
        QTRY_VERIFY_WITH_TIMEOUT(!listedTitles().contains(job->title) && storedVideos(dbPath()).contains(record)
                                     && !QFileInfo::exists(folder) && looks.load() > 0,
                                 kWaitMs);
        watching.store(false);
        QVERIFY(watcher->wait(kWaitMs));
        QCOMPARE(neither.load(), 0);

        WindowProbe::g_on.store(false);
        QTRY_COMPARE_WITH_TIMEOUT(WindowProbe::g_asking.load(), 0, kWaitMs);
        {
            std::lock_guard l(WindowProbe::g_lock);
            QVERIFY2(WindowProbe::g_kept.isEmpty(),
                     qPrintable(QStringLiteral("the window waited for ") + WindowProbe::g_kept.join(", ")));
        }
        const QStringList byWindow = syncsBy(from, g_mainThread);
        QVERIFY2(byWindow.isEmpty(), qPrintable(QStringLiteral("the window's thread synced ") + byWindow.join(", ")));
    }

    // The program ends while a record waits for the disk and others wait
    // behind it: every one is in the file when the process has gone, the
    // main thread synced none of them, and no writer outlives main (the
    // child ends with 6 if one does).
    void theQuitWritesTheWaitingRecords()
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
        QStringList expected;
        for (int i = 0; i < 4; ++i)
            expected << watch(QStringLiteral("q%1").arg(i), QStringLiteral("/out/q%1.mp4").arg(i));
        QCOMPARE(storedVideos(root.path() + QStringLiteral("/engine/SubscribeLists.db")), expected);
    }
};

int main(int argc, char** argv)
{
    SlowSync::ensureLoaded(argv, kSlowSyncMs);
    g_mainThread = SlowSync::threadId();
    if (argc > 1 && qstrcmp(argv[1], kQuitChild) == 0)
        return quitChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstSubscribeSlowDisk t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_subscribe_slowdisk.moc"
