#include "function/Youtube/private/Downloader/PageLooks.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/DownloaderProgram.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>

struct PageLooks::Look
{
    enum class State { Loading, Ready, Failed, Abandoned };
    State state = State::Loading;
    QElapsedTimer age;
    // The page's videos as this load lists them, and each one's JSON; and
    // as a second load right after lists them, when a part that told the
    // videos apart kept none of its values (EntryMatch::wantsAnotherLoad).
    QVector<EntryMatch::Entry> entries;
    QVector<QByteArray> json;
    QVector<EntryMatch::Entry> again;
    // The rows it serves and the entry each one has (-1: none).
    QVector<const void*> keys;
    QVector<EntryMatch::Row> rows;
    QVector<int> takes;
    // Of a load that failed: the downloader's own account of it.
    bool started = true;
    int startError = 0;
    int exitCode = -1;
    QString words;
};

PageLooks::Row PageLooks::rowOf(const DownloadItem& job)
{
    Row r;
    r.page = job.url;
    r.user = job.accountUser;
    r.password = job.accountPassword;
    r.entry.place = job.playlistIndex;
    // A row of an older version kept its entry's own address only.
    r.entry.addresses = job.entryAddresses.isEmpty() && !job.entryUrl.isEmpty() ? QStringList{job.entryUrl}
                                                                                 : job.entryAddresses;
    r.entry.neighbours = job.entryNeighbours;
    if (job.entryAddresses.isEmpty())
        r.entry.pattern = job.entryUrlPattern;
    return r;
}

QString PageLooks::pageKey(const Row& row)
{
    return row.page + QLatin1Char('\n') + row.user + QLatin1Char('\n') + row.password;
}

void PageLooks::expect(const void* key, const Row& row)
{
    std::unique_lock l(m_lock);
    // The same job again, or another in the place of one that has gone.
    unclaim(key);
    m_rows.insert(key, row);
}

void PageLooks::forget(const void* key)
{
    std::unique_lock l(m_lock);
    unclaim(key);
    m_rows.remove(key);
}

void PageLooks::clear()
{
    std::unique_lock l(m_lock);
    m_rows.clear();
    m_looks.clear();
}

void PageLooks::unclaim(const void* key)
{
    for (const std::shared_ptr<Look>& look : qAsConst(m_looks)) {
        const int at = look->keys.indexOf(key);
        if (at < 0)
            continue;
        look->keys.removeAt(at);
        look->rows.removeAt(at);
        look->takes.removeAt(at);
    }
}

void PageLooks::load(Look& look, const Row& row, const std::function<bool()>& stop)
{
    using namespace DownloaderProgram;
    CredentialsFile creds;
    if (!row.user.isEmpty() && !row.password.isEmpty() && !creds.write(row.user, row.password)) {
        look.state = Look::State::Failed;
        look.words = QStringLiteral("cannot write the account options file\n");
        return;
    }
    ensureLauncher();
    const QStringList args = analysisArguments(PlaylistRun, row.page, creds.path());
    if (row.user.isEmpty())
        qDebug() << "look at the page:" << args;
    const DownloaderRun::Result r = DownloaderRun::run(args, stop);
    if (r.stopped || (stop && stop())) {
        look.state = Look::State::Abandoned;
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(r.out);
    if (!r.started || !analysisOutputUsable(r.out) || !doc.isObject()) {
        look.state = Look::State::Failed;
        look.started = r.started;
        look.startError = r.startError;
        look.exitCode = r.started ? r.exitCode : -1;
        look.words = r.started ? QString::fromUtf8(r.err) : r.errorString + QLatin1Char('\n');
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
        const int index = entry.value(QStringLiteral("playlist_index")).toInt(0);
        e.place = index > 0 ? index : i + 1;
        e.addresses = EntryMatch::addressesOf(entry);
        // The page's own address is every entry's.
        e.addresses.removeAll(row.page);
        e.addresses.removeAll(entry.value(QStringLiteral("webpage_url")).toString());
        look.entries.append(e);
        look.json.append(QJsonDocument(entry).toJson(QJsonDocument::Compact));
    }
    look.state = Look::State::Ready;
}

QVector<EntryMatch::Row> PageLooks::rowsOf(const QString& page) const
{
    QVector<EntryMatch::Row> rows;
    for (const Row& r : m_rows)
        if (pageKey(r) == page)
            rows.append(r.entry);
    return rows;
}

PageLooks::Found PageLooks::entryOf(Look& look, const void* key, const Row& row)
{
    int at = look.keys.indexOf(key);
    if (at < 0) {
        // A row that came after the look: the entries the others hold stay
        // theirs.
        look.keys.append(key);
        look.rows.append(row.entry);
        QVector<int> taken = look.takes;
        taken.append(-1);
        look.takes = EntryMatch::match(look.rows, look.entries, taken, look.again);
        at = look.keys.size() - 1;
    }
    Found f;
    const int e = look.takes.at(at);
    if (e < 0) {
        f.outcome = Found::Outcome::Gone;
        return f;
    }
    f.outcome = Found::Outcome::Entry;
    f.entry = look.json.at(e);
    return f;
}

PageLooks::Found PageLooks::find(const void* key, const Row& row, const std::function<bool()>& stop)
{
    const QString page = pageKey(row);
    std::unique_lock l(m_lock);
    m_rows.insert(key, row);
    for (;;) {
        std::shared_ptr<Look> look = m_looks.value(page);
        if (look && look->state == Look::State::Ready && look->age.hasExpired(kLifetimeMs))
            look.reset();
        if (!look) {
            look = std::make_shared<Look>();
            m_looks.insert(page, look);
            // Loaded apart and handed over under the lock, which the rows
            // waiting for it hold while they read it.
            Look loaded;
            l.unlock();
            load(loaded, row, stop);
            l.lock();
            if (loaded.state == Look::State::Ready && EntryMatch::wantsAnotherLoad(rowsOf(page), loaded.entries)) {
                Look next;
                l.unlock();
                load(next, row, stop);
                l.lock();
                if (next.state == Look::State::Ready)
                    loaded.again = next.entries;
                else
                    loaded = std::move(next);
            }
            *look = std::move(loaded);
            look->age.start();
            if (look->state == Look::State::Ready) {
                // Every row of the page in the batch, as it stands now.
                for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
                    if (pageKey(it.value()) != page)
                        continue;
                    look->keys.append(it.key());
                    look->rows.append(it.value().entry);
                }
                look->takes = EntryMatch::match(look->rows, look->entries, {}, look->again);
            }
            if (look->state != Look::State::Ready && m_looks.value(page) == look)
                m_looks.remove(page);
            m_changed.notify_all();
        }
        while (look->state == Look::State::Loading) {
            if (stop && stop())
                return Found{Found::Outcome::Stopped, {}, {}, -1};
            m_changed.wait_for(l, std::chrono::milliseconds(50));
        }
        if (stop && stop())
            return Found{Found::Outcome::Stopped, {}, {}, -1};
        switch (look->state) {
        case Look::State::Ready:
            return entryOf(*look, key, row);
        case Look::State::Failed: {
            // The rows that waited for it fail with it; a row that starts
            // later looks again.
            Found f;
            f.outcome = Found::Outcome::Failed;
            f.words = look->words;
            f.exitCode = look->exitCode;
            f.started = look->started;
            f.startError = look->startError;
            return f;
        }
        case Look::State::Abandoned:
        case Look::State::Loading:
            // Its row was stopped while the page loaded: another takes it.
            break;
        }
    }
}
