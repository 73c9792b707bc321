#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/Analyser/EntryMatch.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Fresh looks at the pages whose rows are known by their videos' addresses
// (EntryMatch): a row is fetched from the entry that a look at its page
// gives it (yt-dlp's "--load-info-json"), so nothing it holds has gone stale
// and no other entry of the page is asked for. A look is the analysis's own
// run of the page ("-J"), twice in a row where only two loads tell which
// parts are drawn on every load. One look serves the rows of its page that
// start together, the download thread's workers sharing it, and gives
// every row of the page it knows an entry of its own.
//
// Thread-safe: the workers ask at once; a page loads with no lock held, and
// a worker asking for a page that is loading waits for it.
class PageLooks
{
public:
    // A look serves the rows that start within this time of it: an address
    // a site signs for a while is fetched well within it. A later row takes
    // another look.
    static constexpr qint64 kLifetimeMs = 5 * 60 * 1000;

    // What a row brings to the look: its page, its account, and what the
    // analysis kept of its video.
    struct Row
    {
        QString page;
        QString user;
        QString password;
        EntryMatch::Row entry;
    };
    // Of a job that DownloadCommand::fromPageLook fetches from a look.
    static Row rowOf(const DownloadItem& job);

    // The rows of a batch, told before they start (key: the job as its
    // owner passed it): a look taken for one of them finds them all.
    void expect(const void* key, const Row& row);
    // The job left the batch: the entry it had goes back.
    void forget(const void* key);
    // The batch ended: its looks and rows go.
    void clear();

    struct Found
    {
        enum class Outcome { Entry, Gone, Failed, Stopped };
        Outcome outcome = Outcome::Failed;
        QByteArray entry;     // Entry: the entry's JSON as the look gave it
        // Failed: the downloader's error stream and exit code, or why it
        // could not be started (the system's error number).
        QString words;
        int exitCode = -1;
        bool started = true;
        int startError = 0;
    };
    // The row's entry in a look at its page: the look that serves the rows
    // of the page that start together, or one taken now. stop ends a wait
    // and a load.
    Found find(const void* key, const Row& row, const std::function<bool()>& stop);

private:
    struct Look;
    static QString pageKey(const Row& row);
    static void load(Look& look, const Row& row, const std::function<bool()>& stop);
    Found entryOf(Look& look, const void* key, const Row& row);
    // Under m_lock: what the rows of the page in the batch kept.
    QVector<EntryMatch::Row> rowsOf(const QString& page) const;
    void unclaim(const void* key);

    std::mutex m_lock;                              // everything below
    std::condition_variable m_changed;              // a look became ready or failed
    QHash<const void*, Row> m_rows;
    QHash<QString, std::shared_ptr<Look>> m_looks;  // by page and account
};
