// What the whole program writes to the disk a second while its rows
// download, measured the way the end-to-end tests run it: the program's
// own main with the test driver linked in (another build's with --program),
// a fresh home, a page of 1,000 videos (and one of 2,000) served on
// 127.0.0.1, analysed by the real yt-dlp in the URL window, every row taken
// with "Download All", then "download all" on the download page. Five rows
// download at a time, each video taking some kVideoSeconds to come, so that
// rows start and end every second. After kWarmUpSeconds, over
// kMeasureSeconds, from the program's own /proc/<pid>/io:
//
// - write_bytes less cancelled_write_bytes: what the program had written to
//   the storage (the list, what it keeps beside it, its log and settings),
//   a page at least for each write; not what yt-dlp or ffmpeg write (their
//   own processes), nor what goes down a pipe. This is the figure.
// - wchar: all it handed to write(2), the driver's answers down their pipe
//   included; for reference.
//
// With them, the rows that ended in that time (each a start and an end of a
// row). Every run has a home of its own; three runs of each page give each
// figure's min-max.
//
// Arguments: "--program PATH", "--rows N" (only that page), "--runs N".
#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "../support/MinMax.h"
#include "../support/ProcField.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <map>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kVideoSeconds = 3;
constexpr int kWarmUpSeconds = 15;
constexpr int kMeasureSeconds = 60;
const int kWaitMs = 20 * 60 * 1000;

struct Io
{
    qint64 written = 0;     // write_bytes less cancelled_write_bytes
    qint64 handed = 0;      // wchar
};

Io ioOf(qint64 pid)
{
    const QString io = QStringLiteral("/proc/%1/io").arg(pid);
    return Io{storageWritten(io), procField(io, "wchar")};
}

int ended(const QStringList& rows)
{
    int n = 0;
    for (const QString& r : rows)
        if (r.section(QLatin1Char('|'), 3, 3) == QLatin1String("1"))
            ++n;
    return n;
}

bool fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return false;
}

struct Figures
{
    double written = -1;
    double handed = -1;
    int ended = 0;
};

// One run with a page of rows videos; false when a step did not come.
bool run(RealToolsSite& site, const QString& program, int rows, int n, Figures* out)
{
    const QString prefix = QStringLiteral("/run%1-%2").arg(n).arg(rows);
    site.addClipsPage(prefix, rows, QStringLiteral("A long page"), nullptr, kVideoSeconds);

    ProgramHome home("programwrites");
    QProcessEnvironment env = home.environment(site.server.baseUrl());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    DriverProgram p(env, program);
    if (!p.start())
        return fail("the program did not start");
    if (p.ask(QStringLiteral("clipboard ") + site.url(prefix + QStringLiteral("/page.html"))) != QLatin1String("ok")
        || p.ask(QStringLiteral("click menuBtn_addVideo")) != QLatin1String("ok")
        || !p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("prop true"))
        || p.ask(QStringLiteral("click btn_paste")) != QLatin1String("ok")
        || !p.waitFor(QStringLiteral("prop btn_doneAll visible"), QStringLiteral("prop true"), kWaitMs)
        || !p.waitFor(QStringLiteral("prop btnAnalyseOrStop checked"), QStringLiteral("prop false"), kWaitMs)
        || p.ask(QStringLiteral("click btn_doneAll")) != QLatin1String("ok"))
        return fail("the page was not analysed and taken");
    QElapsedTimer t;
    t.start();
    while (p.rows().size() < rows && !t.hasExpired(kWaitMs))
        QTest::qWait(1000);
    if (p.ask(QStringLiteral("mouse btn_dowloadAll")) != QLatin1String("ok"))
        return fail("no download all");
    QTest::qWait(kWarmUpSeconds * 1000);
    const int endedBefore = ended(p.rows());
    const Io before = ioOf(p.pid());
    QElapsedTimer measured;
    measured.start();
    QTest::qWait(kMeasureSeconds * 1000);
    const Io after = ioOf(p.pid());
    const double seconds = measured.nsecsElapsed() / 1e9;
    out->ended = ended(p.rows()) - endedBefore;
    out->written = (after.written - before.written) / seconds;
    out->handed = (after.handed - before.handed) / seconds;
    // The close while rows download, answered "Yes".
    p.ask(QStringLiteral("mouse btn_close"));
    if (!p.waitForDialog(QStringLiteral("MsgDialog")).startsWith(QLatin1String("dialog MsgDialog|")))
        return fail("no question at the close");
    p.ask(QStringLiteral("mouse btn_0"));
    if (!p.ended())
        return fail("the program did not end");
    if (before.written == 0 && after.written == 0 && after.handed > before.handed)
        std::fprintf(stderr, "nothing reached the storage: is the home on a tmpfs?\n");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int programAt = args.indexOf(QStringLiteral("--program"));
    const QString program = programAt >= 0 ? args.value(programAt + 1) : QStringLiteral(TW_DRIVER_PATH);
    const int runsAt = args.indexOf(QStringLiteral("--runs"));
    const int runs = runsAt >= 0 ? qMax(1, args.value(runsAt + 1).toInt()) : kRuns;
    const int rowsAt = args.indexOf(QStringLiteral("--rows"));
    const QList<int> pages = rowsAt >= 0 ? QList<int>{args.value(rowsAt + 1).toInt()} : QList<int>{1000, 2000};
    RealToolsSite site;
    bool missing = false;
    const QString why = site.open(&missing);
    if (!why.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    std::printf("program: %s\n", qPrintable(program));
    std::map<int, std::vector<Figures>> results;
    bool ok = true;
    for (int r = 0; r < runs; ++r)
        for (int rows : pages) {
            Figures f;
            ok = run(site, program, rows, r + 1, &f) && ok;
            results[rows].push_back(f);
            std::printf("run %d, %d rows: %.1f KiB/s written to the disk (write_bytes), %.1f KiB/s handed to write() "
                        "(wchar), %d rows ended in %d s\n",
                        r + 1, rows, f.written / 1024, f.handed / 1024, f.ended, kMeasureSeconds);
            std::fflush(stdout);
        }
    for (int rows : pages) {
        MinMax written, handed, ends;
        for (const Figures& f : results[rows]) {
            written.add(f.written / 1024);
            handed.add(f.handed / 1024);
            ends.add(f.ended);
        }
        std::printf("page of %d videos, five downloading, %d runs, min-max: written %.1f-%.1f KiB/s (write_bytes), "
                    "handed to write() %.1f-%.1f KiB/s (wchar), %.0f-%.0f rows ended in %d s\n",
                    rows, int(results[rows].size()), written.lo, written.hi, handed.lo, handed.hi, ends.lo, ends.hi,
                    kMeasureSeconds);
    }
    site.server.stop();
    return ok ? 0 : 1;
}
