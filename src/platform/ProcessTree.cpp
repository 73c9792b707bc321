#include "platform/ProcessTree.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <mutex>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

SpawnedProcess::~SpawnedProcess()
{
    if (running())
        terminateTree(500);
    closePipes();
}

void SpawnedProcess::closePipes()
{
    for (int* fd : {&m_outFd, &m_errFd, &m_pidFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

namespace {

// The small program that puts itself in place of a child that is to end
// with its parent (posix_spawn cannot ask for the parent-death signal):
// beside this program, or where the build put it.
QByteArray execHelper()
{
    static const QByteArray path = [] {
        const QString beside = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath()
                               + QStringLiteral("/tarnwick-exec");
        // One installed beside the program is its own, whatever its state:
        // a broken one is said when a child cannot start, not stepped over.
        if (QFileInfo::exists(beside))
            return QFile::encodeName(beside);
        if (QFileInfo(QStringLiteral(TW_EXEC_HELPER)).isExecutable())
            return QByteArray(TW_EXEC_HELPER);
        qWarning() << "tarnwick-exec is missing: children do not end with the program";
        return QByteArray();
    }();
    return path;
}

// What posix_spawn is told; the first error of the calls that tell it is
// kept.
struct SpawnSetup
{
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    int error = 0;
    // Every call that tells it went well: an error is posix_spawn's own.
    bool setUp = false;

    SpawnSetup()
    {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    void check(int result)
    {
        if (error == 0)
            error = result;
    }
};

} // namespace

bool SpawnedProcess::start(const QString& program, const QStringList& arguments, const QStringList& environment,
                           const QString& workingDirectory)
{
    m_startError = 0;
    m_startHelperFailed = false;
    m_error.clear();
    auto fail = [this](const QString& what, int error) {
        m_startError = error;
        m_error = QStringLiteral("cannot start %1: %2").arg(what, QString::fromLocal8Bit(strerror(error)));
        return false;
    };
    // [0] is ours, [1] the child's; the report pipe tells of the helper's
    // failure to start the program.
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    int reportPipe[2] = {-1, -1};
    const QByteArray helper = m_endWithParent ? execHelper() : QByteArray();
    auto closeAll = [&] {
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], reportPipe[0], reportPipe[1]})
            if (fd >= 0)
                ::close(fd);
    };
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0
        || (!helper.isEmpty() && ::pipe2(reportPipe, O_CLOEXEC) != 0)) {
        const int error = errno;
        closeAll();
        return fail(program, error);
    }

    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argStore;
    if (!helper.isEmpty())
        argStore = {helper, QByteArray::number(::getpid())};
    argStore.push_back(path);
    for (const QString& a : arguments)
        argStore.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (const QString& e : environment)
        envStore.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingDirectory);

    // A group of its own, every signal's default handling and none blocked;
    // input from the null device, output and error into our pipes, the
    // working folder, and no other descriptor (the helper keeps its report
    // pipe as 3, which closes when the program starts).
    pid_t pid = -1;
    int error = 0;
    {
        SpawnSetup s;
        sigset_t all, none;
        sigfillset(&all);
        sigemptyset(&none);
        s.check(posix_spawnattr_setflags(&s.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF
                                                      | POSIX_SPAWN_SETSIGMASK));
        s.check(posix_spawnattr_setpgroup(&s.attr, 0));
        s.check(posix_spawnattr_setsigdefault(&s.attr, &all));
        s.check(posix_spawnattr_setsigmask(&s.attr, &none));
        s.check(posix_spawn_file_actions_addopen(&s.actions, 0, "/dev/null", O_RDONLY, 0));
        s.check(posix_spawn_file_actions_adddup2(&s.actions, outPipe[1], 1));
        s.check(posix_spawn_file_actions_adddup2(&s.actions, errPipe[1], 2));
        if (!helper.isEmpty())
            s.check(posix_spawn_file_actions_adddup2(&s.actions, reportPipe[1], 3));
        if (!folder.isEmpty())
            s.check(posix_spawn_file_actions_addchdir_np(&s.actions, folder.constData()));
        s.check(posix_spawn_file_actions_addclosefrom_np(&s.actions, helper.isEmpty() ? 3 : 4));
        s.setUp = s.error == 0;
        if (s.setUp)
            s.check(::posix_spawn(&pid, helper.isEmpty() ? path.constData() : helper.constData(), &s.actions,
                                  &s.attr, argv.data(), envp.data()));
        error = s.error;
        // The spawn ran the helper; the program's own failure comes down the
        // report pipe. What is left to fail is the helper's start, or the
        // working folder, which is looked at before the helper is blamed.
        m_startHelperFailed = error != 0 && !helper.isEmpty() && s.setUp
                              && (folder.isEmpty() || ::access(folder.constData(), X_OK) == 0);
    }
    for (int* fd : {&outPipe[1], &errPipe[1], &reportPipe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (error == 0 && reportPipe[0] >= 0) {
        // End of file once the program runs; its errno when it could not.
        int reported = 0;
        ssize_t got;
        do
            got = ::read(reportPipe[0], &reported, sizeof reported);
        while (got < 0 && errno == EINTR);
        if (got == ssize_t(sizeof reported) && reported != 0) {
            error = reported;
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (error != 0) {
        closeAll();
        return fail(m_startHelperFailed ? QFile::decodeName(helper) : program, error);
    }
    if (reportPipe[0] >= 0)
        ::close(reportPipe[0]);
    m_pid = pid;
    GroupRecord::add(m_pid, ProcessTree::startTime(m_pid));
    m_outFd = outPipe[0];
    m_errFd = errPipe[0];
    m_ended = false;
    m_crashed = false;
    m_exitCode = -1;
    // Not reaped yet, so the pid is still this child's. Without pidfds (an
    // old kernel) the wait looks for the end in short steps instead.
    m_pidFd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidFd >= 0)
        ::fcntl(m_pidFd, F_SETFD, FD_CLOEXEC);
    return true;
}

SpawnedProcess::Ending SpawnedProcess::run(const Watch& watch)
{
    QElapsedTimer clock;
    clock.start();
    Ending ending = Ending::Itself;
    for (;;) {
        const bool ended = waitStep(watch.stepMs);
        if (watch.output)
            watch.output(takeOutput(), takeError(), false);
        if (ended)
            break;
        const bool late = watch.timeLimitMs > 0 && clock.elapsed() >= watch.timeLimitMs;
        if (late || (watch.stop && watch.stop())) {
            ending = late ? Ending::TimedOut : Ending::Stopped;
            if (watch.end)
                watch.end(*this);
            else
                terminateTree(watch.graceMs);
            break;
        }
    }
    if (watch.output)
        watch.output(takeOutput(), takeError(), true);
    // The child itself may have gone while something it started still runs.
    if (ProcessTree::groupAlive(m_pid))
        ProcessTree::terminateGroup(m_pid, watch.restGraceMs);
    return ending;
}

bool SpawnedProcess::interruptTree()
{
    return ProcessTree::signalGroup(m_pid, SIGINT);
}

bool SpawnedProcess::goOn()
{
    return m_pid > 0 && !m_ended && ::kill(pid_t(m_pid), SIGUSR1) == 0;
}

void SpawnedProcess::readAvailable(int timeoutMs)
{
    // The child's end wakes the wait as well (its pidfd turns readable), so
    // the wait never needs to wake up early to look: on a loaded machine
    // every needless wake-up costs the parent more than the start itself.
    pollfd fds[3];
    int n = 0;
    for (int fd : {m_outFd, m_errFd})
        if (fd >= 0)
            fds[n++] = pollfd{fd, POLLIN, 0};
    const int pipes = n;
    if (m_pidFd >= 0)
        fds[n++] = pollfd{m_pidFd, POLLIN, 0};
    if (n == 0) {
        // No pidfd and both pipes closed: the child is about to end, so the
        // caller looks for its end again soon rather than sleeping the
        // whole step.
        if (timeoutMs > 0)
            QThread::usleep(500);
        return;
    }
    // Without a pidfd the child's end is only seen by looking again.
    if (m_pidFd < 0)
        timeoutMs = qMin(timeoutMs, 20);
    int ready;
    do
        ready = ::poll(fds, nfds_t(n), timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return;
    char buffer[65536];
    for (int i = 0; i < pipes; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        int* fd = fds[i].fd == m_outFd ? &m_outFd : &m_errFd;
        if (got > 0) {
            (fds[i].fd == m_outFd ? m_out : m_err).append(buffer, int(got));
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

bool SpawnedProcess::reap(bool block)
{
    if (m_pid <= 0 || m_ended)
        return true;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid_t(m_pid), &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return false;
    m_ended = true;
    GroupRecord::remove(m_pid);
    if (r > 0 && WIFEXITED(status)) {
        m_exitCode = WEXITSTATUS(status);
    } else {
        m_crashed = true;
        m_exitCode = r > 0 && WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    return true;
}

bool SpawnedProcess::waitStep(int ms)
{
    if (m_pid <= 0)
        return true;
    if (m_ended)
        return true;
    QElapsedTimer t;
    t.start();
    do {
        // Both pipes closed: the child (and all it started) let go of them.
        readAvailable(int(qMax<qint64>(0, ms - t.elapsed())));
        if (reap(false)) {
            // What it printed before it ended is still in the pipes; a
            // grandchild that keeps them open must not hold us up.
            for (int i = 0; i < 64 && (m_outFd >= 0 || m_errFd >= 0); ++i) {
                const int before = m_out.size() + m_err.size();
                readAvailable(0);
                if (m_out.size() + m_err.size() == before)
                    break;
            }
            closePipes();
            return true;
        }
    } while (t.elapsed() < ms);
    return false;
}

void SpawnedProcess::terminateTree(int graceMs)
{
    if (m_pid <= 0)
        return;
    ProcessTree::signalGroup(m_pid, SIGTERM);
    QElapsedTimer t;
    t.start();
    while (!reap(false) && t.elapsed() < graceMs)
        readAvailable(10);
    while (ProcessTree::groupAlive(m_pid) && t.elapsed() < graceMs)
        QThread::msleep(10);
    if (!m_ended || ProcessTree::groupAlive(m_pid)) {
        ProcessTree::signalGroup(m_pid, SIGKILL);
        reap(true);
        QElapsedTimer k;
        k.start();
        while (ProcessTree::groupAlive(m_pid) && k.elapsed() < 1000)
            QThread::msleep(5);
    }
    closePipes();
}

ChildWatch::ChildWatch(QObject* parent) : QObject(parent)
{
    m_step.setInterval(kStepMs);
    connect(&m_step, &QTimer::timeout, this, [this] {
        if (!m_process.waitStep(0))
            return;
        m_step.stop();
        // What the child started and left behind goes with it.
        if (ProcessTree::groupAlive(m_process.groupId()))
            ProcessTree::terminateGroup(m_process.groupId(), 250);
        emit finished(m_process.exitCode(), m_process.crashed());
    });
}

ChildWatch::~ChildWatch()
{
    stop(500);
}

bool ChildWatch::start(const QString& program, const QStringList& arguments, const QStringList& environment,
                       const QString& workingDirectory)
{
    if (!m_process.start(program, arguments, environment, workingDirectory))
        return false;
    m_step.start();
    return true;
}

void ChildWatch::stop(int graceMs)
{
    m_step.stop();
    if (m_process.running())
        m_process.terminateTree(graceMs);
}

namespace ProcessTree {

bool signalGroup(qint64 groupId, int sig)
{
    if (groupId <= 1)
        return false;     // never the whole session or every process we may see
    return ::kill(-pid_t(groupId), sig) == 0;
}

QList<qint64> groupMembers(qint64 groupId)
{
    QList<qint64> members;
    if (groupId <= 1)
        return members;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (!ok)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(e));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        // "pid (comm) state ppid pgrp ...": comm may hold blanks and
        // parentheses, so the fields are counted from the last ')'.
        const int close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 3)
            continue;
        if (fields.at(0) == "Z" || fields.at(0) == "X")
            continue;
        if (fields.at(2).toLongLong() == groupId)
            members.append(pid);
    }
    return members;
}

bool groupAlive(qint64 groupId)
{
    if (groupId <= 1)
        return false;
    if (::kill(-pid_t(groupId), 0) != 0 && errno == ESRCH)
        return false;
    return !groupMembers(groupId).isEmpty();
}

void terminateGroup(qint64 groupId, int graceMs)
{
    if (!signalGroup(groupId, SIGTERM))
        return;
    QElapsedTimer t;
    t.start();
    while (groupAlive(groupId) && t.elapsed() < graceMs)
        QThread::msleep(10);
    if (groupAlive(groupId))
        signalGroup(groupId, SIGKILL);
}

// The fields of /proc/<pid>/stat after the command name, the state (field
// 3) first; empty when there is no such process.
static QList<QByteArray> statFields(qint64 pid)
{
    if (pid <= 0)
        return {};
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 2).split(' ');
}

qint64 startTime(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    bool ok = false;
    const qint64 start = fields.size() > 19 ? fields.at(19).toLongLong(&ok) : -1;
    return ok ? start : -1;
}

} // namespace ProcessTree

namespace GroupRecord {

namespace {

struct Entry
{
    qint64 group = 0;
    qint64 leaderStart = -1;
};

struct Record
{
    std::mutex lock;
    QString path;              // empty while no record is kept
    QByteArray head;           // the boot and owner lines
    QList<Entry> groups;
};

// Never destroyed: a worker may still end its child while the process exits.
Record& record()
{
    static Record* const r = new Record;
    return *r;
}

const char kPrefix[] = "child-groups-";
const char kHeader[] = "tarnwick process groups";

// Start times count from the boot: after a reboot they name other processes.
QByteArray bootId()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll().trimmed();
}

// With the lock held. A whole file or none under the name: written beside
// it and renamed over it. Not synced: after a power cut the boot differs
// and the record is of no use anyway.
void write(const Record& r)
{
    if (r.path.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(r.path);
    if (r.groups.isEmpty()) {
        ::unlink(path.constData());
        return;
    }
    QByteArray text = r.head;
    for (const Entry& e : r.groups)
        text += QByteArray::number(e.group) + ' ' + QByteArray::number(e.leaderStart) + '\n';
    const QByteArray temp = path + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool closed = ::close(fd) == 0;
    if (done == text.size() && closed)
        ::rename(temp.constData(), path.constData());
    else
        ::unlink(temp.constData());
}

struct File
{
    bool ok = false;
    QByteArray boot;
    qint64 owner = 0;
    qint64 ownerStart = -1;
    QList<Entry> groups;
};

File read(const QString& path)
{
    File r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 3 || lines.at(0) != kHeader)
        return r;
    const QList<QByteArray> boot = lines.at(1).split(' ');
    const QList<QByteArray> owner = lines.at(2).split(' ');
    if (boot.size() != 2 || boot.at(0) != "boot" || owner.size() != 3 || owner.at(0) != "owner")
        return r;
    r.boot = boot.at(1);
    bool ok1 = false, ok2 = false;
    r.owner = owner.at(1).toLongLong(&ok1);
    r.ownerStart = owner.at(2).toLongLong(&ok2);
    if (!ok1 || !ok2)
        return r;
    for (int i = 3; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QList<QByteArray> fields = lines.at(i).split(' ');
        Entry e;
        bool a = false, b = false;
        if (fields.size() == 2) {
            e.group = fields.at(0).toLongLong(&a);
            e.leaderStart = fields.at(1).toLongLong(&b);
        }
        if (!a || !b)
            return r;
        r.groups.append(e);
    }
    r.ok = true;
    return r;
}

// The group still led by the process that was recorded as its leader.
bool leaderMatches(const Entry& e)
{
    if (e.group <= 1 || e.group == ::getpid() || e.group == ::getpgrp())
        return false;
    const QList<QByteArray> fields = ProcessTree::statFields(e.group);
    return fields.size() > 19 && fields.at(2).toLongLong() == e.group && fields.at(19).toLongLong() == e.leaderStart;
}

} // namespace

int begin(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const QByteArray boot = bootId();
    const qint64 self = ::getpid();
    const qint64 selfStart = ProcessTree::startTime(self);
    QList<qint64> ending;
    const QFileInfoList files = QDir(folder).entryInfoList({QLatin1String(kPrefix) + QLatin1Char('*')},
                                                           QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : files) {
        const QString name = fi.fileName();
        if (name.endsWith(QLatin1String(".new"))) {
            // Half written by a program that ended while it wrote.
            const qint64 writer = name.mid(int(strlen(kPrefix))).chopped(4).toLongLong();
            if (writer == self || ProcessTree::startTime(writer) < 0)
                QFile::remove(fi.absoluteFilePath());
            continue;
        }
        const File f = read(fi.absoluteFilePath());
        const bool sameBoot = f.ok && !boot.isEmpty() && f.boot == boot;
        // A program that runs now (this one too, when it begins again) owns
        // its groups: they are not left over.
        if (sameBoot && f.ownerStart >= 0 && ProcessTree::startTime(f.owner) == f.ownerStart)
            continue;
        if (sameBoot) {
            for (const Entry& e : f.groups) {
                if (leaderMatches(e) && ProcessTree::signalGroup(e.group, SIGKILL))
                    ending.append(e.group);
            }
        }
        QFile::remove(fi.absoluteFilePath());
    }
    QElapsedTimer t;
    t.start();
    for (qint64 g : qAsConst(ending))
        while (ProcessTree::groupAlive(g) && t.elapsed() < 2000)
            QThread::msleep(5);

    Record& r = record();
    std::lock_guard<std::mutex> l(r.lock);
    r.path = QDir(folder).filePath(QLatin1String(kPrefix) + QString::number(self));
    r.head = QByteArray(kHeader) + "\nboot " + boot + "\nowner " + QByteArray::number(self) + ' '
             + QByteArray::number(selfStart) + '\n';
    write(r);
    return ending.size();
}

void stop()
{
    Record& r = record();
    std::lock_guard<std::mutex> l(r.lock);
    if (!r.path.isEmpty())
        ::unlink(QFile::encodeName(r.path).constData());
    r.path.clear();
}

QString filePath()
{
    Record& r = record();
    std::lock_guard<std::mutex> l(r.lock);
    return r.path;
}

void add(qint64 groupId, qint64 leaderStart)
{
    if (groupId <= 1 || leaderStart < 0)
        return;
    Record& r = record();
    std::lock_guard<std::mutex> l(r.lock);
    r.groups.append(Entry{groupId, leaderStart});
    write(r);
}

void remove(qint64 groupId)
{
    Record& r = record();
    std::lock_guard<std::mutex> l(r.lock);
    const int before = r.groups.size();
    r.groups.erase(std::remove_if(r.groups.begin(), r.groups.end(),
                                  [groupId](const Entry& e) { return e.group == groupId; }),
                   r.groups.end());
    if (r.groups.size() != before)
        write(r);
}

} // namespace GroupRecord
