#include "LoggingProxy.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QtEndian>
#include <cctype>
#include <mutex>

// Written from the socket thread and read from the caller's thread; every access takes the mutex.
struct LoggingProxy::Shared
{
    mutable std::mutex mutex;
    QStringList targets;
    // Local ports of onward sockets, to compare with the peer port a server sees and tell proxied
    // connections from direct ones.
    QSet<quint16> onwardPorts;
    QHash<QString, quint16> routes;   // "host:port" -> a port of 127.0.0.1
    int refused = 0;
    quint16 port = 0;
};

namespace {

// An HTTP head still lacking its blank line past this size is refused.
constexpr int kMaxHead = 64 * 1024;

// One client: its greeting or request head, then bytes both ways.
class Tunnel : public QObject
{
public:
    // The tunnel is the client socket's child, so the deleteLater on disconnect also ends the
    // tunnel and its onward socket.
    Tunnel(QTcpSocket* client, LoggingProxy::Protocol protocol, std::shared_ptr<LoggingProxy::Shared> shared)
        : QObject(client), m_client(client), m_protocol(protocol), m_shared(std::move(shared))
    {
        connect(m_client, &QTcpSocket::readyRead, this, &Tunnel::fromClient);
        connect(m_client, &QTcpSocket::disconnected, this, [this] {
            if (m_onward)
                m_onward->disconnectFromHost();
            m_client->deleteLater();
        });
    }

private:
    void fromClient()
    {
        // Until the onward socket connects, bytes are left unread in the client socket; the
        // connected handler collects them with readAll.
        if (m_onward) {
            if (m_onward->state() == QAbstractSocket::ConnectedState)
                m_onward->write(m_client->readAll());
            return;
        }
        m_buffer += m_client->readAll();
        if (m_protocol == LoggingProxy::Http)
            readHttpHead();
        else
            readSocks();
    }

    void refuse()
    {
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            ++m_shared->refused;
        }
        m_client->abort();
    }

    void note(const QString& target)
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->targets << target;
    }

    void readHttpHead()
    {
        // Waits for the blank line; meanwhile a first byte that is not a letter (such as a SOCKS
        // or TLS greeting) is refused at once.
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > kMaxHead || (!m_buffer.isEmpty() && !std::isalpha(uchar(m_buffer.at(0)))))
                refuse();
            return;
        }
        const QList<QByteArray> line = m_buffer.left(m_buffer.indexOf("\r\n")).split(' ');
        // The request line must be exactly method, target and an HTTP version.
        if (line.size() != 3 || !line.at(2).startsWith("HTTP/")) {
            refuse();
            return;
        }
        const QString target = QString::fromLatin1(line.at(1));
        note(QString::fromLatin1(line.at(0)) + QLatin1Char(' ') + target);
        if (line.at(0) == "CONNECT") {
            // The "//" prefix makes QUrl read the target as an authority: "a.test:8443" gives host
            // a.test and port 8443, and a missing port gives 443.
            const QUrl hostPort(QStringLiteral("//") + target);
            m_reply = "HTTP/1.1 200 Connection established\r\n\r\n";
            m_failure = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            // Only the head is dropped here; bytes after it are sent onward once connected, after
            // the 200 reaches the client.
            m_buffer.remove(0, end + 4);
            goOnward(hostPort.host(), quint16(hostPort.port(443)));
            return;
        }
        const QUrl url(target);
        if (url.scheme() != QLatin1String("http") || url.host().isEmpty()) {
            refuse();
            return;
        }
        // The server takes the absolute form as it is.
        m_failure = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        // The buffer is kept whole and m_reply stays empty, so the full request goes onward and
        // the client hears only the server.
        goOnward(url.host(), quint16(url.port(80)));
    }

    void readSocks()
    {
        // Greeting: version 5, a method count n, then n methods; without method 0 (no
        // authentication) it answers 05 FF and refuses.
        if (!m_greeted) {
            if (m_buffer.isEmpty())
                return;
            if (uchar(m_buffer.at(0)) != 5) {
                refuse();
                return;
            }
            if (m_buffer.size() < 2 || m_buffer.size() < 2 + uchar(m_buffer.at(1)))
                return;
            const QByteArray methods = m_buffer.mid(2, uchar(m_buffer.at(1)));
            m_buffer.remove(0, 2 + methods.size());
            if (!methods.contains('\0')) {
                m_client->write(QByteArray("\x05\xff", 2));
                refuse();
                return;
            }
            m_client->write(QByteArray("\x05\x00", 2));
            m_greeted = true;
        }
        // Five bytes cover version, command, reserved byte, address type and, for a domain, its
        // length byte.
        if (m_buffer.size() < 5)
            return;
        // Only command 1 (CONNECT) is taken.
        if (uchar(m_buffer.at(0)) != 5 || m_buffer.at(1) != 1) {
            refuse();
            return;
        }
        const uchar type = uchar(m_buffer.at(3));
        QString host;
        int at = 4;
        if (type == 1) {
            if (m_buffer.size() < at + 6)
                return;
            host = QHostAddress(qFromBigEndian<quint32>(m_buffer.constData() + at)).toString();
            at += 4;
        } else if (type == 3) {
            const int len = uchar(m_buffer.at(4));
            // For "a.test" port 80: 05 01 00 03 06 a.test 00 50 needs 4+1+6+2 = 13 bytes, at
            // becomes 11, the port is read from bytes 11 and 12 as 80, and all 13 are removed.
            if (m_buffer.size() < at + 1 + len + 2)
                return;
            host = QString::fromLatin1(m_buffer.mid(at + 1, len));
            at += 1 + len;
        } else if (type == 4) {
            if (m_buffer.size() < at + 18)
                return;
            host = QHostAddress(reinterpret_cast<const quint8*>(m_buffer.constData() + at)).toString();
            at += 16;
        } else {
            refuse();
            return;
        }
        const quint16 port = qFromBigEndian<quint16>(m_buffer.constData() + at);
        m_buffer.remove(0, at + 2);
        note(host + QLatin1Char(':') + QString::number(port));
        m_reply = QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10);
        m_failure = QByteArray("\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00", 10);
        goOnward(host, port);
    }

    void goOnward(const QString& host, quint16 port)
    {
        QString to = host;
        {
            std::lock_guard<std::mutex> lock(m_shared->mutex);
            const auto routed = m_shared->routes.constFind(host.toLower() + QLatin1Char(':') + QString::number(port));
            if (routed != m_shared->routes.constEnd()) {
                to = QStringLiteral("127.0.0.1");
                port = routed.value();
            }
        }
        m_onward = new QTcpSocket(this);
        connect(m_onward, &QTcpSocket::connected, this, [this] {
            m_connected = true;
            {
                std::lock_guard<std::mutex> lock(m_shared->mutex);
                m_shared->onwardPorts.insert(m_onward->localPort());
            }
            m_client->write(m_reply);
            // Joins what was buffered after the head with what arrived while connecting, in that
            // order.
            m_onward->write(m_buffer + m_client->readAll());
            m_buffer.clear();
        });
        connect(m_onward, &QTcpSocket::readyRead, this, [this] { m_client->write(m_onward->readAll()); });
        connect(m_onward, &QTcpSocket::disconnected, this, [this] {
            // Drains the last server bytes before closing the client side.
            m_client->write(m_onward->readAll());
            m_client->disconnectFromHost();
        });
        connect(m_onward, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            // After a connection was made, an error is left to the disconnected handler; before
            // it, the client gets the protocol's failure reply.
            if (!m_connected) {
                m_client->write(m_failure);
                m_client->disconnectFromHost();
            }
        });
        m_onward->connectToHost(to, port);
    }

    QTcpSocket* m_client;
    QTcpSocket* m_onward = nullptr;
    LoggingProxy::Protocol m_protocol;
    std::shared_ptr<LoggingProxy::Shared> m_shared;
    QByteArray m_buffer;
    QByteArray m_reply;
    QByteArray m_failure;
    bool m_greeted = false;
    bool m_connected = false;
};

class Listener : public QTcpServer
{
public:
    Listener(LoggingProxy::Protocol protocol, std::shared_ptr<LoggingProxy::Shared> shared)
        : m_protocol(protocol), m_shared(std::move(shared))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection, since one signal may stand for several.
            while (QTcpSocket* s = nextPendingConnection())
                new Tunnel(s, m_protocol, m_shared);
        });
    }

private:
    LoggingProxy::Protocol m_protocol;
    std::shared_ptr<LoggingProxy::Shared> m_shared;
};

} // namespace

LoggingProxy::LoggingProxy(Protocol protocol, QObject* parent)
    : QObject(parent), m_protocol(protocol), d(std::make_shared<Shared>())
{
}

LoggingProxy::~LoggingProxy()
{
    stop();
}

bool LoggingProxy::start()
{
    // A second call returns true without checking the first listen.
    if (m_thread)
        return true;
    m_thread = new QThread;
    auto* listener = new Listener(m_protocol, d);
    listener->moveToThread(m_thread);
    m_listener = listener;
    m_thread->start();
    bool ok = false;
    // Blocking until listen runs on the new thread makes ok and the port valid when start returns.
    QMetaObject::invokeMethod(
        listener,
        [listener, &ok, this] {
            ok = listener->listen(QHostAddress::LocalHost, 0);
            std::lock_guard<std::mutex> lock(d->mutex);
            d->port = listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return ok;
}

void LoggingProxy::stop()
{
    if (!m_thread)
        return;
    QObject* listener = m_listener;
    // The listener is deleted on its own thread, taking its sockets and their tunnels, before the
    // thread is stopped and joined.
    QMetaObject::invokeMethod(
        listener,
        [listener] {
            // The tunnels are the sockets' children; the sockets the server's.
            delete listener;
        },
        Qt::BlockingQueuedConnection);
    m_listener = nullptr;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

quint16 LoggingProxy::port() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->port;
}

void LoggingProxy::route(const QString& host, quint16 port, quint16 localPort)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // A later route for the same host and port replaces the earlier one.
    d->routes.insert(host.toLower() + QLatin1Char(':') + QString::number(port), localPort);
}

QStringList LoggingProxy::targets() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->targets;
}

QSet<quint16> LoggingProxy::onwardPorts() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->onwardPorts;
}

int LoggingProxy::refused() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->refused;
}
