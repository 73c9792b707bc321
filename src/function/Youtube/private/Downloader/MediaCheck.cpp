#include "function/Youtube/private/Downloader/MediaCheck.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/DownloaderProgram.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <cmath>
#include <limits>

namespace MediaCheck {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A start far beyond any recording: ffprobe seeks to the last point its
// index knows and reads from there to the end of the file.
const QString kToTheEnd = QStringLiteral("99999999%");
// Where the second reading starts, before the end the header gives: a seek
// to the very end lands past the data of some containers (FLV).
constexpr double kTailSeconds = 30.0;

// What the demuxers say when the data stops before what the index promises
// (mp4, matroska/webm).
const char* const kTruncation[] = {"partial file", "File ended prematurely"};

struct Reading
{
    bool ran = false;          // ffprobe started and ended by itself
    QString why;               // why not, or how it failed
    int exitCode = -1;
    double start = kNone;
    double duration = kNone;
    bool estimated = false;    // the duration is a guess from the bitrate
    bool truncated = false;
    bool seekFailed = false;
    int packets = 0;
    double reached = kNone;    // the latest end of a packet read

    bool headerLength() const { return std::isfinite(duration) && duration > 0 && !estimated; }
    double begin() const { return std::isfinite(start) ? start : 0.0; }
};

double number(const QStringRef& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : kNone;
}

void parseOutput(const QByteArray& out, Reading& r)
{
    const QString text = QString::fromUtf8(out);
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QStringRef& line : lines) {
        const QVector<QStringRef> fields = line.split(QLatin1Char('|'));
        if (fields.isEmpty())
            continue;
        const bool packet = fields.first() == QLatin1String("packet");
        const bool format = fields.first() == QLatin1String("format");
        if (!packet && !format)
            continue;
        double pts = kNone, dts = kNone, length = kNone;
        for (const QStringRef& f : fields) {
            const int eq = f.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QStringRef key = f.left(eq);
            const double v = number(f.mid(eq + 1));
            if (format && key == QLatin1String("start_time"))
                r.start = v;
            else if (format && key == QLatin1String("duration"))
                r.duration = v;
            else if (packet && key == QLatin1String("pts_time"))
                pts = v;
            else if (packet && key == QLatin1String("dts_time"))
                dts = v;
            else if (packet && key == QLatin1String("duration_time"))
                length = v;
        }
        if (!packet)
            continue;
        ++r.packets;
        const double at = std::isfinite(pts) ? pts : dts;
        if (!std::isfinite(at))
            continue;
        const double end = at + (std::isfinite(length) ? length : 0.0);
        if (!std::isfinite(r.reached) || end > r.reached)
            r.reached = end;
    }
}

void parseErrors(const QByteArray& err, Reading& r)
{
    for (const char* words : kTruncation)
        if (err.contains(words))
            r.truncated = true;
    r.estimated = err.contains("Estimating duration from bitrate");
    r.seekFailed = err.contains("Could not seek to");
}

QString lastLine(const QByteArray& err)
{
    const QList<QByteArray> lines = err.trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last().trimmed());
}

Reading probe(const QString& program, const QString& file, const QString& from, const StopFn& stop)
{
    Reading r;
    const QStringList args{QStringLiteral("-v"), QStringLiteral("warning"), QStringLiteral("-hide_banner"),
                           QStringLiteral("-show_entries"),
                           QStringLiteral("format=start_time,duration:packet=pts_time,dts_time,duration_time"),
                           QStringLiteral("-read_intervals"), from, QStringLiteral("-of"), QStringLiteral("compact"),
                           // Never taken for a protocol, whatever the name holds.
                           QStringLiteral("file:") + file};
    const QDeadlineTimer limit(kTimeLimitMs);
    bool late = false;
    const DownloaderRun::Result run = DownloaderRun::runProgram(
        program, args,
        [&stop, &limit, &late] {
            late = late || limit.hasExpired();
            return late || (stop && stop());
        },
        1000);
    if (!run.started) {
        r.why = QStringLiteral("ffprobe cannot run: ") + run.errorString;
        return r;
    }
    if (run.stopped) {
        r.why = late ? QStringLiteral("ffprobe took too long") : QStringLiteral("stopped");
        return r;
    }
    if (run.exitStatus != QProcess::NormalExit) {
        r.why = QStringLiteral("ffprobe crashed");
        return r;
    }
    r.ran = true;
    r.exitCode = run.exitCode;
    r.why = lastLine(run.err);
    parseOutput(run.out, r);
    parseErrors(run.err, r);
    return r;
}

// Clearly short: more than a second and more than a hundredth of the
// length missing (the last packet's own length may be unknown).
bool clearlyShort(double reached, double promised)
{
    return promised - reached > qMax(1.0, promised * 0.01);
}

} // namespace

bool isCut(Verdict v)
{
    return v == Verdict::Unreadable || v == Verdict::Cut || v == Verdict::Short;
}

Result check(const QString& file, qint64 analysedSeconds, const StopFn& stop, const QString& program)
{
    const QString ffprobe = program.isEmpty() ? DownloadCommand::ffprobeProgram() : program;
    Reading r = probe(ffprobe, file, kToTheEnd, stop);
    if (!r.ran)
        return {Verdict::Unchecked, r.why};
    if (r.exitCode != 0) {
        // The container opened, but its end cannot be sought (a raw stream).
        if (r.seekFailed)
            return {Verdict::Unchecked, r.why};
        return {Verdict::Unreadable, r.why};
    }
    if (r.truncated)
        return {Verdict::Cut, QStringLiteral("its data stops early")};
    if (r.packets == 0 && r.headerLength()) {
        const double from = qMax(0.0, r.begin() + r.duration - kTailSeconds);
        Reading tail = probe(ffprobe, file, QString::number(from, 'f', 3) + QLatin1Char('%'), stop);
        if (!tail.ran)
            return {Verdict::Unchecked, tail.why};
        if (tail.truncated)
            return {Verdict::Cut, QStringLiteral("its data stops early")};
        // Its index places the last packets beyond the end of the file.
        if (tail.exitCode == 0 && tail.packets == 0)
            return {Verdict::Cut, QStringLiteral("nothing can be read near its end")};
        r.packets = tail.packets;
        r.reached = tail.reached;
    }
    if (r.headerLength() && std::isfinite(r.reached) && clearlyShort(r.reached, r.begin() + r.duration))
        return {Verdict::Cut, QStringLiteral("its packets end at %1 s of %2 s")
                                  .arg(r.reached - r.begin(), 0, 'f', 2)
                                  .arg(r.duration, 0, 'f', 2)};

    // A step after the download may have made a whole file of a cut one.
    double seconds = kNone;
    if (r.headerLength())
        seconds = r.duration;
    if (std::isfinite(r.reached) && (!std::isfinite(seconds) || r.reached - r.begin() > seconds))
        seconds = r.reached - r.begin();
    // The analysed length is in whole seconds and may be rounded either way.
    if (analysedSeconds > 0 && std::isfinite(seconds)
        && double(analysedSeconds) - seconds > qMax(3.0, double(analysedSeconds) * 0.05))
        return {Verdict::Short, QStringLiteral("%1 s of the %2 s analysed").arg(seconds, 0, 'f', 2).arg(analysedSeconds)};
    return {Verdict::Whole, QString()};
}

} // namespace MediaCheck
