#pragma once

#include "function/Youtube/private/FencedThread.h"

#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class SubscribeDatabase;

// Records the finished downloads of subscribed lists on a thread of its
// own: a record asks the thumbnail downloader for its picture and commits a
// transaction, whose syncs take the better part of a second on a busy hard
// disk, a USB stick or a network home, and the window must not wait for
// either.
//
// Records are written one at a time in the order they were handed over, so
// a video downloaded twice keeps the later file in its one record. The
// writer takes no lock that the window takes: the database is reached
// through a connection of this thread's own, and SQLite orders it against
// the other connections (only the subscription screens' own use of the
// file, on the window's thread, can meet a commit under way and wait in
// SQLite's file lock).
//
// Owned by SubscribeListMgr, which hands records over from the thread a
// download finishes on, the moment its file is delivered. The thread starts
// with the first record and ends at shutDown(), which writes every record
// still waiting first; the engine's end calls it before main returns. A
// record handed over after that is written at once, on the caller's thread.
// Whoever keeps a download until its record is written asks claimWritten;
// a record that could not be written (but for want of its list) is never
// claimed, so its download stays kept for the next start to record.
class SubscribeVideoWriter : public FencedThread
{
public:
    // What SubscribeDatabase::addItem stores of one download.
    struct Video
    {
        QString extractor;
        QString listId;
        QString url;
        QString path;
        QString title;
        QString thumbnailUrl;
        // A download stays listed until this record is claimed; no other
        // record is ever claimed, so none is kept for it.
        bool awaited = false;
    };

    // database outlives the writer.
    explicit SubscribeVideoWriter(SubscribeDatabase* database);
    ~SubscribeVideoWriter() override;

    void post(Video video);
    // Returns once every record handed over so far is written (or has failed).
    void flush();
    // The awaited record of the download of url into path has been written
    // (or its list was gone) since it was last claimed: each such record is
    // claimed once. Any thread.
    bool claimWritten(const QString& url, const QString& path);
    // Called on the writer's thread after each record has been tried.
    void setTried(std::function<void()> tried);
    // Writes what waits, then ends the thread and waits for it.
    void shutDown();

protected:
    void run() override;

private:
    // False when the record could not be written, though its list is there.
    bool write(const Video& video);

    SubscribeDatabase* const m_database;
    std::mutex m_lock;
    std::condition_variable m_changed;     // a record came, a write ended, the end
    std::deque<Video> m_waiting;           // oldest first
    QHash<QString, int> m_written;         // records written and not yet claimed
    std::function<void()> m_tried;         // set before the first record
    bool m_writing = false;
    bool m_started = false;
    bool m_ended = false;
};
