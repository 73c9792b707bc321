/*
 * Turns the downloader's JSON for a list address into the List's items. A playlist with entries
 * gives one Item per entry, within a cap that all instances count together. Anything else gives
 * one item for the list address. Items are built apart from the model and added under the
 * exclusive model lock. Entries that share one page address get their place, their addresses and
 * the page's shared EntryMatch data. analyse posts runJob, which runs the downloader, parses,
 * records the status and signals with item index -1.
 */
#include "function/Youtube/private/Analyser/PlaylistAnalyser.h"

#include "function/Youtube/private/Analyser/AnalyseThread.h"
#include "function/Youtube/private/Analyser/EntryMatch.h"
#include "function/Youtube/private/Analyser/PlayItemAnalyser.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "shell/Secrets.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <mutex>
#include <shared_mutex>

using Youtube_Structure::Item;
using Youtube_Structure::List;

namespace {

// Guards the item count that all instances share; it only rises in parsePlayList and is set to
// zero by resetAnalysedItemCount.
std::mutex g_countLock;
int g_analysedItemCount = 0;

// A list text: empty when missing or "null"/"none" in any case.
QString listText(const QJsonObject& object, const QString& key)
{
    // Non-string values also read empty.
    const QString text = object.value(key).toString();
    const QString lower = text.toLower();
    if (lower == QLatin1String("null") || lower == QLatin1String("none"))
        return QString();
    return text;
}

// A video of the page itself, as yt-dlp lists the <video> elements of a
// page: not a reference to an address of its own, which the download asks
// for by its id.
bool isPagesVideo(const QJsonObject& entry)
{
    // An entry with no type or type "video" counts; other types are references that carry an
    // address of their own.
    const QString type = entry.value(QStringLiteral("_type")).toString();
    return type.isEmpty() || type == QLatin1String("video");
}

// Of each video of a page that shares its address with others: its
// formats' addresses, and every video's of the page, kept once for the
// page, with its place among them (EntryMatch).
struct PageEntries
{
    QVector<QStringList> addresses;
    QVector<std::shared_ptr<const EntryMatch::Page>> page;
    QVector<int> at;
};

PageEntries entriesOnSharedPages(const QJsonArray& entries, const QHash<QString, int>& pages, const QString& listUrl)
{
    // Only page videos whose page address occurs more than once are grouped.
    QHash<QString, QVector<int>> onPage;
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const QString page = entry.value(QStringLiteral("webpage_url")).toString();
        if (pages.value(page) > 1 && isPagesVideo(entry))
            onPage[page].append(i);
    }
    PageEntries out;
    out.addresses.resize(entries.size());
    out.page.resize(entries.size());
    // Every vector is indexed by entry position; at is -1 for entries on no shared page.
    out.at.fill(-1, entries.size());
    for (auto it = onPage.cbegin(); it != onPage.cend(); ++it) {
        // One Page per shared address, holding its entries' address lists in entry order. Example:
        // entries 0, 2 and 3 on page P give at = 0, -1, 1, 2.
        auto page = std::make_shared<EntryMatch::Page>();
        for (const int i : it.value()) {
            QStringList a = EntryMatch::addressesOf(entries.at(i).toObject());
            // The page's own address is every entry's.
            a.removeAll(it.key());
            a.removeAll(listUrl);
            page->append(a);
        }
        for (int k = 0; k < it.value().size(); ++k) {
            out.addresses[it.value().at(k)] = page->at(k);
            out.page[it.value().at(k)] = page;
            out.at[it.value().at(k)] = k;
        }
    }
    return out;
}

QString valueText(const QJsonValue& v)
{
    // Numbers use 17 significant digits, so 42 gives "42"; other types give empty text.
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    return QString();
}

} // namespace

PlaylistAnalyser::PlaylistAnalyser(QObject* parent) : PoolThread(parent) {}

PlaylistAnalyser::~PlaylistAnalyser()
{
    m_stop.store(1);
    shutDown();
}

int PlaylistAnalyser::analysedItemCount()
{
    std::unique_lock l(g_countLock);
    return g_analysedItemCount;
}

void PlaylistAnalyser::resetAnalysedItemCount()
{
    std::unique_lock l(g_countLock);
    g_analysedItemCount = 0;
}

// Built before main, so it outlives the engine whose threads use it.
const QRegularExpression g_videoIdPattern(QStringLiteral("v=(.*)&"), QRegularExpression::InvertedGreedinessOption);

QString PlaylistAnalyser::videoIdFromUrl(const QString& url)
{
    // The match is lazy, so "watch?v=abc&list=L" gives "abc"; without a later '&' the regex fails.
    const QRegularExpressionMatch m = g_videoIdPattern.match(url);
    if (m.hasMatch())
        return m.captured(1);
    // "?list=L&v=abc" gives everything after "&v=", here "abc"; "watch?v=abc" with no other
    // parameter gives empty.
    const int at = url.indexOf(QLatin1String("&v="));
    if (at >= 0)
        return url.mid(at + 3);
    return QString();
}

bool PlaylistAnalyser::isOtherSite(const QJsonObject& top)
{
    // A missing extractor also counts as another site; the test ignores case and needs only a part
    // of the name.
    return !top.value(QStringLiteral("extractor")).toString().toLower().contains(QLatin1String("youtube"));
}

QString PlaylistAnalyser::watchUrl(const QString& videoId)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.youtube.com"));
    url.setPath(QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), videoId);
    url.setQuery(query);
    // Fully encoded, so an id with reserved characters is percent-escaped.
    return url.toString(QUrl::FullyEncoded);
}

bool PlaylistAnalyser::parsePlayList(const QByteArray& json, List* list)
{
    QString listUrl;
    int listCheck = 2;
    {
        // The address and check state are read under the shared lock; the JSON parse runs without
        // it.
        std::shared_lock l(AnalyseThread::modelLock());
        listUrl = list->url;
        listCheck = list->checkState;
    }
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    const QString vid = videoIdFromUrl(listUrl);
    const bool otherSite = isOtherSite(top);

    OwnedList<Item> items;
    bool complete = true;
    bool isPlaylist = false;
    QString extractor, id, title;
    const QJsonValue entriesValue = top.value(QStringLiteral("entries"));
    // A playlist needs type "playlist" in any case and at least one entry; an empty playlist
    // becomes a single item.
    if (top.contains(QStringLiteral("_type")) && top.value(QStringLiteral("_type")).toString().toLower() == QLatin1String("playlist")
        && entriesValue.isArray() && !entriesValue.toArray().isEmpty()) {
        isPlaylist = true;
        // A list address naming a video leaves the list partly checked, and its entries start
        // unticked except that video.
        if (!vid.isEmpty())
            listCheck = 1;
        extractor = listText(top, QStringLiteral("extractor"));
        id = listText(top, QStringLiteral("id"));
        if (id.isEmpty())
            id = listUrl;
        title = listText(top, QStringLiteral("title"));
        if (title.isEmpty())
            title = id;
        if (title.isEmpty())
            title = listUrl;
        // yt-dlp draws a page's id from its address, a user and password
        // with it.
        title = Secrets::withoutLoginOf(title, listUrl);

        const QJsonArray entries = entriesValue.toArray();
        items.reserve(entries.size());
        // Entries that all name one page (the videos of a page or a post)
        // cannot be fetched by address: each is fetched by its place there.
        QHash<QString, int> pages;
        // Counts entries per page address; more than one marks a shared page.
        for (const QJsonValue& e : entries) {
            const QString page = e.toObject().value(QStringLiteral("webpage_url")).toString();
            if (!page.isEmpty())
                ++pages[page];
        }
        const PageEntries pageEntries = entriesOnSharedPages(entries, pages, listUrl);
        bool found = false;
        int position = 0;
        for (const QJsonValue& e : entries) {
            // Counts every entry, skipped ones too, so position - 1 stays in step with
            // pageEntries' indexes.
            ++position;
            {
                // Test and take a place in one step, so instances running at
                // once never go past the cap together.
                std::unique_lock l(g_countLock);
                if (g_analysedItemCount >= kMaxAnalysedItems) {
                    complete = false;
                    break;
                }
                ++g_analysedItemCount;
            }
            // A non-object entry gives its place back.
            if (!e.isObject()) {
                std::unique_lock l(g_countLock);
                --g_analysedItemCount;
                continue;
            }
            const QJsonObject entry = e.toObject();
            auto item = std::make_unique<Item>();
            if (listCheck != 2)
                item->checkState = 0;
            item->title = Secrets::withoutLoginOf(listText(entry, QStringLiteral("title")), listUrl);
            item->url = entry.value(QStringLiteral("url")).toString();
            // An entry with no address of its own falls back to the list address.
            if (item->url.isEmpty())
                item->url = listUrl;
            const QString page = entry.value(QStringLiteral("webpage_url")).toString();
            // On a shared page the item is fetched through the page with its place; entryUrl keeps
            // only an address that differs from both the list and the page.
            if (pages.value(page) > 1) {
                // A reference to an address of its own is taken by its id.
                if (isPagesVideo(entry))
                    item->entryUrl = item->url != listUrl && item->url != page ? item->url : QString();
                item->entryAddresses = pageEntries.addresses.at(position - 1);
                if (pageEntries.at.at(position - 1) >= 0) {
                    // The video as the analysis listed it is what the
                    // download fetches: no other can stand in for it.
                    item->entryJson = QJsonDocument(EntryMatch::withoutSecrets(entry)).toJson(QJsonDocument::Compact);
                    item->pageEntries = pageEntries.page.at(position - 1);
                    item->pageEntryAt = pageEntries.at.at(position - 1);
                }
                item->url = page;
                const int index = entry.value(QStringLiteral("playlist_index")).toInt(0);
                // playlist_index when positive, else the 1-based position.
                item->playlistIndex = index > 0 ? index : position;
            }
            if (entry.contains(QStringLiteral("id")))
                item->id = valueText(entry.value(QStringLiteral("id")));
            item->subscribeExtractor = extractor;
            item->subscribeListId = id;
            item->subscribeListUrl = listUrl;
            const QJsonValue formats = entry.value(QStringLiteral("formats"));
            // Entries that come with formats are parsed here, so the later item analysis finishes
            // them without a downloader run.
            if (formats.isArray() && !formats.toArray().isEmpty())
                PlayItemAnalyser::parseVideo(entry, item.get());
            // The flat list of the main site names its videos by bare id (an
            // older downloader) or by watch address with the id beside it.
            if (!vid.isEmpty() && (item->url == vid || item->id == vid)) {
                found = true;
                item->checkState = 2;
                items.insert(0, std::move(item));
            } else {
                items.append(std::move(item));
            }
        }
        // When no entry became an item, a checked placeholder for the named video stands in.
        if (!found && !vid.isEmpty() && items.isEmpty()) {
            auto item = std::make_unique<Item>();
            item->title = vid;
            item->url = vid;
            item->checkState = 2;
            items.insert(0, std::move(item));
        }
        {
            std::unique_lock l(g_countLock);
            // While the shared count is above the cap, this call's last items are removed one per
            // unit over, and the list is marked incomplete.
            while (g_analysedItemCount > kMaxAnalysedItems && !items.isEmpty()) {
                items.removeLast();
                --g_analysedItemCount;
                complete = false;
            }
        }
        if (!otherSite) {
            for (Item& item : items) {
                // On the main site a bare id becomes a watch address; the test on "http:" and
                // "https:" ignores case.
                if (!item.url.startsWith(QLatin1String("http:"), Qt::CaseInsensitive)
                    && !item.url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
                    item.url = watchUrl(item.url);
            }
        }
    } else {
        auto item = std::make_unique<Item>();
        if (listCheck != 2)
            item->checkState = 0;
        item->url = listUrl;
        // On the main site a list address naming a video becomes that video's watch address.
        if (!otherSite && !vid.isEmpty()) {
            item->id = vid;
            item->url = watchUrl(vid);
        }
        items.append(std::move(item));
    }

    // Held to the end; list fields change only for a playlist, and new items follow any the list
    // already had.
    std::unique_lock l(AnalyseThread::modelLock());
    if (isPlaylist) {
        list->extractor = extractor;
        list->id = id;
        list->title = title;
        list->siteTitle = title;
    }
    list->checkState = listCheck;
    if (list->items.isEmpty()) {
        list->items = std::move(items);
    } else {
        while (!items.isEmpty())
            list->items.append(items.takeAt(0));
    }
    // False when the cap cut the entries short.
    return complete;
}

void PlaylistAnalyser::analyse(List* list, int index, const QString& user, const QString& password)
{
    m_list = list;
    m_index = index;
    m_user = user;
    m_password = password;
    // Cleared before posting so a stop meant for the last job cannot cancel this one.
    m_stop.store(0);
    post();
}

void PlaylistAnalyser::stop()
{
    if (isBusy())
        m_stop.store(1);
}

void PlaylistAnalyser::runJob()
{
    QString url;
    {
        std::shared_lock l(AnalyseThread::modelLock());
        url = m_list->url;
    }
    // The parse callback writes into the list itself under its own locks.
    const int status = DownloaderRun::playlistRun(
        url, m_user, m_password, [this] { return isStopping(); },
        [this](const QByteArray& out) { parsePlayList(out, m_list); });
    {
        std::unique_lock l(AnalyseThread::modelLock());
        m_list->status = status;
        // A failed list is unticked, and the job then pauses unless stopped.
        if (status != YtbNoError)
            m_list->checkState = 0;
    }
    if (status != YtbNoError)
        AnalyseThread::pauseUnlessStopped(m_stop, AnalyseThread::kFailurePauseMs);
    // Item index -1 tells the receiver that the list, not one of its items, is done.
    emit doPlaylistItemReady(m_index, -1);
    m_stop.store(0);
}
