#include "function/Youtube/private/Analyser/EntryMatch.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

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

// The analysed entries: the rows' own and the others they kept, each once.
QVector<QVector<Parts>> analysedEntries(const QVector<Row>& rows)
{
    QVector<QVector<Parts>> analysed;
    QSet<QString> known;
    const auto keyOf = [](QStringList addresses) {
        addresses.sort();
        return addresses.join(QLatin1Char('\n'));
    };
    for (const Row& r : rows) {
        if (r.addresses.isEmpty())
            continue;
        analysed.append(partsOf(r.addresses));
        known.insert(keyOf(r.addresses));
    }
    for (const Row& r : rows)
        for (const QStringList& n : r.neighbours)
            if (!n.isEmpty() && !known.contains(keyOf(n))) {
                known.insert(keyOf(n));
                analysed.append(partsOf(n));
            }
    return analysed;
}

QVector<QVector<Parts>> partsOf(const QVector<Entry>& entries)
{
    QVector<QVector<Parts>> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.append(partsOf(e.addresses));
    return out;
}

// How well an entry of the fresh look fits a row: how many of the row's
// addresses have a fitting one there, and how many parts they hold alike.
struct Fit
{
    int row = 0;
    int entry = 0;
    int addresses = 0;
    int score = 0;
};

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

QVector<QVector<QStringList>> neighbours(const QVector<QStringList>& entries, int count)
{
    QVector<QVector<Parts>> parts;
    parts.reserve(entries.size());
    for (const QStringList& e : entries)
        parts.append(partsOf(e));
    QVector<QVector<QStringList>> out(entries.size());
    for (int of = 0; of < entries.size(); ++of) {
        if (entries.at(of).isEmpty())
            continue;
        QVector<QPair<int, int>> likeness;   // (parts alike, index)
        for (int i = 0; i < entries.size(); ++i)
            if (i != of && !entries.at(i).isEmpty())
                likeness.append({alike(parts.at(of), parts.at(i)), i});
        std::stable_sort(likeness.begin(), likeness.end(), [of](const QPair<int, int>& a, const QPair<int, int>& b) {
            if (a.first != b.first)
                return a.first > b.first;
            return qAbs(a.second - of) < qAbs(b.second - of);
        });
        likeness.resize(qMin(count, likeness.size()));
        std::sort(likeness.begin(), likeness.end(),
                  [](const QPair<int, int>& a, const QPair<int, int>& b) { return a.second < b.second; });
        for (const auto& l : qAsConst(likeness))
            out[of].append(entries.at(l.second));
    }
    return out;
}

bool wantsAnotherLoad(const QVector<Row>& rows, const QVector<Entry>& entries)
{
    return Judge(analysedEntries(rows), partsOf(entries), {}).unsure();
}

QVector<int> match(const QVector<Row>& rows, const QVector<Entry>& entries, const QVector<int>& taken,
                   const QVector<Entry>& again)
{
    const QVector<QVector<Parts>> fresh = partsOf(entries);
    const Judge judge(analysedEntries(rows), fresh, partsOf(again));

    QVector<Fit> fits;
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows.at(r);
        const QVector<Parts> mine = partsOf(row.addresses);
        // A row of an older version: its pattern says which addresses are
        // its video's; its one address, which of them fits best.
        const QRegularExpression pattern(row.pattern);
        const bool byPattern = !row.pattern.isEmpty() && pattern.isValid();
        for (int e = 0; e < entries.size(); ++e) {
            Fit fit{r, e, 0, 0};
            if (byPattern) {
                for (const QString& a : entries.at(e).addresses)
                    if (pattern.match(a).hasMatch())
                        ++fit.addresses;
                fit.score = alike(mine, fresh.at(e));
            } else {
                for (const Parts& a : mine) {
                    int best = -1;
                    for (const Parts& b : fresh.at(e)) {
                        int score = 0;
                        if (judge.same(a, b, &score))
                            best = qMax(best, score);
                    }
                    if (best >= 0) {
                        ++fit.addresses;
                        fit.score += best;
                    }
                }
            }
            if (fit.addresses > 0)
                fits.append(fit);
        }
    }
    std::stable_sort(fits.begin(), fits.end(), [&](const Fit& a, const Fit& b) {
        if (a.addresses != b.addresses)
            return a.addresses > b.addresses;
        if (a.score != b.score)
            return a.score > b.score;
        if (rows.at(a.row).place != rows.at(b.row).place)
            return rows.at(a.row).place < rows.at(b.row).place;
        return entries.at(a.entry).place < entries.at(b.entry).place;
    });

    QVector<int> rowTakes(rows.size(), -1);
    QVector<int> entryTakenBy(entries.size(), -1);
    QVector<bool> fixed(rows.size(), false);
    for (int r = 0; r < rows.size() && r < taken.size(); ++r) {
        const int e = taken.at(r);
        if (e >= 0 && e < entries.size() && entryTakenBy.at(e) < 0) {
            rowTakes[r] = e;
            entryTakenBy[e] = r;
            fixed[r] = true;
        }
    }
    // The best fits first; then a row left without an entry takes one from
    // a row that has another that fits it, so that no row is said to have
    // lost its video while its video is there.
    QVector<QVector<int>> fitting(rows.size());
    for (const Fit& f : qAsConst(fits)) {
        fitting[f.row].append(f.entry);
        if (rowTakes.at(f.row) < 0 && entryTakenBy.at(f.entry) < 0) {
            rowTakes[f.row] = f.entry;
            entryTakenBy[f.entry] = f.row;
        }
    }
    std::function<bool(int, QVector<bool>&)> place = [&](int r, QVector<bool>& seen) {
        for (const int e : fitting.at(r)) {
            if (seen.at(e))
                continue;
            seen[e] = true;
            const int holder = entryTakenBy.at(e);
            if (holder < 0 || (!fixed.at(holder) && place(holder, seen))) {
                rowTakes[r] = e;
                entryTakenBy[e] = r;
                return true;
            }
        }
        return false;
    };
    for (int r = 0; r < rows.size(); ++r) {
        if (rowTakes.at(r) >= 0 || fitting.at(r).isEmpty())
            continue;
        QVector<bool> seen(entries.size(), false);
        place(r, seen);
    }
    return rowTakes;
}

} // namespace EntryMatch
