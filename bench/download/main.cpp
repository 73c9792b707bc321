// Fifty jobs, each of which the fake downloader finishes in 200 ms, through
// the download thread's five workers. Prints the wall time against the
// ideal (the downloader children's measured lifetimes summed and divided by
// five; each holds ffprobe's check of the file that arrived, since the
// launcher waits until the program has read it), the delay from a worker's
// end to its next start, and the engine's own CPU.

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "shell/SettingsStore.h"

#include "../support/ChildEnvironment.h"
#include "../support/FakeDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kJobs = 50;

// Milliseconds on the monotonic clock; run start and end times use it, and the children's
// boot-clock times are shifted onto it before they are compared.
double nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// User plus system CPU of the whole process, summed over all its threads. For example, user 1 s
// 500000 µs and system 0 s 250000 µs give 1000 + 750 = 1750 ms.
double cpuMs()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// The boot clock, unlike the monotonic one, counts suspended time. Process start times in
// /proc/<pid>/stat are measured from boot, so end times taken here line up with m_start.
double bootMs()
{
    timespec ts;
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ffprobe children of this process (each worker thread's children, as
// /proc lists them), looked at every 2 ms: their lifetimes, from the
// kernel's start time to the first look that misses them, in ms.
class ProbeWatch
{
public:
    void start()
    {
        m_thread = std::thread([this] {
            // The start time in stat is in clock ticks; at 100 ticks a second, one tick is 10 ms.
            const double tick = 1000.0 / sysconf(_SC_CLK_TCK);
            while (!m_stop.load()) {
                std::map<qint64, bool> now;
                // Each thread's children file is a space-separated pid list. Empty or trailing
                // items parse to 0 and are dropped.
                for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    for (const QByteArray& pid : readAll("/proc/self/task/" + task + "/children").split(' '))
                        if (pid.toLongLong() > 0)
                            now[pid.toLongLong()] = true;
                // Each pid is recorded once, and only if its command name is ffprobe; pids already
                // started are skipped on later looks.
                for (const auto& [pid, alive] : now) {
                    Q_UNUSED(alive)
                    if (m_start.count(pid) || readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() != "ffprobe")
                        continue;
                    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
                    // The command name in parentheses may hold spaces, so fields are counted from
                    // after the last ')', and +2 skips ") ". From there index 0 is the state, so
                    // index 19 is the start time.
                    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
                    if (fields.size() > 19)
                        m_start[pid] = fields.at(19).toDouble() * tick;
                }
                // A started pid that is absent from this look gets its end once, at its first
                // miss. A lifetime can therefore read up to one 2 ms poll long.
                for (const auto& [pid, started] : m_start)
                    if (!now.count(pid) && !m_end.count(pid))
                        m_end[pid] = bootMs();
                usleep(2000);
            }
        });
    }
    // Stops looking; the summed lifetimes and their count.
    std::pair<double, int> stop()
    {
        // The flag must be set before the join, or the join never returns. The maps are read
        // without a lock only after the thread has ended.
        m_stop.store(true);
        m_thread.join();
        double sum = 0;
        // Only pids seen to end are summed; any still alive at stop are left out. at() always
        // finds the pid, since an end is only set for a started pid.
        for (const auto& [pid, end] : m_end)
            sum += end - m_start.at(pid);
        return {sum, int(m_end.size())};
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::map<qint64, double> m_start, m_end;    // boot clock, ms
};

// Takes a copy, so the caller's order is kept. Empty gives 0, and an even count averages the two
// middle values: {1,3,5,7} gives (3+5)/2 = 4.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Everything, settings included, lives in a folder of its own.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useOwnHome(root.path());
    QCoreApplication app(argc, argv);
    // Only warning and critical messages keep their text in the output.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    const QString engine = root.path() + "/engine";
    const QString video = root.path() + "/video";
    QDir().mkpath(engine + "/downloader-dlp");
    QDir().mkpath(video);
    SettingsStore* s = SettingsStore::instance();
    s->setValue("youtube/path", SettingsStore::toStoredPath(engine));
    s->setValue("youtube/download", SettingsStore::toStoredPath(video));
    s->setValue("proxy/enabled", "false");

    const QString fake = QStringLiteral(TW_BENCH_SOURCE_DIR) + "/tests/fixtures/fake_downloader.py";
    // The wrapper becomes the engine's downloader; the bench cannot run without it.
    if (!QFile::copy(QStringLiteral(TW_BENCH_WRAPPER), engine + "/downloader-dlp/downloader")) {
        std::fprintf(stderr, "cannot install the wrapper\n");
        return 1;
    }
    const QJsonObject script{{"default", FakeDownload::wholeClip(QStringLiteral(TW_BENCH_SOURCE_DIR), {50}, 0.2)}};
    QFile sf(engine + "/script.json");
    sf.open(QIODevice::WriteOnly);
    sf.write(QJsonDocument(script).toJson(QJsonDocument::Compact));
    sf.close();
    // The times file is read after the run: one "start end" line per downloader child, in seconds
    // on the boot clock.
    const QString times = engine + "/times.txt";
    qputenv("TW_BENCH_FAKE", fake.toLocal8Bit());
    qputenv("TW_BENCH_TIMES", times.toLocal8Bit());
    qputenv("TW_FAKE_SCRIPT", (engine + "/script.json").toLocal8Bit());
    qputenv("TW_FAKE_LOG", (engine + "/fake_log.jsonl").toLocal8Bit());

    // jobs owns the items and batch lends raw pointers. dt is declared later, so it is destroyed
    // before the items it was given.
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QList<DownloadItem*> batch;
    for (int i = 0; i < kJobs; ++i) {
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Job %1").arg(i);
        job->url = QStringLiteral("http://fake.example/%1").arg(i);
        DownloadMedia m;
        m.formatID = "18";
        m.srcExt = "mp4";
        m.tarExt = "mp4";
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        batch.append(job.get());
        jobs.push_back(std::move(job));
    }

    // Per worker thread: when each of its runs started and ended.
    QMutex lock;
    QHash<QThread*, std::vector<std::pair<double, double>>> runs;   // (start, end)
    for (DownloadItem* job : batch) {
        // DirectConnection runs the lambda on the emitting worker thread, so currentThread() names
        // that worker. The mutex is needed because workers emit at the same time. A start opens a
        // run with end -1, and the finish closes that thread's last run.
        QObject::connect(job, &DownloadItem::doStarted, job, [&] {
            QMutexLocker l(&lock);
            runs[QThread::currentThread()].push_back({nowMs(), -1});
        }, Qt::DirectConnection);
        QObject::connect(job, &DownloadItem::doFinish, job, [&] {
            QMutexLocker l(&lock);
            runs[QThread::currentThread()].back().second = nowMs();
        }, Qt::DirectConnection);
    }

    DownloadThread dt;
    QEventLoop loop;
    QStringList succeeded;
    // The loop quits when the whole batch reports; the succeeded list is kept for the exit code.
    QObject::connect(&dt, &DownloadThread::doDownloadFinished, &loop,
                     [&](const QStringList& ok, const QStringList&) { succeeded = ok; loop.quit(); });

    ProbeWatch probes;
    probes.start();
    const double cpu0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    dt.add(batch);
    // A 120 s cap. If it fires, succeeded stays short and the exit code is 2.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wallMs = wall.nsecsElapsed() / 1e6;
    const double cpu = cpuMs() - cpu0;
    const auto [probeSum, probeCount] = probes.stop();

    QFile tf(times);
    tf.open(QIODevice::ReadOnly);
    double childSum = 0;
    int children = 0;
    std::vector<std::pair<double, double>> childRuns;     // on the monotonic clock
    timespec mono, boot;
    clock_gettime(CLOCK_MONOTONIC, &mono);
    clock_gettime(CLOCK_BOOTTIME, &boot);
    // The monotonic-minus-boot offset in ms, zero or negative. For example, boot 5000 and
    // monotonic 4800 give -200, so a child starting at boot 5000 ms maps to monotonic 4800.
    const double bootToMono = (mono.tv_sec - boot.tv_sec) * 1000.0 + (mono.tv_nsec - boot.tv_nsec) / 1e6;
    // Lines without exactly two fields, such as the trailing empty one, are skipped.
    for (const QByteArray& line : tf.readAll().split('\n')) {
        const QList<QByteArray> p = line.split(' ');
        if (p.size() == 2) {
            childSum += (p[1].toDouble() - p[0].toDouble()) * 1000.0;
            childRuns.push_back({p[0].toDouble() * 1000.0 + bootToMono, p[1].toDouble() * 1000.0 + bootToMono});
            ++children;
        }
    }
    // Each child against the engine's run around it: the engine's own time
    // before the child starts and after it ends.
    std::vector<double> before, after;
    // A child belongs to a run if it starts no more than 15 ms before the run, allowing for the 10
    // ms start resolution, and ends within 1 ms after it. Only the first match per run counts. For
    // example, run 100–320 with child 95–310 gives before -5 and after 10.
    for (auto it = runs.cbegin(); it != runs.cend(); ++it)
        for (const auto& r : *it)
            for (const auto& c : childRuns)
                if (c.first >= r.first - 15 && c.second <= r.second + 1) {
                    before.push_back(c.first - r.first);
                    after.push_back(r.second - c.second);
                    break;
                }
    // The checks run while their downloader waits: its lifetime holds them.
    const double ideal = childSum / DownloadThread::kWorkerCount;

    // Hand-over delay within each thread: the next run's start minus the previous run's end. Runs
    // are appended in order on each thread, so consecutive entries are consecutive runs.
    std::vector<double> gaps;
    for (auto it = runs.cbegin(); it != runs.cend(); ++it)
        for (size_t i = 1; i < it->size(); ++i)
            gaps.push_back((*it)[i].first - (*it)[i - 1].second);

    std::printf("jobs succeeded:                 %d of %d (children measured: %d)\n", int(succeeded.size()), kJobs,
                children);
    std::printf("children's lifetimes, mean:     %.1f ms\n", children ? childSum / children : 0.0);
    std::printf("ffprobe checks, mean:           %.1f ms (%d seen)\n", probeCount ? probeSum / probeCount : 0.0,
                probeCount);
    std::printf("ideal (children's sum / 5):     %.1f ms\n", ideal);
    std::printf("wall time:                      %.1f ms\n", wallMs);
    std::printf("wall / ideal:                   %.3f (target <= 1.15)\n", ideal > 0 ? wallMs / ideal : 0.0);
    std::printf("worker end -> next start:       median %.2f ms, max %.2f ms over %d hand-overs (target < 50)\n",
                median(gaps), gaps.empty() ? 0.0 : *std::max_element(gaps.begin(), gaps.end()), int(gaps.size()));
    std::printf("engine before a child / after:  median %.1f ms / %.1f ms (child start has 10 ms resolution)\n",
                median(before), median(after));
    // CPU as a share of wall time; 100% means one core kept busy the whole time.
    std::printf("engine CPU while running:       %.1f ms (%.1f%% of one core)\n", cpu, wallMs > 0 ? 100.0 * cpu / wallMs : 0.0);
    // Exit 0 only if every job succeeded, otherwise 2.
    return succeeded.size() == kJobs ? 0 : 2;
}
