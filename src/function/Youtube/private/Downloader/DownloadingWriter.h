#pragma once

#include "function/Youtube/private/FencedThread.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Writes the list of unfinished downloads on a thread of its own: a write
// waits for the disk (its sync takes the better part of a second on a busy
// hard disk, a USB stick or a network home), and the window must not.
//
// The list holds every job whole, one line a job: a start, or an older
// version of the program, reads each row from its line alone. What the
// program adds of its own that never changes, a job's entry as the analysis
// listed it and the addresses of its page, is written once, into a file of
// its own in the folder beside the list (keptFolder()), before any list
// names it: a file holds every entry and page that one write found new, and
// the list names the files it needs. A job whose file is lost is fetched
// as one stored without its entry.
//
// Nothing that a list on the disk may still need goes: a kept file goes
// only once a written list no longer names it, no listed job names a key it
// holds, and no list set aside beside this one names it or its keys
// (Change::spared). One whose entries have mostly left the list is written
// anew with those still listed, so the folder stays in proportion to the
// list.
//
// The writer keeps every listed job's fields itself; the window hands over
// only the order of the jobs and the jobs it has taken anew, so that a
// write asks of it nothing in proportion to the whole list, and nothing in
// proportion to an entry (the entry is laid out, cleaned and named here).
// Changes handed over while a write runs are folded into the next one: the
// latest order, with every job taken meanwhile.
//
// What a restart needs of a running job between two whole lists (where its
// start put its temp folder, that it ended) is news: a line added to a file
// beside the list (newsPath()) and synced, which names the list it follows
// and the job's row in it. A start reads the list with its news; the
// version before reads the list alone. Each whole list starts the news
// afresh; where news cannot be added, the list is written whole instead.
//
// Owned by DownloadingStore, which hands changes over from the window's
// thread only. The thread starts with the first change and ends at
// shutDown(), which the engine's end calls before main returns; a change
// handed over after that is written at once, on the caller's thread.
class DownloadingWriter : public FencedThread
{
public:
    using Page = std::shared_ptr<const QVector<QStringList>>;

    // A job as the window took it: its fields, laid out by the writer, and
    // its entry and its page as the job holds them (shared, not copied).
    // The fields name an entry or a page that the job names without holding
    // it ("entryKey", "pageEntries"): those stay named as they are.
    struct Job
    {
        std::function<QJsonObject()> fields;
        QByteArray entry;
        Page page;                          // with "pageEntryAt" in fields
    };

    // What a restart needs of a listed job since the list was last written
    // whole: where its start put its temp folder, or that it ended.
    struct News
    {
        quintptr job = 0;
        bool ended = false;
        QString tempFilePath;
        QString tempFolderKey;
    };
    // News as a start reads it: the job by its row in the list it follows.
    struct ReadNews
    {
        int row = 0;
        bool ended = false;
        QString tempFilePath;
        QString tempFolderKey;
    };

    struct Change
    {
        QString path;                          // the list file
        QVector<quintptr> order;               // the listed jobs, by the store's ids
        QHash<quintptr, Job> jobs;             // jobs taken since the last change
        // Whether the list is written whole. A change that is not only adds
        // its news to what follows the list on the disk, where it can; else
        // the list is written whole all the same.
        bool whole = true;
        QVector<News> news;
        // Jobs that took the place of another (its copy), the same row.
        QVector<QPair<quintptr, quintptr>> renamed;
        // Files of keptFolder() read at the start, with the keys of what
        // each holds: a job read from one is not written again.
        QHash<QString, QStringList> kept;
        // Names and keys that lists set aside beside this one name: a kept
        // file named so, or holding such a key, stays for whoever recovers
        // them.
        QSet<QString> spared;
        // A list set aside that cannot be read: every kept file stays.
        bool spareAll = false;
        // Run on the writer's thread once this list is on the disk (what
        // may go only when the file no longer names it); dropped when the
        // write fails.
        QVector<std::function<void()>> afterWrite;
    };

    DownloadingWriter() = default;
    ~DownloadingWriter() override;

    void post(Change change);
    // Returns once every change handed over so far is written (or has failed).
    void flush();
    // Writes what waits, then ends the thread and waits for it.
    void shutDown();
    // Writes a change at once on the caller's thread, with no thread
    // started; false when the list could not be written.
    bool writeNow(const Change& change);

    // The folder beside the list file at path that holds what its jobs keep
    // unchanged.
    static QString keptFolder(const QString& path);
    // The file beside the list at path of what follows it, a line a piece
    // of news, after a line naming the list it follows.
    static QString newsPath(const QString& path);
    // The whole lines of the news that follows the list named listId ("News"
    // in its root), in order; none where the file follows another list.
    static QVector<ReadNews> readNews(const QString& path, const QString& listId);
    // The size of the list last written whole in this run (any thread).
    qint64 lastListBytes() const { return m_lastListBytes.load(); }
    // Whether name (without ".json") is one the writer gives a kept file:
    // nothing else is read from the folder or removed from it.
    static bool isKeptName(const QString& name);
    // The key of an entry's or a page's laid-out text.
    static QString keyOf(const QByteArray& text);
    // A page's addresses, laid out as a kept file holds them.
    static QByteArray pageText(const QVector<QStringList>& page);
    // An entry cleaned of secrets and laid out as a kept file holds it.
    static QByteArray entryText(const QByteArray& entry);
    // One job's object laid out as it stands in the list's array.
    static QByteArray jobText(const QJsonObject& fields);
    // The list of the laid-out jobs, naming the kept files they need, and
    // the name that news following it gives it.
    static QByteArray document(const QVector<const QByteArray*>& jobs, const QStringList& keptFiles = {},
                               const QByteArray& listId = {});
    // Writes document to path whole; false when it could not (the user is
    // told once).
    static bool writeDocument(const QString& path, const QByteArray& document);

protected:
    void run() override;

private:
    // A listed job as the writer keeps it. Its keys are those its line
    // names; an entry or a page it names without holding has no text.
    struct Kept
    {
        QByteArray text;        // its object in the list
        QByteArray entry;       // as handed over: the next hand-over is compared with it
        QByteArray entryText;   // as the kept file holds it (shares entry's bytes when the same)
        QString entryKey;
        Page page;
        QString pageKey;
        int row = 0;            // its "row" in the list, which news names
    };
    // A page's key, worked out once while the page lives.
    struct PageKey
    {
        std::weak_ptr<const QVector<QStringList>> page;
        QString key;
    };

    bool write(const Change& change);
    // Adds news to what follows the list this run last wrote whole; false
    // where it cannot (no such list, a job it does not name, a failure).
    bool addNews(const QString& path, const QVector<News>& news);
    void take(Kept& kept, const Job& job);
    QString pageKeyOf(const Page& page);
    // Writes the entries and pages the listed jobs need that no kept file
    // holds (or holds among mostly unlisted ones) into a new kept file;
    // named: the kept files the list names. Where the file could not be
    // written, unkept holds the keys of what no kept file holds.
    void keepWhatIsNew(const QString& folder, const QVector<quintptr>& order, QStringList& named,
                       QSet<QString>& unkept);
    // A job's line naming none of the unkept entry and page.
    static QByteArray withoutUnkept(const QByteArray& text, const QSet<QString>& unkept);
    void tellUnkept(const QString& folder, const QString& why);
    // Removes the kept files no written list names, but those spared; the
    // first time, also what a kill left half-written in the folder.
    void dropUnnamed(const QString& folder, const QStringList& named);
    bool isSpared(const QString& file) const;

    std::mutex m_lock;
    std::condition_variable m_changed;     // a change came, a write ended, the end
    Change m_next;                         // the change not yet taken
    bool m_pending = false;
    bool m_writing = false;
    bool m_started = false;
    bool m_ended = false;
    // The writer thread's alone while it runs (the caller's after the end).
    QHash<quintptr, Kept> m_jobs;
    QHash<const void*, PageKey> m_pageKeys;
    QHash<QString, QString> m_fileOf;      // a key, and the kept file that holds it
    QHash<QString, QStringList> m_keysIn;  // a kept file, and the keys it holds
    QSet<QString> m_spared;
    bool m_spareAll = false;
    bool m_swept = false;
    bool m_toldUnkept = false;
    int m_rows = 0;                        // the last row given
    QByteArray m_listId;                   // of the list this run last wrote whole
    QByteArray m_news;                     // what follows it, its first line naming it
    qint64 m_newsOnDisk = -1;              // the size of that file as left, -1 not known
    std::atomic<qint64> m_lastListBytes{0};
};
