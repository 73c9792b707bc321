/*
 * Keeps the subscribed lists in the database behind a cache and marks analysed lists against it.
 * Each change to a list, and the filter, runs under m_lock and sets m_changed, so the next
 * subscribeLists call rereads loadLists. Finished downloads skip the lock and go to the writer,
 * which records them on its own thread. The database is opened in the constructor, and the writer
 * is built on the database member.
 */
#include "function/Youtube/private/SubscribeListMgr/SubscribeListMgr.h"

#include "shell/SettingsStore.h"

#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <mutex>
#include <vector>

SubscribeListMgr::SubscribeListMgr(QObject* parent)
    : QObject(parent)
    , m_database(this)
    , m_writer(&m_database)
{
    // Opened here, on the building thread, which from then on owns the named connection the
    // database keeps.
    m_database.openDataBase();
}

QString SubscribeListMgr::youtubePlaylistUrl(const QString& listId)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.youtube.com"));
    url.setPath(QStringLiteral("/playlist"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("list"), listId);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

QList<SubscribeRecord> SubscribeListMgr::subscribeLists()
{
    std::unique_lock l(m_lock);
    // m_changed starts true, so the first call reads the disk; later calls return the copy until a
    // change marks it stale.
    if (m_changed) {
        m_cache = m_database.loadLists();
        m_changed = false;
    }
    // Returned by value, so a caller iterates its own copy after the lock is released.
    return m_cache;
}

bool SubscribeListMgr::isSubscribed(const QString& extractor, const QString& listId)
{
    // subscribeLists takes m_lock itself, and std::mutex is not recursive, so this must not be
    // called with m_lock held.
    for (const SubscribeRecord& r : subscribeLists())
        if (r.extractor == extractor && r.listId == listId)
            return true;
    return false;
}

void SubscribeListMgr::addSubscribeList(Youtube_Structure::List* list)
{
    if (!list)
        return;
    std::unique_lock l(m_lock);
    QString url = list->url;
    const QString extractor = list->extractor.toLower();
    // Only a youtube extractor other than the search-results one, with no url, gets a url built
    // from the id. The test uses the lowercased name, so "YoutubeTab" qualifies, but the record
    // keeps the name as given.
    if (extractor.contains(QLatin1String("youtube")) && !extractor.contains(QLatin1String("youtube:search_url"))
        && url.isEmpty())
        url = youtubePlaylistUrl(list->id);
    m_database.addList(list->extractor, list->id, url, list->title);
    // Set whatever addList returned, so the next read reflects what is on disk.
    m_changed = true;
}

void SubscribeListMgr::updateSubscribeList(const SubscribeRecord& record)
{
    std::unique_lock l(m_lock);
    m_database.updateListTitle(record);
    m_changed = true;
}

void SubscribeListMgr::removeSubscribeList(const SubscribeRecord& record)
{
    std::unique_lock l(m_lock);
    m_database.removeList(record.extractor, record.listId);
    m_changed = true;
}

bool SubscribeListMgr::filterSubscribedList(Youtube_Structure::Lists* lists, bool complete)
{
    // Only a single-list result can be a subscription, and one item whose url equals the list's
    // url is a single video, not a playlist.
    if (!lists || lists->size() != 1)
        return false;
    Youtube_Structure::List& list = lists->first();
    if (list.items.size() == 1 && list.url == list.items.first().url)
        return false;
    // Set before the database check, so an unsubscribed playlist is still offered for subscribing
    // when this returns false.
    list.subscribable = true;

    std::unique_lock l(m_lock);
    // A negative row id means the list is not subscribed.
    if (m_database.listRowId(list.extractor, list.id) < 0)
        return false;
    list.subscribed = true;
    // An analysis that gave no item has not seen the list at all.
    m_database.refreshList(&list, complete && !list.items.isEmpty());

    SettingsStore* settings = SettingsStore::instance();
    // A setting counts only when its stored value is exactly "true"; a missing or different value
    // turns it off.
    const bool takeNew = settings->value(QStringLiteral("youtube/subscribeNew")) == QLatin1String("true");
    const bool takeOnce = settings->value(QStringLiteral("youtube/subscribeOnce")) == QLatin1String("true");
    const bool takeDownloaded = settings->value(QStringLiteral("youtube/subscribeDownloaded")) == QLatin1String("true");

    std::vector<std::unique_ptr<Youtube_Structure::Item>> fileGone;
    std::vector<std::unique_ptr<Youtube_Structure::Item>> fileThere;
    for (int i = 0; i < list.items.size();) {
        Youtube_Structure::Item& item = list.items[i];
        // Any state but 1 or 2 becomes 0, which takeNew governs; 1 is governed by takeOnce and 2
        // by takeDownloaded.
        if (item.downloadState != 1 && item.downloadState != 2)
            item.downloadState = 0;
        // A download of it is on the page (restored after a restart, or
        // delivered and not yet recorded): a second would fetch it again.
        const bool listed = m_listed && m_listed(list.extractor, list.id, item.url);
        // Example: with takeNew true and takeDownloaded false, a new video is analysed, a state-2
        // one gets checkState 0 and YtbSkipped, and a listed one is skipped whatever its state.
        const bool take = !listed
                          && (item.downloadState == 0 ? takeNew : item.downloadState == 1 ? takeOnce : takeDownloaded);
        item.analyseIt = take;
        if (!take) {
            item.checkState = 0;
            item.analysed = true;
            item.status = YtbSkipped;
        }
        // takeAt removes the item without advancing i, so the next item, now at i, is examined;
        // only state-0 items advance i.
        if (item.downloadState == 1)
            fileGone.push_back(list.items.takeAt(i));
        else if (item.downloadState == 2)
            fileThere.push_back(list.items.takeAt(i));
        else
            ++i;
    }
    // Items keep their addresses while they move to the back.
    for (auto& p : fileGone)
        list.items.append(std::move(p));
    // Final order: state-0 items, then state 1, then state 2, each group in its original relative
    // order.
    for (auto& p : fileThere)
        list.items.append(std::move(p));

    m_changed = true;
    return true;
}

void SubscribeListMgr::setListedDownloads(ListedDownload listed)
{
    std::unique_lock l(m_lock);
    m_listed = std::move(listed);
}

void SubscribeListMgr::onDownloadItemFinished(const DownloadItemSummary& summary)
{
    // Result 0 is success; a download carrying no subscription list id is not recorded.
    if (summary.result != 0 || summary.subscribeListId.isEmpty())
        return;
    // Returns at once; the writer calls addItem later, and awaitsRecord decides whether a count is
    // kept for claimRecorded.
    m_writer.post({summary.subscribeExtractor, summary.subscribeListId, summary.url, summary.finalFilePath,
                   summary.title, summary.thumbnail, summary.awaitsRecord});
}

bool SubscribeListMgr::claimRecorded(const QString& url, const QString& path)
{
    return m_writer.claimWritten(url, path);
}

void SubscribeListMgr::setRecordTried(std::function<void()> tried)
{
    m_writer.setTried(std::move(tried));
}

void SubscribeListMgr::flushRecords()
{
    m_writer.flush();
}

void SubscribeListMgr::shutDown()
{
    // After this, onDownloadItemFinished still records: post then writes on the calling thread.
    m_writer.shutDown();
}
