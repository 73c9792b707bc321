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

// Whether two addresses are one file: Maybe where they differ only in a
// part whose value was given anew (an analysed value gone from the look, a
// value in its place the analysis never saw) and that no second load says
// is drawn on every load: another file or the same one given anew, which
// only the bytes that came can tell.
enum class Alike { No, Maybe, Yes };

// What each part says, from the analysed entries, the fresh look, and a
// second load of the page right after it when there is one. A part is
// judged for each value, not for the page: a video signed for a time
// window beside one whose same key never changes is judged as if every
// video were signed alike.
class Judge
{
public:
    Judge(const QVector<QVector<Parts>>& analysed, const QVector<QVector<Parts>>& fresh,
          const QVector<QVector<Parts>>& again, bool page = true)
        : m_page(page)
    {
        QSet<QString> keys;
        for (const QVector<QVector<Parts>>* load : {&analysed, &fresh})
            for (const QVector<Parts>& entry : *load)
                for (const Parts& a : entry)
                    for (auto it = a.cbegin(); it != a.cend(); ++it)
                        keys.insert(it.key());
        for (const QString& key : qAsConst(keys)) {
            Values v{valuesOf(analysed, key), valuesOf(fresh, key)};
            if (!again.isEmpty()) {
                // Two loads in a row that share none of its values: drawn on
                // every load, and no sign of which file it is.
                const QSet<QString> next = valuesOf(again, key);
                if (!v.now.isEmpty() && !next.isEmpty() && !v.now.intersects(next)) {
                    m_drawn.insert(key);
                    continue;
                }
            }
            // An analysed value that did not come again, and one in the look
            // the analysis never saw: its file replaced, or given anew for a
            // while (a signature of a time window, ids given out again). A
            // second load says whether it is drawn on every load; nothing
            // says which of the others.
            if (again.isEmpty() && !(v.seen - v.now).isEmpty() && !(v.now - v.seen).isEmpty())
                m_unsure = true;
            m_values.insert(key, v);
        }
    }

    // A part of the analysed addresses lost a value to one never seen, and
    // no second load says whether it is drawn on every load.
    bool unsure() const { return m_unsure; }

    // Whether an address of the look (fresh) and one the analysis saw are
    // one file: every part the same, a part missing in one of them a
    // difference; a part drawn on every load only has to be there in both
    // (where the analysis saw the whole page: a row that knows only its own
    // addresses cannot tell which videos differed from it only there).
    Alike same(const Parts& fresh, const Parts& analysed) const
    {
        Alike out = Alike::Yes;
        for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
            const auto x = analysed.constFind(it.key());
            if (x == analysed.cend())
                return Alike::No;
            if (*x == it.value())
                continue;
            switch (part(it.key(), *x, it.value())) {
            case Part::Fixed:
                return Alike::No;
            case Part::Drawn:
                if (!m_page)
                    out = Alike::Maybe;
                break;
            case Part::Renewed:
                out = Alike::Maybe;
                break;
            }
        }
        for (auto it = analysed.cbegin(); it != analysed.cend(); ++it)
            if (!fresh.contains(it.key()))
                return Alike::No;
        return out;
    }

    // An address of the look as a text that addresses which are one file
    // share: the parts drawn on every load without their values.
    QString fileKey(const Parts& a) const
    {
        QStringList parts;
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            parts << it.key() + kWithout + (m_drawn.contains(it.key()) ? QString() : it.value());
        parts.sort();
        return parts.join(kWithout);
    }

private:
    enum class Part { Fixed, Drawn, Renewed };
    struct Values
    {
        QSet<QString> seen;   // by the analysis
        QSet<QString> now;    // in the look
    };

    // How an analysed value x and a look's value y of one part differ: a
    // value some video still has, or one the analysis saw, names its file.
    Part part(const QString& key, const QString& x, const QString& y) const
    {
        if (m_drawn.contains(key))
            return Part::Drawn;
        const Values v = m_values.value(key);
        return !v.now.contains(x) && !v.seen.contains(y) ? Part::Renewed : Part::Fixed;
    }

    QSet<QString> m_drawn;
    QHash<QString, Values> m_values;
    bool m_page = true;
    bool m_unsure = false;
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

// Whether each of an entry's addresses is one of a video's: an entry may
// have lost a format since, never gained one. Where only some of the
// video's addresses are known (not whole), whether each of those is one of
// the entry's.
Alike within(const Judge& judge, const QVector<Parts>& entry, const QVector<Parts>& video, bool whole)
{
    const QVector<Parts>& each = whole ? entry : video;
    const QVector<Parts>& among = whole ? video : entry;
    if (each.isEmpty())
        return Alike::No;
    Alike out = Alike::Yes;
    for (const Parts& e : each) {
        Alike best = Alike::No;
        for (const Parts& v : among) {
            best = std::max(best, whole ? judge.same(e, v) : judge.same(v, e));
            if (best == Alike::Yes)
                break;
        }
        if (best == Alike::No)
            return Alike::No;
        out = std::min(out, best);
    }
    return out;
}

bool touches(const Judge& judge, const QVector<Parts>& entry, const QVector<Parts>& video)
{
    for (const Parts& e : entry)
        for (const Parts& v : video)
            if (judge.same(e, v) != Alike::No)
                return true;
    return false;
}

// The files an entry's addresses are, as one text: entries that share it
// are one video.
QString filesOf(const Judge& judge, const QVector<Parts>& entry)
{
    QStringList keys;
    for (const Parts& a : entry)
        keys << judge.fileKey(a);
    keys.sort();
    keys.removeDuplicates();
    return keys.join(QChar(1));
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

QVector<int> pair(const Page& analysed, const QVector<Entry>& entries, const QVector<Entry>& again, bool whole,
                  QVector<Untold>* untold, bool page)
{
    const QVector<QVector<Parts>> seen = partsOf(analysed);
    const QVector<QVector<Parts>> fresh = partsOf(entries);
    const Judge judge(seen, fresh, partsOf(again), page);

    // Analysed videos with the same addresses are one video, wherever the
    // page listed it. Those the analysis saw with other addresses stay
    // apart, also where they differ only in what a load draws anew: such a
    // part may well be what names the file.
    QVector<int> videoOf(analysed.size(), -1);
    QVector<int> firstOf;
    QHash<QString, int> byAddresses;
    for (int a = 0; a < analysed.size(); ++a) {
        if (seen.at(a).isEmpty())
            continue;
        QStringList addresses = analysed.at(a);
        addresses.sort();
        addresses.removeDuplicates();
        auto at = byAddresses.find(addresses.join(QChar(1)));
        if (at == byAddresses.end()) {
            at = byAddresses.insert(addresses.join(QChar(1)), firstOf.size());
            firstOf.append(a);
        }
        videoOf[a] = *at;
    }
    QVector<QString> entryFiles(entries.size());
    for (int e = 0; e < entries.size(); ++e)
        entryFiles[e] = filesOf(judge, fresh.at(e));
    QVector<QVector<Alike>> fits(firstOf.size());
    QVector<int> claims(entries.size(), 0);
    QVector<bool> listed(firstOf.size(), false);
    for (int v = 0; v < firstOf.size(); ++v) {
        fits[v].reserve(entries.size());
        for (int e = 0; e < entries.size(); ++e) {
            fits[v].append(within(judge, fresh.at(e), seen.at(firstOf.at(v)), whole));
            if (fits.at(v).at(e) != Alike::No) {
                ++claims[e];
                listed[v] = true;
            }
        }
    }
    // Whether the look lists another video the analysis saw than v.
    const int listedVideos = int(std::count(listed.cbegin(), listed.cend(), true));
    const auto othersListed = [&](int v) { return listedVideos > (listed.at(v) ? 1 : 0); };
    QVector<int> taken(firstOf.size(), kGone);
    for (int v = 0; v < firstOf.size(); ++v) {
        bool touched = false;
        bool unsure = false;
        int found = -1;
        for (int e = 0; e < entries.size() && !unsure; ++e) {
            const Alike fit = fits.at(v).at(e);
            if (fit == Alike::No) {
                touched = touched || touches(judge, fresh.at(e), seen.at(firstOf.at(v)));
                continue;
            }
            touched = true;
            // An entry another analysed video could be as well is neither's.
            if (claims.at(e) > 1)
                continue;
            if (fit == Alike::Maybe || (found >= 0 && entryFiles.at(e) != entryFiles.at(found)))
                unsure = true;
            else if (found < 0)
                found = e;
        }
        // Gone only from a page that still lists what else the analysis
        // saw of it: else the page itself changed.
        taken[v] = unsure ? kUnsure : found >= 0 ? found : touched || !othersListed(v) ? kUnsure : kGone;
    }
    QVector<int> out(analysed.size(), kGone);
    if (untold)
        *untold = QVector<Untold>(analysed.size());
    for (int a = 0; a < analysed.size(); ++a) {
        const int v = videoOf.at(a);
        if (v < 0)
            continue;
        out[a] = taken.at(v);
        if (!untold || out.at(a) != kUnsure)
            continue;
        Untold& u = (*untold)[a];
        u.othersListed = othersListed(v);
        for (int e = 0; e < entries.size(); ++e)
            if (fits.at(v).at(e) != Alike::No)
                u.could.append(e);
        // A page that changed little lists a video at or near its place.
        std::stable_sort(u.could.begin(), u.could.end(),
                         [a](int x, int y) { return qAbs(x - a) < qAbs(y - a); });
    }
    return out;
}

QJsonObject withAnalysedIds(QJsonObject entry, const QJsonObject& analysedEntry, const Page& analysed,
                            const QVector<Entry>& entries, const QVector<Entry>& again)
{
    const Judge judge(partsOf(analysed), partsOf(entries), partsOf(again));
    const QString id = QStringLiteral("format_id");
    QVector<std::pair<QString, Parts>> known;
    QSet<QString> ids;
    for (const QJsonValue& f : analysedEntry.value(QStringLiteral("formats")).toArray()) {
        const QJsonObject o = f.toObject();
        ids.insert(o.value(id).toString());
        if (!o.value(QStringLiteral("url")).toString().isEmpty())
            known.append({o.value(id).toString(), partsOf(o.value(QStringLiteral("url")).toString())});
    }
    if (!entry.value(QStringLiteral("formats")).isArray())
        return entry;
    QJsonArray formats = entry.value(QStringLiteral("formats")).toArray();
    QSet<QString> given;
    QVector<QString> names(formats.size());
    // The same file first; then, for an entry the bytes are to tell, the
    // one analysed address a format could be.
    for (const Alike wanted : {Alike::Yes, Alike::Maybe}) {
        for (int i = 0; i < formats.size(); ++i) {
            const QString url = formats.at(i).toObject().value(QStringLiteral("url")).toString();
            if (!names.at(i).isEmpty() || url.isEmpty())
                continue;
            const Parts parts = partsOf(url);
            QStringList fitting;
            for (const auto& [analysedId, analysedParts] : known)
                if (!given.contains(analysedId) && judge.same(parts, analysedParts) == wanted)
                    fitting << analysedId;
            if (fitting.isEmpty() || (wanted == Alike::Maybe && fitting.size() > 1))
                continue;
            names[i] = fitting.first();
            given.insert(fitting.first());
        }
    }
    for (int i = 0; i < formats.size(); ++i) {
        QJsonObject o = formats.at(i).toObject();
        QString name = names.at(i);
        // One the analysis did not list must not pass for one it did.
        if (name.isEmpty()) {
            name = QStringLiteral("new-") + o.value(id).toString();
            while (ids.contains(name) || given.contains(name))
                name += QLatin1Char('-');
        }
        given.insert(name);
        o.insert(id, name);
        formats[i] = o;
    }
    entry.insert(QStringLiteral("formats"), formats);
    return entry;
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
    // It knows no other video of the page that would show the page is
    // still there without its own.
    const int best = bestOf(fits);
    return best == kGone ? kUnsure : best;
}

} // namespace EntryMatch
