// The proxy setting, read one way by every request of the program and of
// the programs it starts: a proxy of the test's own on 127.0.0.1, once as an
// HTTP proxy ("http://127.0.0.1") and once as a SOCKS5 proxy ("127.0.0.1"),
// before the media server, which tells proxied requests from direct ones.
// The real downloader and ffmpeg run against media the test makes.

#include "AvTestMedia.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "LoggingProxy.h"
#include "RunEnd.h"

#include "function/VersionCheck/private/Downloader.h"
#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "platform/Online.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QBuffer>
#include <QtTest>
#include <atomic>
#include <memory>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(120000);

// Lets QTest data columns and QFETCH carry LoggingProxy::Protocol values, as the http and socks5
// rows below do.
Q_DECLARE_METATYPE(LoggingProxy::Protocol)

class TestProxyE2E : public QObject
{
    Q_OBJECT
private:
    // Holds the folders made by EngineTestEnv::setUp for the whole test case, so its path must
    // stay valid until the last test ends.
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    // Serves the page, the media, the thumbnails and the JSON files, and logs each request with
    // its method, path and peer port, which arrivals and directRequests read to tell proxied
    // requests from direct ones.
    LocalHttpServer m_server;

    QString url(const QString& path) const { return m_server.url(path).toString(); }
    Youtube* yt() const { return Youtube::instance(); }

    void useProxy(const LoggingProxy& proxy)
    {
        EngineTestEnv::setSetting("proxy/enabled", "true");
        EngineTestEnv::setSetting("proxy/hostName", proxy.protocol() == LoggingProxy::Http
                                                         ? QStringLiteral("http://127.0.0.1")
                                                         : QStringLiteral("127.0.0.1"));
        EngineTestEnv::setSetting("proxy/port", QString::number(proxy.port()));
    }

    // The proxy started and set for the program, the site's log cleared.
    bool startAndUse(LoggingProxy& proxy)
    {
        // Returns before touching any setting when the proxy cannot start, so a failed start
        // leaves the earlier proxy setting as it was.
        if (!proxy.start())
            return false;
        useProxy(proxy);
        // The log is cleared after the setting changes, so requests from set-up or earlier rows
        // don't count for this row.
        m_server.clearRequests();
        return true;
    }

    // ffmpeg's web reader knows HTTP proxies only: what it fetches may run
    // behind an HTTP proxy and must fail behind a SOCKS5 one.
    static void runsBehindEachProxy()
    {
        // The two ffmpeg tests share these rows: the http row expects the run to succeed through
        // the proxy, the socks5 row expects it to fail.
        QTest::addColumn<LoggingProxy::Protocol>("protocol");
        QTest::addColumn<bool>("runs");
        QTest::newRow("http") << LoggingProxy::Http << true;
        QTest::newRow("socks5") << LoggingProxy::Socks5 << false;
    }

    // Requests the media server had for path: through the proxy and direct.
    QPair<int, int> arrivals(const LoggingProxy& proxy, const QString& path) const
    {
        // A request counts as proxied when its peer port is one the proxy used for an onward
        // connection; for example, with onwardPorts {40000}, a request from port 40000 adds to
        // through and one from port 40001 adds to direct.
        const QSet<quint16> proxied = proxy.onwardPorts();
        int through = 0;
        int direct = 0;
        for (const LocalHttpServer::Request& r : m_server.requests())
            if (r.path == path)
                ++(proxied.contains(r.peerPort) ? through : direct);
        return {through, direct};
    }

    // Lists each request that did not come from a proxy onward port as "METHOD path", such as "GET
    // /page.html", so a comparison against an empty list shows exactly what went to the server
    // directly.
    QStringList directRequests(const LoggingProxy& proxy) const
    {
        const QSet<quint16> proxied = proxy.onwardPorts();
        QStringList out;
        for (const LocalHttpServer::Request& r : m_server.requests())
            if (!proxied.contains(r.peerPort))
                out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
        return out;
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        // These variables could make child programs use a proxy other than the setting, or skip it
        // through no_proxy, so they are unset in this process and in the programs it starts.
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                              "ALL_PROXY", "NO_PROXY"})
            qunsetenv(v);
        // Makes Online report Online for the whole run, whatever the machine's network state.
        Online::setStateOverride([] { return Online::State::Online; });
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(DownloaderProgram::ensureLauncher());

        // The page below points at /media/proxied.mp4, which is served from AvTestMedia::folder().
        QVERIFY(!AvTestMedia::siteClip("proxied").isEmpty());
        QVERIFY(m_server.start(true));
        m_server.serveFolder("/media", AvTestMedia::folder());
        // The page embeds the clip's absolute URL on this same server, so fetching the clip during
        // the download is logged and checked too.
        m_server.addFile("/page.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Proxied clip</title></head><body>"
                                        "<video controls src=\"%1\"></video></body></html>")
                             .arg(url("/media/proxied.mp4"))
                             .toUtf8(),
                         "text/html");
        // A small PNG made in memory is served under two paths, one per protocol row, so each
        // row's arrival check counts only a fetch of its own path.
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        for (const char* p : {"/thumb-http.png", "/thumb-socks5.png"})
            m_server.addFile(QLatin1String(p), png, "image/png");
        m_server.addFile("/version.json", "{\"version\":\"1.0.0\"}", "application/json");
        // Only the arrival of this request is checked, not what the engine makes of its content.
        m_server.addFile("/engine/description.json", "{\"lastModif\":\"\"}", "application/json");
    }

    void cleanupTestCase()
    {
        EngineTestEnv::setSetting("proxy/enabled", "false");
        RunEnd::stopThumbnailWorker();
    }

    void everyRequestGoesThroughTheProxy_data()
    {
        QTest::addColumn<LoggingProxy::Protocol>("protocol");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("http") << LoggingProxy::Http << "/thumb-http.png";
        QTest::newRow("socks5") << LoggingProxy::Socks5 << "/thumb-socks5.png";
    }

    void everyRequestGoesThroughTheProxy()
    {
        QFETCH(LoggingProxy::Protocol, protocol);
        QFETCH(QString, thumbnail);
        LoggingProxy proxy(protocol);
        QVERIFY(startAndUse(proxy));
        // The guard turns the proxy off however the test ends, including when a QVERIFY fails and
        // returns early, so the next row starts without the proxy.
        const auto off = qScopeGuard([] { EngineTestEnv::setSetting("proxy/enabled", "false"); });

        // The analysis.
        QSignalSpy analysed(yt(), &Youtube::doAnalyseFinished);
        QCOMPARE(yt()->initAnalyser(url("/page.html")), YtbNoError);
        // The signal may already have fired before wait() is called; checking count first keeps
        // the test from waiting out the full timeout.
        QVERIFY(analysed.count() > 0 || analysed.wait(kWaitMs));
        YoutubeList items;
        yt()->lists(items, 0, 0);
        QCOMPARE(items.items.size(), 1);
        QCOMPARE(items.items.first().status, int(YtbNoError));
        QVERIFY(arrivals(proxy, "/page.html").first > 0);

        // The download.
        const QList<DownloadItem> selected = yt()->selectedDownloadItems();
        QCOMPARE(selected.size(), 1);
        // The job is a copy owned here, so it lives until the test returns, past the end of the
        // download.
        auto job = std::make_unique<DownloadItem>(selected.first());
        QSignalSpy done(yt(), &Youtube::doDownloadFinished);
        QVERIFY(yt()->startDownload({job.get()}));
        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(done.first().at(1).toStringList(), QStringList());
        QCOMPARE(done.first().at(0).toStringList().size(), 1);
        QVERIFY(arrivals(proxy, "/media/proxied.mp4").first > 0);

        // A thumbnail.
        ImageDownloader::instance()->getImage(url(thumbnail));
        QTRY_VERIFY_WITH_TIMEOUT(!ImageDownloader::instance()->getImage(url(thumbnail)).isNull(), kWaitMs);
        QVERIFY(arrivals(proxy, thumbnail).first > 0);

        // The program's update check.
        Downloader check;
        QSignalSpy checked(&check, &Downloader::doFinished);
        QVERIFY(check.download(QUrl(url("/version.json")), QStringLiteral("version")));
        QVERIFY(checked.count() > 0 || checked.wait(kWaitMs));
        QCOMPARE(checked.first().at(0).toByteArray(), QByteArray("{\"version\":\"1.0.0\"}"));
        QVERIFY(arrivals(proxy, "/version.json").first > 0);

        // The engine pack's description.
        UpgradeYtb::setDefaultDescriptionUrl(url("/engine/description.json"));
        // With youtube/upcheckUrl cleared, the description URL set just above is the one this
        // check is expected to fetch.
        EngineTestEnv::setSetting("youtube/upcheckUrl", QString());
        bool force = false;
        yt()->checkUpgrade(force);
        QVERIFY(arrivals(proxy, "/engine/description.json").first > 0);

        // Each part above only shows that its own request came through the proxy; this shows
        // nothing reached the server directly and that the proxy refused no connection.
        QCOMPARE(directRequests(proxy), QStringList());
        QCOMPARE(proxy.refused(), 0);
    }

    // ffmpeg's http protocol knows HTTP proxies only: behind a SOCKS5 proxy
    // a live recording fails at once, saying why, and asks the site nothing.
    void liveRecordingKeepsToTheProxy_data() { runsBehindEachProxy(); }

    void liveRecordingKeepsToTheProxy()
    {
        QFETCH(LoggingProxy::Protocol, protocol);
        QFETCH(bool, runs);
        LoggingProxy proxy(protocol);
        QVERIFY(startAndUse(proxy));
        const auto off = qScopeGuard([] { EngineTestEnv::setSetting("proxy/enabled", "false"); });

        // The live job is built by hand, with ffmpeg, a duration of 1 and one medium, so its
        // stream URL goes to ffmpeg without any analysis.
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Live %1").arg(QTest::currentDataTag());
        job->url = url("/live/page");
        job->isLiveStream = true;
        job->useFfmpeg = true;
        job->startNow = true;
        job->duration = 1;
        DownloadMedia m;
        m.formatID = QStringLiteral("live");
        m.streamUrl = url("/media/proxied.mp4");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        job->medias.append(m);
        job->setChosenMediaIndex(0);

        ItemDownloader w;
        std::atomic<int> result{-1};
        // The result starts at -1, so any stored code, 0 included, ends the wait below; the worker
        // is set idle before the result is stored.
        w.setEndedCallback([&result](ItemDownloader* self, DownloadItem*, const QString&, int r) {
            self->setIdle();
            result.store(r);
        });
        if (!runs)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot .*SOCKS5 proxy")));
        job->onInit();
        w.start(job.get());
        QTRY_VERIFY_WITH_TIMEOUT(result.load() >= 0, kWaitMs);
        // Waits for the worker's thread to end before the worker and the job go out of scope.
        w.wait();

        QCOMPARE(directRequests(proxy), QStringList());
        if (runs) {
            QVERIFY(arrivals(proxy, "/media/proxied.mp4").first > 0);
        } else {
            // Behind SOCKS5 the server must get no request for the clip at all, through the proxy
            // or direct.
            QCOMPARE(m_server.requestCount("/media/proxied.mp4"), 0);
            QCOMPARE(result.load(), int(DownloadItem::DownloadFailed));
        }
    }

    // The downloader hands some streams to ffmpeg (forced here): behind an
    // HTTP proxy ffmpeg goes through it, behind a SOCKS5 proxy the download
    // fails, saying why, instead of going to the site directly.
    void streamHandedToFfmpegKeepsToTheProxy_data() { runsBehindEachProxy(); }

    void streamHandedToFfmpegKeepsToTheProxy()
    {
        QFETCH(LoggingProxy::Protocol, protocol);
        QFETCH(bool, runs);
        LoggingProxy proxy(protocol);
        QVERIFY(startAndUse(proxy));
        const auto off = qScopeGuard([] { EngineTestEnv::setSetting("proxy/enabled", "false"); });

        QTemporaryDir out;
        // Runs the downloader directly with the program's own proxy arguments and forces ffmpeg as
        // its downloader; "--" keeps the URL from being read as an option.
        const DownloaderRun::Result r = DownloaderRun::run(
            QStringList{"--ignore-config", "--no-playlist"} + DownloaderProgram::proxyArguments()
            + QStringList{"--downloader", "ffmpeg", "-o", out.path() + "/clip.%(ext)s", "--",
                          url("/media/proxied.mp4")});
        QCOMPARE(directRequests(proxy), QStringList());
        if (runs) {
            // On a non-zero exit code, the downloader's error output is shown as the failure
            // message.
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QVERIFY(arrivals(proxy, "/media/proxied.mp4").first > 0);
            QVERIFY(QFileInfo(out.path() + "/clip.mp4").size() > 0);
        } else {
            QVERIFY(r.exitCode != 0);
            QVERIFY2(r.err.contains("SOCKS5 proxy"), r.err.constData());
            QVERIFY(!QFileInfo::exists(out.path() + "/clip.mp4"));
        }
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProxyE2E)
#include "tst_proxy_e2e.moc"
