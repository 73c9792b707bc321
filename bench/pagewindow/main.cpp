// A page of 1,000 videos, each address signed anew on every load, served on
// 127.0.0.1 and taken through the real windows as a user would: pasted into
// the URL window and analysed by the real yt-dlp, every row ticked,
// "Download Selected Videos", "download all" on the download page, all
// stopped ("Yes"), and the list cleaned. The same for a page of 10. For each
// phase, the longest interval of a 10 ms timer on the window's event loop
// (a time the window could not answer); what the program wrote to the disk
// per second while rows progressed (its own writes, not its children's:
// "downloading.json" and the rest of the settings folder); the resident
// memory after each phase and at its peak, and from the two pages the heap
// a video of the page holds after the pick, its listed row and its
// analysis included: a bound on what a listed row costs. Target: no
// interval over 100 ms, at 1,000 rows as at 10, and at most 64 KiB a
// video. Every run is a child of its own, with its own HOME; three runs give
// each figure's min-max.
//
// What is written is read as bench_programwrites reads the whole program's,
// write_bytes less cancelled_write_bytes of /proc/<pid>/io; it differs from
// that bench in what runs: the download page alone in this process (no main
// window, no start-up), and videos that take a minute each, so that rows
// progress while few start or end.
//
// Arguments: "--runs N" (3 when not given), "--rows N" (only that page).
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "../support/BenchClip.h"
#include "../support/ChildEnvironment.h"
#include "../support/LoopTicks.h"
#include "../support/MinMax.h"
#include "../support/PauseTrace.h"
#include "../support/ProcField.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include <malloc.h>

namespace {

constexpr int kRuns = 3;
// How long rows progress before they are all stopped, and how much of the
// start is left out of the rate of writing (the batch's first writes).
constexpr int kProgressMs = 20000;
constexpr int kRateFromMs = 5000;
// A phase ends this long after what ends it, so that its aftermath counts.
constexpr int kSettleMs = 3000;
constexpr int kWaitMs = 20 * 60 * 1000;
// Each video takes a minute to come, so every running row progresses while
// they run.
constexpr int kVideoSeconds = 60;

const char* const kPhases[] = {"analysis", "tick", "pick", "download all", "stop all", "clean"};

long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// What the program holds of the heap: unlike the resident size, it does not
// fall when a free lets the allocator give pages back, nor rise when it
// takes them again.
long heapKiB()
{
    const struct mallinfo2 m = mallinfo2();
    return long((m.uordblks + m.hblkhd) / 1024);
}

// What this process (not its children) has had written to the disk.
qint64 writtenBytes()
{
    return storageWritten(QStringLiteral("/proc/self/io"));
}

QWidget* shown(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

bool click(const QString& name)
{
    QWidget* w = shown(name);
    if (!w) {
        std::fprintf(stderr, "no %s to click\n", qPrintable(name));
        return false;
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return true;
}

struct SignaturesGiven
{
    QMutex lock;
    QSet<QString> sigs;
};

// The steps of a user, each taken once its condition holds. A step's action
// runs on a timer of its own: one that opens a modal window returns only when
// that window closes, and the later steps are taken meanwhile.
class Script : public QObject
{
public:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
        int phase = -1;  // the phase the action begins, if any
    };

    explicit Script(LoopTicks* ticks) : m_ticks(ticks)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    }

    void add(Step s) { m_steps.push_back(std::move(s)); }
    // A wait of ms once the step before is taken.
    void pause(int ms)
    {
        auto since = std::make_shared<QElapsedTimer>();
        add({[since, ms] {
                 if (!since->isValid())
                     since->start();
                 return since->elapsed() >= ms;
             },
             [] {}});
    }

    bool run()
    {
        m_poll.start();
        QElapsedTimer total;
        total.start();
        while (m_next < m_steps.size() && total.elapsed() < kWaitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        m_poll.stop();
        m_ticks->stop();
        notePhaseEnd();
        return m_next == m_steps.size();
    }

    std::map<int, std::vector<double>> intervals;
    std::map<int, double> phaseMs;
    std::map<int, long> rssAfter;
    std::map<int, long> heapAfter;

private:
    void notePhaseEnd()
    {
        if (m_phase < 0)
            return;
        phaseMs[m_phase] = m_phaseClock.nsecsElapsed() / 1e6;
        rssAfter[m_phase] = statusKiB("VmRSS:");
        heapAfter[m_phase] = heapKiB();
    }

    void poll()
    {
        if (m_next >= m_steps.size() || !m_steps[m_next].ready())
            return;
        const Step& s = m_steps[m_next++];
        if (s.phase >= 0) {
            notePhaseEnd();
            m_phase = s.phase;
            std::fprintf(stderr, "PHASE %s\n", kPhases[s.phase]);
            m_phaseClock.start();
            m_ticks->carryOnInto(&intervals[s.phase]);
        }
        QTimer::singleShot(0, this, s.act);
    }

    LoopTicks* m_ticks;
    QTimer m_poll;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_phase = -1;
    QElapsedTimer m_phaseClock;
};

// One run through the windows in this process, with a page of rows videos;
// prints its figures as "key value" lines.
int child(int rows)
{
    const QString missing = EngineTestEnv::missingRealTools();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    const EngineTestEnv::Folders f = EngineTestEnv::setUp(QDir::homePath());
    EngineTestEnv::useRealDownloader(f);
    DownloaderProgram::ensureLauncher();
    EngineTestEnv::setSetting(QStringLiteral("base/language"), QStringLiteral("en"));

    const QString media = QDir::home().filePath(QStringLiteral("media"));
    QDir().mkpath(media);
    const QByteArray clip = benchClip(media);
    if (clip.isEmpty())
        return 3;

    // The signatures the page has given: a video is served only for one.
    auto given = std::make_shared<SignaturesGiven>();
    LocalHttpServer server;
    if (!server.start(true))
        return 4;
    LocalHttpServer::Route slow;
    slow.body = clip;
    slow.acceptRanges = true;
    slow.bytesPerSecond = qMax<qint64>(1, clip.size() / kVideoSeconds);
    slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
    LocalHttpServer::Route refused;
    refused.status = 403;
    for (int k = 1; k <= rows; ++k)
        server.addHandler(QStringLiteral("/m/v%1.mp4").arg(k), [given, slow, refused](const LocalHttpServer::Request& r) {
            QMutexLocker l(&given->lock);
            return given->sigs.contains(r.query(QStringLiteral("sig"))) ? slow : refused;
        });
    const QString base = server.baseUrl().toString();
    server.addHandler(QStringLiteral("/page.html"), [given, base, rows](const LocalHttpServer::Request&) {
        QString body;
        QMutexLocker l(&given->lock);
        for (int k = 1; k <= rows; ++k) {
            const QString sig = QString::number(QRandomGenerator::global()->generate64(), 16);
            given->sigs.insert(sig);
            body += QStringLiteral("<video controls src=\"%1/m/v%2.mp4?sig=%3\"></video>\n").arg(base).arg(k).arg(sig);
        }
        return clipsPage(body);
    });

    bool analysed = false;
    QObject::connect(Youtube::instance(), &Youtube::doAnalyseFinished, [&analysed] { analysed = true; });

    DownloaderForm page;
    page.resize(1100, 700);
    page.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QApplication::clipboard()->setText(base + QStringLiteral("/page.html"));
    const long rssBefore = statusKiB("VmRSS:");

    std::vector<double> unused;
    LoopTicks ticks(&unused);
    ticks.start();
    Script s(&ticks);
    auto settled = [&s] { s.pause(kSettleMs); };
    s.add({[] { return true; }, [] { click(QStringLiteral("menuBtn_addVideo")); }});
    s.add({[] { return shown(QStringLiteral("btn_paste")) != nullptr; }, [] { click(QStringLiteral("btn_paste")); }, 0});
    s.add({[&analysed] { return analysed && shown(QStringLiteral("btn_done")); }, [] {}});
    settled();
    // The box that ticks every row; a page comes ticked or not as the
    // settings say, so it is clicked until it is ticked.
    auto box = [] { return qobject_cast<QAbstractButton*>(shown(QStringLiteral("checkBox"))); };
    s.add({[] { return true; }, [box] {
               if (box() && !box()->isChecked())
                   click(QStringLiteral("checkBox"));
           },
           1});
    s.add({[box] { return !box() || box()->isChecked(); }, [] {}});
    settled();
    s.add({[] { return true; }, [] { click(QStringLiteral("btn_done")); }, 2});
    s.add({[&page, rows] { return page.downloadList()->count() == rows; }, [] {}});
    settled();
    qint64 rateFromBytes = 0, rateToBytes = 0;
    QElapsedTimer rateClock;
    double rateMs = 0;
    s.add({[] { return true; }, [] { click(QStringLiteral("btn_dowloadAll")); }, 3});
    s.pause(kRateFromMs);
    s.add({[] { return true; }, [&] {
               rateFromBytes = writtenBytes();
               rateClock.start();
           }});
    s.pause(kProgressMs - kRateFromMs);
    s.add({[] { return true; }, [&] {
               rateToBytes = writtenBytes();
               rateMs = rateClock.nsecsElapsed() / 1e6;
           }});
    s.add({[] { return true; }, [] { click(QStringLiteral("btn_stopAll")); }, 4});
    s.add({[] { return shown(QStringLiteral("btn_0")) != nullptr; }, [] { click(QStringLiteral("btn_0")); }});
    s.add({[&page] { return !page.isDownloading() && !page.hasPendingDownloads(); }, [] {}});
    settled();
    s.add({[] { return true; }, [] { click(QStringLiteral("menuBtn_clean")); }, 5});
    s.add({[&page] { return page.downloadList()->count() == 0; }, [] {}});
    settled();
    const bool ok = s.run();

    for (int p = 0; p < int(std::size(kPhases)); ++p) {
        const std::vector<double>& v = s.intervals[p];
        std::printf("pause%d %.1f\n", p, v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
        std::printf("ms%d %.0f\n", p, s.phaseMs[p]);
        std::printf("rss%d %ld\n", p, s.rssAfter[p]);
        std::printf("heap%d %ld\n", p, s.heapAfter[p]);
    }
    std::printf("rssBefore %ld\n", rssBefore);
    std::printf("peak %ld\n", statusKiB("VmHWM:"));
    std::printf("written %.0f\n", rateMs > 0 ? (rateToBytes - rateFromBytes) / (rateMs / 1000.0) : -1.0);
    std::printf("done %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    // The engine's threads end with the program, as at a quit.
    Youtube::instance()->endThreads();
    return ok ? 0 : 1;
}

std::map<QString, double> run(const QString& self, int rows)
{
    QTemporaryDir home;
    QProcess p;
    p.setProcessEnvironment(childEnvironment(home.path()));
    p.setStandardErrorFile(home.filePath(QStringLiteral("debug.txt")));
    p.start(self, {QStringLiteral("--child"), QString::number(rows)});
    p.waitForFinished(-1);
    std::map<QString, double> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> kv = line.trimmed().split(' ');
        if (kv.size() == 2)
            out[QString::fromLatin1(kv[0])] = kv[1].toDouble();
    }
    if (qEnvironmentVariableIntValue("TW_PAUSE_TRACE") > 0) {
        QFile debug(home.filePath(QStringLiteral("debug.txt")));
        debug.open(QIODevice::ReadOnly);
        for (const QByteArray& line : debug.readAll().split('\n'))
            if (line.startsWith("PAUSE") || line.startsWith("PHASE") || line.startsWith("  "))
                std::fprintf(stderr, "%s\n", line.constData());
    }
    if (out[QStringLiteral("done")] != 1) {
        QFile debug(home.filePath(QStringLiteral("debug.txt")));
        debug.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "a run of %d rows did not end (exit %d); its last output:\n%s\n", rows, p.exitCode(),
                     debug.readAll().right(3000).constData());
    }
    return out;
}

double valueOf(const std::map<QString, double>& m, const QString& key)
{
    const auto it = m.find(key);
    return it == m.end() ? 0.0 : it->second;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        TracingApplication app(argc, argv, qEnvironmentVariableIntValue("TW_PAUSE_TRACE"));
        return child(QByteArray(argv[2]).toInt());
    }
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? qMax(1, args.value(runsAt + 1).toInt()) : kRuns;
    const int rowsAt = args.indexOf(QStringLiteral("--rows"));
    const QList<int> pages = rowsAt >= 0 ? QList<int>{args.value(rowsAt + 1).toInt()} : QList<int>{10, 1000};
    const QString self = QCoreApplication::applicationFilePath();
    std::map<int, std::vector<std::map<QString, double>>> results;
    for (int r = 0; r < runs; ++r)
        for (int rows : pages) {
            results[rows].push_back(run(self, rows));
            const auto& m = results[rows].back();
            std::printf("run %d, %d rows:", r + 1, rows);
            for (int p = 0; p < int(std::size(kPhases)); ++p)
                std::printf(" %s %.0f ms (longest pause %.1f ms);", kPhases[p], valueOf(m, QStringLiteral("ms%1").arg(p)),
                            valueOf(m, QStringLiteral("pause%1").arg(p)));
            std::printf(" written %.0f B/s, peak %.0f MiB\n", valueOf(m, QStringLiteral("written")),
                        valueOf(m, QStringLiteral("peak")) / 1024);
            std::fflush(stdout);
        }
    bool ok = true;
    for (int rows : pages) {
        const auto& each = results[rows];
        std::printf("page of %d videos, %d runs, min-max:\n", rows, int(each.size()));
        for (int p = 0; p < int(std::size(kPhases)); ++p) {
            MinMax pause, rss;
            for (const auto& m : each) {
                pause.add(valueOf(m, QStringLiteral("pause%1").arg(p)));
                rss.add(valueOf(m, QStringLiteral("rss%1").arg(p)) / 1024);
            }
            std::printf("  %-13s longest pause %.1f-%.1f ms (target <= 100), resident after %.0f-%.0f MiB\n", kPhases[p],
                        pause.lo, pause.hi, rss.lo, rss.hi);
            ok = ok && pause.hi <= 100;
        }
        MinMax written, peak;
        for (const auto& m : each) {
            written.add(valueOf(m, QStringLiteral("written")) / 1024);
            peak.add(valueOf(m, QStringLiteral("peak")) / 1024);
        }
        std::printf("  written to the disk while rows progress: %.1f-%.1f KiB/s\n", written.lo, written.hi);
        std::printf("  peak resident memory: %.0f-%.0f MiB\n", peak.lo, peak.hi);
    }
    if (results.count(10) && results.count(1000)) {
        // All that a video of the page holds of the heap after the pick, its
        // analysis and the URL window included, bounds what its listed row
        // costs: the pick itself frees the URL window's rows, so what it
        // adds is a net change, not a row's cost. A bound at or below zero
        // says the measure failed, not that a row is free.
        MinMax perVideo, pickNet;
        const auto& small = results[10];
        const auto& large = results[1000];
        const QString before = QStringLiteral("heap1");
        const QString after = QStringLiteral("heap2");
        for (size_t i = 0; i < std::min(small.size(), large.size()); ++i) {
            perVideo.add((valueOf(large[i], after) - valueOf(small[i], after)) / 990.0);
            const double added = valueOf(large[i], after) - valueOf(large[i], before);
            const double addedSmall = valueOf(small[i], after) - valueOf(small[i], before);
            pickNet.add((added - addedSmall) / 990.0);
        }
        const bool measured = perVideo.lo > 0;
        std::printf("heap a listed row holds, at most (all a video of the page holds after the pick, its analysis "
                    "included): %.1f-%.1f KiB (target <= 64): %s\n",
                    perVideo.lo, perVideo.hi,
                    !measured ? "not measured" : perVideo.hi <= 64 ? "ok" : "too much");
        std::printf("the pick's net change to the heap, a video: %.1f-%.1f KiB (the URL window's rows go)\n", pickNet.lo,
                    pickNet.hi);
        ok = ok && measured && perVideo.hi <= 64;
    }
    return ok ? 0 : 1;
}
