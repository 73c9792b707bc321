#include "function/Youtube/private/Analyser/EntryMatch.h"

#include "shell/Secrets.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace EntryMatch {

namespace {

// An address by its parts: ":" the scheme and host, "/<n>" each segment of
// the path, "?<key>" each part of the query (the values of a key given
// twice joined with "&"). The fragment is the player's, not the server's.
using Parts = QHash<QString, QString>;

// Among the values a part takes: an address without it. No address holds
// a NUL.
const QString kWithout = QString(QChar(0));

Parts partsOf(const QString& url)
{
    Parts parts;
    int end = url.indexOf(QLatin1Char('#'));
    if (end < 0)
        end = url.size();
    int path = 0;
    const int scheme = url.indexOf(QLatin1String("://"));
    if (scheme > 0 && scheme < end && !url.leftRef(scheme).contains(QLatin1Char('/'))
        && !url.leftRef(scheme).contains(QLatin1Char('?'))) {
        path = scheme + 3;
        while (path < end && url.at(path) != QLatin1Char('/') && url.at(path) != QLatin1Char('?'))
            ++path;
        parts.insert(QStringLiteral(":"), url.left(path).toLower());
    }
    int query = url.indexOf(QLatin1Char('?'), path);
    if (query < 0 || query > end)
        query = end;
    const QStringList segments = url.mid(path, query - path).split(QLatin1Char('/'));
    // The "/" that opens a path opens no segment.
    const int first = segments.size() > 1 && segments.first().isEmpty() ? 1 : 0;
    for (int i = first; i < segments.size(); ++i)
        parts.insert(QStringLiteral("/%1").arg(i - first), segments.at(i));
    if (query < end) {
        for (const QString& p : url.mid(query + 1, end - query - 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const int eq = p.indexOf(QLatin1Char('='));
            const QString key = QLatin1Char('?') + (eq < 0 ? p : p.left(eq));
            const QString value = eq < 0 ? QString(QLatin1String("")) : p.mid(eq + 1);
            const auto at = parts.find(key);
            if (at == parts.end())
                parts.insert(key, value);
            else
                *at += QLatin1Char('&') + value;
        }
    }
    return parts;
}

QVector<Parts> partsOf(const QStringList& addresses)
{
    QVector<Parts> out;
    out.reserve(addresses.size());
    for (const QString& a : addresses)
        out.append(partsOf(a));
    return out;
}

// The parts two addresses hold alike.
int alike(const Parts& a, const Parts& b)
{
    int n = 0;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other != b.cend() && *other == it.value())
            ++n;
    }
    return n;
}

int alike(const QVector<Parts>& a, const QVector<Parts>& b)
{
    int best = 0;
    for (const Parts& x : a)
        for (const Parts& y : b)
            best = qMax(best, alike(x, y));
    return best;
}

// The values a part takes among entries, where their addresses have it.
QSet<QString> valuesOf(const QVector<QVector<Parts>>& entries, const QString& key)
{
    QSet<QString> values;
    for (const QVector<Parts>& entry : entries)
        for (const Parts& a : entry) {
            const auto v = a.constFind(key);
            if (v != a.cend())
                values.insert(*v);
        }
    return values;
}

// What each part says, from the analysed entries, the fresh look, and a
// second load of the page right after it when there is one.
class Judge
{
public:
    Judge(const QVector<QVector<Parts>>& analysed, const QVector<QVector<Parts>>& fresh,
          const QVector<QVector<Parts>>& again)
        // With fewer than two analysed entries, nothing says which parts
        // told them apart: every part is taken to.
        : m_allTell(analysed.size() < 2)
    {
        QSet<QString> keys;
        for (const QVector<Parts>& entry : analysed)
            for (const Parts& a : entry)
                for (auto it = a.cbegin(); it != a.cend(); ++it)
                    keys.insert(it.key());
        for (const QString& key : qAsConst(keys)) {
            Part& part = m_parts[key];
            QVector<QSet<QString>> each;
            for (const QVector<Parts>& entry : analysed) {
                QSet<QString> values;
                for (const Parts& a : entry) {
                    const auto v = a.constFind(key);
                    values.insert(v == a.cend() ? kWithout : *v);
                }
                each.append(values);
            }
            part.tells = m_allTell || std::any_of(each.cbegin(), each.cend(), [&each](const QSet<QString>& v) {
                             return v != each.first();
                         });
            const QSet<QString> seen = valuesOf(analysed, key);
            const QSet<QString> now = valuesOf(fresh, key);
            // None of the analysed values came again: drawn on every load, or
            // the videos it told apart all replaced. Two loads in a row say
            // which; without them, several values that all went are taken
            // for drawn.
            const bool allGone = !seen.isEmpty() && !now.isEmpty() && !seen.intersects(now);
            if (!again.isEmpty()) {
                const QSet<QString> next = valuesOf(again, key);
                part.drawn = !now.isEmpty() && !next.isEmpty() && !now.intersects(next);
            } else {
                part.drawn = allGone && seen.size() >= 2;
                m_unsure = m_unsure || (part.tells && allGone);
            }
        }
    }

    // A part that told the analysed entries apart kept none of its values,
    // and no second load says whether it is drawn on every load.
    bool unsure() const { return m_unsure; }

    // Whether fresh can be an address of the same format as analysed, and
    // how many parts they hold alike.
    bool same(const Parts& analysed, const Parts& fresh, int* score) const
    {
        *score = 0;
        const auto differs = [&](const QString& key, const QString* a, const QString* b) {
            const Part part = m_parts.value(key, Part{m_allTell, false});
            const bool alikeHere = part.drawn ? (a != nullptr) == (b != nullptr) : (a && b ? *a == *b : a == b);
            if (alikeHere && a && b && !part.drawn)
                ++*score;
            return !alikeHere && part.tells;
        };
        for (auto it = analysed.cbegin(); it != analysed.cend(); ++it) {
            const auto b = fresh.constFind(it.key());
            if (differs(it.key(), &it.value(), b == fresh.cend() ? nullptr : &b.value()))
                return false;
        }
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
            if (!analysed.contains(it.key()) && differs(it.key(), nullptr, &it.value()))
                return false;
        return true;
    }

private:
    struct Part
    {
        bool tells = false;
        bool drawn = false;
    };
    bool m_allTell;
    bool m_unsure = false;
    QHash<QString, Part> m_parts;
};

QVector<QVector<Parts>> partsOf(const Page& page)
{
    QVector<QVector<Parts>> out;
    out.reserve(page.size());
    for (const QStringList& e : page)
        out.append(partsOf(e));
    return out;
}

QVector<QVector<Parts>> partsOf(const QVector<Entry>& entries)
{
    QVector<QVector<Parts>> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.append(partsOf(e.addresses));
    return out;
}

// How well an entry of the fresh look fits an analysed video: how many of
// the video's addresses have a fitting one there, how many are there as
// they were, and how many parts they hold alike.
struct Fit
{
    int addresses = 0;
    int verbatim = 0;
    int score = 0;
    bool operator==(const Fit& o) const
    {
        return addresses == o.addresses && verbatim == o.verbatim && score == o.score;
    }
    bool operator<(const Fit& o) const
    {
        if (addresses != o.addresses)
            return addresses < o.addresses;
        if (verbatim != o.verbatim)
            return verbatim < o.verbatim;
        return score < o.score;
    }
};

Fit fitOf(const Judge& judge, const QStringList& addresses, const QVector<Parts>& mine, const QStringList& theirs,
          const QVector<Parts>& fresh)
{
    Fit fit;
    for (int i = 0; i < mine.size(); ++i) {
        int best = -1;
        for (const Parts& b : fresh) {
            int score = 0;
            if (judge.same(mine.at(i), b, &score))
                best = qMax(best, score);
        }
        if (best >= 0) {
            ++fit.addresses;
            fit.score += best;
            if (theirs.contains(addresses.at(i)))
                ++fit.verbatim;
        }
    }
    return fit;
}

// The entry that fits best, kGone or kUnsure, of fits (one per entry).
int bestOf(const QVector<Fit>& fits)
{
    int best = kGone;
    bool tie = false;
    for (int e = 0; e < fits.size(); ++e) {
        if (fits.at(e).addresses == 0)
            continue;
        if (best < 0 || fits.at(best) < fits.at(e)) {
            best = e;
            tie = false;
        } else if (fits.at(e) == fits.at(best)) {
            tie = true;
        }
    }
    return tie ? kUnsure : best;
}

} // namespace

QStringList addressesOf(const QJsonObject& entry)
{
    QStringList out;
    for (const QJsonValue& f : entry.value(QStringLiteral("formats")).toArray())
        out.append(f.toObject().value(QStringLiteral("url")).toString());
    out.append(entry.value(QStringLiteral("url")).toString());
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

QJsonObject withoutSecrets(const QJsonObject& entry)
{
    return Secrets::withoutSecrets(entry);
}

bool wantsAnotherLoad(const Page& analysed, const QVector<Entry>& entries)
{
    return Judge(partsOf(analysed), partsOf(entries), {}).unsure();
}

QVector<int> pair(const Page& analysed, const QVector<Entry>& entries, const QVector<Entry>& again)
{
    const QVector<QVector<Parts>> seen = partsOf(analysed);
    const QVector<QVector<Parts>> fresh = partsOf(entries);
    const Judge judge(seen, fresh, partsOf(again));

    QVector<QVector<Fit>> fits(analysed.size());
    for (int a = 0; a < analysed.size(); ++a) {
        fits[a].resize(entries.size());
        if (analysed.at(a).isEmpty())
            continue;
        for (int e = 0; e < entries.size(); ++e)
            fits[a][e] = fitOf(judge, analysed.at(a), seen.at(a), entries.at(e).addresses, fresh.at(e));
    }
    QVector<int> out(analysed.size(), kGone);
    for (int a = 0; a < analysed.size(); ++a) {
        const int e = bestOf(fits.at(a));
        out[a] = e;
        if (e < 0)
            continue;
        // An entry another analysed video could be too is neither's for
        // certain.
        for (int other = 0; other < analysed.size(); ++other)
            if (other != a && fits.at(other).at(e).addresses > 0) {
                out[a] = kUnsure;
                break;
            }
    }
    return out;
}

int byPattern(const QString& pattern, const QStringList& own, const QVector<Entry>& entries)
{
    const QRegularExpression re(pattern);
    if (pattern.isEmpty() || !re.isValid())
        return kGone;
    // Its one address says which of those its pattern fits fits it best.
    const QVector<Parts> mine = partsOf(own);
    QVector<Fit> fits(entries.size());
    for (int e = 0; e < entries.size(); ++e) {
        for (const QString& a : entries.at(e).addresses)
            if (re.match(a).hasMatch())
                ++fits[e].addresses;
        if (fits.at(e).addresses > 0) {
            const QVector<Parts> theirs = partsOf(entries.at(e).addresses);
            fits[e].score = alike(mine, theirs);
            for (const QString& a : own)
                if (entries.at(e).addresses.contains(a))
                    ++fits[e].verbatim;
        }
    }
    return bestOf(fits);
}

} // namespace EntryMatch
