// The rows of a page that shows several videos, each fetched from the
// entry the analysis listed while the site serves what it holds, and found
// in a fresh look at the page, and fetched from that look, where the site
// refuses it: with Debian's yt-dlp and ffmpeg against clips the test makes
// and serves on 127.0.0.1, on pages that draw their addresses anew on every
// load, as sites do.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageVideos.h"
#include "StoredDownloads.h"
#include "../QueuedSpy.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "Waits.h"

#include <QtTest>
#include <memory>
#include <vector>

static const int kWaitMs = Waits::ms(120000);

// The wait for a page of that many videos to be analysed, or for that many
// rows to end: the workers take five at a time, and each row runs the
// downloader.
static int pageWaitMs(int videos)
{
    return Waits::ms(120000 + 5000 * videos);
}
// A page of this many videos once took another's video for a row.
static constexpr int kManyVideos = 47;

class TstPageLooksE2E : public PageVideos::Test
{
    Q_OBJECT
private:
    // One pass of rowFoundInAFreshLook: every row ticked (-1), the last one
    // alone (-2) or the one at that index alone.
    void lookFor(int pass)
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, expected);
        QFETCH(QString, stored);
        QFETCH(int, loads);
        QFETCH(bool, refuses);
        QFETCH(int, unavailable);
        const int alone = pass == -2 ? before.size() - 1 : pass;
        PageVideos::emptyOutputs(m_f);

        const QString folder =
            QStringLiteral("/look%1-%2").arg(qHash(QString::fromLatin1(QTest::currentDataTag()))).arg(pass + 2);
        struct Page
        {
            QMutex lock;
            QStringList videos;
            QHash<QString, QString> clipAt;          // request target: clip
            QSet<QString> paths;
            QList<QStringList> lastAddresses;        // of each video, at the last load
            QAtomicInt loads;
            int unavailableAt = 0;                   // the load answered 503 (0: none)
            QStringList asked;                       // the clips served, as asked for
        };
        auto site = std::make_shared<Page>();
        site->videos = before;
        const QString media = m_clips.path(QString());
        const LocalHttpServer::Handler serve = [site, media](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            QString clip;
            {
                QMutexLocker l(&site->lock);
                clip = site->clipAt.value(QString::fromUtf8(r.target));
                if (!clip.isEmpty())
                    site->asked << clip;
            }
            QFile f(QDir(media).filePath(clip));
            if (clip.isEmpty() || !f.open(QIODevice::ReadOnly)) {
                route.status = 404;
                return route;
            }
            route.headers.append(LocalHttpServer::Header("Content-Type", clip.endsWith(QLatin1String("webm")) ? "video/webm" : "video/mp4"));
            route.body = f.readAll();
            route.acceptRanges = true;
            return route;
        };
        LocalHttpServer* server = &m_server;
        const QString base = m_server.baseUrl().toString();
        m_server.addHandler(folder + QStringLiteral(".html"), [=](const LocalHttpServer::Request&) {
            // As a site that signs its addresses: every load draws anew.
            const auto drawn = [](QString address, const QString& token, int length) {
                for (int at = address.indexOf(token); at >= 0; at = address.indexOf(token))
                    address.replace(at, token.size(), QString::number(QRandomGenerator::global()->generate64(), 16)
                                                          .repeated(length / 16 + 1)
                                                          .left(length));
                return address;
            };
            QMutexLocker l(&site->lock);
            const int load = site->loads.fetchAndAddOrdered(1) + 1;
            if (site->unavailableAt > 0 && load == site->unavailableAt) {
                LocalHttpServer::Route busy;
                busy.status = 503;
                return busy;
            }
            site->lastAddresses.clear();
            QString body;
            for (const QString& video : qAsConst(site->videos)) {
                QStringList addresses;
                body += QStringLiteral("<video controls>");
                for (const QString& source : video.split(QLatin1Char(' '))) {
                    const QString address = drawn(drawn(folder + source.section(QLatin1Char('>'), 0, 0), "{sig}", 200), "{tok}", 8);
                    const QString path = address.section(QLatin1Char('?'), 0, 0);
                    site->clipAt.insert(address, source.section(QLatin1Char('>'), 1));
                    if (!site->paths.contains(path)) {
                        site->paths.insert(path);
                        server->addHandler(path, serve);
                    }
                    body += QStringLiteral("<source src=\"%1\" type=\"video/%2\">").arg(base + address, path.section(QLatin1Char('.'), -1));
                    addresses << base + address;
                }
                body += QStringLiteral("</video>");
                site->lastAddresses << addresses;
            }
            return PageVideos::htmlPage(QStringLiteral("Looks"), body);
        });

        std::vector<std::unique_ptr<DownloadItem>> jobs = PageVideos::analyse(
            m_server.url(folder + QStringLiteral(".html")).toString(), before.size(), pageWaitMs(before.size()));
        QCOMPARE(int(jobs.size()), before.size());
        QList<DownloadItem*> rows;
        QList<int> places;                           // of the rows ticked, in the page at the analysis
        for (int i = 0; i < before.size(); ++i) {
            if (alone >= 0 && i != alone)
                continue;
            DownloadItem& job = *jobs.at(i);
            rows << &job;
            places << i;
            int pick = -1;
            for (int k = 0; k < job.medias.size(); ++k)
                if (job.medias.at(k).srcExt == chosen.at(i) && !job.medias.at(k).forgeMediaForMp3)
                    pick = k;
            QVERIFY2(pick >= 0, qPrintable(job.title));
            QVERIFY(job.setChosenMediaIndex(pick));
        }

        QList<DownloadItem> listed;
        if (!stored.isEmpty()) {
            // Listed as an older version listed them: the entry's own
            // address (the best format's, as the analysis loaded it), and
            // maybe a pattern of its formats' addresses, nothing else.
            QVERIFY(DownloadingStore::write(rows));
            const QString path = DownloadingStore::filePath();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
            f.close();
            QJsonArray entries = StoredDownloads::rowsOf(root);
            for (int i = 0; i < entries.size(); ++i) {
                QJsonObject e = entries.at(i).toObject();
                for (QString key : e.keys())
                    if ((key.startsWith(QLatin1String("entry")) || key.startsWith(QLatin1String("pageEntr")))
                        && key != QLatin1String("entryUrl"))
                        e.remove(key);
                QVERIFY(!e.value(QStringLiteral("entryUrl")).toString().isEmpty());
                if (stored == QLatin1String("pattern")) {
                    QStringList alternatives;
                    for (const QString& a : site->lastAddresses.at(places.at(i)))
                        alternatives << QRegularExpression::escape(a.section(QLatin1Char('?'), 0, 0)) + QStringLiteral("(?:[?#]|$)");
                    e.insert(QStringLiteral("entryUrlPattern"), QStringLiteral("^(?:%1)").arg(alternatives.join(QLatin1Char('|'))));
                }
                entries[i] = e;
            }
            root.insert(QStringLiteral("Downloadings"), entries);
            root.remove(QStringLiteral("Pages"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QJsonDocument(root).toJson());
            f.close();
            DownloadingStore store;
            listed = store.read();
            QCOMPARE(listed.size(), rows.size());
            rows.clear();
            for (DownloadItem& job : listed)
                rows << &job;
            QVERIFY(DownloadingStore::write({}));
        }

        {
            QMutexLocker l(&site->lock);
            if (!after.isEmpty())
                site->videos = after;
            // What the analysis was given no longer serves.
            if (refuses)
                site->clipAt.clear();
            site->asked.clear();
            if (unavailable > 0)
                site->unavailableAt = site->loads.loadAcquire() + unavailable;
        }
        const int loadsAtTheAnalysis = site->loads.loadAcquire();
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), pageWaitMs(rows.size()));

        int delivered = 0;
        QSet<QString> own;
        for (int i = 0; i < rows.size(); ++i) {
            const QString clip = expected.at(places.at(i));
            m_clips.check(*rows.at(i), clip);
            if (QTest::currentTestFailed())
                return;
            if (!clip.isEmpty() && clip != PageVideos::kChanged)
                ++delivered;
            own.insert(clip);
        }
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), delivered);
        // No transfer asked for a video that is no row's.
        for (const QString& clip : qAsConst(site->asked))
            QVERIFY2(own.contains(clip), qPrintable(clip + QStringLiteral(" was asked for")));
        // What serves takes no look; the rows refused together share one.
        const int taken = site->loads.loadAcquire() - loadsAtTheAnalysis;
        if (loads < 0)
            QVERIFY2(taken >= 1, qPrintable(QString::number(taken)));
        else
            QCOMPARE(taken, loads);
    }


private slots:
    void initTestCase()
    {
        PAGE_VIDEOS_SET_UP(m_root, &m_f, &m_clips);
        // For a page of many.
        QVERIFY(PageVideos::makeTallClips(m_clips.folder(), kManyVideos, false));
        QVERIFY(m_server.start(true));
    }

    void init() { PageVideos::emptyOutputs(m_f); }

    void cleanup() { PageVideos::noneLeftOver(m_root.path()); }

    // A row of a page is fetched from its entry as the analysis listed it,
    // with no load of the page, while the site serves what the entry holds.
    // Where the site refuses it, the row is found in a fresh look at the
    // page, taken once for the rows refused together, and fetched from that
    // look: each row ends with its own clip wherever the page now lists it
    // and whatever each load draws afresh, or fails saying that its video
    // left the page only where it did. Rows listed by an older version find
    // theirs by what they kept. Each case holds for a row ticked alone too,
    // and no row's transfer asks for another's video.
    void rowFoundInAFreshLook_data() { lookRows(false); }
    void rowFoundInAFreshLook() { lookPasses(); }

    // The same cases, each with the last row ticked alone: a test run of
    // their own, beside the one above.
    void rowTickedAloneFoundInAFreshLook_data() { lookRows(true); }
    void rowTickedAloneFoundInAFreshLook() { lookPasses(); }

private:
    void lookRows(bool alone)
    {
        // Each video's sources at the analysis and at the download (empty:
        // the same), as "<address>><clip>": the page serves the clip at the
        // address, where "{sig}" is a long signature and "{tok}" a token,
        // each drawn for every address on every load.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("chosen");     // each row's format, by its extension
        // Each row's clip; empty: its video left the page; "changed": the
        // page changed so that its video cannot be told.
        QTest::addColumn<QStringList>("expected");
        // How the rows are listed: as the analysis keeps them (""), or as
        // older versions did, by the entry's own address alone ("address")
        // or with a pattern of its formats' addresses ("pattern").
        QTest::addColumn<QString>("stored");
        // The page's loads the look takes: a second one where a part that
        // told the videos apart kept none of its values; -1 at least one.
        QTest::addColumn<int>("loads");
        // The site refuses every address it gave before the download (the
        // page changed, its signatures expired): the rows look at the page.
        QTest::addColumn<bool>("refuses");
        // The look's load (from 1) that the site answers with 503 once; 0:
        // none.
        QTest::addColumn<int>("unavailable");
        QTest::addColumn<QList<int>>("ticked");
        // The passes of each case: every row ticked (-1), the last row ticked
        // alone (-2), or one row alone (its index).
        const QList<int> both{alone ? -2 : -1};
        QTest::newRow("three at one path, told apart by their queries together")
            << QStringList{"/c.mp4?v=1&q=hd>s2.mp4", "/c.mp4?v=1>s1.mp4", "/c.mp4?v=2&q=hd>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4", "mp4"} << QStringList{"s2.mp4", "s1.mp4", "s3.mp4"} << "" << 1 << true << 0 << both;
        // The video added is the shortest: a filter that lets both through
        // leaves the row either clip, or the one with the other's end.
        for (const bool first : {true, false}) {
            QStringList after{"/clip.mp4?id=1>s3.mp4", "/s2.mp4>s2.mp4"};
            after.insert(first ? 0 : 1, "/clip.mp4?id=7>s1.mp4");
            QTest::addRow("a video added %s the row on its path, where it was alone", first ? "before" : "after")
                << QStringList{"/clip.mp4?id=1>s3.mp4", "/s2.mp4>s2.mp4"} << after << QStringList{"mp4", "mp4"}
                << QStringList{"s3.mp4", "s2.mp4"} << "" << 1 << true << 0 << both;
        }
        QTest::newRow("a WebM and an MP4, then an MP4 alone, the MP4 ticked")
            << QStringList{"/a.webm>s1.webm /a.mp4>s1.mp4", "/b.mp4>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s3.mp4"} << "" << 1 << true << 0 << both;
        QTest::newRow("two at one path, each address signed anew on every load")
            << QStringList{"/c.mp4?sig={sig}>s1.mp4", "/c.mp4?hd=1&sig={sig}>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s3.mp4"} << "" << 2 << true << 0 << both;
        QTest::newRow("a token drawn on every load in the path")
            << QStringList{"/s/{tok}/c1.mp4>s1.mp4", "/s/{tok}/c2.mp4>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s3.mp4"} << "" << 2 << true << 0 << both;
        QTest::newRow("signed anew, a video left, the others listed the other way round")
            << QStringList{"/s1.mp4?sig={sig}>s1.mp4", "/s2.mp4?sig={sig}>s2.mp4", "/s3.mp4?sig={sig}>s3.mp4"}
            << QStringList{"/s3.mp4?sig={sig}>s3.mp4", "/s2.mp4?sig={sig}>s2.mp4"}
            << QStringList{"mp4", "mp4", "mp4"} << QStringList{"", "s2.mp4", "s3.mp4"} << "" << 2 << true << 0 << both;
        // Replaced by others, or the same given another id: the addresses
        // cannot say, and nothing came of the rows.
        QTest::newRow("every video a query part told apart given another")
            << QStringList{"/c.mp4?id=1>s1.mp4", "/c.mp4?id=2>s2.mp4", "/s3.mp4>s3.mp4"}
            << QStringList{"/c.mp4?id=8>s2.mp4", "/c.mp4?id=9>s1.mp4", "/s3.mp4>s3.mp4"}
            << QStringList{"mp4", "mp4", "mp4"} << QStringList{"changed", "changed", "s3.mp4"} << "" << 2 << true << 0
            << both;
        QTest::newRow("older rows by their own address, another format chosen")
            << QStringList{"/a.webm>s1.webm /a.mp4>s1.mp4", "/b.webm>s3.webm /b.mp4>s3.mp4"} << QStringList{}
            << QStringList{"webm", "mp4"} << QStringList{"s1.webm", "s3.mp4"} << "address" << 1 << true << 0 << both;
        QTest::newRow("older rows by a pattern, signed anew and listed the other way round")
            << QStringList{"/a.webm?sig={sig}>s1.webm /a.mp4?sig={sig}>s1.mp4",
                           "/b.webm?sig={sig}>s3.webm /b.mp4?sig={sig}>s3.mp4"}
            << QStringList{"/b.webm?sig={sig}>s3.webm /b.mp4?sig={sig}>s3.mp4",
                           "/a.webm?sig={sig}>s1.webm /a.mp4?sig={sig}>s1.mp4"}
            << QStringList{"webm", "mp4"} << QStringList{"s1.webm", "s3.mp4"} << "pattern" << 2 << true << 0 << both;
        // A part every video has another value of now: the next day's clips
        // at the same names, or the same given anew, which nothing that came
        // tells; never another's clip.
        QTest::newRow("the page lists the next day's clips, the day's files gone")
            << QStringList{"/d/1/a.mp4>s1.mp4", "/d/1/b.mp4>s2.mp4"}
            << QStringList{"/d/2/a.mp4>v46.mp4", "/d/2/b.mp4>v47.mp4"} << QStringList{"mp4", "mp4"}
            << QStringList{"changed", "changed"} << "" << 2 << true << 0 << both;
        // Two videos the analysis saw with other addresses are two, where
        // they differ only in what a load draws anew: the clip's rows cannot
        // be told from a page whose files that part names.
        QTest::newRow("one clip listed twice, signed anew")
            << QStringList{"/c1.mp4?sig={sig}>s1.mp4", "/c2.mp4?sig={sig}>s2.mp4", "/c1.mp4?sig={sig}>s1.mp4"}
            << QStringList{} << QStringList{"mp4", "mp4", "mp4"} << QStringList{"changed", "s2.mp4", "changed"} << ""
            << 2 << true << 0 << both;
        QTest::newRow("each its own MP4, one fallback WebM for all")
            << QStringList{"/v1.mp4?sig={sig}>s1.mp4 /fallback.webm>s3.webm",
                           "/v2.mp4?sig={sig}>s2.mp4 /fallback.webm>s3.webm"}
            << QStringList{} << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s2.mp4"} << "" << 2 << true << 0
            << both;
        QTest::newRow("a video with a query key never seen added beside the row, signed anew")
            << QStringList{"/x1.mp4?sig={sig}>s1.mp4", "/x2.mp4?sig={sig}>s2.mp4"}
            << QStringList{"/x1.mp4?sig={sig}>s1.mp4", "/x2.mp4?hd=1&sig={sig}>s3.mp4", "/x2.mp4?sig={sig}>s2.mp4"}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s2.mp4"} << "" << 2 << true << 0 << both;
        // The second load is tried again as the first is.
        QTest::newRow("signed anew, the look's second load answered 503 once")
            << QStringList{"/c.mp4?sig={sig}>s1.mp4", "/c.mp4?hd=1&sig={sig}>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s3.mp4"} << "" << 3 << true << 2 << both;
        QTest::newRow("signed anew, the look's first load answered 503 once")
            << QStringList{"/c.mp4?sig={sig}>s1.mp4", "/c.mp4?hd=1&sig={sig}>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4"} << QStringList{"s1.mp4", "s3.mp4"} << "" << 3 << true << 1 << both;

        // The rest have no pass of a row alone.
        if (alone)
            return;
        // Each offered as WebM and MP4 at two paths shared by all, with long
        // signed queries; the last one's MP4 is told from the others' by
        // having none.
        QStringList many, manyChosen, manyClips;
        for (int k = 1; k <= kManyVideos; ++k) {
            const QString mp4 = k < kManyVideos ? QStringLiteral("/c.mp4?id=%1&sig={sig}").arg(k) : QStringLiteral("/c.mp4");
            many << QStringLiteral("/w.webm?id=%1&sig={sig}>s1.webm %2>v%1.mp4").arg(k).arg(mp4);
            manyChosen << QStringLiteral("mp4");
            manyClips << QStringLiteral("v%1.mp4").arg(k);
        }
        QTest::newRow("47 videos with long signed queries")
            << many << QStringList{} << manyChosen << manyClips << "" << -1 << true << 0 << QList<int>{-1};
        // Addresses the site still serves: no look, whatever the page lists
        // now, and each row its own video as the analysis listed it.
        QTest::newRow("three at one path, served as listed")
            << QStringList{"/c.mp4?v=1&q=hd>s2.mp4", "/c.mp4?v=1>s1.mp4", "/c.mp4?v=2&q=hd>s3.mp4"} << QStringList{}
            << QStringList{"mp4", "mp4", "mp4"} << QStringList{"s2.mp4", "s1.mp4", "s3.mp4"} << "" << 0 << false << 0 << QList<int>{-1};
        QTest::newRow("signed, a video left, the others listed the other way round, served as listed")
            << QStringList{"/s1.mp4?sig={sig}>s1.mp4", "/s2.mp4?sig={sig}>s2.mp4", "/s3.mp4?sig={sig}>s3.mp4"}
            << QStringList{"/s3.mp4?sig={sig}>s3.mp4", "/s2.mp4?sig={sig}>s2.mp4"}
            << QStringList{"mp4", "mp4", "mp4"} << QStringList{"s1.mp4", "s2.mp4", "s3.mp4"} << "" << 0 << false << 0 << QList<int>{-1};
        // Eleven at one path, the eleventh ticked alone: the first's query
        // part is no part of the row's.
        QStringList eleven{"/x.mp4?q=sd>s1.mp4"};
        QStringList elevenChosen{"mp4"}, elevenClips{"s1.mp4"};
        for (int k = 2; k <= 10; ++k) {
            eleven << QStringLiteral("/x.mp4?id=%1>s2.mp4").arg(k);
            elevenChosen << "mp4";
            elevenClips << "s2.mp4";
        }
        eleven << "/x.mp4>s3.mp4";
        elevenChosen << "mp4";
        elevenClips << "s3.mp4";
        QTest::newRow("eleven at one path, the eleventh ticked alone")
            << eleven << QStringList{} << elevenChosen << elevenClips << "" << 0 << false << 0 << QList<int>{10};
        QTest::newRow("eleven at one path, the eleventh ticked alone, refused")
            << eleven << QStringList{} << elevenChosen << elevenClips << "" << 1 << true << 0 << QList<int>{10};
        // A video added before the row, with a query part the analysis
        // never saw.
        QStringList added = eleven;
        added.insert(10, "/x.mp4?hd=1>s1.mp4");
        QTest::newRow("a video with a query part never seen added before the row")
            << eleven << added << elevenChosen << elevenClips << "" << 0 << false << 0 << QList<int>{10};
        QTest::newRow("a video with a query part never seen added before the row, refused")
            << eleven << added << elevenChosen << elevenClips << "" << 1 << true << 0 << QList<int>{10};
    }

    // Runs row, listed, until a quarter of its clip is in, then ends as
    // the program does: the list first, then the downloads. *part: its
    // temp file, which holds what came.
    void quitWithAQuarter(DownloadItem* row, QString* part)
    {
        DownloadingStore store;
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        store.add({row});
        QVERIFY(dt.add({row}));
        // The program's own count, not the file's size: it is what the
        // list keeps of a row that began.
        QTRY_VERIFY_WITH_TIMEOUT(row->progressSafe() >= 25 || !report.isEmpty(), kWaitMs);
        QVERIFY2(report.isEmpty(), "the row ended before a quarter of its clip was in");
        *part = QDir(row->tempFilePathSafe()).filePath(QStringLiteral("temp.mp4"));
        const QList<DownloadItem*> kept = store.release();
        dt.stopAll(false, true, kept);
        QVERIFY(QFileInfo(*part).size() > 0);
    }

    // As the next start: the one row the list gives back, run to its end.
    void runListed(QList<DownloadItem>* listed)
    {
        DownloadingStore store;
        *listed = store.read();
        QCOMPARE(listed->size(), 1);
        QVERIFY(DownloadingStore::write({}));
        DownloadThread next;
        QueuedSpy ended(&next, &DownloadThread::doDownloadFinished);
        QVERIFY(next.add({&listed->first()}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
    }

    void lookPasses()
    {
        QFETCH(QList<int>, ticked);
        for (const int pass : ticked) {
            lookFor(pass);
            if (QTest::currentTestFailed()) {
                qWarning() << "in the pass of" << (pass == -1 ? QStringLiteral("every row") : QStringLiteral("one row"));
                return;
            }
        }
    }

private slots:
    // The site took the page down: its video's address is refused at the
    // download and the page does not load. A row that kept part of its
    // video from a run the program quit fails in the network's words, as a
    // run that could not load the page does, and keeps that part as it was;
    // nothing but its own video is asked for, once.
    void pageThatDoesNotLoad()
    {
        QFile clip(m_clips.path(QStringLiteral("s2.mp4")));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        LocalHttpServer::Route slow;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        slow.body = clip.readAll();
        slow.acceptRanges = true;
        slow.bytesPerSecond = qMax(2000, int(slow.body.size()) / 8);
        m_server.addRoute(QStringLiteral("/gone/s1.mp4"), slow);
        m_server.addRoute(QStringLiteral("/gone/s2.mp4"), slow);
        m_server.addFile(QStringLiteral("/gone.html"),
                         QStringLiteral("<!DOCTYPE html><html><head><title>Gone</title></head><body>"
                                        "<video controls src=\"%1\"></video><video controls src=\"%2\"></video>"
                                        "</body></html>")
                             .arg(m_server.url(QStringLiteral("/gone/s1.mp4")).toString(),
                                  m_server.url(QStringLiteral("/gone/s2.mp4")).toString())
                             .toUtf8(),
                         "text/html");
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(QStringLiteral("/gone.html")).toString(), 2, kWaitMs);
        QCOMPARE(int(jobs.size()), 2);
        DownloadItem* second = jobs.at(1).get();

        QString part;
        quitWithAQuarter(second, &part);
        if (QTest::currentTestFailed())
            return;
        const qint64 keptBytes = QFileInfo(part).size();

        LocalHttpServer::Route missing;
        missing.status = 404;
        m_server.addRoute(QStringLiteral("/gone.html"), missing);
        m_server.addRoute(QStringLiteral("/gone/s1.mp4"), missing);
        m_server.addRoute(QStringLiteral("/gone/s2.mp4"), missing);
        m_server.clearRequests();
        QList<DownloadItem> listed;
        runListed(&listed);
        if (QTest::currentTestFailed())
            return;
        const DownloadItem& again = listed.first();
        QCOMPARE(again.resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(again.runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::PageGone));
        QCOMPARE(int(again.localFaultSafe()), int(FolderFault::None));
        QCOMPARE(QFileInfo(part).size(), keptBytes);
        QCOMPARE(m_server.requestCount(QStringLiteral("/gone.html")), 1);
        QCOMPARE(m_server.requestCount(QStringLiteral("/gone/s1.mp4")), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/gone/s2.mp4")), 1);
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}), QStringList());
    }

    // A row kept part of its MP4 from a run the program quit; the site then
    // refuses the signed address it came from and the page changed: its
    // WebM before the MP4 is dropped, so the look numbers the MP4 anew, or
    // the MP4 itself is dropped. The row asks the look for its format by
    // its address and goes on from what came; where its format is gone,
    // what came stays as it was.
    void formatNumberedAnewKeepsWhatCame_data()
    {
        QTest::addColumn<QString>("left");      // the sources of the row's video at the download
        QTest::addColumn<bool>("delivered");
        QTest::newRow("the WebM before it dropped") << "mp4" << true;
        QTest::newRow("the MP4 dropped") << "webm" << false;
    }

    void formatNumberedAnewKeepsWhatCame()
    {
        QFETCH(QString, left);
        QFETCH(bool, delivered);
        struct Site
        {
            QMutex lock;
            QSet<QString> signatures;   // those the site still takes
            QString left = QStringLiteral("webm mp4");
            bool slow = true;
            int loads = 0;
        };
        auto site = std::make_shared<Site>();
        const QString folder = QStringLiteral("/renum-") + left;
        const QString media = m_clips.folder();
        const auto serve = [site, media](const QString& clip) {
            return [site, media, clip](const LocalHttpServer::Request& r) {
                LocalHttpServer::Route route;
                QMutexLocker l(&site->lock);
                if (!site->signatures.contains(r.query(QStringLiteral("sig")))) {
                    route.status = 403;
                    return route;
                }
                QFile f(QDir(media).filePath(clip));
                if (!f.open(QIODevice::ReadOnly)) {
                    route.status = 404;
                    return route;
                }
                route.headers.append(LocalHttpServer::Header("Content-Type", clip.endsWith(QLatin1String("webm"))
                                                                                  ? "video/webm" : "video/mp4"));
                route.body = f.readAll();
                route.acceptRanges = true;
                if (site->slow)
                    route.bytesPerSecond = qMax(2000, int(route.body.size()) / 8);
                return route;
            };
        };
        m_server.addHandler(folder + QStringLiteral("/a.webm"), serve(QStringLiteral("s1.webm")));
        m_server.addHandler(folder + QStringLiteral("/a.mp4"), serve(QStringLiteral("s2.mp4")));
        m_server.addHandler(folder + QStringLiteral("/b.mp4"), serve(QStringLiteral("s3.mp4")));
        const QString base = m_server.baseUrl().toString() + folder;
        m_server.addHandler(folder + QStringLiteral(".html"), [site, base](const LocalHttpServer::Request&) {
            QMutexLocker l(&site->lock);
            ++site->loads;
            const auto signature = [site] {
                const QString sig = QString::number(QRandomGenerator::global()->generate64(), 16);
                site->signatures.insert(sig);
                return sig;
            };
            QString row;
            for (const QString& ext : site->left.split(QLatin1Char(' ')))
                row += QStringLiteral("<source src=\"%1/a.%2?sig=%3\" type=\"video/%2\">").arg(base, ext, signature());
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            r.body = QStringLiteral("<!DOCTYPE html><html><head><title>Renumbered</title></head><body>"
                                    "<video controls>%1</video><video controls><source src=\"%2/b.mp4?sig=%3\" "
                                    "type=\"video/mp4\"></video></body></html>")
                         .arg(row, base, signature())
                         .toUtf8();
            return r;
        });
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), 2, kWaitMs);
        QCOMPARE(int(jobs.size()), 2);
        DownloadItem* row = jobs.at(0).get();
        int pick = -1;
        for (int k = 0; k < row->medias.size(); ++k)
            if (row->medias.at(k).srcExt == QLatin1String("mp4") && !row->medias.at(k).forgeMediaForMp3)
                pick = k;
        QVERIFY(pick >= 0);
        QVERIFY(row->setChosenMediaIndex(pick));
        qInfo() << "the MP4 is format" << row->medias.at(pick).formatID;

        QString part;
        quitWithAQuarter(row, &part);
        if (QTest::currentTestFailed())
            return;
        const qint64 keptBytes = QFileInfo(part).size();
        int loadsBefore = 0;
        {
            QMutexLocker l(&site->lock);
            // What the analysis was given is refused.
            site->signatures.clear();
            site->left = left;
            site->slow = false;
            loadsBefore = site->loads;
        }
        QList<DownloadItem> listed;
        runListed(&listed);
        if (QTest::currentTestFailed())
            return;
        const DownloadItem& again = listed.first();
        {
            // Signed anew on every load: two loads say so.
            QMutexLocker l(&site->lock);
            QCOMPARE(site->loads - loadsBefore, 2);
        }
        if (delivered) {
            m_clips.check(again, QStringLiteral("s2.mp4"));
            return;
        }
        QCOMPARE(again.resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(QFileInfo(part).size(), keptBytes);
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}), QStringList());
    }
};

QTEST_GUILESS_MAIN(TstPageLooksE2E)
#include "tst_pagelooks_e2e.moc"
