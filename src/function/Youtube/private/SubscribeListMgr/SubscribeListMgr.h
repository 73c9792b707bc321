#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/YoutubeStructure.h"
#include "function/Youtube/private/SubscribeListMgr/SubscribeDatabase.h"
#include "function/Youtube/private/SubscribeListMgr/SubscribeVideoWriter.h"

#include <QList>
#include <QObject>
#include <functional>
#include <mutex>

// The engine side of subscriptions: the subscription screens' operations,
// the analysis thread's filter and the record of finished downloads. The
// filter runs on the analysis thread while the screens call in from the
// graphical thread; m_lock guards the cache and serialises those
// operations. A finished download is recorded by the writer thread, which
// touches no part of the cache and never takes m_lock, so no screen waits
// for the record's disk on it.
class SubscribeListMgr : public QObject
{
    Q_OBJECT
public:
    explicit SubscribeListMgr(QObject* parent = nullptr);

    QList<SubscribeRecord> subscribeLists();
    // The list is subscribed. Any thread.
    bool isSubscribed(const QString& extractor, const QString& listId);
    void addSubscribeList(Youtube_Structure::List* list);
    void updateSubscribeList(const SubscribeRecord& record);
    void removeSubscribeList(const SubscribeRecord& record);

    // Marks and reorders the items of a subscribed list by the three
    // subscription settings, a video recorded for any list being one
    // downloaded before; true when the result was a subscribed list.
    // complete says whether the list holds every entry of the playlist (the
    // entry cap did not cut it); only then are the videos recorded for it
    // that it no longer holds forgotten. A video that a listed download of
    // the list is still to deliver (setListedDownloads) is not offered again.
    bool filterSubscribedList(Youtube_Structure::Lists* lists, bool complete = true);

    // Whether a listed download of the list (extractor, listId) is of the
    // video at url; asked on the analysis thread.
    using ListedDownload = std::function<bool(const QString& extractor, const QString& listId, const QString& url)>;
    // Set once, before the first analysis.
    void setListedDownloads(ListedDownload listed);

    // Records a successful download of a subscribed list's video; any other
    // result, and a download of no list, leaves the database alone. Called
    // on the thread the download finished on, as its file is delivered;
    // returns at once, the writer thread records it. A later analysis of
    // the list sees the record once it is written.
    void onDownloadItemFinished(const DownloadItemSummary& summary);
    // The record of the download of url into path is written (see
    // SubscribeVideoWriter::claimWritten). Any thread.
    bool claimRecorded(const QString& url, const QString& path);
    // Called on the writer's thread after each record has been tried.
    void setRecordTried(std::function<void()> tried);
    // Returns once every download handed over so far is recorded.
    void flushRecords();
    // Records what waits and ends the writer thread; later downloads are
    // recorded on the caller's thread. The engine's end calls it before
    // main returns.
    void shutDown();
    bool isWriterRunning() const { return m_writer.isRunning(); }

    SubscribeDatabase* database() { return &m_database; }

    // "https://www.youtube.com/playlist?list=<id>"
    static QString youtubePlaylistUrl(const QString& listId);

private:
    std::mutex m_lock;
    SubscribeDatabase m_database;
    QList<SubscribeRecord> m_cache;
    bool m_changed = true;
    ListedDownload m_listed;
    // Last: it ends before the database it writes to goes.
    SubscribeVideoWriter m_writer;
};
