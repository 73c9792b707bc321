// A hard end of the program (SIGKILL; a crash or a power cut of the program
// ends it the same way) and the start right after it. The engine runs in
// child processes of this binary (started with "--killed-run-child"), as in
// the program: the first is killed, the second starts at once. What the
// first leaves is adopted and reaped at once by a stand-in for the session's
// init ("--reaper"), as on a desktop, so the test sees the same as a user.
// - Nothing the first run started outlives it: its downloader's ffmpeg too
//   ends with it, and a child that does not is ended by the next start
//   before it resumes anything.
// - A resumed job never takes a half-made MP3 extraction as a finished
//   download: the file it ends with decodes whole, to its source's length;
//   a half-downloaded stream still goes on with a Range request.
// Real downloader and ffmpeg on media made here, served from 127.0.0.1.

#include "EngineTestEnv.h"
#include "ServedRequests.h"
#include "LocalHttpServer.h"
#include "TempFolderRecord.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kChildFlag[] = "--killed-run-child";
const char kReaperFlag[] = "--reaper";

struct Proc
{
    qint64 pid = 0;
    qint64 start = 0;
    QString command;
};

QList<QByteArray> statFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = f.readAll();
    const int close = s.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : s.mid(close + 2).split(' ');
}

QString commandLine(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().replace('\0', ' ')).trimmed() : QString();
}

// Every live process below root, each with its start time (pids are reused).
QList<Proc> descendants(qint64 root)
{
    QMultiHash<qint64, Proc> byParent;
    for (const QString& e : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        const QList<QByteArray> f = ok ? statFields(pid) : QList<QByteArray>();
        if (f.size() > 19 && f.at(0) != "Z")
            byParent.insert(f.at(1).toLongLong(), Proc{pid, f.at(19).toLongLong(), commandLine(pid)});
    }
    QList<Proc> out;
    QList<qint64> todo{root};
    while (!todo.isEmpty()) {
        for (const Proc& p : byParent.values(todo.takeFirst())) {
            out.append(p);
            todo.append(p.pid);
        }
    }
    return out;
}

// The same process (pid and start time), not yet a zombie.
bool stillRuns(const Proc& p)
{
    const QList<QByteArray> f = statFields(p.pid);
    return f.size() > 19 && f.at(0) != "Z" && f.at(19).toLongLong() == p.start;
}

QStringList running(const QList<Proc>& procs)
{
    QStringList out;
    for (const Proc& p : procs)
        if (stillRuns(p))
            out << QStringLiteral("%1 %2").arg(p.pid).arg(p.command);
    return out;
}

// Decodes the first audio stream as 8 kHz mono: its length in seconds, and
// what the decoder complained of.
double decodedSeconds(const QString& file, QString* complaints)
{
    QProcess p;
    p.start("/usr/bin/ffmpeg", {"-nostdin", "-v", "error", "-i", file, "-map", "0:a:0", "-ac", "1", "-ar", "8000",
                                "-f", "s16le", "-"});
    if (!p.waitForFinished(Waits::ms(180000)) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (complaints)
        *complaints = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return p.exitCode() == 0 ? double(p.readAllStandardOutput().size()) / 2 / 8000 : -1;
}

QStringList filesUnder(const QString& folder, const QStringList& filters = {})
{
    QStringList out;
    QDirIterator it(folder, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

// The job of the analysed address as its MP3 extraction choice makes it (the
// file fetched as it is, then turned into MP3); null when there is none.
std::unique_ptr<DownloadItem> extractionJob()
{
    Youtube* yt = Youtube::instance();
    const Youtube_Structure::Lists* model = yt->privatePart()->model();
    if (!model || model->size() != 1 || model->first().items.size() != 1)
        return nullptr;
    const Youtube_Structure::Media* extraction = nullptr;
    for (const Youtube_Structure::Media& m : model->first().items.first().medias)
        if (m.forgeMediaForMp3)
            extraction = &m;
    const QList<DownloadItem> selected = yt->selectedDownloadItems();
    if (!extraction || selected.size() != 1)
        return nullptr;
    auto job = std::make_unique<DownloadItem>(selected.first());
    if (!job->chosenMedia())
        return nullptr;
    DownloadMedia* entry = &job->medias[job->chosenMediaIndex()];
    entry->forgeMediaForMp3 = true;
    entry->tarExt = extraction->targetExt;
    entry->format = extraction->targetExt;
    entry->isMusic = true;
    return job;
}

// Analyses url in this process; true once the analysis has ended well.
bool analyse(const QString& url)
{
    Youtube* yt = Youtube::instance();
    QEventLoop loop;
    bool ended = false;
    QObject::connect(yt, &Youtube::doAnalyseFinished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    if (yt->initAnalyser(url) != YtbNoError)
        return false;
    if (!ended) {
        QTimer::singleShot(Waits::ms(120000), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return ended;
}

// The child. "download <url>": lists and starts the MP3 extraction job of
// url, then runs until it is killed. "analyse <url>": analyses url until it
// is killed. "resume": the start after a kill; with the engine up (and
// whatever it does at its start done) it says "ready", waits for a line on
// its input, then resumes the listed jobs as the download page does and
// ends with 0 when they all succeeded.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    EngineTestEnv::setUp(args.value(at + 1));
    const QString mode = args.value(at + 2);
    const QString url = args.value(at + 3);
    Youtube* yt = Youtube::instance();

    if (mode == "analyse") {
        QTimer::singleShot(0, &app, [yt, url] { yt->initAnalyser(url); });
        return app.exec();
    }
    if (mode == "download") {
        if (!analyse(url))
            return 3;
        std::unique_ptr<DownloadItem> job = extractionJob();
        if (!job)
            return 4;
        yt->addDownloadingItems({job.get()});
        if (!yt->startDownload({job.get()}))
            return 5;
        return app.exec();
    }

    const QList<DownloadItem> tasks = yt->loadDownloadingItems();
    printf("ready %d\n", int(tasks.size()));
    fflush(stdout);
    char line[16];
    if (!fgets(line, sizeof line, stdin))
        return 6;
    if (tasks.isEmpty())
        return 0;
    std::vector<std::unique_ptr<DownloadItem>> held;
    QList<DownloadItem*> jobs;
    for (const DownloadItem& t : tasks) {
        held.push_back(std::make_unique<DownloadItem>(t));
        jobs.append(held.back().get());
    }
    yt->addDownloadingItems(jobs);
    int code = 7;
    QObject::connect(yt, &Youtube::doDownloadFinished, &app, [&](const QStringList& succeeded, const QStringList& failed) {
        code = succeeded.size() == jobs.size() && failed.isEmpty() ? 0 : 8;
        if (code != 0)
            fprintf(stderr, "failed: %s\n", qPrintable(failed.join(", ")));
        app.quit();
    });
    if (!yt->startDownload(jobs))
        return 9;
    app.exec();
    yt->removeDownloadingItems(jobs);
    // As the program does before main returns: the engine's threads end
    // before the statics go, so that none runs on while they are destroyed.
    yt->endThreads();
    return code;
}

// Runs the rest of the command line as its child, says the child's pid, and
// adopts and reaps whatever the child leaves, until nothing is left.
int runReaper(int argc, char** argv)
{
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        return 2;
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    const pid_t engine = ::fork();
    if (engine == 0) {
        ::execv("/proc/self/exe", args.data());
        ::_exit(127);
    }
    printf("%d\n", int(engine));
    fflush(stdout);
    for (;;)
        if (::waitpid(-1, nullptr, 0) < 0 && errno == ECHILD)
            return 0;
}

} // namespace

class TestKilledRunE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_media;
    QTemporaryDir m_roots;
    LocalHttpServer m_server;
    double m_longSeconds = 0;
    double m_shortSeconds = 0;

    std::unique_ptr<QProcess> startChild(const QString& root, const QStringList& rest, bool reaped = false)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     (reaped ? QStringList{kReaperFlag} : QStringList()) + QStringList{kChildFlag, root} + rest);
        return child;
    }

    // Starts the first run under the reaper: the engine's pid (0 when it
    // did not start).
    qint64 startFirstRun(std::unique_ptr<QProcess>& reaper, const QString& root, const QStringList& rest)
    {
        reaper = startChild(root, rest, true);
        if (!reaper->waitForStarted(Waits::ms(20000)))
            return 0;
        [&] { QTRY_VERIFY_WITH_TIMEOUT(reaper->canReadLine(), Waits::ms(20000)); }();
        return reaper->readLine().trimmed().toLongLong();
    }

    // SIGKILL to the first run's engine; returns once it is gone.
    static bool killOutright(qint64 engine)
    {
        ::kill(pid_t(engine), SIGKILL);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(engine)),
                                       Waits::ms(20000)); }();
        return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(engine));
    }

    // The folder of the job's kept data that holds a growing MP3, with the
    // job list already naming it; empty while there is none.
    static QString extractionUnderWay(const EngineTestEnv::Folders& f)
    {
        QFile list(f.engine + "/downloading.json");
        const QByteArray listed = list.open(QIODevice::ReadOnly) ? list.readAll() : QByteArray();
        for (const QString& mp3 : filesUnder(f.music, {"temp.mp3"})) {
            const QString folder = QFileInfo(mp3).absolutePath();
            if (QFileInfo(mp3).size() > 64 * 1024 && listed.contains(QFileInfo(folder).fileName().toUtf8()))
                return folder;
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_media.isValid() && m_roots.isValid());
        // Long sources made cheaply: ten seconds encoded, then repeated as
        // they are. Turning the long one into MP3 takes seconds.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=10", "-ac", "2", "-c:a", "aac",
                                       "-b:a", "64k", "piece.m4a"},
                                      m_media.path()));
        QVERIFY(EngineTestEnv::ffmpeg({"-stream_loop", "149", "-i", "piece.m4a", "-c", "copy", "long.m4a"}, m_media.path()));
        QVERIFY(EngineTestEnv::ffmpeg({"-stream_loop", "5", "-i", "piece.m4a", "-c", "copy", "short.m4a"}, m_media.path()));
        QString complaints;
        m_longSeconds = decodedSeconds(m_media.filePath("long.m4a"), &complaints);
        QVERIFY2(m_longSeconds > 1400, qPrintable(complaints));
        m_shortSeconds = decodedSeconds(m_media.filePath("short.m4a"), &complaints);
        QVERIFY2(m_shortSeconds > 55, qPrintable(complaints));
        QVERIFY(m_server.start(true));
        m_server.serveFolder("/media", m_media.path());
    }

    void killDuringExtractionThenStartAgain()
    {
        const QString root = m_roots.filePath("extraction");
        const EngineTestEnv::Folders f = EngineTestEnv::setUp(root);
        const QString url = m_server.url("/media/long.m4a").toString();

        std::unique_ptr<QProcess> first;
        const qint64 engine = startFirstRun(first, root, {"download", url});
        QVERIFY(engine > 0);
        QString folder;
        QTRY_VERIFY_WITH_TIMEOUT(first->state() != QProcess::Running || !(folder = extractionUnderWay(f)).isEmpty(),
                                 Waits::ms(180000));
        QVERIFY2(first->state() == QProcess::Running, "the first run ended by itself");
        const QList<Proc> firstRun = descendants(engine);
        bool extracting = false;
        for (const Proc& p : firstRun)
            extracting = extracting || p.command.contains("ffmpeg");
        QVERIFY2(extracting, "no ffmpeg below the first run");
        QVERIFY(killOutright(engine));

        std::unique_ptr<QProcess> second = startChild(root, {"resume"});
        QVERIFY(second->waitForStarted(Waits::ms(20000)));
        QTRY_VERIFY_WITH_TIMEOUT(second->canReadLine() || second->state() != QProcess::Running, Waits::ms(60000));
        QCOMPARE(second->readLine().trimmed(), QByteArray("ready 1"));
        // Before anything is resumed.
        const QStringList left = running(firstRun);
        QVERIFY2(left.isEmpty(), qPrintable("left of the first run: " + left.join("; ")));
        second->write("go\n");
        QVERIFY(second->waitForFinished(Waits::ms(240000)));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        const QStringList files = filesUnder(f.music, {"*.mp3"});
        QCOMPARE(files.size(), 1);
        QVERIFY(!QFileInfo::exists(folder));
        QString complaints;
        const double seconds = decodedSeconds(files.first(), &complaints);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        QVERIFY2(qAbs(seconds - m_longSeconds) < 1.0,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(seconds).arg(m_longSeconds)));
    }

    // A child the killed run started that does not end with it (a
    // downloader that is not this program's launcher, here the fake one)
    // is ended by the next start before it resumes anything.
    void leftoverOfKilledRunEndedAtNextStart()
    {
        const QString root = m_roots.filePath("leftover");
        const EngineTestEnv::Folders f = EngineTestEnv::setUp(root);
        QVERIFY(EngineTestEnv::installFake(f, QJsonObject{{"default", QJsonObject{{"delay", 300}, {"grandchild", true}}}}));

        std::unique_ptr<QProcess> first;
        const qint64 engine = startFirstRun(first, root, {"analyse", "https://example.net/page"});
        QVERIFY(engine > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!EngineTestEnv::fakeRuns(f).isEmpty(), Waits::ms(60000));
        const QList<Proc> firstRun = descendants(engine);
        QCOMPARE(firstRun.size(), 2);   // the fake and its own child
        QVERIFY(killOutright(engine));
        QVERIFY2(running(firstRun).size() == 2, "the fake run ended with the program: nothing is left to end");

        std::unique_ptr<QProcess> second = startChild(root, {"resume"});
        QVERIFY(second->waitForStarted(Waits::ms(20000)));
        QTRY_VERIFY_WITH_TIMEOUT(second->canReadLine() || second->state() != QProcess::Running, Waits::ms(60000));
        QCOMPARE(second->readLine().trimmed(), QByteArray("ready 0"));
        const QStringList left = running(firstRun);
        QVERIFY2(left.isEmpty(), qPrintable("left of the first run: " + left.join("; ")));
        second->write("go\n");
        QVERIFY(second->waitForFinished(Waits::ms(60000)));
        QCOMPARE(second->exitCode(), 0);
        qunsetenv("TW_FAKE_SCRIPT");
        qunsetenv("TW_FAKE_LOG");
    }

    // What a resumed job's kept folder may hold after a hard end, and the
    // finished file that must come of it.
    void resumedJobMakesWholeFile_data()
    {
        QTest::addColumn<int>("mediaPercent");
        QTest::addColumn<bool>("halfMp3");
        // The media came whole; its extraction was cut off, with the
        // output already under its final name: made again from the media.
        QTest::newRow("extraction cut off") << 100 << true;
        // The download itself was cut off: it goes on where it stopped.
        QTest::newRow("download cut off") << 40 << false;
    }

    void resumedJobMakesWholeFile()
    {
        QFETCH(int, mediaPercent);
        QFETCH(bool, halfMp3);
        const QString root = m_roots.filePath(QStringLiteral("resume%1").arg(mediaPercent));
        const EngineTestEnv::Folders f = EngineTestEnv::setUp(root);
        EngineTestEnv::useRealDownloader(f);
        QVERIFY(DownloaderProgram::ensureLauncher());
        QVERIFY(analyse(m_server.url("/media/short.m4a").toString()));
        std::unique_ptr<DownloadItem> job = extractionJob();
        QVERIFY(job);

        // The folder a killed run kept.
        const QString kept = f.music + "/temp_kept01";
        QVERIFY(QDir().mkpath(kept));
        QFile source(m_media.filePath("short.m4a"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const qint64 keptBytes = source.size() * mediaPercent / 100;
        QFile media(kept + "/temp.m4a");
        QVERIFY(media.open(QIODevice::WriteOnly));
        QCOMPARE(media.write(source.read(keptBytes)), keptBytes);
        media.close();
        if (halfMp3)
            QVERIFY(EngineTestEnv::ffmpeg({"-i", m_media.filePath("short.m4a"), "-t", "20", "-c:a", "libmp3lame",
                                           kept + "/temp.mp3"},
                                          kept));
        // What the killed run noted of the media: the length its transfer was
        // told before the first byte, and whole when all of it came, else
        // being fetched by plain HTTP. A kept file it never saw would be
        // fetched afresh.
        StreamMarks::Origin told;
        told.length = source.size();
        QVERIFY(StreamMarks::origin(kept, "temp.m4a", told));
        if (mediaPercent == 100)
            QVERIFY(StreamMarks::whole(kept, "temp.m4a", false, true));
        else
            QVERIFY(StreamMarks::fetching(kept, "temp.m4a", false));
        QVERIFY(TempFolderRecord::adopt(*job, kept));
        job->startSuccess = true;

        m_server.clearRequests();
        QSignalSpy done(Youtube::instance(), &Youtube::doDownloadFinished);
        QVERIFY(Youtube::instance()->startDownload({job.get()}));
        QVERIFY(done.wait(Waits::ms(180000)));
        QCOMPARE(done.first().at(0).toStringList().size(), 1);

        const QStringList files = filesUnder(f.music, {"*.mp3"});
        QCOMPARE(files.size(), 1);
        QString complaints;
        const double seconds = decodedSeconds(files.first(), &complaints);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        QVERIFY2(qAbs(seconds - m_shortSeconds) < 1.0,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(seconds).arg(m_shortSeconds)));
        if (mediaPercent < 100) {
            bool ranged = false;
            for (const LocalHttpServer::Request& r : m_server.requests())
                if (r.path == "/media/short.m4a" && r.method == "GET")
                    ranged = ranged
                             || r.header("Range").startsWith("bytes=" + QByteArray::number(ServedRequests::resumeFrom(keptBytes))
                                                             + "-");
            // Gone on from where it stopped, the bytes before asked again to
            // compare.
            QVERIFY2(ranged, "the download started over instead of going on");
        }
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], kReaperFlag) == 0)
        return runReaper(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestKilledRunE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killedrun_e2e.moc"
