// A page of sixty videos, each address signed anew on every load and
// refused once it is 20 s old, analysed and then every row started at once
// ("download all"): the time from the start to the report that the last
// row finished, how many rows were delivered, how often the page was loaded
// for it, and the processor time of the programs the engine ran (the
// downloader, ffmpeg, ffprobe). The same for a page of sixty whose addresses
// stay the same from load to load and serve for good. Then a page of one
// video, whose row is the whole address: the same for its one row, as the
// mean of ten downloads. Three runs each, printed as min-max.
//
// Arguments: which of "signed", "plain", "one" to measure (all when none
// is named), and "--runs N": so that another build can be measured in turn
// with this one, a run of each, under the same load of a shared machine.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "../support/BenchClip.h"
#include "../support/ChildEnvironment.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kVideos = 60;
constexpr int kRuns = 3;
constexpr int kSingleDownloads = 10;
constexpr int kWaitMs = 30 * 60 * 1000;
// A signed address is refused once it is this old.
constexpr qint64 kSignedForMs = 20 * 1000;

// Runs the event loop until signal fires or the wait is over; false then.
template <typename Signal>
bool waitFor(Youtube* yt, Signal signal)
{
    QEventLoop loop;
    bool fired = false;
    const QMetaObject::Connection c = QObject::connect(yt, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    return fired;
}

struct Measure
{
    double ms = 0;
    double childCpuMs = 0;
    int loads = 0;
    int delivered = 0;
};

// The processor time of the children that have ended, in ms.
double childCpuMs()
{
    rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// Analyses the page, starts every row at once and waits for the report.
Measure downloadAll(const QString& page, int rows, const QAtomicInt& loads, const EngineTestEnv::Folders& f)
{
    Measure m;
    Youtube* yt = Youtube::instance();
    if (yt->initAnalyser(page) != YtbNoError || !waitFor(yt, &Youtube::doAnalyseFinished))
        return m;
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QList<DownloadItem*> batch;
    for (const DownloadItem& d : yt->selectedDownloadItems()) {
        jobs.push_back(std::make_unique<DownloadItem>(d));
        batch << jobs.back().get();
    }
    if (batch.size() != rows) {
        std::fprintf(stderr, "%s: %d rows, not %d\n", qPrintable(page), int(batch.size()), rows);
        return m;
    }
    for (const QString& folder : {f.video, f.music}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    QStringList succeeded;
    const QMetaObject::Connection c =
        QObject::connect(yt, &Youtube::doDownloadFinished, [&](const QStringList& ok, const QStringList&) { succeeded = ok; });
    const int before = loads.loadAcquire();
    const double cpu = childCpuMs();
    QElapsedTimer clock;
    clock.start();
    if (!yt->startDownload(batch) || !waitFor(yt, &Youtube::doDownloadFinished))
        return m;
    m.ms = double(clock.nsecsElapsed()) / 1e6;
    m.childCpuMs = childCpuMs() - cpu;
    QObject::disconnect(c);
    m.loads = loads.loadAcquire() - before;
    m.delivered = succeeded.size();
    return m;
}

// The mean of several downloads of one page.
Measure mean(const std::vector<Measure>& each)
{
    Measure m;
    for (const Measure& e : each) {
        m.ms += e.ms / each.size();
        m.childCpuMs += e.childCpuMs / each.size();
        m.loads += e.loads;
        m.delivered += e.delivered;
    }
    return m;
}

void print(const char* what, const std::vector<Measure>& runs)
{
    const auto range = [&runs](double Measure::*field) {
        double low = runs.front().*field, high = low;
        for (const Measure& m : runs) {
            low = std::min(low, m.*field);
            high = std::max(high, m.*field);
        }
        return std::make_pair(low, high);
    };
    const auto [low, high] = range(&Measure::ms);
    const auto [cpuLow, cpuHigh] = range(&Measure::childCpuMs);
    std::printf("%s: %.0f-%.0f ms, children's processor time %.0f-%.0f ms (runs:", what, low, high, cpuLow, cpuHigh);
    for (const Measure& m : runs)
        std::printf(" %.0f ms, %d delivered, %d page loads;", m.ms, m.delivered, m.loads);
    std::printf(")\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Everything, settings included, lives in a folder of its own.
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    useOwnHome(root.path());
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(v);
    QCoreApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    const QString missing = EngineTestEnv::missingRealTools();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    const EngineTestEnv::Folders f = EngineTestEnv::setUp(root.path());
    EngineTestEnv::useRealDownloader(f);
    DownloaderProgram::ensureLauncher();

    const QString media = root.path() + "/media";
    QDir().mkpath(media);
    const QByteArray clip = benchClip(media);
    if (clip.isEmpty())
        return 3;

    LocalHttpServer server;
    if (!server.start(true))
        return 4;
    // The signatures given, each with the time it was given (a plain one
    // serves for good).
    struct Given
    {
        QMutex lock;
        QHash<QString, qint64> at;
    };
    auto given = std::make_shared<Given>();
    const auto serve = [given, clip](const LocalHttpServer::Request& r) {
        LocalHttpServer::Route route;
        {
            QMutexLocker l(&given->lock);
            const auto g = given->at.constFind(r.query(QStringLiteral("sig")));
            if (g == given->at.constEnd() || QDateTime::currentMSecsSinceEpoch() - *g > kSignedForMs) {
                route.status = 403;
                return route;
            }
        }
        route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        route.body = clip;
        route.acceptRanges = true;
        return route;
    };
    for (int k = 0; k <= kVideos; ++k)
        server.addHandler(QStringLiteral("/m/v%1.mp4").arg(k), serve);
    QAtomicInt loads;
    const QString base = server.baseUrl().toString();
    // As a site that signs its addresses: every load draws them anew.
    const auto page = [&loads, base, given](int first, int count, bool drawn) {
        return [&loads, base, first, count, drawn, given](const LocalHttpServer::Request&) {
            loads.fetchAndAddOrdered(1);
            QString body;
            QMutexLocker l(&given->lock);
            for (int k = first; k < first + count; ++k) {
                const QString sig = QString::number(drawn ? QRandomGenerator::global()->generate64() : quint64(k), 16);
                given->at.insert(sig, drawn ? QDateTime::currentMSecsSinceEpoch() : std::numeric_limits<qint64>::max() / 2);
                body += QStringLiteral("<video controls src=\"%1/m/v%2.mp4?sig=%3\"></video>").arg(base).arg(k).arg(sig);
            }
            return clipsPage(body);
        };
    };
    server.addHandler("/signed.html", page(1, kVideos, true));
    server.addHandler("/plain.html", page(1, kVideos, false));
    server.addHandler("/one.html", page(0, 1, true));

    QStringList what = app.arguments().mid(1);
    int runs = kRuns;
    const int runsAt = what.indexOf(QStringLiteral("--runs"));
    if (runsAt >= 0) {
        runs = qMax(1, what.value(runsAt + 1).toInt());
        what.erase(what.begin() + runsAt, what.begin() + qMin(runsAt + 2, what.size()));
    }
    if (what.isEmpty())
        what = QStringList{"signed", "plain", "one"};
    std::vector<Measure> signedPage, plainPage, one;
    for (int run = 0; run < runs; ++run) {
        if (what.contains(QStringLiteral("signed")))
            signedPage.push_back(downloadAll(base + "/signed.html", kVideos, loads, f));
        if (what.contains(QStringLiteral("plain")))
            plainPage.push_back(downloadAll(base + "/plain.html", kVideos, loads, f));
        if (what.contains(QStringLiteral("one"))) {
            std::vector<Measure> each;
            for (int i = 0; i < kSingleDownloads; ++i)
                each.push_back(downloadAll(base + "/one.html", 1, loads, f));
            one.push_back(mean(each));
        }
    }
    if (!signedPage.empty())
        print("a page of 60 videos signed anew on every load and refused after 20 s, every row at once", signedPage);
    if (!plainPage.empty())
        print("a page of 60 videos whose addresses stay, every row at once", plainPage);
    if (!one.empty())
        print("a page of one video, the mean of ten downloads", one);
    Youtube::instance()->endThreads();
    return 0;
}
