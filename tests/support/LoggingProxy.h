#pragma once

// A proxy on 127.0.0.1 for network tests, on a thread of its own. It speaks
// HTTP (absolute-form requests and CONNECT) or SOCKS5 (no authentication,
// CONNECT), notes what each client asked for, and keeps the local ports of
// its own connections onward, so that a LocalHttpServer can tell a request
// that came through the proxy (Request::peerPort) from a direct one.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

class QThread;

class LoggingProxy : public QObject
{
    Q_OBJECT
public:
    enum Protocol { Http, Socks5 };

    explicit LoggingProxy(Protocol protocol, QObject* parent = nullptr);
    ~LoggingProxy() override;

    bool start();
    void stop();
    quint16 port() const;
    // Connects a request for host:port to 127.0.0.1:localPort instead of
    // looking the host up: a site's names and its CDN's, which no resolver
    // of the machine knows, lead to the test's own servers.
    void route(const QString& host, quint16 port, quint16 localPort);
    Protocol protocol() const { return m_protocol; }

    // Per client connection: "CONNECT host:port", "GET <absolute address>"
    // (HTTP) or "host:port" (SOCKS5), oldest first.
    QStringList targets() const;
    // Local ports of the connections the proxy opened onward.
    QSet<quint16> onwardPorts() const;
    // Connections that spoke something else than the proxy's protocol.
    int refused() const;

    struct Shared;

private:
    Protocol m_protocol;
    std::shared_ptr<Shared> d;
    QObject* m_listener = nullptr;
    QThread* m_thread = nullptr;
};
