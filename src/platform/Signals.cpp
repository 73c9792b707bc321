/*
 * Turns termination signals into a quit of the event loop: the handler writes the signal's number
 * into one end of a socket pair, and a QSocketNotifier on the other end drains it on the
 * application's thread and calls quit. The flag set by the handler stays set for
 * terminationRequested.
 */
#include "platform/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QtDebug>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_terminating = 0;

// Only async-signal-safe work here: one byte into the socket.
void onSignal(int sig)
{
    // write may change errno under the code the signal interrupted, so it is put back.
    const int saved = errno;
    g_terminating = 1;
    const char byte = char(sig);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
    errno = saved;
}
}

namespace Signals {

bool installQuitOnTerminate()
{
    QCoreApplication* app = QCoreApplication::instance();
    // A second call is refused: g_pipe[0] at 0 or above means the socket already exists.
    if (!app || g_pipe[0] >= 0)
        return false;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        qWarning() << "cannot create the signal socket:" << strerror(errno);
        return false;
    }
    auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char buffer[16];
        // Reads every pending byte so that signals already seen do not wake the notifier again.
        while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
        }
        qInfo() << "termination signal received, leaving the event loop";
        QCoreApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    bool ok = ::sigaction(SIGTERM, &sa, nullptr) == 0;
    ok = ::sigaction(SIGINT, &sa, nullptr) == 0 && ok;
    // A closed terminal or a logout hangs up: the same orderly end.
    ok = ::sigaction(SIGHUP, &sa, nullptr) == 0 && ok;
    return ok;
}

void ignoreBrokenPipes()
{
    struct sigaction sa = {};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGPIPE, &sa, nullptr);
}

bool terminationRequested()
{
    return g_terminating != 0;
}

}
