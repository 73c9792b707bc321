// Network options of the media layer: TLS verification with the system's
// trust or a given "ca_file", and "http_proxy" (plain requests and CONNECT
// tunnels) through a small proxy the test runs on 127.0.0.1.

#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "PlayerProbe.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace TwAV;

namespace {

// Forwards absolute-form GET requests and tunnels CONNECT, counting both.
class TinyProxy : public QObject
{
public:
    // Each counter goes up once per client connection, when that connection's first complete
    // request head is parsed. CONNECT heads count as tunnels; any other request line with at least
    // three parts counts as a plain request.
    int plainRequests = 0;
    int tunnels = 0;

    // The signal is connected before listening, so no early connection is missed. Listening on
    // LocalHost with no port lets the system pick a free one. The result is false if listen fails.
    bool start() { connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
                   return m_server.listen(QHostAddress::LocalHost); }
    // serverPort() is 0 until start() has succeeded, so call this only after a successful start.
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Drains every pending connection. Each client gets its own heap buffer for the request head,
    // and that buffer is freed when the client socket is destroyed.
    void accept()
    {
        while (QTcpSocket* client = m_server.nextPendingConnection()) {
            client->setParent(this);
            auto* buffer = new QByteArray;
            connect(client, &QObject::destroyed, [buffer] { delete buffer; });
            // Collects bytes until a blank line ends the head. Once the upstream property is set,
            // this handler returns at once, and later client bytes go only through the relay
            // handler further down.
            connect(client, &QTcpSocket::readyRead, this, [this, client, buffer] {
                if (client->property("upstream").isValid())
                    return;
                buffer->append(client->readAll());
                const int end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                // A request line with fewer than three space-separated parts closes the client
                // without any reply.
                const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
                if (first.size() < 3)
                    return client->close();
                QByteArray hostPort;
                QByteArray forward;
                if (first[0] == "CONNECT") {
                    ++tunnels;
                    hostPort = first[1];
                } else {
                    ++plainRequests;
                    const QUrl u(QString::fromLatin1(first[1]));
                    hostPort = u.host().toLatin1() + ':' + QByteArray::number(u.port(80));
                    QByteArray path = u.path(QUrl::FullyEncoded).toLatin1();
                    if (u.hasQuery())
                        path += '?' + u.query(QUrl::FullyEncoded).toLatin1();
                    // mid() from the first CRLF keeps the CRLF that ends the request line, plus
                    // all headers and any body bytes already buffered.
                    forward = first[0] + ' ' + path + ' ' + first[2] + buffer->mid(buffer->indexOf("\r\n"));
                }
                // The upstream socket is a child of the client, so deleting the client also
                // deletes it.
                auto* up = new QTcpSocket(client);
                client->setProperty("upstream", true);
                // The split uses the last colon. A port part that is not a number makes toUShort()
                // return 0.
                const int colon = hostPort.lastIndexOf(':');
                up->connectToHost(QString::fromLatin1(hostPort.left(colon)), hostPort.mid(colon + 1).toUShort());
                const bool tunnel = first[0] == "CONNECT";
                // Client bytes that arrive before the upstream connects stay unread, because the
                // relay only writes once the upstream is connected. They are flushed here, after
                // the tunnel reply or the rewritten head.
                connect(up, &QTcpSocket::connected, this, [client, up, tunnel, forward] {
                    if (tunnel)
                        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                    else
                        up->write(forward);
                    if (client->bytesAvailable())
                        up->write(client->readAll());
                });
                connect(up, &QTcpSocket::readyRead, client, [client, up] { client->write(up->readAll()); });
                connect(client, &QTcpSocket::readyRead, up, [client, up] {
                    if (up->state() == QAbstractSocket::ConnectedState)
                        up->write(client->readAll());
                });
                // Closing either side closes the other. The client is then deleted later, and its
                // upstream child and buffer go with it.
                connect(up, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                connect(client, &QTcpSocket::disconnected, up, &QTcpSocket::disconnectFromHost);
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            });
        }
    }
    QTcpServer m_server;
};

} // namespace

class TestAVNetwork : public QObject
{
    Q_OBJECT
private:
    // Holds the written certificate file for the whole run. m_http and m_https serve the same
    // media folder, one without TLS and one with TLS.
    QTemporaryDir m_dir;
    QString m_certFile;
    LocalHttpServer m_http, m_https;

    // Options are set before play() so the open uses them. The wait is up to 30 s for a first
    // rendered frame or the end of playback. A timeout returns false and leaves why untouched.
    // Otherwise why receives the probe's last error, and the result says whether any frame was
    // shown.
    static bool playsThrough(const QString& url, const QVariantHash& options, QString* why)
    {
        AVPlayer player;
        PlayerProbe probe(&player);
        player.setOptionsForFormat(options);
        player.play(url);
        if (!QTest::qWaitFor([&] { return probe.renderer.count() > 0 || probe.ended(); }, Waits::ms(30000)))
            return false;
        *why = probe.lastError;
        return probe.renderer.count() > 0;
    }

private slots:
    void initTestCase()
    {
        setLogLevel(LogOff);
        QVERIFY(!AvTestMedia::h264Aac().isEmpty());
        QByteArray cert, key;
        // The same certificate is written as ca.pem, so the ca_file option can name it, and is
        // also used to start the TLS server.
        QVERIFY(LocalHttpServer::makeSelfSignedCertificate(m_dir.path(), &cert, &key));
        m_certFile = m_dir.filePath("ca.pem");
        QFile f(m_certFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cert);
        f.close();
        QVERIFY(m_http.start(true));
        QVERIFY(m_https.startTls(cert, key, true));
        m_http.serveFolder("/media", AvTestMedia::folder());
        m_https.serveFolder("/media", AvTestMedia::folder());
    }

    void selfSignedCertificateIsRefused()
    {
        QString why;
        const QString url = m_https.url("/media/" + QFileInfo(AvTestMedia::h264Aac()).fileName()).toString();
        // why must not be empty. Since a timeout leaves why empty, this check also tells a
        // reported verification error apart from a plain timeout.
        QVERIFY(!playsThrough(url, {}, &why));
        QVERIFY(!why.isEmpty());
    }

    void caFileLetsItPlay()
    {
        QString why;
        const QString url = m_https.url("/media/" + QFileInfo(AvTestMedia::h264Aac()).fileName()).toString();
        QVERIFY2(playsThrough(url, {{"ca_file", m_certFile}}, &why), qPrintable(why));
    }

    void proxyCarriesHttpAndHttps()
    {
        TinyProxy proxy;
        QVERIFY(proxy.start());
        QString why;
        const QString name = "/media/" + QFileInfo(AvTestMedia::h264Aac()).fileName();
        // A plain HTTP source goes to the proxy as an absolute-form request, while HTTPS goes
        // through a CONNECT tunnel. The HTTPS case still needs ca_file, because the certificate is
        // checked end to end through the tunnel.
        QVERIFY2(playsThrough(m_http.url(name).toString(), {{"http_proxy", proxy.address()}}, &why), qPrintable(why));
        QVERIFY(proxy.plainRequests >= 1);
        QVERIFY2(playsThrough(m_https.url(name).toString(), {{"http_proxy", proxy.address()}, {"ca_file", m_certFile}},
                              &why), qPrintable(why));
        QVERIFY(proxy.tunnels >= 1);
    }

    // A playlist's segment lines are addresses the player opens too: from
    // the web they may only lead back to the web, from this machine they
    // may name its files.
    void playlistSegmentsStayWithTheirSource_data()
    {
        // segmentPrefix is put before each .ts line. An empty prefix leaves the lines relative to
        // the playlist. The file: prefix makes a playlist fetched from the web name local files,
        // and that row must fail.
        QTest::addColumn<QString>("segmentPrefix");
        QTest::addColumn<bool>("servedOverHttp");
        QTest::addColumn<bool>("plays");
        const QString segments = QFileInfo(AvTestMedia::hlsPlaylist()).absolutePath();
        QTest::newRow("web list, web segments") << QString() << true << true;
        QTest::newRow("web list, file: segments") << QUrl::fromLocalFile(segments).toString() + '/' << true << false;
        QTest::newRow("local list, local segments") << QString() << false << true;
    }
    void playlistSegmentsStayWithTheirSource()
    {
        QFETCH(QString, segmentPrefix);
        QFETCH(bool, servedOverHttp);
        QFETCH(bool, plays);
        QFile original(AvTestMedia::hlsPlaylist());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray list;
        // Only lines ending in ".ts" get the prefix, so tag lines stay as they are.
        for (const QByteArray& line : original.readAll().split('\n'))
            list += (line.endsWith(".ts") ? segmentPrefix.toUtf8() + line : line) + '\n';
        // The rewritten list is written next to the original, so relative segment names resolve to
        // the same files. The HTTP rows then reach it as /media/hls/named.m3u8.
        const QString listFile = QFileInfo(original).absolutePath() + "/named.m3u8";
        QFile named(listFile);
        QVERIFY(named.open(QIODevice::WriteOnly));
        named.write(list);
        named.close();
        // Clearing the server's request record makes the seg0.ts count below reflect only this
        // row.
        m_http.clearRequests();
        const QString source = servedOverHttp ? m_http.url("/media/hls/named.m3u8").toString() : listFile;

        AVPlayer player;
        PlayerProbe probe(&player);
        player.play(source);
        QTRY_VERIFY_WITH_TIMEOUT(probe.ended(), Waits::ms(30000));
        if (plays) {
            QVERIFY2(probe.countOf("error") == 0, qPrintable(probe.lastError));
            QVERIFY(probe.renderer.count() > 0);
            if (servedOverHttp)
                QVERIFY(m_http.requestCount("/media/hls/seg0.ts") >= 1);
        } else {
            // The refused row must end with exactly one error event, no start, and no rendered
            // frame.
            QCOMPARE(probe.countOf("error"), 1);
            QVERIFY(!probe.events.contains("started"));
            QCOMPARE(probe.renderer.count(), 0);
        }
    }

    void proxyWithoutHostIsIgnored()
    {
        QString why;
        const QString name = "/media/" + QFileInfo(AvTestMedia::h264Aac()).fileName();
        // A proxy address with no host must not stop playback; the request still reaches the
        // server and plays.
        QVERIFY2(playsThrough(m_http.url(name).toString(), {{"http_proxy", "http://:0"}}, &why), qPrintable(why));
    }
};

QTEST_GUILESS_MAIN(TestAVNetwork)
#include "tst_avnetwork.moc"
