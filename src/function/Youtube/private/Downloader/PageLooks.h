#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/Analyser/EntryMatch.h"
#include "function/Youtube/private/Downloader/KeptBytes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Fresh looks at the pages whose rows the site refused what the analysis
// kept (EntryMatch): such a row is fetched from the entry that a look at
// its page gives it (yt-dlp's "--load-info-json"), from the look's latest
// load, as a site that signs its addresses may take only those. A look is
// the analysis's own run of the page ("-J"), twice in a row where only two
// loads tell which parts are drawn on every load. The rows refused at about
// one time share a look; a row refused again, or one whose refusal came
// after a look began, takes a look of its own.
//
// Thread-safe: the download thread's workers ask at once; a page loads and
// its entries are paired with what the analysis saw with no lock held, and
// a worker asking for a page that is loading waits for it.
class PageLooks
{
public:
    // What a row brings to the look: its page, its account, and what the
    // analysis saw of the page (every video's addresses) and which of those
    // is the row's, with its entry as the analysis listed it. A row of an
    // older version brings its own address, the few of the page it kept
    // beside it, or a pattern of its addresses.
    struct Row
    {
        QString page;
        QString user;
        QString password;
        std::shared_ptr<const EntryMatch::Page> analysed;
        int at = -1;
        bool whole = true;   // analysed lists every format's address of each video
        // analysed holds every video the analysis saw of the page; a row
        // that kept only its own addresses (and maybe a few others') does
        // not know which videos differed from it only where a load draws
        // anew.
        bool wholePage = true;
        QByteArray entry;
        QString pattern;
    };
    // Of a job that DownloadCommand::fromPageLook fetches.
    static Row rowOf(const DownloadItem& job);

    // The batch ended: its looks go.
    void clear();

    struct Found
    {
        // Unsure: no entry of the look is certainly the row's video by its
        // addresses.
        enum class Outcome { Entry, Gone, Unsure, Failed, Stopped };
        Outcome outcome = Outcome::Failed;
        // Entry: the entry's JSON as the look gave it, its formats under the
        // ids the analysis gave them where the row brought its entry.
        QByteArray entry;
        // Unsure: the entries whose addresses could be its video's (as
        // entry is given), likeliest first, for the bytes that came of it to
        // tell; and whether the look lists another video the analysis saw of
        // the page, without which none of them being its video says nothing
        // of its own.
        QVector<QByteArray> could;
        bool othersListed = false;
        // The lengths of the look's files, asked once for all the rows the
        // look serves.
        std::shared_ptr<KeptBytes::Lengths> lengths;
        // Failed: the downloader's error stream and exit code, or why it
        // could not be started (the system's error number).
        QString words;
        int exitCode = -1;
        bool started = true;
        int startError = 0;
        int status = -1;      // the status the site answered for the page, -1: none

        static Found of(Outcome outcome)
        {
            Found f;
            f.outcome = outcome;
            return f;
        }
    };
    // The row's entry in a look at its page that began no earlier than
    // notBefore (a QDateTime::currentMSecsSinceEpoch() value): one loading
    // or taken since, or one taken now. stop ends a wait and a load.
    Found find(const Row& row, qint64 notBefore, const std::function<bool()>& stop);

    // A load of a look that fails for a while (the site answers 5xx or not
    // at all) is taken again as a transfer is, this many times in all; the
    // second load of a look as the first.
    static constexpr int kLoadAttempts = 5;
    // Tests: the pause before the next attempt is this many ms, doubled at
    // each attempt (1 s by default).
    static void setRetryPauseForTesting(int ms);

private:
    struct Look;
    struct Loaded;
    static QString pageKey(const Row& row);
    static void load(Loaded& loaded, const Row& row, const std::function<bool()>& stop);
    static void loadRetried(Loaded& loaded, const Row& row, const std::function<bool()>& stop);
    static void loadOnce(Loaded& loaded, const Row& row, const std::function<bool()>& stop, bool* again);

    std::mutex m_lock;                              // everything below
    std::condition_variable m_changed;              // a look became ready or failed
    QHash<QString, std::shared_ptr<Look>> m_looks;  // the latest of each page and account
};
