#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/private/Downloader/KeptBytes.h"
#include "function/Youtube/private/Downloader/MediaCheck.h"
#include "function/Youtube/private/FencedThread.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QThread>
#include <QVector>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class PageLooks;
class SpawnedProcess;

// One of the download thread's five workers: runs one job at a time. It
// waits for a scheduled live recording's start, prepares the job's temp
// folder, runs the downloader program (or ffmpeg for a live stream), turns
// their output into the job's progress, retries an interrupted download,
// decides the result and finishes the job.
//
// The job belongs to the download page and may be stopped and destroyed by
// the graphical thread at any moment: every access to it from the worker
// happens under the worker's job lock, and a detaching stop switches the
// worker, under that lock, to a copy it owns.
class ItemDownloader : public FencedThread
{
    Q_OBJECT
public:
    explicit ItemDownloader(QObject* parent = nullptr);
    ~ItemDownloader() override;

    // Called by the download thread when the worker is idle.
    void start(DownloadItem* item);

    // Stops the run of item, when this worker runs it. detach: the caller
    // destroys item right after; the worker carries on with its own copy.
    // True when the run has already finished item, so that nothing is left
    // to stop: title and result then tell how it ended.
    bool stop(const DownloadItem* item, bool detach, QString* title = nullptr, int* result = nullptr);
    // Stops whatever this worker runs. A job among keepData (the jobs that
    // stay listed for the next run) keeps its temp folder, also when
    // detached: the program is ending, not dropping the download.
    void stop(bool detach, const QList<DownloadItem*>& keepData = {});

    // A job was handed over and its run has not ended yet.
    bool isBusy() const { return m_busy.load(); }
    void setIdle() { m_busy.store(false); }
    // The job as its owner passed it (null when idle or detached).
    DownloadItem* currentJob() const;

    // Told on the worker's thread as the run ends, with the job as its owner
    // passed it (null after a detaching stop), its title and its result.
    // The callback is expected to mark the worker idle (setIdle); when there
    // is none, the worker does so itself.
    using EndedFn = std::function<void(ItemDownloader*, DownloadItem*, const QString&, int)>;
    void setEndedCallback(EndedFn fn) { m_ended = std::move(fn); }
    // The looks at pages that the workers of one dispatcher share; without
    // them, a row of a page looks at it alone.
    void setPageLooks(PageLooks* looks) { m_looks = looks; }

    // The output parsers; public so that recorded transcripts can be fed in.
    // beginRun resets the per-run state for item as start() does.
    void beginRun(DownloadItem* item);
    // The token the run's facts begin with (runDownloader draws one).
    void setFactsToken(const QString& token) { m_token = token; }
    // Whole text: split at LF, every piece a line.
    void analyseOutput(const QString& text);
    // Raw bytes as a read gives them: complete lines are parsed, an
    // unfinished tail waits for the next read (or for final).
    void feedOutput(const QByteArray& bytes, bool final);
    // The error stream: the run's facts written there are taken out, the
    // rest goes to errorText.
    void feedError(const QByteArray& bytes, bool final, QString& errorText);
    // One line of the output: only what begins with the run's token (and
    // ffmpeg's own "out_time_us=" of a recording) is a fact; the rest is
    // logged.
    void analyseOutputLine(const QString& line);
    // True when line was ffmpeg's time of a recording ("out_time_us=N").
    bool parseFfmpegProgress(const QString& line);

    int lastProgress() const { return m_lastProgress; }
    bool isStarted() const { return m_started; }
    bool isCompleted() const { return m_completed; }
    // The downloader told of a fragment it gave up on and the status the
    // server answered for it (0: none); -1 when it gave up on none.
    int fragmentGivenUp() const { return m_fragmentStatus; }
    // The steps after the download that began and did not end.
    QStringList failedSteps() const;
    // The file the video ended in, as the downloader named it.
    QString movedFile() const { return m_movedFile; }
    bool isStopRequested() const { return m_stopRequested.load(); }
    int partsDone() const { return m_partsDone; }
    int secondStream() const { return m_secondStream; }

    // Milliseconds from now to the clock time start, wrapped to the next day
    // when it has passed today.
    static qint64 msecsUntil(const QTime& start, const QTime& now);
    // Extra attempts that exit code 3 may add to a run.
    static constexpr int kMaxAttempts = 5;
    // Rows listed without their entry that start within this time, or
    // whose kept entry the site refused within it, share a look at their
    // page.
    static constexpr qint64 kLookShareMs = 30 * 1000;
    // Looks a row takes when the site refuses what an entry holds, with
    // nothing coming between them: the kept entry's refusal takes one, a
    // refusal of that look's own address one more.
    static constexpr int kMaxRefusedLooks = 2;
    // Looks in one run in all, however much came between them: a site that
    // refuses each address after a little stops the run.
    static constexpr int kMaxLooks = 2 * kMaxAttempts;
    // A status with which a server refuses the media an entry names.
    static bool refusesEntry(int status);
    static constexpr int kMaxExtraAttempts = 5;
    static constexpr int kPollMs = 500;
    // The step names (the downloader's own) of a merge and an extraction.
    static bool isMergeStep(const QString& step);
    static bool isExtractStep(const QString& step);
    // A step that only adds to the file: the subtitles, the title
    // information, the cover.
    static bool isAddingStep(const QString& step);
    // A step that writes the media anew (not one that moves it, converts
    // the subtitle files or writes extended attributes).
    static bool isRewritingStep(const QString& step);
    // What a failed step was, for the user, from its name.
    static DownloadItem::RunFailure::Step stepKind(const QString& step);
    // The words of the latest error line (of a failed step: its tool's, as
    // the downloader repeats them), cut to a line's length.
    static QString stepWords(const QString& errorText);
    // The error text kept of one run, in characters.
    static constexpr int kMaxErrorText = 256 * 1024;

    // The error text says the format is not offered.
    static bool formatUnavailable(const QString& errorText);
    // Whether a look's entry has each format the job chose of its analysed
    // entry (their ids as that entry gave them).
    static bool hasChosenFormats(const DownloadItem& job, const QByteArray& entry);
    // What one line of the downloader's error stream reports. Its "ERROR:"
    // lines are errors, but for a file system that takes no extended
    // attributes (or no tool to write them): the media lacks nothing then.
    // A "Postprocessing:" error is one of a step after the download.
    // Warnings report nothing.
    enum class ErrorLine { None, Error, StepError, Harmless };
    static ErrorLine errorLine(const QString& line);
    // What the latest line of the error text that names a folder fault
    // (an "[Errno n]" of the downloader, or the system's own words as ffmpeg
    // writes them) says; None when none does. Warnings are not read: they
    // tell of things the downloader went past (a cache it could not write).
    static FolderFault textFault(const QString& errorText);
    // A subtitle, thumbnail, description or info file rather than media.
    static bool isMediaFile(const QString& path);
    // A ".f<id>.<ext>" stream of a merge, not the merged file.
    static bool isMergeStream(const QString& name);
    // Why ffmpeg at that path cannot be run, as the cause of a failure:
    // missing, not permitted, or no program this system runs.
    static DownloadItem::RunFailure ffmpegFault(const QString& program);
    // Removes from a resumed job's temp folder the outputs of steps after
    // the download (an extraction, a merge) that never finished: while the
    // media such a step reads (downloadName, the template's file, when the
    // job's file outputName is made from it; or a merge's ".f<id>." streams)
    // is still there, every other media file is one. Returns their names.
    static QStringList dropUnfinishedOutputs(const QString& folder, const QString& downloadName,
                                             const QString& outputName);
    // Before a run, of each file the run would fetch (a merge's ".f<id>."
    // streams, else downloadName): one with a hole (a skipped fragment) goes;
    // one with the downloader's own ".ytdl" record goes on from it (an
    // unreadable record: both go); one without a record that this program
    // marked whole when it arrived gets a record of all fragments in, since
    // the fragment downloader would append every fragment to it again; one
    // that came whole and that a step in place wrote anew stays as it is;
    // any other goes on from its end when it came by plain HTTP and goes when it
    // came in fragments or was never seen. A record that cannot be written
    // costs nothing kept: failure then says why, and nothing may run.
    // Call only on a temp folder this program made. Returns the names
    // given a record.
    static QStringList recordWholeDownloads(const QString& folder, const QString& downloadName,
                                            QString* failure = nullptr);

public slots:
    // The scheduled start time of a live job has come.
    void onTimeout();

protected:
    void run() override;

private:
    struct StreamSeen;
    enum class RunEnd { Ran, FinishedItself };
    RunEnd runDownloader(QString& errorText, int& exitCode);
    void runFfmpeg(QString& errorText, int& exitCode);
    // True when the run was ended here (a stop), not by the child itself.
    bool watch(SpawnedProcess& process, QString& errorText, int& exitCode);
    void endTree(SpawnedProcess& process, bool live);
    // Under m_jobLock: switches the run to m_jobCopy.
    void detachLocked();
    bool waitForStart();
    int decideResult(const QString& errorText, int exitCode);
    // The result of a run the downloader ended well: success only when the
    // media it hands over is whole.
    int confirmWhole();
    bool keepMedia(int exitCode);
    // Media with data lies in the job's temp folder.
    bool hasMedia();
    // Why a failed run failed, when a folder is to blame: the output folder,
    // or the settings folder when the launcher could not be put there.
    FolderFault localFault(const QString& errorText, DownloadItem::FaultPlace* place);
    // Finishes the job and notes its result under the job lock, so that a
    // stop that follows the job's news finds the run finished.
    void finishJob(DownloadItem::DownloadError err, FolderFault fault = FolderFault::None,
                   DownloadItem::FaultPlace place = DownloadItem::FaultPlace::OutputFolder,
                   const DownloadItem::RunFailure& failure = DownloadItem::RunFailure(),
                   const DownloadItem::LeftOut& leftOut = DownloadItem::LeftOut());
    // Notes that program (the downloader or ffmpeg), or the helper that
    // starts it, could not be started, and why.
    void noteStartFailure(const SpawnedProcess& process, DownloadItem::RunFailure::Program program);
    void noteStartFailure(int error, bool helper, DownloadItem::RunFailure::Program program);
    // Finds the row's video in a fresh look at its page, begun no earlier
    // than notBefore (by its addresses, or where they cannot tell by the
    // bytes kept of it), and writes its entry into the temp folder for the
    // run; false when nothing is to run (a stop, the video gone from the
    // page or not to be told for certain, a page that did not load, an
    // entry that could not be written), exitCode and errorText then saying
    // how the load ended.
    bool takePageEntry(const DownloadItem& job, const QString& folder, qint64 notBefore, QString& errorText,
                       int& exitCode);
    // The streams kept in the row's temp folder that the bytes of a page's
    // entry can be held against: each known by the format it came from (a
    // merge's by the format its name holds; the one file by the format the
    // run asked for by its id), with enough bytes to tell, and not written
    // anew by a step since.
    QVector<KeptBytes::Kept> keptStreams(const QString& folder, const DownloadItem& job);
    // Writes the entry a run of the row fetches from into its temp folder.
    bool writePageEntry(const QString& folder, const QByteArray& entry, QString& errorText);
    // Notes why the downloader could not run ffmpeg, when its error text
    // says it could not; true then.
    bool noteFfmpegFault(const QString& errorText);
    // A step after the download said that it could not read the media.
    static bool mediaUnreadable(const QString& errorText);
    // Removes the media (and the downloader's records of fragments, and
    // what was seen of them) from the temp folder, so that the next run
    // fetches it from its first byte.
    void dropMedia();
    // Removes the stream name alone (with the downloader's record of its
    // fragments, and what was seen of it), so that the next attempt or run
    // fetches it from its first byte: the streams that came whole and read
    // stay. One that a resume of this attempt added to is cut back to
    // where the resume began instead: what came before it stays.
    void dropStream(const QString& name);
    // Where the attempt went on from the part name (the launcher's word,
    // else the size it had as the attempt began), while the file holds
    // more; -1 when no resume added to it.
    qint64 resumePoint(const QString& name) const;
    // Cuts name back to where the attempt's resume began; false when no
    // resume added to it, it could not be cut, or it was cut back there
    // before: the same file's bytes from there did not read twice, so what
    // came before them is the damaged part, and it goes whole.
    bool cutBack(const QString& name);
    // Removes the stream name alone, which came whole and did not read,
    // and marks it doubted: the next attempt fetches it once more.
    void dropDoubted(const QString& name);
    // The job's temp folder when this program made it for the job (the only
    // folder anything is ever removed from); empty otherwise.
    QString ownFolder();
    // A job kept for this run whose output was found whole before the last
    // run ended: it is delivered as it is, without the downloader. So is a
    // merge's output that a hard end left before its check: the merge
    // removed what it read, so it is the only copy of what came, and it is
    // checked now.
    bool keptWholeOutput();
    // Whether a merge's or an extraction's output that the check refused
    // may go: only while what the step read is still beside it to make it
    // again.
    bool stepInputsKept(const QString& folder, const QString& output);
    // A refused output that is the only copy of what came: renamed out of
    // the way of the next run (which fetches again) and marked so.
    void setAside(const QString& folder, const QString& output);
    // A step's output that a check refused: removed while what the step
    // read lies beside it; otherwise set aside, as the only copy of what
    // came.
    void refuseOutput(const QString& folder, const QString& output);
    // After a success that the quit's release kept listed (its finish left
    // it in the temp folder), or a check that a stop cut short: marks the
    // output for the next start, whole or still to be checked against
    // expected.
    void markKept(bool checked, const QVector<MediaCheck::StreamLength>& expected);
    // What the step (or steps) after the download must have made of the
    // streams that arrived: a merge the first picture and sound of each,
    // an extraction one sound, a step in place every stream. known: every
    // stream it took has a known end.
    QVector<MediaCheck::StreamLength> expectedStreams(bool* known);
    // The files of folder that step (the downloader's name) would put
    // into the media: the site's subtitles, or its cover picture.
    static QStringList siteFiles(const QString& folder, const QString& step);
    // The step (the downloader's name of one that only adds) had something
    // to put into the file in folder: a title, or the site's file for it.
    static bool hadSomethingToAdd(const QString& folder, const QString& step);
    // Before a step puts a file the site served into the media (step: the
    // downloader's name of it), each such file of the folder that does not
    // read goes, and what it was for is left out of the file, and said.
    void readSiteFiles(const QString& step);
    // The file is delivered without what step (the downloader's name of a
    // step that only adds) would have put in it; the reason noted first
    // stands.
    void leaveOut(const QString& step, DownloadItem::LeftOut::Why why);
    // A subtitle language (the site's code) is not in the file, for why;
    // the reason noted first stands.
    void leaveOutLanguage(const QString& language, DownloadItem::LeftOut::Why why);
    // The launcher's word that the site did not send what it lists: a
    // subtitle language ("subtitle") or the cover ("thumbnail").
    void siteFileNotSent(const QString& what, const QString& language);
    // Each step that only adds that the command asks for and that did not
    // finish in the last attempt is left out for why (a failed one whose
    // tool a signal ended, as interrupted).
    void leaveOutUnfinished(DownloadItem::LeftOut::Why why);
    // A reason as the folder's marks keep it, and back.
    static QString markWord(DownloadItem::LeftOut::Why why);
    static DownloadItem::LeftOut::Why markedWhy(const QString& word);
    // What a kept output lacks of what the command asks for, as the folder
    // tells of the attempt that made it: the steps that had not run were
    // cut short.
    void leaveOutWhatDidNotRun(const QString& folder);
    // What a step read and left beside its output (a pack's launcher that
    // waits for nothing: the downloader keeps what a step read).
    QStringList stepInputs(const QString& folder, const QString& output);
    // The transfer of a stream as seen in this run, or as marked by an
    // earlier one.
    MediaCheck::Transfer seenTransfer(const QString& folder, const QString& name);
    // The parsers' notes of a transfer: its state line, and its end.
    void transferLine(const QStringList& fields);
    void stepLine(const QString& status, const QString& step);
    void streamArrived(int index);
    // The stream that arrived is read before anything takes it further
    // (the launcher waits for goOn): false when the run must end here (it
    // is cut, or a damaged whole transfer is fetched once more).
    bool judgeArrival(StreamSeen& seen);
    // Facts of one piece of the error stream; the rest goes to line.
    template <typename F>
    void takeFacts(const QString& piece, F line);
    void endRun(int result);
    void showProgress(int v);

    template <typename F>
    auto withJob(F f) -> decltype(f(*static_cast<DownloadItem*>(nullptr)))
    {
        std::unique_lock l(m_jobLock);
        return f(*m_job);
    }

    mutable std::mutex m_jobLock;          // m_job, m_original, m_jobCopy
    std::condition_variable m_wake;             // a stop or the start time
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_busy{false};
    DownloadItem* m_job = nullptr;
    DownloadItem* m_original = nullptr;
    DownloadItem m_jobCopy;
    bool m_keepCopyData = false;           // under m_jobLock
    bool m_jobFinished = false;            // under m_jobLock
    int m_finishedResult = 0;              // under m_jobLock

    int m_lastProgress = -1;
    int m_secondStream = 0;
    bool m_started = false;
    bool m_completed = false;
    std::atomic<bool> m_startReached{true};
    QDeadlineTimer m_startDeadline;
    int m_recordSeconds = 0;
    int m_partsDone = 0;

    // What the parsers keep between lines.
    QByteArray m_outTail;
    QByteArray m_errTail;
    bool m_live = false;
    bool m_merged = false;
    bool m_extract = false;      // the sound is made an MP3
    // The token the run's facts begin with; the child of the attempt (the
    // launcher waits on it after each stream that arrived).
    QString m_token;
    SpawnedProcess* m_process = nullptr;
    // What the error stream of the current attempt said, and whether the
    // downloader's last attempt reported an error: an exit code other than
    // 0 that no harmless error explains. A run ended here (a stop, a
    // recording's end) reports none.
    bool m_errorSaid = false;
    bool m_harmlessError = false;
    bool m_stepErrorSaid = false;
    bool m_runError = false;
    // Of the downloader's last attempt: the bytes its media downloads came
    // to, and whether a step after them wrote the media anew.
    qint64 m_downloadedBytes = 0;
    bool m_rewritten = false;
    // Why the run failed, when neither a folder nor the site is to blame.
    DownloadItem::RunFailure m_failure;
    // What the run delivers the file without; and the steps that only add
    // that the command asks for (the downloader's names).
    DownloadItem::LeftOut m_leftOut;
    QStringList m_askedSteps;
    // A signal not of ours (a kill, a crash) ended the downloader's last
    // attempt.
    bool m_lastCrashed = false;
    // The media the downloader called finished is not whole.
    bool m_cutFound = false;
    // Of the last attempt: the fragment the downloader gave up on and the
    // server's status for it (-1: none); the steps as they began and ended;
    // the file the video ended in.
    int m_fragmentStatus = -1;
    // The page the downloader was given answered 404 or 410 (that status)
    // or holds no video (0), as the launcher told; -1: neither.
    int m_pageGone = -1;
    struct StepSeen
    {
        QString name;
        bool finished = false;
        bool signalled = false;   // a signal ended the tool it ran (a kill, a crash)
    };
    QVector<StepSeen> m_steps;
    QString m_movedFile;
    // What was seen of each transfer of this run, in the order they came.
    struct StreamSeen
    {
        QString name;
        bool media = true;
        bool fragments = false;   // fetched in fragments
        bool stated = false;      // the server stated its length
        bool kept = false;        // had data before the attempt: the transfer went on from it
        bool arrived = false;     // ended with every stated byte, or every fragment
        bool checked = false;     // read as it arrived
        bool accepted = false;    // the site's own damaged file, delivered as served
        bool oneFetchBefore = false;   // kept, and an earlier attempt saw every stated byte come in one fetch
        bool rewritten = false;   // kept, come whole and written anew by a step in place since
        MediaCheck::Result check;
        // Every stated byte, or every fragment, came in this one fetch: the
        // site's file, as it serves it.
        bool oneFetch() const { return (stated || fragments) && !kept; }
    };
    QVector<StreamSeen> m_streams;
    // The streams that arrived, each once, at its latest arrival: an
    // attempt that goes on from what an earlier one fetched announces a
    // kept stream again, and a step reads it once.
    QVector<const StreamSeen*> arrivedOnce() const;
    // Every stream that arrived came whole (every stated byte, or every
    // fragment; or a step in place wrote it anew since) and read as it
    // came, or is the site's own file.
    bool cameWhole();
    // Media files of the temp folder with data when the attempt began, and
    // each one's size then.
    QStringList m_keptFiles;
    QHash<QString, qint64> m_keptSizes;
    // Of the attempt: where the launcher went on from each part whose file
    // it showed to be the same ("c same").
    QHash<QString, qint64> m_resumedAt;
    // The launcher did not go on from a part that came: the site does not
    // show its file to be the one the part came of; onPage: a video the
    // downloader took from a page's HTML, whose change it is.
    bool m_notContinued = false;
    bool m_notContinuedOnPage = false;
    // The run ends here after a stream that arrived: it is cut (and kept
    // to go on from), or a damaged whole transfer is fetched once more.
    enum class Arrival { Fine, Cut, Damaged, FetchAgain };
    Arrival m_arrival = Arrival::Fine;
    // The stream whose arrival ended the run, when one did.
    QString m_arrivalStream;
    // A stop came while the finished output was checked: what it was to
    // hold, for the next start to check it without the downloader.
    bool m_checkCutShort = false;
    QVector<MediaCheck::StreamLength> m_pendingExpected;
    // The temp folder whose marks the parsers write (empty: none).
    QString m_marksFolder;
    // The name the downloader fetches into ("temp.<ext>"), and the formats
    // the run asks it for ("-f").
    QString m_downloadName;
    QString m_formatAsked;
    // A file the run needs (the record a kept download needs, the page's
    // entry) could not be written: nothing ran.
    bool m_recordUnwritten = false;
    // A fresh look at the row's page lists no video that is the row's, or
    // none that is certainly its.
    bool m_entryGone = false;
    bool m_entryUnsure = false;
    // The look's entry of the row's video has no format whose address is
    // the chosen one's.
    bool m_formatGone = false;
    // The status with which the server refused the media of the attempt's
    // entry (the launcher's "r"), -1 for none.
    int m_refusedStatus = -1;
    // An attempt left the output whole: it is delivered without another.
    bool m_deliverKept = false;
    // Why the launcher could not be installed for this run; None when it was.
    FolderFault m_launcherFault = FolderFault::None;
    int m_partCount = 1;
    qint64 m_mediaDuration = 0;

    EndedFn m_ended;
    PageLooks* m_looks = nullptr;
};
