// The window's event loop while downloads run on a slow disk: every sync
// takes 400 ms longer (the slow-sync library is preloaded, as on a busy hard
// disk, a USB stick or a home on the network). The download page restores
// 2000 unfinished downloads and twelve of them run through the real engine
// and the scripted fake downloader, each for about a second with progress;
// every other one of the twelve is of a subscribed list, recorded in the
// list's record before it leaves the list of unfinished downloads.
// A 10 ms timer on the window's thread measures the loop from the start
// until two seconds after the last download has finished; the figure is the
// longest interval between two of its ticks (target under 100 ms), with the
// count of intervals over 100 ms. Also the time the window's thread spends on
// one request to write the 2000-row list (the median of five), and, as a
// control, the longest gap with syncs not slowed: what of the gap is not the
// disk's, and the longest gap of the idle page before the downloads: the
// machine's own. Also the page faults the window's thread took while the
// downloads ran (a child started by a fork of this process costs it one at
// its next write to each page). Each run is a child of its own with its own HOME; three
// runs give the min-max.
#include "function/Youtube/Youtube.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "shell/SettingsStore.h"

#include "../support/ChildEnvironment.h"
#include "../support/FakeDownload.h"
#include "../support/LoopTicks.h"
#include "../support/MinMax.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kRows = 2000;
constexpr int kDownloads = 12;
constexpr int kSlowSyncMs = 400;
constexpr double kTargetMs = 100;
const char kListExtractor[] = "generic";
const char kListId[] = "http://fake.example/list.xml";

// Every other one of the downloads that run.
bool ofList(int i)
{
    return (i / (kRows / kDownloads)) % 2 == 0;
}

long threadFaults()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

DownloadItem task(int i)
{
    DownloadItem t;
    t.title = QStringLiteral("A rather long video title number %1").arg(i);
    t.url = QStringLiteral("http://fake.example/v/%1").arg(i);
    // No length from an analysis: the check of a finished file takes the
    // clip for whole as it is.
    t.mediaDuration = 0;
    t.tempFilePath = QDir::home().filePath(QStringLiteral("video/temp_%1").arg(i));
    if (ofList(i)) {
        t.listFolder = QStringLiteral("Fake list/");
        t.subscribeExtractor = QLatin1String(kListExtractor);
        t.subscribeListId = QLatin1String(kListId);
    }
    DownloadMedia m;
    m.format = QStringLiteral("mp4");
    m.resolution = QStringLiteral("1280x720");
    m.fileSize = QStringLiteral("12.30MB");
    m.formatID = QStringLiteral("18");
    m.srcExt = QStringLiteral("mp4");
    m.tarExt = QStringLiteral("mp4");
    t.medias.append(m);
    t.setChosenMediaIndex(0);
    return t;
}

// The fake downloader as the engine's launcher: a download of about a
// second, with progress, that hands over a whole clip (the finished file is
// checked, and a failed download would open the failed-files window).
bool setUpEngine()
{
    const QString engine = QDir::home().filePath(QStringLiteral("engine"));
    QDir().mkpath(engine + QStringLiteral("/downloader-dlp"));
    QDir().mkpath(QDir::home().filePath(QStringLiteral("video")));
    SettingsStore* s = SettingsStore::instance();
    s->setValue(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
    s->setValue(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(QDir::home().filePath(QStringLiteral("video"))));
    s->setValue(QStringLiteral("proxy/enabled"), QStringLiteral("false"));
    s->setValue(QStringLiteral("setting/openFolder"), QStringLiteral("false"));
    s->setValue(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
    if (!QFile::copy(QStringLiteral(TW_FAKE_DOWNLOADER), engine + QStringLiteral("/downloader-dlp/downloader")))
        return false;
    Youtube_Structure::List list;
    list.extractor = QLatin1String(kListExtractor);
    list.id = QLatin1String(kListId);
    list.url = QLatin1String(kListId);
    list.title = QStringLiteral("Fake list");
    Youtube::instance()->subscribeListMgr()->addSubscribeList(&list);
    const QJsonObject script{{"default", FakeDownload::wholeClip(QStringLiteral(TW_SOURCE_DIR), {20, 50, 80}, 0.3)}};
    QFile f(engine + QStringLiteral("/fake_script.json"));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(script).toJson(QJsonDocument::Compact));
    f.close();
    qputenv("TW_FAKE_SCRIPT", f.fileName().toLocal8Bit());
    qputenv("TW_SOURCE_DIR", QByteArray(TW_SOURCE_DIR));
    qputenv("TW_FAKE_LOG", (engine + QStringLiteral("/fake_log.jsonl")).toLocal8Bit());
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QList<DownloadItem*> ptrs;
    for (int i = 0; i < kRows; ++i) {
        jobs.push_back(std::make_unique<DownloadItem>(task(i)));
        ptrs << jobs.back().get();
    }
    return DownloadingStore::write(ptrs);
}

// One run in this process; prints "<longest gap> <gaps over target> <ticks>
// <request ms> <downloads finished> <longest gap while idle> <faults>".
int child()
{
    if (!setUpEngine())
        return 2;
    DownloaderForm page;
    page.resize(1078, 686);
    page.show();
    QUxListWidget* list = page.downloadList();
    if (list->count() != kRows) {
        std::fprintf(stderr, "restored %d of %d rows\n", list->count(), kRows);
        return 3;
    }
    // What building and showing 2000 rows left queued is not the downloads'.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    std::vector<double> idleIntervals;
    std::vector<double> intervals;
    LoopTicks ticks(&idleIntervals);
    QList<DownloadItem*> running;
    for (int i = 0; i < kDownloads; ++i)
        running << page.row(i * (kRows / kDownloads))->downloadItem();
    int finished = 0;
    QEventLoop loop;
    for (DownloadItem* job : qAsConst(running))
        QObject::connect(job, &DownloadItem::doFinish, &loop, [&] {
            if (++finished == kDownloads)
                QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        }, Qt::QueuedConnection);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    ticks.start();
    // First three seconds with nothing running: the gaps this machine makes
    // by itself (a loaded machine makes long ones).
    QEventLoop idle;
    QTimer::singleShot(3000, &idle, &QEventLoop::quit);
    idle.exec();
    ticks.noteInto(&intervals);
    const long faultsBefore = threadFaults();
    Youtube::instance()->startDownload(running);
    loop.exec();
    ticks.stop();
    const long faults = threadFaults() - faultsBefore;

    // One request to write the list, as a row's finish or removal makes.
    std::vector<double> requests;
    DownloadItem outsider(task(kRows));
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        Youtube::instance()->removeDownloadingItems({&outsider});
        requests.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(requests.begin(), requests.end());

    const double longest = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    const long over = std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > kTargetMs; });
    const double idleLongest = idleIntervals.empty() ? 0 : *std::max_element(idleIntervals.begin(), idleIntervals.end());
    std::printf("%.1f %ld %zu %.4f %d %.1f %ld\n", longest, over, intervals.size(), requests[requests.size() / 2], finished,
                idleLongest, faults);
    std::fflush(stdout);
    // Tearing 2000 rows down is not measured; the page is left as is.
    std::_Exit(0);
}

struct Run
{
    double longest = 0;
    int over = 0;
    int ticks = 0;
    double requestMs = 0;
    int finished = 0;
    double idleLongest = 0;
    long faults = 0;
};

Run run(const QString& self, int slowSyncMs)
{
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = childEnvironment(home.path());
    const QString before = env.value(QStringLiteral("LD_PRELOAD"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TW_SLOWSYNC_LIB) + (before.isEmpty() ? QString() : QLatin1Char(' ') + before));
    env.insert(QStringLiteral("TW_SLOWSYNC_MS"), QString::number(slowSyncMs));
    p.setProcessEnvironment(env);
    // The page's debug lines go to a file, so that a terminal does not set their pace.
    p.setStandardErrorFile(home.filePath(QStringLiteral("debug.txt")));
    p.start(self, {QStringLiteral("--child")});
    p.waitForFinished(-1);
    const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    Run r;
    r.longest = out.value(0).toDouble();
    r.over = out.value(1).toInt();
    r.ticks = out.value(2).toInt();
    r.requestMs = out.value(3).toDouble();
    r.finished = out.value(4).toInt();
    r.idleLongest = out.value(5).toDouble();
    r.faults = out.value(6).toLong();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--child") == 0) {
        if (!dlsym(RTLD_DEFAULT, "tw_slowsync_count")) {
            std::fprintf(stderr, "the slow-sync library is not loaded\n");
            return 4;
        }
        QApplication app(argc, argv);
        return child();
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    bool complete = true;
    MinMax gap, request, control, idle;
    for (int i = 0; i < 3; ++i) {
        const Run r = run(self, kSlowSyncMs);
        std::printf("run %d: longest gap %.1f ms, %d gaps over %.0f ms in %d ticks; a write request on the window's "
                    "thread %.3f ms; %d of %d downloads finished; longest gap before, idle: %.1f ms; page faults of the "
                    "window's thread during the downloads: %ld\n",
                    i + 1, r.longest, r.over, kTargetMs, r.ticks, r.requestMs, r.finished, kDownloads, r.idleLongest,
                    r.faults);
        gap.add(r.longest);
        request.add(r.requestMs);
        idle.add(r.idleLongest);
        complete = complete && r.finished == kDownloads;
    }
    // The same with syncs as fast as this disk makes them: what of the gap
    // is not the disk's.
    for (int i = 0; i < 3; ++i) {
        const Run r = run(self, 0);
        std::printf("control run %d, syncs not slowed: longest gap %.1f ms, %d gaps over %.0f ms in %d ticks; page "
                    "faults of the window's thread: %ld\n",
                    i + 1, r.longest, r.over, kTargetMs, r.ticks, r.faults);
        control.add(r.longest);
        complete = complete && r.finished == kDownloads;
    }
    std::printf("syncs %d ms slower, %d rows listed, %d downloads\n", kSlowSyncMs, kRows, kDownloads);
    std::printf("window's longest event-loop gap: %.1f-%.1f ms (target < %.0f): %s\n", gap.lo, gap.hi, kTargetMs,
                gap.hi < kTargetMs ? "ok" : "too slow");
    std::printf("the same with syncs not slowed: %.1f-%.1f ms\n", control.lo, control.hi);
    std::printf("the page idle before the downloads (this machine's own gaps): %.1f-%.1f ms\n", idle.lo, idle.hi);
    std::printf("a request to write the list, on the window's thread: %.3f-%.3f ms\n", request.lo, request.hi);
    return gap.hi < kTargetMs && complete ? 0 : 1;
}
