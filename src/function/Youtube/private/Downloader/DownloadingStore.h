#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/Downloader/DownloadingWriter.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The download jobs that are on the download page and not finished, and
// their file "downloading.json" in the engine folder. The file is written
// whole and atomically when the page lists or unlists a job; where a
// running job's start put its temp folder, and that it ended, are on the
// disk at once as news that follows the file, which is written whole again
// at a pace its length sets (kListBytesPerSecond), as it is for progress:
// the unfinished downloads and their partial data survive a crash or a
// restart, and a long list costs no more a second than a short one. The
// jobs belong to the download page's rows.
//
// Every call comes from the window's thread. It takes a job's fields when
// the job is listed and again when the job reports a change, and hands the
// store's writer thread (DownloadingWriter) only those jobs and the order of
// the jobs: the writer keeps them, lays them out and writes them, and the
// window never waits for the disk. A job's entry and its page are handed
// over as the job holds them: the writer writes each once, in a file of its
// own beside the list, which the list names.
//
// A download of a subscribed list that has delivered its file stays in the
// file until the list's record of it is in the subscription database
// (setRecordWritten): a hard end between the two finds it in one of them,
// and the next start records it then (the job's temp folder, kept until
// its entry has left the file, notes that it was delivered:
// DownloadItem::keepsDeliveryNote).
class DownloadingStore : public QObject
{
    Q_OBJECT
public:
    explicit DownloadingStore(QObject* parent = nullptr);
    // Writes a change that is still waiting and ends the writer thread.
    ~DownloadingStore() override;

    // Lists the jobs that are not yet listed and are not live recordings; a
    // listed job given again (its format changed) has its entry taken anew.
    void add(const QList<DownloadItem*>& list);
    // Each listed job of listed gives its place in the list to the job at
    // the same index of by, a copy of it made for the row that owns it from
    // now on; nothing is written, as the list stays the same. The job given
    // up keeps its temp folder.
    void replace(const QList<DownloadItem*>& listed, const QList<DownloadItem*>& by);
    // Unlists the jobs; each will remove its temp folder when destroyed.
    void remove(const QList<DownloadItem*>& list);
    void clear();
    // Writes the list once and forgets the jobs, leaving them listed in the
    // file and their temp folders in place (the owners are about to go).
    // A job whose file a finish has already put in the output folder is
    // left out; the others are kept for the next run (keepForNextRun), so
    // that no late finish puts theirs there. Returns the jobs listed, once
    // the list is on the disk: the program is ending, and nothing writes
    // the file again until a page reads it anew (read()).
    QList<DownloadItem*> release();
    // Returns once every list asked for so far is written (or has failed).
    void flush();
    // Writes what waits and ends the writer thread; later lists are written
    // on the caller's thread. The engine's end calls it before main returns.
    void shutDown();
    bool isWriterRunning() const { return m_writer.isRunning(); }
    // Called as a download page starts; ends a release. The jobs of the
    // file as fresh copies; only the first call reads. A file that cannot be
    // read is renamed "downloading.json.unreadable-<time>" beside it before
    // the list is written again; so is a file of entries and pages that
    // cannot be read ("<name>.json.unreadable-<time>" beside its name), and
    // the lines of jobs whose fields are in no file that can be read are
    // kept aside so. Nothing such a set-aside file names is removed.
    QList<DownloadItem> read();

    // Whether the record of a delivered download of a list (its page
    // address and its file) is written, each answered true once; set once,
    // before the first job. Without it nothing waits for a record.
    using RecordWritten = std::function<bool(const QString& url, const QString& path)>;
    void setRecordWritten(RecordWritten written);
    // A record has been tried: the downloads it held leave the list.
    void recordsTried();
    // A listed download of the list (extractor, listId), or one that waits
    // for its record, is of the video at url. Any thread.
    bool listsVideo(const QString& extractor, const QString& listId, const QString& url) const;

    const QList<DownloadItem*>& items() const { return m_items; }
    // "<engine folder>/downloading.json".
    static QString filePath();

    // A job rebuilt from its object in the list and the pages and entries
    // the list names (by their keys).
    using Pages = QHash<QString, std::shared_ptr<const QVector<QStringList>>>;
    using Entries = QHash<QString, QByteArray>;
    static void jobFromJson(const QJsonObject& object, DownloadItem& job, const Pages& pages = {},
                            const Entries& entries = {});
    // Writes items to filePath() whole, with the file of their entries and
    // pages beside it, on the caller's thread; false when it could not.
    static bool write(const QList<DownloadItem*>& items);

    // The list is written whole. A row added or removed is written at once.
    // What a restart needs of a running job (where its start put its temp
    // folder, its end) is on the disk at once as news that follows the list
    // (DownloadingWriter::newsPath); the list itself catches up within
    // kChangeWriteDelayMs, its progress alone within kProgressWriteDelayMs,
    // or later where the list is long: what these writes take a second
    // stays within kListBytesPerSecond.
    static constexpr int kChangeWriteDelayMs = 1000;
    static constexpr int kProgressWriteDelayMs = 5000;
    static constexpr qint64 kListBytesPerSecond = 64 * 1024;

private:
    // A delivered download listed until its record is written; the entry is
    // the store's, as the job may go with its row meanwhile.
    struct Held
    {
        QString url;
        QString path;
        QString video;                        // listsVideo's key
        std::function<void()> removeFolder;   // once the entry has left the file
    };

    void watch(DownloadItem* job);
    void started(DownloadItem* job);
    // The order of the jobs and what was taken since, for the writer.
    DownloadingWriter::Change change();
    void postNews(QVector<DownloadingWriter::News> news);
    // True when the job's temp folder is to go after this write, not with
    // the job.
    bool unlistDelivered(DownloadItem* job);
    bool holds(const QString& url, const QString& path) const;
    // Lets go of the held downloads whose records are written; true when
    // there was one.
    bool releaseRecorded();
    // The listed downloads (and held ones) of each video of a list.
    void countVideo(const QString& video, int delta);
    void unwatch(DownloadItem* job);
    void writeNow();
    void takeEntry(const DownloadItem* job);
    void scheduleWrite(int delayMs);
    // The list's bytes beside it as "downloading.json.unreadable-<time>",
    // moved there or copied (data, when not null); the copy's path, empty
    // when neither could be done.
    QString keepAside(const QByteArray& data, bool move);
    // The list that cannot be read kept aside; where it is now (its own
    // path when it stays, never to be written over in this run).
    QString setAside(const QByteArray& data, const QString& why);
    void readKeptFiles(Pages& pages, Entries& entries, QHash<QString, QJsonObject>& fixed);
    // The jobs of the list file, and of its whole lines where it cannot be
    // read whole (the user is told).
    QList<DownloadItem> readList(Pages& pages, const Entries& entries, const QHash<QString, QJsonObject>& fixed);
    // Lines whose fields are in no file that can be read go to unreadable;
    // each job's row in the list (0 where it has none) to rows.
    static QList<DownloadItem> jobsOf(const QJsonArray& array, const Pages& pages, const Entries& entries,
                                      const QHash<QString, QJsonObject>& fixed, QJsonArray* unreadable,
                                      QVector<int>* rows);
    // What the news that follows the list named listId says of its jobs:
    // where a job's start put its temp folder, and which jobs ended.
    static void applyNews(QList<DownloadItem>& jobs, const QVector<int>& rows, const QString& listId);
    static void tellRecovered(int rows, const QString& copy);
    void spareWhatSetAsideListsName();

    QList<DownloadItem*> m_items;
    // Jobs taken since the last hand-over to the writer, and the jobs that
    // have reported a change since.
    QHash<quintptr, DownloadingWriter::Job> m_taken;
    QSet<DownloadItem*> m_changed;
    QVector<QPair<quintptr, quintptr>> m_renamed;
    // The files of entries and pages read at the start, for the writer,
    // which writes none of them again, and what it must not remove.
    QHash<QString, QStringList> m_kept;
    QSet<QString> m_spared;
    // A list set aside that cannot be read may name any kept file.
    bool m_spareAll = false;
    bool m_firstRead = true;
    // An unreadable file that could not be set aside is never written over.
    bool m_keepUnreadable = false;
    bool m_toldUnwritten = false;
    // The last list of the run is written (release()).
    bool m_released = false;
    RecordWritten m_recordWritten;
    std::vector<std::unique_ptr<Held>> m_held;       // the writer knows each by its address
    QVector<std::function<void()>> m_afterWrite;      // handed over with the next write
    QHash<const DownloadItem*, QString> m_videoOf;    // the watched jobs of a list
    mutable std::mutex m_videosLock;
    QHash<QString, int> m_videos;                     // under m_videosLock
    QTimer m_writeTimer;
    DownloadingWriter m_writer;
};
