// Put by the program in place of a child that is to end with the thread
// that started it, which posix_spawn cannot ask for: asks the kernel for
// that, then becomes the child.
//
//   tarnwick-exec <parent pid> <program> [arguments...]
//
// Descriptor 3 is a pipe that closes when the program starts; when it
// cannot start, its error number goes down the pipe first. Only system
// calls: this is all that runs before the program does.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 127;
    ::fcntl(3, F_SETFD, FD_CLOEXEC);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that ended before the request was made sends no signal.
    if (::getppid() != pid_t(std::atoll(argv[1])))
        return 127;
    ::execv(argv[2], argv + 2);
    const int error = errno;
    while (::write(3, &error, sizeof error) < 0 && errno == EINTR) {
    }
    return 127;
}
