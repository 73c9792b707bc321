#include "function/Youtube/private/Analyser/EntryPattern.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace EntryPattern {

namespace {

// Well below what one argument of a command line may hold (128 KiB), and
// kept in "downloading.json" with every row of the page.
constexpr int kMaxPatternLength = 16 * 1024;

// What comes before an address's query and fragment, and the query's
// "key=value" parts as written.
struct Address
{
    QString path;
    QSet<QString> pairs;
};

Address split(const QString& url)
{
    Address a;
    int end = url.indexOf(QLatin1Char('#'));
    if (end < 0)
        end = url.size();
    const int query = url.indexOf(QLatin1Char('?'));
    if (query < 0 || query > end) {
        a.path = url.left(end);
        return a;
    }
    a.path = url.left(query);
    for (const QString& p : url.mid(query + 1, end - query - 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
        a.pairs.insert(p);
    return a;
}

// Text that matches itself in Python's regular expressions.
QString literal(const QString& text)
{
    static const QString special = QStringLiteral(".^$*+?{}[]\\|()");
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// A query that holds one of pairs as a whole part.
QString queryHolding(QStringList pairs)
{
    pairs.sort();
    for (QString& p : pairs)
        p = literal(p);
    return QStringLiteral("[?](?:[^#]*&)?(?:") + pairs.join(QLatin1Char('|')) + QStringLiteral(")(?:[&#]|$)");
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

QStringList patterns(const QVector<QStringList>& entries)
{
    // Each entry's paths, in the order given, with the query parts it has
    // there; and of each path, how many entries have an address there and
    // how many of them have each part.
    struct Place
    {
        int entries = 0;
        QHash<QString, int> pairs;
    };
    struct Held : Address
    {
        QVector<QSet<QString>> each;   // the parts of each address there
    };
    QVector<QVector<Held>> held(entries.size());
    QHash<QString, Place> places;
    for (int e = 0; e < entries.size(); ++e) {
        QVector<Held>& paths = held[e];
        for (const QString& url : entries.at(e)) {
            const Address a = split(url);
            auto at = std::find_if(paths.begin(), paths.end(), [&a](const Held& h) { return h.path == a.path; });
            if (at == paths.end()) {
                paths.append(Held{a, {}});
                at = paths.end() - 1;
            } else {
                at->pairs.unite(a.pairs);
            }
            at->each.append(a.pairs);
        }
        for (const Held& h : qAsConst(paths)) {
            Place& place = places[h.path];
            ++place.entries;
            for (const QString& p : h.pairs)
                ++place.pairs[p];
        }
    }

    QStringList out;
    for (const QVector<Held>& paths : qAsConst(held)) {
        QStringList alternatives;
        int length = 0;
        for (const Held& h : paths) {
            const Place& place = *places.constFind(h.path);
            const auto onlyMine = [&place](const QString& p) { return place.pairs.value(p) == 1; };
            QStringList mine, theirs;
            if (place.entries > 1) {
                for (const QString& p : h.pairs)
                    if (onlyMine(p))
                        mine.append(p);
                // An address of the entry without a part of its own there is
                // told from the others' by what it lacks alone.
                for (const QSet<QString>& pairs : h.each)
                    if (std::none_of(pairs.cbegin(), pairs.cend(), onlyMine))
                        mine.clear();
                for (auto it = place.pairs.cbegin(); it != place.pairs.cend() && length <= kMaxPatternLength; ++it) {
                    if (!h.pairs.contains(it.key())) {
                        theirs.append(it.key());
                        length += it.key().size();
                    }
                }
            }
            QString alternative = literal(h.path);
            if (mine.isEmpty() && theirs.isEmpty()) {
                alternative += QStringLiteral("(?:[?#]|$)");
            } else {
                alternative += QStringLiteral("(?=[?#]|$)");
                if (!mine.isEmpty())
                    alternative += QStringLiteral("(?=") + queryHolding(mine) + QLatin1Char(')');
                if (!theirs.isEmpty())
                    alternative += QStringLiteral("(?!") + queryHolding(theirs) + QLatin1Char(')');
            }
            length += alternative.size();
            alternatives.append(alternative);
        }
        QString pattern;
        if (!alternatives.isEmpty())
            pattern = QStringLiteral("^(?:") + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
        out.append(pattern.size() <= kMaxPatternLength ? pattern : QString());
    }
    return out;
}

} // namespace EntryPattern
