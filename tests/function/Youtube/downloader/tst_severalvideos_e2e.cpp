// A page with several videos, analysed and downloaded through the engine
// with Debian's yt-dlp and ffmpeg against clips of different lengths that
// the test makes and serves on 127.0.0.1: yt-dlp names the page as every
// entry's address, and each row must still end with its own clip.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageVideos.h"
#include "../QueuedSpy.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "Waits.h"

#include <QtTest>
#include <algorithm>
#include <memory>
#include <vector>

static const int kWaitMs = Waits::ms(120000);
using PageVideos::kFps;
using PageVideos::lengthsOf;

class TstSeveralVideosE2E : public PageVideos::Test
{
    Q_OBJECT
private:
    QByteArray m_middleClip;

    Youtube* yt() const { return Youtube::instance(); }
    QString url(const QString& path) const { return m_server.url(path).toString(); }

    // A page of one <video> element per clip address.
    void addPage(const QString& path, const QString& title, const QStringList& clips)
    {
        QString body;
        for (const QString& c : clips)
            body += QStringLiteral("<video controls src=\"%1\"></video>").arg(url(c));
        m_server.addFile(path,
                         QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>%2</body></html>")
                             .arg(title, body)
                             .toUtf8(),
                         "text/html");
    }

    // A page that names each clip by its address alone (an "og:video" tag
    // each): yt-dlp keys such an entry by its file's name. A <video>
    // element's entry it keys by the element's place on the page instead.
    void addNamedPage(const QString& path, const QStringList& clips)
    {
        QString tags;
        for (const QString& c : clips)
            tags += QStringLiteral("<meta property=\"og:video\" content=\"%1\">").arg(url(c));
        m_server.addFile(path,
                         QStringLiteral("<!DOCTYPE html><html><head><title>Changing</title>%1</head><body></body></html>")
                             .arg(tags)
                             .toUtf8(),
                         "text/html");
    }

    // The row ended with clip s<seconds>.<ext> itself, or (seconds 0)
    // failed because its video left the page, with no file of its own.
    void checkRow(const DownloadItem& job, int seconds, const QString& ext = QStringLiteral("mp4"))
    {
        m_clips.check(job, seconds == 0 ? QString() : QStringLiteral("s%1.%2").arg(seconds).arg(ext));
    }

    QString clipFile(int seconds, const QString& ext = QStringLiteral("mp4")) const
    {
        return m_clips.path(QStringLiteral("s%1.%2").arg(seconds).arg(ext));
    }

    std::vector<std::unique_ptr<DownloadItem>> analyse(const QString& page, int rows)
    {
        return PageVideos::analyse(url(page), rows, kWaitMs);
    }

    // An entry the page names by its address alone states no codec, and
    // goes to the music folder.
    QStringList outputFiles() const { return PageVideos::outputFiles({m_f.video, m_f.music}); }

private slots:
    void initTestCase()
    {
        PAGE_VIDEOS_SET_UP(m_root, &m_f, &m_clips);
        const QString media = m_clips.folder();
        QFile middle(QDir(media).filePath(QStringLiteral("s2.mp4")));
        QVERIFY(middle.open(QIODevice::ReadOnly));
        m_middleClip = middle.readAll();

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/media"), media);
        // One address for every clip, the clip named by its query: "n=<seconds>".
        m_server.addHandler(QStringLiteral("/media/clip.mp4"), [media](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            QFile clip(QDir(media).filePath(QStringLiteral("s%1.mp4").arg(r.query(QStringLiteral("n")))));
            if (!clip.open(QIODevice::ReadOnly)) {
                route.status = 404;
                return route;
            }
            route.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            route.body = clip.readAll();
            route.acceptRanges = true;
            return route;
        });
        addPage(QStringLiteral("/two.html"), QStringLiteral("Two clips"), {"/media/s1.mp4", "/media/s3.mp4"});
        addPage(QStringLiteral("/three.html"), QStringLiteral("Three clips"),
                {"/media/s3.mp4", "/media/s1.mp4", "/media/s2.mp4"});
        addPage(QStringLiteral("/one.html"), QStringLiteral("One clip"), {"/media/s2.mp4"});
        // The middle clip of this page comes slowly, so a quit finds it half in.
        addPage(QStringLiteral("/slow.html"), QStringLiteral("Slow middle"),
                {"/media/s1.mp4", "/slow/s2.mp4", "/media/s3.mp4"});
    }

    void init() { PageVideos::emptyOutputs(m_f); }

    void cleanup() { PageVideos::noneLeftOver(m_root.path()); }

    // Every row of the page, downloaded in one batch, ends with its own
    // clip in a file of its own; a page of one video works as before.
    void eachRowGetsItsOwnVideo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QList<int>>("seconds");   // of each row's clip, in the page's order
        QTest::addColumn<int>("alone");            // the row ticked alone; -1: every row

        QTest::newRow("two videos") << "/two.html" << QList<int>{1, 3} << -1;
        QTest::newRow("three videos") << "/three.html" << QList<int>{3, 1, 2} << -1;
        QTest::newRow("three videos, the last ticked alone") << "/three.html" << QList<int>{3, 1, 2} << 2;
        QTest::newRow("three videos, the first ticked alone") << "/three.html" << QList<int>{3, 1, 2} << 0;
        QTest::newRow("one video") << "/one.html" << QList<int>{2} << -1;
    }

    void eachRowGetsItsOwnVideo()
    {
        QFETCH(QString, page);
        QFETCH(QList<int>, seconds);
        QFETCH(int, alone);

        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(page, seconds.size());
        QCOMPARE(int(jobs.size()), seconds.size());
        if (alone >= 0) {
            std::unique_ptr<DownloadItem> ticked = std::move(jobs.at(alone));
            jobs.clear();
            jobs.push_back(std::move(ticked));
            seconds = QList<int>{seconds.at(alone)};
        }
        QList<DownloadItem*> pointers;
        for (const auto& j : jobs)
            pointers << j.get();
        QSignalSpy done(yt(), &Youtube::doDownloadFinished);
        QVERIFY(yt()->startDownload(pointers));
        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(done.first().at(1).toStringList(), QStringList());
        QCOMPARE(done.first().at(0).toStringList().size(), seconds.size());

        for (int i = 0; i < seconds.size(); ++i) {
            const QString file = jobs.at(i)->finalFilePathSafe();
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(jobs.at(i)->title));
            QVERIFY2(EngineTestEnv::videoFrames(file) == seconds.at(i) * kFps
                         && qAbs(EngineTestEnv::ffprobe(file).duration - seconds.at(i)) < 0.2,
                     qPrintable(QStringLiteral("%1: %2, not %3 s").arg(jobs.at(i)->title, lengthsOf(file)).arg(seconds.at(i))));
        }
        QCOMPARE(outputFiles().size(), seconds.size());
    }

    // The program quits while the second row of a page downloads; the next
    // run reads the row back from "downloading.json" and finishes that
    // row's clip, in the temp folder the first run left.
    void restartKeepsTheRowsEntry()
    {
        LocalHttpServer::Route slow;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        slow.body = m_middleClip;
        slow.acceptRanges = true;
        slow.bytesPerSecond = qMax(2000, m_middleClip.size() / 8);
        m_server.addRoute(QStringLiteral("/slow/s2.mp4"), slow);

        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(QStringLiteral("/slow.html"), 3);
        QCOMPARE(int(jobs.size()), 3);
        DownloadItem* second = jobs.at(1).get();
        const QString title = second->title;

        QString temp;
        {
            DownloadingStore store;
            DownloadThread dt;
            QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
            store.add({second});
            QVERIFY(dt.add({second}));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(second->tempFilePathSafe()).isDir(), kWaitMs);
            temp = second->tempFilePathSafe();
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > m_middleClip.size() / 4
                    || !report.isEmpty(),
                kWaitMs);
            QVERIFY2(report.isEmpty(), "the row ended before a quarter of its clip was in");
            // As the program ends: the list first, then the downloads.
            const QList<DownloadItem*> kept = store.release();
            dt.stopAll(false, true, kept);
        }
        QVERIFY(QFileInfo(temp).isDir());
        QCOMPARE(outputFiles(), QStringList());

        slow.bytesPerSecond = 0;
        m_server.addRoute(QStringLiteral("/slow/s2.mp4"), slow);
        m_server.clearRequests();
        jobs.clear();

        DownloadingStore store;
        QList<DownloadItem> listed = store.read();
        QCOMPARE(listed.size(), 1);
        DownloadItem& again = listed.first();
        QCOMPARE(again.title, title);
        QCOMPARE(again.tempFilePath, temp);
        DownloadThread next;
        QueuedSpy ended(&next, &DownloadThread::doDownloadFinished);
        QVERIFY(next.add({&again}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        QCOMPARE(ended.last().at(0).toStringList(), QStringList{title});
        QCOMPARE(again.resultSafe(), 0);

        const QString file = again.finalFilePathSafe();
        QVERIFY2(EngineTestEnv::videoFrames(file) == 2 * kFps && qAbs(EngineTestEnv::ffprobe(file).duration - 2) < 0.2,
                 qPrintable(lengthsOf(file)));
        QCOMPARE(outputFiles(), QStringList{file});
        // Only the row's own clip was asked for again, from where it stood.
        QCOMPARE(m_server.requestCount(QStringLiteral("/media/s1.mp4")), 0);
        QCOMPARE(m_server.requestCount(QStringLiteral("/media/s3.mp4")), 0);
        bool resumed = false;
        for (const LocalHttpServer::Request& r : m_server.requests())
            resumed = resumed
                      || (r.path == QLatin1String("/slow/s2.mp4")
                          && r.header("Range").mid(6).split('-').first().toLongLong() > 0);
        QVERIFY(resumed);
    }

    // The page's list changes between the analysis and the download, and
    // the site takes back the address of a video it dropped: a row takes
    // its own video wherever the page now lists it, and a row whose video
    // left the page fails saying so. With kept parts, each from a run the
    // program quit, no part is continued with another video's bytes. So
    // with every row ticked, and with the last one ticked alone.
    void pageChangedSinceTheAnalysis_data()
    {
        QTest::addColumn<QList<int>>("before");    // the clips' seconds, in the page's order at the analysis
        QTest::addColumn<QList<int>>("after");     // and at the download
        QTest::addColumn<bool>("kept");            // every row has a kept part
        QTest::addColumn<QList<int>>("expected");  // each row's clip, 0: its video left the page
        // The page's own <video> elements, which yt-dlp names by their place
        // ("page-1"), or "og:video" tags, named by their files.
        QTest::addColumn<bool>("elements");
        QTest::addColumn<int>("alone");            // the row ticked alone; -1: every row

        for (const bool elements : {false, true}) {
            for (const int alone : {-1, 0}) {
                const char* kind = elements ? "video elements" : "og:video";
                const char* ticked = alone < 0 ? "" : ", the first row ticked alone";
                QTest::addRow("%s, first video dropped%s", kind, ticked)
                    << QList<int>{1, 2, 3} << QList<int>{2, 3} << false << QList<int>{0, 2, 3} << elements << alone;
                QTest::addRow("%s, a video added before the rows%s", kind, ticked)
                    << QList<int>{2, 3} << QList<int>{1, 2, 3} << false << QList<int>{2, 3} << elements << alone;
                QTest::addRow("%s, first video dropped, kept parts%s", kind, ticked)
                    << QList<int>{1, 2, 3} << QList<int>{2, 3} << true << QList<int>{0, 2, 3} << elements << alone;
                QTest::addRow("%s, a video added before the rows, kept parts%s", kind, ticked)
                    << QList<int>{2, 3} << QList<int>{1, 2, 3} << true << QList<int>{2, 3} << elements << alone;
            }
        }
    }

    void pageChangedSinceTheAnalysis()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(bool, kept);
        QFETCH(QList<int>, expected);
        QFETCH(bool, elements);
        QFETCH(int, alone);

        // Clips of their own, slow while parts are to be kept.
        const QString folder = QStringLiteral("/changing%1")
                                   .arg(QString::fromLatin1(QTest::currentDataTag())
                                            .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))));
        QMap<int, LocalHttpServer::Route> routes;
        for (int seconds = 1; seconds <= 3; ++seconds) {
            QFile clip(clipFile(seconds));
            QVERIFY(clip.open(QIODevice::ReadOnly));
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            r.body = clip.readAll();
            r.acceptRanges = true;
            r.bytesPerSecond = kept ? qMax(2000, r.body.size() / 8) : 0;
            routes.insert(seconds, r);
            m_server.addRoute(QStringLiteral("%1/s%2.mp4").arg(folder).arg(seconds), r);
        }
        const auto clips = [&folder](const QList<int>& seconds) {
            QStringList paths;
            for (int s : seconds)
                paths << QStringLiteral("%1/s%2.mp4").arg(folder).arg(s);
            return paths;
        };
        const QString page = folder + QStringLiteral(".html");
        const auto lay = [&](const QStringList& paths) {
            if (elements)
                addPage(page, QStringLiteral("Changing"), paths);
            else
                addNamedPage(page, paths);
        };
        lay(clips(before));

        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(page, before.size());
        QCOMPARE(int(jobs.size()), before.size());
        if (alone >= 0) {
            std::unique_ptr<DownloadItem> ticked = std::move(jobs.at(alone));
            jobs.clear();
            jobs.push_back(std::move(ticked));
            before = QList<int>{before.at(alone)};
            expected = QList<int>{expected.at(alone)};
        }
        QList<DownloadItem*> rows;
        for (const auto& j : jobs)
            rows << j.get();

        QMap<QString, qint64> keptSizes;   // by title
        QList<DownloadItem> listed;
        if (kept) {
            // A quarter of each clip comes before the program quits; the
            // next run takes the rows from the list, the parts as kept.
            PageVideos::keptAcrossAQuit(
                &rows,
                [&] {
                    for (int i = 0; i < rows.size(); ++i) {
                        const QFileInfo part(QDir(rows.at(i)->tempFilePathSafe()).filePath(QStringLiteral("temp.mp4")));
                        if (rows.at(i)->tempFilePathSafe().isEmpty()
                            || part.size() <= routes.value(before.at(i)).body.size() / 4)
                            return false;
                    }
                    return true;
                },
                kWaitMs, &listed);
            if (QTest::currentTestFailed())
                return;
            for (const DownloadItem* job : qAsConst(rows)) {
                const QFileInfo part(QDir(job->tempFilePath).filePath(QStringLiteral("temp.mp4")));
                QVERIFY2(part.size() > 0, qPrintable(job->title));
                keptSizes.insert(job->title, part.size());
            }
        }

        lay(clips(after));
        for (int seconds = 1; seconds <= 3; ++seconds) {
            routes[seconds].bytesPerSecond = 0;
            // A video the site dropped is no longer served.
            if (!after.contains(seconds)) {
                routes[seconds].status = 404;
                routes[seconds].body.clear();
            }
            m_server.addRoute(QStringLiteral("%1/s%2.mp4").arg(folder).arg(seconds), routes.value(seconds));
        }

        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);

        int delivered = 0;
        for (int i = 0; i < rows.size(); ++i) {
            // The listed rows keep the page's order of the analysis.
            const int seconds = expected.at(i);
            checkRow(*rows.at(i), seconds);
            if (QTest::currentTestFailed())
                return;
            if (seconds > 0)
                ++delivered;
            else if (kept)
                // What was kept of a video that left the page stays as it was.
                QCOMPARE(QFileInfo(QDir(rows.at(i)->tempFilePathSafe()).filePath(QStringLiteral("temp.mp4"))).size(),
                         keptSizes.value(rows.at(i)->title));
        }
        QCOMPARE(outputFiles().size(), delivered);
    }

    // A row is fetched from its entry as the analysis listed it while the
    // site serves what it holds: the format the row chose is fetched, the
    // page is not loaded again whatever a load would draw afresh (as signed,
    // expiring addresses carry), and two videos told apart by their query
    // alone stay apart, also when the page lists them the other way round at
    // the download.
    void rowKnownAcrossLoads_data()
    {
        // Each video's sources, by their addresses; "{fresh}" is a query
        // drawn for each address on each load of the page.
        QTest::addColumn<QStringList>("videos");
        QTest::addColumn<bool>("elements");      // <video> elements, else "og:video" tags (the first source)
        QTest::addColumn<bool>("reversed");      // listed the other way round at the download
        QTest::addColumn<QStringList>("chosen"); // each row's clip as it chose it: s<seconds>.<ext>

        QTest::newRow("video elements of a WebM and an MP4 each, a row takes the WebM")
            << QStringList{"/media/s1.webm /media/s1.mp4", "/media/s3.webm /media/s3.mp4"} << true << false
            << QStringList{"s1.webm", "s3.mp4"};
        QTest::newRow("video elements, a query new on every load")
            << QStringList{"/media/s1.mp4?{fresh}", "/media/s3.mp4?{fresh}"} << true << false
            << QStringList{"s1.mp4", "s3.mp4"};
        QTest::newRow("og:video, a query new on every load")
            << QStringList{"/media/s1.mp4?{fresh}", "/media/s3.mp4?{fresh}"} << false << false
            << QStringList{"s1.mp4", "s3.mp4"};
        QTest::newRow("video elements told apart by their query alone, new on every load, listed the other way round")
            << QStringList{"/media/clip.mp4?n=1&{fresh}", "/media/clip.mp4?n=3&{fresh}"} << true << true
            << QStringList{"s1.mp4", "s3.mp4"};
    }

    void rowKnownAcrossLoads()
    {
        QFETCH(QStringList, videos);
        QFETCH(bool, elements);
        QFETCH(bool, reversed);
        QFETCH(QStringList, chosen);

        const QString page = QStringLiteral("/loads%1.html")
                                 .arg(QString::fromLatin1(QTest::currentDataTag())
                                          .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))));
        auto order = std::make_shared<QStringList>(videos);
        auto loads = std::make_shared<QAtomicInt>(0);
        const QString base = m_server.baseUrl().toString();
        m_server.addHandler(page, [order, loads, elements, base](const LocalHttpServer::Request&) {
            // As a site that signs its addresses: each load draws a new
            // token for each address and a new time they expire at.
            const int load = loads->fetchAndAddOrdered(1) + 1;
            const auto fresh = [load](QString address) {
                return address.replace(QStringLiteral("{fresh}"),
                                       QStringLiteral("t=%1&e=%2")
                                           .arg(QRandomGenerator::global()->generate64(), 0, 16)
                                           .arg(1800000000 + load));
            };
            QString head, body;
            for (const QString& video : *order) {
                const QStringList sources = video.split(QLatin1Char(' '));
                if (!elements) {
                    head += QStringLiteral("<meta property=\"og:video\" content=\"%1\">").arg(base + fresh(sources.first()));
                    continue;
                }
                body += QStringLiteral("<video controls>");
                for (const QString& s : sources)
                    body += QStringLiteral("<source src=\"%1\" type=\"video/%2\">")
                                .arg(base + fresh(s), s.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('.'), -1));
                body += QStringLiteral("</video>");
            }
            return PageVideos::htmlPage(QStringLiteral("Loads"), body, head);
        });

        std::vector<std::unique_ptr<DownloadItem>> jobs = analyse(page, videos.size());
        QCOMPARE(int(jobs.size()), videos.size());
        QList<DownloadItem*> rows;
        for (int i = 0; i < videos.size(); ++i) {
            DownloadItem& job = *jobs.at(i);
            rows << &job;
            // The row's format, as the user picks it in the download list.
            const QString ext = chosen.at(i).section(QLatin1Char('.'), -1);
            int pick = -1;
            for (int k = 0; k < job.medias.size(); ++k)
                if (job.medias.at(k).srcExt == ext && !job.medias.at(k).forgeMediaForMp3)
                    pick = k;
            QVERIFY2(pick >= 0, qPrintable(job.title));
            QVERIFY(job.setChosenMediaIndex(pick));
        }
        if (reversed)
            std::reverse(order->begin(), order->end());

        const int loadsAtTheAnalysis = loads->loadAcquire();
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        QCOMPARE(loads->loadAcquire(), loadsAtTheAnalysis);

        for (int i = 0; i < rows.size(); ++i) {
            const QString clip = chosen.at(i);
            checkRow(*rows.at(i), clip.mid(1, 1).toInt(), clip.section(QLatin1Char('.'), -1));
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(outputFiles().size(), rows.size());
    }
};

QTEST_GUILESS_MAIN(TstSeveralVideosE2E)
#include "tst_severalvideos_e2e.moc"
