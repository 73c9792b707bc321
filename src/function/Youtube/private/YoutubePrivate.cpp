/*
 * Holds the analysed model (m_lists) and the worker threads, and connects them to the facade q:
 * initAnalyser runs an analysis with up to three attempts, the row builders turn the model into
 * rows for the windows, and the tick setters pass a tick state down from lists to items to formats
 * and back up as partial states. The model is shared with the analysis thread through one shared
 * mutex, taken uniquely to replace, free or change it and shared to read it. Rows built under the
 * lock are queued and emitted only once it is released. endThreads stops the workers in a fixed
 * order before the program ends.
 */
#include "function/Youtube/private/YoutubePrivate.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/SelectionToTasks.h"
#include "platform/ProcessTree.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>
#include <shared_mutex>

using Youtube_Structure::Item;
using Youtube_Structure::List;
using Youtube_Structure::Lists;

namespace {

// The analysis thread owns this lock, so this object and the analysis exclude each other on the
// same model.
std::shared_mutex& modelLock() { return AnalyseThread::modelLock(); }

const char kYoutubeHost[] = "www.youtube.com";

} // namespace

YoutubePrivate::YoutubePrivate(Youtube* owner)
    : QThread(owner),
      q(owner),
      analyser(this),
      downloadThread(this),
      subtitleThread(this),
      downloading(this),
      upgrade(this)
{
    // Before this run starts or resumes anything: what a run that was
    // killed left running would still write into the temp folders.
    GroupRecord::begin(SettingsStore::instance()->configDir());
    connect(&analyser, &AnalyseThread::doPlaylistItemReady, this, &YoutubePrivate::onPlaylistItemReady);
    connect(this, &YoutubePrivate::doYoutubeListRefresh, q, &Youtube::doYoutubeListRefresh);
    connect(&analyser, &AnalyseThread::doStart, q, &Youtube::doStartAnalyse);
    connect(&analyser, &AnalyseThread::doProgress, q, &Youtube::doProgress);
    connect(&analyser, &AnalyseThread::doFinished, this, &YoutubePrivate::onAnalyseFinished);
    connect(&downloadThread, &DownloadThread::doDownloadFinished, q, &Youtube::doDownloadFinished);
    connect(&subtitleThread, &SubtitleThread::doFinished, this, &YoutubePrivate::onSubtitleReady);
    connect(this, &YoutubePrivate::doListInfoRefresh, q, &Youtube::doListInfoRefresh);
    connect(&upgrade, &UpgradeYtb::doProgress, q, &Youtube::doYtbUpgradeProcess);
    connect(&upgrade, &UpgradeYtb::doFinished, q, &Youtube::doUpgradeFinished);
    // The image itself is dropped; only rows whose thumbnail address equals the finished url are
    // rebuilt and sent again.
    connect(ImageDownloader::instance(), &ImageDownloader::doImgDownloadFinished, this,
            [this](const QString& url, const QImage&) { onThumbnailReady(url); });
}

YoutubePrivate::~YoutubePrivate()
{
    // The workers write into the model; they end before it is freed.
    subtitleThread.stop();
    analyser.stop();
    analyser.wait();
    // The model belongs to this object once it is handed over, by attempt or by
    // onPlaylistItemReady.
    delete m_lists;
    m_lists = nullptr;
}

// ---------------------------------------------------------------- analysis

void YoutubePrivate::settlePreviousAnalysis()
{
    analyser.stop();
    analyser.wait();
    // News the finished analysis posted but this thread has not yet taken
    // (rows, its end) is delivered now, while its model still exists.
    QCoreApplication::sendPostedEvents(&analyser, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

int YoutubePrivate::attempt(const QString& url, const QString& user, const QString& password)
{
    // A retry follows a thread that has said it is ready but may still be
    // on its way out.
    analyser.wait();
    // Stays a failure if init never writes an error code.
    int error = YtbAnalyseFailed;
    Lists* result = analyser.init(url, user, password, &error);
    if (result) {
        // A model announced earlier through onPlaylistItemReady may already be held; a different
        // returned one replaces it, and the same one is kept rather than freed twice.
        if (m_lists && m_lists != result)
            delete m_lists;
        m_lists = result;
    } else {
        // A failed attempt may have handed its model over before failing;
        // it was announced to this object, so it is freed here. An attempt
        // cut short by a quit may not have had its announcement delivered
        // yet: it is taken now, or nobody would free that model.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (m_lists) {
            std::unique_lock l(modelLock());
            delete m_lists;
            m_lists = nullptr;
        }
    }
    return error;
}

int YoutubePrivate::initAnalyser(const QString& url, const QString& user, const QString& password, bool forceLogin)
{
    // m_initRunning is set and cleared with no return in between, so only a nested call from the
    // waiting event loop is refused.
    if (m_initRunning) {
        // Called again from the event loop the running analysis waits in.
        qWarning() << "an analysis is starting; a second one is refused";
        return YtbAnalyseFailed;
    }
    m_initRunning = true;
    qInfo() << "Youtube Analyse start";

    // The subtitle worker holds item pointers into the model, so it is stopped before the model
    // below is freed.
    subtitleThread.stop();
    settlePreviousAnalysis();

    currentList = 0;
    currentItem = 0;
    cancelled = false;
    FormatChoice::reset();
    DownloaderProgram::resetAccountRetryCount();
    {
        std::unique_lock l(modelLock());
        delete m_lists;
        m_lists = nullptr;
    }
    // The item analysers read these through the facade while it runs.
    q->setAccountInfo(user, password, q->loginSite(url));

    // The first attempt uses the account only when a login is forced; otherwise the account is
    // tried only after the page turns out to be private.
    int error = attempt(url, forceLogin ? user : QString(), forceLogin ? password : QString());
    qInfo() << "ytb analyse first error" << error;

    if (error == YtbPrivateList && !cancelled) {
        bool done = false;
        if (!user.isEmpty() && !password.isEmpty()) {
            error = attempt(url, user, password);
            qInfo() << "ytb analyse second error" << error;
            done = error == YtbNoError;
        }
        const QString watch = normalisedWatchUrl(url);
        if (!done && !cancelled && !watch.isEmpty()) {
            error = attempt(watch, QString(), QString());
            qInfo() << "ytb analyse third error" << error;
        }
    }

    // An analysis that ends without a result never gets the thread's own
    // end notice; the windows are told here, once.
    bool empty = false;
    {
        std::shared_lock l(modelLock());
        empty = !m_lists || m_lists->isEmpty();
    }
    // A success that left no list, or an empty model, counts as a failure, which also triggers the
    // single finish notice below.
    if (error == YtbNoError && empty)
        error = YtbAnalyseFailed;
    if (error != YtbNoError)
        QMetaObject::invokeMethod(this, &YoutubePrivate::onAnalyseFinished, Qt::QueuedConnection);

    // A cancel overrides whatever code the attempts gave, but only after the finish notice has
    // been decided from that code.
    if (cancelled)
        error = YtbCancelled;
    qInfo() << "Youtube init analyse URL: " << url;
    qInfo() << "Youtube init analyse finished, error:" << error;
    m_initRunning = false;
    return error;
}

void YoutubePrivate::stopAnalyse()
{
    // cancelled keeps initAnalyser from starting further attempts and makes it report
    // YtbCancelled.
    analyser.stop();
    cancelled = true;
}

QString YoutubePrivate::normalisedWatchUrl(const QString& url)
{
    // Anything not on the host gets no watch address, and the caller then skips the third attempt.
    if (!url.contains(QLatin1String(kYoutubeHost)))
        return QString();
    QString id;
    // Inverted greediness makes the capture stop at the first '&' after "v=": "watch?v=abc&list=L"
    // gives "abc". An address with no '&' after "v=" does not match.
    static const QRegularExpression re(QStringLiteral("v=(.*)&"), QRegularExpression::InvertedGreedinessOption);
    const QRegularExpressionMatch m = re.match(url);
    if (m.hasMatch()) {
        id = m.captured(1);
    } else {
        // Fallback for the id given last: "playlist?list=L&v=abc" gives "abc". An address like
        // "watch?v=abc", with no '&' at all, gets an empty result.
        const int at = url.indexOf(QLatin1String("&v="));
        if (at < 0)
            return QString();
        id = url.mid(at + 3);
    }
    if (id.isEmpty())
        return QString();
    return QStringLiteral("https://%1/watch?v=%2").arg(QLatin1String(kYoutubeHost), id);
}

// -------------------------------------------------------------------- rows

Item* YoutubePrivate::itemAt(int i, int j) const
{
    // The returned pointer points into the model, so it is only usable while the model is neither
    // replaced nor freed.
    if (!m_lists || i < 0 || i >= m_lists->size())
        return nullptr;
    List& list = (*m_lists)[i];
    if (j < 0 || j >= list.items.size())
        return nullptr;
    return list.items.ptr(j);
}

YoutubeItem YoutubePrivate::listRow(int i) const
{
    // A negative index asks for the row summing up all lists.
    if (i < 0)
        return summaryRow();
    YoutubeItem row;
    row.index = i;
    // Out of range gives a row that carries only its index.
    if (!m_lists || i >= m_lists->size())
        return row;
    const List& l = m_lists->at(i);
    row.checkState = l.checkState;
    row.analysed = l.analysed;
    row.status = l.status;
    row.title = Youtube_Structure::displayTitle(l.title, l.analysed, l.status);
    row.thumbnail = l.thumbnail;
    row.subTitle = Youtube_Structure::itemCountText(l.items.size());
    return row;
}

YoutubeItem YoutubePrivate::summaryRow() const
{
    YoutubeItem row;
    row.index = -1;
    // c counts ticked, u unticked, n all lists whose analysis succeeded; e.g. 3 usable lists with
    // 3 ticked give 2, with 1 ticked give 1. With none usable, u == n == 0 gives 0.
    int c = 0;
    int u = 0;
    int n = 0;
    if (m_lists) {
        for (const List& l : *m_lists) {
            if (l.status != YtbNoError)
                continue;
            ++n;
            if (l.checkState == 2)
                ++c;
            else if (l.checkState == 0)
                ++u;
        }
    }
    row.checkState = u == n ? 0 : (c == n ? 2 : 1);
    return row;
}

YoutubeItem YoutubePrivate::itemRow(int i, int j) const
{
    YoutubeItem row;
    row.index = j;
    const Item* item = itemAt(i, j);
    if (!item)
        return row;
    row.checkState = item->checkState;
    row.analysed = item->analysed;
    row.status = item->status;
    row.title = Youtube_Structure::displayTitle(item->title, item->analysed, item->status);
    row.thumbnail = item->thumbnail;
    row.image = item->image;
    row.downloadState = item->downloadState;
    row.subTitle = item->uploader;
    return row;
}

void YoutubePrivate::lists(YoutubeList& out, int level, int index)
{
    // Reset first, so every early return leaves an empty result.
    out = YoutubeList();
    std::shared_lock l(modelLock());
    if (!m_lists)
        return;
    if (level == 0) {
        if (index < 0) {
            out.type = YtbListsLevel;
            for (int i = 0; i < m_lists->size(); ++i)
                out.items.append(listRow(i));
            return;
        }
        if (index >= m_lists->size())
            return;
        // Opening a list also makes it the current one that item ticks and level 1 requests refer
        // to.
        currentList = index;
        const List& list = m_lists->at(index);
        out.type = YtbItemsLevel;
        // A list that failed yields its type with no rows, so the window shows it empty.
        if (list.status != YtbNoError && list.status != YtbSkipped)
            return;
        for (int j = 0; j < list.items.size(); ++j)
            out.items.append(itemRow(index, j));
        out.subscribable = list.subscribable;
        out.subscribed = list.subscribed;
        return;
    }
    if (level == 1) {
        const Item* item = itemAt(currentList, index);
        if (!item)
            return;
        // Opening an item makes it the current one that format ticks and subtitle searches use.
        currentItem = index;
        out = FormatChoice::formatList(*item);
    }
}

Youtube_Structure::List* YoutubePrivate::currentListPtr() const
{
    // No lock is taken here; the pointer stays valid only while the model is neither replaced nor
    // freed.
    if (!m_lists || currentList < 0 || currentList >= m_lists->size())
        return nullptr;
    return m_lists->ptr(currentList);
}

// ------------------------------------------------------------------- ticks

void YoutubePrivate::queueRow(YoutubeListType type, const YoutubeItem& row)
{
    // Rows are collected while the model lock is held and emitted later by emitQueued, so nothing
    // connected to the signal runs while the lock is taken.
    m_pending.append({type, row});
}

void YoutubePrivate::emitQueued()
{
    // Moving leaves m_pending in an unspecified state; the clear makes it empty for the next
    // batch.
    const QVector<Emission> rows = std::move(m_pending);
    m_pending.clear();
    for (const Emission& e : rows)
        emit doYoutubeListRefresh(e.type, nullptr, 0, e.row);
}

void YoutubePrivate::setListChecked(int i, int flags, int state)
{
    // -1 stands for the current list.
    if (i == -1)
        i = currentList;
    if (!m_lists || i < 0 || i >= m_lists->size())
        return;
    List& list = (*m_lists)[i];
    // An unchanged state or a failed list stops here, which also ends the down and up recursion
    // through items.
    if (list.checkState == state || list.status != YtbNoError)
        return;
    list.checkState = state;
    queueRow(YtbListsLevel, listRow(i));
    if (flags & Down) {
        // Items are ticked with Down only, so they do not recompute this list's state while it is
        // being set.
        for (int j = 0; j < list.items.size(); ++j)
            setItemChecked(i, j, Down, state);
    }
    if (flags & Up) {
        if (flags != DownUp)
            queueRow(YtbListsLevel, listRow(currentList));
        bool anyPartial = false;
        bool anyTicked = false;
        bool anyUnticked = false;
        for (const List& l : *m_lists) {
            if (l.status != YtbNoError)
                continue;
            anyPartial = anyPartial || l.checkState == 1;
            anyTicked = anyTicked || l.checkState == 2;
            anyUnticked = anyUnticked || l.checkState == 0;
        }
        // Any partial list or a mix of ticked and unticked gives 1, none ticked gives 0, all
        // ticked gives 2; e.g. states 2 and 0 give 1.
        const int summary = anyPartial ? 1 : (!anyTicked ? 0 : (anyUnticked ? 1 : 2));
        setAllListsChecked(Up, summary);
    }
}

void YoutubePrivate::setAllListsChecked(int flags, int state)
{
    if (flags == DownUp) {
        // Each list is set with Down only; no summary row is queued on this path.
        for (int i = 0; m_lists && i < m_lists->size(); ++i)
            setListChecked(i, Down, state);
    } else if (flags == Up) {
        // Up only sends the summary row, index -1, with the state the caller worked out.
        YoutubeItem row;
        row.index = -1;
        row.checkState = state;
        queueRow(YtbListsLevel, row);
    }
}

void YoutubePrivate::setItemChecked(int i, int j, int flags, int state)
{
    // -1 stands for the current item, and for the current list above it.
    if (i == -1)
        i = currentList;
    if (j == -1)
        j = currentItem;
    Item* item = itemAt(i, j);
    if (!item || item->checkState == state || item->status != YtbNoError)
        return;
    item->checkState = state;
    // Only the current list's items are on screen, so only their rows are queued.
    if (i == currentList)
        queueRow(YtbItemsLevel, itemRow(i, j));
    if (flags & Down) {
        // The format is the one chosen before or else FormatChoice::pick's; formats are ticked
        // only for the current item, whose formats are the ones shown.
        const int k = item->chosenMediaIndex != -1 ? item->chosenMediaIndex : FormatChoice::pick(*item);
        if (i == currentList && j == currentItem)
            setFormatChecked(k, Down, state);
    }
    if (flags & Up) {
        if (flags != DownUp)
            queueRow(YtbItemsLevel, itemRow(currentList, currentItem));
        if (!m_lists || currentList < 0 || currentList >= m_lists->size())
            return;
        // Only items whose analysis succeeded count; e.g. 3 of them with 1 ticked give 1, none
        // ticked 0, all ticked 2. The count always uses the current list, not i.
        int n = 0;
        int ticked = 0;
        for (const Item& it : m_lists->at(currentList).items) {
            if (it.status != YtbNoError)
                continue;
            ++n;
            if (it.checkState == 2)
                ++ticked;
        }
        const int listState = ticked == 0 ? 0 : (ticked == n ? 2 : 1);
        setListChecked(currentList, Up, listState);
    }
}

void YoutubePrivate::setFormatChecked(int k, int flags, int state)
{
    Item* item = itemAt(currentList, currentItem);
    // A format the current item does not have changes nothing: ticking it
    // would tick the item with a choice no download could use.
    if (!item || k < 0 || k >= item->medias.size())
        return;
    // A format ticked by the user ticks its item, and through it the list and the summary, before
    // the format rows change.
    if (flags == DownUp)
        setItemChecked(currentList, currentItem, Up, state);
    const int old = item->chosenMediaIndex != -1 ? item->chosenMediaIndex : FormatChoice::pick(*item);
    // The previously effective format's row is always sent unticked; unticking leaves
    // chosenMediaIndex unchanged, so the earlier choice stays in effect.
    YoutubeItem oldRow = FormatChoice::formatRow(*item, old);
    oldRow.checkState = 0;
    queueRow(YtbFormatsLevel, oldRow);
    if (state == 2) {
        item->chosenMediaIndex = k;
        queueRow(YtbFormatsLevel, FormatChoice::formatRow(*item, k));
    }
}

void YoutubePrivate::setChecked(int level, int index, bool checked)
{
    // Only 0 and 2 come from the user; the partial state 1 is only worked out for parents.
    const int state = checked ? 2 : 0;
    {
        std::unique_lock l(modelLock());
        if (!m_lists)
            return;
        switch (level) {
        case 0:
            if (index >= 0)
                setListChecked(index, DownUp, state);
            else
                setAllListsChecked(DownUp, state);
            break;
        case 1: setItemChecked(currentList, index, DownUp, state); break;
        case 2: setFormatChecked(index, DownUp, state); break;
        default: break;
        }
    }
    // Emitted after the unique lock's scope has ended.
    emitQueued();
}

void YoutubePrivate::setSubLangChecked(int index, bool checked)
{
    std::unique_lock l(modelLock());
    Item* item = itemAt(currentList, currentItem);
    if (!item)
        return;
    // An out-of-range index only logs a warning and changes nothing.
    if (index < 0 || index >= item->subLangs.size()) {
        qWarning() << "sub-lang index isn't matching";
        return;
    }
    item->subLangs[index].checked = checked;
}

bool YoutubePrivate::audioLanguages(int itemIndex, QStringList& codes, int& preferred)
{
    std::unique_lock l(modelLock());
    // The item is looked up in the current list by the index given, not by the current item.
    const Item* item = itemAt(currentList, itemIndex);
    if (!item)
        return false;
    codes.clear();
    for (const Youtube_Structure::AudioLan& lan : item->audioLans)
        codes << lan.language;
    preferred = item->audioLanIndex;
    return true;
}

void YoutubePrivate::setAudioLanguageIndex(int itemIndex, int index)
{
    std::unique_lock l(modelLock());
    Item* item = itemAt(currentList, itemIndex);
    // An index outside the item's languages is ignored without notice.
    if (item && index >= 0 && index < item->audioLans.size())
        item->audioLanIndex = index;
}

void YoutubePrivate::setShowAllMedia(bool on)
{
    std::unique_lock l(modelLock());
    if (!m_lists)
        return;
    for (List& list : *m_lists)
        for (Item& item : list.items)
            item.showAllMedia = on;
}

void YoutubePrivate::applyMediaToAll(int mediaIndex)
{
    std::unique_lock l(modelLock());
    Item* current = itemAt(currentList, currentItem);
    if (!current || mediaIndex < 0 || mediaIndex >= current->medias.size())
        return;
    // -1 makes the other items fall back to FormatChoice::pick again, after the preference is
    // taken from the chosen format below.
    for (List& list : *m_lists)
        for (Item& item : list.items)
            if (&item != current)
                item.chosenMediaIndex = -1;
    FormatChoice::takePreference(current->medias.at(mediaIndex));
}

void YoutubePrivate::reloadItem(int index)
{
    // -1 stands for the current item.
    analyser.analyseItem(index == -1 ? currentItem : index);
}

void YoutubePrivate::searchSubtitles()
{
    Item* item = nullptr;
    {
        std::shared_lock l(modelLock());
        if (currentList < 0 || currentItem < 0)
            return;
        item = itemAt(currentList, currentItem);
    }
    // The item is passed on after the lock is released; the destructor and initAnalyser stop the
    // subtitle worker before the model is freed.
    if (item)
        subtitleThread.addItem(item);
}

bool YoutubePrivate::hasSelectedItems() const
{
    std::shared_lock l(modelLock());
    return SelectionToTasks::anySelected(m_lists);
}

QList<DownloadItem> YoutubePrivate::selectedDownloadItems() const
{
    std::shared_lock l(modelLock());
    if (!m_lists)
        return {};
    return SelectionToTasks::selectedTasks(m_lists);
}

// --------------------------------------------------------------- downloads

bool YoutubePrivate::startDownload(const QList<DownloadItem*>& items)
{
    return downloadThread.add(items);
}

void YoutubePrivate::addDownloadingItems(const QList<DownloadItem*>& items)
{
    downloading.add(items);
}

void YoutubePrivate::replaceDownloadingItems(const QList<DownloadItem*>& listed, const QList<DownloadItem*>& by)
{
    downloading.replace(listed, by);
}

void YoutubePrivate::removeDownloadingItems(const QList<DownloadItem*>& items)
{
    // Removed from the list first, then stopped with detach set.
    downloading.remove(items);
    for (DownloadItem* item : items)
        stopDownload(item, true);
}

void YoutubePrivate::clearDownloadingItems()
{
    downloading.clear();
}

QList<DownloadItem> YoutubePrivate::loadDownloadingItems()
{
    return downloading.read();
}

bool YoutubePrivate::isDownloadPending(const DownloadItem* item) const
{
    return downloadThread.isPending(item);
}

bool YoutubePrivate::stopDownload(DownloadItem* item, bool detach)
{
    // False tells the caller no worker was running, so nothing was stopped.
    if (!downloadThread.isRunning())
        return false;
    downloadThread.stop(item, detach);
    return true;
}

bool YoutubePrivate::stopAllDownloads(bool detach, bool wait)
{
    if (!downloadThread.isRunning())
        return false;
    downloadThread.stopAll(detach, wait);
    return true;
}

void YoutubePrivate::releaseDownloadingItems()
{
    // The program ends: the listed jobs stay listed for the next run, and
    // so does their partial data. The list comes first: a worker stopped
    // now goes on with a copy, which must carry the job's mark.
    const QList<DownloadItem*> kept = downloading.release();
    if (downloadThread.isRunning())
        downloadThread.stopAll(true, false, kept);
}

void YoutubePrivate::endThreads()
{
    // The subtitle worker and the analysis end first, since both use the model.
    subtitleThread.shutDown();
    analyser.shutDown();
    // Jobs still listed keep their data for the next run, whether or not
    // the page released them first.
    downloadThread.stopAll(true, true, downloading.items());
    downloadThread.wait();
    // The upgrade may be blocked in a pack download; it is asked to stop before being waited for.
    upgrade.stopDownload();
    upgrade.wait();
    ImageDownloader::instance()->shutdown();
    // Last: the list the page released is written by now, and so is any
    // change the ends above made.
    downloading.shutDown();
}

// ----------------------------------------------------------------- upgrade

bool YoutubePrivate::checkUpgrade(bool& forceUpgrade)
{
    return upgrade.checkUpgrade(forceUpgrade);
}

bool YoutubePrivate::startUpgrade()
{
    return upgrade.startDownload();
}

void YoutubePrivate::stopUpgrade()
{
    upgrade.stopDownload();
}

// ------------------------------------------------------------------- slots

void YoutubePrivate::onPlaylistItemReady(int playlistIndex, int index, Youtube_Structure::Lists* lists)
{
    // The model is replaced under a unique lock, then read under a separate shared one.
    if (lists && lists != m_lists) {
        // Every announcement of one analysis carries the same model; a
        // different one replaces the held model, which nothing else
        // reaches any more (the analysis that made it has been settled).
        std::unique_lock l(modelLock());
        delete m_lists;
        m_lists = lists;
    }
    YoutubeItem row;
    YoutubeListType type = YtbListsLevel;
    {
        std::shared_lock l(modelLock());
        if (!m_lists)
            return;
        if (index != -1) {
            // Item rows of lists other than the current one are not shown, so they are dropped.
            if (playlistIndex != currentList)
                return;
            type = YtbItemsLevel;
            row = itemRow(playlistIndex, index);
        } else {
            row = listRow(playlistIndex);
        }
    }
    // Emitted once the shared lock is released.
    emit doYoutubeListRefresh(type, nullptr, 0, row);
}

void YoutubePrivate::onSubtitleReady(Youtube_Structure::Item* item)
{
    YoutubeMediaListInfo info;
    {
        std::shared_lock l(modelLock());
        // Only the current item's info is on screen; results for any other item are dropped.
        if (!item || item != itemAt(currentList, currentItem))
            return;
        info.title = item->title;
        info.url = item->url;
        info.thumbnail = item->thumbnail;
        info.searchingSubtitles = item->searchingSubtitles;
        info.subLangs = item->subLangs;
        info.showFormats = true;
    }
    emit doListInfoRefresh(info);
}

void YoutubePrivate::onThumbnailReady(QString thumbnail)
{
    // Rows are gathered under the shared lock and emitted after it is released, like the queued
    // rows of the tick setters.
    QVector<Emission> rows;
    {
        std::shared_lock l(modelLock());
        if (!m_lists || m_lists->isEmpty())
            return;
        for (int i = 0; i < m_lists->size(); ++i)
            if (m_lists->at(i).thumbnail == thumbnail)
                rows.append({YtbListsLevel, listRow(i)});
        if (currentList >= 0 && currentList < m_lists->size()) {
            const List& list = m_lists->at(currentList);
            for (int j = 0; j < list.items.size(); ++j)
                if (list.items.at(j).thumbnail == thumbnail)
                    rows.append({YtbItemsLevel, itemRow(currentList, j)});
        }
    }
    for (const Emission& e : qAsConst(rows))
        emit doYoutubeListRefresh(e.type, nullptr, 0, e.row);
}

void YoutubePrivate::onAnalyseFinished()
{
    // Clears the account set by initAnalyser; runs on the analysis thread's end notice and on the
    // queued call initAnalyser makes after a failure.
    q->clearAccountInfo();
    emit q->doAnalyseFinished();
}
