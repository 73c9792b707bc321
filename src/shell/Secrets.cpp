#include "shell/Secrets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace Secrets {

namespace {

// "scheme://user:password@": the part between the scheme and the host, up to
// the last "@" before the path, whatever it holds (RFC 3986 lets a user info
// hold the sub-delimiters "!$&'()*+,;=" and percent escapes as they stand);
// also as yt-dlp writes an address into a file name, with a full-width colon
// and slashes ("http：⧸⧸user：password@").
const QRegularExpression& userInfoPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "([A-Za-z][A-Za-z0-9+.-]*[:\\x{ff1a}](?://|\\x{29f8}\\x{29f8}))[^\\s/?#\"\\\\<>\\x{29f8}]*@"));
    return re;
}

// "user:password@host" without a scheme, as yt-dlp gives the page's host
// ("uploader", "webpage_url_domain") and draws ids and file names from it
// (the colon then full-width): from the start of the word, with every
// character a user info holds, a password to its last "@" before the host.
const QRegularExpression& bareUserInfoPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "(^|[\\s\"'(=,;\\[/\\x{29f8}<>])[^\\s/?#\"\\\\<>:\\x{ff1a}@\\x{29f8}\\[\\]]+[:\\x{ff1a}]"
        "[^\\s/?#\"\\\\<>\\x{29f8}\\[\\]]*@(?=[A-Za-z0-9\\[])"));
    return re;
}

// A header that carries a credential, written as text ("Cookie: sid=1",
// "\"Cookie\": \"sid=1\"", the latter also escaped once or more inside a
// quoted value, as JSON within a string is), up to its value: the name,
// what stands between it and the value, and the quote that opens the value
// with the backslashes that escape it, where there is one. The headers are
// those of a request or answer that log in or keep a login: Cookie and
// Set-Cookie, Authorization and Proxy-Authorization.
const QRegularExpression& headerPattern()
{
    static const QRegularExpression re(
        QStringLiteral("((?:Set-)?Cookies?|(?:Proxy-)?Authorization)(\\\\*[\"']?\\s*[:=]\\s*)(\\\\*[\"']|)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Where the value that starts at from ends. A quoted one ends at its
// closing quote: the same quote escaped no deeper than the opening one (a
// cookie's value may hold the other quote, and a deeper escaped one is a
// quote within it). An unquoted one runs to the end of its line, a line
// break written as such or escaped ("\\n"): a cookie's value holds blanks,
// commas and quotes, so no other end can be told, and what follows it on
// its line goes with it.
int valueEnd(const QString& text, int from, const QString& opener)
{
    const int size = text.size();
    if (opener.isEmpty()) {
        for (int i = from; i < size; ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                return i;
            if (c == QLatin1Char('\\')) {
                int j = i;
                while (j < size && text.at(j) == QLatin1Char('\\'))
                    ++j;
                if (j < size && (text.at(j) == QLatin1Char('n') || text.at(j) == QLatin1Char('r')))
                    return i;
                i = j - 1;
            }
        }
        return size;
    }
    const QChar quote = opener.back();
    const int depth = opener.size() - 1;
    for (int i = from; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return i;
        if (c != quote)
            continue;
        int escapes = 0;
        while (i - escapes - 1 >= from && text.at(i - escapes - 1) == QLatin1Char('\\'))
            ++escapes;
        if (escapes <= depth)
            return i - escapes;
    }
    return size;
}

QString withoutHeaderValues(const QString& text)
{
    QString out;
    int kept = 0;
    QRegularExpressionMatchIterator it = headerPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < kept)
            continue;   // within a value taken out already
        const int start = m.capturedEnd();
        out += text.midRef(kept, start - kept);
        kept = valueEnd(text, start, m.captured(3));
    }
    if (kept == 0)
        return text;
    out += text.midRef(kept);
    return out;
}

// A text as yt-dlp writes it into a file name, and into the ids drawn from
// one: the colons of a time and then those characters a file name may not
// hold drawn wide; line breaks a blank, other controls gone.
QString fileNameForm(const QString& text)
{
    static const QRegularExpression time(QStringLiteral("[0-9]+(?::[0-9]+)+"));
    QString out;
    int kept = 0;
    QRegularExpressionMatchIterator it = time.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(kept, m.capturedStart() - kept);
        out += m.captured(0).replace(QLatin1Char(':'), QLatin1Char('_'));
        kept = m.capturedEnd();
    }
    out += text.midRef(kept);
    QString wide;
    for (const QChar c : qAsConst(out)) {
        const ushort u = c.unicode();
        if (u == '/')
            wide += QChar(0x29f8);
        else if (u == '\\')
            wide += QChar(0x29f9);
        else if (QStringLiteral("\"*:<>?|").contains(c))
            wide += QChar(u + 0xfee0);
        else if (u == '\n')
            wide += QLatin1Char(' ');
        else if (u >= 32 && u != 127)
            wide += c;
    }
    return wide;
}

bool isSecretHeader(const QString& key)
{
    for (const char* name : {"Cookie", "Set-Cookie", "Authorization", "Proxy-Authorization"})
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A user info ("user:password") with its "@" as yt-dlp writes it
// elsewhere: as it stands, decoded, and each with the colon full-width and
// as a file name holds it (the ids drawn from one too).
void addForms(const QString& info, QStringList* found)
{
    for (const QString& form : {info, QUrl::fromPercentEncoding(info.toUtf8())}) {
        QString wide = form;
        wide.replace(QLatin1Char(':'), QChar(0xff1a));
        for (const QString& written : {form, wide, fileNameForm(form)})
            if (!written.isEmpty() && !found->contains(written + QLatin1Char('@')))
                found->append(written + QLatin1Char('@'));
    }
}

// A form that holds another goes first, or taking out the other would leave
// it cut.
void longestFirst(QStringList* forms)
{
    std::stable_sort(forms->begin(), forms->end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

// The logins of the addresses the program handed a child: what that child
// prints may hold them in any form, whatever characters they hold.
struct Remembered
{
    QReadWriteLock lock;
    QStringList forms;   // longest first
};

Remembered& remembered()
{
    static Remembered r;
    return r;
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
        // The known logins first, whole: a pattern stops at a decoded
        // escape (a slash, a blank) and would leave the rest.
        QString out = given;
        for (const QString& info : userInfo)
            out.remove(info);
        return strings == Strings::Printed ? textWithoutSecrets(out) : withoutUserInfo(out);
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
    longestFirst(&c.userInfo);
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
    QString out = text;
    if (out.contains(QLatin1Char('@'))) {
        Remembered& r = remembered();
        QReadLocker locker(&r.lock);
        for (const QString& form : qAsConst(r.forms))
            out.remove(form);
    }
    out = withoutUserInfo(out);
    if (out.contains(QLatin1Char('@')))
        out.replace(bareUserInfoPattern(), QStringLiteral("\\1"));
    if (out.contains(QLatin1String("ookie"), Qt::CaseInsensitive)
        || out.contains(QLatin1String("uthorization"), Qt::CaseInsensitive))
        out = withoutHeaderValues(out);
    return out;
}

void rememberLoginOf(const QString& address)
{
    const QString info = userInfoOf(address);
    if (info.isEmpty())
        return;
    QStringList forms;
    addForms(info, &forms);
    Remembered& r = remembered();
    QWriteLocker locker(&r.lock);
    for (const QString& form : qAsConst(forms))
        if (!r.forms.contains(form))
            r.forms.append(form);
    longestFirst(&r.forms);
}

QString withoutLoginOf(const QString& text, const QString& address)
{
    const QString info = userInfoOf(address);
    if (info.isEmpty() || !text.contains(QLatin1Char('@')))
        return withoutUserInfo(text);
    QStringList forms;
    addForms(info, &forms);
    longestFirst(&forms);
    QString out = text;
    for (const QString& form : forms)
        out.remove(form);
    return withoutUserInfo(out);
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
