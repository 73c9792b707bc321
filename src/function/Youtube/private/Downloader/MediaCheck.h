#pragma once

#include <QString>
#include <QVector>
#include <functional>

// Whether a media file the downloader called finished is whole. Neither the
// downloader nor ffmpeg always says when it is not: a server that sends no
// length and closes early leaves half a file behind a "100 %", and a step
// whose copy runs into a full drive puts the cut copy in place and exits 0.
// ffprobe (beside ffmpeg) opens the container and reads the packets at its
// end, where a cut file has none. Only where that reading doubts the file
// does ffmpeg decode its end: a file ffmpeg plays to its end is whole.
namespace MediaCheck {

enum class Verdict {
    Whole,        // read to its end, as long as its header and the analysis say, or came whole
    Unreadable,   // the container cannot be opened (an index that never came)
    Cut,          // its data stops before what its index or header promises
    Short,        // clearly shorter than the length the analysis gave
    Damaged,      // came whole, but cannot be opened or read to its end
    Unchecked,    // ffprobe or ffmpeg could not run, was stopped or took too long
};

// A stream of sound or picture (a cover picture is none) and where its
// packets end, in seconds from the file's start; negative when none of its
// packets was read.
struct StreamLength
{
    bool video = false;
    double seconds = -1;
};

struct Result
{
    Result() = default;
    Result(Verdict v, const QString& why, double ends = -1, double of = -1)
        : verdict(v), detail(why), endsAt(ends), length(of)
    {
    }

    Verdict verdict = Verdict::Unchecked;
    QString detail;     // for the log
    // Of a cut or short file, when known (else negative): where its data
    // ends and the length it should have, in seconds.
    double endsAt = -1;
    double length = -1;
    // Of a file that was read: its streams of sound and picture, in order.
    QVector<StreamLength> streams;
};

// What the download of the file showed.
struct Transfer
{
    // Every byte arrived as the server sent it: it stated the length, which
    // the downloader holds the body to.
    bool complete = false;
    // A step after the download wrote the file anew.
    bool rewritten = false;
};

// A verdict that keeps the file from being handed over as finished.
bool isCut(Verdict v);

using StopFn = std::function<bool()>;

// Runs ffprobe (one run, a second one when nothing could be read from the
// end) and, on a doubt, ffmpeg, on the calling thread, which it blocks:
// never the GUI thread. analysedSeconds: the length the analysis gave the
// video, 0 when none. stop ends either run at once (the result is then
// Unchecked); so does kTimeLimitMs, each run's own.
//
// A file is cut when its own data shows it: it cannot be opened, a demuxer
// or parser finds its structure broken (a packet cut off, bytes that are no
// element of its container, a last video packet whose units do not fill it,
// a last MP3 frame shorter than its header), nothing can be read where its
// index ends, or its packets end clearly before the length its header
// states (mp4 and Matroska count that length from zero, other containers
// from their first packet). A broken structure stands only when ffmpeg,
// decoding from a key frame some seconds before the end, finds an error
// there or stops before the end the reading saw and the header states (a
// doubted file is held to its header however it came); otherwise the file
// is judged as if its structure held. "Clearly": more
// than a second and more than a hundredth of the length. A transfer that
// came whole and that no step rewrote is held only to its structure: what
// it states of its length is what the site serves; a file that fails it
// arrived damaged. The length the analysis gave counts only when the
// transfer is not known to be whole. Streams are never compared with one
// another: a site serves sound shorter than the picture, or one still
// picture under the sound.
// program: the ffprobe to run, decoder the ffmpeg; empty for the downloader's.
Result check(const QString& file, qint64 analysedSeconds, const Transfer& transfer = Transfer(),
             const StopFn& stop = StopFn(), const QString& program = QString(), const QString& decoder = QString());

// A step's output (a merge, an extraction) against what it read: each
// stream of inputs (the streams of its inputs it was to take, in order) is
// in the output as a stream of the same kind, in the same order, and its
// packets reach about as far as they did in the input ("about": within a
// second or a hundredth of its length). An input stream whose end is not
// known must only be there. The output must open and read as check asks,
// ffmpeg's decode of its end confirming what ffprobe doubts.
Result checkStep(const QString& output, const QVector<StreamLength>& inputs, const StopFn& stop = StopFn(),
                 const QString& program = QString(), const QString& decoder = QString());

// A file the site served for a step to put into the media: a subtitle
// reads when ffprobe takes at least one cue of it (an HTML page named
// ".vtt" opens as an empty WebVTT file), a picture when ffmpeg decodes it
// and its decoder finds no error (-err_detect explode: a cut JPEG decodes
// with a complaint). Unchecked when the tool could not run, took too long
// or was stopped. detail: for the log.
enum class SiteFile { Reads, DoesNotRead, Unchecked };
SiteFile siteFileReads(const QString& file, bool picture, QString* detail = nullptr, const StopFn& stop = StopFn());

// Longest a run may take before the file is taken as unchecked.
constexpr int kTimeLimitMs = 60000;

} // namespace MediaCheck
