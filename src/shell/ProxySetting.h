#pragma once

#include <QNetworkProxy>
#include <QString>

class SettingsStore;

// The proxy of the settings, read one way for every request of the program
// and of the programs it starts: a host text containing "http" is an HTTP
// proxy, any other a SOCKS5 proxy. A tool that cannot use the proxy must
// refuse the request, never go around the proxy.
struct ProxySetting
{
    enum Kind { None, Http, Socks5 };

    Kind kind = None;
    QString host;       // without its scheme
    quint16 port = 0;   // 0 when the stored port is no number up to 65535

    // proxy/enabled must be "true" and proxy/hostName and proxy/port set;
    // otherwise None. A null store reads as None.
    static ProxySetting read(const SettingsStore* store);
    static ProxySetting read();   // the program's settings

    bool isSet() const { return kind != None; }
    // For Qt's network access; the platform default when None.
    QNetworkProxy networkProxy() const;
    // "http://host:port" or "socks5://host:port"; empty when None.
    QString address() const;
};
