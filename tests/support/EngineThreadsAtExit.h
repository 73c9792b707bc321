#pragma once

// For a child process that runs the engine and ends as the program does: an
// exit routine registered once the engine exists runs after main has
// returned but before the engine (a function-local static made earlier) is
// destroyed, while the statics made after it already are. An engine thread
// still running then is the fault; the routine ends the process with code 6.

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/YoutubePrivate.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace EngineThreadsAtExit {

inline Youtube*& engine()
{
    static Youtube* e = nullptr;
    return e;
}

inline void check()
{
    YoutubePrivate* d = engine()->privatePart();
    bool running = d->downloads()->isRunning() || d->analyseThread()->isRunning() || d->subtitles()->isRunning()
                   || d->upgrader()->isRunning() || d->downloadingStore()->isWriterRunning()
                   || engine()->subscribeListMgr()->isWriterRunning();
    for (const ItemDownloader* w : d->downloads()->workers())
        running = running || w->isRunning();
    if (running) {
        std::fputs("an engine thread still runs after main has returned\n", stderr);
        std::fflush(stderr);
        ::_exit(6);
    }
}

// Call once the engine exists.
inline void install()
{
    engine() = Youtube::instance();
    std::atexit(check);
}

} // namespace EngineThreadsAtExit
