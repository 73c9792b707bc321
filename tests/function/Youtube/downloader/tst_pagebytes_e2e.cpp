// The rows of a page whose fresh look cannot tell the videos apart by their
// addresses, with Debian's yt-dlp and ffmpeg against clips the test makes
// and serves on 127.0.0.1, the site refusing every address the analysis
// was given: files named only by a token drawn on every load, signatures
// that stay the same for a time window, ids given out anew. Where bytes of
// a row came before, they tell its video: the row goes on from its byte at
// the new address and ends with its own clip. Where nothing came, the row
// fails as a page that changed and takes no other video's clip; a video
// taken down from a page that still lists the others is said to be gone.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageVideos.h"
#include "ServedRequests.h"
#include "../QueuedSpy.h"

#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/Downloader/KeptBytes.h"
#include "function/Youtube/private/Downloader/PageLooks.h"
#include "Waits.h"

#include <QtTest>
#include <memory>
#include <vector>

static const int kWaitMs = Waits::ms(180000);
static constexpr int kVideos = 3;
// What is kept of each row before the page changes: enough to tell.
static constexpr qint64 kEnough = KeptBytes::kLeast + 4096;

class TstPageBytesE2E : public PageVideos::Test
{
    Q_OBJECT
private:
    QHash<int, QByteArray> m_bytes;   // of each clip v<k>.mp4

    // A page of <video> elements whose addresses the site draws by a
    // scheme: "token" (".../play.mp4?tok=<drawn>", the token naming the
    // file), "path" (".../get/<drawn>"), "window" (".../c<k>.mp4?exp=<window>
    // &sig=<made from both>", the same within a window) or "ids"
    // (".../v.mp4?id=<k>", given out anew with each era). An era ends when
    // the site refuses every address it gave before.
    struct Site
    {
        QMutex lock;
        QString scheme;
        QList<int> videos;                  // each video's clip, in the page's order
        int era = 0;
        QHash<QString, std::pair<int, int>> tokens;   // clip and era of each token given
        // While parts are to be kept, a transfer from the first byte stops
        // sending halfway, and one that goes on from there sends nothing.
        bool halfway = false;
        // Of each transfer served in the era: "<clip> <first byte> <last
        // byte or ->".
        QStringList served;
    };

    static QString windowSignature(int clip, int era)
    {
        return QString::number(qHash(QStringLiteral("%1/%2").arg(clip).arg(era)), 16);
    }

    LocalHttpServer::Route clipRoute(Site& site, int clip, const LocalHttpServer::Request& r) const
    {
        LocalHttpServer::Route route;
        const QByteArray range = r.header("Range");
        const QList<QByteArray> bounds = range.mid(6).split('-');
        const qint64 first = range.isEmpty() ? 0 : bounds.value(0).toLongLong();
        site.served << QStringLiteral("%1 %2 %3")
                           .arg(clip)
                           .arg(first)
                           .arg(range.isEmpty() || bounds.value(1).isEmpty() ? QStringLiteral("-")
                                                                             : QString::fromLatin1(bounds.value(1)));
        route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        route.body = m_bytes.value(clip);
        route.acceptRanges = true;
        if (site.halfway)
            route.stallAfterBytes = first == 0 ? route.body.size() / 2 : 0;
        return route;
    }

    std::shared_ptr<Site> serve(const QString& folder, const QString& scheme)
    {
        auto site = std::make_shared<Site>();
        site->scheme = scheme;
        for (int k = 1; k <= kVideos; ++k)
            site->videos << k;
        // A token the site gave in this era names the clip.
        const LocalHttpServer::Handler byToken = [this, site](const LocalHttpServer::Request& r) {
            QMutexLocker l(&site->lock);
            const QString token = PageVideos::drawnName(r, site->scheme == QLatin1String("token"));
            const auto given = site->tokens.constFind(token);
            if (given == site->tokens.constEnd() || given->second != site->era)
                return PageVideos::refused();
            return clipRoute(*site, given->first, r);
        };
        m_server.addHandler(folder + QStringLiteral("/play.mp4"), byToken);
        for (int k = 1; k <= kVideos; ++k)
            m_server.addHandler(folder + QStringLiteral("/c%1.mp4").arg(k), [this, site, k](const LocalHttpServer::Request& r) {
                QMutexLocker l(&site->lock);
                if (r.query(QStringLiteral("exp")) != QString::number(1000 + site->era)
                    || r.query(QStringLiteral("sig")) != windowSignature(k, site->era) || !site->videos.contains(k))
                    return PageVideos::refused();
                return clipRoute(*site, k, r);
            });
        m_server.addHandler(folder + QStringLiteral("/v.mp4"), [this, site](const LocalHttpServer::Request& r) {
            QMutexLocker l(&site->lock);
            const int id = r.query(QStringLiteral("id")).toInt();
            const int clip = id - 10 * site->era;
            if (id / 10 != site->era || !site->videos.contains(clip))
                return PageVideos::refused();
            return clipRoute(*site, clip, r);
        });
        LocalHttpServer* server = &m_server;
        const QString base = m_server.baseUrl().toString() + folder;
        m_server.addHandler(folder + QStringLiteral(".html"), [site, base, folder, server, byToken](const LocalHttpServer::Request&) {
            QMutexLocker l(&site->lock);
            QString body;
            for (const int clip : qAsConst(site->videos)) {
                const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
                QString address;
                if (site->scheme == QLatin1String("token")) {
                    address = QStringLiteral("/play.mp4?tok=%1").arg(token);
                } else if (site->scheme == QLatin1String("path")) {
                    address = QStringLiteral("/get/%1").arg(token);
                    server->addHandler(folder + address, byToken);
                } else if (site->scheme == QLatin1String("window")) {
                    address = QStringLiteral("/c%1.mp4?exp=%2&sig=%3").arg(clip).arg(1000 + site->era).arg(windowSignature(clip, site->era));
                } else {
                    address = QStringLiteral("/v.mp4?id=%1").arg(clip + 10 * site->era);
                }
                site->tokens.insert(token, {clip, site->era});
                body += QStringLiteral("<video controls><source src=\"%1%2\" type=\"video/mp4\"></video>").arg(base, address);
            }
            return PageVideos::htmlPage(QStringLiteral("Untold"), body);
        });
        return site;
    }

    static QString keptFile(const DownloadItem& job)
    {
        return QDir(job.tempFilePathSafe()).filePath(QStringLiteral("temp.mp4"));
    }

private slots:
    void initTestCase()
    {
        PAGE_VIDEOS_SET_UP(m_root, &m_f, &m_clips);
        // Each of its own picture, and long enough that half of one is
        // bytes enough to tell it from another: the downloader reads in
        // blocks that double, so what it wrote of a transfer that stopped
        // sending halfway may be half of that.
        QVERIFY(PageVideos::makeTallClips(m_clips.folder(), kVideos, true, 4));
        for (int k = 1; k <= kVideos; ++k) {
            QFile f(m_clips.path(QStringLiteral("v%1.mp4").arg(k)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            m_bytes.insert(k, f.readAll());
            QVERIFY2(m_bytes.value(k).size() >= 4 * kEnough, qPrintable(QString::number(m_bytes.value(k).size())));
        }
        PageLooks::setRetryPauseForTesting(200);
        QVERIFY(m_server.start(true));
    }

    void init() { PageVideos::emptyOutputs(m_f); }

    void cleanup() { PageVideos::noneLeftOver(m_root.path()); }

    // The site refuses every address of the analysis and the page lists its
    // videos again (maybe other ones, or fewer), with addresses that cannot
    // tell which is which. With part of each row's clip kept from a run the
    // program quit, each row goes on from its byte at its own video's new
    // address, found by those bytes; without, no row takes a video, and
    // none takes another's clip. A row whose video none of the page's
    // entries could be, on a page that lists the others, is gone. What
    // came of a row that takes none stays as it was.
    void rowToldByWhatCame_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QList<int>>("after");        // the page's clips at the download
        QTest::addColumn<bool>("kept");               // part of each row's clip came before
        QTest::addColumn<QStringList>("verdicts");    // each row's clip, "gone" or "changed"

        const QList<int> all{1, 2, 3};
        const QStringList changed{"changed", "changed", "changed"};
        const QStringList own{"v1.mp4", "v2.mp4", "v3.mp4"};
        QTest::newRow("files named by a token drawn on every load, in the query")
            << "token" << all << false << changed;
        QTest::newRow("files named by a token drawn on every load, in the path")
            << "path" << all << false << changed;
        QTest::newRow("a token in the query, the page reversed") << "token" << QList<int>{3, 2, 1} << false << changed;
        QTest::newRow("a token in the query, the first video taken down")
            << "token" << QList<int>{2, 3} << false << changed;
        QTest::newRow("a token in the query, the page reversed, parts kept")
            << "token" << QList<int>{3, 2, 1} << true << own;
        QTest::newRow("signatures of a time window, parts kept") << "window" << all << true << own;
        QTest::newRow("signatures of a time window") << "window" << all << false << changed;
        QTest::newRow("the page renumbered") << "ids" << all << false << changed;
        QTest::newRow("signatures of a time window, the first video taken down, parts kept")
            << "window" << QList<int>{2, 3} << true << QStringList{"gone", "v2.mp4", "v3.mp4"};
        QTest::newRow("signatures of a time window, the first video taken down")
            << "window" << QList<int>{2, 3} << false << QStringList{"gone", "changed", "changed"};
    }

    void rowToldByWhatCame()
    {
        QFETCH(QString, scheme);
        QFETCH(QList<int>, after);
        QFETCH(bool, kept);
        QFETCH(QStringList, verdicts);

        const QString folder = QStringLiteral("/bytes%1").arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
        const std::shared_ptr<Site> site = serve(folder, scheme);
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), kVideos, kWaitMs);
        QCOMPARE(int(jobs.size()), kVideos);
        QList<DownloadItem*> rows;
        for (const auto& j : jobs)
            rows << j.get();

        QList<DownloadItem> listed;
        QList<qint64> keptSizes;
        if (kept) {
            // A part of each clip comes, then the program quits: the list
            // first, then the downloads.
            {
                QMutexLocker l(&site->lock);
                site->halfway = true;
            }
            PageVideos::keptAcrossAQuit(
                &rows,
                [&] {
                    for (DownloadItem* row : qAsConst(rows))
                        if (row->tempFilePathSafe().isEmpty() || QFileInfo(keptFile(*row)).size() < kEnough)
                            return false;
                    return true;
                },
                kWaitMs, &listed);
            if (QTest::currentTestFailed())
                return;
            for (const DownloadItem* row : qAsConst(rows))
                keptSizes << QFileInfo(keptFile(*row)).size();
        }
        {
            QMutexLocker l(&site->lock);
            site->halfway = false;
            ++site->era;
            site->videos = after;
            site->served.clear();
        }

        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);

        QStringList delivered;
        QMutexLocker l(&site->lock);
        for (int i = 0; i < rows.size(); ++i) {
            const DownloadItem& job = *rows.at(i);
            const QString verdict = verdicts.at(i);
            if (verdict.endsWith(QLatin1String(".mp4"))) {
                m_clips.check(job, verdict);
                if (QTest::currentTestFailed())
                    return;
                delivered << verdict;
                // Gone on from its byte at the video's new address, the
                // bytes before it asked again to compare.
                const QString resumed =
                    QStringLiteral("%1 %2 -").arg(i + 1).arg(ServedRequests::resumeFrom(keptSizes.value(i)));
                QVERIFY2(!kept || site->served.contains(resumed),
                         qPrintable(job.title + QStringLiteral(": ") + site->served.join(QLatin1String(", "))));
                continue;
            }
            m_clips.check(job, verdict == QLatin1String("gone") ? QString() : PageVideos::kChanged);
            if (QTest::currentTestFailed())
                return;
            if (kept)
                QCOMPARE(QFileInfo(keptFile(job)).size(), keptSizes.at(i));
        }
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), delivered.size());
        // What the downloader fetched (a stretch asked to tell is no
        // transfer) is each row's own clip alone.
        for (const QString& transfer : qAsConst(site->served))
            if (transfer.endsWith(QLatin1String(" -")))
                QVERIFY2(delivered.contains(QStringLiteral("v%1.mp4").arg(transfer.section(QLatin1Char(' '), 0, 0))),
                         qPrintable(transfer));
    }
};

QTEST_GUILESS_MAIN(TstPageBytesE2E)
#include "tst_pagebytes_e2e.moc"
