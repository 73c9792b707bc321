#pragma once

// What the download tests that run Debian's yt-dlp and ffmpeg share: a job
// run to its end on a dispatcher of its own, the kinds of a file's streams
// and its title, and an ffprobe that holds the finished file's check while
// a test acts.

#include "../QueuedSpy.h"
#include "Waits.h"

#include "function/Youtube/private/Downloader/DownloadThread.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace RealRuns {

// Runs j on a dispatcher of its own until it reports; its result.
inline int runToEnd(DownloadItem* j, int waitMs)
{
    DownloadThread dt;
    QueuedSpy ended(&dt, &DownloadThread::doDownloadFinished);
    if (!dt.add({j}))
        return -1;
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), waitMs); }();
    return j->resultSafe();
}

// The streams of a file: "video", "audio" in order.
inline QStringList streams(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", file});
    p.waitForFinished(Waits::child());
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The title the metadata step wrote into a file; empty when none.
inline QString titleTag(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {"-v", "error", "-show_entries", "format_tags=title", "-of", "default=nw=1:nk=1", file});
    p.waitForFinished(Waits::child());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Writes at probe an ffprobe for the check that waits while the control
// folder holds "hold" and the file it reads is the one "hold" names, or,
// when it names none, bears the title "holdme" that the metadata step wrote
// into it (the check of a finished output); it leaves "held" there then.
inline bool writeHeldProbe(const QString& probe, const QString& control)
{
    QFile p(probe);
    if (!p.open(QIODevice::WriteOnly))
        return false;
    p.write("#!/usr/bin/python3\n"
            "import os, sys, time\n"
            "control = '" + control.toUtf8() + "'\n"
            "path = sys.argv[-1][5:] if sys.argv[-1].startswith('file:') else sys.argv[-1]\n"
            "hold = os.path.join(control, 'hold')\n"
            "if os.path.exists(hold):\n"
            "    named = open(hold).read().strip()\n"
            "    with open(path, 'rb') as f:\n"
            "        if os.path.basename(path) == named if named else b'holdme' in f.read():\n"
            "            open(os.path.join(control, 'held'), 'w').close()\n"
            "            while os.path.exists(hold):\n"
            "                time.sleep(0.05)\n"
            "os.execv('/usr/bin/ffprobe', ['/usr/bin/ffprobe'] + sys.argv[1:])\n");
    p.close();
    return p.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace RealRuns
