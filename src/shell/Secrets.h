#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What the downloader prints carries the user's secrets: the cookies of the
// cookie file (a format's "Cookie" header, its "cookies" field) and a
// password given in the page's address ("http://user:password@host/"),
// which it repeats in every address it derives from the page. The log, an
// error report and a file in the download folder get what they need of it
// without them. Safe on any thread.
namespace Secrets {

// text with the user and password taken out of every address in it.
QString withoutUserInfo(const QString& text);

// text with no password of an address and no value of a Cookie or
// Authorization header written as text.
QString textWithoutSecrets(const QString& text);

// The address's user and password as the address gives them ("user:password"),
// empty when it has none.
QString userInfoOf(const QString& address);

// A JSON object of the downloader's with no cookie, Authorization header or
// password of an address at any depth; everything else as it was.
QJsonObject withoutSecrets(const QJsonObject& object);

// What a child printed, for a log line: its JSON document cleaned as above,
// or its text with no password of an address and no value of a Cookie or
// Authorization header.
QByteArray printedWithoutSecrets(const QByteArray& printed);

}
