// The whole engine through Youtube::instance(), with no window: the real
// downloader (Debian's yt-dlp through our launcher) and ffmpeg, against
// media this test makes and serves on 127.0.0.1.

#include "AvTestMedia.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "../QueuedSpy.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "platform/ProcessTree.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QtTest>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Makes the parent folders, then writes data over any old content; a failed open fails the test
// and returns from this helper only.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Every regular file below folder, sorted for a stable order.
QStringList filesUnder(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

// Our own children, which the engine starts each as the leader of a
// process group.
QList<qint64> childGroups()
{
    QList<qint64> out;
    const qint64 self = getpid();
    // Each numeric entry of /proc is a process; its stat line is read after the last ')' because
    // the command name in parentheses may itself hold spaces or ')'. For "812 (yt dlp) S 640 ...",
    // the fields are "S", "640" and so on: field 0 is the state and field 1 the parent pid.
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool isPid = false;
        const qint64 pid = e.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = f.readAll();
        const int close = s.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = s.mid(close + 2).split(' ');
        // Zombies are left out, so only children still running count; the pids found are this
        // test's direct children.
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1).toLongLong() == self)
            out << pid;
    }
    return out;
}

} // namespace

class TestEngineE2E : public QObject
{
    Q_OBJECT
private:
    // The engine's folder, where the settings point it; the fake interpreter of singleClipInOneRun
    // and its run log go here too.
    QTemporaryDir m_engine;
    // Nothing empties this folder between tests, so files of earlier tests stay beside the new
    // ones.
    QTemporaryDir m_output;
    LocalHttpServer m_server;

    QString url(const QString& path) const { return m_server.url(path).toString(); }
    Youtube* yt() const { return Youtube::instance(); }

    // Analyses a one-page address to its end; the row list of its items.
    void analyse(const QString& address, YoutubeList* items)
    {
        // The spy is made before the call, and the count is checked before waiting, so a finish
        // that came during initAnalyser is not waited for again.
        QSignalSpy finished(yt(), &Youtube::doAnalyseFinished);
        QCOMPARE(yt()->initAnalyser(address), YtbNoError);
        QVERIFY(finished.count() > 0 || finished.wait(Waits::ms(90000)));
        YoutubeList lists;
        // Read with -1, the top level must hold exactly one row, the single address; the rows
        // under row 0 are then copied into *items. A failed check here ends only this helper, and
        // the caller's own checks then fail on the empty list.
        yt()->lists(lists, 0, -1);
        QCOMPARE(lists.items.size(), 1);
        yt()->lists(*items, 0, 0);
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_engine.isValid() && m_output.isValid());
        SettingsStore* s = SettingsStore::instance();
        s->setValue("youtube/path", SettingsStore::toStoredPath(m_engine.path()));
        s->setValue("youtube/download", SettingsStore::toStoredPath(m_output.path()));
        s->setValue("youtube/cookies", QString());
        s->setValue("proxy/enabled", QString());
        QVERIFY(DownloaderProgram::ensureLauncher());

        const QString dir = AvTestMedia::folder();
        // Empty paths mean the media could not be made; the feed test needs both clips and the
        // English WebVTT track of the first.
        QVERIFY(!AvTestMedia::siteClip("one").isEmpty());
        QVERIFY(!AvTestMedia::siteClip("two").isEmpty());
        QVERIFY(!AvTestMedia::webVtt("one.en.vtt", "Hello from the first clip").isEmpty());

        QVERIFY(m_server.start(true));
        m_server.serveFolder("/media", dir);
        // Only page 1 has a subtitle track, so only the first clip should get an embedded
        // subtitle.
        m_server.addFile("/page1.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>First clip</title></head><body>"
                                        "<video controls><source src=\"%1\" type=\"video/mp4\">"
                                        "<track kind=\"subtitles\" srclang=\"en\" label=\"English\" src=\"%2\">"
                                        "</video></body></html>")
                             .arg(url("/media/one.mp4"), url("/media/one.en.vtt"))
                             .toUtf8(),
                         "text/html");
        m_server.addFile("/page2.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Second clip</title></head><body>"
                                        "<video controls src=\"%1\"></video></body></html>")
                             .arg(url("/media/two.mp4"))
                             .toUtf8(),
                         "text/html");
        m_server.addFile("/plain.html", "<!DOCTYPE html><html><head><title>Nothing</title></head>"
                                        "<body><p>No media here.</p></body></html>", "text/html");
        // The feed links the two pages in order, so its analysis gives two items, "First clip"
        // then "Second clip".
        m_server.addFile("/feed.xml",
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                                        "<title>Local feed</title><link>%1</link><description>two clips</description>"
                                        "<item><title>First clip</title><link>%2</link><guid>%2</guid></item>"
                                        "<item><title>Second clip</title><link>%3</link><guid>%3</guid></item>"
                                        "</channel></rss>\n")
                             .arg(url("/"), url("/page1.html"), url("/page2.html"))
                             .toUtf8(),
                         "application/rss+xml");

        // One height in two containers beside a larger MP4.
        const QString quality = m_engine.filePath("quality");
        QVERIFY(QDir().mkpath(quality));
        // Shared inputs of the two 120-line files: a 160x120 test pattern with a tone, both cut to
        // one second by -shortest.
        const QStringList source{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=1", "-f", "lavfi",
                                 "-i", "sine=f=440:d=1", "-shortest"};
        // The larger 320x240 MP4, which the page labels 240.
        QVERIFY(EngineTestEnv::ffmpeg(QStringList{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=1",
                                                  "-f", "lavfi", "-i", "sine=f=440:d=1", "-shortest", "-c:v",
                                                  "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "240.mp4"},
                                      quality));
        QVERIFY(EngineTestEnv::ffmpeg(source + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                                                           "120.mp4"},
                                      quality));
        // The same 120-line picture as VP9 with Opus in WebM, so that one height is offered in two
        // containers.
        QVERIFY(EngineTestEnv::ffmpeg(source + QStringList{"-c:v", "libvpx-vp9", "-c:a", "libopus", "120.webm"},
                                      quality));
        m_server.serveFolder("/quality", quality);
        m_server.addFile("/quality.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Quality Page</title></head><body>"
                                        "<video controls>"
                                        "<source src=\"%1\" type=\"video/mp4\" res=\"240\" label=\"240p\">"
                                        "<source src=\"%2\" type=\"video/mp4\" res=\"120\" label=\"120p mp4\">"
                                        "<source src=\"%3\" type=\"video/webm\" res=\"120\" label=\"120p webm\">"
                                        "</video></body></html>")
                             .arg(url("/quality/240.mp4"), url("/quality/120.mp4"), url("/quality/120.webm"))
                             .toUtf8(),
                         "text/html");

        // A large clip served slowly, for stopping downloads midway.
        LocalHttpServer::Route slow;
        // 64 MiB at 128 KiB/s takes 512 s to serve whole, so the download is still running when
        // the stop test ends it; ranges are accepted.
        slow.generatedBodySize = 64 * 1024 * 1024;
        slow.bytesPerSecond = 128 * 1024;
        slow.acceptRanges = true;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_server.addRoute("/slow/big.mp4", slow);
        m_server.addFile("/slowpage.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Slow clip</title></head><body>"
                                        "<video controls src=\"%1\"></video></body></html>")
                             .arg(url("/slow/big.mp4"))
                             .toUtf8(),
                         "text/html");
    }

    void feedToFiles()
    {
        // Made before the analysis so that the subtitle list sent later is caught.
        QSignalSpy info(yt(), &Youtube::doListInfoRefresh);
        YoutubeList items;
        analyse(url("/feed.xml"), &items);
        // A feed gives an item-level list, with one row per feed item in feed order.
        QCOMPARE(items.type, YtbItemsLevel);
        QCOMPARE(items.items.size(), 2);
        QVERIFY(items.items.at(0).title.startsWith("First clip"));
        QVERIFY(items.items.at(1).title.startsWith("Second clip"));
        QCOMPARE(items.items.at(0).checkState, 2);
        QCOMPARE(items.items.at(0).status, int(YtbNoError));

        YoutubeList formats;
        yt()->lists(formats, 1, 0);
        QCOMPARE(formats.type, YtbFormatsLevel);
        QVERIFY(!formats.items.isEmpty());

        // The subtitle languages of the first clip.
        yt()->searchSubtitles();
        // The languages of the most recent info signal; empty until one has come, which the timed
        // check below waits for.
        auto languages = [&] {
            return info.isEmpty() ? QList<SubLang>() : info.last().at(0).value<YoutubeMediaListInfo>().subLangs;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!languages().isEmpty(), Waits::ms(60000));
        int en = -1;
        // The index of "en" in that list; setSubLangChecked takes the index, not the name.
        for (int i = 0; i < languages().size(); ++i)
            if (languages().at(i).name == QLatin1String("en"))
                en = i;
        QVERIFY2(en >= 0, "no \"en\" subtitle found");
        yt()->setSubLangChecked(en, true);

        const QList<DownloadItem> selected = yt()->selectedDownloadItems();
        QCOMPARE(selected.size(), 2);
        // The jobs are held in the vector for the whole download, and their raw pointers are
        // passed to startDownload.
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> pointers;
        for (const DownloadItem& s : selected) {
            jobs.push_back(std::make_unique<DownloadItem>(s));
            pointers << jobs.back().get();
        }
        QVERIFY(jobs.at(0)->subtitles.contains("en"));
        // Only the first page had a track, so the second job has no subtitle even though "en" was
        // checked.
        QVERIFY(jobs.at(1)->subtitles.isEmpty());

        QSignalSpy done(yt(), &Youtube::doDownloadFinished);
        QVERIFY(yt()->startDownload(pointers));
        QVERIFY(done.wait(Waits::ms(120000)));
        // One finish signal covers both jobs of the batch.
        QCOMPARE(done.count(), 1);
        QStringList succeeded = done.first().at(0).toStringList();
        // Sorted, so that the check does not depend on which job ended first.
        succeeded.sort();
        QCOMPARE(succeeded.size(), 2);
        QVERIFY(succeeded.at(0).startsWith("First clip"));
        QVERIFY(succeeded.at(1).startsWith("Second clip"));
        QCOMPARE(done.first().at(1).toStringList(), QStringList());

        const QStringList files = filesUnder(m_output.path());
        QString first;
        QString second;
        // Files are matched by title prefix, because nothing clears the output folder between
        // tests.
        for (const QString& f : files) {
            const QString name = QFileInfo(f).fileName();
            if (name.startsWith("First clip"))
                first = f;
            else if (name.startsWith("Second clip"))
                second = f;
        }
        QVERIFY2(!first.isEmpty() && !second.isEmpty(), qPrintable(files.join(", ")));
        const QStringList firstStreams = EngineTestEnv::ffprobe(first).codecTypes;
        // The chosen subtitle must be inside the first clip's file, and the second file must have
        // none.
        QVERIFY2(firstStreams.contains("video") && firstStreams.contains("subtitle"), qPrintable(firstStreams.join(",")));
        const QStringList secondStreams = EngineTestEnv::ffprobe(second).codecTypes;
        QVERIFY2(secondStreams.contains("video") && !secondStreams.contains("subtitle"), qPrintable(secondStreams.join(",")));
    }

    void pickedContainerIsTheFile_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("formatName");   // as ffprobe names the container
        QTest::addColumn<QStringList>("codecs");

        // Codec names in the order ffprobe lists the streams: video first, then audio.
        QTest::newRow("mp4") << "mp4" << "mov,mp4,m4a,3gp,3g2,mj2" << QStringList{"h264", "aac"};
        QTest::newRow("webm") << "webm" << "matroska,webm" << QStringList{"vp9", "opus"};
    }

    void pickedContainerIsTheFile()
    {
        QFETCH(QString, ext);
        QFETCH(QString, formatName);
        QFETCH(QStringList, codecs);

        YoutubeList items;
        analyse(url("/quality.html"), &items);
        YoutubeList formats;
        yt()->lists(formats, 1, 0);
        int picked = -1;
        for (int i = 0; i < formats.items.size(); ++i) {
            const YoutubeItem& f = formats.items.at(i);
            // A row of the wanted container whose resolution names 120; if several match, the last
            // one is picked.
            if (f.ext.compare(ext, Qt::CaseInsensitive) == 0 && f.resolution.contains(QLatin1String("120")))
                picked = i;
        }
        QVERIFY2(picked >= 0, qPrintable(QStringLiteral("no 120p %1 row").arg(ext)));
        yt()->setChecked(2, picked, true);

        const QList<DownloadItem> selected = yt()->selectedDownloadItems();
        QCOMPARE(selected.size(), 1);
        auto job = std::make_unique<DownloadItem>(selected.first());
        QSignalSpy done(yt(), &Youtube::doDownloadFinished);
        QVERIFY(yt()->startDownload({job.get()}));
        QVERIFY(done.wait(Waits::ms(120000)));
        QCOMPARE(done.first().at(1).toStringList(), QStringList());

        QString file;
        // Matched by title and suffix, since other tests leave their files here; the guard below
        // removes the file so that outputs do not pile up.
        for (const QString& f : filesUnder(m_output.path()))
            if (QFileInfo(f).fileName().startsWith(QLatin1String("Quality Page")) && QFileInfo(f).suffix() == ext)
                file = f;
        QVERIFY2(!file.isEmpty(), qPrintable(filesUnder(m_output.path()).join(", ")));
        const auto cleanup = qScopeGuard([&] { QFile::remove(file); });
        QProcess probe;
        probe.start("/usr/bin/ffprobe", {"-v", "error", "-print_format", "json", "-show_streams", "-show_format", file});
        QVERIFY(probe.waitForFinished(Waits::ms(30000)));
        const QJsonObject o = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
        QCOMPARE(o.value("format").toObject().value("format_name").toString(), formatName);
        QStringList found;
        int height = 0;
        // The stream codecs in order, and the height of the video stream; 120 rather than 240
        // shows that the picked row, not the larger file, was fetched.
        for (const QJsonValue& v : o.value("streams").toArray()) {
            found << v.toObject().value("codec_name").toString();
            if (v.toObject().value("codec_type").toString() == QLatin1String("video"))
                height = v.toObject().value("height").toInt();
        }
        QCOMPARE(found, codecs);
        QCOMPARE(height, 120);
    }

    void singleClipInOneRun()
    {
        // An interpreter in the engine folder is taken before the system's;
        // this one notes each run of the downloader and hands it on.
        const QString bin = m_engine.filePath("python/bin");
        const QString runs = m_engine.filePath("runs.txt");
        QVERIFY(QDir().mkpath(bin));
        // The wrapper appends one line per start to runs.txt, then runs the system interpreter
        // with the same arguments.
        writeFile(bin + "/python3",
                  QStringLiteral("#!/bin/sh\necho run >> '%1'\nexec /usr/bin/python3 \"$@\"\n").arg(runs).toUtf8());
        QVERIFY(QFile::setPermissions(bin + "/python3", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Removing the whole python folder afterwards puts the system interpreter back for later
        // tests.
        const auto cleanup = qScopeGuard([&] { QDir(m_engine.filePath("python")).removeRecursively(); });
        // The downloader's program must now be the wrapper; otherwise the run count below would
        // mean nothing.
        QVERIFY(DownloaderProgram::program().startsWith(bin));

        YoutubeList items;
        analyse(url("/page2.html"), &items);
        QCOMPARE(items.items.size(), 1);
        const YoutubeItem& item = items.items.first();
        QVERIFY(item.title.startsWith("Second clip"));
        QCOMPARE(item.status, int(YtbNoError));
        QCOMPARE(item.checkState, 2);
        YoutubeList formats;
        yt()->lists(formats, 1, 0);
        QVERIFY(!formats.items.isEmpty());
        QFile log(runs);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The page run printed the clip whole: no second run for it.
        QCOMPARE(log.readAll().count('\n'), 1);
    }

    void addressWithoutMedia()
    {
        QSignalSpy finished(yt(), &Youtube::doAnalyseFinished);
        // The unsupported address is refused at once, yet its finish signal still comes, queued
        // after the return; the 100 ms pause then shows that it came only once.
        QCOMPARE(yt()->initAnalyser(url("/plain.html")), YtbUnsupportedUrl);
        QCOMPARE(finished.count(), 0);   // queued: it follows the return
        QVERIFY(finished.wait(Waits::ms(10000)));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    }

    void stopAllWaitsForEveryWorker()
    {
        YoutubeList items;
        analyse(url("/slowpage.html"), &items);
        QCOMPARE(items.items.size(), 1);
        const QList<DownloadItem> selected = yt()->selectedDownloadItems();
        QCOMPARE(selected.size(), 1);
        auto job = std::make_unique<DownloadItem>(selected.first());
        QueuedSpy progress(job.get(), &DownloadItem::doProgress);
        QVERIFY(yt()->startDownload({job.get()}));
        // The download is under way once the server has been asked for the clip.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount("/slow/big.mp4") > 0, Waits::ms(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!childGroups().isEmpty(), Waits::ms(10000));
        const QList<qint64> groups = childGroups();

        QElapsedTimer t;
        t.start();
        // With the slow route needing about 512 s, a return within 15 s shows the stop cut the
        // transfer short instead of waiting for it.
        QVERIFY(yt()->stopAllDownloads(false, true));
        // Returned only after every worker ended, with its children.
        DownloadThread* downloads = yt()->privatePart()->downloads();
        // After the return no worker may still run or be busy, and no noted process group may
        // still be alive.
        for (ItemDownloader* w : downloads->workers())
            QVERIFY(!w->isRunning() && !w->isBusy());
        for (qint64 g : groups)
            QVERIFY2(!ProcessTree::groupAlive(g), qPrintable(QString::number(g)));
        QVERIFY(t.elapsed() < Waits::ms(15000));
    }
};

QTEST_GUILESS_MAIN(TestEngineE2E)
#include "tst_engine_e2e.moc"
