/*
 * Drives CHttpClient against a LocalHttpServer that is started once for the whole run and emptied
 * of routes before each test. Each test sets up routes with a status, body, headers or delay, then
 * sends a get or post. It watches the client's readyRead, readyReadCount and sendErrors signals
 * through QSignalSpy and checks the server's record of what arrived. The client is expected to
 * report a failed status before handing over the body, to stop at a timeout, and to refuse
 * non-HTTP addresses and a second request while one is pending.
 */
#include "function/HttpUtilitis/CHttpClient.h"

#include "LocalHttpServer.h"
#include "Waits.h"

#include <QSignalSpy>
#include <QTest>

using Route = LocalHttpServer::Route;

class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    // A failure here stops every test, since they all share this one server.
    void initTestCase() { QVERIFY(m_server.start(true)); }
    // Runs before each test function and each data row, so a route left by an earlier row cannot
    // answer a later one.
    void init() { m_server.clearRoutes(); }

    void getReplies_data();
    void getReplies();
    void postSendsItsBody();
    void lateReplyAfterTimeOutIsIgnored();
    void onlyHttpAddressesAndOneRequestAtATime();

private:
    LocalHttpServer m_server;
};

// Each row is what the server sends in and what the client must hand out; the route body itself is
// always "payload".
void TestHttpClient::getReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("countHeader");
    QTest::addColumn<QString>("body");          // what the user is handed
    QTest::addColumn<int>("count");             // -1: readyRead, not readyReadCount
    QTest::addColumn<QString>("error");         // empty: no sendErrors
    QTest::newRow("200 with count") << 200 << QByteArray("250") << "payload" << 250 << QString();
    // A count header that is not a number still selects readyReadCount, and it must carry 0.
    QTest::newRow("200 count not a number") << 200 << QByteArray("many") << "payload" << 0 << QString();
    QTest::newRow("200 without count") << 200 << QByteArray() << "payload" << -1 << QString();
    QTest::newRow("201") << 201 << QByteArray() << "payload" << -1 << QString();
    // On 404 the user gets an empty body plus a sendErrors carrying the status and this exact
    // text.
    QTest::newRow("404") << 404 << QByteArray() << QString() << -1 << "HTTP ERROR (404: Not Found)";
}

void TestHttpClient::getReplies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, countHeader);
    QFETCH(QString, body);
    QFETCH(int, count);
    QFETCH(QString, error);

    Route r;
    r.status = status;
    r.body = "payload";
    if (!countHeader.isEmpty())
        r.headers << qMakePair(QByteArray("X-Pagination-Total-Count"), countHeader);
    m_server.addRoute("/list", r);

    CHttpClient client;
    QSignalSpy plain(&client, &CHttpClient::readyRead);
    QSignalSpy counted(&client, &CHttpClient::readyReadCount);
    QSignalSpy errors(&client, &CHttpClient::sendErrors);
    // Spies keep each signal apart, so this shared list records the order in which errors and
    // bodies arrive.
    QList<QString> order;
    connect(&client, &CHttpClient::sendErrors, this, [&] { order << "error"; });
    connect(&client, &CHttpClient::readyRead, this, [&] { order << "body"; });
    connect(&client, &CHttpClient::readyReadCount, this, [&] { order << "body"; });

    QVERIFY(client.get(m_server.url("/list"), true));
    // The wait ends on a body, because on an error row the error signal comes first.
    QTRY_COMPARE_WITH_TIMEOUT(order.isEmpty() ? QString() : order.last(), QStringLiteral("body"), Waits::ms(20000));
    QVERIFY(!client.isPending());
    // Rows with a count must use readyReadCount and no other body signal; rows with -1 must use
    // readyRead and no other.
    if (count >= 0) {
        QCOMPARE(counted.count(), 1);
        QCOMPARE(plain.count(), 0);
        QCOMPARE(counted.at(0).at(0).toString(), body);
        QCOMPARE(counted.at(0).at(1).toInt(), count);
    } else {
        QCOMPARE(plain.count(), 1);
        QCOMPARE(counted.count(), 0);
        QCOMPARE(plain.at(0).at(0).toString(), body);
    }
    if (error.isEmpty()) {
        QCOMPARE(errors.count(), 0);
    } else {
        // The error must come before the body, and exactly these two signals must arrive.
        QCOMPARE(order, QList<QString>({"error", "body"}));
        QCOMPARE(errors.at(0).at(0).toInt(), status);
        QCOMPARE(errors.at(0).at(1).toString(), error);
    }
}

void TestHttpClient::postSendsItsBody()
{
    Route r;
    r.status = 201;
    // The 12 bytes hold a zero at index 7, so the client is expected to hand over only "created".
    r.body = QByteArray("created\0tail", 12);   // a zero byte ends the text
    m_server.addRoute("/post", r, "POST");
    CHttpClient client;
    QSignalSpy plain(&client, &CHttpClient::readyRead);
    // The body and content type must reach the server byte for byte; lastRequest below reads what
    // the server recorded.
    QVERIFY(client.post(m_server.url("/post"), "{\"a\":1}", "application/json"));
    QVERIFY(plain.wait(Waits::ms(20000)));
    QCOMPARE(plain.at(0).at(0).toString(), QStringLiteral("created"));
    const auto req = m_server.lastRequest("/post");
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.body, QByteArray("{\"a\":1}"));
    QCOMPARE(req.header("Content-Type"), QByteArray("application/json"));
}

void TestHttpClient::lateReplyAfterTimeOutIsIgnored()
{
    Route slow;
    // The 1500 ms delay is five times the 300 ms timeout set below, so the client gives up first.
    slow.delayMs = 1500;
    slow.body = "late";
    m_server.addRoute("/slow", slow);
    m_server.addFile("/fast", "fast");

    CHttpClient client;
    client.setTimeoutMs(300);
    QSignalSpy plain(&client, &CHttpClient::readyRead);
    QSignalSpy errors(&client, &CHttpClient::sendErrors);
    QVERIFY(client.get(m_server.url("/slow")));
    QVERIFY(plain.wait(Waits::ms(20000)));
    // A timeout is handed over as readyRead with an empty body, and it raises no sendErrors.
    QCOMPARE(plain.at(0).at(0).toString(), QString());
    // The next request is not refused by a stale pending flag.
    QVERIFY(!client.isPending());
    // The timeout is raised so that the fast request cannot be cut off on a slow machine.
    client.setTimeoutMs(20000);
    QVERIFY(client.get(m_server.url("/fast")));
    QTRY_COMPARE_WITH_TIMEOUT(plain.count(), 2, Waits::ms(20000));
    QCOMPARE(plain.at(1).at(0).toString(), QStringLiteral("fast"));
    // Long enough for the slow answer to have come: it is never handled.
    QTest::qWait(1800);
    // The 1800 ms wait is longer than the 1500 ms delay, yet the count must stay at 2.
    QCOMPARE(plain.count(), 2);
    QCOMPARE(errors.count(), 0);
}

void TestHttpClient::onlyHttpAddressesAndOneRequestAtATime()
{
    CHttpClient client;
    // File, ftp and file-URL addresses are refused when the call is made, and they leave no
    // request pending.
    QVERIFY(!client.get(QUrl::fromLocalFile("/etc/passwd")));
    QVERIFY(!client.get(QUrl("ftp://127.0.0.1/x")));
    QVERIFY(!client.post(QUrl("file:///tmp/x"), "x", "text/plain"));
    QVERIFY(!client.isPending());

    Route slow;
    slow.delayMs = 300;
    m_server.addRoute("/busy", slow);
    QSignalSpy plain(&client, &CHttpClient::readyRead);
    QVERIFY(client.get(m_server.url("/busy")));
    // While the first request waits out its 300 ms delay, a get or a post to the same client is
    // refused.
    QVERIFY(!client.get(m_server.url("/busy")));
    QVERIFY(!client.post(m_server.url("/busy"), "x", "text/plain"));
    QVERIFY(plain.wait(Waits::ms(20000)));
    // The server must have seen exactly one request, so the refused calls sent nothing.
    QCOMPARE(m_server.requestCount("/busy"), 1);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
