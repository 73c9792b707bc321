/*
 * Ranks the formats of an analysed item and decides which one is taken by default and which the
 * view lists. A process-wide state behind one mutex holds the current preference (extension,
 * height, frame rate, audio bit rate, video or not) beside the default extension and resolution,
 * which are mirrored in the settings store. reset, takePreference and the setters rewrite that
 * state, and pickOrder copies it once per call. prepare sorts an item's formats once and numbers
 * them; pickOrder then ranks them by pickBefore, pick takes the head, and shownFormats, formatRow
 * and formatList build the rows around that choice. The resolution list and the preferred height
 * are filled lazily on first use, which the constructor triggers.
 */
#include "function/Youtube/private/FormatChoice.h"

#include "function/Youtube/Youtube.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

using Youtube_Structure::Item;
using Youtube_Structure::Media;

namespace {

// Settings keys under which the default extension and resolution persist between runs.
const QString kDefaultExtKey = QStringLiteral("youtube/defaultExt");
const QString kDefaultResolutionKey = QStringLiteral("youtube/defaultResolution");

// All mutable state of the choice, guarded by lock; state() makes exactly one per process.
struct ChoiceState
{
    std::mutex lock;
    QString defaultExt;
    FormatChoice::Preference pref;
    QStringList resolutionList;
    QString defaultResolution;

    // The default extension starts as the first entry of extensionList, and the preferred
    // extension follows it until defaultExt or setDefaultExt replace it.
    ChoiceState()
    {
        defaultExt = FormatChoice::extensionList().first();
        pref.preferredExt = defaultExt;
    }
};

// A function-local static: built on first call, and its initialisation is thread-safe under C++11.
ChoiceState& state()
{
    static ChoiceState s;
    return s;
}

// Texts of the JSON read as integers: "720", "29.97" (cut), else 0.
int textInt(const QString& text)
{
    // The integer parse is tried first so whole numbers are exact; "nan", "inf" and text that is
    // not a number all give 0.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        return v;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // A number from outside may be anything; the cast is defined only in range.
    return int(qBound(double(std::numeric_limits<int>::min()), d, double(std::numeric_limits<int>::max())));
}

// Empty or unparsable text gives 0.0, so a format without a known size compares as the smallest.
double textDouble(const QString& text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? d : 0.0;
}

int heightOf(const Media& m) { return textInt(m.height); }
int fpsOf(const Media& m) { return textInt(m.fps); }
int abrOf(const Media& m) { return textInt(m.abr); }
double sizeOf(const Media& m) { return textDouble(m.filesize); }

// 0, what a missing or unparsable field reads as, becomes -1, which closeness and the bit-rate
// step take as "no preference, the highest wins".
int zeroToNone(int v) { return v == 0 ? -1 : v; }

// The height and fps steps of the pick: 1 = a first, -1 = b first, 0 = undecided.
int closeness(int a, int b, int preferred)
{
    // With preferred 720: a=720 wins outright; a=1080, b=480 gives 1, since above the target beats
    // below; a=1080, b=1440 gives 1 (360 away against 720); a=480, b=360 gives 1 (240 against
    // 360).
    if (preferred == -1) {
        if (a != b)
            return a > b ? 1 : -1;
        return 0;
    }
    const bool aHit = a == preferred, bHit = b == preferred;
    if (aHit != bHit)
        return aHit ? 1 : -1;
    if (a > preferred && b < preferred)
        return 1;
    if (b > preferred && a < preferred)
        return -1;
    const int da = std::abs(a - preferred), db = std::abs(b - preferred);
    if (da != db)
        return da < db ? 1 : -1;
    return 0;
}

// Preparation order: a strict weak ordering, so a stable sort gives exactly
// the order of inserting one after another with equal formats keeping theirs.
bool prepareBefore(const Media& a, const Media& b)
{
    // Keys in order: video before audio-only, other formats before native m3u8 (with audio first
    // among those), then taller, lower extension rank, higher fps, higher audio bit rate, bigger
    // file.
    if (a.hasVideo() != b.hasVideo())
        return a.hasVideo();
    if (a.isM3u8Native != b.isM3u8Native)
        return !a.isM3u8Native;
    if (a.isM3u8Native && b.isM3u8Native && a.hasAudio() != b.hasAudio())
        return a.hasAudio();
    const int ha = heightOf(a), hb = heightOf(b);
    if (ha != hb)
        return ha > hb;
    // Here the extension is compared as stored, without lowering, against the fixed order; an
    // extension absent from it ranks after every listed one.
    const QStringList& exts = FormatChoice::extensionList();
    const int ra = FormatChoice::extRank(exts, a.targetExt), rb = FormatChoice::extRank(exts, b.targetExt);
    if (ra != rb)
        return ra < rb;
    const int fa = fpsOf(a), fb = fpsOf(b);
    if (fa != fb)
        return fa > fb;
    const int aa = abrOf(a), ab = abrOf(b);
    if (aa != ab)
        return aa > ab;
    // Equal sizes compare false both ways, so stable_sort leaves such formats in their input
    // order.
    return sizeOf(a) > sizeOf(b);
}

bool musicMode()
{
    return Youtube::instance()->isMusicMode();
}

} // namespace

// Loads the stored default resolution, and with it the preferred height, before anything is
// picked.
FormatChoice::FormatChoice()
{
    resolutionList();
}

const QStringList& FormatChoice::extensionList()
{
    // The position in this list is the extension's rank in both orderings, and its first entry is
    // the initial default extension.
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("m4a"), QStringLiteral("mp3"),
                                  QStringLiteral("webm"), QStringLiteral("flv"), QStringLiteral("3gp")};
    return list;
}

int FormatChoice::extRank(const QStringList& list, const QString& ext)
{
    // An extension not in the list gets list.size(): with six entries it ranks 6, after every
    // known one and equal to any other unknown.
    const int i = list.indexOf(ext);
    return i < 0 ? list.size() : i;
}

// Reads an optional sign and the digits after leading spaces: " 1080p" gives 1080, "-5x" gives -5,
// and "Highest Resolution" gives 0, which zeroToNone turns into "highest". The value is clamped at
// INT_MAX as each digit is added, so a long run of digits cannot overflow.
int FormatChoice::leadingInt(const QString& text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    while (i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9')) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        ++i;
    }
    return int(negative ? -value : value);
}

void FormatChoice::prepare(Item& item)
{
    // After the sort each format's index equals its position, so the indexes pickOrder and the
    // callers hand around are positions in item.medias.
    std::stable_sort(item.medias.begin(), item.medias.end(), prepareBefore);
    for (int i = 0; i < item.medias.size(); ++i)
        item.medias[i].index = i;
}

bool FormatChoice::pickBefore(const Media& a, const Media& b, const Preference& pref)
{
    // 1. video or not, as the preference wants
    if (a.hasVideo() != b.hasVideo())
        return (a.hasVideo() && pref.prefVideo) || (!a.hasVideo() && !pref.prefVideo);
    // 2. native m3u8 last; among those, with audio first
    if (a.isM3u8Native != b.isM3u8Native)
        return !a.isM3u8Native;
    if (a.isM3u8Native && b.isM3u8Native && a.hasAudio() != b.hasAudio())
        return a.hasAudio();
    // 3. extension, the preferred one first
    QStringList exts = extensionList();
    if (!pref.preferredExt.isEmpty()) {
        exts.removeAll(pref.preferredExt);
        exts.prepend(pref.preferredExt);
    }
    const int ra = extRank(exts, a.targetExt.toLower()), rb = extRank(exts, b.targetExt.toLower());
    if (ra != rb)
        return ra < rb;
    // 4. height
    if (const int c = closeness(heightOf(a), heightOf(b), pref.prefHeight))
        return c > 0;
    // 5. an "hls" format never comes first
    if (a.formatId.contains(QLatin1String("hls")))
        return false;
    // 6. frame rate
    if (const int c = closeness(fpsOf(a), fpsOf(b), pref.prefFps))
        return c > 0;
    // 7. audio bit rate
    const int aa = abrOf(a), ab = abrOf(b), A = pref.prefAbr;
    // With no preferred rate the higher rate wins. Otherwise an exact match wins (a is checked
    // first, so two matches give true), then a rate above the target beats one below, then the
    // nearer rate.
    if (A == -1) {
        if (aa != ab)
            return aa > ab;
    } else {
        if (aa == A)
            return true;
        if (ab == A)
            return false;
        if (aa > A && ab < A)
            return true;
        if (ab > A && aa < A)
            return false;
        const int da = std::abs(aa - A), db = std::abs(ab - A);
        if (da != db)
            return da < db;
    }
    // 8. the bigger file
    return sizeOf(a) >= sizeOf(b);
}

QList<int> FormatChoice::pickOrder(const Item& item)
{
    // Music mode and the preference are read once, so a change made meanwhile from another thread
    // cannot mix two preferences within one ranking.
    const bool music = musicMode();
    const Preference pref = preference();
    QList<int> order;
    for (int i = 0; i < item.medias.size(); ++i) {
        const Media& m = item.medias.at(i);
        // In music mode only audio-only formats compete; otherwise only the formats marked
        // forgeMediaForMp3 are left out.
        if (music ? m.hasVideo() : m.forgeMediaForMp3)
            continue;
        // The comparison may answer yes both ways and may even cycle, so
        // no sort or tree can take it. Each new format goes in front of the
        // first one that is not before it: the same place a descent through
        // an ordered tree would give for a well-behaved comparison, and
        // among formats it cannot tell apart the earlier one stays first.
        int pos = 0;
        // One comparison per passed entry, so ranking n formats costs up to n²/2 comparisons.
        while (pos < order.size() && pickBefore(item.medias.at(order.at(pos)), m, pref))
            ++pos;
        order.insert(pos, i);
    }
    return order;
}

int FormatChoice::pick(const Item& item)
{
    const QList<int> order = pickOrder(item);
    // An item whose every format is filtered out has no pick; formatRow turns the -1 into a row
    // without format details.
    if (order.isEmpty())
        return -1;
    // Index 0 of the audio languages never narrows the pick; for another index the best-ranked
    // format in that language wins, and when none has it the overall head is taken.
    if (musicMode() && item.audioLanIndex > 0 && item.audioLanIndex < item.audioLans.size()) {
        const QString lang = item.audioLans.at(item.audioLanIndex).language;
        for (int i : order)
            if (item.medias.at(i).language == lang)
                return i;
    }
    return order.first();
}

int FormatChoice::chosen(const Item& item)
{
    // An explicit choice stored on the item wins; -1 means none was made and the current
    // preference decides.
    return item.chosenMediaIndex != -1 ? item.chosenMediaIndex : pick(item);
}

void FormatChoice::reset()
{
    // Restores the default extension and the height of the default resolution and clears the fps
    // and bit-rate targets; prefVideo keeps its value.
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    s.pref.preferredExt = s.defaultExt;
    s.pref.prefHeight = zeroToNone(leadingInt(s.defaultResolution));
    s.pref.prefFps = -1;
    s.pref.prefAbr = -1;
}

void FormatChoice::takePreference(const Media& media)
{
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    s.pref.preferredExt = media.targetExt;
    s.pref.prefHeight = zeroToNone(heightOf(media));
    if (media.hasVideo()) {
        s.pref.prefFps = zeroToNone(fpsOf(media));
        s.pref.prefAbr = -1;
        s.pref.prefVideo = true;
    } else {
        s.pref.prefFps = -1;
        s.pref.prefAbr = zeroToNone(abrOf(media));
        s.pref.prefVideo = false;
    }
}

FormatChoice::Preference FormatChoice::preference()
{
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    return s.pref;
}

void FormatChoice::setPreference(const Preference& pref)
{
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    s.pref = pref;
}

bool FormatChoice::isMainSiteItem(const Item& item)
{
    // A case-insensitive substring test on the login site the Youtube instance gives for the
    // item's address.
    return Youtube::instance()->loginSite(item.url).contains(QLatin1String("youtube"), Qt::CaseInsensitive);
}

QList<int> FormatChoice::shownFormats(const Item& item)
{
    const bool music = musicMode();
    const int chosenIndex = chosen(item);
    const bool mainSite = !music && isMainSiteItem(item);
    QList<int> shown;
    for (int i = 0; i < item.medias.size(); ++i) {
        const Media& m = item.medias.at(i);
        // Music mode lists only audio-only formats; otherwise forged mp3 formats are hidden, and
        // on the main site so are audio-only ones.
        const bool show = music ? !m.hasVideo() : !(m.forgeMediaForMp3 || (!m.hasVideo() && mainSite));
        if (show)
            shown.append(i);
    }
    if (item.showAllMedia)
        return shown;
    // shown holds ascending indexes, so this keeps the first four formats of the prepared order.
    while (shown.size() > 4)
        shown.removeLast();
    // A chosen format past the last one listed is added in the fourth place: [0,1,2,3] with 7
    // chosen becomes [0,1,2,7]; [0,1] becomes [0,1,7]; an empty list becomes [7].
    if (chosenIndex >= 0 && chosenIndex < item.medias.size()
        && (shown.isEmpty() || chosenIndex > shown.last())) {
        if (shown.size() < 3)
            shown.append(chosenIndex);
        else {
            shown.insert(3, chosenIndex);
            while (shown.size() > 4)
                shown.removeLast();
        }
    }
    return shown;
}

YoutubeItem FormatChoice::formatRow(const Item& item, int k)
{
    const int chosenIndex = chosen(item);
    // -1 asks for the row of the chosen format.
    if (k == -1)
        k = chosenIndex;
    YoutubeItem row;
    row.index = k;
    // Only the chosen format's row carries the item's tick, 2 meaning ticked.
    row.checkState = (k == chosenIndex && item.checkState == 2) ? 2 : 0;
    row.analysed = item.analysed;
    // An index outside the formats still yields a row, holding only its index, tick and analysed
    // flag.
    if (k < 0 || k >= item.medias.size())
        return row;
    const Media& m = item.medias.at(k);
    row.resolution = Youtube_Structure::resolutionText(m.width, m.height);
    row.codec = m.vcodec.isEmpty() ? m.acodec : m.vcodec;
    row.ext = m.targetExt;
    // "Not available" is written for a missing fps only on video formats; an audio-only format
    // keeps the empty text.
    row.fps = (m.fps.isEmpty() && m.hasVideo()) ? Youtube_Structure::notAvailable() : m.fps;
    row.abr = m.abr.isEmpty() ? Youtube_Structure::notAvailable() : m.abr;
    row.size = m.filesize.isEmpty() ? Youtube_Structure::notAvailable() : sizeText(m.filesize);
    row.language = m.language;
    return row;
}

YoutubeList FormatChoice::formatList(const Item& item)
{
    YoutubeList out;
    out.type = YtbFormatsLevel;
    // An unanalysed item gives an empty list of the formats type with no info filled.
    if (!item.analysed)
        return out;
    out.info.title = item.title;
    out.info.url = item.url;
    out.info.thumbnail = item.thumbnail;
    out.info.image = item.image;
    out.info.note = item.note;
    out.info.subLangs = item.subLangs;
    out.info.searchingSubtitles = item.searchingSubtitles;
    // The order matters: an error hides the formats, but a note on the item shows them again.
    out.info.showFormats = true;
    if (item.status != YtbNoError)
        out.info.showFormats = false;
    if (!item.note.isEmpty())
        out.info.showFormats = true;
    const QList<int> shown = shownFormats(item);
    for (int k : shown)
        out.items.append(formatRow(item, k));
    return out;
}

QString FormatChoice::sizeText(const QString& text)
{
    const double b = textDouble(text);
    const double kb = b / 1024.0, mb = kb / 1024.0, gb = mb / 1024.0;
    if (gb > 0.95)
        return QString::number(gb, 'f', 2) + QStringLiteral("GB");
    if (mb > 0.95)
        return QString::number(mb, 'f', 2) + QStringLiteral("MB");
    if (kb > 0.95)
        return QString::number(kb, 'f', 2) + QStringLiteral("KB");
    if (b > 0)
        return text + QStringLiteral("B");
    return text;
}

// Only the video containers, a separate list from extensionList, whose order ranks formats.
QStringList FormatChoice::extList()
{
    return {QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("flv"), QStringLiteral("3gp")};
}

QString FormatChoice::defaultExt()
{
    // The settings are read before the lock is taken; a stored value replaces the cached default
    // as it is.
    const QString stored = SettingsStore::instance()->value(kDefaultExtKey);
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    if (!stored.isEmpty())
        s.defaultExt = stored;
    return s.defaultExt;
}

void FormatChoice::setDefaultExt(const QString& ext)
{
    ChoiceState& s = state();
    // Only an extension of extensionList becomes the default and is stored, but prefVideo follows
    // any text: m4a or mp3, in any case, asks for audio, anything else for video.
    const bool known = extensionList().contains(ext);
    {
        std::unique_lock l(s.lock);
        if (known) {
            s.defaultExt = ext;
            s.pref.preferredExt = ext;
        }
        const QString lower = ext.toLower();
        s.pref.prefVideo = lower != QLatin1String("m4a") && lower != QLatin1String("mp3");
    }
    if (known)
        SettingsStore::instance()->setValue(kDefaultExtKey, ext);
}

QStringList FormatChoice::resolutionList()
{
    ChoiceState& s = state();
    {
        std::unique_lock l(s.lock);
        if (!s.resolutionList.isEmpty())
            return s.resolutionList;
    }
    const QStringList list{QCoreApplication::translate("QObject", "Highest Resolution"),
                           QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("480p"),
                           QStringLiteral("360p"), QStringLiteral("240p")};
    QString stored = SettingsStore::instance()->value(kDefaultResolutionKey);
    std::unique_lock l(s.lock);
    if (s.resolutionList.isEmpty()) {
        s.resolutionList = list;
        if (stored.isEmpty())
            stored = list.first();
        s.defaultResolution = stored;
        // A stored "720p" prefers 720; with nothing stored the first entry is the default, whose
        // text has no digits, so the preference becomes the highest.
        s.pref.prefHeight = zeroToNone(leadingInt(stored));
    }
    return s.resolutionList;
}

QString FormatChoice::defaultResolution()
{
    // Makes sure the lazy fill has run before the default is read.
    resolutionList();
    ChoiceState& s = state();
    std::unique_lock l(s.lock);
    return s.defaultResolution;
}

void FormatChoice::setDefaultResolution(const QString& text)
{
    const QStringList list = resolutionList();
    // Only entries of the resolution list are accepted; any other text changes nothing.
    if (!list.contains(text))
        return;
    {
        ChoiceState& s = state();
        std::unique_lock l(s.lock);
        s.defaultResolution = text;
        s.pref.prefHeight = zeroToNone(leadingInt(text));
    }
    // The first entry is stored as an empty value, which resolutionList reads back as that entry,
    // so its translated text is never written to the settings.
    SettingsStore::instance()->setValue(kDefaultResolutionKey, text == list.first() ? QString() : text);
}
