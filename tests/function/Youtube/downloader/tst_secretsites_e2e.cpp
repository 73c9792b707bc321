// Streams whose segments are on another host than the site's (a CDN; here a
// server on 127.0.0.2, which to yt-dlp and ffmpeg is another host), fetched
// for a page given with a user and password and with the user's cookie
// file, by the real engine, Debian's yt-dlp and ffmpeg: by yt-dlp's own
// fragment reader, by the ffmpeg yt-dlp hands a live stream to, and by the
// program's own ffmpeg recording. The other host gets neither the cookie
// nor the password in any request, no command line of any child, read
// while it runs, shows them, and the site still gets what it asks for. The
// cookie file stays whole while runs that write it back end and others
// begin.
//
// A site on https with names of its own (www.site.test, a host under it, and
// cdn.test), reached through the proxy setting (a proxy of the test's that
// leads those names to its servers) and trusted as browsers trust a
// company's own authority, through SSL_CERT_FILE, its checks on: each
// request carries the user's password only to the page's own scheme, host
// and port, and each cookie only where its own rules (host-only or domain,
// Secure) send it, whatever the downloader did with the headers it made.

#include "ChildCommandLines.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "LoggingProxy.h"
#include "RealRuns.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "platform/PrivateRunFolder.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

static const int kWaitMs = Waits::ms(120000);

class TstSecretSitesE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_hls;
    LocalHttpServer m_site;
    LocalHttpServer m_other;
    // The https site and its other hosts, behind the proxy.
    LocalHttpServer m_secure;
    LoggingProxy m_proxy{LoggingProxy::Http};
    QByteArray m_clip;
    int m_case = 0;

    // What the site saw: each request's target with its Cookie and
    // Authorization headers.
    struct Seen
    {
        QMutex lock;
        QStringList requests;
    };

    // A row of the case's video at url, in its best format (an MP4), whose
    // stream is at streamUrl where the program's own ffmpeg records it.
    std::unique_ptr<DownloadItem> bestOf(const QString& url, const QString& streamUrl = QString()) const
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Members only %1").arg(m_case);
        job->url = url;
        DownloadMedia m;
        m.formatID = QStringLiteral("best");
        m.streamUrl = streamUrl;
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("200.00KB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        return job;
    }

    static QByteArray file(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUpRealDownloader(m_root.path());
        QVERIFY(DownloaderProgram::ensureLauncher());
        // Four seconds of HLS in two segments, ended.
        m_hls = QDir(m_root.path()).filePath(QStringLiteral("hls"));
        QVERIFY(QDir().mkpath(m_hls));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=300", "-t", "4", "-c:v", "libx264", "-preset", "ultrafast", "-g",
                                       "15", "-c:a", "aac", "-f", "hls", "-hls_time", "2", "-hls_list_size", "0",
                                       "-hls_playlist_type", "vod", "-hls_segment_filename", "seg%d.ts", "four.m3u8"},
                                      m_hls));
        QVERIFY(m_site.start(true));
        m_other.setHost(QStringLiteral("127.0.0.2"));
        QVERIFY2(m_other.start(true), "no server on 127.0.0.2");
        m_other.serveFolder(QStringLiteral("/cdn"), m_hls);

        m_clip = EngineTestEnv::secondOfVideo(m_root.path());
        QVERIFY(!m_clip.isEmpty());
        QByteArray cert, key;
        QVERIFY(LocalHttpServer::makeSelfSignedCertificate(
            m_root.path(), {"www.site.test", "cdn.www.site.test", "cdn.test"}, &cert, &key));
        QVERIFY(m_secure.startTls(cert, key, true));
        // The downloader's children inherit it with the rest of the
        // program's environment.
        qputenv("SSL_CERT_FILE", QFile::encodeName(m_root.filePath(QStringLiteral("cert.pem"))));
        QVERIFY(m_proxy.start());
        for (const char* host : {"www.site.test", "cdn.www.site.test", "cdn.test"}) {
            m_proxy.route(QLatin1String(host), 443, m_secure.port());
            m_proxy.route(QLatin1String(host), 80, m_site.port());
        }
    }

    void cleanupTestCase()
    {
        m_proxy.stop();
        m_secure.stop();
        m_other.stop();
        m_site.stop();
    }

    void secretsStayWithTheSite_data()
    {
        QTest::addColumn<QString>("fetcher");
        QTest::addColumn<QString>("playlistAsks");   // "cookie", "password" or "" for nothing
        QTest::newRow("yt-dlp's own fragment reader, the playlist asking for the cookie") << "fragments" << "cookie";
        QTest::newRow("yt-dlp's own fragment reader, the playlist asking for the password")
            << "fragments" << "password";
        // ffmpeg is given neither secret: its command line would show them.
        QTest::newRow("the ffmpeg yt-dlp hands a live stream to") << "downloader's ffmpeg" << "";
        QTest::newRow("the program's own ffmpeg recording, the playlist asking for the password")
            << "own ffmpeg" << "password";
    }

    void secretsStayWithTheSite()
    {
        QFETCH(QString, fetcher);
        QFETCH(QString, playlistAsks);
        ++m_case;
        const QString folder = QStringLiteral("/case%1").arg(m_case);
        const QByteArray cookie = "c00kie" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const QByteArray password = "pa55" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const QByteArray basic = "Basic " + ("ann:" + password).toBase64();
        const QList<QByteArray> secrets{cookie, password, basic.mid(6)};
        const QString cookies = QDir(m_root.path()).filePath(QStringLiteral("cookies%1.txt").arg(m_case));
        {
            QFile f(cookies);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t2145916800\tsid\t" + cookie + "\n");
        }
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), cookies);

        // The playlist, on the site, names its segments on the other host.
        QByteArray playlist = file(m_hls + QStringLiteral("/four.m3u8"));
        playlist.replace("seg", (m_other.baseUrl().toString() + QStringLiteral("/cdn/seg")).toUtf8());
        auto seen = std::make_shared<Seen>();
        const bool own = fetcher == QLatin1String("own ffmpeg");
        m_site.addHandler(folder + QStringLiteral("/four.m3u8"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            {
                QMutexLocker l(&seen->lock);
                seen->requests << QString::fromUtf8(r.target + ' ' + r.header("Cookie") + ' ' + r.header("Authorization"));
            }
            if (playlistAsks == QLatin1String("password") && r.header("Authorization") != basic) {
                route.status = 401;
                route.headers.append(LocalHttpServer::Header("WWW-Authenticate", "Basic realm=\"members\""));
                return route;
            }
            if (playlistAsks == QLatin1String("cookie") && !r.header("Cookie").contains("sid=" + cookie)) {
                route.status = 403;
                return route;
            }
            route.body = playlist;
            route.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
            return route;
        });
        // The page asks for both.
        const QByteArray page = "<!DOCTYPE html><html><head><title>Members only</title></head><body>"
                                "<video controls><source src=\"four.m3u8\" type=\"application/x-mpegURL\">"
                                "</video></body></html>";
        m_site.addHandler(folder + QStringLiteral("/page.html"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (r.header("Authorization") != basic || !r.header("Cookie").contains("sid=" + cookie)) {
                route.status = 401;
                route.headers.append(LocalHttpServer::Header("WWW-Authenticate", "Basic realm=\"members\""));
                return route;
            }
            route.body = page;
            route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            return route;
        });
        const auto withLogin = [&](const QString& path) {
            QUrl u = m_site.url(path);
            u.setUserName(QStringLiteral("ann"));
            u.setPassword(QString::fromUtf8(password));
            return u.toString();
        };

        auto job = bestOf(withLogin(folder + (own ? QStringLiteral("/four.m3u8") : QStringLiteral("/page.html"))),
                          own ? withLogin(folder + QStringLiteral("/four.m3u8")) : QString());
        job->isLiveStream = fetcher != QLatin1String("fragments");
        job->useFfmpeg = own;
        const qint64 segmentsBefore = m_other.requestCount();
        const auto inputLists = [] {
            return QDir(PrivateRunFolder::path()).entryList({QStringLiteral("tarnwick-input-*")}, QDir::Files | QDir::Hidden);
        };
        const QStringList listsBefore = inputLists();
        {
            ChildCommandLines lines("TARNWICK_PID=" + QByteArray::number(QCoreApplication::applicationPid()), secrets);
            const int result = RealRuns::runToEnd(job.get(), kWaitMs);
            QMutexLocker l(&seen->lock);
            QVERIFY2(result == int(DownloadItem::DownloadSuccess), qPrintable(seen->requests.join(QLatin1String(", "))));
            lines.stop();
            QVERIFY(lines.runsOf("/usr/bin/ffmpeg") > 0);
            QCOMPARE(lines.holding(), QStringList());
        }
        QVERIFY(RealRuns::streams(job->finalFilePathSafe()).contains(QLatin1String("video")));

        // The other host served the segments, asked without either secret.
        QVERIFY(m_other.requestCount() > segmentsBefore);
        const QList<LocalHttpServer::Request> requests = m_other.requests();
        for (int i = int(segmentsBefore); i < requests.size(); ++i) {
            QByteArray asked = requests.at(i).target;
            for (const LocalHttpServer::Header& h : requests.at(i).headers)
                asked += '\n' + h.first + ": " + h.second;
            for (const QByteArray& secret : secrets)
                QVERIFY2(!asked.contains(secret), asked.constData());
        }
        QMutexLocker l(&seen->lock);
        QVERIFY(!seen->requests.isEmpty());
        // No list of ffmpeg's input is left.
        QCOMPARE(inputLists(), listsBefore);
    }

    // A page of the https site, given with the user's password and cookie
    // file, whose medium is at an http address of its host, or moves there
    // or to a host under the page's, or is an HLS stream of the site (which
    // sets a cookie of its own with the page) with its fragments on another
    // host. Each request goes out with what a browser would send it.
    void secretsKeepToTheirSchemeAndHost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mediumHost");   // the host the medium (or its fragments) came from
        QTest::addColumn<bool>("plain");           // over http
        QTest::newRow("an https page, its medium at an http address of its host")
            << "http medium" << "www.site.test" << true;
        QTest::newRow("a redirect from https to http on the page's host") << "to http" << "www.site.test" << true;
        QTest::newRow("a host-only cookie, a redirect to a host under the page's host")
            << "to a host under it" << "cdn.www.site.test" << false;
        QTest::newRow("a cookie the page's site sets, the HLS stream's fragments on another host")
            << "site cookie" << "cdn.test" << false;
    }

    void secretsKeepToTheirSchemeAndHost()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mediumHost);
        QFETCH(bool, plain);
        ++m_case;
        const QString folder = QStringLiteral("/scheme%1").arg(m_case);
        const auto drawn = [](const char* lead) {
            return lead + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        };
        // A host-only cookie marked Secure, and one of the whole domain.
        const QByteArray cookie = drawn("c00kie"), domain = drawn("d0main"), set = drawn("s1te");
        const QByteArray password = drawn("pa55");
        const QByteArray basic = "Basic " + ("ann:" + password).toBase64();
        const QString cookies = QDir(m_root.path()).filePath(QStringLiteral("cookies%1.txt").arg(m_case));
        {
            QFile f(cookies);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Netscape HTTP Cookie File\n"
                    "www.site.test\tFALSE\t/\tTRUE\t2145916800\tsid\t" + cookie + "\n"
                    ".site.test\tTRUE\t/\tFALSE\t2145916800\tdom\t" + domain + "\n");
        }
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), cookies);
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("true"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), QStringLiteral("http://127.0.0.1"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/port"), QString::number(m_proxy.port()));
        const auto direct = qScopeGuard([] { EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), "false"); });

        // The site asks for the password and its Secure cookie (and, for
        // the stream, the cookie it set) wherever it serves.
        const bool setsCookie = kind == QLatin1String("site cookie");
        const auto refused = [=](const LocalHttpServer::Request& r, LocalHttpServer::Route* route) {
            if (r.header("Authorization") == basic && r.header("Cookie").contains("sid=" + cookie)
                && (!setsCookie || r.path.endsWith(QLatin1String("/page.html")) || r.header("Cookie").contains("run=" + set)))
                return false;
            route->status = 401;
            route->headers.append(LocalHttpServer::Header("WWW-Authenticate", "Basic realm=\"members\""));
            return true;
        };
        QString video = QStringLiteral("<video controls><source src=\"moved.mp4\" type=\"video/mp4\"></video>");
        if (kind == QLatin1String("http medium"))
            video = QStringLiteral("<video controls><source src=\"http://www.site.test%1/v.mp4\" type=\"video/mp4\">"
                                   "</video>")
                        .arg(folder);
        else if (setsCookie)
            video = QStringLiteral("<video controls><source src=\"four.m3u8\" type=\"application/x-mpegURL\"></video>");
        const QByteArray page = "<!DOCTYPE html><html><head><title>Members only</title></head><body>" + video.toUtf8()
                                + "</body></html>";
        // A cookie of the site's that it draws anew with each load of the
        // page (as a session's is): one the cookie file does not hold.
        auto loads = std::make_shared<std::atomic<int>>(0);
        m_secure.addHandler(folder + QStringLiteral("/page.html"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (refused(r, &route))
                return route;
            route.body = page;
            route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            if (setsCookie)
                route.headers.append(LocalHttpServer::Header(
                    "Set-Cookie", "run=" + set + QByteArray::number(++*loads) + "; Path=/"));
            return route;
        });
        const QString movedTo = kind == QLatin1String("to http")
                                    ? QStringLiteral("http://www.site.test%1/v.mp4").arg(folder)
                                    : QStringLiteral("https://cdn.www.site.test%1/v.mp4").arg(folder);
        m_secure.addHandler(folder + QStringLiteral("/moved.mp4"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (!refused(r, &route)) {
                route.status = 302;
                route.headers.append(LocalHttpServer::Header("Location", movedTo.toUtf8()));
            }
            return route;
        });
        QByteArray playlist = file(m_hls + QStringLiteral("/four.m3u8"));
        playlist.replace("seg", QStringLiteral("https://cdn.test%1/seg").arg(folder).toUtf8());
        m_secure.addHandler(folder + QStringLiteral("/four.m3u8"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (refused(r, &route))
                return route;
            route.body = playlist;
            route.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
            return route;
        });
        // Elsewhere, the media are everyone's.
        LocalHttpServer::Route medium;
        medium.body = m_clip;
        medium.acceptRanges = true;
        medium.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        (plain ? m_site : m_secure).addRoute(folder + QStringLiteral("/v.mp4"), medium);
        m_secure.serveFolder(folder, m_hls);

        // A row of the page's one video: its run loads the page (the site
        // sets its cookie anew) and fetches what it finds there.
        auto job = bestOf(QStringLiteral("https://ann:%1@www.site.test%2/page.html").arg(QString::fromUtf8(password), folder));
        const qint64 secureBefore = m_secure.requestCount(), plainBefore = m_site.requestCount();
        const int result = RealRuns::runToEnd(job.get(), kWaitMs);

        // Every request of the case, as the host it was meant for saw it.
        struct Sent
        {
            bool https;
            QString host;
            QByteArray text;
        };
        QList<Sent> sent;
        for (const bool https : {true, false}) {
            const QList<LocalHttpServer::Request> requests = (https ? m_secure : m_site).requests();
            for (int i = int(https ? secureBefore : plainBefore); i < requests.size(); ++i) {
                const LocalHttpServer::Request& r = requests.at(i);
                if (!r.path.startsWith(folder + QLatin1Char('/')))
                    continue;
                QByteArray text = r.target;
                for (const LocalHttpServer::Header& h : r.headers)
                    text += '\n' + h.first + ": " + h.second;
                sent.append({https, QString::fromLatin1(r.header("Host")).section(QLatin1Char(':'), 0, 0), text});
            }
        }
        QStringList seen;
        for (const Sent& r : qAsConst(sent))
            seen << QStringLiteral("%1 %2: %3").arg(r.https ? "https" : "http", r.host, QString::fromLatin1(r.text));
        QVERIFY2(result == int(DownloadItem::DownloadSuccess), qPrintable(seen.join(QLatin1String("\n\n"))));
        QVERIFY(RealRuns::streams(job->finalFilePathSafe()).contains(QLatin1String("video")));

        // What each may be sent to: the password and the Secure host-only
        // cookie to the page's https host alone, the cookie the site set to
        // its host, the domain's cookie to the hosts under it.
        const auto ofThePage = [](const Sent& r) { return r.host == QLatin1String("www.site.test"); };
        const auto underDomain = [](const Sent& r) { return r.host.endsWith(QLatin1String("site.test")); };
        const QList<QPair<QByteArray, std::function<bool(const Sent&)>>> rules{
            {password, [&](const Sent& r) { return r.https && ofThePage(r); }},
            {basic.mid(6), [&](const Sent& r) { return r.https && ofThePage(r); }},
            {"sid=" + cookie, [&](const Sent& r) { return r.https && ofThePage(r); }},
            {"run=" + set, ofThePage},
            {"dom=" + domain, underDomain}};
        bool mediumServed = false;
        for (const Sent& r : qAsConst(sent)) {
            for (const auto& rule : rules)
                QVERIFY2(rule.second(r) || !r.text.contains(rule.first),
                         qPrintable(QStringLiteral("%1 %2: %3").arg(r.https ? "https" : "http", r.host,
                                                                    QString::fromLatin1(r.text))));
            // No Referer names the password, to the page's site neither.
            for (const QByteArray& line : r.text.split('\n'))
                QVERIFY2(!line.startsWith("Referer:") || !line.contains(password), r.text.constData());
            if (r.host == mediumHost && r.https != plain && !r.text.startsWith(folder.toUtf8() + "/page.html")) {
                mediumServed = true;
                // A cookie of the domain goes to every host under it.
                if (underDomain(r))
                    QVERIFY2(r.text.contains("dom=" + domain), r.text.constData());
            }
        }
        QVERIFY2(mediumServed, qPrintable(seen.join(QLatin1String("\n\n"))));
    }

    // yt-dlp writes the cookie file back as each run ends, and runs start
    // while others end (the downloads and the analysis's runs go several
    // at once): each reads the whole file, and the user's cookies stay in
    // it, as a reader looking all the while sees it.
    void cookieFileStaysWholeWhileRunsEnd()
    {
        constexpr int kCookies = 3000;     // a browser's worth
        constexpr int kRuns = 24;
        const QByteArray cookie = "c00kie" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const QString cookies = QDir(m_root.path()).filePath(QStringLiteral("whole-cookies.txt"));
        {
            QFile f(cookies);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Netscape HTTP Cookie File\n");
            for (int i = 0; i < kCookies; ++i)
                f.write(QStringLiteral("example%1.org\tFALSE\t/\tFALSE\t2145916800\tc%1\t%2\n")
                            .arg(i)
                            .arg(QString(40, QLatin1Char('x')))
                            .toUtf8());
            f.write("127.0.0.1\tFALSE\t/\tFALSE\t2145916800\tsid\t" + cookie + "\n");
        }
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), cookies);
        const QByteArray page = "<!DOCTYPE html><html><head><title>Members only</title></head><body>"
                                "<video controls><source src=\"v.mp4\" type=\"video/mp4\"></video></body></html>";
        m_site.addHandler(QStringLiteral("/whole/page.html"), [=](const LocalHttpServer::Request& r) {
            LocalHttpServer::Route route;
            if (!r.header("Cookie").contains("sid=" + cookie)) {
                route.status = 403;
                return route;
            }
            route.body = page;
            route.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            return route;
        });

        const auto cookieLines = [&cookies] {
            QFile f(cookies);
            int n = 0;
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray& line : f.readAll().split('\n'))
                    n += !line.startsWith('#') && line.count('\t') == 6;
            return n;
        };
        std::atomic<bool> running{true};
        std::atomic<int> fewest{kCookies + 1};
        std::thread reader([&] {
            while (running) {
                const int n = cookieLines();
                int was = fewest.load();
                while (n < was && !fewest.compare_exchange_weak(was, n)) {
                }
            }
        });
        const QStringList args =
            DownloaderProgram::analysisArguments(DownloaderProgram::VideoRun, m_site.url("/whole/page.html").toString(),
                                                 QString());
        std::atomic<int> answered{0};
        std::vector<std::thread> runs;
        for (int i = 0; i < kRuns; ++i) {
            runs.emplace_back([&] {
                const DownloaderRun::Result r = DownloaderRun::run(args);
                answered += r.exitCode == 0 && DownloaderProgram::analysisOutputUsable(r.out);
            });
            // Each starts while others read the file or write it back.
            QThread::msleep(150);
        }
        for (std::thread& t : runs)
            t.join();
        running = false;
        reader.join();
        QCOMPARE(fewest.load(), kCookies + 1);
        QCOMPARE(answered.load(), kRuns);
        QCOMPARE(cookieLines(), kCookies + 1);
    }
};

QTEST_GUILESS_MAIN(TstSecretSitesE2E)
#include "tst_secretsites_e2e.moc"
