#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <utility>

// Every child the program starts and waits for is started one way,
// SpawnedProcess (not the desktop's handlers that Qt hands a link to, nor
// the detached new instance of a restart): each in a process group of its
// own (the group id is the child's pid), so that a stop can end the child
// together with everything it started (the downloader starts ffmpeg,
// ffmpeg may start more), recorded in the child-groups file while it runs,
// with an argument list (never a shell), the given environment and working
// folder, the null device as its input (a child that prompts gets
// end-of-file at once) and no descriptor of ours but its standard output
// and error.

// The child is started with posix_spawn, which runs it on a stack of its
// own without a copy of this process (a fork of a large address space
// makes every thread of it, the window's too, pay a page fault at its next
// write to each page). Its standard output and error come through pipes
// read while waiting, and can be taken as they come; not a QObject, so it
// may be used on any thread without an event loop.
class SpawnedProcess
{
public:
    // How run() watches a child to its end.
    struct Watch
    {
        // The child's output is read all the time; the stop is looked at
        // (and the output handed on) between steps of this length.
        int stepMs = 50;
        // Past this (when above 0) the child is ended as by a stop.
        int timeLimitMs = 0;
        std::function<bool()> stop;
        // What the child printed, as it comes (last: nothing more comes);
        // without it the output is kept for takeOutput and takeError.
        std::function<void(const QByteArray& out, const QByteArray& err, bool last)> output;
        // How a stop ends the child; without it terminateTree(graceMs).
        std::function<void(SpawnedProcess&)> end;
        int graceMs = 1000;
        // What the child started and left running when it ended is given
        // this long after SIGTERM.
        int restGraceMs = 250;
    };
    enum class Ending { Itself, Stopped, TimedOut };

    SpawnedProcess() = default;
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // A program killed outright (no chance to end its trees) takes the
    // child along: it gets SIGKILL when the thread that started it ends.
    // Set before start.
    void setEndWithParent(bool on) { m_endWithParent = on; }
    // False when the child could not be started: startError() is the
    // system's error number (ENOENT, EACCES, ENOEXEC...) and errorString()
    // says it in words.
    bool start(const QString& program, const QStringList& arguments, const QStringList& environment,
               const QString& workingDirectory);
    int startError() const { return m_startError; }
    // The failed start was the helper's (tarnwick-exec, setEndWithParent):
    // it is there but could not be run, and the program was never tried.
    bool startHelperFailed() const { return m_startHelperFailed; }
    // Waits for the child's end as watch says; how it ended. Whatever of
    // its group is left afterwards is ended too.
    Ending run(const Watch& watch);
    // Reads what the child printed for up to ms; true once the child has
    // ended (its output up to then read).
    bool waitStep(int ms);
    bool running() const { return m_pid > 0 && !m_ended; }
    // SIGTERM to the group, up to graceMs, then SIGKILL; the child is reaped.
    void terminateTree(int graceMs);
    // SIGINT to the whole group (ffmpeg finishes its file on it); false
    // when none of it is left.
    bool interruptTree();
    // SIGUSR1 to the child alone: the word a child that waits for it (the
    // downloader's launcher, after a stream arrived) goes on at. A child
    // that does not wait for it must block or ignore it.
    bool goOn();

    qint64 groupId() const { return m_pid; }
    // The exit code, or the signal that ended a crashed child.
    int exitCode() const { return m_exitCode; }
    bool crashed() const { return m_crashed; }
    QString errorString() const { return m_error; }
    // What the child printed and was read so far, since the last take.
    QByteArray takeOutput() { return std::exchange(m_out, QByteArray()); }
    QByteArray takeError() { return std::exchange(m_err, QByteArray()); }

private:
    void readAvailable(int timeoutMs);
    bool reap(bool block);
    void closePipes();

    qint64 m_pid = 0;
    int m_outFd = -1;
    int m_errFd = -1;
    int m_pidFd = -1;      // readable once the child has ended
    bool m_ended = false;
    bool m_endWithParent = false;
    bool m_crashed = false;
    int m_exitCode = -1;
    int m_startError = 0;
    bool m_startHelperFailed = false;
    QString m_error;
    QByteArray m_out;
    QByteArray m_err;
};

// A child watched from a thread's event loop instead of a blocking wait,
// for the threads that must not block on one (the window's): a timer reads
// its output and looks for its end in short steps, and finished() tells of
// the end. Deleting it ends a running child's tree; a receiver of
// finished() lets go of it with deleteLater, as the signal comes from its
// own timer.
class ChildWatch : public QObject
{
    Q_OBJECT
public:
    explicit ChildWatch(QObject* parent = nullptr);
    ~ChildWatch() override;

    SpawnedProcess& process() { return m_process; }
    // As SpawnedProcess::start; nothing is signalled when it fails.
    bool start(const QString& program, const QStringList& arguments, const QStringList& environment,
               const QString& workingDirectory);
    // Ends the child's tree now; no finished() follows.
    void stop(int graceMs);

signals:
    // exitCode is the signal's number for a crashed child.
    void finished(int exitCode, bool crashed);

private:
    static constexpr int kStepMs = 50;
    SpawnedProcess m_process;
    QTimer m_step;
};

namespace ProcessTree {

// Sends sig to every process of the group; false when none is left.
bool signalGroup(qint64 groupId, int sig);
// True while a process of the group lives (zombies waiting for their
// parent do not count).
bool groupAlive(qint64 groupId);
// SIGTERM, wait up to graceMs for the group to empty, then SIGKILL.
void terminateGroup(qint64 groupId, int graceMs = 1000);
// The pids of the live (non-zombie) processes of the group.
QList<qint64> groupMembers(qint64 groupId);
// When the process started, in clock ticks after boot (field 22 of
// /proc/<pid>/stat); -1 when there is no such process. With the pid it
// names one process: pids are reused, start times within a boot are not.
qint64 startTime(qint64 pid);

} // namespace ProcessTree

// The process groups this program has started and not yet seen end, kept
// in a small file so that the start after a hard end (a crash, kill -9)
// ends what that run left running before it starts anything itself.
// SpawnedProcess records every group it starts; each
// entry names the group and its leader's start time, and a leftover group
// is ended only while its leader still has that start time (group ids are
// reused). Every running program keeps its own file beside the others, so
// a second program on the same folder never ends the first one's groups.
// Thread-safe.
namespace GroupRecord {

// Ends the groups that gone runs recorded in folder, then keeps this
// program's record there. Returns how many groups it ended (each gone
// before it returns, or after a wait of up to 2 s).
int begin(const QString& folder);
// Stops keeping the record and removes this program's file.
void stop();
// The file this program keeps (empty before begin).
QString filePath();

void add(qint64 groupId, qint64 leaderStart);
void remove(qint64 groupId);

} // namespace GroupRecord
