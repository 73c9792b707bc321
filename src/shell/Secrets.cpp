#include "shell/Secrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

namespace Secrets {

namespace {

// "scheme://user:password@": the part between the scheme and the host, up to
// the last "@" before the path.
const QRegularExpression& userInfoPattern()
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^\\s/?#\"'\\\\<>]*@"));
    return re;
}

// "user:password@host" without a scheme, as yt-dlp gives the page's domain.
const QRegularExpression& bareUserInfoPattern()
{
    static const QRegularExpression re(
        QStringLiteral("(^|[\\s\"'(=,\\[])[^\\s/?#\"'\\\\<>:@]+:[^\\s/?#\"'\\\\<>@]*@(?=[A-Za-z0-9\\[])"));
    return re;
}

// A header written as text ("Cookie: sid=1", "\"Cookie\": \"sid=1\"", the
// latter also escaped inside a quoted log value): its value goes.
const QRegularExpression& headerPattern()
{
    static const QRegularExpression re(
        QStringLiteral("((?:Set-)?Cookies?|Authorization)(\\\\?[\"']?\\s*[:=]\\s*\\\\?[\"']?)[^\"'\\\\\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isSecretHeader(const QString& key)
{
    return key.compare(QLatin1String("Cookie"), Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0;
}

QJsonValue cleaned(const QJsonValue& value, const QString& key = QString())
{
    if (value.isString()) {
        const QString text = value.toString();
        // yt-dlp gives the page's host with what stands before it
        // ("webpage_url_domain": "user:password@host").
        if (key.endsWith(QLatin1String("_domain"))) {
            const int at = text.lastIndexOf(QLatin1Char('@'));
            if (at >= 0 && !text.leftRef(at).contains(QLatin1Char('/')))
                return text.mid(at + 1);
        }
        return withoutUserInfo(text);
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (int i = 0; i < list.size(); ++i)
            list[i] = cleaned(list.at(i));
        return list;
    }
    if (value.isObject())
        return withoutSecrets(value.toObject());
    return value;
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

QString userInfoOf(const QString& address)
{
    const QRegularExpressionMatch m = userInfoPattern().match(address);
    if (!m.hasMatch() || m.capturedStart() != 0)
        return QString();
    const QString whole = m.captured(0);
    return whole.mid(m.capturedLength(1), whole.size() - m.capturedLength(1) - 1);
}

QJsonObject withoutSecrets(const QJsonObject& object)
{
    QJsonObject out;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() == QLatin1String("cookies"))
            continue;
        if (it.key() == QLatin1String("http_headers") && it.value().isObject()) {
            QJsonObject headers;
            const QJsonObject given = it.value().toObject();
            for (auto h = given.constBegin(); h != given.constEnd(); ++h)
                if (!isSecretHeader(h.key()))
                    headers.insert(h.key(), cleaned(h.value()));
            out.insert(it.key(), headers);
            continue;
        }
        out.insert(it.key(), cleaned(it.value(), it.key()));
    }
    return out;
}

QByteArray printedWithoutSecrets(const QByteArray& printed)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(printed, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject())
        return QJsonDocument(withoutSecrets(doc.object())).toJson(QJsonDocument::Compact);
    return textWithoutSecrets(QString::fromUtf8(printed)).toUtf8();
}

}
