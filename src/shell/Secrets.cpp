#include "shell/Secrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

namespace Secrets {

namespace {

// "scheme://user:password@": the part between the scheme and the host, up to
// the last "@" before the path; also as yt-dlp writes an address into a file
// name, with a full-width colon and slashes ("http：⧸⧸user：password@").
const QRegularExpression& userInfoPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "([A-Za-z][A-Za-z0-9+.-]*[:\\x{ff1a}](?://|\\x{29f8}\\x{29f8}))[^\\s/?#\"'\\\\<>\\x{29f8}]*@"));
    return re;
}

// "user:password@host" without a scheme, as yt-dlp gives the page's host
// ("uploader", "webpage_url_domain") and draws ids and file names from it
// (the colon then full-width).
const QRegularExpression& bareUserInfoPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "(^|[\\s\"'(=,\\[/\\x{29f8}])[^\\s/?#\"'\\\\<>:\\x{ff1a}@\\x{29f8}\\[\\]()]+[:\\x{ff1a}]"
        "[^\\s/?#\"'\\\\<>@\\x{29f8}\\[\\]]*@(?=[A-Za-z0-9\\[])"));
    return re;
}

// A header that carries a credential, written as text ("Cookie: sid=1",
// "\"Cookie\": \"sid=1\"", the latter also escaped once or more inside a
// quoted value, as JSON within a string is): its value goes. The headers are
// those of a request or answer that log in or keep a login: Cookie and
// Set-Cookie, Authorization and Proxy-Authorization.
const QRegularExpression& headerPattern()
{
    static const QRegularExpression re(
        QStringLiteral("((?:Set-)?Cookies?|(?:Proxy-)?Authorization)(\\\\*[\"']?\\s*[:=]\\s*\\\\*[\"']?)[^\"'\\\\\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isSecretHeader(const QString& key)
{
    for (const char* name : {"Cookie", "Set-Cookie", "Authorization", "Proxy-Authorization"})
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A user info ("user:password") with its "@" as yt-dlp writes it
// elsewhere: as it stands, decoded, and with the colon full-width (a file
// name, and the ids drawn from one).
void addForms(const QString& info, QStringList* found)
{
    for (const QString& form : {info, QUrl::fromPercentEncoding(info.toUtf8())}) {
        QString wide = form;
        wide.replace(QLatin1Char(':'), QChar(0xff1a));
        for (const QString& written : {form, wide})
            if (!found->contains(written + QLatin1Char('@')))
                found->append(written + QLatin1Char('@'));
    }
}

// The user and password of each address in value, in addForms' forms.
void collectUserInfo(const QJsonValue& value, QStringList* found)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!text.contains(QLatin1Char('@')))
            return;
        QRegularExpressionMatchIterator it = userInfoPattern().globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QString info = m.captured(0).mid(m.capturedLength(1)).chopped(1);
            if (!info.isEmpty())
                addForms(info, found);
        }
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray())
            collectUserInfo(v, found);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            collectUserInfo(it.value(), found);
    }
}

// What a string of the downloader's keeps: an entry's, every character but
// the user info of addresses (a title may say "10:30@home"); a printed one,
// what a log line keeps.
enum class Strings { OfEntry, Printed };

struct Cleaning
{
    Strings strings;
    QStringList userInfo;   // collectUserInfo's

    QString text(const QString& given) const
    {
        QString out = strings == Strings::Printed ? textWithoutSecrets(given) : withoutUserInfo(given);
        for (const QString& info : userInfo)
            out.remove(info);
        return out;
    }

    QJsonValue value(const QJsonValue& value, const QString& key = QString()) const
    {
        if (value.isString()) {
            const QString given = value.toString();
            // yt-dlp gives the page's host with what stands before it
            // ("webpage_url_domain": "user:password@host").
            if (key.endsWith(QLatin1String("_domain"))) {
                const int at = given.lastIndexOf(QLatin1Char('@'));
                if (at >= 0 && !given.leftRef(at).contains(QLatin1Char('/')))
                    return given.mid(at + 1);
            }
            return text(given);
        }
        if (value.isArray()) {
            QJsonArray list = value.toArray();
            for (int i = 0; i < list.size(); ++i)
                list[i] = this->value(list.at(i));
            return list;
        }
        if (value.isObject())
            return object(value.toObject());
        return value;
    }

    QJsonObject object(const QJsonObject& given) const
    {
        QJsonObject out;
        for (auto it = given.constBegin(); it != given.constEnd(); ++it) {
            if (it.key() == QLatin1String("cookies"))
                continue;
            if (it.key() == QLatin1String("http_headers") && it.value().isObject()) {
                QJsonObject headers;
                const QJsonObject sent = it.value().toObject();
                for (auto h = sent.constBegin(); h != sent.constEnd(); ++h)
                    if (!isSecretHeader(h.key()))
                        headers.insert(h.key(), value(h.value()));
                out.insert(it.key(), headers);
                continue;
            }
            out.insert(it.key(), value(it.value(), it.key()));
        }
        return out;
    }
};

QJsonObject cleanedObject(const QJsonObject& object, Strings strings)
{
    Cleaning c{strings, {}};
    collectUserInfo(object, &c.userInfo);
    return c.object(object);
}

} // namespace

QString withoutUserInfo(const QString& text)
{
    if (!text.contains(QLatin1Char('@')))
        return text;
    QString out = text;
    out.replace(userInfoPattern(), QStringLiteral("\\1"));
    return out;
}

QString textWithoutSecrets(const QString& text)
{
    QString out = withoutUserInfo(text);
    if (out.contains(QLatin1Char('@')))
        out.replace(bareUserInfoPattern(), QStringLiteral("\\1"));
    if (out.contains(QLatin1String("ookie"), Qt::CaseInsensitive)
        || out.contains(QLatin1String("uthorization"), Qt::CaseInsensitive))
        out.replace(headerPattern(), QStringLiteral("\\1\\2"));
    return out;
}

QString withoutLoginOf(const QString& text, const QString& address)
{
    QString out = withoutUserInfo(text);
    const QString info = userInfoOf(address);
    if (info.isEmpty() || !out.contains(QLatin1Char('@')))
        return out;
    QStringList forms;
    addForms(info, &forms);
    for (const QString& form : forms)
        out.remove(form);
    return out;
}

QString userInfoOf(const QString& address)
{
    // As yt-dlp reads an address: its authority ends at the first "/", "?"
    // or "#", and the user info at the last "@" in it, whatever characters
    // it holds.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const QRegularExpressionMatch m = scheme.match(address);
    if (!m.hasMatch())
        return QString();
    const int from = m.capturedEnd();
    int end = from;
    while (end < address.size() && !QStringLiteral("/?#").contains(address.at(end)))
        ++end;
    const int at = address.lastIndexOf(QLatin1Char('@'), end - 1);
    return at >= from ? address.mid(from, at - from) : QString();
}

QJsonObject withoutSecrets(const QJsonObject& object)
{
    return cleanedObject(object, Strings::OfEntry);
}

QByteArray printedWithoutSecrets(const QByteArray& printed)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(printed, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return QJsonDocument(cleanedObject(doc.object(), Strings::Printed)).toJson(QJsonDocument::Compact);
    return textWithoutSecrets(QString::fromUtf8(printed)).toUtf8();
}

}
