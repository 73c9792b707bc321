#include "shell/ProxySetting.h"

#include "shell/SettingsStore.h"

ProxySetting ProxySetting::read(const SettingsStore* store)
{
    ProxySetting p;
    if (!store || store->value(QStringLiteral("proxy/enabled")) != QLatin1String("true"))
        return p;
    QString host = store->value(QStringLiteral("proxy/hostName"));
    const QString portText = store->value(QStringLiteral("proxy/port"));
    if (host.isEmpty() || portText.isEmpty())
        return p;
    if (host.contains(QLatin1String("http"))) {
        p.kind = Http;
        host.remove(QStringLiteral("http://"));
        host.remove(QStringLiteral("https://"));
    } else {
        p.kind = Socks5;
        host.remove(QStringLiteral("socks5://"));
    }
    p.host = host;
    bool ok = false;
    const uint port = portText.toUInt(&ok, 10);
    p.port = quint16(ok && port <= 65535 ? port : 0);
    return p;
}

ProxySetting ProxySetting::read()
{
    return read(SettingsStore::instance());
}

QNetworkProxy ProxySetting::networkProxy() const
{
    switch (kind) {
    case Http: return QNetworkProxy(QNetworkProxy::HttpProxy, host, port);
    case Socks5: return QNetworkProxy(QNetworkProxy::Socks5Proxy, host, port);
    case None: break;
    }
    return QNetworkProxy(QNetworkProxy::DefaultProxy);
}

QString ProxySetting::address() const
{
    if (kind == None)
        return QString();
    const QString scheme = kind == Http ? QStringLiteral("http") : QStringLiteral("socks5");
    const bool bare6 = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['));
    const QString h = bare6 ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("%1://%2:%3").arg(scheme, h).arg(port);
}
