#pragma once

// The finished-file check timed as the media-check benches report it: min
// and max of a few runs on one file, one line each.

#include "function/Youtube/private/Downloader/MediaCheck.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace MediaCheckTiming {

inline const char* verdictName(MediaCheck::Verdict v)
{
    switch (v) {
    case MediaCheck::Verdict::Whole: return "whole";
    case MediaCheck::Verdict::Unreadable: return "unreadable";
    case MediaCheck::Verdict::Cut: return "cut";
    case MediaCheck::Verdict::Short: return "short";
    case MediaCheck::Verdict::Damaged: return "damaged";
    case MediaCheck::Verdict::Unchecked: return "unchecked";
    }
    return "?";
}

// Runs the check runs times; prints the label, the size, the verdict, min
// and max in ms (and the check's words when detail); returns the max.
inline double measure(const QString& label, const QString& file, qint64 analysed, int runs, bool detail = false)
{
    std::vector<double> ms;
    MediaCheck::Result r;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        r = MediaCheck::check(file, analysed);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    std::printf("%-40s %8.1f MB  %-10s  %8.1f - %8.1f ms  %s\n", qPrintable(label), QFile(file).size() / 1e6,
                verdictName(r.verdict), *lo, *hi, detail ? qPrintable(r.detail.left(150)) : "");
    std::fflush(stdout);
    return *hi;
}

} // namespace MediaCheckTiming
