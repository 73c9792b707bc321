// The rows of a page that shows several videos are fetched from the videos
// the analysis listed, with Debian's yt-dlp and ffmpeg against clips the
// test makes and serves on 127.0.0.1 from a page that signs its addresses
// as sites do: for a while, or only those of its latest load. A row looks
// at the page afresh only where the site refuses what it holds, fetches
// from that look's latest load, and takes a video there only when it is
// certainly the row's. No file left behind holds the user's cookies.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageVideos.h"
#include "../QueuedSpy.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/Downloader/PageLooks.h"
#include "Waits.h"

#include <QDateTime>
#include <QDirIterator>
#include <QtTest>
#include <memory>
#include <vector>

static const int kWaitMs = Waits::ms(180000);
static constexpr int kVideos = 7;

class TstPageRowsE2E : public PageVideos::Test
{
    Q_OBJECT
private:
    QHash<QString, QByteArray> m_bytes;   // of each clip v<k>.mp4

    // A page of <video> elements, each at "<folder>/v.mp4?n=<k>&sig=<drawn>",
    // signed anew on every load. The site refuses a signature it did not
    // give, one of a load it let expire and, latestOnly, one not of its
    // latest load. It lets signatures expire on the test's own events, not
    // by the clock, which a busy machine outruns: those given so far once
    // the first transfers of expireAfter clips began, or the one whose
    // transfer it cut.
    struct Site
    {
        QMutex lock;
        QList<int> videos;                  // each video's clip number, in the page's order
        struct Given
        {
            int clip = 0;
            qint64 at = 0;
            int load = 0;
        };
        QHash<QString, Given> given;        // by signature
        int loads = 0;
        int expireAfter = 0;                // clips begun that let the signatures expire (0: none)
        QSet<int> begun;                    // clips whose transfer from the first byte began
        bool expireAtCut = false;
        int expiredUpTo = 0;                // the loads whose signatures expired
        bool latestOnly = false;
        int failLoads = 0;                  // loads still to answer 503
        int failLoadsLater = 0;             // loads to answer 503 after the next that is answered
        qint64 slowMs = 0;                  // a transfer takes about this long
        QSet<int> cut;                      // clips whose next transfer is cut halfway
        QStringList asked;                  // "<clip> <sig> <range start>" of each transfer served
        int refused = 0;
        // Of each refusal, when it came and which load gave the signature
        // refused (0: none).
        QList<std::pair<qint64, int>> refusals;
        QList<QByteArray> cookies;          // of every request
    };

    std::shared_ptr<Site> serve(const QString& folder, const QList<int>& videos)
    {
        auto site = std::make_shared<Site>();
        site->videos = videos;
        const QHash<QString, QByteArray> bytes = m_bytes;
        m_server.addHandler(folder + QStringLiteral("/v.mp4"), [site, bytes](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            QMutexLocker l(&site->lock);
            site->cookies << r.header("Cookie");
            const auto g = site->given.constFind(r.query(QStringLiteral("sig")));
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (g == site->given.constEnd() || g->load <= site->expiredUpTo
                || (site->latestOnly && g->load != site->loads) || QString::number(g->clip) != r.query(QStringLiteral("n"))) {
                ++site->refused;
                site->refusals.append({now, g == site->given.constEnd() ? 0 : g->load});
                route.status = 403;
                return route;
            }
            const QByteArray clip = bytes.value(QStringLiteral("v%1.mp4").arg(g->clip));
            const QByteArray range = r.header("Range");
            site->asked << QStringLiteral("%1 %2 %3")
                               .arg(g->clip)
                               .arg(g.key().left(8))
                               .arg(range.isEmpty() ? 0 : range.mid(6).split('-').first().toLongLong());
            route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            route.body = clip;
            route.acceptRanges = true;
            if (site->slowMs > 0)
                route.bytesPerSecond = qMax<qint64>(1000, clip.size() * 1000 / site->slowMs);
            if (range.isEmpty()) {
                site->begun.insert(g->clip);
                if (site->expireAfter > 0 && site->begun.size() == site->expireAfter)
                    site->expiredUpTo = site->loads;
            }
            if (site->cut.remove(g->clip) && range.isEmpty()) {
                route.cutAfterBytes = clip.size() / 2;
                if (site->expireAtCut)
                    site->expiredUpTo = qMax(site->expiredUpTo, g->load);
            }
            return route;
        });
        const QString base = m_server.baseUrl().toString();
        m_server.addHandler(folder + QStringLiteral(".html"), [site, folder, base](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            QMutexLocker l(&site->lock);
            site->cookies << r.header("Cookie");
            if (site->failLoads > 0) {
                --site->failLoads;
                route.status = 503;
                return route;
            }
            ++site->loads;
            site->failLoads = site->failLoadsLater;
            site->failLoadsLater = 0;
            QString body;
            for (const int clip : qAsConst(site->videos)) {
                const QString sig = QString::number(QRandomGenerator::global()->generate64(), 16).repeated(4);
                site->given.insert(sig, Site::Given{clip, QDateTime::currentMSecsSinceEpoch(), site->loads});
                // The codecs named, as sites do: an MP3 of the sound is offered.
                body += QStringLiteral("<video controls><source src=\"%1%2/v.mp4?n=%3&sig=%4\" "
                                       "type='video/mp4; codecs=\"avc1.42E01E, mp4a.40.2\"'></video>")
                            .arg(base, folder)
                            .arg(clip)
                            .arg(sig);
            }
            return PageVideos::htmlPage(QStringLiteral("Signed"), body);
        });
        return site;
    }

    std::vector<std::unique_ptr<DownloadItem>> analyse(const QString& folder, int rows)
    {
        return PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), rows, kWaitMs);
    }

    static QString folderOf(const char* what)
    {
        return QStringLiteral("/%1%2").arg(QLatin1String(what)).arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    }

    // Every file under the output folders and the engine folder holding
    // text, the user's cookie among them.
    QStringList filesHolding(const QByteArray& text) const
    {
        QStringList found;
        for (const QString& folder : {m_f.video, m_f.music, m_f.engine}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
                    found << f.fileName();
            }
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        PAGE_VIDEOS_SET_UP(m_root, &m_f, &m_clips);
        // With sound, so that an MP3 can be made of one.
        QVERIFY(PageVideos::makeTallClips(m_clips.folder(), kVideos, true));
        for (int k = 1; k <= kVideos; ++k) {
            const QString name = QStringLiteral("v%1.mp4").arg(k);
            QFile f(m_clips.path(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            m_bytes.insert(name, f.readAll());
        }
        PageLooks::setRetryPauseForTesting(200);
        QVERIFY(m_server.start(true));
    }

    void init() { PageVideos::emptyOutputs(m_f); }

    void cleanup()
    {
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QString());
        PageVideos::noneLeftOver(m_root.path());
    }

    // Every row ends with its own clip, fetched from what the analysis
    // listed while the site serves it, and from the latest load of a fresh
    // look at the page where the site refuses it: a signature that expired
    // before the row started or while its transfer was cut short, one that
    // a later load of the page replaced, and a page that answers "later"
    // at the look, which is loaded again as a transfer is.
    void everyRowItsOwnClip_data()
    {
        QTest::addColumn<int>("videos");
        // The analysis's signatures expire once this many clips began (0:
        // never that way), or at the cut of a transfer (with cut).
        QTest::addColumn<int>("expireAfter");
        QTest::addColumn<bool>("latestOnly");  // only the latest load's signatures serve
        QTest::addColumn<bool>("visit");       // someone loads the page after the analysis
        QTest::addColumn<int>("slowMs");       // each transfer takes about this long, on a quiet machine
        QTest::addColumn<bool>("cut");         // each clip's first transfer is cut halfway
        QTest::addColumn<int>("failLoads");    // loads after the analysis that answer 503
        QTest::addColumn<bool>("refused");     // the site refuses some of what the analysis kept

        QTest::newRow("addresses that serve: no look") << kVideos << 0 << false << false << 0 << false << 0 << false;
        // The five workers begin five clips; the last two begin after.
        QTest::newRow("signed for a while, five at once, two after the signatures expired")
            << kVideos << 5 << false << false << 4000 << false << 0 << true;
        QTest::newRow("only the latest load's signatures, a visit after the analysis")
            << 3 << 0 << true << true << 0 << false << 0 << true;
        QTest::newRow("signed for a while, the transfer cut short and resumed after they expired")
            << 2 << 0 << false << false << 10000 << true << 0 << true;
        QTest::newRow("the page answers 503 once at the look")
            << 3 << 0 << true << true << 0 << false << 1 << true;
    }

    void everyRowItsOwnClip()
    {
        QFETCH(int, videos);
        QFETCH(int, expireAfter);
        QFETCH(bool, latestOnly);
        QFETCH(bool, visit);
        QFETCH(int, slowMs);
        QFETCH(bool, cut);
        QFETCH(int, failLoads);
        QFETCH(bool, refused);

        const QString folder = folderOf("signed");
        QList<int> clips;
        for (int k = 1; k <= videos; ++k)
            clips << k;
        const std::shared_ptr<Site> site = serve(folder, clips);
        {
            QMutexLocker l(&site->lock);
            site->latestOnly = latestOnly;
        }
        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(folder, videos);
        QCOMPARE(int(jobs.size()), videos);
        QList<DownloadItem*> rows;
        for (const auto& j : jobs)
            rows << j.get();
        if (visit) {
            // Another visitor's load: the analysis's signatures are no
            // longer the latest.
            QMutexLocker l(&site->lock);
            ++site->loads;
        }
        int loadsAtTheAnalysis = 0;
        {
            QMutexLocker l(&site->lock);
            loadsAtTheAnalysis = site->loads;
            site->failLoads = failLoads;
            site->slowMs = slowMs > 0 ? Waits::ms(slowMs) : 0;
            if (cut)
                site->cut = QSet<int>(clips.cbegin(), clips.cend());
            site->expireAfter = expireAfter;
            site->expireAtCut = cut;
            site->asked.clear();
        }

        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        for (int i = 0; i < videos; ++i) {
            m_clips.check(*rows.at(i), QStringLiteral("v%1.mp4").arg(i + 1));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), videos);
        QMutexLocker l(&site->lock);
        // What serves takes no look. A look (two loads: every load signs
        // anew) serves the rows refused what the analysis kept within the
        // time rows share one, and each refusal of what a look gave may take
        // one more, however slowly the downloaders start.
        const int taken = site->loads - loadsAtTheAnalysis;
        QCOMPARE(site->refused > 0, refused);
        int shared = 0;
        int ofLooks = 0;
        qint64 lastShared = 0;
        for (const auto& [at, load] : qAsConst(site->refusals)) {
            if (load > loadsAtTheAnalysis) {
                ++ofLooks;
            } else if (shared == 0 || at - lastShared > ItemDownloader::kLookShareMs) {
                ++shared;
                lastShared = at;
            }
        }
        QVERIFY2(taken <= 2 * (shared + ofLooks),
                 qPrintable(QStringLiteral("%1 loads of the page for %2 refusals of what the analysis kept, in %3 "
                                           "looks' time, and %4 of what a look gave")
                                .arg(taken)
                                .arg(site->refusals.size() - ofLooks)
                                .arg(shared)
                                .arg(ofLooks)));
        if (cut) {
            // The part that came was gone on from, under the look's signature.
            bool resumed = false;
            for (const QString& a : qAsConst(site->asked))
                resumed = resumed || a.section(QLatin1Char(' '), 2).toLongLong() > 0;
            QVERIFY2(resumed, qPrintable(site->asked.join(QLatin1String(", "))));
        }
    }

    // One video asked for twice, as an MP4 and as an MP3: both rows fetch
    // it, each its own file, with no look at the page.
    void oneVideoTwice()
    {
        const QString folder = folderOf("twice");
        const std::shared_ptr<Site> site = serve(folder, {1, 2});
        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(folder, 2);
        QCOMPARE(int(jobs.size()), 2);
        DownloadItem& video = *jobs.at(1);
        // Its sound as an MP3, as the download list's format choice makes it.
        auto sound = std::make_unique<DownloadItem>(video);
        QVERIFY(video.chosenMedia());
        DownloadMedia mp3 = *video.chosenMedia();
        mp3.forgeMediaForMp3 = true;
        mp3.isMusic = true;
        mp3.tarExt = QStringLiteral("mp3");
        sound->medias = {mp3};
        QVERIFY(sound->setChosenMediaIndex(0));
        int loadsAtTheAnalysis = 0;
        {
            QMutexLocker l(&site->lock);
            loadsAtTheAnalysis = site->loads;
        }

        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({&video, sound.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        m_clips.check(video, QStringLiteral("v2.mp4"));
        QCOMPARE(sound->resultSafe(), int(DownloadItem::DownloadSuccess));
        const EngineTestEnv::Probe probe = EngineTestEnv::ffprobe(sound->finalFilePathSafe());
        QVERIFY2(sound->finalFilePathSafe().endsWith(QLatin1String(".mp3"))
                     && probe.codecTypes == QStringList{QStringLiteral("audio")} && qAbs(probe.duration - 1) < 0.2,
                 qPrintable(sound->finalFilePathSafe() + QLatin1Char(' ') + probe.codecTypes.join(QLatin1Char(','))));
        QCOMPARE(EngineTestEnv::decodeErrors(sound->finalFilePathSafe()), QByteArray());
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), 2);
        QMutexLocker l(&site->lock);
        QCOMPARE(site->loads, loadsAtTheAnalysis);
    }

    // The site refuses what the analysis kept, and the page changed: a row
    // takes a video of the look only where it is certainly its own (a clip
    // the page lists twice is one video), says which of gone or changed it
    // is otherwise, and fetches nothing then. A look whose second load
    // fails keeps its first, and what that alone cannot tell stays untold.
    void pageThatCannotBeTold_data()
    {
        QTest::addColumn<QList<int>>("after");        // the page's clips at the download
        QTest::addColumn<int>("failingLoads");        // the look's loads after its first answered 503
        QTest::addColumn<QStringList>("verdicts");    // each row's clip, or "gone" or "changed"
        QTest::newRow("the first video listed twice, the second gone")
            << QList<int>{1, 1} << 0 << QStringList{"v1.mp4", "gone"};
        QTest::newRow("the look's second load never answered")
            << QList<int>{1, 2} << PageLooks::kLoadAttempts << QStringList{"changed", "changed"};
    }

    void pageThatCannotBeTold()
    {
        QFETCH(QList<int>, after);
        QFETCH(int, failingLoads);
        QFETCH(QStringList, verdicts);
        const QString folder = folderOf("untold");
        const std::shared_ptr<Site> site = serve(folder, {1, 2});
        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(folder, 2);
        QCOMPARE(int(jobs.size()), 2);
        {
            QMutexLocker l(&site->lock);
            site->latestOnly = true;
            ++site->loads;
            site->videos = after;
            site->failLoadsLater = failingLoads;
            site->asked.clear();
        }
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({jobs.at(0).get(), jobs.at(1).get()}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        QStringList clips;
        for (int i = 0; i < 2; ++i) {
            const DownloadItem& job = *jobs.at(i);
            if (verdicts.at(i).endsWith(QLatin1String(".mp4"))) {
                m_clips.check(job, verdicts.at(i));
                if (QTest::currentTestFailed())
                    return;
                clips << verdicts.at(i);
                continue;
            }
            QCOMPARE(job.resultSafe(), int(DownloadItem::DownloadFailed));
            QCOMPARE(int(job.runFailureSafe().kind),
                     int(verdicts.at(i) == QLatin1String("gone") ? DownloadItem::RunFailure::Kind::EntryGone
                                                                 : DownloadItem::RunFailure::Kind::PageChanged));
        }
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), clips.size());
        QMutexLocker l(&site->lock);
        for (const QString& asked : qAsConst(site->asked))
            QVERIFY2(clips.contains(QStringLiteral("v%1.mp4").arg(asked.section(QLatin1Char(' '), 0, 0))),
                     qPrintable(asked));
    }

    // With the user's cookies set, what the analysis kept and every file a
    // run leaves holds none of them: the site still gets them with every
    // request, and the entry a run fetches from goes when the run ends, by
    // a stop, a quit or its end.
    void noCookieLeftBehind_data()
    {
        QTest::addColumn<QString>("end");   // "stop", "quit" or "" (the row's own end)
        QTest::newRow("the row stopped") << "stop";
        QTest::newRow("the program quits") << "quit";
        QTest::newRow("the row ends") << "";
    }

    void noCookieLeftBehind()
    {
        QFETCH(QString, end);
        const QByteArray secret = "kept-secret-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        const QString cookies = QDir(m_root.path()).filePath(QStringLiteral("cookies.txt"));
        QVERIFY(EngineTestEnv::useCookie(cookies, secret));
        const QString folder = folderOf("cookies");
        const std::shared_ptr<Site> site = serve(folder, {1, 2});
        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(folder, 2);
        QCOMPARE(int(jobs.size()), 2);
        DownloadItem* row = jobs.at(1).get();
        QVERIFY(!row->entryJson.isEmpty());
        QVERIFY(!row->entryJson.contains(secret));
        {
            QMutexLocker l(&site->lock);
            // yt-dlp sends them, and puts them into what it lists.
            QVERIFY(!site->cookies.isEmpty() && site->cookies.last().contains(secret));
            site->slowMs = end.isEmpty() ? 0 : Waits::ms(20000);
        }

        QString temp;
        {
            DownloadingStore store;
            DownloadThread dt;
            QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
            store.add({row});
            QVERIFY(dt.add({row}));
            if (!end.isEmpty()) {
                QTRY_VERIFY_WITH_TIMEOUT(row->progressSafe() > 0 || !ended.isEmpty(), kWaitMs);
                QVERIFY2(ended.isEmpty(), "the row ended before it was stopped");
                temp = row->tempFilePathSafe();
                const QString entry = QDir(temp).filePath(DownloadCommand::kPageEntryFile);
                QVERIFY(QFileInfo(entry).isFile());
                QCOMPARE(int(QFileInfo(entry).permissions() & (QFile::ReadGroup | QFile::ReadOther)), 0);
                QVERIFY(filesHolding(secret).filter(QStringLiteral("temp_")).isEmpty());
                if (end == QLatin1String("stop")) {
                    dt.stop(row, false);
                    QTRY_VERIFY_WITH_TIMEOUT(dt.busyCount() == 0, kWaitMs);
                } else {
                    const QList<DownloadItem*> kept = store.release();
                    dt.stopAll(false, true, kept);
                }
                QVERIFY(!QFileInfo(entry).exists());
            } else {
                QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
                m_clips.check(*row, QStringLiteral("v2.mp4"));
            }
            store.flush();
            // The list of unfinished downloads holds none either.
            QVERIFY(!filesHolding(secret).contains(DownloadingStore::filePath()));
        }
        QMutexLocker l(&site->lock);
        QVERIFY(site->cookies.last().contains(secret));
        const QStringList holding = filesHolding(secret);
        for (const QString& file : holding)
            QVERIFY2(file == cookies || !file.startsWith(m_f.video), qPrintable(file));
        QVERIFY2(holding.filter(QStringLiteral("temp_")).isEmpty(), qPrintable(holding.join(QLatin1Char(' '))));
    }
};

QTEST_GUILESS_MAIN(TstPageRowsE2E)
#include "tst_pagerows_e2e.moc"
