#pragma once

#include "function/Youtube/private/FencedThread.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include <condition_variable>
#include <functional>
#include <mutex>

// Writes the list of unfinished downloads on a thread of its own: a write
// waits for the disk (its sync takes the better part of a second on a busy
// hard disk, a USB stick or a network home), and the window must not.
//
// The writer keeps every listed job's entry itself; the window hands over
// only the order of the jobs and the entries it has taken anew, so that a
// write asks of it nothing in proportion to the whole list.
// Changes handed over while a write runs are folded into the next one: the
// latest order, with every entry taken meanwhile.
//
// Owned by DownloadingStore, which hands changes over from the window's
// thread only. The thread starts with the first change and ends at
// shutDown(), which the engine's end calls before main returns; a change
// handed over after that is written at once, on the caller's thread.
class DownloadingWriter : public FencedThread
{
public:
    struct Change
    {
        QString path;                          // the list file
        QVector<quintptr> order;               // the listed jobs, by the store's ids
        QHash<quintptr, QByteArray> entries;   // entries taken since the last change
        // Of those entries, the page each names ("pageEntries", empty for
        // none), and the pages not handed over before, by their keys: a
        // page's videos are written once for all its jobs.
        QHash<quintptr, QString> pageOf;
        QHash<QString, QByteArray> pages;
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

    // The document of the entries and of the pages they name (each a key and
    // its JSON text), in the layout QJsonDocument gives it.
    using PageText = QPair<QString, const QByteArray*>;
    static QByteArray document(const QVector<const QByteArray*>& entries, const QVector<PageText>& pages = {});
    // Writes document to path whole; false when it could not (the user is
    // told once).
    static bool writeDocument(const QString& path, const QByteArray& document);

protected:
    void run() override;

private:
    void write(const Change& change);

    std::mutex m_lock;
    std::condition_variable m_changed;     // a change came, a write ended, the end
    Change m_next;                         // the change not yet taken
    bool m_pending = false;
    bool m_writing = false;
    bool m_started = false;
    bool m_ended = false;
    // Every listed job's entry, and the pages they name: the writer
    // thread's alone while it runs.
    QHash<quintptr, QByteArray> m_entries;
    QHash<quintptr, QString> m_pageOf;
    QHash<QString, QByteArray> m_pages;
};
