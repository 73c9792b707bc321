#include "function/Youtube/private/Downloader/KeptBytes.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "shell/AtomicWrite.h"
#include "shell/Secrets.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrl>
#include <chrono>

namespace KeptBytes {

const QString kRequestFile = QStringLiteral("kept-bytes.json");

Told decide(const QVector<Verdict>& verdicts)
{
    Told told;
    told.noneIsIt = !verdicts.isEmpty();
    for (int i = 0; i < verdicts.size(); ++i) {
        if (verdicts.at(i) == Verdict::Same) {
            told.entry = i;
            told.noneIsIt = false;
            return told;
        }
        told.noneIsIt = told.noneIsIt && verdicts.at(i) == Verdict::Differs;
    }
    return told;
}

QString Address::key() const
{
    return url + QLatin1Char('\n') + QString::fromUtf8(QJsonDocument(headers).toJson(QJsonDocument::Compact));
}

namespace {

QString mediaType(const QString& type)
{
    return type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

// Only a strong validator says the bytes are the same (as HTTP's If-Range).
QString strongTag(const QString& tag)
{
    return tag.startsWith(QLatin1String("W/")) ? QString() : tag;
}

// A format the launcher can ask a file of: one served whole at its
// address, not in fragments of a list.
bool plainTransfer(const QJsonObject& format)
{
    const QString protocol = format.value(QStringLiteral("protocol")).toString();
    const QString scheme = QUrl(format.value(QStringLiteral("url")).toString()).scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    return web && (protocol.isEmpty() || protocol == QLatin1String("http") || protocol == QLatin1String("https"));
}

// The launcher's words of a length ("told <length> <etag> <last-modified>
// <type>", each percent-encoded, "-" for none) as an answer.
Answer answerOf(const QList<QByteArray>& words)
{
    Answer a;
    if (words.size() < 5 || words.at(0) != "told")
        return a;
    bool ok = false;
    const qint64 length = words.at(1).toLongLong(&ok);
    if (!ok || length < 0)
        return a;
    const auto text = [](const QByteArray& w) { return w == "-" ? QString() : QUrl::fromPercentEncoding(w); };
    a.told = true;
    a.origin.length = length;
    a.origin.etag = text(words.at(2));
    a.origin.lastModified = text(words.at(3));
    a.origin.type = text(words.at(4));
    return a;
}

Verdict verdictOf(const QList<QByteArray>& words)
{
    const QByteArray word = words.value(0);
    return word == "same" ? Verdict::Same : word == "differs" ? Verdict::Differs : Verdict::Untold;
}

// Of several streams' verdicts, the entry's: another file in any of them
// is another video; the same only where each is.
Verdict together(const QVector<Verdict>& each)
{
    if (each.contains(Verdict::Differs))
        return Verdict::Differs;
    return each.isEmpty() || each.contains(Verdict::Untold) ? Verdict::Untold : Verdict::Same;
}

} // namespace

Verdict against(const StreamMarks::Origin& kept, const Answer& answer)
{
    if (!kept.known() || !answer.told)
        return Verdict::Untold;
    // An answer of another type (a page saying the file is not there) is no
    // answer of the file, whatever its length.
    const QString was = mediaType(kept.type), now = mediaType(answer.origin.type);
    if (!was.isEmpty() && !now.isEmpty() && was != now)
        return Verdict::Untold;
    if (answer.origin.length != kept.length)
        return Verdict::Differs;
    const QString tag = strongTag(kept.etag), tagNow = strongTag(answer.origin.etag);
    if (!tag.isEmpty() && !tagNow.isEmpty() && tag != tagNow)
        return Verdict::Differs;
    if (!kept.lastModified.isEmpty() && !answer.origin.lastModified.isEmpty()
        && kept.lastModified != answer.origin.lastModified)
        return Verdict::Differs;
    return Verdict::Same;
}

QVector<Answer> Lengths::answers(const QVector<Address>& addresses, const QString& folder, const QString& pageAddress,
                                 const std::function<bool()>& stop)
{
    QVector<QString> keys;
    keys.reserve(addresses.size());
    for (const Address& a : addresses)
        keys.append(a.key());
    std::unique_lock l(m_lock);
    for (;;) {
        QVector<int> mine;
        bool waiting = false;
        for (int i = 0; i < keys.size(); ++i) {
            if (m_known.contains(keys.at(i)))
                continue;
            if (m_asking.contains(keys.at(i))) {
                waiting = true;
                continue;
            }
            m_asking.insert(keys.at(i));
            mine.append(i);
        }
        if (!mine.isEmpty()) {
            l.unlock();
            QJsonArray asks;
            for (const int i : qAsConst(mine))
                asks.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("length")},
                                        {QStringLiteral("url"), addresses.at(i).url},
                                        {QStringLiteral("headers"), addresses.at(i).headers}});
            const QVector<QList<QByteArray>> words = ask(asks, folder, pageAddress, stop);
            const bool stopped = stop && stop();
            l.lock();
            for (int n = 0; n < mine.size(); ++n) {
                const QString& key = keys.at(mine.at(n));
                m_asking.remove(key);
                // Stopped, a row of the look that is still running asks again.
                if (!stopped || !words.at(n).isEmpty()) {
                    m_known.insert(key, answerOf(words.at(n)));
                    ++m_asked;
                }
            }
            m_changed.notify_all();
            if (stopped)
                break;
            continue;
        }
        if (!waiting || (stop && stop()))
            break;
        m_changed.wait_for(l, std::chrono::milliseconds(50));
    }
    QVector<Answer> out;
    out.reserve(keys.size());
    for (const QString& key : qAsConst(keys))
        out.append(m_known.value(key));
    return out;
}

int Lengths::asked() const
{
    std::unique_lock l(m_lock);
    return m_asked;
}

QByteArray request(const QJsonArray& asks)
{
    // The headers are the entry's own, without the account's cookies and
    // authorization: those go by the cookie jar and the page's login.
    return QJsonDocument(Secrets::withoutSecrets(QJsonObject{{QStringLiteral("asks"), asks}}))
        .toJson(QJsonDocument::Compact);
}

QVector<QList<QByteArray>> answersOf(const QByteArray& out, const QString& token, int asks)
{
    QVector<QList<QByteArray>> answers(asks);
    const QByteArray lead = token.toUtf8() + " a ";
    for (const QByteArray& line : out.split('\n')) {
        if (!line.startsWith(lead))
            continue;
        QList<QByteArray> fields = line.mid(lead.size()).trimmed().split(' ');
        bool ok = false;
        const int i = fields.value(0).toInt(&ok);
        if (!ok || i < 0 || i >= asks || !answers.at(i).isEmpty())
            continue;
        fields.removeFirst();
        answers[i] = fields;
    }
    return answers;
}

QVector<QList<QByteArray>> ask(const QJsonArray& asks, const QString& folder, const QString& pageAddress,
                               const std::function<bool()>& stop)
{
    QVector<QList<QByteArray>> none(asks.size());
    if (asks.isEmpty())
        return none;
    const QString file = QDir(folder).filePath(kRequestFile);
    // It holds the page's addresses, which may be signed for the user alone.
    QString why;
    if (!AtomicWrite::writeFile(file, request(asks), &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "cannot write the request for the kept bytes:" << why;
        return none;
    }
    struct Goes
    {
        QString file;
        ~Goes() { QFile::remove(file); }
    } goes{file};
    using namespace DownloaderProgram;
    ensureLauncher();
    const quint64 draw = QRandomGenerator::system()->generate64();
    const QString token = QStringLiteral("tw") + QString::number(draw, 16);
    // A password given with the page's address goes to its own site alone,
    // as the launcher gives it to a run of an entry.
    QProcessEnvironment env = environment(pageAddress);
    env.insert(QStringLiteral("TARNWICK_FACTS"), token);
    env.insert(QStringLiteral("TARNWICK_KEPT_BYTES"), file);
    const QStringList args = QStringList{QStringLiteral("--ignore-config")} + proxyArguments() + cookieArguments();
    // The launcher keeps to its own time; a run past it is ended here, and
    // what it said by then stands.
    const QDeadlineTimer limit(kRunLimitMs);
    bool late = false;
    const DownloaderRun::Result r = DownloaderRun::run(
        args,
        [&] {
            late = late || limit.hasExpired();
            return late || (stop && stop());
        },
        5000, &env);
    if (!r.started || (r.stopped && !late))
        return none;
    return answersOf(r.out, token, asks.size());
}

Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, Lengths& lengths, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop)
{
    if (kept.isEmpty() || could.isEmpty())
        return Told();
    // Each candidate's format of each kept stream; a candidate without one,
    // or whose file is not a plain transfer, cannot tell.
    QVector<Verdict> verdicts(could.size(), Verdict::Untold);
    QVector<QVector<QJsonObject>> formats(could.size());
    QVector<Address> addresses;
    QHash<QString, int> at;
    QVector<QVector<int>> addressOf(could.size());
    for (int i = 0; i < could.size(); ++i) {
        QHash<QString, QJsonObject> byId;
        for (const QJsonValue& f : QJsonDocument::fromJson(could.at(i)).object().value(QStringLiteral("formats")).toArray())
            byId.insert(f.toObject().value(QStringLiteral("format_id")).toString(), f.toObject());
        for (const Kept& k : kept) {
            const QJsonObject format = byId.value(k.formatId);
            if (format.isEmpty() || !plainTransfer(format)) {
                formats[i].clear();
                break;
            }
            formats[i].append(format);
        }
        if (formats.at(i).size() != kept.size()) {
            formats[i].clear();
            continue;
        }
        for (const QJsonObject& format : qAsConst(formats.at(i))) {
            const Address a{format.value(QStringLiteral("url")).toString(),
                            format.value(QStringLiteral("http_headers")).toObject()};
            auto found = at.constFind(a.key());
            if (found == at.constEnd()) {
                found = at.insert(a.key(), addresses.size());
                addresses.append(a);
            }
            addressOf[i].append(*found);
        }
    }
    // Each file's length, asked once for the look; only a file of each
    // stream's own length may hold its bytes.
    const QVector<Answer> answers = lengths.answers(addresses, folder, pageAddress, stop);
    if (stop && stop())
        return Told();
    QVector<int> fitting;
    for (int i = 0; i < could.size(); ++i) {
        if (addressOf.at(i).isEmpty())
            continue;
        QVector<Verdict> each;
        for (int s = 0; s < kept.size(); ++s)
            each.append(against(kept.at(s).origin, answers.value(addressOf.at(i).at(s))));
        verdicts[i] = together(each);
        if (verdicts.at(i) == Verdict::Same) {
            verdicts[i] = Verdict::Untold;
            fitting.append(i);
        }
    }
    // A stretch before each stream's end, of the likeliest few that fit:
    // the others cannot tell.
    fitting.resize(qMin<int>(fitting.size(), kStretchesAsked));
    QJsonArray asks;
    for (const int i : qAsConst(fitting)) {
        for (int s = 0; s < kept.size(); ++s) {
            const Kept& k = kept.at(s);
            const qint64 stretch = qMin(qMin(kStretch, kStretchesInAll / fitting.size()), k.size);
            const QJsonObject& format = formats.at(i).at(s);
            asks.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("stretch")},
                                    {QStringLiteral("url"), format.value(QStringLiteral("url"))},
                                    {QStringLiteral("headers"), format.value(QStringLiteral("http_headers"))},
                                    {QStringLiteral("file"), k.file},
                                    {QStringLiteral("from"), double(k.size - stretch)},
                                    {QStringLiteral("to"), double(k.size - 1)},
                                    {QStringLiteral("origin"), StreamMarks::originObject(k.origin)}});
        }
    }
    const QVector<QList<QByteArray>> words = ask(asks, folder, pageAddress, stop);
    if (stop && stop())
        return Told();
    for (int n = 0; n < fitting.size(); ++n) {
        QVector<Verdict> each;
        for (int s = 0; s < kept.size(); ++s)
            each.append(verdictOf(words.value(n * kept.size() + s)));
        verdicts[fitting.at(n)] = together(each);
    }
    const Told told = decide(verdicts);
    qInfo() << "the bytes that came tell entry" << told.entry << "of" << could.size() << "; stretches asked of"
            << fitting.size() << (told.noneIsIt ? "; none holds them" : "");
    return told;
}

Told tell(const QVector<Kept>& kept, const QVector<QByteArray>& could, const QString& folder,
          const QString& pageAddress, const std::function<bool()>& stop)
{
    Lengths own;
    return tell(kept, could, own, folder, pageAddress, stop);
}

} // namespace KeptBytes
