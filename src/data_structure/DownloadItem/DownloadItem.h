#pragma once

#include "platform/FolderFault.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <functional>
#include <memory>
#include <mutex>

// One format a download job can be fetched in.
struct DownloadMedia
{
    QString streamUrl;           // direct media address; ffmpeg's input when set
    QString format;              // format text shown to the user
    QString resolution;
    QString fileSize;            // as shown ("12.30MB"); "GB" turns off embedding
    QString formatID;
    QString attachedFormatID;    // second stream to merge (audio), empty for one
    QString attachedExt;
    QString fullCode = QStringLiteral("Auto");   // audio language code
    double videoSizeRatio = 1.0;
    QString srcExt;              // what the downloader writes
    QString tarExt;              // extension of the finished file
    bool isMusic = false;
    bool forgeMediaForMp3 = false;
    int videoPartCount = 1;
    QString acodec;
    QString widthText;
    QString heightText;
    bool isM3u8Native = false;
};

// What the engine needs to know about a job that has just finished, taken
// when it finishes, so that nobody has to read a job that may be gone by
// the time the news arrives.
struct DownloadItemSummary
{
    int result = 0;
    QString title;
    QString id;
    QString url;
    QString finalFilePath;
    QStringList outputFiles;
    QString thumbnail;           // the subscription record keeps its picture
    QString subscribeListId;
    QString subscribeListUrl;
    QString subscribeExtractor;
    // Delivered with its note kept: the job stays listed until its record
    // is written.
    bool awaitsRecord = false;
};
Q_DECLARE_METATYPE(DownloadItemSummary)

// Why a run failed when it is neither a folder's fault nor the site's or the
// network's: the file arrived cut or damaged, or a program could not be
// started (it is missing, may not be run, or is no program this system runs).
struct DownloadRunFailure
{
    // MissingOnSite: a part (a segment) of the video is gone at the site
    // (it answered 404 or 410 for it), which no retry on this computer
    // brings back. StepFailed: a step after the download (step) failed;
    // words are its tool's own. EntryGone: the page no longer lists the
    // video the row was made for. PageGone: the site answers "not found"
    // (404) or "gone" (410) for the row's page.
    // DownloaderStopped: a signal (the system's out-of-memory killer, a
    // crash) ended the downloader on its last attempt too, before the file
    // was made. PageChanged: the site refused what the analysis kept of the
    // video, and the page as it is now has no video that is certainly the
    // row's; or a part that came of a video of a page cannot be gone on
    // from, the page now serving a file not shown to be its own.
    // FileChanged: the site serves a file where a part came from that is
    // not shown to be the one the part came of (another length, validator
    // or bytes, or none shown); what came is kept.
    enum class Kind { None, Cut, ProgramMissing, ProgramNotPermitted, ProgramNotRunnable, ProgramNotStarted, Damaged,
                      MissingOnSite, StepFailed, EntryGone, DownloaderStopped, PageChanged, PageGone, FileChanged };
    // The program a Program* kind names: the downloader, the ffmpeg it
    // merges and converts with, or the small helper that starts children.
    enum class Program { Downloader, Ffmpeg, StartHelper };
    // The steps after the download, as the downloader runs them: joining
    // the streams, taking the sound out as MP3, adding the metadata, the
    // thumbnail or the subtitles, or another.
    enum class Step { None, Merge, ExtractAudio, Metadata, Thumbnail, Subtitles, Other };
    Kind kind = Kind::None;
    Program program = Program::Downloader;
    Step step = Step::None;
    QString words;
    // StepFailed: the step that makes the file (a merge, an MP3) could not
    // read the site's own damaged file, which came whole as the site serves
    // it: neither the network nor this computer is to blame.
    bool siteFile = false;
    // StepFailed: a signal ended the step's tool (a kill, a crash), not
    // what it read: another try may well end whole.
    bool endedBySignal = false;
    // Cut: where the file's data ends and the length it should have, in
    // seconds; negative when not known.
    double endsAt = -1;
    double length = -1;
};

// What a delivered file lacks of what the job asked for: the steps that
// only add to it (the subtitles, the cover picture, the title information)
// and why each is not in it. SiteFile: the site's file for it (a subtitle
// file, a cover picture) does not read, so it was not put in. NotSent: the
// site lists it but did not send it. Failed: the step failed. Interrupted:
// a signal ended the step's tool. CutShort: the download ended hard (a
// signal, the program's end) before the step.
struct DownloadLeftOut
{
    enum class Why { None, SiteFile, Failed, CutShort, NotSent, Interrupted };
    Why subtitles = Why::None;
    Why thumbnail = Why::None;
    Why metadata = Why::None;
    // The subtitle languages left out one by one (SiteFile, NotSent), by
    // the site's codes; the others asked for are in the file.
    QMap<QString, Why> subtitleLanguages;
    bool any() const
    {
        return subtitles != Why::None || thumbnail != Why::None || metadata != Why::None
               || !subtitleLanguages.isEmpty();
    }
};

// One download job. The download page's rows own the jobs; the engine and
// the item downloaders work on them through plain pointers.
//
// Fields that a worker thread writes while the GUI thread may read them
// (the temp names, the outputs, the progress, the result) are written under
// fieldLock(); readers on another thread use the *Safe accessors or take the
// lock themselves. Copies are taken under the source's lock.
class DownloadItem : public QObject
{
    Q_OBJECT
public:
    enum DownloadError {
        DownloadSuccess = 0,
        DownloadCancelledBeforeStart = 1,
        DownloadStopped = 2,
        DownloadFormatUnavailable = 3,
        DownloadInterrupted = 4,
        DownloadFailed = 5
    };
    Q_ENUM(DownloadError)

    // Which folder a failure's fault lies with: the job's output folder, or
    // the settings folder, where the downloader's launcher has to be put.
    enum class FaultPlace { OutputFolder, SettingsFolder };

    using RunFailure = DownloadRunFailure;
    using LeftOut = DownloadLeftOut;

    explicit DownloadItem(QObject* parent = nullptr);
    DownloadItem(const DownloadItem& other);
    DownloadItem& operator=(const DownloadItem& other);
    ~DownloadItem() override;

    int chosenMediaIndex() const;
    bool setChosenMediaIndex(int index);
    void setChosenMediaIndexRaw(int index);
    // The chosen entry, or null when the index is outside medias.
    DownloadMedia* chosenMedia();
    const DownloadMedia* chosenMedia() const;

    void setProgress(int value);
    void setStarted();
    void setTempFileExt(const QString& ext);
    void setDestination(const QString& baseName, const QString& suffix);
    // Before a run: makes the job a temp folder when it has none (or the
    // one it lists is gone or not its own) and names its temp file, then
    // emits doStarted. A new folder's record is written and synced with no
    // lock held, the job's own included: a sync waits for the disk (long on
    // a busy hard disk, a USB stick or a network home) while the window
    // reads the job. Only then is the folder the job's.
    void prepareTempPath();
    // The same for a runner that reaches its job only under a lock of its
    // own, which the window takes too and under which it may switch the
    // runner to a copy of the job: onJob runs a function on the job, as it
    // is at that moment, under that lock. It is called twice, to see what
    // the job needs and to give it the folder; the folder is made between.
    using JobAccess = std::function<void(const std::function<void(DownloadItem&)>&)>;
    static void prepareTempPath(const JobAccess& onJob);
    void removeTempFolder(bool allowDelete);
    // The temp folder is one this program made for the job (its record
    // holds the job's key): the only kind anything is fetched into or
    // removed from.
    bool ownsTempFolder() const;
    // Names the output files and acts on the result; a success of a job
    // that has no chosen format becomes DownloadFormatUnavailable. fault:
    // the cause of a failure that lies with the output folder, kept for the
    // download page (a success keeps none), and the folder it lies with;
    // failure: a cause that lies elsewhere, kept likewise. leftOut: what a
    // success delivers without (a failure keeps none).
    void finish(DownloadError err, FolderFault fault = FolderFault::None,
                FaultPlace place = FaultPlace::OutputFolder, const RunFailure& failure = RunFailure(),
                const LeftOut& leftOut = LeftOut());
    // The program ends with the job listed for the next run: from now on
    // finish puts no file into the output folder and keeps the temp folder,
    // as the list names it (a copy of the job keeps the mark). False, and
    // nothing marked, when a successful finish has already named the
    // outputs: such a job must not be listed again. Both happen under
    // finish's naming lock, so each job is exactly one of the two.
    bool keepForNextRun();
    // A successful finish of this run has put the file in the output folder.
    bool isDelivered() const;
    // The file was delivered before the last run ended: a download of a
    // subscribed list notes in its temp folder where its file goes before
    // moving it, and keeps the folder while it is listed. finish then names
    // that file and moves nothing. Reads the note: call it with no lock
    // held.
    static bool deliveredBefore(const QString& tempFolder);
    // Before a successful finish, with no lock held (the note is synced,
    // and the window may wait for the runner's lock): notes where a job of
    // a subscribed list is to put its file. onJob as for prepareTempPath.
    static void noteDelivery(const JobAccess& onJob);
    // Delivered, with the note kept in the temp folder: the job is to stay
    // listed until its list's record of it is written.
    bool keepsDeliveryNote() const;
    // Removes the temp folder, as removeTempFolder(true) does, when called
    // (on any thread, the job gone or not); null when there is none.
    std::function<void()> laterTempFolderRemoval() const;

    // The output folder of the job: youtube/download_music for an audio
    // entry, youtube/download otherwise (Qt path form).
    QString outputFolder() const;

    // Thread-safe reads of the fields a worker writes.
    QString tempFilePathSafe() const;
    QString tempFileNameSafe() const;
    QString finalFilePathSafe() const;
    QStringList outputFilesSafe() const;
    int progressSafe() const;
    int resultSafe() const;
    FolderFault localFaultSafe() const;
    FaultPlace localFaultPlaceSafe() const;
    RunFailure runFailureSafe() const;
    LeftOut leftOutSafe() const;
    std::mutex& fieldLock() const { return m_lock; }

    // Fields, in the record's order.
    QString id;
    QString title;
    QString preview;
    QString thumbnail;
    qint32 mediaDuration = 0;
    QList<DownloadMedia> medias;
    bool isLiveStream = false;
    bool useFfmpeg = false;
    QTime startTime;
    bool startNow = true;
    qint32 duration = 300;
    qint32 progress = 0;
    bool startSuccess = false;
    QString listFolder;
    QString finalFilePath;
    QString url;
    // The job's entry (from 1) among the entries yt-dlp lists at url when
    // they all share that address; 0 for a job that is the whole address.
    qint32 playlistIndex = 0;
    // Of such a job: its entry's own media address (empty: not known), and
    // the regular expression every address of the entry's formats matched,
    // and no other entry's did, as an older version kept it (empty: not
    // known).
    QString entryUrl;
    QString entryUrlPattern;
    // The media addresses of every format of the entry as the analysis
    // loaded the page, and those of the page's entries most like it as an
    // older version kept them.
    QStringList entryAddresses;
    QVector<QStringList> entryNeighbours;
    // The entry as the analysis listed it (no cookie or password in it),
    // which the job is fetched from; and every video's addresses as the
    // analysis saw the page, shared by the page's jobs, with this one's
    // place among them: what finds the entry in a fresh look at the page
    // where the site refuses what the entry holds.
    QByteArray entryJson;
    std::shared_ptr<const QVector<QStringList>> pageEntries;
    qint32 pageEntryAt = -1;
    // What the job's line in the list of unfinished downloads named of its
    // entry and page ("entryKey", "pageEntries", "pageEntryAt") where no
    // file beside the list held them when it was read: the list names them
    // again as they were, so a file holding them is never taken for unused.
    QJsonObject unreadAdditions;
    QStringList subtitles;
    QString tempFilePath;
    // Drawn when the temp folder is made and written into its record: the
    // folder is this job's only while the two agree.
    QString tempFolderKey;
    QString tempFileName;
    bool removeTempOnDestroy = false;
    QString accountUser;
    QString accountPassword;
    QString subscribeListId;
    QString subscribeListUrl;
    QString subscribeExtractor;
    qint32 result = 0;
    QStringList outputFiles;
    // Why the last run failed, when the output folder is to blame; set by
    // finish and not part of the stored record.
    FolderFault localFault = FolderFault::None;
    FaultPlace localFaultPlace = FaultPlace::OutputFolder;
    RunFailure runFailure;
    // What the last run's success delivered the file without; set by
    // finish, not stored.
    LeftOut leftOut;

    // Pure naming rules of finish, exposed for tests and for the
    // download side. folder is the output folder (Qt form). The names
    // returned are free at the moment of the call; finish picks and renames
    // under one process-wide lock so two jobs never pick the same name.
    static QStringList outputNames(const QString& folder, const QString& listFolder,
                                   const QString& title, const QString& tarExt, int partCount);
    // A file-name component that can neither leave its folder, hide nor
    // fake its ending: "/" and control codes are replaced, direction
    // controls dropped, "." and ".." and leading dots are replaced, empty
    // gives "_", and the UTF-8 length is cut to maxBytes on a character
    // boundary.
    static QString safeComponent(const QString& name, int maxBytes = 255);
    // listFolder made of safe components, joined with "/" and ending in "/"
    // (empty stays empty).
    static QString safeListFolder(const QString& listFolder);

signals:
    void doProgress(int cur);
    void doFinish(int err, QStringList output);
    void doStarted();

public slots:
    void onInit();

private:
    void copyFrom(const DownloadItem& other);
    // The two halves of prepareTempPath, each under m_lock: the output
    // folder to make a temp folder in (empty when none is to be made), and
    // the folder made (empty when none was) taken as the job's.
    QString tempFolderWanted();
    void takeTempFolder(const QString& folder, const QString& key);
    void removeTempFolderLocked(bool allowDelete);
    bool ownsTempFolderLocked(const QString& outputFolder) const;
    static bool folderOwned(const QString& folder, const QString& key, const QString& outputFolder);
    QString tempNameFor(const QString& ext, int part, int partCount) const;
    DownloadItemSummary summaryLocked() const;

    mutable std::mutex m_lock;
    int m_chosenMediaIndex = 0;
    // Under m_lock, and in finish and keepForNextRun the naming lock too: a
    // success of this run has named the outputs; the job is listed for the
    // next run (keepForNextRun).
    bool m_delivered = false;
    bool m_keptForNextRun = false;
    // Under m_lock: this run noted where the file goes (noteDelivery), and
    // once delivered, the temp folder keeps the note.
    bool m_deliveryNoted = false;
};

Q_DECLARE_METATYPE(DownloadItem*)
