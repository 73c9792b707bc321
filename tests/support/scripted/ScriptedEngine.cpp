/*
 * Implements every Youtube method over one in-memory model of lists, items and formats held in a
 * function-static State, and never analyses or downloads anything. Tests fill the model through
 * ScriptedEngine::model(), queue answers such as init results with delays, start answers and
 * upgrade results, and read back the log of calls that each Youtube method appends. lists() sets
 * the current list and item that later level-1 and level-2 calls act on. setChecked() carries a
 * tick change down to items and formats and up to list and summary rows, queueing each changed row
 * in State::pending, then emits one doYoutubeListRefresh per queued row in queue order. reset()
 * clears the model and the scripting between tests.
 */
#include "ScriptedEngine.h"

#include "function/Youtube/private/FormatChoice.h"
#include "function/Youtube/private/SelectionToTasks.h"
#include "shell/ImageDownloader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QTimer>
#include <memory>

using Youtube_Structure::Item;
using Youtube_Structure::List;

namespace {

// Direction bits for tick propagation: Down reaches into children (a list's items, then an item's
// chosen format), Up recomputes the parents (the list, then the summary row); DownUp is both.
enum TickFlags { Down = 1, Up = 2, DownUp = 3 };

// One scripted result of initAnalyser. A delayMs above zero makes the call wait that long in a
// nested event loop, during which stopAnalyse can cancel it; a default-built answer (success, no
// wait) is used when the queue is empty.
struct InitAnswer
{
    YoutubeError answer = YtbNoError;
    int delayMs = 0;
};

// A row change waiting for setChecked to send it as doYoutubeListRefresh.
struct Emission
{
    YoutubeListType type;
    YoutubeItem row;
};

// Check states here use 0 for unticked, 1 for partly ticked and 2 for ticked. initLoop and
// upgradeLoop are QPointers to loops on the stack, so they read null once the loop is gone;
// currentList and currentItem stay -1 until lists() picks them.
struct State
{
    std::unique_ptr<Youtube_Structure::Lists> lists;
    QStringList calls;
    QQueue<InitAnswer> initAnswers;
    QPointer<QEventLoop> initLoop;
    bool initStopped = false;
    bool analysing = false;
    bool checkOffered = false;
    bool checkFlag = false;
    bool upgradeResult = false;
    int upgradeDelayMs = 0;
    QPointer<QEventLoop> upgradeLoop;
    bool upgradeStopped = false;
    bool musicMode = false;
    QQueue<bool> startAnswers;
    QSet<const DownloadItem*> pendingTasks;
    int currentList = -1;
    int currentItem = -1;
    QVector<Emission> pending;
};

// Function-local static: one State for the whole process, shared by every Youtube call and every
// test until reset().
State& state()
{
    static State s;
    return s;
}

// The model is created on first use, so after reset() the next access starts from an empty Lists.
Youtube_Structure::Lists& modelRef()
{
    State& s = state();
    if (!s.lists)
        s.lists = std::make_unique<Youtube_Structure::Lists>();
    return *s.lists;
}

void log(const QString& call)
{
    state().calls.append(call);
}

// Returns null for any index outside the model, including a current index of -1 that was never
// set, so callers test one pointer instead of bounds.
Item* itemAt(int i, int j)
{
    Youtube_Structure::Lists& l = modelRef();
    if (i < 0 || i >= l.size())
        return nullptr;
    List& list = l[i];
    if (j < 0 || j >= list.items.size())
        return nullptr;
    return list.items.ptr(j);
}

// Counts only lists whose status is YtbNoError. Example: three good lists ticked 2, 2, 0 give c=2,
// u=1, n=3, which is neither all unticked nor all ticked, so the row reads 1; with no good lists
// u==n==0, so the row reads 0.
YoutubeItem summaryRow()
{
    YoutubeItem row;
    row.index = -1;
    int c = 0;
    int u = 0;
    int n = 0;
    for (const List& l : modelRef()) {
        if (l.status != YtbNoError)
            continue;
        ++n;
        if (l.checkState == 2)
            ++c;
        else if (l.checkState == 0)
            ++u;
    }
    row.checkState = u == n ? 0 : (c == n ? 2 : 1);
    return row;
}

// Index -1 stands for the summary row; an index past the end yields a row with only its index set.
YoutubeItem listRow(int i)
{
    if (i < 0)
        return summaryRow();
    YoutubeItem row;
    row.index = i;
    if (i >= modelRef().size())
        return row;
    const List& l = modelRef().at(i);
    row.checkState = l.checkState;
    row.analysed = l.analysed;
    row.status = l.status;
    row.title = Youtube_Structure::displayTitle(l.title, l.analysed, l.status);
    row.thumbnail = l.thumbnail;
    row.subTitle = Youtube_Structure::itemCountText(l.items.size());
    return row;
}

YoutubeItem itemRow(int i, int j)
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

// Rows are not emitted here: setChecked sends them once the whole propagation has run.
void queueRow(YoutubeListType type, const YoutubeItem& row)
{
    state().pending.append({type, row});
}

void setItemChecked(int i, int j, int flags, int st);

void setAllListsChecked(int flags, int st);

// Index -1 picks the current list. A list already in state st, or with a failed status, is left
// alone, which also ends propagation that reaches it a second time.
void setListChecked(int i, int flags, int st)
{
    State& s = state();
    if (i == -1)
        i = s.currentList;
    if (i < 0 || i >= modelRef().size())
        return;
    List& list = modelRef()[i];
    if (list.checkState == st || list.status != YtbNoError)
        return;
    list.checkState = st;
    queueRow(YtbListsLevel, listRow(i));
    if (flags & Down) {
        // Items are ticked Down only, so they do not recompute this list while it is being set.
        for (int j = 0; j < list.items.size(); ++j)
            setItemChecked(i, j, Down, st);
    }
    // Summary rule: any partly ticked list, or a mix of ticked and unticked ones, gives 1; none
    // ticked gives 0; otherwise 2. Example: good lists in states 2 and 0 set anyTicked and
    // anyUnticked, so the summary is 1.
    if (flags & Up) {
        bool anyPartial = false;
        bool anyTicked = false;
        bool anyUnticked = false;
        for (const List& l : modelRef()) {
            if (l.status != YtbNoError)
                continue;
            anyPartial = anyPartial || l.checkState == 1;
            anyTicked = anyTicked || l.checkState == 2;
            anyUnticked = anyUnticked || l.checkState == 0;
        }
        const int summary = anyPartial ? 1 : (!anyTicked ? 0 : (anyUnticked ? 1 : 2));
        setAllListsChecked(Up, summary);
    }
}

// DownUp passes each list Down only, so ticking all lists queues every changed list row and its
// items' rows but no summary row. Up queues only the summary row (index -1) with st, and any other
// flags do nothing.
void setAllListsChecked(int flags, int st)
{
    if (flags == DownUp) {
        for (int i = 0; i < modelRef().size(); ++i)
            setListChecked(i, Down, st);
    } else if (flags == Up) {
        YoutubeItem row;
        row.index = -1;
        row.checkState = st;
        queueRow(YtbListsLevel, row);
    }
}

// Derives the current list's state from its good items: none ticked gives 0 (also when it has no
// good items), all ticked gives 2, anything else 1. Passing Up then refreshes the summary row. It
// always uses currentList, whichever list index setItemChecked was given.
void listFollowsItems()
{
    State& s = state();
    if (s.currentList < 0 || s.currentList >= modelRef().size())
        return;
    int n = 0;
    int ticked = 0;
    for (const Item& it : modelRef().at(s.currentList).items) {
        if (it.status != YtbNoError)
            continue;
        ++n;
        if (it.checkState == 2)
            ++ticked;
    }
    setListChecked(s.currentList, Up, ticked == 0 ? 0 : (ticked == n ? 2 : 1));
}

void setFormatChecked(int k, int flags, int st);

// Index -1 picks the current list or item. Rows are queued only for items of the current list, and
// only the current item carries its tick Down into its chosen format.
void setItemChecked(int i, int j, int flags, int st)
{
    State& s = state();
    if (i == -1)
        i = s.currentList;
    if (j == -1)
        j = s.currentItem;
    Item* item = itemAt(i, j);
    if (!item || item->checkState == st || item->status != YtbNoError)
        return;
    item->checkState = st;
    if (i == s.currentList)
        queueRow(YtbItemsLevel, itemRow(i, j));
    if ((flags & Down) && i == s.currentList && j == s.currentItem)
        setFormatChecked(FormatChoice::chosen(*item), Down, st);
    if (flags & Up)
        listFollowsItems();
}

// Works only on the current item; k must index its medias.
void setFormatChecked(int k, int flags, int st)
{
    State& s = state();
    Item* item = itemAt(s.currentList, s.currentItem);
    if (!item || k < 0 || k >= item->medias.size())
        return;
    // The format rows first (the one that lost the choice, the one that
    // gained it), then the item they belong to.
    YoutubeItem oldRow = FormatChoice::formatRow(*item, FormatChoice::chosen(*item));
    oldRow.checkState = 0;
    queueRow(YtbFormatsLevel, oldRow);
    // Unticking leaves chosenMediaIndex as it was, so only the old row is sent. Ticking moves the
    // choice to k. Example: with choice 1, ticking k=3 queues row 1 with state 0, sets the choice
    // to 3 and queues row 3.
    if (st == 2) {
        item->chosenMediaIndex = k;
        queueRow(YtbFormatsLevel, FormatChoice::formatRow(*item, k));
    }
    // Only a direct format click (DownUp) reaches the item. The item is passed Up only, so the
    // change does not come back Down into the formats. If the item already has state st, its row
    // is still queued, so the item level is refreshed after every format click.
    if (flags == DownUp) {
        if (item->checkState != st)
            setItemChecked(s.currentList, s.currentItem, Up, st);
        else
            queueRow(YtbItemsLevel, itemRow(s.currentList, s.currentItem));
    }
}

// Booleans in the call log read as 1 or 0.
QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// ------------------------------------------------------------ test controls

namespace ScriptedEngine {

// Tests fill and inspect the model through this reference. It stays valid until reset() destroys
// the model.
Youtube_Structure::Lists& model()
{
    return modelRef();
}

// Clears the model, log, queues and flags. initLoop, upgradeLoop and the two stop flags are not
// touched here; initAnalyser and startUpgrade clear their stop flag on entry.
void reset()
{
    State& s = state();
    s.lists.reset();
    s.calls.clear();
    s.initAnswers.clear();
    s.analysing = false;
    s.checkOffered = false;
    s.checkFlag = false;
    s.upgradeResult = false;
    s.upgradeDelayMs = 0;
    s.musicMode = false;
    s.startAnswers.clear();
    s.pendingTasks.clear();
    s.currentList = -1;
    s.currentItem = -1;
    s.pending.clear();
}

QStringList calls()
{
    return state().calls;
}

void clearCalls()
{
    state().calls.clear();
}

void queueInitAnswer(YoutubeError answer, int delayMs)
{
    state().initAnswers.enqueue({answer, delayMs});
}

// True only while initAnalyser sits in its delay loop.
bool isInitWaiting()
{
    return !state().initLoop.isNull();
}

// Ends a successful analysis by emitting doAnalyseFinished directly, not queued as the failure and
// stop paths do.
void finishAnalysis()
{
    state().analysing = false;
    emit Youtube::instance()->doAnalyseFinished();
}

bool isAnalysing()
{
    return state().analysing;
}

void setCheckUpgradeAnswer(bool offered, bool programUpdate)
{
    state().checkOffered = offered;
    state().checkFlag = programUpdate;
}

void setStartUpgradeAnswer(bool result, int delayMs)
{
    state().upgradeResult = result;
    state().upgradeDelayMs = delayMs;
}

void queueStartAnswer(bool answer)
{
    state().startAnswers.enqueue(answer);
}

// Pending downloads are matched by address, not by content.
void setDownloadPending(const DownloadItem* item, bool pending)
{
    if (pending)
        state().pendingTasks.insert(item);
    else
        state().pendingTasks.remove(item);
}

void setMusicMode(bool on)
{
    state().musicMode = on;
}

// The indexes that the last lists() calls chose.
int currentList()
{
    return state().currentList;
}

int currentItem()
{
    return state().currentItem;
}

} // namespace ScriptedEngine

// ------------------------------------------------------------------ facade

Youtube::Youtube(QObject* parent) : QObject(parent), accounts(this), subscriptions(this)
{
    registerYoutubeMetaTypes();
    qRegisterMetaType<DownloadItemSummary>("DownloadItemSummary");
    qRegisterMetaType<DownloadItem*>("DownloadItem*");
    ImageDownloader::instance();
}

Youtube::~Youtube() = default;

// Function-local static, built on first call; finishAnalysis emits through it.
Youtube* Youtube::instance()
{
    static Youtube engine;
    return &engine;
}

// An empty url fails at once: no answer is taken from the queue and doStartAnalyse is not emitted.
YoutubeError Youtube::initAnalyser(const QString& url, const QString& givenUser, const QString& givenPassword)
{
    log(QStringLiteral("initAnalyser(%1)").arg(url));
    if (url.isEmpty())
        return YtbAnalyseFailed;
    State& s = state();
    // Stores the given user and password together with the site that the url logs in to.
    setAccountInfo(givenUser, givenPassword, loginSite(url));
    // With nothing queued, the call succeeds without waiting.
    const InitAnswer a = s.initAnswers.isEmpty() ? InitAnswer() : s.initAnswers.dequeue();
    s.initStopped = false;
    YoutubeError result = a.answer;
    emit doStartAnalyse();
    // The nested loop keeps events running while the call waits. stopAnalyse quits it early and
    // sets initStopped, which turns the answer into YtbCancelled.
    if (a.delayMs > 0) {
        QEventLoop loop;
        s.initLoop = &loop;
        QTimer::singleShot(a.delayMs, &loop, &QEventLoop::quit);
        loop.exec();
        s.initLoop = nullptr;
    }
    if (s.initStopped)
        result = YtbCancelled;
    // Only a success leaves an analysis running, to be ended by finishAnalysis or stopAnalyse. Any
    // failure queues doAnalyseFinished, so it arrives after the caller has seen the returned
    // error.
    s.analysing = result == YtbNoError;
    if (result != YtbNoError)
        QMetaObject::invokeMethod(this, &Youtube::doAnalyseFinished, Qt::QueuedConnection);
    return result;
}

// During the init wait it only cancels, and initAnalyser then queues the finish. During a running
// analysis it queues doAnalyseFinished itself; otherwise it only logs.
void Youtube::stopAnalyse()
{
    log(QStringLiteral("stopAnalyse()"));
    State& s = state();
    if (s.initLoop) {
        s.initStopped = true;
        s.initLoop->quit();
        return;
    }
    if (s.analysing) {
        s.analysing = false;
        QMetaObject::invokeMethod(this, &Youtube::doAnalyseFinished, Qt::QueuedConnection);
    }
}

// Level 0 with a negative index lists every list row, with no summary row. With a list index it
// makes that list current and returns its items, or none if its status is neither YtbNoError nor
// YtbSkipped. An index past the end leaves out empty. Level 1 makes the item current in the
// current list and returns its formats, and other levels return an empty list.
void Youtube::lists(YoutubeList& out, int level, int index)
{
    out = YoutubeList();
    State& s = state();
    log(QStringLiteral("lists(%1,%2)").arg(level).arg(index));
    if (level == 0) {
        if (index < 0) {
            out.type = YtbListsLevel;
            for (int i = 0; i < modelRef().size(); ++i)
                out.items.append(listRow(i));
            return;
        }
        if (index >= modelRef().size())
            return;
        // Set before the status check, so a failed list still becomes current; currentItem is kept
        // as it was.
        s.currentList = index;
        const List& list = modelRef().at(index);
        out.type = YtbItemsLevel;
        if (list.status != YtbNoError && list.status != YtbSkipped)
            return;
        for (int j = 0; j < list.items.size(); ++j)
            out.items.append(itemRow(index, j));
        out.subscribable = list.subscribable;
        out.subscribed = list.subscribed;
        return;
    }
    if (level == 1) {
        const Item* item = itemAt(s.currentList, index);
        if (!item)
            return;
        s.currentItem = index;
        out = FormatChoice::formatList(*item);
    }
}

Youtube_Structure::List* Youtube::currentList()
{
    const int i = state().currentList;
    if (i < 0 || i >= modelRef().size())
        return nullptr;
    return modelRef().ptr(i);
}

// Index -1 means the current item. Only the item's analysing flag changes, and no signal is sent.
void Youtube::reloadItem(int index)
{
    const int j = index == -1 ? state().currentItem : index;
    log(QStringLiteral("reloadItem(%1)").arg(j));
    if (Item* item = itemAt(state().currentList, j))
        item->analysing = true;
}

// The log entry comes first, so calls on an empty model are still recorded.
void Youtube::setChecked(int level, int index, bool checked)
{
    log(QStringLiteral("setChecked(%1,%2,%3)").arg(level).arg(index).arg(flag(checked)));
    if (modelRef().isEmpty())
        return;
    const int st = checked ? 2 : 0;
    switch (level) {
    case 0:
        if (index >= 0)
            setListChecked(index, DownUp, st);
        else
            setAllListsChecked(DownUp, st);
        break;
    case 1: setItemChecked(state().currentList, index, DownUp, st); break;
    case 2: setFormatChecked(index, DownUp, st); break;
    default: break;
    }
    // The queue is moved out and cleared before emitting. A slot that calls setChecked again then
    // starts from an empty queue, and its rows are not sent twice. Rows go out in the order the
    // propagation queued them, each with the current list as it is at emit time.
    const QVector<Emission> rows = std::move(state().pending);
    state().pending.clear();
    for (const Emission& e : rows)
        emit doYoutubeListRefresh(e.type, currentList(), e.row.index, e.row);
}

void Youtube::setSubLangChecked(int index, bool checked)
{
    log(QStringLiteral("setSubLangChecked(%1,%2)").arg(index).arg(flag(checked)));
    Item* item = itemAt(state().currentList, state().currentItem);
    if (item && index >= 0 && index < item->subLangs.size())
        item->subLangs[index].checked = checked;
}

// Fails only when the item index is outside the current list, and codes is then left unchanged.
bool Youtube::audioLanguages(int itemIndex, QStringList& codes, int& preferred)
{
    log(QStringLiteral("audioLanguages(%1)").arg(itemIndex));
    const Item* item = itemAt(state().currentList, itemIndex);
    if (!item)
        return false;
    codes.clear();
    for (const Youtube_Structure::AudioLan& lan : item->audioLans)
        codes << lan.language;
    preferred = item->audioLanIndex;
    return true;
}

void Youtube::setAudioLanguageIndex(int itemIndex, int index)
{
    log(QStringLiteral("setAudioLanguageIndex(%1,%2)").arg(itemIndex).arg(index));
    Item* item = itemAt(state().currentList, itemIndex);
    if (item && index >= 0 && index < item->audioLans.size())
        item->audioLanIndex = index;
}

void Youtube::setShowAllMedia(bool on)
{
    log(QStringLiteral("setShowAllMedia(%1)").arg(flag(on)));
    for (List& list : modelRef())
        for (Item& item : list.items)
            item.showAllMedia = on;
}

// Needs a current item and a valid media index. Every other item's chosenMediaIndex becomes -1
// while the current item keeps its own, and then the preference is taken from the chosen media.
void Youtube::applyMediaToAll(int mediaIndex)
{
    log(QStringLiteral("applyMediaToAll(%1)").arg(mediaIndex));
    Item* current = itemAt(state().currentList, state().currentItem);
    if (!current || mediaIndex < 0 || mediaIndex >= current->medias.size())
        return;
    for (List& list : modelRef())
        for (Item& item : list.items)
            if (&item != current)
                item.chosenMediaIndex = -1;
    FormatChoice::takePreference(current->medias.at(mediaIndex));
}

void Youtube::searchSubtitles()
{
    log(QStringLiteral("searchSubtitles()"));
    if (Item* item = itemAt(state().currentList, state().currentItem))
        item->searchingSubtitles = true;
}

bool Youtube::hasSelectedItems()
{
    log(QStringLiteral("hasSelectedItems()"));
    return SelectionToTasks::anySelected(&modelRef());
}

QList<DownloadItem> Youtube::selectedDownloadItems()
{
    log(QStringLiteral("selectedDownloadItems()"));
    return SelectionToTasks::selectedTasks(&modelRef());
}

// Takes one scripted answer per call; with none queued, the start succeeds.
bool Youtube::startDownload(const QList<DownloadItem*>& items)
{
    log(QStringLiteral("startDownload(%1)").arg(items.size()));
    return state().startAnswers.isEmpty() ? true : state().startAnswers.dequeue();
}

// These downloading-item calls only log, with item counts.
void Youtube::addDownloadingItems(const QList<DownloadItem*>& items)
{
    log(QStringLiteral("addDownloadingItems(%1)").arg(items.size()));
}

void Youtube::replaceDownloadingItems(const QList<DownloadItem*>& listed, const QList<DownloadItem*>&)
{
    log(QStringLiteral("replaceDownloadingItems(%1)").arg(listed.size()));
}

void Youtube::removeDownloadingItems(const QList<DownloadItem*>& items)
{
    log(QStringLiteral("removeDownloadingItems(%1)").arg(items.size()));
}

void Youtube::clearDownloadingItems()
{
    log(QStringLiteral("clearDownloadingItems()"));
}

QList<DownloadItem> Youtube::loadDownloadingItems()
{
    log(QStringLiteral("loadDownloadingItems()"));
    return {};
}

// A const method that still logs, since log writes through the static state.
bool Youtube::isDownloadPending(const DownloadItem* item) const
{
    log(QStringLiteral("isDownloadPending()"));
    return state().pendingTasks.contains(item);
}

bool Youtube::stopDownload(DownloadItem*, bool detach)
{
    log(QStringLiteral("stopDownload(%1)").arg(flag(detach)));
    return true;
}

bool Youtube::stopAllDownloads(bool detach, bool wait)
{
    log(QStringLiteral("stopAllDownloads(%1,%2)").arg(flag(detach), flag(wait)));
    return true;
}

void Youtube::releaseDownloadingItems()
{
    log(QStringLiteral("releaseDownloadingItems()"));
}

bool Youtube::checkUpgrade(bool& needUpgrade)
{
    log(QStringLiteral("checkUpgrade()"));
    needUpgrade = state().checkFlag;
    return state().checkOffered;
}

// Waits in a nested loop when a delay is set; stopUpgrade quits it and makes the result false.
// doUpgradeFinished is emitted before returning, whatever the result.
bool Youtube::startUpgrade()
{
    log(QStringLiteral("startUpgrade()"));
    State& s = state();
    s.upgradeStopped = false;
    if (s.upgradeDelayMs > 0) {
        QEventLoop loop;
        s.upgradeLoop = &loop;
        QTimer::singleShot(s.upgradeDelayMs, &loop, &QEventLoop::quit);
        loop.exec();
        s.upgradeLoop = nullptr;
    }
    const bool result = s.upgradeResult && !s.upgradeStopped;
    emit doUpgradeFinished();
    return result;
}

// Sets the stop flag even when no upgrade is waiting. startUpgrade clears the flag on entry, so a
// stop before the start has no effect.
void Youtube::stopUpgrade()
{
    log(QStringLiteral("stopUpgrade()"));
    State& s = state();
    s.upgradeStopped = true;
    if (s.upgradeLoop)
        s.upgradeLoop->quit();
}

QList<SiteAccount*>* Youtube::siteAccounts()
{
    return accounts.sites();
}

void Youtube::saveSiteAccounts()
{
    accounts.save();
}

bool Youtube::moveSiteAccountToFront(int position)
{
    log(QStringLiteral("moveSiteAccountToFront(%1)").arg(position));
    return accounts.moveToFront(position);
}

QList<SubscribeRecord> Youtube::subscribeLists()
{
    return subscriptions.subscribeLists();
}

void Youtube::subscribeCurrentList()
{
    log(QStringLiteral("subscribeCurrentList()"));
    if (List* list = currentList()) {
        subscriptions.addSubscribeList(list);
        list->subscribed = true;
    }
}

void Youtube::updateSubscribeList(const SubscribeRecord& record)
{
    subscriptions.updateSubscribeList(record);
}

void Youtube::removeSubscribeList(const SubscribeRecord& record)
{
    subscriptions.removeSubscribeList(record);
}

// Both user and password must be non-empty. Every account field is read and written under
// m_accountLock.
bool Youtube::accountInfo(QString& outUser, QString& outPassword)
{
    std::unique_lock l(m_accountLock);
    if (user.isEmpty() || password.isEmpty())
        return false;
    outUser = user;
    outPassword = password;
    return true;
}

void Youtube::clearAccountInfo()
{
    std::unique_lock l(m_accountLock);
    user.clear();
    password.clear();
    accountSite.clear();
}

void Youtube::setAccountInfo(const QString& newUser, const QString& newPassword, const QString& site)
{
    std::unique_lock l(m_accountLock);
    user = newUser;
    password = newPassword;
    accountSite = site;
}

// An empty stored site matches no url. This method takes no lock itself; accountInfoFor calls it
// while holding m_accountLock.
bool Youtube::accountFits(const QString& url, const QString& site) const
{
    return !site.isEmpty() && loginSite(url) == site;
}

bool Youtube::accountInfoFor(const QString& url, QString& outUser, QString& outPassword)
{
    std::unique_lock l(m_accountLock);
    if (user.isEmpty() || password.isEmpty() || !accountFits(url, accountSite))
        return false;
    outUser = user;
    outPassword = password;
    return true;
}

void Youtube::setLastError(const QString& text)
{
    std::unique_lock l(m_accountLock);
    lastError = text;
}

QString Youtube::lastErrorText() const
{
    std::unique_lock l(m_accountLock);
    return lastError;
}

// Reads the flag set by ScriptedEngine::setMusicMode, not the musicMode member that
// Youtube::setMusicMode below writes.
bool Youtube::isMusicMode() const
{
    return state().musicMode;
}

void Youtube::setMusicMode(bool on)
{
    musicMode = on;
}

QString Youtube::loginSite(const QString& url) const
{
    return accounts.loginSite(url);
}

bool Youtube::filterSubscribedList(Youtube_Structure::Lists* l, bool complete)
{
    return subscriptions.filterSubscribedList(l, complete);
}

QStringList Youtube::extList() const
{
    return FormatChoice::extList();
}

QString Youtube::defaultExt() const
{
    return FormatChoice::defaultExt();
}

void Youtube::setDefaultExt(const QString& ext)
{
    FormatChoice::setDefaultExt(ext);
}

QStringList Youtube::resolutionList() const
{
    return FormatChoice::resolutionList();
}

QString Youtube::defaultResolution() const
{
    return FormatChoice::defaultResolution();
}

void Youtube::setDefaultResolution(const QString& text)
{
    FormatChoice::setDefaultResolution(text);
}

void Youtube::onDownloadItemFinished(const DownloadItemSummary& summary)
{
    subscriptions.onDownloadItemFinished(summary);
}
