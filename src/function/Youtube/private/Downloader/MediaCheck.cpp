#include "function/Youtube/private/Downloader/MediaCheck.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/DownloaderProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace MediaCheck {

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// A start far beyond any recording: ffprobe seeks to the last point its
// index knows and reads from there to the end of the file.
const QString kToTheEnd = QStringLiteral("99999999%");
// Where the second reading starts, before the end the header gives: a seek
// to the very end lands past the data of some containers (FLV).
constexpr double kTailSeconds = 30.0;
// A step's output is read from this much before the earliest end of a
// stream it must hold, beyond what that stream may lack.
constexpr double kStreamMarginSeconds = 2.0;
// The last packets of a video stream whose units are walked.
constexpr int kUnitsPackets = 3;
// A doubt is decoded from this long before the end the file must reach, or
// from the first packet the reading saw there when that is earlier, and a
// second sooner still, so that ffmpeg's seek lands on a key frame before it.
constexpr double kDecodeSeconds = 10.0;
constexpr double kKeyFrameMarginSeconds = 1.0;
// How far the decoded output may end before the last packet read: the
// progress counts a picture from its start.
constexpr double kDecodeSlackSeconds = 2.0;

// What the demuxers and parsers say when the data stops before what the
// index promises (mp4, Matroska/WebM), a packet is cut off (the length of
// an H.264/HEVC unit beyond its packet: FLV passes a cut packet on), or
// the bytes are no element of the container (Matroska/WebM; a Void element
// is one, and reads without a word).
const char* const kTruncation[] = {"partial file", "File ended prematurely", "Invalid NAL unit size",
                                   "invalid as first byte of an EBML number"};

struct Reading
{
    bool ran = false;          // ffprobe started and ended by itself
    QString why;               // why not, or how it failed
    int exitCode = -1;
    QString format;            // ffprobe's names of the container
    double start = kNone;
    double duration = kNone;
    bool estimated = false;    // the duration is a guess from the bitrate
    bool truncated = false;
    bool seekFailed = false;
    int packets = 0;
    double reached = kNone;    // the latest end of a packet read
    double first = kNone;      // the earliest time of a packet read
    // The streams of sound and picture (a cover picture is none), and the
    // latest end of a packet read of each.
    QVector<int> avStreams;
    QMap<int, double> streamReached;
    QMap<int, QString> codecs;               // of the streams of sound and picture
    QMap<int, bool> video;
    QVector<QPair<qint64, qint64>> places;   // where each packet read lies, and its bytes
    QMap<int, QVector<QPair<qint64, qint64>>> streamPlaces;

    bool headerLength() const { return std::isfinite(duration) && duration > 0 && !estimated; }
    double begin() const { return std::isfinite(start) ? start : 0.0; }
    // mp4 and Matroska give the time of their end (an edit list or the
    // first packet's time included); the others the time from their start.
    bool lengthFromZero() const
    {
        return format.contains(QLatin1String("mov")) || format.contains(QLatin1String("matroska"));
    }
    double promisedEnd() const { return lengthFromZero() ? duration : begin() + duration; }
    // Times on the scale the header's length is given in.
    double shown(double at) const { return lengthFromZero() ? at : at - begin(); }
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
        const bool stream = fields.first() == QLatin1String("stream");
        if (!packet && !format && !stream)
            continue;
        double pts = kNone, dts = kNone, length = kNone, pos = kNone, size = kNone;
        int index = -1;
        bool soundOrPicture = false, cover = false, isVideo = false;
        QString codec;
        for (const QStringRef& f : fields) {
            const int eq = f.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            const QStringRef key = f.left(eq);
            const double v = number(f.mid(eq + 1));
            if (stream && key == QLatin1String("index"))
                index = f.mid(eq + 1).toInt();
            else if (stream && key == QLatin1String("codec_type")) {
                isVideo = f.mid(eq + 1) == QLatin1String("video");
                soundOrPicture = isVideo || f.mid(eq + 1) == QLatin1String("audio");
            } else if (stream && key == QLatin1String("codec_name"))
                codec = f.mid(eq + 1).toString();
            else if (stream && key == QLatin1String("disposition:attached_pic"))
                cover = f.mid(eq + 1) == QLatin1String("1");
            else if (packet && key == QLatin1String("stream_index"))
                index = f.mid(eq + 1).toInt();
            else if (format && key == QLatin1String("format_name"))
                r.format = f.mid(eq + 1).toString();
            else if (format && key == QLatin1String("start_time"))
                r.start = v;
            else if (format && key == QLatin1String("duration"))
                r.duration = v;
            else if (packet && key == QLatin1String("pts_time"))
                pts = v;
            else if (packet && key == QLatin1String("dts_time"))
                dts = v;
            else if (packet && key == QLatin1String("duration_time"))
                length = v;
            else if (packet && key == QLatin1String("pos"))
                pos = v;
            else if (packet && key == QLatin1String("size"))
                size = v;
        }
        if (stream && soundOrPicture && !cover && index >= 0 && !r.avStreams.contains(index)) {
            r.avStreams.append(index);
            r.codecs.insert(index, codec);
            r.video.insert(index, isVideo);
        }
        if (!packet)
            continue;
        ++r.packets;
        if (std::isfinite(pos) && std::isfinite(size)) {
            r.places.append({qint64(pos), qint64(size)});
            if (index >= 0)
                r.streamPlaces[index].append({qint64(pos), qint64(size)});
        }
        const double at = std::isfinite(pts) ? pts : dts;
        if (!std::isfinite(at))
            continue;
        const double end = at + (std::isfinite(length) ? length : 0.0);
        if (!std::isfinite(r.reached) || end > r.reached)
            r.reached = end;
        if (!(at >= r.first))
            r.first = at;
        if (index >= 0 && (!r.streamReached.contains(index) || end > r.streamReached.value(index)))
            r.streamReached.insert(index, end);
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

// One run of ffprobe or ffmpeg, ended by the stop or after kTimeLimitMs.
struct Run
{
    DownloaderRun::Result result;
    QString why;   // why it did not run to its own end; empty when it did
};

Run runTimed(const QString& program, const QStringList& args, const StopFn& stop, const QString& name)
{
    Run run;
    const QDeadlineTimer limit(kTimeLimitMs);
    bool late = false;
    run.result = DownloaderRun::runProgram(
        program, args,
        [&stop, &limit, &late] {
            late = late || limit.hasExpired();
            return late || (stop && stop());
        },
        1000);
    if (!run.result.started)
        run.why = name + QStringLiteral(" cannot run: ") + run.result.errorString;
    else if (run.result.stopped)
        run.why = late ? name + QStringLiteral(" took too long") : QStringLiteral("stopped");
    else if (run.result.exitStatus != QProcess::NormalExit)
        run.why = name + QStringLiteral(" crashed");
    return run;
}

Reading probe(const QString& program, const QString& file, const QString& from, const StopFn& stop)
{
    Reading r;
    const QStringList args{QStringLiteral("-v"), QStringLiteral("warning"), QStringLiteral("-hide_banner"),
                           QStringLiteral("-show_entries"),
                           QStringLiteral("format=format_name,start_time,duration:stream=index,codec_type,codec_name:"
                                          "stream_disposition=attached_pic:"
                                          "packet=stream_index,pts_time,dts_time,duration_time,pos,size"),
                           QStringLiteral("-read_intervals"), from, QStringLiteral("-of"), QStringLiteral("compact"),
                           // Never taken for a protocol, whatever the name holds.
                           QStringLiteral("file:") + file};
    const Run run = runTimed(program, args, stop, QStringLiteral("ffprobe"));
    if (!run.why.isEmpty()) {
        r.why = run.why;
        return r;
    }
    r.ran = true;
    r.exitCode = run.result.exitCode;
    r.why = lastLine(run.result.err);
    parseOutput(run.result.out, r);
    parseErrors(run.result.err, r);
    return r;
}

// What ffmpeg made of decoding a file's end.
struct Decoding
{
    bool ran = false;          // ffmpeg started and ended by itself
    QString why;               // why not, or its last word
    bool failed = false;       // it found an error on the way
    double reached = kNone;    // where its decoded output ends, on the file's clock
};

// Decodes the sound and picture (no cover picture, no subtitles) from
// `from` seconds after the file's start to its end, into nothing. -xerror
// ends the run with a failed exit at any error of the demuxer or a decoder
// (a packet cut off, a frame that needed concealing); error detection stays
// ffmpeg's default, as a player has it. A Matroska file that stops inside an
// element ends without one, in the demuxer's words only. Other words are
// only logged: a decoder that starts after a seek complains of references
// it never saw, and plays on.
Decoding decode(const QString& program, const QString& file, double from, double begin, const StopFn& stop)
{
    Decoding d;
    const QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
                           QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-xerror"),
                           QStringLiteral("-ss"), QString::number(from, 'f', 3),
                           QStringLiteral("-i"), QStringLiteral("file:") + file,
                           QStringLiteral("-map"), QStringLiteral("0:V?"), QStringLiteral("-map"), QStringLiteral("0:a?"),
                           QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-progress"),
                           QStringLiteral("pipe:1"), QStringLiteral("-")};
    const Run run = runTimed(program, args, stop, QStringLiteral("ffmpeg"));
    if (!run.why.isEmpty()) {
        d.why = run.why;
        return d;
    }
    d.ran = true;
    d.why = lastLine(run.result.err);
    Reading words;
    parseErrors(run.result.err, words);
    d.failed = run.result.exitCode != 0 || words.truncated;
    if (d.failed && d.why.isEmpty())
        d.why = QStringLiteral("exit %1").arg(run.result.exitCode);
    // The progress counts from the point sought to, and only its own keys
    // come out on stdout.
    double decoded = kNone;
    for (const QByteArray& line : run.result.out.split('\n')) {
        if (line.startsWith("out_time_us=")) {
            bool ok = false;
            const qint64 us = line.mid(12).trimmed().toLongLong(&ok);
            if (ok)
                decoded = us / 1e6;
        }
    }
    if (std::isfinite(decoded) && decoded > 0)
        d.reached = begin + from + decoded;
    return d;
}

// Clearly short: more than a second and more than a hundredth of the
// length missing (the last packet's own length may be unknown).
bool clearlyShort(double reached, double promised, double length)
{
    return promised - reached > qMax(1.0, length * 0.01);
}

// The bytes an MPEG audio frame takes, read from its four-byte header; 0
// when they are no frame header of a known rate.
int mpegAudioFrameBytes(const QByteArray& h)
{
    if (h.size() < 4 || quint8(h[0]) != 0xFF || (quint8(h[1]) & 0xE0) != 0xE0)
        return 0;
    const int version = (quint8(h[1]) >> 3) & 3;     // 0: 2.5, 2: 2, 3: 1
    const int layer = 4 - ((quint8(h[1]) >> 1) & 3);  // 4: reserved
    const int rateIndex = quint8(h[2]) >> 4;
    const int sampleIndex = (quint8(h[2]) >> 2) & 3;
    const int padding = (quint8(h[2]) >> 1) & 1;
    if (version == 1 || layer == 4 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return 0;
    static const int kRates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},   // MPEG-1 layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},      // MPEG-1 layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},       // MPEG-1 layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},      // MPEG-2 layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},           // MPEG-2 layers II, III
    };
    static const int kSampleRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const int bitrate = kRates[table][rateIndex - 1] * 1000;
    const int sampleRate = kSampleRates[sampleIndex] >> (mpeg1 ? 0 : (version == 2 ? 1 : 2));
    if (layer == 1)
        return (12 * bitrate / sampleRate + padding) * 4;
    return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / sampleRate + padding;
}

// An MP3 whose header gives no length (a VBR file without a Xing header)
// ends cut where its last frame is shorter than its own header says. An
// ID3v1 tag after it is no frame, whatever the parser makes of its bytes.
// Nothing when no frame before the tag was read.
std::optional<bool> lastFrameCut(const QString& file, const Reading& r)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    qint64 end = f.size();
    if (end >= 128 && f.seek(end - 128) && f.read(3) == "TAG")
        end -= 128;
    QPair<qint64, qint64> last{-1, 0};
    for (const auto& place : r.places)
        if (place.first < end && place.first > last.first)
            last = place;
    if (last.first < 0)
        return std::nullopt;
    if (!f.seek(last.first))
        return false;
    const int bytes = mpegAudioFrameBytes(f.read(4));
    return bytes > 0 && qMin(last.second, end - last.first) < bytes;
}

// A cut file, with where its data ends and the length its header states
// when they are known.
Result cutAt(const Reading& r, const QString& detail)
{
    Result cut{Verdict::Cut, detail};
    if (std::isfinite(r.reached) && r.headerLength()
        && clearlyShort(r.reached, r.promisedEnd(), r.promisedEnd() - r.begin())) {
        cut.endsAt = qMax(0.0, r.shown(r.reached));
        cut.length = r.shown(r.promisedEnd());
    }
    return cut;
}

// Of a transfer that came whole and that nothing wrote since, a file that
// fails its reading arrived damaged; of any other, it was cut.
Result broken(const Reading& r, const QString& detail, bool cameWhole, Verdict otherwise = Verdict::Cut)
{
    if (cameWhole)
        return {Verdict::Damaged, detail};
    return otherwise == Verdict::Cut ? cutAt(r, detail) : Result{otherwise, detail};
}

// H.264 and HEVC in mp4 and Matroska carry each unit behind its length
// (ISO/IEC 14496-15): a sample's units fill it exactly, none is empty, and
// each begins with a clear forbidden bit. The last packets read are walked
// so; bytes that are no units there (a tail of other data under a whole
// index) are a broken structure. The length field takes 4 bytes as every
// common muxer writes it, or 2 or 1: a packet that none frames is broken.
bool framed(const QByteArray& data, int lengthBytes)
{
    int at = 0;
    while (at < data.size()) {
        if (at + lengthBytes > data.size())
            return false;
        quint32 length = 0;
        for (int i = 0; i < lengthBytes; ++i)
            length = (length << 8) | quint8(data.at(at + i));
        at += lengthBytes;
        if (length == 0 || length > quint32(data.size() - at) || (quint8(data.at(at)) & 0x80))
            return false;
        at += int(length);
    }
    return data.size() > 0;
}

bool unitsBroken(const QString& file, const Reading& r)
{
    const bool lengthPrefixed = r.format.contains(QLatin1String("mov")) || r.format.contains(QLatin1String("matroska"));
    if (!lengthPrefixed)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const int index : r.avStreams) {
        const QString codec = r.codecs.value(index);
        if (!r.video.value(index) || (codec != QLatin1String("h264") && codec != QLatin1String("hevc")))
            continue;
        QVector<QPair<qint64, qint64>> places = r.streamPlaces.value(index);
        std::sort(places.begin(), places.end());
        for (int i = qMax(0, int(places.size()) - kUnitsPackets); i < places.size(); ++i) {
            const qint64 size = places.at(i).second;
            if (size <= 0 || size > 64 * 1024 * 1024 || !f.seek(places.at(i).first))
                continue;
            // Matroska places a packet at its block: the track's number (an
            // EBML number), the time and the flags come before the frame.
            // A laced block holds several frames behind sizes: not walked.
            qint64 from = places.at(i).first;
            if (r.format.contains(QLatin1String("matroska"))) {
                const QByteArray head = f.read(1);
                int numberBytes = 1;
                while (!head.isEmpty() && numberBytes <= 8 && !(quint8(head.at(0)) & (0x80 >> (numberBytes - 1))))
                    ++numberBytes;
                if (head.isEmpty() || numberBytes > 8 || !f.seek(from + numberBytes + 2))
                    continue;
                const QByteArray flags = f.read(1);
                if (flags.isEmpty() || (quint8(flags.at(0)) & 0x06))
                    continue;
                from += numberBytes + 3;
                if (!f.seek(from))
                    continue;
            }
            const QByteArray data = f.read(size);
            if (data.size() < size)
                return true;      // the index places it beyond the file's end
            if (!framed(data, 4) && !framed(data, 2) && !framed(data, 1))
                return true;
        }
    }
    return false;
}

// The streams of sound and picture a reading found, in order, and where
// each one's packets end from the file's start.
QVector<StreamLength> lengths(const Reading& r)
{
    QVector<StreamLength> out;
    for (const int index : r.avStreams) {
        StreamLength l;
        l.video = r.video.value(index);
        const double reached = r.streamReached.value(index, kNone);
        l.seconds = std::isfinite(reached) ? qMax(0.0, reached - r.begin()) : -1;
        out.append(l);
    }
    return out;
}

// The first thing the reading finds broken in the file's structure, as the
// verdict it would give; Unchecked when a further reading could not run.
// Nothing when the structure holds.
std::optional<Result> structureDoubt(const QString& file, Reading& r, bool cameWhole, const QString& ffprobe,
                                     const StopFn& stop)
{
    if (r.exitCode != 0)
        return broken(r, r.why, cameWhole, Verdict::Unreadable);
    if (r.truncated)
        return broken(r, QStringLiteral("its data stops early"), cameWhole);
    if (r.packets == 0 && r.headerLength()) {
        const double from = qMax(0.0, r.promisedEnd() - kTailSeconds);
        Reading tail = probe(ffprobe, file, QString::number(from, 'f', 3) + QLatin1Char('%'), stop);
        if (!tail.ran)
            return Result{Verdict::Unchecked, tail.why};
        r.packets = tail.packets;
        r.reached = tail.reached;
        r.first = tail.first;
        r.places = tail.places;
        r.streamPlaces = tail.streamPlaces;
        r.streamReached = tail.streamReached;
        if (tail.truncated)
            return broken(r, QStringLiteral("its data stops early"), cameWhole);
        // Its index places the last packets beyond the end of the file.
        if (tail.exitCode == 0 && tail.packets == 0)
            return broken(r, QStringLiteral("nothing can be read near its end"), cameWhole);
    }
    if (unitsBroken(file, r))
        return broken(r, QStringLiteral("its last video packets hold no whole units"), cameWhole);
    if (r.format == QLatin1String("mp3")) {
        std::optional<bool> frameCut = lastFrameCut(file, r);
        // The seek to the end found only the tag: read the last seconds.
        if (!frameCut && std::isfinite(r.reached)) {
            const Reading near = probe(ffprobe, file, QString::number(qMax(0.0, r.reached - 5.0), 'f', 3) + QLatin1Char('%'), stop);
            if (!near.ran)
                return Result{Verdict::Unchecked, near.why};
            r.places += near.places;
            if (!(near.first >= r.first))
                r.first = near.first;
            frameCut = lastFrameCut(file, r);
        }
        if (frameCut.value_or(false))
            return broken(r, QStringLiteral("its last frame is cut"), cameWhole);
    }
    return std::nullopt;
}

// A refusal on the file's structure stands only where ffmpeg, decoding the
// part concerned, finds an error or stops before the file's end: ffprobe
// reads the container, the decoder is what plays it. The end is the last
// packet the reading saw and the length the header states. Nothing when
// the decode clears the file (r then reaches as far as it did), Unchecked
// when ffmpeg could not run, was stopped or took too long.
std::optional<Result> upheld(const Result& refusal, const QString& file, Reading& r, const StopFn& stop,
                             const QString& ffmpeg)
{
    const double end = std::isfinite(r.reached) ? r.reached : r.headerLength() ? r.promisedEnd() : kNone;
    double from = r.first;
    if (std::isfinite(end))
        from = std::isfinite(from) ? qMin(from, end - kDecodeSeconds) : end - kDecodeSeconds;
    from = std::isfinite(from) ? qMax(0.0, from - r.begin() - kKeyFrameMarginSeconds) : 0.0;
    const Decoding d = decode(ffmpeg, file, from, r.begin(), stop);
    if (!d.ran)
        return Result{Verdict::Unchecked, d.why};
    Result stands = refusal;
    if (d.failed) {
        stands.detail += QStringLiteral("; decoded from %1 s, ffmpeg: %2").arg(from, 0, 'f', 2).arg(d.why);
        return stands;
    }
    const bool reached = std::isfinite(d.reached) && !(end - d.reached > kDecodeSlackSeconds)
                         && !(r.headerLength() && clearlyShort(d.reached, r.promisedEnd(), r.promisedEnd() - r.begin()));
    if (!reached) {
        stands.detail += std::isfinite(d.reached)
                             ? QStringLiteral("; ffmpeg's decoding ends at %1 s").arg(r.shown(d.reached), 0, 'f', 2)
                             : QStringLiteral("; ffmpeg decodes nothing from %1 s").arg(from, 0, 'f', 2);
        return stands;
    }
    if (!(r.reached >= d.reached))
        r.reached = d.reached;
    return std::nullopt;
}

} // namespace

bool isCut(Verdict v)
{
    return v == Verdict::Unreadable || v == Verdict::Cut || v == Verdict::Short || v == Verdict::Damaged;
}

Result check(const QString& file, qint64 analysedSeconds, const Transfer& transfer, const StopFn& stop,
             const QString& program, const QString& decoder)
{
    // Every byte the server sent arrived, and nothing wrote the file since:
    // that proves the transfer, not the file. Only what it promises about
    // its length (a header, a start offset, a page) is not held against it.
    const bool cameWhole = transfer.complete && !transfer.rewritten;
    const QString ffprobe = program.isEmpty() ? DownloadCommand::ffprobeProgram() : program;
    Reading r = probe(ffprobe, file, kToTheEnd, stop);
    if (!r.ran)
        return {Verdict::Unchecked, r.why};
    // The container opened, but its end cannot be sought (a raw stream).
    if (r.exitCode != 0 && r.seekFailed)
        return {Verdict::Unchecked, r.why};
    QString cleared;
    if (const std::optional<Result> doubt = structureDoubt(file, r, cameWhole, ffprobe, stop)) {
        if (doubt->verdict == Verdict::Unchecked)
            return *doubt;
        const QString ffmpeg = decoder.isEmpty() ? DownloadCommand::ffmpegProgram() : decoder;
        if (const std::optional<Result> stands = upheld(*doubt, file, r, stop, ffmpeg))
            return *stands;
        cleared = doubt->detail + QStringLiteral(", yet ffmpeg decodes its end without an error");
    }
    Result whole{Verdict::Whole, cleared};
    whole.streams = lengths(r);
    if (cameWhole) {
        whole.detail = QStringLiteral("every byte the server sent arrived, and it reads to its end");
        if (!cleared.isEmpty())
            whole.detail += QStringLiteral("; ") + cleared;
        return whole;
    }
    if (r.headerLength() && std::isfinite(r.reached)
        && clearlyShort(r.reached, r.promisedEnd(), r.promisedEnd() - r.begin()))
        return cutAt(r, QStringLiteral("its packets end at %1 s of %2 s")
                            .arg(r.shown(r.reached), 0, 'f', 2)
                            .arg(r.shown(r.promisedEnd()), 0, 'f', 2));

    // A step after the download may have made a whole file of a cut one;
    // a transfer that came whole is what the site serves, however long the
    // page says it is.
    if (transfer.complete)
        return whole;
    double seconds = kNone;
    if (r.headerLength())
        seconds = r.promisedEnd() - r.begin();
    if (std::isfinite(r.reached) && (!std::isfinite(seconds) || r.reached - r.begin() > seconds))
        seconds = r.reached - r.begin();
    // The analysed length is in whole seconds and may be rounded either way.
    if (analysedSeconds > 0 && std::isfinite(seconds)
        && double(analysedSeconds) - seconds > qMax(3.0, double(analysedSeconds) * 0.05))
        return {Verdict::Short, QStringLiteral("%1 s of the %2 s analysed").arg(seconds, 0, 'f', 2).arg(analysedSeconds),
                seconds, double(analysedSeconds)};
    return whole;
}

SiteFile siteFileReads(const QString& file, bool picture, QString* detail, const StopFn& stop)
{
    QString said;
    const auto verdict = [&said, detail](SiteFile v, const QString& why) {
        if (detail)
            *detail = why.isEmpty() ? said : why;
        return v;
    };
    const QString path = QStringLiteral("file:") + file;
    if (picture) {
        const Run run = runTimed(DownloadCommand::ffmpegProgram(),
                                 {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-v"),
                                  QStringLiteral("error"), QStringLiteral("-err_detect"), QStringLiteral("explode"),
                                  QStringLiteral("-xerror"), QStringLiteral("-i"), path, QStringLiteral("-map"),
                                  QStringLiteral("0:v"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                                 stop, QStringLiteral("ffmpeg"));
        if (!run.why.isEmpty())
            return verdict(SiteFile::Unchecked, run.why);
        said = lastLine(run.result.err);
        return verdict(run.result.exitCode == 0 ? SiteFile::Reads : SiteFile::DoesNotRead, QString());
    }
    const Run run = runTimed(DownloadCommand::ffprobeProgram(),
                             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_packets"),
                              QStringLiteral("-show_entries"), QStringLiteral("stream=codec_type,nb_read_packets"),
                              QStringLiteral("-of"), QStringLiteral("csv=p=0"), path},
                             stop, QStringLiteral("ffprobe"));
    if (!run.why.isEmpty())
        return verdict(SiteFile::Unchecked, run.why);
    said = lastLine(run.result.err);
    if (run.result.exitCode != 0)
        return verdict(SiteFile::DoesNotRead, QString());
    for (const QByteArray& line : run.result.out.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        if (fields.value(0) == "subtitle" && fields.value(1).toInt() > 0)
            return verdict(SiteFile::Reads, QString());
    }
    return verdict(SiteFile::DoesNotRead, QStringLiteral("no cue reads"));
}

Result checkStep(const QString& output, const QVector<StreamLength>& inputs, const StopFn& stop, const QString& program,
                 const QString& decoder)
{
    const QString ffprobe = program.isEmpty() ? DownloadCommand::ffprobeProgram() : program;
    // Read from shortly before the earliest end the output must reach, so
    // that every stream it must hold shows its last packets: from the start
    // when one ends there (a still picture), never from where the index
    // leaves the seek to the end.
    double earliest = kNone;
    for (const StreamLength& in : inputs)
        if (in.seconds >= 0 && !(in.seconds >= earliest))
            earliest = in.seconds;
    const double from = std::isfinite(earliest)
                            ? qMax(0.0, earliest - qMax(1.0, earliest * 0.01) - kStreamMarginSeconds)
                            : 0.0;
    const QString interval = std::isfinite(earliest) ? QString::number(from, 'f', 3) + QLatin1Char('%') : kToTheEnd;
    Reading r = probe(ffprobe, output, interval, stop);
    if (!r.ran)
        return {Verdict::Unchecked, r.why};
    std::optional<Result> doubt;
    if (r.exitCode != 0)
        doubt = Result{Verdict::Unreadable, r.why};
    else if (r.truncated)
        doubt = cutAt(r, QStringLiteral("its data stops early"));
    if (doubt) {
        const QString ffmpeg = decoder.isEmpty() ? DownloadCommand::ffmpegProgram() : decoder;
        if (const std::optional<Result> stands = upheld(*doubt, output, r, stop, ffmpeg))
            return *stands;
    }
    // Streams pair up by kind, in order: the step takes them so.
    QVector<int> outVideo, outSound;
    for (const int index : r.avStreams)
        (r.video.value(index) ? outVideo : outSound).append(index);
    int videoAt = 0, soundAt = 0;
    for (const StreamLength& in : inputs) {
        QVector<int>& list = in.video ? outVideo : outSound;
        int& at = in.video ? videoAt : soundAt;
        if (at >= list.size())
            return {Verdict::Cut, QStringLiteral("the step's output lacks a stream of %1").arg(in.video ? QLatin1String("picture") : QLatin1String("sound"))};
        const int index = list.at(at++);
        if (in.seconds < 0)
            continue;
        const double reached = r.streamReached.value(index, kNone);
        const double seconds = std::isfinite(reached) ? reached - r.begin() : kNone;
        if (std::isfinite(seconds) && in.seconds - seconds <= qMax(1.0, in.seconds * 0.01))
            continue;
        Result cut{Verdict::Cut, QStringLiteral("stream %1 of the step's output ends at %2 s of the %3 s it read")
                                     .arg(index)
                                     .arg(std::isfinite(seconds) ? seconds : from, 0, 'f', 2)
                                     .arg(in.seconds, 0, 'f', 2)};
        if (std::isfinite(seconds)) {
            cut.endsAt = qMax(0.0, seconds);
            cut.length = in.seconds;
        }
        return cut;
    }
    Result whole{Verdict::Whole, QString()};
    whole.streams = lengths(r);
    return whole;
}

} // namespace MediaCheck
