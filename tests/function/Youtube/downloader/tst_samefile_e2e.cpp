// A part that came of a row is gone on from only where the site shows the
// same file: the whole length its first transfer was told, and the bytes
// just before where the part ends; never from another file that holds the
// same bytes there, as a video and a preview cut from it by stream copy do.
// What came of a row that cannot go on stays as it was. With Debian's
// yt-dlp and ffmpeg against clips the test makes and serves on 127.0.0.1,
// the program quitting while rows hold parts and the site then refusing
// what it signed before.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageVideos.h"
#include "ServedRequests.h"
#include "../QueuedSpy.h"

#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/Downloader/DownloadingWriter.h"
#include "function/Youtube/private/Downloader/KeptBytes.h"
#include "function/Youtube/private/Downloader/PageLooks.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>
#include <vector>

static const int kWaitMs = Waits::ms(240000);
// The analysis of a page of many videos, and their rows.
static const int kManyWaitMs = Waits::ms(600000);
// A file whose server never answers once cost the check 20 s.
static constexpr int kSilentCost = 20000;

class TstSameFileE2E : public PageVideos::Test
{
    Q_OBJECT
private:
    QHash<QString, QByteArray> m_bytes;   // each clip (and filler) by its name

    // A page of <video> elements whose addresses the site signs for a time
    // window: "query" (".../c<k>.<ext>?exp=<window>&sig=<of both>"), or
    // "path" (".../w/<of both>.<ext>", an opaque path of the window); a
    // video left unsigned stays at ".../c<k>.<ext>?exp=0&sig=none". A window
    // ends when the site refuses what it signed before; "token" names each
    // file by a token drawn on every load (".../play.<ext>?tok=<drawn>").
    struct Site
    {
        QMutex lock;
        QString scheme;
        QStringList clips;                 // each video's clip, by its place at the analysis
        QList<int> order;                  // the videos the page lists now, in its order
        QSet<int> unsignedVideos;
        QSet<int> silent;                  // videos whose address never answers
        int era = 0;
        QHash<QString, std::pair<int, int>> given;   // video and era of each path or token
        // While parts are to be kept: a transfer from the first byte stops
        // sending after this many bytes, and one that goes on sends nothing.
        qint64 halfway = -1;
        bool logging = false;
        QStringList served;                // "<video> <Range>" of each request while logging
    };

    static QString signature(int video, int era) { return QString::number(qHash(QStringLiteral("%1/%2").arg(video).arg(era)), 16); }

    LocalHttpServer::Route clipRoute(Site& site, int video, const LocalHttpServer::Request& r) const
    {
        LocalHttpServer::Route route;
        const QByteArray range = r.header("Range");
        if (site.logging)
            site.served << QStringLiteral("%1 %2").arg(video).arg(QString::fromLatin1(range));
        if (site.silent.contains(video)) {
            route.stallBeforeHead = true;
            return route;
        }
        const QString clip = site.clips.at(video);
        route.headers.append(LocalHttpServer::Header("Content-Type", clip.endsWith(QLatin1String(".webm")) ? "video/webm"
                                                                                                         : "video/mp4"));
        route.body = m_bytes.value(clip);
        route.acceptRanges = true;
        if (site.halfway >= 0)
            route.stallAfterBytes = range.isEmpty() ? site.halfway : 0;
        return route;
    }

    std::shared_ptr<Site> serve(const QString& folder, const QString& scheme, const QStringList& clips)
    {
        auto site = std::make_shared<Site>();
        site->scheme = scheme;
        site->clips = clips;
        for (int k = 0; k < clips.size(); ++k)
            site->order << k;
        // A path or token the site gave in this window names the video.
        const LocalHttpServer::Handler byName = [this, site](const LocalHttpServer::Request& r) {
            QMutexLocker l(&site->lock);
            const QString name = PageVideos::drawnName(r, site->scheme == QLatin1String("token"));
            const auto given = site->given.constFind(name);
            if (given == site->given.constEnd() || given->second != site->era)
                return PageVideos::refused();
            return clipRoute(*site, given->first, r);
        };
        m_server.addHandler(folder + QStringLiteral("/play.mp4"), byName);
        for (int k = 0; k < clips.size(); ++k)
            m_server.addHandler(folder + QStringLiteral("/c%1.%2").arg(k).arg(QFileInfo(clips.at(k)).suffix()),
                                [this, site, k](const LocalHttpServer::Request& r) {
                                    QMutexLocker l(&site->lock);
                                    const bool own = site->unsignedVideos.contains(k)
                                                         ? r.query(QStringLiteral("exp")) == QLatin1String("0")
                                                               && r.query(QStringLiteral("sig")) == QLatin1String("none")
                                                         : r.query(QStringLiteral("exp")) == QString::number(1000 + site->era)
                                                               && r.query(QStringLiteral("sig")) == signature(k, site->era);
                                    if (!own || !site->order.contains(k))
                                        return PageVideos::refused();
                                    return clipRoute(*site, k, r);
                                });
        LocalHttpServer* server = &m_server;
        const QString base = m_server.baseUrl().toString() + folder;
        m_server.addHandler(folder + QStringLiteral(".html"), [site, base, folder, server, byName](const LocalHttpServer::Request&) {
            QMutexLocker l(&site->lock);
            QString body;
            for (const int k : qAsConst(site->order)) {
                const QString ext = QFileInfo(site->clips.at(k)).suffix();
                QString address;
                if (site->scheme == QLatin1String("token")) {
                    const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
                    site->given.insert(token, {k, site->era});
                    address = QStringLiteral("/play.mp4?tok=%1").arg(token);
                } else if (site->scheme == QLatin1String("path")) {
                    const QString name = signature(k, site->era) + QLatin1Char('.') + ext;
                    address = QStringLiteral("/w/") + name;
                    if (!site->given.contains(name))
                        server->addHandler(folder + address, byName);
                    site->given.insert(name, {k, site->era});
                } else if (site->unsignedVideos.contains(k)) {
                    address = QStringLiteral("/c%1.%2?exp=0&sig=none").arg(k).arg(ext);
                } else {
                    address = QStringLiteral("/c%1.%2?exp=%3&sig=%4").arg(k).arg(ext).arg(1000 + site->era).arg(signature(k, site->era));
                }
                body += QStringLiteral("<video controls><source src=\"%1%2\" type=\"video/%3\"></video>").arg(base, address, ext);
            }
            return PageVideos::htmlPage(QStringLiteral("Same file"), body);
        });
        return site;
    }

    static QString folderOf(const char* what)
    {
        return QStringLiteral("/%1%2").arg(QLatin1String(what)).arg(qHash(QString::fromLatin1(QTest::currentDataTag())));
    }

    // The part in the row's temp folder, as the downloader names it.
    static QString keptFile(const DownloadItem& job)
    {
        const DownloadMedia* m = job.chosenMedia();
        return QDir(job.tempFilePathSafe()).filePath(QStringLiteral("temp.") + (m ? m->srcExt : QString()));
    }

    // Runs rows until each holds at least least bytes of its clip, which
    // the site sends only so far, then quits as the program does.
    void keepParts(QList<DownloadItem*>* rows, Site& site, qint64 halfway, qint64 least, QList<DownloadItem>* listed)
    {
        {
            QMutexLocker l(&site.lock);
            site.halfway = halfway;
        }
        PageVideos::keptAcrossAQuit(
            rows,
            [&] {
                for (DownloadItem* row : qAsConst(*rows))
                    if (row->tempFilePathSafe().isEmpty() || QFileInfo(keptFile(*row)).size() < least)
                        return false;
                return true;
            },
            kWaitMs, listed);
        QMutexLocker l(&site.lock);
        site.halfway = -1;
    }

    // Makes a clip of four seconds (of noise, so that a second is some
    // hundred KB, as a site's are), and one cut from it by stream copy to
    // half its length, each written by the same muxer: the same bytes at
    // the same places for the first half.
    bool makeFullAndCut(const QString& ext)
    {
        const QString folder = m_clips.folder();
        QStringList encode{"-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x240:rate=%1").arg(PageVideos::kFps),
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "4", "-vf",
                           "noise=alls=30:allf=t", "-b:v", "2M", "-g", QString::number(PageVideos::kFps)};
        if (ext == QLatin1String("mp4"))
            encode << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-c:a" << "aac" << "-b:a" << "64k";
        else
            encode << "-c:v" << "libvpx" << "-deadline" << "realtime" << "-c:a" << "libopus";
        encode << QStringLiteral("source.") + ext;
        return EngineTestEnv::ffmpeg(encode, folder)
               && EngineTestEnv::ffmpeg({"-i", QStringLiteral("source.") + ext, "-c", "copy", QStringLiteral("full.") + ext}, folder)
               && EngineTestEnv::ffmpeg({"-i", QStringLiteral("source.") + ext, "-t", "2", "-c", "copy", QStringLiteral("cut.") + ext},
                                        folder);
    }

    // Makes v1.mp4 ... v<count>.mp4, two seconds of noise each, every one
    // of its own height: a row that took another's clip shows in its
    // picture.
    bool makeNoisyClips(int count)
    {
        for (int k = 1; k <= count; ++k)
            if (!EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", QStringLiteral("testsrc=size=320x%1:rate=%2").arg(200 + 2 * k).arg(PageVideos::kFps),
                                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "2", "-vf",
                                        "noise=alls=30:allf=t", "-c:v", "libx264", "-preset", "ultrafast", "-g",
                                        QString::number(PageVideos::kFps), "-c:a", "aac", "-b:a", "64k",
                                        QStringLiteral("v%1.mp4").arg(k)},
                                       m_clips.folder()))
                return false;
        return true;
    }

    bool readClip(const QString& name)
    {
        QFile f(m_clips.path(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        m_bytes.insert(name, f.readAll());
        return true;
    }

private slots:
    void initTestCase()
    {
        PAGE_VIDEOS_SET_UP(m_root, &m_f, &m_clips);
        QVERIFY(makeFullAndCut(QStringLiteral("mp4")));
        QVERIFY(makeFullAndCut(QStringLiteral("webm")));
        QVERIFY(makeNoisyClips(5));
        for (const char* name : {"full.mp4", "cut.mp4", "full.webm", "cut.webm", "v1.mp4", "v2.mp4", "v3.mp4",
                                "v4.mp4", "v5.mp4"})
            QVERIFY(readClip(QLatin1String(name)));
        // Of the full clip and its cut, the cut is the full's byte for byte
        // up to near its end: a part of either kept there ends in the same
        // bytes, past what a row once compared.
        for (const char* ext : {"mp4", "webm"}) {
            const QByteArray full = m_bytes.value(QStringLiteral("full.%1").arg(QLatin1String(ext)));
            const QByteArray cut = m_bytes.value(QStringLiteral("cut.%1").arg(QLatin1String(ext)));
            const int from = 4 * 1024, to = cut.size() * 8 / 10;
            QVERIFY2(full.size() > cut.size() && to / 2 > 96 * 1024 && full.mid(from, to - from) == cut.mid(from, to - from),
                     ext);
        }
        // Fillers of a page of many videos, each of a length of its own.
        for (int k = 1; k <= 200; ++k)
            m_bytes.insert(QStringLiteral("f%1.mp4").arg(k), m_bytes.value(QStringLiteral("v1.mp4")).left(8 * 1024 + 97 * k));
        PageLooks::setRetryPauseForTesting(200);
        QVERIFY(m_server.start(true));
    }

    void init() { PageVideos::emptyOutputs(m_f); }

    void cleanup() { PageVideos::noneLeftOver(m_root.path()); }

    // Rows with a part kept each, the site then refusing what it signed
    // before (the page reversed, or not): each row goes on from its byte
    // at its own video's new address, found by its file's length and its
    // bytes, never from another file that ends the part in the same bytes,
    // and what came of a row is never removed. The check costs about one
    // look: each file asked once for its length, a stretch only of those
    // of a part's own length; and a file that never answers cannot tell,
    // for a while only.
    void partGoesOnOnlyFromItsOwnFile_data()
    {
        QTest::addColumn<QStringList>("clips");       // each video's, in the page's order at the analysis
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QList<int>>("unsignedVideos");
        QTest::addColumn<QList<int>>("kept");         // the rows with a part kept, by their video
        QTest::addColumn<bool>("reversed");           // the page lists its videos the other way round after
        QTest::addColumn<QList<int>>("silent");       // videos whose address never answers after

        QTest::newRow("a full MP4 and one cut from it, parts kept where both are equal, the page reversed")
            << QStringList{"full.mp4", "cut.mp4"} << "path" << QList<int>{} << QList<int>{0, 1} << true << QList<int>{};
        QTest::newRow("a full WebM and one cut from it, parts kept where both are equal, the page reversed")
            << QStringList{"full.webm", "cut.webm"} << "path" << QList<int>{} << QList<int>{0, 1} << true << QList<int>{};
        QTest::newRow("signed for a time window beside one whose keys stay the same")
            << QStringList{"v1.mp4", "v2.mp4"} << "query" << QList<int>{1} << QList<int>{0} << false << QList<int>{};
        QStringList many;
        QList<int> rows;
        for (int k = 0; k < 200; ++k) {
            if (k % 50 == 49 || k == 0) {
                rows << k;
                many << QStringLiteral("v%1.mp4").arg(rows.size());
            } else {
                many << QStringLiteral("f%1.mp4").arg(k);
            }
        }
        QTest::newRow("200 videos at opaque paths of a window, the page reversed, five parts kept")
            << many << "path" << QList<int>{} << rows << true << QList<int>{};
        QStringList silentPage{"v1.mp4"};
        QList<int> silent;
        for (int k = 1; k <= 12; ++k) {
            silentPage << QStringLiteral("f%1.mp4").arg(k);
            silent << k;
        }
        QTest::newRow("twelve files that never answer before its own")
            << silentPage << "path" << QList<int>{} << QList<int>{0} << true << silent;
    }

    void partGoesOnOnlyFromItsOwnFile()
    {
        QFETCH(QStringList, clips);
        QFETCH(QString, scheme);
        QFETCH(QList<int>, unsignedVideos);
        QFETCH(QList<int>, kept);
        QFETCH(bool, reversed);
        QFETCH(QList<int>, silent);

        const QString folder = folderOf("same");
        const std::shared_ptr<Site> site = serve(folder, scheme, clips);
        {
            QMutexLocker l(&site->lock);
            site->unsignedVideos = QSet<int>(unsignedVideos.cbegin(), unsignedVideos.cend());
        }
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), clips.size(), kManyWaitMs);
        QCOMPARE(int(jobs.size()), clips.size());
        QList<DownloadItem*> rows;
        qint64 smallest = std::numeric_limits<qint64>::max();
        for (const int k : qAsConst(kept)) {
            rows << jobs.at(k).get();
            smallest = qMin<qint64>(smallest, m_bytes.value(clips.at(k)).size());
        }
        // Each part ends inside the half a clip shares with its cut (the
        // downloader writes what it read in blocks that double, so at least
        // half of what was sent), and past the 64 KiB that were all a row
        // once compared.
        const qint64 halfway = smallest * 8 / 10;
        QList<DownloadItem> listed;
        keepParts(&rows, *site, halfway, halfway * 4 / 10, &listed);
        if (QTest::currentTestFailed())
            return;
        QList<qint64> keptSizes;
        for (const DownloadItem* row : qAsConst(rows))
            keptSizes << QFileInfo(keptFile(*row)).size();
        {
            QMutexLocker l(&site->lock);
            ++site->era;
            if (reversed)
                std::reverse(site->order.begin(), site->order.end());
            site->silent = QSet<int>(silent.cbegin(), silent.cend());
            site->served.clear();
            site->logging = true;
        }

        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QElapsedTimer took;
        took.start();
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kManyWaitMs);
        // A file that never answers holds the check a while, not a while for
        // each such file.
        if (!silent.isEmpty())
            QVERIFY2(took.elapsed() < Waits::below(60000, silent.size() * kSilentCost),
                     qPrintable(QString::number(took.elapsed())));

        QMutexLocker l(&site->lock);
        int lengths = 0, stretches = 0;
        qint64 asked = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const DownloadItem& job = *rows.at(i);
            const int video = kept.at(i);
            m_clips.check(job, clips.at(video));
            if (QTest::currentTestFailed())
                return;
            // Gone on from its byte at its own video's new address, the
            // bytes before it asked again to compare.
            bool resumed = false;
            for (const QString& s : qAsConst(site->served)) {
                const QStringList f = s.split(QLatin1Char(' '));
                const QList<QString> bounds = f.value(1).mid(6).split(QLatin1Char('-'));
                resumed = resumed
                          || (f.at(0).toInt() == video && bounds.value(1).isEmpty()
                              && bounds.value(0).toLongLong() >= ServedRequests::resumeFrom(keptSizes.at(i))
                              && bounds.value(0).toLongLong() < keptSizes.at(i));
            }
            QVERIFY2(resumed, qPrintable(job.title + QStringLiteral(": ") + site->served.join(QLatin1String(", "))));
        }
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}).size(), rows.size());
        for (const QString& s : qAsConst(site->served)) {
            const int video = s.section(QLatin1Char(' '), 0, 0).toInt();
            const QString range = s.section(QLatin1Char(' '), 1);
            const QList<QString> bounds = range.mid(6).split(QLatin1Char('-'));
            if (range == QLatin1String("bytes=0-0")) {
                ++lengths;
                asked += 1;
            } else if (!range.isEmpty() && !bounds.value(1).isEmpty()) {
                ++stretches;
                asked += bounds.value(1).toLongLong() - bounds.value(0).toLongLong() + 1;
            } else {
                // What the downloader fetched is each row's own clip alone.
                QVERIFY2(kept.contains(video), qPrintable(s));
            }
        }
        // About what a look costs: N + 4k asks, k x 128 KiB + N x 4 KiB.
        const int n = clips.size(), k = kept.size();
        QVERIFY2(lengths + stretches <= n + KeptBytes::kStretchesAsked * k && lengths > 0,
                 qPrintable(QStringLiteral("%1 lengths and %2 stretches asked of %3 videos for %4 parts")
                                .arg(lengths).arg(stretches).arg(n).arg(k)));
        QVERIFY2(asked <= k * KeptBytes::kStretchesInAll + n * 4096,
                 qPrintable(QStringLiteral("%1 bytes asked of %2 videos for %3 parts").arg(asked).arg(n).arg(k)));
        qInfo() << "the check asked" << lengths << "lengths and" << stretches << "stretches," << asked << "bytes, of"
                << n << "videos for" << k << "parts";
    }

    // A page of one video is fetched from the page; its clip changed under
    // new tokens after a part of the old one came: the part stays as it
    // was, and the row says the page changed, never going on from the new
    // clip's bytes.
    void onePageVideoChangedUnderNewTokens()
    {
        const QString folder = QStringLiteral("/onevideo");
        const std::shared_ptr<Site> site = serve(folder, QStringLiteral("token"), {QStringLiteral("full.mp4")});
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), 1, kWaitMs);
        QCOMPARE(int(jobs.size()), 1);
        QList<DownloadItem*> rows{jobs.front().get()};
        QCOMPARE(rows.first()->playlistIndex, 0);
        const qint64 halfway = m_bytes.value(QStringLiteral("full.mp4")).size() / 3;
        QList<DownloadItem> listed;
        keepParts(&rows, *site, halfway, halfway / 3, &listed);
        if (QTest::currentTestFailed())
            return;
        const qint64 keptSize = QFileInfo(keptFile(*rows.first())).size();
        {
            QMutexLocker l(&site->lock);
            ++site->era;
            site->clips = QStringList{QStringLiteral("cut.mp4")};
        }
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        m_clips.check(*rows.first(), PageVideos::kChanged);
        QCOMPARE(rows.first()->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(QFileInfo(keptFile(*rows.first())).size(), keptSize);
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}), QStringList());
    }

    // The site serves the same file (its length, and the bytes before the
    // part's end), but damaged after it: the file does not read once the
    // resume's bytes came. Which side of the resume holds the fault
    // nothing tells: it is cut back to where the resume began, and what
    // came before stays; the row says the file is damaged.
    void damagedAfterAResumeCutBackToWhatCame()
    {
        const QString folder = QStringLiteral("/damaged");
        QByteArray damaged = m_bytes.value(QStringLiteral("full.mp4"));
        // The index at its end (the clip keeps it there) and the last
        // packets before it.
        const int from = damaged.size() * 9 / 10;
        for (int i = from; i < damaged.size(); ++i)
            damaged[i] = char(0x5a ^ (i & 0xff));
        m_bytes.insert(QStringLiteral("damaged.mp4"), damaged);
        const std::shared_ptr<Site> site = serve(folder, QStringLiteral("token"), {QStringLiteral("full.mp4")});
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), 1, kWaitMs);
        QCOMPARE(int(jobs.size()), 1);
        QList<DownloadItem*> rows{jobs.front().get()};
        const qint64 halfway = damaged.size() / 3;
        QList<DownloadItem> listed;
        keepParts(&rows, *site, halfway, halfway / 3, &listed);
        if (QTest::currentTestFailed())
            return;
        const QString part = keptFile(*rows.first());
        const qint64 keptSize = QFileInfo(part).size();
        QVERIFY(keptSize < from);
        QFile kept(part);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray came = kept.readAll();
        kept.close();
        {
            QMutexLocker l(&site->lock);
            site->clips = QStringList{QStringLiteral("damaged.mp4")};
        }
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add(rows));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        const DownloadItem& row = *rows.first();
        QCOMPARE(row.resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(row.runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::Damaged));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), came);
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}), QStringList());
    }

    // A row whose entry and page the list of unfinished downloads lost
    // knows only its own addresses; its video was taken down from a page
    // that names its files by tokens drawn on every load: the one video
    // the page lists is another row's, and the row takes none.
    void rowKnowingOnlyItsAddressesTakesNoOther()
    {
        const QString folder = QStringLiteral("/entrylost");
        const std::shared_ptr<Site> site =
            serve(folder, QStringLiteral("token"), {QStringLiteral("v1.mp4"), QStringLiteral("v2.mp4")});
        std::vector<std::unique_ptr<DownloadItem>> jobs =
            PageVideos::analyse(m_server.url(folder + QStringLiteral(".html")).toString(), 2, kWaitMs);
        QCOMPARE(int(jobs.size()), 2);
        QVERIFY(!jobs.front()->entryJson.isEmpty());
        QVERIFY(DownloadingStore::write({jobs.front().get()}));
        const QString entries = DownloadingWriter::keptFolder(DownloadingStore::filePath());
        const QStringList files = QDir(entries).entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString& f : files)
            QVERIFY(QFile::remove(QDir(entries).filePath(f)));
        QList<DownloadItem> listed;
        {
            DownloadingStore store;
            listed = store.read();
        }
        QVERIFY(DownloadingStore::write({}));
        QCOMPARE(listed.size(), 1);
        DownloadItem& row = listed.first();
        QVERIFY(row.entryJson.isEmpty() && !row.pageEntries && !row.entryAddresses.isEmpty());
        {
            QMutexLocker l(&site->lock);
            ++site->era;
            site->order = {1};
            site->logging = true;
        }
        DownloadThread dt;
        QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({&row}));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), kWaitMs);
        m_clips.check(row, PageVideos::kChanged);
        QCOMPARE(PageVideos::outputFiles({m_f.video, m_f.music}), QStringList());
        QMutexLocker l(&site->lock);
        QVERIFY2(site->served.isEmpty(), qPrintable(site->served.join(QLatin1String(", "))));
    }
};

QTEST_GUILESS_MAIN(TstSameFileE2E)
#include "tst_samefile_e2e.moc"
