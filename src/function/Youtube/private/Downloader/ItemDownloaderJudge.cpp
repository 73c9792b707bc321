#include "function/Youtube/private/Downloader/ItemDownloader.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"
#include "shell/Secrets.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// The worker's judgement of what a run the downloader ended well made (the
// step's output against what it took of each stream that arrived, or a
// file of its own), an output kept for the next start, what the file is
// delivered without, and the steps' names.

namespace {

// What a step took of each input: a merge the first picture and the first
// sound of each (the downloader's merger maps them so), an extraction one
// sound, a step in place every stream.
QVector<MediaCheck::StreamLength> takenStreams(const QVector<QVector<MediaCheck::StreamLength>>& inputs, bool merge,
                                               bool extract)
{
    QVector<MediaCheck::StreamLength> taken;
    for (const QVector<MediaCheck::StreamLength>& in : inputs) {
        if (!merge && !extract) {
            taken += in;
            continue;
        }
        bool picture = false, sound = false;
        for (const MediaCheck::StreamLength& l : in) {
            if (l.video && !picture && !extract) {
                taken << l;
                picture = true;
            } else if (!l.video && !sound) {
                taken << l;
                sound = true;
            }
        }
        if (extract && sound)
            break;
    }
    return taken;
}

} // namespace

QVector<MediaCheck::StreamLength> ItemDownloader::expectedStreams(bool* known)
{
    bool merge = false, extract = false;
    for (const StepSeen& step : qAsConst(m_steps)) {
        merge = merge || isMergeStep(step.name);
        extract = extract || isExtractStep(step.name);
    }
    QVector<QVector<MediaCheck::StreamLength>> inputs;
    *known = false;
    for (const StreamSeen* seen : arrivedOnce()) {
        if (!seen->checked)
            return {};
        inputs << seen->check.streams;
    }
    *known = !inputs.isEmpty() && (merge || inputs.size() == 1);
    return *known ? takenStreams(inputs, merge, extract) : QVector<MediaCheck::StreamLength>();
}

QVector<const ItemDownloader::StreamSeen*> ItemDownloader::arrivedOnce() const
{
    QVector<const StreamSeen*> once;
    for (const StreamSeen& seen : m_streams) {
        if (!seen.media || !seen.arrived)
            continue;
        const auto same = std::find_if(once.begin(), once.end(),
                                       [&seen](const StreamSeen* s) { return s->name == seen.name; });
        if (same != once.end())
            once.erase(same);
        once << &seen;
    }
    return once;
}

bool ItemDownloader::stepInputsKept(const QString& folder, const QString& output)
{
    if (folder.isEmpty())
        return false;
    if (!stepInputs(folder, output).isEmpty())
        return true;
    qWarning() << "what the step read is gone with it; its output is kept, the only copy of what came:" << output;
    return false;
}

int ItemDownloader::confirmWhole()
{
    // A recording ends where it was stopped or where its source ended.
    if (m_live)
        return DownloadItem::DownloadSuccess;
    using Kind = DownloadItem::RunFailure::Kind;
    QStringList files;
    {
        std::unique_lock l(m_jobLock);
        files << m_job->tempFileNameSafe();
        const DownloadMedia* m = m_job->chosenMedia();
        const QString folder = m_job->tempFilePathSafe();
        for (int part = 2; m && part <= m_partCount; ++part)
            files << QDir(folder).filePath(QStringLiteral("temp_part%1.%2").arg(part).arg(m->tarExt));
    }
    const QString folder = ownFolder();
    const auto stop = [this] { return m_stopRequested.load(); };
    bool stepped = false, merge = false, extract = false;
    for (const StepSeen& step : qAsConst(m_steps)) {
        stepped = stepped || isRewritingStep(step.name);
        merge = merge || isMergeStep(step.name);
        extract = extract || isExtractStep(step.name);
    }
    const QString output = files.first();
    bool accepted = false;
    for (const StreamSeen& seen : qAsConst(m_streams))
        accepted = accepted || seen.accepted;

    // A step is judged by what it made of the streams that arrived, each
    // of which was judged as it came.
    QVector<MediaCheck::StreamLength> expected;
    bool known = false;
    if (m_partCount == 1 && stepped) {
        expected = expectedStreams(&known);
        if (!known) {
            // A launcher that waits for nothing: the downloader kept what
            // the step read, and each is judged now.
            const QStringList inputs = stepInputs(folder, output);
            QVector<QVector<MediaCheck::StreamLength>> read;
            for (const QString& name : inputs) {
                const MediaCheck::Result r =
                    MediaCheck::check(QDir(folder).filePath(name), 0, seenTransfer(folder, name), stop);
                if (m_stopRequested.load())
                    return DownloadItem::DownloadStopped;
                if (r.verdict == MediaCheck::Verdict::Unchecked) {
                    qWarning() << "a stream the step read could not be checked; it is taken as whole:" << name
                               << r.detail;
                    read.clear();
                    break;
                }
                if (MediaCheck::isCut(r.verdict)) {
                    qWarning() << "a stream the step read is not whole:" << name << r.detail;
                    m_cutFound = true;
                    m_failure.kind = r.verdict == MediaCheck::Verdict::Damaged ? Kind::Damaged : Kind::Cut;
                    m_failure.endsAt = r.endsAt;
                    m_failure.length = r.length;
                    // A cut one is gone on from; the step's output of it is
                    // made anew either way.
                    if (r.verdict == MediaCheck::Verdict::Damaged)
                        dropMedia();
                    else if (!folder.isEmpty() && QFile::remove(output))
                        qInfo() << "the step's output of a stream that is not whole removed:" << output;
                    return DownloadItem::DownloadInterrupted;
                }
                read << r.streams;
            }
            known = !read.isEmpty() && (merge || read.size() == 1);
            if (known)
                expected = takenStreams(read, merge, extract);
        }
    }
    if (known) {
        // Marked before the check, so that a hard end during it leaves the
        // output to be checked at the next start rather than thrown away.
        if (!folder.isEmpty() && m_partCount == 1)
            StreamMarks::finished(folder, QFileInfo(output).fileName(), false, expected);
        const MediaCheck::Result r = MediaCheck::checkStep(output, expected, stop);
        if (m_stopRequested.load()) {
            m_checkCutShort = true;
            m_pendingExpected = expected;
            return DownloadItem::DownloadStopped;
        }
        if (r.verdict == MediaCheck::Verdict::Unchecked) {
            qWarning() << "the step's output could not be checked; it is taken as whole:" << output << r.detail;
        } else if (MediaCheck::isCut(r.verdict) && accepted) {
            qWarning() << "the step's output of the site's damaged file is delivered as it is:" << output << r.detail;
        } else if (MediaCheck::isCut(r.verdict)) {
            qWarning() << "the step's output does not hold what it read:" << output << r.detail;
            m_cutFound = true;
            m_failure.kind = Kind::Cut;
            m_failure.endsAt = r.endsAt;
            m_failure.length = r.length;
            StreamMarks::forgetFinished(folder);
            refuseOutput(folder, output);
            return DownloadItem::DownloadInterrupted;
        }
        return DownloadItem::DownloadSuccess;
    }

    // Each file is a download of its own: judged as it arrived, or now
    // when it was found in place or a step wrote it anew.
    const qint64 analysed = m_partCount == 1 ? m_mediaDuration : 0;
    for (const QString& file : qAsConst(files)) {
        if (!isMediaFile(file) || !QFileInfo(file).isFile())
            continue;
        bool judged = false;
        for (const StreamSeen& seen : qAsConst(m_streams))
            judged = judged || (seen.name == QFileInfo(file).fileName() && seen.arrived && seen.checked);
        if (judged && !stepped)
            continue;
        MediaCheck::Transfer transfer = seenTransfer(folder, QFileInfo(file).fileName());
        transfer.rewritten = stepped;
        // A step's copy: the download it was made of is gone.
        const bool output = stepped && file == files.first() && m_partCount == 1 && !folder.isEmpty();
        if (output)
            StreamMarks::finished(folder, QFileInfo(file).fileName(), false);
        const MediaCheck::Result r = MediaCheck::check(file, analysed, transfer, stop);
        if (m_stopRequested.load()) {
            m_checkCutShort = m_partCount == 1;
            return DownloadItem::DownloadStopped;
        }
        if (r.verdict == MediaCheck::Verdict::Unchecked) {
            qWarning() << "the finished file could not be checked; it is taken as whole:" << file << r.detail;
            continue;
        }
        if (!MediaCheck::isCut(r.verdict) || accepted)
            continue;
        if (output)
            StreamMarks::forgetFinished(folder);
        qWarning() << "the downloader called the file finished, but it is not whole:" << file << r.detail;
        m_cutFound = true;
        if (r.verdict == MediaCheck::Verdict::Damaged) {
            // Every byte came and still it does not read: going on from it
            // cannot mend it.
            m_failure.kind = Kind::Damaged;
            dropMedia();
            return DownloadItem::DownloadInterrupted;
        }
        m_failure.kind = Kind::Cut;
        m_failure.endsAt = r.endsAt;
        m_failure.length = r.length;
        // A step's copy is no beginning of the media that a next run could
        // go on from: it fetches the media again, and the copy, all that is
        // left of what came, is set aside.
        if (output)
            refuseOutput(folder, file);
        else if (stepped && !folder.isEmpty() && QFile::remove(file))
            qInfo() << "the cut copy of a step after the download removed:" << file;
        return DownloadItem::DownloadInterrupted;
    }
    return DownloadItem::DownloadSuccess;
}

void ItemDownloader::refuseOutput(const QString& folder, const QString& output)
{
    // A merge or an extraction removed what it read, and a step in place
    // replaced it: the output is what is left of what came, kept out of the
    // way of the next run.
    if (stepInputsKept(folder, output)) {
        if (QFile::remove(output))
            qInfo() << "the refused output of a step removed:" << output;
    } else if (!folder.isEmpty()) {
        setAside(folder, output);
    }
}

void ItemDownloader::setAside(const QString& folder, const QString& output)
{
    // Under the output's own name the downloader would take it as done at
    // the next start, and the program as an output left before its check.
    QDir dir(folder);
    const QString name = QStringLiteral("refused.") + QFileInfo(output).suffix();
    const QString aside = dir.filePath(name);
    if (QFileInfo::exists(aside) && !dir.remove(name))
        qWarning() << "an earlier refused output could not be replaced:" << aside;
    if (!QFile::rename(output, aside)) {
        qWarning() << "the refused output could not be set aside:" << output;
        return;
    }
    if (!StreamMarks::refused(folder, name))
        qWarning() << "the refused output could not be marked so in" << folder;
    qInfo() << "the refused output is kept aside, the only copy of what came:" << aside;
}

QStringList ItemDownloader::stepInputs(const QString& folder, const QString& output)
{
    if (folder.isEmpty() || m_downloadName.isEmpty())
        return {};
    const QString outputName = QFileInfo(output).fileName();
    const QString stem = QFileInfo(m_downloadName).completeBaseName() + QLatin1Char('.');
    const QDir dir(folder);
    QStringList streams;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.startsWith(stem) && isMediaFile(name) && isMergeStream(name) && QFileInfo(dir.filePath(name)).size() > 0)
            streams.append(name);
    // In the order they were fetched, which is the order the merge takes.
    std::stable_sort(streams.begin(), streams.end(), [this](const QString& a, const QString& b) {
        auto at = [this](const QString& name) {
            for (int i = 0; i < m_streams.size(); ++i)
                if (m_streams.at(i).name == name)
                    return i;
            return int(m_streams.size());
        };
        return at(a) < at(b);
    });
    if (!streams.isEmpty())
        return streams;
    // An extraction into another file took its sound from the download.
    if (outputName != m_downloadName && QFileInfo(dir.filePath(m_downloadName)).size() > 0)
        return {m_downloadName};
    return {};
}

MediaCheck::Transfer ItemDownloader::seenTransfer(const QString& folder, const QString& name)
{
    MediaCheck::Transfer t;
    for (int i = int(m_streams.size()) - 1; i >= 0; --i) {
        const StreamSeen& seen = m_streams.at(i);
        if (seen.name != name)
            continue;
        // A kept stream announced again brought nothing new: its mark
        // tells how it came.
        if (seen.arrived && !seen.kept) {
            t.complete = seen.stated && !seen.fragments;
            return t;
        }
        break;
    }
    const StreamMarks::Mark mark = StreamMarks::read(folder, name);
    t.complete = mark.state == StreamMarks::State::Whole && mark.stated;
    return t;
}

void ItemDownloader::markKept(bool checked, const QVector<MediaCheck::StreamLength>& expected)
{
    QString name;
    {
        std::unique_lock l(m_jobLock);
        name = QFileInfo(m_job->tempFileNameSafe()).fileName();
    }
    const QString folder = ownFolder();
    if (m_partCount != 1 || folder.isEmpty() || name.isEmpty())
        return;
    if (!StreamMarks::finished(folder, name, checked, expected))
        qWarning() << "the output kept for the next run could not be marked so in" << folder;
}

QString ItemDownloader::ownFolder()
{
    return withJob([](DownloadItem& j) { return j.ownsTempFolder() ? j.tempFilePathSafe() : QString(); });
}

bool ItemDownloader::keptWholeOutput()
{
    const QString folder = ownFolder();
    if (folder.isEmpty() || m_partCount != 1)
        return false;
    StreamMarks::Finished mark = StreamMarks::readFinished(folder);
    if (mark.name.isEmpty() && m_merged) {
        // The downloader never fetches a merge's output under its own name:
        // alone in the folder, it is what the merge made, and all that is
        // left of what came.
        const QString output = withJob([](DownloadItem& j) { return QFileInfo(j.tempFileNameSafe()).fileName(); });
        const QString stem = QFileInfo(output).completeBaseName() + QLatin1Char('.');
        bool inputs = false;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            inputs = inputs || (name.startsWith(stem) && isMediaFile(name) && isMergeStream(name));
        if (!output.isEmpty() && !inputs && QFileInfo(QDir(folder).filePath(output)).size() > 0) {
            qInfo() << "a merge's output was left before its check; it is checked now:" << output;
            mark.name = output;
            mark.checked = false;
        }
    }
    const QString name = mark.name;
    if (name.isEmpty())
        return false;
    const QString suffix = QFileInfo(name).suffix();
    if (name != QStringLiteral("temp.") + suffix)
        return false;
    if (!mark.checked) {
        // The downloader had ended well when a stop cut the check short:
        // the check is done now, without asking the server again.
        const QString path = QDir(folder).filePath(name);
        const auto stop = [this] { return m_stopRequested.load(); };
        const MediaCheck::Result r = mark.expected.isEmpty()
                                         ? MediaCheck::check(path, m_mediaDuration, MediaCheck::Transfer(), stop)
                                         : MediaCheck::checkStep(path, mark.expected, stop);
        if (m_stopRequested.load())
            return false;
        if (MediaCheck::isCut(r.verdict)) {
            qWarning() << "the output kept unchecked is not whole; it is made again:" << path << r.detail;
            StreamMarks::forgetFinished(folder);
            refuseOutput(folder, path);
            return false;
        }
    }
    withJob([&suffix](DownloadItem& j) {
        if (QFileInfo(j.tempFileNameSafe()).fileName() != QStringLiteral("temp.") + suffix)
            j.setTempFileExt(suffix);
        j.setStarted();
    });
    m_started = true;
    m_completed = true;
    leaveOutWhatDidNotRun(folder);
    return true;
}

void ItemDownloader::leaveOutWhatDidNotRun(const QString& folder)
{
    using Why = DownloadItem::LeftOut::Why;
    const StreamMarks::Steps steps = StreamMarks::readSteps(folder);
    // A folder an older version kept tells nothing of its steps.
    if (!steps.known)
        return;
    for (auto it = steps.leftOut.cbegin(); it != steps.leftOut.cend(); ++it)
        leaveOut(it.key(), markedWhy(it.value()));
    for (auto it = steps.subtitleLanguages.cbegin(); it != steps.subtitleLanguages.cend(); ++it)
        leaveOutLanguage(it.key(), markedWhy(it.value()));
    DownloadItem snapshot;
    {
        std::unique_lock l(m_jobLock);
        snapshot = *m_job;
    }
    const DownloadMedia* chosen = snapshot.chosenMedia();
    if (!chosen)
        return;
    const QStringList asked = DownloadCommand::downloadOptions(snapshot, *chosen, QString()).addingSteps;
    for (const QString& step : asked) {
        if (steps.finished.contains(step) || !hadSomethingToAdd(folder, step))
            continue;
        qWarning() << "the output was left before this step had run; it is delivered without it:" << step;
        leaveOut(step, Why::CutShort);
    }
}

QStringList ItemDownloader::siteFiles(const QString& folder, const QString& step)
{
    const bool picture = step == QLatin1String("EmbedThumbnail");
    const bool subtitles = step == QLatin1String("EmbedSubtitle") || step == QLatin1String("SubtitlesConvertor");
    if (folder.isEmpty() || (!picture && !subtitles))
        return {};
    // The files ffmpeg reads for the step; a subtitle of another format
    // (TTML, JSON) the downloader reads itself.
    static const QStringList kPictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("webp"), QStringLiteral("gif"), QStringLiteral("bmp")};
    static const QStringList kSubtitles = {QStringLiteral("vtt"), QStringLiteral("srt"), QStringLiteral("ass"),
                                           QStringLiteral("ssa")};
    // Named after the template, as every file the downloader writes.
    const QString stem = QStringLiteral("temp.");
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.startsWith(stem) && (picture ? kPictures : kSubtitles).contains(QFileInfo(name).suffix().toLower()))
            files << dir.filePath(name);
    return files;
}

bool ItemDownloader::hadSomethingToAdd(const QString& folder, const QString& step)
{
    // The downloader always has a title; the step of a site's file has
    // nothing to put in without the file.
    return step == QLatin1String("Metadata") || !siteFiles(folder, step).isEmpty();
}

void ItemDownloader::readSiteFiles(const QString& step)
{
    // Set only for a folder this program made for the job.
    const QString folder = m_marksFolder;
    const bool picture = step == QLatin1String("EmbedThumbnail");
    const QString leftOutStep = picture ? QStringLiteral("EmbedThumbnail") : QStringLiteral("EmbedSubtitle");
    for (const QString& path : siteFiles(folder, step)) {
        const QFileInfo file(path);
        const QString name = file.fileName();
        // An empty answer is a file the site did not send.
        const bool sent = file.size() > 0;
        QString detail;
        const MediaCheck::SiteFile r = !sent ? MediaCheck::SiteFile::DoesNotRead
                                             : MediaCheck::siteFileReads(file.filePath(), picture, &detail,
                                                                         [this] { return m_stopRequested.load(); });
        if (r != MediaCheck::SiteFile::DoesNotRead)
            continue;
        if (!QFile::remove(file.filePath()))
            continue;
        qWarning() << "the site's file for" << leftOutStep << (sent ? "does not read" : "is empty")
                   << "; it is left out:" << name << detail;
        // The downloader names a subtitle file "temp.<language>.<format>";
        // one not named so is only said not to read.
        const QString language = picture ? QString() : name.section(QLatin1Char('.'), 1, -2);
        const auto why = sent || (!picture && language.isEmpty()) ? DownloadItem::LeftOut::Why::SiteFile
                                                                   : DownloadItem::LeftOut::Why::NotSent;
        if (!language.isEmpty()) {
            leaveOutLanguage(language, why);
            StreamMarks::subtitleLeftOut(folder, language, markWord(why));
        } else {
            leaveOut(leftOutStep, why);
            StreamMarks::stepLeftOut(folder, leftOutStep, markWord(why));
        }
    }
}

void ItemDownloader::siteFileNotSent(const QString& what, const QString& language)
{
    using Why = DownloadItem::LeftOut::Why;
    if (what == QLatin1String("subtitle") && !language.isEmpty()) {
        qWarning() << "the site did not send the subtitles it lists; they are left out:" << language;
        leaveOutLanguage(language, Why::NotSent);
        if (!m_marksFolder.isEmpty())
            StreamMarks::subtitleLeftOut(m_marksFolder, language, markWord(Why::NotSent));
    } else if (what == QLatin1String("thumbnail")) {
        qWarning() << "the site did not send the cover it lists; it is left out";
        leaveOut(QStringLiteral("EmbedThumbnail"), Why::NotSent);
        if (!m_marksFolder.isEmpty())
            StreamMarks::stepLeftOut(m_marksFolder, QStringLiteral("EmbedThumbnail"), markWord(Why::NotSent));
    }
}

void ItemDownloader::leaveOutLanguage(const QString& language, DownloadItem::LeftOut::Why why)
{
    if (!m_leftOut.subtitleLanguages.contains(language))
        m_leftOut.subtitleLanguages.insert(language, why);
}

QString ItemDownloader::markWord(DownloadItem::LeftOut::Why why)
{
    using Why = DownloadItem::LeftOut::Why;
    switch (why) {
    case Why::SiteFile:
        return QStringLiteral("site");
    case Why::NotSent:
        return QStringLiteral("sent");
    case Why::Interrupted:
        return QStringLiteral("interrupted");
    default:
        return QStringLiteral("failed");
    }
}

DownloadItem::LeftOut::Why ItemDownloader::markedWhy(const QString& word)
{
    using Why = DownloadItem::LeftOut::Why;
    if (word == QLatin1String("site"))
        return Why::SiteFile;
    if (word == QLatin1String("sent"))
        return Why::NotSent;
    if (word == QLatin1String("interrupted"))
        return Why::Interrupted;
    return Why::Failed;
}

void ItemDownloader::leaveOut(const QString& step, DownloadItem::LeftOut::Why why)
{
    using Why = DownloadItem::LeftOut::Why;
    Why* what = step == QLatin1String("EmbedSubtitle")    ? &m_leftOut.subtitles
                : step == QLatin1String("EmbedThumbnail") ? &m_leftOut.thumbnail
                : step == QLatin1String("Metadata")       ? &m_leftOut.metadata
                                                          : nullptr;
    if (what && *what == Why::None)
        *what = why;
}

void ItemDownloader::leaveOutUnfinished(DownloadItem::LeftOut::Why why)
{
    using Why = DownloadItem::LeftOut::Why;
    for (const QString& step : qAsConst(m_askedSteps)) {
        bool finished = false, signalled = false;
        for (const StepSeen& seen : qAsConst(m_steps)) {
            finished = finished || (seen.name == step && seen.finished);
            signalled = signalled || (seen.name == step && !seen.finished && seen.signalled);
        }
        if (finished || !hadSomethingToAdd(m_marksFolder, step))
            continue;
        // A kill or a crash of its tool, not what it read, ended the step.
        const Why said = why == Why::Failed && signalled ? Why::Interrupted : why;
        leaveOut(step, said);
        // A cut-short step is told by the steps that finished; a failed one
        // is kept for a start that finds the output before its check.
        if (said != Why::CutShort && !m_marksFolder.isEmpty())
            StreamMarks::stepLeftOut(m_marksFolder, step, markWord(said));
    }
}

bool ItemDownloader::isMergeStep(const QString& step)
{
    return step == QLatin1String("Merger");
}

bool ItemDownloader::isExtractStep(const QString& step)
{
    return step == QLatin1String("ExtractAudio");
}

bool ItemDownloader::isAddingStep(const QString& step)
{
    return step == QLatin1String("Metadata") || step == QLatin1String("EmbedThumbnail")
           || step == QLatin1String("EmbedSubtitle");
}

bool ItemDownloader::isRewritingStep(const QString& step)
{
    static const QStringList kInPlaceOnly = {QStringLiteral("MoveFiles"), QStringLiteral("XAttrMetadata"),
                                             QStringLiteral("SubtitlesConvertor"), QStringLiteral("ThumbnailsConvertor"),
                                             QStringLiteral("Exec")};
    return !step.isEmpty() && !kInPlaceOnly.contains(step);
}

DownloadItem::RunFailure::Step ItemDownloader::stepKind(const QString& step)
{
    using Step = DownloadItem::RunFailure::Step;
    if (isMergeStep(step))
        return Step::Merge;
    if (isExtractStep(step))
        return Step::ExtractAudio;
    if (step == QLatin1String("Metadata"))
        return Step::Metadata;
    if (step == QLatin1String("EmbedThumbnail"))
        return Step::Thumbnail;
    if (step == QLatin1String("EmbedSubtitle"))
        return Step::Subtitles;
    return Step::Other;
}

QString ItemDownloader::stepWords(const QString& errorText)
{
    QString words;
    const QVector<QStringRef> lines = errorText.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QStringRef& line : lines) {
        QString text = line.trimmed().toString();
        const ErrorLine kind = errorLine(text);
        if (kind != ErrorLine::StepError && kind != ErrorLine::Error)
            continue;
        // The downloader puts the tool's last line behind "ERROR:", and
        // "Postprocessing:" before it when the run ends there.
        text = text.mid(int(qstrlen("ERROR:"))).trimmed();
        if (text.startsWith(QLatin1String("Postprocessing:")))
            text = text.mid(int(qstrlen("Postprocessing:"))).trimmed();
        words = text;
    }
    // Said by the step's tool of a file whose name, or of an address that,
    // may hold the page's login; shown in a list, so kept short.
    words = Secrets::textWithoutSecrets(words);
    if (words.size() > 160)
        words = words.left(159) + QChar(0x2026);
    return words;
}
