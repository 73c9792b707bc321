#include "function/Youtube/private/Downloader/ItemDownloader.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/MediaCheck.h"
#include "function/Youtube/private/Downloader/PageLooks.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "platform/PrivateRunFolder.h"
#include "platform/ProcessTree.h"
#include "shell/AtomicWrite.h"
#include "shell/Secrets.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTime>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// The workers' constant patterns are built before main, so they outlive
// every function-local static, the engine included.

// Each pattern is matched where the downloader writes its own words, from
// the start of an error line: the rest of a line may carry a site's text.

// Older downloaders say "requested format not available", newer ones
// "ERROR: [generic] <id>: Requested format is not available".
const QRegularExpression kFormatUnavailable(
    QStringLiteral("^ERROR: (?:\\[[\\w:-]+\\] [^\\s:]+: )?requested format (?:is )?not available"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);

// A ".f<id>.<ext>" stream of a merge, not the merged file.
const QRegularExpression kStreamPart(QStringLiteral("\\.f[^./]+\\.[^./]+$"));

// The downloader's words for an ffmpeg it cannot run: "ffmpeg not found.
// Please install ...", "... but ffmpeg is not installed", "ffmpeg-location
// ... does not exist!".
const QRegularExpression kFfmpegUnusable(
    QStringLiteral("^(?:ERROR|WARNING): (?:Postprocessing: )?(?:(?:ffprobe and )?ffmpeg not found|You have requested "
                   "[\\w ]+ but ffmpeg is not installed|ffmpeg-location .* does not exist!)"),
    QRegularExpression::MultilineOption);

// ffmpeg's words, as a step's error repeats them, for an input it cannot
// read: "ERROR: file:temp.mp4: Invalid data found when processing input".
// The file is one of ours: every name the downloader writes is "temp.*".
const QRegularExpression kUnreadableInput(QStringLiteral(
    "^(?:Postprocessing:\\s*)?(?:file:)?(temp[^:\\s/]*): Invalid data found when processing input\\s*$"));

// The downloader's own words for a file system without extended attributes
// (or without a tool to write them).
const QRegularExpression kXattrsRefused(
    QStringLiteral("^ERROR: (?:Postprocessing: )?(?:This filesystem doesn't support extended attributes|"
                   "Couldn't find a tool to set the xattrs)"));

// Python's words for a failed system call: "[Errno 28] No space left ...".
const QRegularExpression kErrno(QStringLiteral("\\[Errno (\\d+)\\]"));

const QStringList kNonMediaSuffixes = {
    QStringLiteral("vtt"), QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa"),
    QStringLiteral("ttml"), QStringLiteral("dfxp"), QStringLiteral("sbv"), QStringLiteral("lrc"),
    QStringLiteral("srv1"), QStringLiteral("srv2"), QStringLiteral("srv3"), QStringLiteral("json3"),
    QStringLiteral("json"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
    QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("description"), QStringLiteral("txt"),
    QStringLiteral("url"), QStringLiteral("xml"), QStringLiteral("live_chat"), QStringLiteral("part"),
    QStringLiteral("ytdl"),
};

} // namespace

ItemDownloader::ItemDownloader(QObject* parent) : FencedThread(parent)
{
}

ItemDownloader::~ItemDownloader()
{
    stop(false);
    wait();
}

DownloadItem* ItemDownloader::currentJob() const
{
    std::unique_lock l(m_jobLock);
    return m_busy.load() ? m_original : nullptr;
}

qint64 ItemDownloader::msecsUntil(const QTime& start, const QTime& now)
{
    qint64 ms = now.msecsTo(start);
    if (ms < 0)
        ms += 24LL * 3600 * 1000;
    return ms;
}

bool ItemDownloader::formatUnavailable(const QString& errorText)
{
    return kFormatUnavailable.match(errorText).hasMatch();
}

ItemDownloader::ErrorLine ItemDownloader::errorLine(const QString& line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1String("ERROR:")))
        return ErrorLine::None;
    if (kXattrsRefused.match(text).hasMatch())
        return ErrorLine::Harmless;
    if (text.startsWith(QLatin1String("ERROR: Postprocessing:")))
        return ErrorLine::StepError;
    return ErrorLine::Error;
}

FolderFault ItemDownloader::textFault(const QString& errorText)
{
    static const struct
    {
        const char* words;
        FolderFault fault;
    } phrases[] = {
        {"No space left on device", FolderFault::NoSpace}, {"Disk quota exceeded", FolderFault::NoSpace},
        {"Read-only file system", FolderFault::ReadOnly}, {"Permission denied", FolderFault::NoPermission},
        {"No such file or directory", FolderFault::Missing}, {"Not a directory", FolderFault::Missing},
    };
    FolderFault found = FolderFault::None;
    const QVector<QStringRef> lines = errorText.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QStringRef& line : lines) {
        // A warning tells of something the downloader went past; an
        // extractor's error ("ERROR: [site] id: ...") and ffmpeg's dump of a
        // stream's tags (indented) carry the site's words.
        if (line.startsWith(QLatin1String("WARNING:")) || line.startsWith(QLatin1String("ERROR: ["))
            || line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))
            continue;
        FolderFault f = FolderFault::None;
        const QRegularExpressionMatch m = kErrno.match(line);
        if (m.hasMatch())
            f = FolderFaults::fromErrno(m.captured(1).toInt());
        for (int i = 0; f == FolderFault::None && i < int(std::size(phrases)); ++i)
            if (line.contains(QLatin1String(phrases[i].words), Qt::CaseInsensitive))
                f = phrases[i].fault;
        if (f != FolderFault::None)
            found = f;
    }
    return found;
}

FolderFault ItemDownloader::localFault(const QString& errorText, DownloadItem::FaultPlace* place)
{
    *place = DownloadItem::FaultPlace::OutputFolder;
    // Without a launcher nothing was fetched at all.
    if (m_launcherFault != FolderFault::None && !m_started) {
        *place = DownloadItem::FaultPlace::SettingsFolder;
        return m_launcherFault;
    }
    const FolderFault said = textFault(errorText);
    // The drive itself said so; a probe now could only say less.
    if (said == FolderFault::NoSpace || said == FolderFault::ReadOnly)
        return said;
    QString temp, output;
    {
        std::unique_lock l(m_jobLock);
        temp = m_job->tempFilePathSafe();
        output = m_job->outputFolder();
    }
    const bool noTemp = temp.isEmpty() || !QFileInfo(temp).isDir();
    // Only a failure of writing may lie with the folder: the system's words
    // for one, a temp folder that could not be made, or a failed step after
    // the download, which writes the file anew (a merge into a full drive
    // may say no more than "Conversion failed!"). An HTTP error or a page
    // that is gone is the site's, whatever the drive holds.
    // A file the downloader called finished and that is cut was cut while
    // it was written, or the server cut it: the folder shows which.
    const bool stepFailed = m_stepErrorSaid || (m_runError && m_completed) || m_cutFound;
    if (!noTemp && said == FolderFault::None && !stepFailed)
        return FolderFault::None;
    // A step writes its copy of the media beside it: a drive that cannot
    // hold both let the copy end where the drive was full (ffmpeg says so,
    // but ends well, and the cut copy took the media's place).
    if (m_cutFound && m_rewritten && m_downloadedBytes > 0 && !noTemp) {
        const qint64 free = FolderFaults::freeBytes(temp);
        if (free >= 0 && free < 2 * m_downloadedBytes)
            return FolderFault::NoSpace;
    }
    // A missing file or a refusal may concern anything the downloader
    // touched: the folder itself tells whether it is to blame, or the output
    // folder when the temp folder could not be made or is gone.
    return FolderFaults::probe(noTemp ? output : temp);
}

DownloadItem::RunFailure ItemDownloader::ffmpegFault(const QString& program)
{
    using Kind = DownloadItem::RunFailure::Kind;
    DownloadItem::RunFailure f;
    f.program = DownloadItem::RunFailure::Program::Ffmpeg;
    const QFileInfo file(program);
    if (!file.exists())
        f.kind = Kind::ProgramMissing;
    else if (!file.isFile() || !file.isExecutable())
        f.kind = Kind::ProgramNotPermitted;
    else
        f.kind = Kind::ProgramNotRunnable;   // the downloader ran it and got no answer
    return f;
}

bool ItemDownloader::isMergeStream(const QString& name)
{
    return kStreamPart.match(name).hasMatch();
}

bool ItemDownloader::isMediaFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return !suffix.isEmpty() && !kNonMediaSuffixes.contains(suffix);
}

QStringList ItemDownloader::dropUnfinishedOutputs(const QString& folder, const QString& downloadName,
                                                  const QString& outputName)
{
    // The downloader removes the media a step read only once the step has
    // ended, and takes a file under the step's output name as done. Every
    // file it makes from the template "temp.<ext>" begins with "temp.".
    const QString stem = QFileInfo(downloadName).completeBaseName() + QLatin1Char('.');
    const bool extraction = downloadName != outputName && outputName.startsWith(stem);
    QDir dir(folder);
    bool source = false;
    QStringList outputs;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.startsWith(stem) || !isMediaFile(name))
            continue;
        if ((extraction && name == downloadName) || isMergeStream(name))
            source = true;
        else
            outputs.append(name);
    }
    if (!source || folder.isEmpty() || downloadName.isEmpty())
        return {};
    for (const QString& name : qAsConst(outputs))
        dir.remove(name);
    return outputs;
}

namespace {

// The downloader's record of a fragmented download, saying that fragments up
// to this index are in the file: past any count, so it skips them all.
const QByteArray kWholeRecord = QByteArrayLiteral("{\"downloader\": {\"current_fragment\": {\"index\": 1073741824}}}");

// The downloader reads the index from its record; one it cannot read makes
// it start again from the first fragment, appended to what the file holds.
bool readableRecord(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QJsonValue index = QJsonDocument::fromJson(f.readAll())
                                 .object()
                                 .value(QLatin1String("downloader"))
                                 .toObject()
                                 .value(QLatin1String("current_fragment"))
                                 .toObject()
                                 .value(QLatin1String("index"));
    return index.isDouble();
}

} // namespace

QStringList ItemDownloader::recordWholeDownloads(const QString& folder, const QString& downloadName, QString* failure)
{
    if (folder.isEmpty() || downloadName.isEmpty())
        return {};
    const QString stem = QFileInfo(downloadName).completeBaseName() + QLatin1Char('.');
    const QDir dir(folder);
    QStringList fetched;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(stem) && isMediaFile(name) && isMergeStream(name))
            fetched.append(name);
    if (fetched.isEmpty() && QFileInfo(dir.filePath(downloadName)).isFile())
        fetched.append(downloadName);
    QStringList recorded;
    for (const QString& name : qAsConst(fetched)) {
        const QString path = dir.filePath(name);
        const QString record = path + QStringLiteral(".ytdl");
        const StreamMarks::Mark mark = StreamMarks::read(folder, name);
        bool drop = false;
        if (mark.state == StreamMarks::State::Holed) {
            // The downloader would go on from the hole, or take it as done.
            drop = true;
        } else if (mark.rewritten) {
            // A step in place wrote it anew: the downloader is told to take
            // it as it is (runDownloader), and the steps run on it again.
            continue;
        } else if (QFileInfo::exists(record)) {
            drop = !readableRecord(record);
        } else if (QFileInfo(path).size() == 0) {
            continue;
        } else if (mark.state == StreamMarks::State::Whole) {
            // Only the fragment downloader reads the record; the plain one
            // asks the server from the file's end and learns it is whole.
            if (!mark.fragments)
                continue;
            QString why;
            if (AtomicWrite::writeFile(record, kWholeRecord, &why)) {
                recorded.append(name);
                continue;
            }
            // The data stays: a full drive is no reason to fetch it again.
            if (failure)
                *failure = QStringLiteral("cannot write the downloader's record of %1: %2").arg(name, why);
            return recorded;
        } else {
            // Never seen whole: what came by plain HTTP goes on from its
            // end; fragments without their record would be appended again.
            drop = mark.state != StreamMarks::State::Fetching || mark.fragments;
        }
        if (!drop)
            continue;
        QFile::remove(record);
        if (QFile::remove(path))
            qInfo() << "a download that is not whole and cannot be gone on from removed:" << path;
    }
    return recorded;
}

void ItemDownloader::beginRun(DownloadItem* item)
{
    std::unique_lock l(m_jobLock);
    m_lastProgress = -1;
    m_started = item->startSuccess;
    m_completed = false;
    m_partsDone = 0;
    m_secondStream = 0;
    m_job = item;
    m_original = item;
    m_keepCopyData = false;
    m_jobFinished = false;
    m_finishedResult = 0;
    m_outTail.clear();
    m_errTail.clear();
    m_token.clear();
    m_process = nullptr;
    m_errorSaid = false;
    m_harmlessError = false;
    m_stepErrorSaid = false;
    m_runError = false;
    m_downloadedBytes = 0;
    m_rewritten = false;
    m_failure = DownloadItem::RunFailure();
    m_leftOut = DownloadItem::LeftOut();
    m_askedSteps.clear();
    m_lastCrashed = false;
    m_cutFound = false;
    m_fragmentStatus = -1;
    m_pageGone = -1;
    m_steps.clear();
    m_movedFile.clear();
    m_streams.clear();
    m_keptFiles.clear();
    m_keptSizes.clear();
    m_resumedAt.clear();
    m_notContinued = false;
    m_notContinuedOnPage = false;
    m_arrival = Arrival::Fine;
    m_arrivalStream.clear();
    m_checkCutShort = false;
    m_pendingExpected.clear();
    m_recordUnwritten = false;
    m_entryGone = false;
    m_entryUnsure = false;
    m_formatGone = false;
    m_refusedStatus = -1;
    m_deliverKept = false;
    m_marksFolder.clear();
    m_downloadName.clear();
    m_formatAsked.clear();
    m_launcherFault = FolderFault::None;
    m_live = item->isLiveStream;
    m_mediaDuration = item->mediaDuration;
    m_recordSeconds = item->duration;
    const DownloadMedia* m = item->chosenMedia();
    // As the job tells it before the run (a kept output is judged first);
    // the run's own options say it again.
    m_downloadName = m ? DownloadCommand::downloadName(*m) : QString();
    m_merged = m && !m->attachedFormatID.isEmpty();
    m_extract = m && m->forgeMediaForMp3;
    m_partCount = m ? qMax(1, m->videoPartCount) : 1;
}

void ItemDownloader::start(DownloadItem* item)
{
    if (!item)
        return;
    // The previous run has told its end; its thread is about to return.
    if (isRunning())
        wait();
    m_stopRequested.store(false);
    beginRun(item);
    m_busy.store(true);
    if (!item->isLiveStream || item->startNow) {
        m_startReached.store(true);
    } else {
        m_startReached.store(false);
        m_startDeadline = QDeadlineTimer(msecsUntil(item->startTime, QTime::currentTime()));
    }
    FencedThread::start(QThread::InheritPriority);
}

void ItemDownloader::onTimeout()
{
    std::unique_lock l(m_jobLock);
    if (m_job && m_job->isLiveStream) {
        m_startReached.store(true);
        m_wake.notify_all();
    }
}

bool ItemDownloader::stop(const DownloadItem* item, bool detach, QString* title, int* result)
{
    std::unique_lock l(m_jobLock);
    if (!item || !m_busy.load() || m_original != item)
        return false;
    if (detach)
        detachLocked();
    if (m_jobFinished) {
        if (title)
            *title = m_job->title;
        if (result)
            *result = m_finishedResult;
        return true;
    }
    qDebug() << "user cancel download cmd";
    m_stopRequested.store(true);
    m_wake.notify_all();
    return false;
}

void ItemDownloader::stop(bool detach, const QList<DownloadItem*>& keepData)
{
    std::unique_lock l(m_jobLock);
    if (!m_busy.load() || !m_job)
        return;
    if (m_original && keepData.contains(m_original))
        m_keepCopyData = true;
    if (detach)
        detachLocked();
    qDebug() << "stop thread" << this;
    qDebug() << "user cancel download cmd";
    m_stopRequested.store(true);
    m_wake.notify_all();
}

void ItemDownloader::detachLocked()
{
    // The caller destroys the job right after: go on with a copy of it.
    if (!m_job || m_job == &m_jobCopy)
        return;
    m_jobCopy = *m_job;
    m_jobCopy.tempFileName = m_job->tempFileNameSafe();
    m_jobCopy.startSuccess = m_job->startSuccess;
    m_job = &m_jobCopy;
    m_original = nullptr;
}

bool ItemDownloader::waitForStart()
{
    std::unique_lock l(m_jobLock);
    while (!m_startReached.load()) {
        if (m_stopRequested.load())
            return false;
        if (m_startDeadline.hasExpired()) {
            m_startReached.store(true);
            break;
        }
        m_wake.wait_for(l, std::chrono::milliseconds(qMin<qint64>(1000, m_startDeadline.remainingTime())));
    }
    return true;
}

void ItemDownloader::run()
{
    const RunFence fence(this);
    qDebug() << "Thread Test: ItemDownloader start";
    if (!waitForStart()) {
        finishJob(DownloadItem::DownloadCancelledBeforeStart);
        {
            // A job detached while it waited is gone: so is the folder it
            // kept from an earlier run.
            std::unique_lock l(m_jobLock);
            m_jobCopy.removeTempFolder(!m_keepCopyData);
        }
        endRun(DownloadItem::DownloadCancelledBeforeStart);
        return;
    }
    DownloadItem::prepareTempPath([this](const std::function<void(DownloadItem&)>& f) { withJob(f); });

    QString errorText;
    int exitCode = -1;
    const bool live = withJob([](DownloadItem& j) { return j.useFfmpeg; });
    // Read with no lock held: the window takes the job's.
    const bool delivered =
        !live && DownloadItem::deliveredBefore(withJob([](DownloadItem& j) { return j.tempFilePathSafe(); }));
    bool keptWhole = !live && (delivered || keptWholeOutput());
    if (delivered) {
        qInfo() << "the file was delivered before the last run ended; nothing is fetched";
    } else if (keptWhole) {
        qInfo() << "the output was found whole before the last run ended; delivered as it is";
    } else if (live) {
        runFfmpeg(errorText, exitCode);
    } else if (runDownloader(errorText, exitCode) == RunEnd::FinishedItself) {
        endRun(DownloadItem::DownloadFormatUnavailable);
        return;
    } else if (m_deliverKept) {
        qInfo() << "the output an attempt left was found whole; delivered as it is";
        keptWhole = true;
    }

    const int result = keptWhole ? int(DownloadItem::DownloadSuccess) : decideResult(errorText, exitCode);
    const bool failed = result == DownloadItem::DownloadFormatUnavailable || result == DownloadItem::DownloadInterrupted
                        || result == DownloadItem::DownloadFailed;
    DownloadItem::FaultPlace place = DownloadItem::FaultPlace::OutputFolder;
    const FolderFault fault = failed ? localFault(errorText, &place) : FolderFault::None;
    if (result == DownloadItem::DownloadSuccess && !delivered)
        DownloadItem::noteDelivery([this](const std::function<void(DownloadItem&)>& f) { withJob(f); });
    finishJob(DownloadItem::DownloadError(result), fault, place, m_failure, m_leftOut);
    if (!m_live) {
        // Kept for the next start by the quit's release: whole, or (the
        // stop cut its check short) still to be checked, without the
        // downloader either way.
        const bool kept = withJob([this](DownloadItem&) { return m_finishedResult == DownloadItem::DownloadStopped; });
        if (result == DownloadItem::DownloadSuccess && kept)
            markKept(true, {});
        else if (result == DownloadItem::DownloadStopped && m_checkCutShort)
            markKept(false, m_pendingExpected);
    }
    {
        // A dropped job's data goes with it; a job still listed for the
        // next run resumes from it (the copy only forgets the folder).
        std::unique_lock l(m_jobLock);
        m_jobCopy.removeTempFolder(!m_keepCopyData);
    }
    if (!errorText.isEmpty() || result != 0) {
        qWarning() << "download error:" << result << errorText;
        qWarning() << "start success:" << m_started;
        if (fault != FolderFault::None)
            qWarning() << (place == DownloadItem::FaultPlace::SettingsFolder ? "settings folder fault:" : "output folder fault:")
                       << int(fault);
    }
    endRun(result);
}

void ItemDownloader::finishJob(DownloadItem::DownloadError err, FolderFault fault, DownloadItem::FaultPlace place,
                               const DownloadItem::RunFailure& failure, const DownloadItem::LeftOut& leftOut)
{
    std::unique_lock l(m_jobLock);
    m_job->finish(err, fault, place, failure, leftOut);
    m_finishedResult = m_job->resultSafe();
    m_jobFinished = true;
}

void ItemDownloader::noteStartFailure(const SpawnedProcess& process, DownloadItem::RunFailure::Program program)
{
    noteStartFailure(process.startError(), process.startHelperFailed(), program);
}

void ItemDownloader::noteStartFailure(int error, bool helper, DownloadItem::RunFailure::Program program)
{
    using Kind = DownloadItem::RunFailure::Kind;
    // The helper that starts children could not run: the program itself
    // was never tried, and is not the one to blame.
    m_failure.program = helper ? DownloadItem::RunFailure::Program::StartHelper : program;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        m_failure.kind = Kind::ProgramMissing;
        break;
    case EACCES:
    case EPERM:
        m_failure.kind = Kind::ProgramNotPermitted;
        break;
    case ENOEXEC:
    case ELIBBAD:
    case ELIBACC:
        m_failure.kind = Kind::ProgramNotRunnable;
        break;
    default:
        m_failure.kind = Kind::ProgramNotStarted;
        break;
    }
}

void ItemDownloader::endRun(int result)
{
    QString title;
    DownloadItem* original = nullptr;
    {
        std::unique_lock l(m_jobLock);
        title = m_job ? m_job->title : QString();
        original = m_original;
        m_job = nullptr;
        m_original = nullptr;
    }
    m_stopRequested.store(false);
    qDebug() << "Thread Test: ItemDownloader end";
    if (m_ended)
        m_ended(this, original, title, result);
    else
        setIdle();
}

int ItemDownloader::decideResult(const QString& errorText, int exitCode)
{
    using Kind = DownloadItem::RunFailure::Kind;
    int result;
    if (m_stopRequested.load() && !m_live)
        result = DownloadItem::DownloadStopped;
    else if (m_recordUnwritten)
        return DownloadItem::DownloadInterrupted;   // nothing ran; what is kept stays for the next run
    else if (m_arrival == Arrival::Cut || m_arrival == Arrival::Damaged) {
        // Judged as it arrived, before any step took it further: a cut one
        // is gone on from; of one that does not read, no run can go on, and
        // it alone is fetched again (what a resume added to, from where the
        // resume began).
        m_cutFound = true;
        if (m_arrival == Arrival::Damaged)
            dropStream(m_arrivalStream);
        return DownloadItem::DownloadInterrupted;
    } else if (m_notContinued) {
        // The site does not show the file a part came of: what came stays
        // as it was, and the user analyses the page again.
        m_failure.kind = m_notContinuedOnPage || withJob([](DownloadItem& j) { return DownloadCommand::fromPageLook(j); })
                             ? DownloadItem::RunFailure::Kind::PageChanged
                             : DownloadItem::RunFailure::Kind::FileChanged;
        return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
    } else if (m_started && !m_completed)
        result = DownloadItem::DownloadInterrupted;   // what came stays for the next run
    else if (m_formatGone || formatUnavailable(errorText))
        result = DownloadItem::DownloadFormatUnavailable;
    else if (!m_started && hasMedia())
        // Nothing came this time (the site or the network did not answer a
        // row listed from before): what came before stays for the next run.
        result = DownloadItem::DownloadInterrupted;
    else
        result = m_started ? DownloadItem::DownloadSuccess : DownloadItem::DownloadFailed;
    // The page no longer lists the row's video: a fresh look at it found
    // none, or yt-dlp passed over every video of it, none passing the row's
    // filter, and ended well having fetched nothing.
    const bool filtered = withJob([](DownloadItem& j) {
        return !j.useFfmpeg && j.playlistIndex > 0 && !DownloadCommand::fromPageLook(j);
    });
    const bool unfinished = result == DownloadItem::DownloadFailed || result == DownloadItem::DownloadInterrupted;
    if (unfinished && (m_entryGone || (exitCode == 0 && m_streams.isEmpty() && filtered)))
        m_failure.kind = DownloadItem::RunFailure::Kind::EntryGone;
    // The site's own word on the page the row names (the downloader's fact,
    // not its text): it is not there, or it holds no video any more.
    if (unfinished && !m_stopRequested.load() && m_pageGone >= 0)
        m_failure.kind = m_pageGone == 0 ? Kind::EntryGone : Kind::PageGone;
    // The page changed so that no video of it is certainly the row's: what
    // came stays, and the user analyses the page again.
    if (unfinished && m_entryUnsure)
        m_failure.kind = DownloadItem::RunFailure::Kind::PageChanged;
    // Said once for every outcome: a success drops the cause, a later
    // finding (a cut) replaces it.
    const bool ffmpegUnusable = !m_stopRequested.load() && noteFfmpegFault(errorText);
    // A fragment the downloader gave up on ended the run; what came stays,
    // with the downloader's record of it, for the next run to go on from.
    // Only the site's own word makes it a part missing there.
    const bool missingOnSite = !m_live && (m_fragmentStatus == 404 || m_fragmentStatus == 410);
    if (missingOnSite && !m_stopRequested.load() && result != DownloadItem::DownloadSuccess) {
        m_failure.kind = Kind::MissingOnSite;
        return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
    }
    // A signal not of ours ended the downloader's last attempt (the attempts
    // before it too, when it had begun): not the network's doing.
    if (result != DownloadItem::DownloadSuccess && m_lastCrashed && !m_stopRequested.load()
        && m_failure.kind == Kind::None)
        m_failure.kind = Kind::DownloaderStopped;
    if (result == DownloadItem::DownloadSuccess && m_runError && !m_live) {
        // The download or a step after it (a merge, an extraction, an
        // embedding) failed: what lies in the temp folder is no finished
        // file, but it is kept for the next run to go on from. A recording
        // is what it recorded until its source failed: it is kept as it is.
        qWarning() << "the downloader reported an error; the file is not finished";
        const QStringList failed = failedSteps();
        QStringList steps;
        for (const QString& step : failed)
            if (step != QLatin1String("XAttrMetadata"))
                steps << step;
        bool stated = false, accepted = false, merge = false, extract = false;
        for (const StreamSeen& seen : qAsConst(m_streams)) {
            stated = stated || (seen.media && seen.arrived && seen.stated && !seen.fragments);
            accepted = accepted || seen.accepted;
        }
        for (const StepSeen& step : qAsConst(m_steps)) {
            merge = merge || isMergeStep(step.name);
            extract = extract || isExtractStep(step.name);
        }
        const QString tempName = withJob([](DownloadItem& j) { return j.tempFileNameSafe(); });
        if (m_lastCrashed && !ffmpegUnusable) {
            // A signal ended the downloader on its last attempt too: what
            // came whole is judged as any other, and delivered when only
            // steps that only add were left undone.
            bool made = !m_merged && !m_extract;
            for (const StepSeen& step : qAsConst(m_steps))
                made = made || (step.finished && (isMergeStep(step.name) || isExtractStep(step.name)));
            if (made && cameWhole() && QFileInfo(tempName).isFile()) {
                qWarning() << "the downloader was ended by a signal on every attempt; what came whole is delivered";
                leaveOutUnfinished(DownloadItem::LeftOut::Why::CutShort);
                return confirmWhole();
            }
            m_failure.kind = Kind::DownloaderStopped;
            return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
        }
        bool onlyAdding = !steps.isEmpty();
        for (const QString& step : qAsConst(steps))
            onlyAdding = onlyAdding && isAddingStep(step);
        if (onlyAdding && !ffmpegUnusable && cameWhole() && QFileInfo(tempName).isFile()) {
            // A step that only adds to the file left it as it was: the file
            // is delivered as it came, judged as any other, without what the
            // step would have added.
            qWarning().noquote() << "left out, as it failed:" << steps.join(QStringLiteral(", ")) << "-"
                                 << stepWords(errorText);
            leaveOutUnfinished(DownloadItem::LeftOut::Why::Failed);
            return confirmWhole();
        }
        QString signalled;
        for (const StepSeen& step : qAsConst(m_steps))
            if (signalled.isEmpty() && !step.finished && step.signalled && steps.contains(step.name))
                signalled = step.name;
        if (!signalled.isEmpty() && !ffmpegUnusable) {
            // Its tool was killed or crashed: that, not what it read, ended
            // the step, and what came stays for another try.
            qWarning() << "a signal ended the tool of the step" << signalled;
            m_failure.kind = Kind::StepFailed;
            m_failure.step = stepKind(signalled);
            m_failure.endedBySignal = true;
            return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
        }
        QString making;
        for (const QString& step : qAsConst(steps))
            if (making.isEmpty() && (isMergeStep(step) || isExtractStep(step)))
                making = step;
        if (accepted && !making.isEmpty() && !ffmpegUnusable) {
            // The step that makes the file could not read the site's own
            // damaged file: no retry brings another, and what came stays.
            m_failure.kind = Kind::StepFailed;
            m_failure.step = stepKind(making);
            m_failure.words = stepWords(errorText);
            m_failure.siteFile = true;
            return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
        }
        if (accepted && !merge && !extract && QFileInfo(tempName).isFile()) {
            // The site's own damaged file, which a step in place could not
            // read: delivered as the site serves it, without what the step
            // would have added.
            qWarning() << "a step could not read the site's damaged file; it is delivered as served:" << tempName;
            leaveOutUnfinished(DownloadItem::LeftOut::Why::Failed);
            return DownloadItem::DownloadSuccess;
        }
        if (!ffmpegUnusable && mediaUnreadable(errorText)) {
            // A step could not read the media that came: of a transfer
            // whose every byte arrived, no next run can go on from it.
            if (stated) {
                m_failure.kind = Kind::Damaged;
                dropMedia();
                return DownloadItem::DownloadInterrupted;
            }
            m_failure.kind = Kind::Cut;
        } else if (!ffmpegUnusable && !steps.isEmpty()) {
            // The step's own failure, in its tool's words: not the network's.
            m_failure.kind = Kind::StepFailed;
            m_failure.step = stepKind(steps.first());
            m_failure.words = stepWords(errorText);
        }
        return hasMedia() ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
    }
    // A format gone from the site takes nothing of what came of it while
    // the row is listed: the folder is removed with the row, or the format
    // comes back.
    if (result == DownloadItem::DownloadFormatUnavailable && hasMedia())
        return DownloadItem::DownloadInterrupted;
    if (result == DownloadItem::DownloadFormatUnavailable || result == DownloadItem::DownloadFailed)
        return keepMedia(exitCode) ? DownloadItem::DownloadInterrupted : result;
    if (result != DownloadItem::DownloadSuccess)
        return result;

    std::unique_lock l(m_jobLock);
    const QString tempName = m_job->tempFileNameSafe();
    const QString folder = m_job->tempFilePathSafe();
    if (!tempName.isEmpty() && QFileInfo(tempName).isFile()) {
        l.unlock();
        return confirmWhole();
    }

    // A merge into another container names its file after the template
    // ("temp.mp4.mkv"): the downloader said where the video ended.
    if (!m_movedFile.isEmpty() && !folder.isEmpty()) {
        const QFileInfo merged(QDir(folder).filePath(m_movedFile));
        if (merged.isFile() && merged.size() > 0 && merged.absolutePath() == QFileInfo(folder).absoluteFilePath()) {
            const QString ext = merged.suffix();
            const QString target = QDir(folder).filePath(QStringLiteral("temp.") + ext);
            if (merged.absoluteFilePath() == target || QFile::rename(merged.absoluteFilePath(), target)) {
                m_job->setTempFileExt(ext);
                if (QFileInfo(m_job->tempFileNameSafe()).isFile()) {
                    l.unlock();
                    return confirmWhole();
                }
            }
        }
    }

    qWarning() << "download file not exist";
    if (!folder.isEmpty()) {
        QFile test(QDir(folder).filePath(QStringLiteral("test.txt")));
        if (test.open(QIODevice::WriteOnly)) {
            qDebug() << "temp path file writable:" << tempName;
            test.close();
            test.remove();
        } else {
            qWarning() << "temp path file not writable" << tempName;
        }
    }
    l.unlock();
    return keepMedia(exitCode) ? DownloadItem::DownloadInterrupted : DownloadItem::DownloadFailed;
}

bool ItemDownloader::cameWhole()
{
    const QVector<const StreamSeen*> arrived = arrivedOnce();
    for (const StreamSeen* seen : arrived) {
        if (seen->accepted)
            continue;
        if (!seen->checked || MediaCheck::isCut(seen->check.verdict))
            return false;
        // Every stated byte in one fetch, or every fragment; a kept one
        // announced again came so in an earlier attempt, as its mark says
        // (a step in place may have written it anew since).
        if (!seen->stated && !seen->fragments && !seen->rewritten
            && StreamMarks::read(m_marksFolder, seen->name).state != StreamMarks::State::Whole)
            return false;
    }
    return !arrived.isEmpty();
}

bool ItemDownloader::noteFfmpegFault(const QString& errorText)
{
    if (!kFfmpegUnusable.match(errorText).hasMatch())
        return false;
    const DownloadItem::RunFailure f = ffmpegFault(DownloadCommand::ffmpegProgram());
    m_failure.kind = f.kind;
    m_failure.program = f.program;
    return true;
}

bool ItemDownloader::mediaUnreadable(const QString& errorText)
{
    const QVector<QStringRef> lines = errorText.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QStringRef& line : lines) {
        const QString text = line.trimmed().toString();
        if (errorLine(text) == ErrorLine::None || errorLine(text) == ErrorLine::Harmless)
            continue;
        const QRegularExpressionMatch m = kUnreadableInput.match(text.mid(6).trimmed());
        if (m.hasMatch() && isMediaFile(m.captured(1)))
            return true;
    }
    return false;
}

void ItemDownloader::dropMedia()
{
    const QString folder = ownFolder();
    if (folder.isEmpty()) {
        qWarning() << "media left alone: the job's folder is not one this program made for it";
        return;
    }
    QDir dir(folder);
    // An output set aside is all that is left of an earlier fetch; what
    // came before a resume of this attempt stays.
    const QString aside = StreamMarks::refusedName(folder);
    QStringList cut, removed;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name != aside && isMediaFile(name) && cutBack(name))
            cut << name;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name != aside && !cut.contains(name) && (isMediaFile(name) || name.endsWith(QLatin1String(".ytdl")))
            && dir.remove(name)) {
            qInfo() << "removed, for the next run to fetch it from its first byte:" << name;
            removed << name;
        }
    if (cut.isEmpty()) {
        StreamMarks::clear(folder);
        return;
    }
    for (const QString& name : qAsConst(removed))
        StreamMarks::forget(folder, name);
}

qint64 ItemDownloader::resumePoint(const QString& name) const
{
    const qint64 at = m_resumedAt.value(name, m_keptSizes.value(name, -1));
    if (at <= 0 || m_marksFolder.isEmpty())
        return -1;
    return QFileInfo(QDir(m_marksFolder).filePath(name)).size() > at ? at : -1;
}

bool ItemDownloader::cutBack(const QString& name)
{
    const QString folder = ownFolder();
    const qint64 at = resumePoint(name);
    if (folder.isEmpty() || name.isEmpty() || at <= 0)
        return false;
    // The same file brought the same bytes from there before, and they did
    // not read then either: what came before them is the damaged part (or
    // the site's file is, which a fetch from its first byte shows).
    if (StreamMarks::read(folder, name).cutBackAt == at) {
        qInfo() << "a resume from where it was cut back does not read again:" << name;
        return false;
    }
    // Which side of the resume holds the fault nothing tells: what came
    // before it is the user's, and the next run goes on from it again.
    QFile file(QDir(folder).filePath(name));
    if (!file.resize(at)) {
        qWarning() << "cannot cut back to where the resume began:" << name << file.errorString();
        return false;
    }
    StreamMarks::cutBack(folder, name, at);
    qInfo() << "cut back to where its resume began, byte" << at << ":" << name;
    return true;
}

void ItemDownloader::dropStream(const QString& name)
{
    const QString folder = ownFolder();
    if (folder.isEmpty() || name.isEmpty() || cutBack(name))
        return;
    QDir dir(folder);
    dir.remove(name + QStringLiteral(".ytdl"));
    if (dir.remove(name))
        qInfo() << "removed alone, to be fetched again from its first byte:" << name;
    StreamMarks::forget(folder, name);
}

void ItemDownloader::dropDoubted(const QString& name)
{
    dropStream(name);
    const QString folder = ownFolder();
    if (!folder.isEmpty() && !name.isEmpty())
        StreamMarks::doubted(folder, name);
}

bool ItemDownloader::keepMedia(int exitCode)
{
    // A run that ended well and left media behind keeps its folder (the
    // result that keeps it is "interrupted"): the data is the user's,
    // whatever its name.
    return exitCode == 0 && hasMedia();
}

bool ItemDownloader::hasMedia()
{
    const QString folder = withJob([](DownloadItem& j) { return j.tempFilePathSafe(); });
    if (folder.isEmpty())
        return false;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo& f : files)
        if (f.size() > 0 && isMediaFile(f.fileName()))
            return true;
    return false;
}

ItemDownloader::RunEnd ItemDownloader::runDownloader(QString& errorText, int& exitCode)
{
    QString folder;
    DownloadItem snapshot;
    bool account = false;
    {
        std::unique_lock l(m_jobLock);
        snapshot = *m_job;
        folder = m_job->tempFilePathSafe();
        account = !m_job->accountUser.isEmpty() && !m_job->accountPassword.isEmpty();
    }
    const DownloadMedia* chosen = snapshot.chosenMedia();
    if (!chosen || DownloadCommand::formatArgument(*chosen).isEmpty()) {
        finishJob(DownloadItem::DownloadFormatUnavailable);
        {
            std::unique_lock l(m_jobLock);
            m_jobCopy.removeTempFolder(true);
        }
        return RunEnd::FinishedItself;
    }

    CredentialsFile creds;
    if (!creds.writeWhereNeeded(snapshot.accountUser, snapshot.accountPassword,
                                DownloadCommand::privateArguments(snapshot))) {
        errorText += QStringLiteral("cannot write the account options file\n");
        return RunEnd::Ran;       // nothing ran: result 5 (or 4 for a resumed job)
    }
    // A token no site can know: only lines that begin with it are facts.
    const quint64 draw[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    m_token = QStringLiteral("tw") + QString::number(draw[0], 16) + QString::number(draw[1], 16);
    // Our launcher (installed here when missing) waits after each stream
    // that arrived until it is read, so a step may remove what it read; a
    // pack's own launcher does not.
    m_launcherFault = DownloaderProgram::launcherFault();
    const bool waits = DownloaderProgram::launcherIsOurs();
    const DownloadCommand::Options opts =
        DownloadCommand::downloadOptions(snapshot, *chosen, creds.path(), m_token, !waits);
    if (!opts.containerExt.isEmpty())
        withJob([&opts](DownloadItem& j) { j.setTempFileExt(opts.containerExt); });
    m_askedSteps = opts.addingSteps;
    if (!opts.refusal.isEmpty()) {
        qWarning().noquote() << opts.refusal;
        errorText += opts.refusal + QLatin1Char('\n');
        return RunEnd::Ran;
    }
    // Nothing is fetched into, or removed from, a folder this program did
    // not make for the job.
    if (folder.isEmpty() || ownFolder() != folder) {
        errorText += QStringLiteral("no temp folder\n");
        return RunEnd::Ran;
    }
    // A video of a page is fetched from its entry as the analysis listed
    // it; a row an older version listed without it, from a fresh look that
    // the rows starting with it share. The file holds the page's addresses,
    // which may be signed for this user: it goes with the run.
    const bool fromEntry = DownloadCommand::fromPageLook(snapshot);
    const QString entryFile = QDir(folder).filePath(DownloadCommand::kPageEntryFile);
    struct EntryGoes
    {
        QString file;
        ~EntryGoes()
        {
            if (!file.isEmpty())
                QFile::remove(file);
        }
    } entryGoes{fromEntry ? entryFile : QString()};
    if (fromEntry) {
        const bool written = snapshot.entryJson.isEmpty()
                                 ? takePageEntry(snapshot, folder, QDateTime::currentMSecsSinceEpoch() - kLookShareMs,
                                                 errorText, exitCode)
                                 : writePageEntry(folder, snapshot.entryJson, errorText);
        if (!written)
            return RunEnd::Ran;
    }
    // Looks taken since something last came, for refusals of what the
    // entry holds, and whether the entry fetched from is a look's.
    int refusedLooks = 0;
    int looks = 0;
    bool entryOfLook = snapshot.entryJson.isEmpty();
    // A run that ended hard may have left a half-made extraction or merge,
    // which the downloader would take as done: it is made again.
    const int outAt = opts.arguments.lastIndexOf(QStringLiteral("-o")) + 1;
    m_downloadName = outAt > 0 ? opts.arguments.value(outAt) : QString();
    const int formatAt = opts.arguments.indexOf(QStringLiteral("-f")) + 1;
    m_formatAsked = formatAt > 0 ? opts.arguments.value(formatAt) : QString();
    m_marksFolder = folder;
    const QStringList dropped = dropUnfinishedOutputs(
        folder, m_downloadName, withJob([](DownloadItem& j) { return QFileInfo(j.tempFileNameSafe()).fileName(); }));
    if (!dropped.isEmpty())
        qInfo() << "unfinished outputs of an earlier run removed:" << dropped;
    const QString program = DownloaderProgram::program();
    const QStringList args = DownloaderProgram::programArguments() + opts.arguments;
    if (!account)
        qDebug().noquote() << program + QLatin1Char(' ') + args.join(QLatin1Char(' '));

    // By the page's address the launcher keeps the user's cookies and
    // password to their own sites, and gives the password back to the
    // addresses of the page's own site that the entry's file holds without.
    QProcessEnvironment environment = DownloaderProgram::environment(snapshot.url);
    environment.insert(QStringLiteral("TARNWICK_FACTS"), m_token);
    int limit = kMaxAttempts;
    int extra = 0;
    int attempts = 0;
    bool ran = false;
    bool endedHere = false;
    QStringList fetchedAgain;
    // An attempt that ended hard after the merge left its output alone,
    // without what it read: it is checked and delivered, not fetched again.
    const auto deliverKept = [&] {
        if (m_stopRequested.load() || !keptWholeOutput())
            return false;
        m_deliverKept = true;
        exitCode = 0;
        endedHere = false;
        return true;
    };
    for (bool first = true;; first = false) {
        if (!first && deliverKept())
            break;
        QString recordFailure;
        const QStringList recorded = recordWholeDownloads(folder, m_downloadName, &recordFailure);
        if (!recorded.isEmpty())
            qInfo() << "kept downloads of an earlier run given a record of all fragments:" << recorded;
        if (!recordFailure.isEmpty()) {
            // Run without it, the downloader would append to what is kept.
            qWarning().noquote() << recordFailure;
            errorText += recordFailure + QLatin1Char('\n');
            m_recordUnwritten = true;
            return RunEnd::Ran;
        }
        // A stream that came whole and that a step in place wrote anew is
        // not asked of the server again: it is no part to go on from.
        if (StreamMarks::read(folder, m_downloadName).rewritten)
            environment.insert(QStringLiteral("TARNWICK_KEPT_WHOLE"), m_downloadName);
        else
            environment.remove(QStringLiteral("TARNWICK_KEPT_WHOLE"));
        SpawnedProcess process;
        process.setEndWithParent(true);
        m_outTail.clear();
        m_errTail.clear();
        // An attempt that was cut and resumed by the next does not count.
        m_errorSaid = false;
        m_harmlessError = false;
        m_stepErrorSaid = false;
        m_downloadedBytes = 0;
        m_rewritten = false;
        m_fragmentStatus = -1;
        m_pageGone = -1;
        m_steps.clear();
        m_leftOut = DownloadItem::LeftOut();
        StreamMarks::stepsBegun(folder);
        m_movedFile.clear();
        m_arrival = Arrival::Fine;
        m_arrivalStream.clear();
        // What the attempt finds kept goes on from it: no transfer of it
        // is one whole fetch.
        m_keptFiles.clear();
        m_keptSizes.clear();
        m_resumedAt.clear();
        // The launcher goes on from a part only where the site shows the
        // file its first transfer was told of, as its marks keep it.
        QJsonObject origins;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (f.size() <= 0 || !isMediaFile(f.fileName()))
                continue;
            m_keptFiles << f.fileName();
            m_keptSizes.insert(f.fileName(), f.size());
            const StreamMarks::Mark mark = StreamMarks::read(folder, f.fileName());
            QJsonObject kept = StreamMarks::originObject(mark.origin);
            // Seen whole as it is: nothing is added to it, nor asked.
            if (mark.state == StreamMarks::State::Whole && !mark.fragments)
                kept.insert(QStringLiteral("whole"), true);
            if (!kept.isEmpty())
                origins.insert(f.fileName(), kept);
        }
        environment.insert(QStringLiteral("TARNWICK_KEPT_ORIGINS"),
                           QString::fromUtf8(QJsonDocument(origins).toJson(QJsonDocument::Compact)));
        m_refusedStatus = -1;
        const qint64 attemptBegan = QDateTime::currentMSecsSinceEpoch();
        if (!process.start(program, args, environment.toStringList(), folder)) {
            qWarning().noquote() << process.errorString();
            noteStartFailure(process, DownloadItem::RunFailure::Program::Downloader);
            break;
        }
        qDebug() << "downloader started, group" << process.groupId();
        ran = true;
        endedHere = watch(process, errorText, exitCode);
        if (m_arrival == Arrival::FetchAgain && !fetchedAgain.contains(m_arrivalStream) && !m_stopRequested.load()) {
            // Once for each stream: what the second fetch brings whole is
            // the site's file. The streams that came whole and read stay.
            fetchedAgain << m_arrivalStream;
            dropDoubted(m_arrivalStream);
            m_streams.clear();
            m_partsDone = 0;
            m_secondStream = 0;
            m_completed = false;
            continue;
        }
        // A part that cannot be gone on from stays so however often it is
        // asked.
        if (m_arrival != Arrival::Fine || m_notContinued)
            break;
        if (m_downloadedBytes > 0)
            refusedLooks = 0;
        // A fragment of a signed stream refused as the stream itself is.
        const bool fragmentRefused = m_fragmentStatus == 401 || m_fragmentStatus == 403;
        if (fromEntry && (refusesEntry(m_refusedStatus) || fragmentRefused) && !m_completed
            && !m_stopRequested.load()) {
            // The site refused what the entry holds (a signed address that
            // expired, one taken back): the page as it is now says where the
            // video is. A look's own address refused takes one more look.
            if (refusedLooks >= kMaxRefusedLooks || looks >= kMaxLooks)
                break;
            ++refusedLooks;
            ++looks;
            qInfo() << "the site refused the entry's media with" << qMax(m_refusedStatus, m_fragmentStatus)
                    << "; the page is looked at afresh";
            // What the analysis kept was refused: a look the rows refused
            // about now share serves. A look's own address refused: one
            // taken after it.
            const qint64 notBefore =
                entryOfLook ? attemptBegan : QDateTime::currentMSecsSinceEpoch() - kLookShareMs;
            if (!takePageEntry(snapshot, folder, notBefore, errorText, exitCode))
                break;
            entryOfLook = true;
            continue;
        }
        if (exitCode == 3 && extra < kMaxExtraAttempts) {
            ++limit;
            ++extra;
        }
        // A part the site says is gone stays gone however often it is asked;
        // so does a page that is not there, or holds no video.
        if (m_fragmentStatus == 404 || m_fragmentStatus == 410 || m_pageGone >= 0)
            break;
        // A downloader ended by a signal not of ours (killed, crashed) was
        // cut short wherever it was, also in a step after its streams came.
        const bool crashed = !endedHere && exitCode == -1;
        m_lastCrashed = crashed;
        if (m_started && (!m_completed || crashed) && !m_stopRequested.load()) {
            ++attempts;
            if (attempts < limit)
                continue;
            // The last attempt ended so too; what it left is judged below.
            if (crashed)
                deliverKept();
        }
        break;
    }
    // The exit code tells whether the downloader's last attempt failed; a
    // refusal of extended attributes alone costs the media nothing.
    m_runError = ran && !endedHere && exitCode != 0 && !(m_harmlessError && !m_errorSaid && !m_stepErrorSaid);
    return RunEnd::Ran;
}

bool ItemDownloader::refusesEntry(int status)
{
    // A refusal of what was asked for; not a range the file has passed
    // (416, which the downloader takes itself) nor a "later" (429).
    return status >= 400 && status < 500 && status != 416 && status != 429 && status != 408;
}

bool ItemDownloader::takePageEntry(const DownloadItem& job, const QString& folder, qint64 notBefore,
                                   QString& errorText, int& exitCode)
{
    using Outcome = PageLooks::Found::Outcome;
    PageLooks alone;
    PageLooks& looks = m_looks ? *m_looks : alone;
    const auto stop = [this] { return m_stopRequested.load(); };
    const PageLooks::Found found = looks.find(PageLooks::rowOf(job), notBefore, stop);
    QByteArray entry = found.entry;
    switch (found.outcome) {
    case Outcome::Stopped:
        return false;
    case Outcome::Gone:
        m_entryGone = true;
        exitCode = 0;
        return false;
    case Outcome::Unsure: {
        // Where its addresses cannot tell, what came of it can: the look's
        // rows share what its files say of their lengths.
        const QVector<KeptBytes::Kept> streams = keptStreams(folder, job);
        const KeptBytes::Told told = found.lengths
                                         ? KeptBytes::tell(streams, found.could, *found.lengths, folder, job.url, stop)
                                         : KeptBytes::tell(streams, found.could, folder, job.url, stop);
        if (stop())
            return false;
        if (told.entry >= 0) {
            entry = found.could.at(told.entry);
            break;
        }
        exitCode = 0;
        // A row that kept only its own addresses knows its formats by the
        // look's numbers, which may name others now: none of them holding
        // its bytes says nothing of its video.
        if (told.noneIsIt && found.othersListed && !job.entryJson.isEmpty()) {
            qWarning() << "no video of the page holds the bytes that came of the row's";
            m_entryGone = true;
            return false;
        }
        qWarning() << "the page changed since it was analysed: no entry of it is certainly the row's video";
        m_entryUnsure = true;
        return false;
    }
    case Outcome::Failed:
        // As a run that could not load the page ends: in the downloader's
        // words, or as a downloader that could not be started.
        if (!found.started)
            noteStartFailure(found.startError, false, DownloadItem::RunFailure::Program::Downloader);
        // The site's word that the page is not there.
        if (found.status == 404 || found.status == 410)
            m_pageGone = found.status;
        errorText += found.words;
        exitCode = found.exitCode != 0 ? found.exitCode : 1;
        return false;
    case Outcome::Entry:
        break;
    }
    if (!hasChosenFormats(job, entry)) {
        qWarning() << "the page's entry of the row's video has no format at the chosen one's address";
        m_formatGone = true;
        exitCode = 0;
        return false;
    }
    return writePageEntry(folder, entry, errorText);
}

QVector<KeptBytes::Kept> ItemDownloader::keptStreams(const QString& folder, const DownloadItem& job)
{
    const DownloadMedia* chosen = job.chosenMedia();
    const bool byItsId = chosen && chosen->attachedFormatID.isEmpty() && m_formatAsked == chosen->formatID;
    QVector<KeptBytes::Kept> kept;
    if (folder.isEmpty())
        return kept;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString name = f.fileName();
        if (!isMediaFile(name) || f.size() < KeptBytes::kLeast)
            continue;
        const QString id = isMergeStream(name) ? name.section(QLatin1Char('.'), -2, -2).mid(1)
                           : name == m_downloadName && byItsId ? chosen->formatID
                                                              : QString();
        const StreamMarks::Mark mark = StreamMarks::read(folder, name);
        // A step in place wrote it anew: what it holds is not the site's.
        if (id.isEmpty() || mark.rewritten)
            continue;
        KeptBytes::Kept k{f.absoluteFilePath(), id, f.size(), mark.state == StreamMarks::State::Whole, mark.origin};
        // Every byte its transfer stated came: it is as long as its file.
        if (k.whole && !k.origin.known())
            k.origin.length = k.size;
        kept.append(k);
    }
    return kept;
}

bool ItemDownloader::hasChosenFormats(const DownloadItem& job, const QByteArray& entry)
{
    // Only the ids the analysed entry gave are known by their addresses; a
    // row without its entry asks as it always has.
    const DownloadMedia* chosen = job.chosenMedia();
    if (!chosen || job.entryJson.isEmpty())
        return true;
    const auto ids = [](const QByteArray& json) {
        QSet<QString> out;
        for (const QJsonValue& f : QJsonDocument::fromJson(json).object().value(QStringLiteral("formats")).toArray())
            out.insert(f.toObject().value(QStringLiteral("format_id")).toString());
        return out;
    };
    const QSet<QString> analysed = ids(job.entryJson);
    const QSet<QString> now = ids(entry);
    for (const QString& id : {chosen->formatID, chosen->attachedFormatID})
        if (!id.isEmpty() && analysed.contains(id) && !now.contains(id))
            return false;
    return true;
}

bool ItemDownloader::writePageEntry(const QString& folder, const QByteArray& entry, QString& errorText)
{
    // It holds the page's addresses, which may be signed for the user
    // alone; an account's cookies go by the downloader's own option.
    const QByteArray text =
        QJsonDocument(EntryMatch::withoutSecrets(QJsonDocument::fromJson(entry).object())).toJson(QJsonDocument::Compact);
    QString why;
    if (!AtomicWrite::writeFile(QDir(folder).filePath(DownloadCommand::kPageEntryFile), text, &why,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning().noquote() << "cannot write the page's entry:" << why;
        errorText += QStringLiteral("cannot write the page's entry: %1\n").arg(why);
        m_recordUnwritten = true;
        return false;
    }
    return true;
}

void ItemDownloader::runFfmpeg(QString& errorText, int& exitCode)
{
    QString folder, input, tarExt;
    {
        std::unique_lock l(m_jobLock);
        folder = m_job->tempFilePathSafe();
        const DownloadMedia* m = m_job->chosenMedia();
        const DownloadMedia entry = m ? *m : DownloadMedia();
        input = DownloadCommand::ffmpegInput(*m_job, entry);
        tarExt = entry.tarExt;
    }
    if (input.isEmpty()) {
        errorText += QStringLiteral("the live stream has no http(s) address\n");
        return;
    }
    if (folder.isEmpty()) {
        errorText += QStringLiteral("no temp folder\n");
        return;
    }
    const QString refusal = DownloadCommand::ffmpegProxyRefusal();
    if (!refusal.isEmpty()) {
        qWarning().noquote() << refusal;
        errorText += refusal + QLatin1Char('\n');
        return;
    }
    QProcessEnvironment env = DownloaderProgram::environment();
    const QStringList proxy = DownloadCommand::ffmpegProxyVariables();
    for (int i = 0; i + 1 < proxy.size(); i += 2)
        env.insert(proxy.at(i), proxy.at(i + 1));

    QStringList arguments = DownloadCommand::ffmpegArguments(input, tarExt);
    // Gone with the run; one a hard end leaves is in the program's own
    // user-only folder, which the next start empties.
    const QString privateFolder = PrivateRunFolder::path();
    QTemporaryFile list(QDir(privateFolder).filePath(QStringLiteral("tarnwick-input-XXXXXX.ffconcat")));
    if (!Secrets::userInfoOf(input).isEmpty()) {
        Secrets::rememberLoginOf(input);
        const QByteArray text = DownloadCommand::ffmpegInputList(input);
        if (privateFolder.isEmpty() || !list.open()
            || !list.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || list.write(text) != text.size() || !list.flush()) {
            errorText += QStringLiteral("cannot write ffmpeg's list of its input\n");
            return;
        }
        arguments = DownloadCommand::ffmpegListedArguments(list.fileName(), tarExt);
    }

    SpawnedProcess process;
    process.setEndWithParent(true);
    if (!process.start(DownloadCommand::ffmpegProgram(), arguments, env.toStringList(), folder)) {
        qWarning().noquote() << process.errorString();
        noteStartFailure(process, DownloadItem::RunFailure::Program::Ffmpeg);
        return;
    }
    watch(process, errorText, exitCode);
}

bool ItemDownloader::watch(SpawnedProcess& process, QString& errorText, int& exitCode)
{
    SpawnedProcess::Watch watch;
    watch.stepMs = kPollMs;
    // A stream that arrived cut ends the run before a step takes it further.
    watch.stop = [this] { return m_stopRequested.load() || m_arrival != Arrival::Fine || m_notContinued; };
    watch.output = [this, &errorText](const QByteArray& out, const QByteArray& err, bool last) {
        feedOutput(out, last);
        feedError(err, last, errorText);
    };
    watch.end = [this](SpawnedProcess& p) {
        qDebug() << "User cancled";
        endTree(p, m_live);
    };
    watch.restGraceMs = 500;
    m_process = &process;
    const bool stopped = process.run(watch) != SpawnedProcess::Ending::Itself;
    m_process = nullptr;
    exitCode = (!stopped && !process.crashed()) ? process.exitCode() : -1;
    return stopped;
}

void ItemDownloader::endTree(SpawnedProcess& process, bool live)
{
    if (live) {
        // ffmpeg closes its file properly on an interrupt; give it time.
        // While it waits for a source that has stalled, only a second
        // interrupt breaks that wait; what it recorded is on disk already.
        process.interruptTree();
        if (!process.waitStep(2000)) {
            process.interruptTree();
            process.waitStep(3000);
        }
        for (int i = 0; i < 50 && ProcessTree::groupAlive(process.groupId()); ++i)
            QThread::msleep(20);
    }
    process.terminateTree(1000);
}
