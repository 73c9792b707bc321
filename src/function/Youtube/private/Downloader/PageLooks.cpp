#include "function/Youtube/private/Downloader/PageLooks.h"

#include "function/Youtube/private/DownloaderProgram.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <chrono>

namespace {
std::atomic<int> g_retryPauseMs{1000};
}

// What a look found, unchanged once it is ready.
struct PageLooks::Loaded
{
    enum class State { Ready, Failed, Abandoned };
    State state = State::Failed;
    // The page's videos as its latest load lists them, and each one's
    // JSON; and as the load before it lists them, when a part that told
    // the videos apart kept none of its values (EntryMatch::wantsAnotherLoad).
    QVector<EntryMatch::Entry> entries;
    QVector<QByteArray> json;
    QVector<EntryMatch::Entry> before;
    // Of a load that failed: the downloader's own account of it, and the
    // status the site answered for the page (-1: none).
    bool started = true;
    int startError = 0;
    int exitCode = -1;
    QString words;
    int status = -1;
};

struct PageLooks::Look
{
    bool loading = true;
    qint64 began = 0;
    std::shared_ptr<const Loaded> loaded;
    // Each analysed page's pairing with this look, once worked out; the
    // page is held so that its address names no other meanwhile.
    struct Paired
    {
        std::shared_ptr<const EntryMatch::Page> page;
        QVector<int> pairs;
        QVector<EntryMatch::Untold> untold;
    };
    QHash<const EntryMatch::Page*, Paired> pairs;
    std::shared_ptr<KeptBytes::Lengths> lengths = std::make_shared<KeptBytes::Lengths>();
};

void PageLooks::setRetryPauseForTesting(int ms)
{
    g_retryPauseMs.store(ms);
}

PageLooks::Row PageLooks::rowOf(const DownloadItem& job)
{
    Row r;
    r.page = job.url;
    r.user = job.accountUser;
    r.password = job.accountPassword;
    if (job.pageEntries && job.pageEntryAt >= 0 && job.pageEntryAt < job.pageEntries->size()) {
        r.analysed = job.pageEntries;
        r.at = job.pageEntryAt;
        r.entry = job.entryJson;
        return r;
    }
    // A row of an older version kept its entry's addresses and those of the
    // few videos most like it, or its entry's own address alone, maybe with
    // a pattern of its formats' addresses.
    auto seen = std::make_shared<EntryMatch::Page>();
    seen->append(job.entryAddresses.isEmpty() && !job.entryUrl.isEmpty() ? QStringList{job.entryUrl}
                                                                          : job.entryAddresses);
    for (const QStringList& n : job.entryNeighbours)
        if (!n.isEmpty())
            seen->append(n);
    r.analysed = seen;
    r.at = 0;
    r.whole = !job.entryAddresses.isEmpty();
    r.wholePage = false;
    if (job.entryAddresses.isEmpty())
        r.pattern = job.entryUrlPattern;
    return r;
}

QString PageLooks::pageKey(const Row& row)
{
    return row.page + QLatin1Char('\n') + row.user + QLatin1Char('\n') + row.password;
}

void PageLooks::clear()
{
    std::unique_lock l(m_lock);
    m_looks.clear();
}

void PageLooks::loadOnce(Loaded& look, const Row& row, const std::function<bool()>& stop, bool* again)
{
    using namespace DownloaderProgram;
    *again = false;
    look = Loaded();
    CredentialsFile creds;
    if (!creds.writeWhereNeeded(row.user, row.password, privateArguments(row.page))) {
        look.state = Loaded::State::Failed;
        look.words = QStringLiteral("cannot write the account options file\n");
        return;
    }
    ensureLauncher();
    const QStringList args = analysisArguments(PlaylistRun, row.page, creds.path());
    if (row.user.isEmpty())
        qDebug() << "look at the page:" << args;
    // The launcher says, after a token no page can know, the status the
    // site answered for a page it could not load (0: no answer).
    const quint64 draw = QRandomGenerator::system()->generate64();
    const QString token = QStringLiteral("tw") + QString::number(draw, 16);
    QProcessEnvironment env = environment(row.page);
    env.insert(QStringLiteral("TARNWICK_FACTS"), token);
    const DownloaderRun::Result r = DownloaderRun::run(args, stop, 5000, &env);
    if (r.stopped || (stop && stop())) {
        look.state = Loaded::State::Abandoned;
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(r.out);
    if (!r.started || !analysisOutputUsable(r.out) || !doc.isObject()) {
        look.state = Loaded::State::Failed;
        look.started = r.started;
        look.startError = r.startError;
        look.exitCode = r.started ? r.exitCode : -1;
        int status = -1;
        QString words;
        const QString lead = token + QStringLiteral(" h ");
        for (const QString& line : QString::fromUtf8(r.err).split(QLatin1Char('\n'))) {
            if (line.startsWith(lead))
                status = line.mid(lead.size()).section(QLatin1Char(';'), 0, 0).trimmed().toInt();
            else if (!line.startsWith(token))
                words += line + QLatin1Char('\n');
        }
        look.words = r.started ? words.trimmed() + QLatin1Char('\n') : r.errorString + QLatin1Char('\n');
        look.status = status;
        // As a transfer is tried again: no answer, or one that says to ask
        // later; a signal that ended the run is no answer of the site's.
        *again = !r.started ? false
                            : (r.exitCode == -1 || status == 0 || status == 408 || status == 429
                               || (status >= 500 && status < 600));
        return;
    }
    // A page that lists one video now is that video.
    const QJsonObject top = doc.object();
    QJsonArray entries = top.value(QStringLiteral("entries")).toArray();
    if (!top.contains(QStringLiteral("entries")))
        entries.append(top);
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const QString type = entry.value(QStringLiteral("_type")).toString();
        if (entry.isEmpty() || !(type.isEmpty() || type == QLatin1String("video")))
            continue;
        EntryMatch::Entry e;
        e.addresses = EntryMatch::addressesOf(entry);
        // The page's own address is every entry's.
        e.addresses.removeAll(row.page);
        e.addresses.removeAll(entry.value(QStringLiteral("webpage_url")).toString());
        look.entries.append(e);
        look.json.append(QJsonDocument(EntryMatch::withoutSecrets(entry)).toJson(QJsonDocument::Compact));
    }
    look.state = Loaded::State::Ready;
}

void PageLooks::loadRetried(Loaded& look, const Row& row, const std::function<bool()>& stop)
{
    for (int attempt = 1;; ++attempt) {
        bool again = false;
        loadOnce(look, row, stop, &again);
        if (look.state != Loaded::State::Failed || !again || attempt >= kLoadAttempts)
            return;
        qInfo() << "the page did not load; it is loaded again, attempt" << attempt + 1;
        // 1 s, 2 s, 4 s ... as the transfers wait between their tries.
        const qint64 pause = qint64(g_retryPauseMs.load()) << (attempt - 1);
        for (qint64 waited = 0; waited < pause; waited += 50) {
            if (stop && stop()) {
                look.state = Loaded::State::Abandoned;
                return;
            }
            QThread::msleep(50);
        }
    }
}

void PageLooks::load(Loaded& look, const Row& row, const std::function<bool()>& stop)
{
    loadRetried(look, row, stop);
    if (look.state != Loaded::State::Ready || !row.analysed || !EntryMatch::wantsAnotherLoad(*row.analysed, look.entries))
        return;
    // A second load right after says which parts are drawn on every load;
    // the row is fetched from it, the latest, as a site may take only those.
    Loaded next;
    loadRetried(next, row, stop);
    if (next.state == Loaded::State::Ready) {
        next.before = look.entries;
        look = std::move(next);
    } else if (next.state == Loaded::State::Abandoned) {
        look.state = Loaded::State::Abandoned;
    } else {
        // The first load stands: what it alone cannot tell stays untold.
        qInfo() << "the page's second load failed; its first one is paired as it is";
    }
}

PageLooks::Found PageLooks::find(const Row& row, qint64 notBefore, const std::function<bool()>& stop)
{
    const QString page = pageKey(row);
    if (!row.analysed || row.at < 0)
        return Found::of(Found::Outcome::Gone);
    std::unique_lock l(m_lock);
    std::shared_ptr<Look> look;
    for (;;) {
        look = m_looks.value(page);
        if (look && look->began < notBefore)
            look.reset();
        if (!look) {
            look = std::make_shared<Look>();
            look->began = QDateTime::currentMSecsSinceEpoch();
            m_looks.insert(page, look);
            l.unlock();
            auto loaded = std::make_shared<Loaded>();
            load(*loaded, row, stop);
            l.lock();
            look->loaded = loaded;
            look->loading = false;
            if (loaded->state != Loaded::State::Ready && m_looks.value(page) == look)
                m_looks.remove(page);
            m_changed.notify_all();
        }
        while (look->loading) {
            if (stop && stop())
                return Found::of(Found::Outcome::Stopped);
            m_changed.wait_for(l, std::chrono::milliseconds(50));
        }
        if (stop && stop())
            return Found::of(Found::Outcome::Stopped);
        // Its row was stopped while the page loaded: another takes it.
        if (look->loaded->state != Loaded::State::Abandoned)
            break;
    }
    const Loaded& loaded = *look->loaded;
    if (loaded.state == Loaded::State::Failed) {
        // The rows that waited for it fail with it; a row that starts
        // later looks again.
        Found f;
        f.outcome = Found::Outcome::Failed;
        f.words = loaded.words;
        f.exitCode = loaded.exitCode;
        f.started = loaded.started;
        f.startError = loaded.startError;
        f.status = loaded.status;
        return f;
    }
    int e = EntryMatch::kGone;
    EntryMatch::Untold untold;
    const std::shared_ptr<const Loaded> keep = look->loaded;
    if (row.pattern.isEmpty() && look->pairs.contains(row.analysed.get())) {
        const Look::Paired& paired = look->pairs[row.analysed.get()];
        e = paired.pairs.value(row.at, EntryMatch::kGone);
        untold = paired.untold.value(row.at);
        l.unlock();
    } else {
        // Paired with no lock held: a page of many videos takes a while.
        l.unlock();
        if (row.pattern.isEmpty()) {
            Look::Paired paired{row.analysed, {}, {}};
            paired.pairs =
                EntryMatch::pair(*row.analysed, keep->entries, keep->before, row.whole, &paired.untold, row.wholePage);
            e = paired.pairs.value(row.at, EntryMatch::kGone);
            untold = paired.untold.value(row.at);
            l.lock();
            look->pairs.insert(row.analysed.get(), paired);
            l.unlock();
        } else {
            e = EntryMatch::byPattern(row.pattern, row.analysed->value(row.at), keep->entries);
        }
    }
    // The look may number the formats anew: each goes by the id its
    // address had when the row chose it.
    const auto asAnalysed = [&](int at) {
        if (row.entry.isEmpty())
            return keep->json.at(at);
        return QJsonDocument(EntryMatch::withAnalysedIds(QJsonDocument::fromJson(keep->json.at(at)).object(),
                                                         QJsonDocument::fromJson(row.entry).object(), *row.analysed,
                                                         keep->entries, keep->before))
            .toJson(QJsonDocument::Compact);
    };
    Found f;
    if (e == EntryMatch::kUnsure) {
        f.outcome = Found::Outcome::Unsure;
        f.othersListed = untold.othersListed;
        f.lengths = look->lengths;
        // The formats go under the ids the row chose from where it brought
        // its entry; else as the look numbers them, which the bytes hold
        // against the files they name.
        for (const int could : qAsConst(untold.could))
            if (could >= 0 && could < keep->json.size())
                f.could.append(asAnalysed(could));
    } else if (e < 0 || e >= keep->json.size()) {
        f.outcome = Found::Outcome::Gone;
    } else {
        f.outcome = Found::Outcome::Entry;
        f.entry = asAnalysed(e);
    }
    return f;
}
