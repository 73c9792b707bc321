#include "function/Youtube/private/Downloader/ItemDownloader.h"

#include "function/Youtube/private/Downloader/StreamMarks.h"
#include "platform/ProcessTree.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <limits>
#include <utility>

// The worker's readers of the downloader's and ffmpeg's output: progress,
// the names of what is written, and what the run says of the media. Only
// lines the program asked for are read: those that begin with the token
// drawn for the run (the downloader is quiet, so no title, which may hold
// any line, reaches its output), and ffmpeg's own time on its output.

namespace {

// Built before main, as the worker's other constant patterns.

// ffmpeg's time of a recording, written to its output by "-progress".
const QRegularExpression kFfmpegProgress(QStringLiteral("^out_time_us=(-?\\d+)\\s*$"));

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

// A number of a fact; negative for "NA" (not known).
double factNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 ? v : -1.0;
}

} // namespace

void ItemDownloader::analyseOutput(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            analyseOutputLine(line);
    }
}

void ItemDownloader::feedOutput(const QByteArray& bytes, bool final)
{
    splitLines(m_outTail, bytes, final,
               [this](const QByteArray& line) { analyseOutputLine(QString::fromUtf8(line)); });
}

template <typename F>
void ItemDownloader::takeFacts(const QString& piece, F line)
{
    // A step's fact is written without a line end, so the next words of
    // the error stream follow it at once: it ends at its ";".
    QString rest = piece;
    int at = -1;
    while (!m_token.isEmpty() && (at = rest.indexOf(m_token)) >= 0) {
        if (at > 0)
            line(rest.left(at));
        rest.remove(0, at);
        const int end = rest.indexOf(QLatin1Char(';'));
        analyseOutputLine(end >= 0 ? rest.left(end) : rest);
        rest = end >= 0 ? rest.mid(end + 1) : QString();
    }
    if (!rest.trimmed().isEmpty())
        line(rest);
}

void ItemDownloader::feedError(const QByteArray& bytes, bool final, QString& errorText)
{
    splitLines(m_errTail, bytes, final, [this, &errorText](const QByteArray& raw) {
        takeFacts(QString::fromUtf8(raw), [this, &errorText](const QString& line) {
            switch (errorLine(line)) {
            case ErrorLine::Error:
                m_errorSaid = true;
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

void ItemDownloader::analyseOutputLine(const QString& line)
{
    const QString lead = m_token + QLatin1Char(' ');
    if (m_token.isEmpty() || !line.startsWith(lead)) {
        if (!parseFfmpegProgress(line))
            qDebug().noquote() << line;
        return;
    }
    const QString fact = line.mid(lead.size());
    const QString kind = fact.section(QLatin1Char(' '), 0, 0);
    const QString rest = fact.section(QLatin1Char(' '), 1);
    if (kind == QLatin1String("d")) {
        // The file comes last: the only field that may hold a blank.
        QStringList fields = rest.split(QLatin1Char(' '));
        if (fields.size() >= 7) {
            const QString file = fields.mid(6).join(QLatin1Char(' '));
            fields = fields.mid(0, 6);
            fields << file;
            transferLine(fields);
        }
    } else if (kind == QLatin1String("p")) {
        stepLine(rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1, 1).trimmed());
    } else if (kind == QLatin1String("m")) {
        // The video went through every step the downloader ran for it.
        m_movedFile = rest;
        m_started = true;
        m_completed = true;
        withJob([](DownloadItem& j) { j.setStarted(); });
    } else if (kind == QLatin1String("g")) {
        bool ok = false;
        const int status = rest.section(QLatin1Char(' '), 1, 1).toInt(&ok);
        m_fragmentStatus = ok && status > 0 ? status : 0;
    } else if (kind == QLatin1String("r")) {
        // The server refused the media the entry names, with this status.
        bool ok = false;
        const int status = rest.section(QLatin1Char(' '), 0, 0).trimmed().toInt(&ok);
        if (ok)
            m_refusedStatus = status;
    } else if (kind == QLatin1String("x")) {
        // The page the run was given: its status (404, 410), or 0 when it
        // holds no video.
        bool ok = false;
        const int status = rest.section(QLatin1Char(' '), 0, 0).toInt(&ok);
        m_pageGone = ok && (status == 0 || status == 404 || status == 410) ? status : -1;
    } else if (kind == QLatin1String("k")) {
        // The launcher saw the tool of the step that runs end by a signal.
        for (int i = int(m_steps.size()) - 1; i >= 0; --i)
            if (!m_steps.at(i).finished) {
                m_steps[i].signalled = true;
                break;
            }
    } else if (kind == QLatin1String("n")) {
        // The site lists a subtitle language or the cover and did not send
        // it: the file goes on without it.
        siteFileNotSent(rest.section(QLatin1Char(' '), 0, 0),
                        QUrl::fromPercentEncoding(rest.section(QLatin1Char(' '), 1, 1).toUtf8()));
    } else if (kind == QLatin1String("o")) {
        // A transfer from the first byte was told this of its file: kept
        // with the stream's marks before a byte is written, for any resume.
        // The site answered with the file: an attempt ended now goes on.
        m_started = true;
        const QStringList f = rest.split(QLatin1Char(' '));
        if (f.size() >= 5 && !m_marksFolder.isEmpty()) {
            const auto word = [](const QString& w) {
                return w == QLatin1String("-") ? QString() : QUrl::fromPercentEncoding(w.toUtf8());
            };
            StreamMarks::Origin o;
            bool ok = false;
            const qint64 length = f.at(0).toLongLong(&ok);
            o.length = ok && length >= 0 ? length : -1;
            o.etag = word(f.at(1));
            o.lastModified = word(f.at(2));
            o.type = word(f.at(3));
            const QString name = QFileInfo(f.mid(4).join(QLatin1Char(' '))).fileName();
            if (!name.isEmpty() && isMediaFile(name))
                StreamMarks::origin(m_marksFolder, name, o);
        }
        if (m_process && m_arrival == Arrival::Fine && !m_stopRequested.load())
            m_process->goOn();
    } else if (kind == QLatin1String("c")) {
        // The launcher went on from a part at that byte, its file shown the
        // same; or did not, the site showing another file there ("differs")
        // or not showing it the same ("untold"), of a page's HTML ("page").
        const QString verdict = rest.section(QLatin1Char(' '), 0, 0);
        if (verdict == QLatin1String("same")) {
            bool ok = false;
            const qint64 at = rest.section(QLatin1Char(' '), 1, 1).toLongLong(&ok);
            const QString name = QFileInfo(rest.section(QLatin1Char(' '), 2)).fileName();
            if (ok && at > 0 && !name.isEmpty())
                m_resumedAt.insert(name, at);
        } else if (verdict == QLatin1String("differs") || verdict == QLatin1String("untold")) {
            m_notContinued = true;
            m_notContinuedOnPage = m_notContinuedOnPage || rest.section(QLatin1Char(' '), 1, 1) == QLatin1String("page");
        }
    } else if (kind == QLatin1String("w")) {
        // The launcher waits until what the check needs of the stream that
        // arrived has been taken, or, before a step named here, of the
        // site's files the step reads; a run that ends here ends it instead.
        if (!rest.trimmed().isEmpty() && m_arrival == Arrival::Fine && !m_stopRequested.load())
            readSiteFiles(rest.trimmed());
        if (m_process && m_arrival == Arrival::Fine && !m_stopRequested.load())
            m_process->goOn();
    }
}

void ItemDownloader::transferLine(const QStringList& f)
{
    const QString status = f.at(0);
    const double bytes = factNumber(f.at(1));
    const double total = factNumber(f.at(2));
    const double estimate = factNumber(f.at(3));
    const double fragment = factNumber(f.at(4));
    const double fragments = factNumber(f.at(5));
    const QString name = QFileInfo(f.at(6)).fileName();
    if (name.isEmpty())
        return;
    int index = -1;
    for (int i = int(m_streams.size()) - 1; i >= 0 && index < 0; --i)
        if (m_streams.at(i).name == name && !m_streams.at(i).arrived)
            index = i;
    if (index < 0) {
        StreamSeen seen;
        seen.name = name;
        seen.media = isMediaFile(name);
        seen.kept = m_keptFiles.contains(name);
        seen.fragments = fragments > 0;
        m_streams.append(seen);
        index = int(m_streams.size()) - 1;
        if (seen.media) {
            const QFileInfo fi(name);
            withJob([&fi](DownloadItem& j) { j.setDestination(fi.baseName(), fi.suffix()); });
            if (!m_marksFolder.isEmpty() && status != QLatin1String("finished"))
                StreamMarks::fetching(m_marksFolder, name, seen.fragments);
        }
    }
    StreamSeen& seen = m_streams[index];
    if (status == QLatin1String("downloading")) {
        if (fragments > 0)
            seen.fragments = true;
        else if (total > 0)
            seen.stated = true;
    }
    // A subtitle's progress and end are not the media's.
    if (!seen.media)
        return;
    int v = 0;
    if (status == QLatin1String("finished")) {
        if (bytes > 0 && bytes < 1e18)
            m_downloadedBytes += qint64(bytes);
        // An ended stream proves data came, however fast it was.
        m_started = true;
        withJob([](DownloadItem& j) { j.setStarted(); });
        if (m_merged) {
            if (m_secondStream == 1)
                m_completed = true;
            else
                m_secondStream = 1;
        } else {
            ++m_partsDone;
            if (m_partsDone >= m_partCount)
                m_completed = true;
        }
        streamArrived(index);
        showProgress(0);
        return;
    }
    if (status != QLatin1String("downloading"))
        return;
    double share = 0;
    if (bytes >= 0 && total > 0)
        share = bytes / total;
    else if (bytes >= 0 && estimate > 0)
        share = bytes / estimate;
    else if (fragment >= 0 && fragments > 0)
        share = fragment / fragments;
    const int p = int(qBound(0.0, share * 100.0, 100.0));
    if (bytes > 0 || p > 0) {
        m_started = true;
        withJob([](DownloadItem& j) { j.setStarted(); });
    }
    if (m_merged) {
        v = m_secondStream == 0 ? int(p * 0.67) : 67 + int(p * 0.33);
    } else {
        const float n = float(m_partCount);
        v = int(float(int(float(p) * (1.0f / n))) + float(m_partsDone) / n * 100.0f);
    }
    showProgress(v);
}

void ItemDownloader::stepLine(const QString& status, const QString& step)
{
    if (step.isEmpty())
        return;
    if (status == QLatin1String("started")) {
        m_steps.append({step, false});
        if (isRewritingStep(step))
            m_rewritten = true;
    } else if (status == QLatin1String("finished")) {
        for (int i = int(m_steps.size()) - 1; i >= 0; --i)
            if (m_steps.at(i).name == step && !m_steps.at(i).finished) {
                m_steps[i].finished = true;
                break;
            }
        // A start that finds the output after a hard end tells by this what
        // it holds.
        if (isAddingStep(step) && !m_marksFolder.isEmpty())
            StreamMarks::stepFinished(m_marksFolder, step);
    }
}

QStringList ItemDownloader::failedSteps() const
{
    QStringList failed;
    for (const StepSeen& s : m_steps)
        if (!s.finished)
            failed << s.name;
    return failed;
}

void ItemDownloader::streamArrived(int index)
{
    StreamSeen& seen = m_streams[index];
    seen.arrived = true;
    // A kept stream announced again, with no byte stated in this attempt,
    // is what an earlier attempt saw come: in one fetch when its mark says
    // so.
    if (!m_marksFolder.isEmpty() && seen.kept && !seen.stated && !seen.fragments) {
        const StreamMarks::Mark before = StreamMarks::read(m_marksFolder, seen.name);
        seen.oneFetchBefore = before.state == StreamMarks::State::Whole && before.stated && !before.fragments;
        seen.rewritten = before.rewritten;
    }
    // Every stated byte, or every fragment, came: seen whole, as the file
    // is now (a fragment given up on ends the run before this).
    if (!m_marksFolder.isEmpty() && (seen.stated || seen.fragments))
        StreamMarks::whole(m_marksFolder, seen.name, seen.fragments, seen.stated && !seen.fragments);
    judgeArrival(seen);
}

bool ItemDownloader::judgeArrival(StreamSeen& seen)
{
    // A recording is what it recorded; a transcript has no folder to read.
    if (m_live || m_marksFolder.isEmpty() || m_arrival != Arrival::Fine)
        return true;
    const QString path = QDir(m_marksFolder).filePath(seen.name);
    if (!QFileInfo(path).isFile())
        return true;
    const StreamMarks::Mark mark = StreamMarks::read(m_marksFolder, seen.name);
    // Bytes a resume added to a part: what came before it may be fine.
    const bool siteFile = (seen.oneFetch() && resumePoint(seen.name) < 0) || seen.oneFetchBefore;
    // Every stated byte came: only the file's structure is held against it.
    MediaCheck::Transfer transfer;
    transfer.complete = (seen.stated && !seen.fragments) || siteFile;
    // The analysis gives the length of the whole video: of a single file.
    const qint64 analysed = !m_merged && m_partCount == 1 ? m_mediaDuration : 0;
    const MediaCheck::Result r =
        MediaCheck::check(path, analysed, transfer, [this] { return m_stopRequested.load(); });
    seen.check = r;
    seen.checked = r.verdict != MediaCheck::Verdict::Unchecked;
    if (!seen.checked) {
        if (!m_stopRequested.load())
            qWarning() << "a stream that arrived could not be checked; it is taken as whole:" << seen.name << r.detail;
        return true;
    }
    if (!MediaCheck::isCut(r.verdict))
        return true;
    if (r.verdict == MediaCheck::Verdict::Damaged && siteFile) {
        // The site's own file, whole as it serves it: fetched once more at
        // most, and then delivered as it came.
        if (mark.doubted) {
            qWarning() << "a whole transfer that does not read is delivered as the site serves it:" << seen.name
                       << r.detail;
            seen.accepted = true;
            return true;
        }
        qWarning() << "a whole transfer does not read; it is fetched once more:" << seen.name << r.detail;
        m_arrival = Arrival::FetchAgain;
        m_arrivalStream = seen.name;
        return false;
    }
    // A cut one is gone on from; one whose every stated byte came onto what
    // was kept and that does not read, or one of fragments that all came
    // (its record says so: the downloader would take it as done), is
    // fetched from its first byte. So is a step's output that took the
    // place of what came: it is set aside, the only copy of what came.
    qWarning() << "a stream the downloader called finished is not whole:" << seen.name << r.detail;
    if (seen.rewritten)
        setAside(m_marksFolder, path);
    m_arrival = r.verdict == MediaCheck::Verdict::Damaged || seen.fragments || seen.rewritten ? Arrival::Damaged
                                                                                              : Arrival::Cut;
    m_arrivalStream = seen.name;
    m_failure.kind = r.verdict == MediaCheck::Verdict::Damaged ? DownloadItem::RunFailure::Kind::Damaged
                                                                : DownloadItem::RunFailure::Kind::Cut;
    m_failure.endsAt = r.endsAt;
    m_failure.length = r.length;
    return false;
}

bool ItemDownloader::parseFfmpegProgress(const QString& line)
{
    const QRegularExpressionMatch m = kFfmpegProgress.match(line);
    if (!m.hasMatch())
        return false;
    const qint64 total = m_live ? m_recordSeconds : m_mediaDuration;
    m_started = true;
    m_completed = true;
    withJob([](DownloadItem& j) { j.setStarted(); });
    // Beyond what any recording reaches (or beyond 64 bits) is cut, so the
    // seconds and the percentage below stay within their types.
    constexpr qint64 kMaxSeconds = std::numeric_limits<int>::max();
    bool ok = false;
    const qint64 us = m.captured(1).toLongLong(&ok);
    const qint64 s = !ok || us < 0 ? 0 : qMin(kMaxSeconds, us / 1000000);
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
    return true;
}
