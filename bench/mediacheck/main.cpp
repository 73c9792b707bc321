// What the check of a finished download costs: ffprobe on large files made
// here (some 900 MB of 720p video in each container, whole and cut in half)
// against the same check on a clip of a few kilobytes, which is ffprobe's
// own start. Prints the minimum and maximum of three runs of each. Targets:
// a whole file (every finished download) well under a second and no dearer
// than the small clip, whatever its size; a cut one takes a second run of
// ffprobe where the index places the last packets past the data.
#include "MediaCheckTiming.h"
#include "function/Youtube/private/Downloader/MediaCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kLoops = 10;           // the one-minute source, ten times over

bool ffmpeg(const QStringList& args, const QString& cwd)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("/usr/bin/ffmpeg"),
            QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                        QStringLiteral("-y")} + args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The first half of a file's bytes, as a server that closed early leaves it.
bool halfOf(const QString& from, const QString& to)
{
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    qint64 left = in.size() / 2;
    QByteArray buf;
    while (left > 0) {
        buf = in.read(qMin<qint64>(left, 8 << 20));
        if (buf.isEmpty() || out.write(buf) != buf.size())
            return false;
        left -= buf.size();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench_mediacheck-XXXXXX")));
    if (!dir.isValid())
        return 1;
    const QString d = dir.path();
    std::printf("making the files in %s ...\n", qPrintable(d));
    std::fflush(stdout);
    const QStringList src{"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=44100", "-t", "60", "-g", "50"};
    const QString loops = QString::number(kLoops - 1);
    const bool made =
        ffmpeg(src + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-b:v", "12M", "-c:a", "aac", "src.mp4"}, d)
        && ffmpeg(src + QStringList{"-s", "854x480", "-c:v", "libvpx", "-deadline", "realtime", "-cpu-used", "8", "-b:v",
                                    "8M", "-c:a", "libopus", "src.webm"},
                  d)
        && ffmpeg({"-stream_loop", loops, "-i", "src.mp4", "-c", "copy", "end.mp4"}, d)
        && ffmpeg({"-stream_loop", loops, "-i", "src.mp4", "-c", "copy", "-movflags", "+faststart", "front.mp4"}, d)
        && ffmpeg({"-stream_loop", loops, "-i", "src.mp4", "-c", "copy", "clip.mkv"}, d)
        && ffmpeg({"-stream_loop", loops, "-i", "src.webm", "-c", "copy", "clip.webm"}, d)
        && QFile::copy(QStringLiteral(TW_BENCH_SOURCE_DIR "/tests/fixtures/media/clip.mp4"), d + "/tiny.mp4");
    QFile::remove(d + "/src.mp4");
    QFile::remove(d + "/src.webm");
    if (!made) {
        std::fprintf(stderr, "could not make the files\n");
        return 1;
    }
    const qint64 seconds = 60 * kLoops;
    const double floor = MediaCheckTiming::measure(QStringLiteral("7 KB clip (ffprobe's start)"), d + "/tiny.mp4", 2, kRuns);
    double wholeWorst = 0, cutWorst = 0;
    for (const char* name : {"end.mp4", "front.mp4", "clip.mkv", "clip.webm"}) {
        const QString whole = d + "/" + name;
        wholeWorst = std::max(wholeWorst, MediaCheckTiming::measure(QStringLiteral("%1 whole").arg(name), whole, seconds, kRuns));
        const QString cut = d + "/cut-" + name;
        if (!halfOf(whole, cut))
            return 1;
        cutWorst = std::max(cutWorst, MediaCheckTiming::measure(QStringLiteral("%1 cut in half").arg(name), cut, seconds, kRuns));
        QFile::remove(cut);
        QFile::remove(whole);
    }
    std::printf("slowest whole large file:          %.1f ms (target < 1000), %.2f x the 7 KB clip's slowest "
                "(target <= 1.5)\n",
                wholeWorst, floor > 0 ? wholeWorst / floor : 0.0);
    std::printf("slowest cut file:                  %.1f ms, %.2f x the 7 KB clip's slowest\n", cutWorst,
                floor > 0 ? cutWorst / floor : 0.0);
    return 0;
}
