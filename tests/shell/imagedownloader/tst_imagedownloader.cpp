/*
 * Exercises ImageDownloader against a local HTTP server that is started once for the whole run.
 * initTestCase registers routes for good pictures, undecodable data, redirects, error statuses, a
 * delayed reply, a stalling reply and 50 MB bodies, and init clears the server's request log
 * before each test. Each test builds its own downloader over the shared SettingsStore and queues
 * addresses with download or getImage. A QSignalSpy records doImgDownloadFinished, whose first
 * argument is the address as given and whose second is the QImage. The tests compare signal order
 * and count with the server's per-path request counts to tell cached answers, priority and
 * failures apart.
 */
#include "LocalHttpServer.h"
#include "shell/ImageDownloader.h"
#include "shell/ImageDownloaderPrivate.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes a solid red picture of the given size as PNG bytes, so the routes serve real decodable
// data whose size the tests know.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Takes the first argument of each recorded emission, which gives the addresses in the order their
// downloads finished.
QStringList signalledUrls(const QSignalSpy& spy)
{
    QStringList out;
    for (const auto& args : spy)
        out << args.at(0).toString();
    return out;
}

} // namespace

class TestImageDownloader : public QObject
{
    Q_OBJECT
private:
    // Holds the shared settings folder; it must stay valid for the whole run because m_store
    // points into it.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    LocalHttpServer m_srv;

    // Full address string of a path on the shared server, the form the downloader reports back in
    // its signal.
    QString url(const QString& path) { return m_srv.url(path).toString(); }

private slots:
    void initTestCase()
    {
        // Registered so that QSignalSpy can store the QImage argument of doImgDownloadFinished.
        qRegisterMetaType<QImage>();
        QVERIFY(m_dir.isValid());
        m_store.reset(new SettingsStore(m_dir.path(), false));
        QVERIFY(m_srv.start(true));
        m_srv.addFile("/small.png", png(100, 50), "image/png");
        m_srv.addFile("/wide.png", png(1280, 720), "image/png");
        // Served with an image content type, so the HTTP reply succeeds and only decoding fails.
        m_srv.addFile("/garbage", "definitely not a picture", "image/png");
        m_srv.addRedirect("/moved", "/wide.png", 302);
        // A redirect that leaves HTTP for a local file address, used to check that redirect
        // targets are limited by scheme.
        m_srv.addRedirect("/tofile", "file:///etc/passwd", 302);
        LocalHttpServer::Route missing;
        missing.status = 404;
        // A 404 that carries a valid picture body: the test expects the status, not the body, to
        // decide failure.
        missing.body = png(10, 10);
        m_srv.addRoute("/missing.png", missing);
        LocalHttpServer::Route failing;
        failing.status = 500;
        m_srv.addRoute("/fail.png", failing);
        LocalHttpServer::Route slow;
        slow.body = png(20, 20);
        // The 300 ms delay keeps the worker busy, so addresses queued after it pile up and their
        // order can be observed.
        slow.delayMs = 300;
        m_srv.addRoute("/slow.png", slow);
        LocalHttpServer::Route stall;
        // The body is 100000 bytes long but sending stops after 100, which leaves the connection
        // open mid-transfer for the shutdown tests.
        stall.generatedBodySize = 100000;
        stall.stallAfterBytes = 100;
        m_srv.addRoute("/stall.png", stall);
        LocalHttpServer::Route huge;
        huge.generatedBodySize = 50LL * 1024 * 1024;
        m_srv.addRoute("/huge-announced", huge);
        // The same 50 MB body without Content-Length, so any size limit has to act while reading
        // rather than on the header.
        huge.sendContentLength = false;
        m_srv.addRoute("/huge-unannounced", huge);
    }
    // Request counts are compared per test, so they start from zero each time.
    void init() { m_srv.clearRequests(); }

    void getImageTwiceDownloadsOnce()
    {
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        const QString u = url("/small.png");
        // The first getImage misses and queues the address; the second, while that fetch is still
        // pending, must not queue it again.
        QVERIFY(dl.getImage(u).isNull());
        QVERIFY(dl.getImage(u).isNull());
        QVERIFY(spy.wait(Waits::ms(5000)));
        // The 200 ms of silence after the first signal shows that no second emission follows.
        QVERIFY(!spy.wait(200));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_srv.requestCount("/small.png"), 1);
        // The downloader is expected to send this fixed browser-style User-Agent header.
        QCOMPARE(m_srv.lastRequest().header("User-Agent"),
                 QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:59.0) Gecko/20100101 Firefox/59.0"));
        // Cached now: answered at once, nothing emitted, nothing fetched.
        const QImage img = dl.getImage(u);
        QVERIFY(!img.isNull());
        // download of an address that is already cached emits nothing and fetches nothing.
        dl.download(u);
        QVERIFY(!spy.wait(200));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_srv.requestCount("/small.png"), 1);
    }

    void priorityJumpsQueue()
    {
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        // slow.png takes the worker first, so the next three requests wait in the queue while its
        // 300 ms delay runs.
        dl.download(url("/slow.png"));
        dl.download(url("/small.png"));
        dl.download(url("/garbage"));
        dl.getImage(url("/wide.png"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 4, Waits::ms(5000));
        const QStringList order = signalledUrls(spy);
        // getImage puts wide.png ahead of the download calls, and those keep their own order
        // (small before garbage).
        QVERIFY2(order.indexOf(url("/wide.png")) < order.indexOf(url("/small.png")), qPrintable(order.join(' ')));
        QVERIFY(order.indexOf(url("/small.png")) < order.indexOf(url("/garbage")));
    }

    void scalingAndDecoding()
    {
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        dl.download(url("/wide.png"));
        dl.download(url("/garbage"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, Waits::ms(5000));
        // The 1280x720 picture comes back as 336x189: the width drops to 336 and the 16:9 ratio is
        // kept, since 720 * 336 / 1280 = 189.
        QCOMPARE(spy.at(0).at(1).value<QImage>().size(), QSize(336, 189));
        // Undecodable data after a good reply: a null image, cached and signalled.
        QCOMPARE(spy.at(1).at(0).toString(), url("/garbage"));
        QVERIFY(spy.at(1).at(1).value<QImage>().isNull());
        // The null result is cached like a picture, so a new request makes no second fetch.
        dl.download(url("/garbage"));
        QVERIFY(!spy.wait(200));
        QCOMPARE(m_srv.requestCount("/garbage"), 1);
    }

    void redirectsAndAddresses()
    {
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        // Without a scheme the address still works, and comes back as given.
        const QString bare = QStringLiteral("127.0.0.1:%1/moved").arg(m_srv.port());
        dl.download(bare);
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toString(), bare);
        QCOMPARE(spy.at(0).at(1).value<QImage>().size(), QSize(336, 189));
        // The 302 from /moved was followed, so the picture was fetched once from /wide.png.
        QCOMPARE(m_srv.requestCount("/wide.png"), 1);

        // Neither other schemes nor redirects to them are fetched.
        dl.download("file:///etc/hostname");
        dl.download("ftp://127.0.0.1/x.png");
        dl.download(url("/tofile"));
        dl.download(url("/small.png"));
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, Waits::ms(5000));
        QCOMPARE(spy.at(1).at(0).toString(), url("/small.png"));
        QVERIFY(!spy.wait(200));
    }

    void failuresAreNotCached_data()
    {
        QTest::addColumn<QString>("path");
        // True makes the test wait until the worker is fetching small.png before the failing
        // address is asked for.
        QTest::addColumn<bool>("askedDuringDownload");   // the worker has already taken the queued picture
        for (bool during : {false, true}) {
            const char* when = during ? "asked during a download" : "asked before the queue starts";
            QTest::addRow("404 with picture body, %s", when) << "/missing.png" << during;
            QTest::addRow("500, %s", when) << "/fail.png" << during;
            // The 50 MB rows expect the downloader to give up before the body has arrived.
            QTest::addRow("50 MB announced, %s", when) << "/huge-announced" << during;
            QTest::addRow("50 MB unannounced, %s", when) << "/huge-unannounced" << during;
        }
    }
    void failuresAreNotCached()
    {
        QFETCH(QString, path);
        QFETCH(bool, askedDuringDownload);
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        // A failing priority address is tried once and the queue moves on.
        // A picture the worker has taken already (on a loaded machine it may
        // take it before the priority address is asked for) comes first.
        const int smallBefore = m_srv.requestCount("/small.png");
        dl.download(url("/small.png"));
        // Waiting for the server to see the small.png request guarantees the worker is busy when
        // the priority request arrives.
        if (askedDuringDownload)
            QVERIFY(QTest::qWaitFor([&] { return m_srv.requestCount("/small.png") > smallBefore; }, Waits::ms(10000)));
        QVERIFY(dl.getImage(url(path)).isNull());
        QVERIFY(spy.wait(Waits::ms(10000)));
        // Only small.png is signalled, so a failed priority fetch emits nothing.
        QCOMPARE(signalledUrls(spy), QStringList{url("/small.png")});
        QVERIFY(QTest::qWaitFor([&] { return m_srv.requestCount(path) >= 1; }, Waits::ms(10000)));
        // (Qt's HTTP layer may itself resend a request whose connection it
        // dropped, so the count is exact only where the server answered.)
        const bool answered = !path.startsWith("/huge");
        const int first = m_srv.requestCount(path);
        QVERIFY(answered ? first == 1 : first >= 1);
        // Not cached: asking again fetches again.
        QVERIFY(dl.getImage(url(path)).isNull());
        // wide.png is queued behind the repeated priority request; when its signal arrives, the
        // failing address has already been tried again.
        dl.download(url("/wide.png"));
        QVERIFY(spy.wait(Waits::ms(10000)));
        QVERIFY(answered ? m_srv.requestCount(path) == 2 : m_srv.requestCount(path) > first);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toString(), url("/wide.png"));
    }

    void shutdownAbortsRunningDownload()
    {
        // Allocated on the heap so the test can time the destructor alone.
        auto* dl = new ImageDownloader(m_store.get());
        dl->download(url("/stall.png"));
        // The stalled transfer is under way once the server has seen its request.
        QTRY_COMPARE_WITH_TIMEOUT(m_srv.requestCount("/stall.png"), 1, Waits::ms(5000));
        QElapsedTimer t;
        t.start();
        delete dl;
        // Destruction must abort the hanging transfer instead of waiting for the 100000 bytes that
        // never come.
        QVERIFY2(t.elapsed() < Waits::below(1000, 20000), qPrintable(QString::number(t.elapsed())));
        // The aborted request must not leave a connection open on the server.
        QTRY_COMPARE_WITH_TIMEOUT(m_srv.openConnections(), 0, Waits::ms(3000));
    }

    void restartAfterShutdown()
    {
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        dl.download(url("/stall.png"));
        QTRY_COMPARE_WITH_TIMEOUT(m_srv.requestCount("/stall.png"), 1, Waits::ms(5000));
        // After shutdown the same object must accept new work; the signal for small.png proves the
        // worker runs again.
        dl.shutdown();
        dl.download(url("/small.png"));
        QVERIFY(spy.wait(Waits::ms(5000)));
        QCOMPARE(spy.at(0).at(0).toString(), url("/small.png"));
    }

    // Peer verification stays on: an untrusted certificate gets nothing,
    // the same server once trusted gets its picture through.
    void tlsVerification()
    {
        QByteArray cert, key;
        // The certificate and key are made with the openssl command; without that program the test
        // is skipped.
        if (!LocalHttpServer::makeSelfSignedCertificate(m_dir.path(), &cert, &key))
            QSKIP("openssl program missing");
        LocalHttpServer tls;
        QVERIFY(tls.startTls(cert, key, true));
        tls.addFile("/p.png", png(30, 30), "image/png");
        const QString u = tls.url("/p.png").toString();
        QVERIFY(u.startsWith("https://"));
        {
            ImageDownloader dl(m_store.get());
            QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
            dl.download(u);
            // small.png is queued after the untrusted address, so its signal shows the queue moved
            // past the rejected one.
            dl.download(url("/small.png"));
            QVERIFY(spy.wait(Waits::ms(5000)));
            QCOMPARE(signalledUrls(spy), QStringList{url("/small.png")});
            // The failed handshake means the TLS server never sees an HTTP request.
            QCOMPARE(tls.requestCount(), 0);
        }
        // Trust is added through the process-wide default SSL configuration, which the new
        // downloader picks up. It is restored below so later tests see the original.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusted = saved;
        trusted.setCaCertificates(trusted.caCertificates() << QSslCertificate(cert));
        QSslConfiguration::setDefaultConfiguration(trusted);
        ImageDownloader dl(m_store.get());
        QSignalSpy spy(&dl, &ImageDownloader::doImgDownloadFinished);
        dl.download(u);
        // The result is stored first so the default configuration is restored before QVERIFY can
        // leave the function.
        const bool arrived = spy.wait(Waits::ms(5000));
        QSslConfiguration::setDefaultConfiguration(saved);
        QVERIFY(arrived);
        QCOMPARE(spy.at(0).at(0).toString(), u);
        QCOMPARE(tls.requestCount("/p.png"), 1);
    }

    void proxySettings_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expectHost");
        QTest::addColumn<int>("expectPort");
        QTest::newRow("socks prefix") << "true" << "socks5://10.0.0.1" << "1080" << int(QNetworkProxy::Socks5Proxy)
                                      << "10.0.0.1" << 1080;
        QTest::newRow("http prefix") << "true" << "http://proxy.lan" << "3128" << int(QNetworkProxy::HttpProxy)
                                     << "proxy.lan" << 3128;
        QTest::newRow("https prefix") << "true" << "https://p" << "8080" << int(QNetworkProxy::HttpProxy) << "p" << 8080;
        QTest::newRow("bare host is socks") << "true" << "10.1.1.1" << "9050" << int(QNetworkProxy::Socks5Proxy)
                                            << "10.1.1.1" << 9050;
        QTest::newRow("bad port") << "true" << "socks5://h" << "abc" << int(QNetworkProxy::Socks5Proxy) << "h" << 0;
        QTest::newRow("disabled") << "false" << "socks5://h" << "1" << int(QNetworkProxy::DefaultProxy) << "" << 0;
        QTest::newRow("no port") << "true" << "socks5://h" << "" << int(QNetworkProxy::DefaultProxy) << "" << 0;
        QTest::newRow("no host") << "true" << "" << "1080" << int(QNetworkProxy::DefaultProxy) << "" << 0;
    }
    void proxySettings()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(int, type);
        QFETCH(QString, expectHost);
        QFETCH(int, expectPort);
        QTemporaryDir d;
        // A private store in its own folder keeps these proxy keys out of the store that the
        // download tests share.
        SettingsStore store(d.path(), false);
        // All three settings are stored as strings, the way the settings file holds them.
        store.setValue("proxy/enabled", enabled);
        store.setValue("proxy/hostName", host);
        store.setValue("proxy/port", port);
        const QNetworkProxy p = ImageDownloaderPrivate::proxyFromSettings(&store);
        QCOMPARE(int(p.type()), type);
        // Host and port are checked only when a proxy type was chosen; with DefaultProxy they
        // carry no meaning.
        if (type != int(QNetworkProxy::DefaultProxy)) {
            QCOMPARE(p.hostName(), expectHost);
            QCOMPARE(int(p.port()), expectPort);
        }
    }
};

// The downloader needs only a core event loop, so no GUI application is created.
QTEST_GUILESS_MAIN(TestImageDownloader)
#include "tst_imagedownloader.moc"
