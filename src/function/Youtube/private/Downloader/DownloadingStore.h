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

// The download jobs that are on the download page and not finished, and
// their file "downloading.json" in the engine folder. The file is written
// whole and atomically on every change of the list and, at most once a
// second, when a listed job's temp folder, progress or start flag changes,
// so that the unfinished downloads and their partial data survive a crash
// or a restart. The jobs belong to the download page's rows.
//
// Every call comes from the window's thread. It takes a job's entry as the
// file holds it when the job is listed and again when the job reports a
// change, and hands the store's writer thread (DownloadingWriter) only
// those entries and the order of the jobs: the writer keeps the entries,
// builds the document and writes it, and the window never waits for the
// disk.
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
    // the list is written again.
    QList<DownloadItem> read();

    const QList<DownloadItem*>& items() const { return m_items; }
    // "<engine folder>/downloading.json".
    static QString filePath();

    // The document of a list of jobs, and a job rebuilt from one entry.
    static QByteArray document(const QList<DownloadItem*>& items);
    static void jobFromJson(const QJsonObject& object, DownloadItem& job);
    // Writes items to filePath() whole, on the caller's thread; false when
    // it could not.
    static bool write(const QList<DownloadItem*>& items);

    // The delay of a write that follows a job's progress.
    static constexpr int kProgressWriteDelayMs = 1000;

private:
    void watch(DownloadItem* job);
    void unwatch(DownloadItem* job);
    void writeNow();
    void takeEntry(const DownloadItem* job);
    void scheduleWrite();
    void setAside(const QByteArray& data, const QString& why);

    QList<DownloadItem*> m_items;
    // Entries taken since the last hand-over to the writer, and the jobs
    // that have reported a change since.
    QHash<quintptr, QByteArray> m_entries;
    QSet<DownloadItem*> m_changed;
    bool m_firstRead = true;
    // An unreadable file that could not be set aside is never written over.
    bool m_keepUnreadable = false;
    // The last list of the run is written (release()).
    bool m_released = false;
    QTimer m_writeTimer;
    DownloadingWriter m_writer;
};
