/*
 * Checks the local HTTP server from the outside. Each test starts its own server and registers
 * folders, fixed files, redirects, handlers or scripted routes on it. It then talks to the server
 * through QNetworkAccessManager or a raw QTcpSocket. The fetch helper sends one request, waits for
 * it and copies the status, body and error into a Result. The tests compare that Result with the
 * server's own record of requests. A file of patterned bytes and a small JSON file, written to a
 * temporary folder once before all tests, back the folder routes.
 */
#include "LocalHttpServer.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestLocalHttpServer : public QObject
{
    Q_OBJECT
private:
    // What one finished request produced; reply is kept only so tests can read response headers,
    // and it is usable only until deferred deletes run.
    struct Result
    {
        int status = 0;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QNetworkReply* reply = nullptr;
    };

    // Sends a GET, or a HEAD when verb is "HEAD", with an optional raw Range header, and waits up
    // to Waits::ms(5000) for finished; the reply goes to deleteLater, so callers read r.reply's
    // headers before any later fetch, as every test here does.
    Result fetch(QNetworkAccessManager& nam, const QUrl& url, const QByteArray& range = QByteArray(),
                 const QByteArray& verb = "GET")
    {
        QNetworkRequest req(url);
        // Redirects are followed unless they step down from https to http; the /abs and /rel
        // routes depend on this.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (!range.isEmpty())
            req.setRawHeader("Range", range);
        QNetworkReply* reply = verb == "HEAD" ? nam.head(req) : nam.get(req);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A reply that had already finished emitted its signal before the spy existed, hence the
        // check instead of an unconditional wait.
        if (!reply->isFinished())
            done.wait(Waits::ms(5000));
        Result r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = reply->readAll();
        r.error = reply->error();
        r.reply = reply;
        reply->deleteLater();
        return r;
    }

    QTemporaryDir m_dir;
    // 100000 bytes cycling through 0..250; since each value depends on the position modulo 251, a
    // slice from an offset shifted by anything but a multiple of 251 differs from the expected
    // one.
    QByteArray m_data;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (int i = 0; i < 100000; ++i)
            m_data.append(char(i % 251));
        QFile f(m_dir.filePath("clip.mp4"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_data);
        f.close();
        QFile j(m_dir.filePath("v.json"));
        QVERIFY(j.open(QIODevice::WriteOnly));
        // Two bytes, the Content-Length the HEAD test expects.
        j.write("{}");
    }

    // Each row gives the Range sent, the expected status and the slice of m_data the body must
    // equal: "suffix" is the last 5 bytes, 99995..99999; an end past the file is clipped, so
    // 99999-200000 yields one byte; a start of 100000, equal to the size, gets 416 with an empty
    // body, which mid(0, 0) matches.
    void folderAndRanges_data()
    {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("length");
        QTest::newRow("whole") << QByteArray() << 200 << qint64(0) << qint64(100000);
        QTest::newRow("closed") << QByteArray("bytes=10-19") << 206 << qint64(10) << qint64(10);
        QTest::newRow("open") << QByteArray("bytes=99990-") << 206 << qint64(99990) << qint64(10);
        QTest::newRow("suffix") << QByteArray("bytes=-5") << 206 << qint64(99995) << qint64(5);
        QTest::newRow("past end clipped") << QByteArray("bytes=99999-200000") << 206 << qint64(99999) << qint64(1);
        QTest::newRow("unsatisfiable") << QByteArray("bytes=100000-") << 416 << qint64(0) << qint64(0);
    }
    void folderAndRanges()
    {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, from);
        QFETCH(qint64, length);
        LocalHttpServer srv;
        QVERIFY(srv.start());
        srv.serveFolder("/media", m_dir.path());
        QNetworkAccessManager nam;
        const Result r = fetch(nam, srv.url("/media/clip.mp4"), range);
        QCOMPARE(r.status, status);
        QCOMPARE(r.body, m_data.mid(int(from), int(length)));
        // A 416 answer is not checked for Content-Type or Accept-Ranges.
        if (status != 416) {
            QCOMPARE(r.reply->header(QNetworkRequest::ContentTypeHeader).toString(), QString("video/mp4"));
            QCOMPARE(r.reply->rawHeader("Accept-Ranges"), QByteArray("bytes"));
        }
        // Lookup by "range" must find the header sent as "Range"; in the "whole" row nothing was
        // sent, so an empty value is expected.
        QCOMPARE(srv.lastRequest().header("range"), range);
    }

    void headAndMissing()
    {
        LocalHttpServer srv;
        QVERIFY(srv.start());
        srv.serveFolder("/media", m_dir.path());
        QNetworkAccessManager nam;
        // For HEAD the status and Content-Length describe the file, yet no body arrives.
        Result r = fetch(nam, srv.url("/media/v.json"), QByteArray(), "HEAD");
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.isEmpty());
        QCOMPARE(r.reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 2LL);
        QCOMPARE(r.reply->header(QNetworkRequest::ContentTypeHeader).toString(), QString("application/json"));
        QCOMPARE(fetch(nam, srv.url("/media/none.bin")).status, 404);
        // A path that climbs out of the served folder must get the same 404 as a missing file.
        QCOMPARE(fetch(nam, srv.url("/media/../etc/passwd")).status, 404);
        QCOMPARE(fetch(nam, srv.url("/nothing")).status, 404);
        // Every request counts, the three 404s included, and requests() keeps arrival order, so
        // the HEAD comes first.
        QCOMPARE(srv.requestCount(), 4);
        QCOMPARE(srv.requests().first().method, QByteArray("HEAD"));
    }

    void scriptedRoutes()
    {
        LocalHttpServer srv;
        QVERIFY(srv.start());
        srv.addFile("/target", "hello", "text/plain");
        // /abs redirects to the full URL of /target; /rel gives only "target" with 301, which the
        // client resolves against /rel to the same path.
        srv.addRedirect("/abs", srv.url("/target").toString());
        srv.addRedirect("/rel", "target", 301);
        int calls = 0;
        // calls is captured by reference, so each request bumps it: the first answers "1" plus the
        // decoded query value "a b", the second, without x, just "2".
        srv.addHandler("/counted", [&calls](const LocalHttpServer::Request& req) {
            LocalHttpServer::Route r;
            r.body = QByteArray::number(++calls) + req.query("x").toUtf8();
            return r;
        });
        QNetworkAccessManager nam;
        QCOMPARE(fetch(nam, srv.url("/abs")).body, QByteArray("hello"));
        QCOMPARE(fetch(nam, srv.url("/rel")).body, QByteArray("hello"));
        QCOMPARE(fetch(nam, srv.url("/counted?x=a%20b")).body, QByteArray("1a b"));
        QCOMPARE(fetch(nam, srv.url("/counted")).body, QByteArray("2"));
        // Both redirects ended at /target, one request each.
        QCOMPARE(srv.requestCount("/target"), 2);

        LocalHttpServer::Route big;
        // A 3 MiB generated body is sent without a Content-Length header, and all of it must still
        // reach the client.
        big.generatedBodySize = 3 * 1024 * 1024;
        big.sendContentLength = false;
        srv.addRoute("/big", big);
        const Result r = fetch(nam, srv.url("/big"));
        QCOMPARE(r.body.size(), 3 * 1024 * 1024);

        LocalHttpServer::Route drop;
        // The server closes the connection without any answer, which the client must report as an
        // error.
        drop.closeWithoutReply = true;
        srv.addRoute("/drop", drop);
        QVERIFY(fetch(nam, srv.url("/drop")).error != QNetworkReply::NoError);
    }

    void stallAndThrottle()
    {
        LocalHttpServer srv;
        QVERIFY(srv.start());
        LocalHttpServer::Route stall;
        stall.generatedBodySize = 1000;
        // The route sends 10 of its 1000 bytes and then holds the connection: data arrives, yet
        // finished must not come within 300 ms.
        stall.stallAfterBytes = 10;
        srv.addRoute("/stall", stall);
        QNetworkAccessManager nam;
        QNetworkReply* reply = nam.get(QNetworkRequest(srv.url("/stall")));
        QSignalSpy ready(reply, &QNetworkReply::readyRead);
        QVERIFY(ready.wait(Waits::ms(3000)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(!done.wait(300));
        // Aborting ends the held connection before the reply object is deleted.
        reply->abort();
        delete reply;

        LocalHttpServer::Route slow;
        slow.generatedBodySize = 20000;
        // At 100000 bytes per second, 20000 bytes take about 200 ms; the check asks for at least
        // 150 ms, leaving 50 ms of slack.
        slow.bytesPerSecond = 100000;
        srv.addRoute("/slow", slow);
        QElapsedTimer t;
        t.start();
        QCOMPARE(fetch(nam, srv.url("/slow")).body.size(), 20000);
        QVERIFY2(t.elapsed() >= 150, qPrintable(QString::number(t.elapsed())));
    }

    void tls()
    {
        QByteArray cert, key;
        if (!LocalHttpServer::makeSelfSignedCertificate(m_dir.path(), &cert, &key))
            QSKIP("openssl program missing");
        LocalHttpServer srv;
        QVERIFY(srv.startTls(cert, key));
        srv.addFile("/s", "secret");
        QCOMPARE(srv.baseUrl().scheme(), QString("https"));
        QNetworkAccessManager nam;
        // Not trusted: refused.
        Result r = fetch(nam, srv.url("/s"));
        QCOMPARE(r.error, QNetworkReply::SslHandshakeFailedError);
        // Trusted through the request's own configuration (and a manager
        // without the refused connection cached): answered.
        QNetworkRequest req(srv.url("/s"));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The self-signed certificate is added as an extra CA only in this request's
        // configuration, not in the process-wide default.
        ssl.setCaCertificates(ssl.caCertificates() << QSslCertificate(cert));
        req.setSslConfiguration(ssl);
        QNetworkAccessManager nam2;
        QNetworkReply* reply = nam2.get(req);
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(Waits::ms(5000)));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("secret"));
        delete reply;
    }

    // A test thread that blocks still gets answers when the server has its own thread.
    void ownThread()
    {
        LocalHttpServer srv;
        // With start(true) the server runs on its own thread; the loop below uses only blocking
        // socket waits.
        QVERIFY(srv.start(true));
        srv.addFile("/x", "abc");
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, srv.port());
        QVERIFY(s.waitForConnected(Waits::ms(3000)));
        // Two pipelined requests on one connection; the second asks the server to close
        // afterwards, which ends the read loop.
        s.write("GET /x HTTP/1.1\r\nHost: a\r\n\r\nGET /x HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
        QByteArray all;
        while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(Waits::ms(3000)))
            all += s.readAll();
        // Picks up data that arrived together with the disconnect.
        all += s.readAll();
        QCOMPARE(all.count("HTTP/1.1 200 OK"), 2);
        // Both answers carry "abc", and the second one comes last.
        QVERIFY(all.endsWith("abc"));
        QCOMPARE(srv.requestCount("/x"), 2);
        // Equal connectionId values show that both requests were served on the one connection.
        QCOMPARE(srv.requests().at(0).connectionId, srv.requests().at(1).connectionId);
        // The close is seen asynchronously, so the count is polled until it reaches 0 within
        // Waits::events().
        QTRY_COMPARE_WITH_TIMEOUT(srv.openConnections(), 0, Waits::events());
    }
};

// Runs the tests under a QCoreApplication, with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLocalHttpServer)
#include "tst_localhttpserver.moc"
