#pragma once

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds. Each wait and time limit in a test is
// written as its figure on a quiet machine and gets its room here: that
// figure times the slowness, TW_TEST_SLOWNESS. The build hands every test the
// slowness its ctest limits were set with (cmake/Tarnwick.cmake); a test
// program started by hand takes TW_TEST_SLOWNESS from its environment, or
// the same default.
//
// Only waits for a condition take the room. A wait that must run out (that
// nothing happens for a while) and a figure the program under test is given
// keep their own length.

#include <QtGlobal>

namespace Waits {

// The build's default too (tst_testregistration holds the two equal).
constexpr int kDefaultSlowness = 3;

inline int slowness()
{
    static const int factor = [] {
        if (!qEnvironmentVariableIsSet("TW_TEST_SLOWNESS"))
            return kDefaultSlowness;
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("TW_TEST_SLOWNESS", &ok);
        if (!ok || v < 1 || v > 99)
            qFatal("TW_TEST_SLOWNESS is a whole number from 1 to 99");
        return v;
    }();
    return factor;
}

// A wait or limit of quietMs on a quiet machine, with this machine's room.
inline int ms(int quietMs)
{
    return quietMs * slowness();
}

// A limit that tells something prompt from a fault that would take faultMs
// (a wait for a stall, a child left to run out): the room ms() gives, but
// never so much that the fault would pass.
inline int below(int quietMs, int faultMs)
{
    return qMin(ms(quietMs), faultMs * 9 / 10);
}

// What Qt's own waits take when not told (QTRY_VERIFY, QSignalSpy::wait,
// qWaitFor): the event loop or another thread getting to it.
inline int events()
{
    return ms(5000);
}

// What QProcess's waits take when not told: a child of the test's own
// (ffmpeg making media, ffprobe reading it) to start or end.
inline int child()
{
    return ms(30000);
}

} // namespace Waits
