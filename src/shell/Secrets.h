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

// text with no password of an address, none of a host written with one
// ("user:password@host", the colon also full-width as in a file name), none
// of the logins remembered below in any form, and no value of a header that
// carries a credential (Cookie, Set-Cookie, Authorization,
// Proxy-Authorization) written as text, escaped or not, to its end.
QString textWithoutSecrets(const QString& text);

// The user and password of an address the program hands a child: what the
// child prints may hold them decoded or as a file name holds them, where a
// decoded escape (a slash, a blank) cannot be told from the text around it.
// textWithoutSecrets takes every such form out from now on.
void rememberLoginOf(const QString& address);

// text without the user and password of any address in it, nor those
// address holds wherever they stand (yt-dlp takes a title or an uploader
// from the page's address and host, its user and password with them), in
// every form yt-dlp writes them in; no other character of it goes.
QString withoutLoginOf(const QString& text, const QString& address);

// The address's user and password as the address gives them ("user:password"),
// empty when it has none.
QString userInfoOf(const QString& address);

// A JSON object of the downloader's with no cookie, credential header or
// user and password of an address at any depth, nor those of its addresses
// wherever else they stand (yt-dlp draws the uploader, ids and file names
// from the page's host, its user and password with it); everything else as
// it was.
QJsonObject withoutSecrets(const QJsonObject& object);

// What a child printed, for a log line: its JSON document cleaned as above
// with every string of it as textWithoutSecrets leaves it (a string may hold
// JSON, or an error that quotes a header), or its text as
// textWithoutSecrets leaves it.
QByteArray printedWithoutSecrets(const QByteArray& printed);

}
