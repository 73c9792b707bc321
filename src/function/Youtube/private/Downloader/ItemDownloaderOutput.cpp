#include "function/Youtube/private/Downloader/ItemDownloader.h"

#include "function/Youtube/private/Downloader/StreamMarks.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <utility>

// The worker's readers of the downloader's and ffmpeg's output: progress,
// the names of what is written, and what the lines say of the media.

namespace {

// Built before main, as the worker's other constant patterns.
//
// Each is matched where the downloader or ffmpeg writes it: from the start
// of the line, with the program's own fixed words. Lines also carry a
// site's text (a playlist's title, a video's id, ffmpeg's dump of a
// stream's tags), which must never be taken for them.

// ffmpeg's statistics line: "frame=  25 ... time=00:01:02.50 bitrate=...",
// or "size=..." for sound alone.
const QRegularExpression kFfmpegTime(QStringLiteral(
    "^\\s*(?:frame|size)=.*\\stime=\\s*(\\d{2,}):([0-5]\\d):([0-5]\\d)(?:\\.\\d+)?(?=\\s|$)"));

// The steps after the download that write the media anew and put the copy
// in its place ("[Metadata] Adding metadata to ...").
const QRegularExpression kRewritingStep(QStringLiteral(
    "^\\[(?:Metadata|Merger|ExtractAudio|EmbedThumbnail|EmbedSubtitle|VideoRemuxer|VideoConvertor|ModifyChapters|Fixup\\w*)\\] "));
// "[EmbedSubtitle] There aren't any subtitles to embed".
const QRegularExpression kNothingToDo(QStringLiteral("^\\[\\w+\\] There aren't any "));

const QRegularExpression kDestination(QStringLiteral("^\\[download\\] Destination: (.+)$"));
// Every name the downloader writes is one of ours, "temp.*".
const QRegularExpression kAlreadyDownloaded(QStringLiteral("^\\[download\\] (temp\\.[^/]*) has already been downloaded$"));
const QRegularExpression kResuming(QStringLiteral("^\\[download\\] Resuming download at byte \\d+"));
const QRegularExpression kMerging(QStringLiteral("^\\[Merger\\] Merging formats into \"?(.*?)\"?$"));
// "[hlsnative] Total fragments: 6", before the download is named.
const QRegularExpression kTotalFragments(QStringLiteral("^\\[\\w+\\] Total fragments: "));

// The end of one download: "[download] 100% of ~  92.68KiB in 00:00:00"
// ("100.0%" is a progress line that may come before it), and the units of
// its size, each 1024 times the one before.
const QRegularExpression kDownloadEnded(QStringLiteral("^\\[download\\]\\s+100%(?:\\s|$)"));
const QRegularExpression kDownloadedSize(
    QStringLiteral("^\\[download\\]\\s+100(?:\\.0+)?% of ~?\\s*([0-9.]+)\\s*(B|KiB|MiB|GiB|TiB)\\b"));
const QStringList kSizeUnits = {QStringLiteral("B"), QStringLiteral("KiB"), QStringLiteral("MiB"), QStringLiteral("GiB"),
                                QStringLiteral("TiB")};
// A progress line: "[download]  50.0% of ...".
const QRegularExpression kProgress(QStringLiteral("^\\[download\\]\\s+([^\\s%]+)%"));

// A media download's progress with the length the server gave, and one
// without (bytes only, or a guessed total of fragments): "[download]  50.0%
// of  229.63KiB at ...", "[download]  127.00KiB at ...", "... of ~  1.20MiB".
const QRegularExpression kLengthGiven(QStringLiteral("^\\[download\\]\\s+[0-9.]+% of\\s+[0-9.]+(?:B|KiB|MiB|GiB|TiB) at\\b"));
const QRegularExpression kLengthUnknown(
    QStringLiteral("^\\[download\\]\\s+(?:[0-9.]+(?:B|KiB|MiB|GiB|TiB) at\\b|[0-9.]+% of ~)"));

// A fragment the server no longer has, which the downloader goes past:
// "[download] fragment not found; Skipping fragment 3 ...".
const QRegularExpression kSkippedFragment(
    QStringLiteral("^\\[download\\](?: fragment not found;)? Skipping fragment \\d+ \\.\\.\\.$"));

// An extractor's lines before the download: "[youtube] abc: Downloading
// webpage". Never the downloader's own ("[download] Downloading playlist:
// <title>").
const QRegularExpression kPreparing(QStringLiteral(
    "^\\[(?!download\\])[\\w:-]+\\] (?:[^\\s:]+: )?(?:Downloading login page|Looking up account info|Logging in|"
    "Checking cookie|Downloading webpage|Extracting video information)"),
    QRegularExpression::CaseInsensitiveOption);

// A progress status is written after a CR and ends with none: the
// downloader's next line follows it at once ("... (frag 2/4)[download]
// fragment not found; ..."). A status holds numbers only, never a bracket.
const QRegularExpression kGluedProgress(QStringLiteral(
    "^(\\[download\\]\\s+(?:[0-9.]+(?:%|B|KiB|MiB|GiB|TiB)|Unknown|N/A)[^\\[]*)(\\[.*)$"));

// Each of the downloader's lines in one piece of its output, in order.
template <typename F>
void eachLine(const QString& piece, F line)
{
    QString rest = piece;
    for (;;) {
        const QRegularExpressionMatch m = kGluedProgress.match(rest);
        if (!m.hasMatch()) {
            line(rest);
            return;
        }
        line(m.captured(1));
        rest = m.captured(2);
    }
}

// Splits at CR and LF; complete pieces go to line, the unfinished rest stays
// in tail. final: the rest is a line too.
template <typename F>
void splitLines(QByteArray& tail, const QByteArray& bytes, bool final, F line)
{
    tail += bytes;
    int start = 0;
    for (int i = 0; i < tail.size(); ++i) {
        const char c = tail.at(i);
        if (c == '\n' || c == '\r') {
            if (i > start)
                line(tail.mid(start, i - start));
            start = i + 1;
        }
    }
    tail.remove(0, start);
    if (final) {
        if (!tail.isEmpty())
            line(tail);
        tail.clear();
    }
}

} // namespace

void ItemDownloader::analyseOutput(const QString& text)
{
    const QStringList pieces = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        const QStringList lines = piece.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            eachLine(line, [this](const QString& l) { analyseOutputLine(l); });
    }
}

void ItemDownloader::feedOutput(const QByteArray& bytes, bool final)
{
    splitLines(m_outTail, bytes, final, [this](const QByteArray& line) {
        eachLine(QString::fromUtf8(line), [this](const QString& l) { analyseOutputLine(l); });
    });
}

void ItemDownloader::feedError(const QByteArray& bytes, bool final, QString& errorText)
{
    splitLines(m_errTail, bytes, final, [this, &errorText](const QByteArray& raw) {
        QString line = QString::fromUtf8(raw);
        if (parseFfmpegTime(line))
            return;
        switch (errorLine(line)) {
        case ErrorLine::Error:
            m_errorSaid = true;
            // The stream then fetched is not seen whole.
            if (!m_streams.isEmpty() && !m_streams.last().arrived)
                m_streams.last().error = true;
            break;
        case ErrorLine::StepError:
            m_stepErrorSaid = true;
            break;
        case ErrorLine::Harmless:
            m_harmlessError = true;
            break;
        case ErrorLine::None:
            break;
        }
        errorText += line + QLatin1Char('\n');
        // A recording of hours writes a line for every segment: keep the
        // latest part, where the reason of an end stands.
        if (errorText.size() > kMaxErrorText)
            errorText.remove(0, errorText.size() - kMaxErrorText / 2);
    });
}

void ItemDownloader::showProgress(int v)
{
    // More parts may end than the job was told of: a percentage stays one.
    v = qMin(v, 100);
    const int shown = v == 100 ? 99 : v;
    if (shown >= m_lastProgress) {
        m_lastProgress = shown;
        withJob([shown](DownloadItem& j) { j.setProgress(shown); });
    }
}

void ItemDownloader::streamStarted(const QString& name)
{
    StreamSeen seen;
    seen.name = name;
    seen.fragments = std::exchange(m_nextFragments, false);
    m_streams.append(seen);
    if (!m_marksFolder.isEmpty())
        StreamMarks::fetching(m_marksFolder, name, seen.fragments);
}

void ItemDownloader::streamArrived(const QString& name, bool resumed)
{
    if (m_streams.isEmpty() || m_streams.last().name != name) {
        // Found in place: only an ask from its end tells of its length.
        StreamSeen seen;
        seen.name = name;
        m_streams.append(seen);
        if (!resumed)
            return;
        m_streams.last().lengthGiven = true;
    }
    StreamSeen& seen = m_streams.last();
    seen.arrived = true;
    if (seen.skipped || seen.error || m_marksFolder.isEmpty())
        return;
    // Every stated byte, or every fragment, came and nothing went wrong:
    // seen whole, as the file is now.
    const bool stated = seen.lengthGiven && !seen.lengthUnknown && !seen.fragments;
    if (stated || seen.fragments)
        StreamMarks::whole(m_marksFolder, name, seen.fragments, stated);
}

void ItemDownloader::analyseOutputLine(const QString& line)
{
    int v = 0;

    const QRegularExpressionMatch dest = kDestination.match(line);
    if (dest.hasMatch()) {
        const QString path = dest.captured(1).simplified();
        m_destIsMedia = isMediaFile(path);
        m_resuming = false;
        // A subtitle or thumbnail file says nothing of the media's name.
        if (m_destIsMedia) {
            const QFileInfo fi(path);
            withJob([&fi](DownloadItem& j) { j.setDestination(fi.baseName(), fi.suffix()); });
            streamStarted(fi.fileName());
        } else {
            m_nextFragments = false;
        }
    }
    if (kTotalFragments.match(line).hasMatch())
        m_nextFragments = true;
    if (kRewritingStep.match(line).hasMatch() && !kNothingToDo.match(line).hasMatch())
        m_rewritten = true;
    StreamSeen* current = m_destIsMedia && !m_streams.isEmpty() && !m_streams.last().arrived ? &m_streams.last() : nullptr;
    if (m_destIsMedia && kLengthGiven.match(line).hasMatch()) {
        m_lengthGiven = true;
        if (current)
            current->lengthGiven = true;
    } else if (m_destIsMedia && kLengthUnknown.match(line).hasMatch()) {
        m_lengthUnknown = true;
        if (current)
            current->lengthUnknown = true;
    }
    if (kResuming.match(line).hasMatch())
        m_resuming = true;
    if (m_destIsMedia && kSkippedFragment.match(line).hasMatch()) {
        m_fragmentSkipped = true;
        if (!m_streams.isEmpty()) {
            m_streams.last().skipped = true;
            // Whatever ends this run, the hole stays known.
            if (!m_marksFolder.isEmpty())
                StreamMarks::holed(m_marksFolder, m_streams.last().name);
        }
    }
    const QRegularExpressionMatch merger = kMerging.match(line);
    if (merger.hasMatch())
        m_mergedFile = merger.captured(1);

    const bool download = line.startsWith(QLatin1String("[download]"));
    const QRegularExpressionMatch already = kAlreadyDownloaded.match(line);
    if (kPreparing.match(line).hasMatch()) {
        v = m_lastProgress + 1;
        if (v == 100)
            m_completed = true;
    } else if (already.hasMatch() || kDownloadEnded.match(line).hasMatch()) {
        bool media = m_destIsMedia;
        bool whole = false;
        QString name = current ? current->name : QString();
        if (already.hasMatch()) {
            name = QFileInfo(already.captured(1).trimmed()).fileName();
            media = isMediaFile(name);
            // The merged file itself (not one of its ".f<id>." streams):
            // nothing is left to fetch.
            whole = media && !isMergeStream(name);
            // Asked to resume at its end, the server gave the length of what
            // is kept; without that ask nothing was fetched in this run.
            if (media && m_resuming)
                m_lengthGiven = true;
            else if (media)
                m_lengthUnknown = true;
        }
        if (!media)
            return;      // a subtitle or thumbnail has ended, not a stream
        if (!name.isEmpty() && !whole)
            streamArrived(name, already.hasMatch() && m_resuming);
        const QRegularExpressionMatch size = kDownloadedSize.match(line);
        if (size.hasMatch()) {
            const double bytes = size.captured(1).toDouble() * std::pow(1024.0, kSizeUnits.indexOf(size.captured(2)));
            if (std::isfinite(bytes) && bytes < 1e18)
                m_downloadedBytes += qint64(bytes);
        }
        {
            // An ended stream proves data came, however fast it was.
            m_started = true;
            withJob([](DownloadItem& j) { j.setStarted(); });
            if (m_merged) {
                if (whole || m_secondStream == 1)
                    m_completed = true;
                else
                    m_secondStream = 1;
            } else {
                ++m_partsDone;
                if (whole || m_partsDone >= m_partCount)
                    m_completed = true;
            }
        }
    } else if (download) {
        if (!m_destIsMedia)
            return;      // a subtitle's progress is not the media's
        int p = 0;
        const QRegularExpressionMatch progress = kProgress.match(line);
        if (progress.hasMatch()) {
            bool ok = false;
            const double f = progress.captured(1).toDouble(&ok);
            // "nan%" and "inf%" read as numbers too; a percentage is 0 to 100.
            if (ok && std::isfinite(f))
                p = int(qBound(0.0, f, 100.0));
        }
        if (p > 0) {
            m_started = true;
            withJob([](DownloadItem& j) { j.setStarted(); });
        }
        if (m_merged) {
            v = m_secondStream == 0 ? int(p * 0.67) : 67 + int(p * 0.33);
        } else {
            const float n = float(m_partCount);
            v = int(float(int(float(p) * (1.0f / n))) + float(m_partsDone) / n * 100.0f);
        }
        if (v == 100)
            m_completed = true;
    } else {
        qDebug().noquote() << line;
        return;
    }
    showProgress(v);
}

bool ItemDownloader::parseFfmpegTime(QString& text)
{
    const QRegularExpressionMatch m = kFfmpegTime.match(text);
    if (!m.hasMatch())
        return false;
    const qint64 total = m_live ? m_recordSeconds : m_mediaDuration;
    m_started = true;
    m_completed = true;
    withJob([](DownloadItem& j) { j.setStarted(); });
    // Hours beyond what any recording reaches (or beyond 64 bits) are cut,
    // so the seconds and the percentage below stay within their types.
    constexpr qint64 kMaxSeconds = std::numeric_limits<int>::max();
    bool hoursOk = false;
    qint64 hours = m.captured(1).toLongLong(&hoursOk);
    if (!hoursOk || hours > kMaxSeconds / 3600)
        hours = kMaxSeconds / 3600;
    const qint64 s = qMin(kMaxSeconds, hours * 3600 + m.captured(2).toLongLong() * 60 + m.captured(3).toLongLong());
    if (total == 0) {
        withJob([](DownloadItem& j) { j.setProgress(-1); });
    } else if (total < 0) {
        withJob([s](DownloadItem& j) { j.setProgress(int(s)); });
    } else {
        const int v = int(qMin<qint64>(s * 100 / total, 99));
        if (v >= m_lastProgress) {
            m_lastProgress = v;
            withJob([v](DownloadItem& j) { j.setProgress(v); });
        }
    }
    if (total > 0 && s >= total && m_live)
        m_stopRequested.store(true);
    text.clear();
    return true;
}
