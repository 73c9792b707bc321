#pragma once

#include <QProcess>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>

// Child processes of the engine are started each in a process group of its
// own, so that a stop can end the child together with everything it started
// (the downloader starts ffmpeg, ffmpeg may start more). The group id is the
// child's pid.

// A QProcess whose child leads a new process group and reads nothing from
// us: its standard input is the null device, so a child that prompts gets
// end-of-file at once instead of waiting for ever.
class GroupProcess : public QProcess
{
    Q_OBJECT
public:
    explicit GroupProcess(QObject* parent = nullptr);
    ~GroupProcess() override;

    // The group of the last started child (0 before a start). Kept after
    // the child has been reaped, so its descendants can still be reached.
    qint64 groupId() const { return m_groupId; }

    // SIGTERM to the whole group, up to graceMs for the child to end, then
    // SIGKILL to whatever of the group is left. Returns when the child has
    // ended (or at once when none runs).
    void terminateTree(int graceMs = 1000);
    // SIGINT to the whole group (ffmpeg finishes its file on it).
    bool interruptTree();

protected:
    void setupChildProcess() override;

private:
    qint64 m_groupId = 0;
};

// A child started without a fork of this process (a fork of a large address
// space makes every thread of it, the window's too, pay a page fault at its
// next write to each page). Like GroupProcess the child leads a new process
// group recorded in the child-groups file, reads the null device and gets an
// argument list (never a shell) and the given environment and working
// folder. Its standard output and error come through pipes read while
// waiting, and can be taken as they come; not a QObject, so it may be used
// on any thread without an event loop.
class SpawnedProcess
{
public:
    SpawnedProcess() = default;
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // A program killed outright (no chance to end its trees) takes the
    // child along, as GroupProcess does: it gets SIGKILL when the thread that
    // started it ends. Set before start.
    void setEndWithParent(bool on) { m_endWithParent = on; }
    // False (with errorString set) when the child could not be started.
    bool start(const QString& program, const QStringList& arguments, const QStringList& environment,
               const QString& workingDirectory);
    // Reads what the child printed for up to ms; true once the child has
    // ended (its output up to then read).
    bool waitStep(int ms);
    bool running() const { return m_pid > 0 && !m_ended; }
    // SIGTERM to the group, up to graceMs, then SIGKILL; the child is reaped.
    void terminateTree(int graceMs);
    // SIGINT to the whole group (ffmpeg finishes its file on it); false
    // when none of it is left.
    bool interruptTree();

    qint64 groupId() const { return m_pid; }
    // The exit code, or the signal that ended a crashed child.
    int exitCode() const { return m_exitCode; }
    bool crashed() const { return m_crashed; }
    QString errorString() const { return m_error; }
    // The system's reason (errno) when start failed, else 0.
    int startError() const { return m_startError; }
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
    QString m_error;
    int m_startError = 0;
    QByteArray m_out;
    QByteArray m_err;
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
// GroupProcess and SpawnedProcess record every group they start; each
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
