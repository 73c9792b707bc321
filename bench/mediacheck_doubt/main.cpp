// What the check of a finished download costs when ffprobe doubts the file
// and ffmpeg decodes its end to settle it: a two-hour 720p H.264 mp4 (some
// 1.4 GB), whole; with a zero byte after the units of its last video sample
// (a doubt the decode clears); with eight (a doubt it upholds); and with its
// index at the front, cut at 95 % (the index promises what never came).
// Prints the minimum and maximum of three runs of each. Target: a doubt
// costs seconds, not the minutes a decode of the whole file takes; a whole
// file pays nothing for it.
#include "Mp4Edit.h"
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
constexpr int kLoops = 120;          // the one-minute source, two hours over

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("bench_mediacheck_doubt-XXXXXX")));
    if (!dir.isValid())
        return 1;
    const QString d = dir.path();
    std::printf("making the files in %s ...\n", qPrintable(d));
    std::fflush(stdout);
    const QStringList src{"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-f", "lavfi", "-i",
                          "sine=frequency=440:sample_rate=44100", "-t", "60", "-g", "50"};
    const QString loops = QString::number(kLoops - 1);
    const bool made =
        ffmpeg(src + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-b:v", "1500k", "-c:a", "aac", "src.mp4"}, d)
        && ffmpeg({"-stream_loop", loops, "-i", "src.mp4", "-c", "copy", "long.mp4"}, d);
    QFile::remove(d + "/src.mp4");
    if (!made) {
        std::fprintf(stderr, "could not make the files\n");
        return 1;
    }
    const qint64 seconds = 60 * kLoops;
    const QString file = d + "/long.mp4";
    MediaCheckTiming::measure(QStringLiteral("2 h whole"), file, seconds, kRuns, true);
    if (!Mp4Edit::growLastVideoSample(file, QByteArray(1, '\0')))
        return 1;
    MediaCheckTiming::measure(QStringLiteral("2 h, a zero byte after the last units"), file, seconds, kRuns, true);
    if (!Mp4Edit::growLastVideoSample(file, QByteArray(7, '\0')))
        return 1;
    MediaCheckTiming::measure(QStringLiteral("2 h, eight zero bytes after them"), file, seconds, kRuns, true);
    if (!ffmpeg({"-i", "long.mp4", "-c", "copy", "-movflags", "+faststart", "front.mp4"}, d))
        return 1;
    QFile::remove(file);
    QFile front(d + "/front.mp4");
    if (!front.resize(front.size() * 95 / 100))
        return 1;
    MediaCheckTiming::measure(QStringLiteral("2 h, index at the front, cut at 95 %"), front.fileName(), seconds, kRuns, true);

    // What settling a doubt would cost without the seek: ffmpeg decoding
    // the whole file, from its first ten minutes.
    QElapsedTimer all;
    all.start();
    if (!ffmpeg({"-i", "front.mp4", "-t", "600", "-f", "null", "-"}, d))
        return 1;
    std::printf("for scale, ffmpeg decoding the whole 2 h file: some %.0f ms (12 x its first 10 minutes)\n",
                all.nsecsElapsed() / 1e6 * 12);
    return 0;
}
