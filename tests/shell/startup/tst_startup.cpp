/*
 * Runs the program as a separate process inside a throwaway installation and checks its start, its
 * refusal of a second instance, its signal handling, crash-report mode, translations and power-off
 * step by reading what the probe build prints to standard output. Installation builds a temporary
 * root holding the program, private home and XDG folders, and an environment that keeps the
 * program inside that root and tells the probe what to do through TW_PROBE_ACTION. Tests either
 * start the program and keep it running, or run it to its end. SettingsDrive puts the settings
 * folder on a tmpfs mount that is full or read-only, which needs the private mount namespace that
 * main tries to enter before QCoreApplication exists. The helpers poll the child with bounded
 * waits and report a hang as -2 and an abnormal end as -3.
 */
#include "shell/SettingsStore.h"

#include "../../support/SmallDisk.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <vector>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// One installation of the program with its own home folders: the program
// (a hard link to the probe build), the chosen translations beside it.
class Installation
{
public:
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix; the root lies under
    // TW_BINARY_DIR, or under the system temp folder when that variable is unset. An empty
    // translations list installs no .qm file at all.
    explicit Installation(const QStringList& translations = {QStringLiteral("en")})
        : m_root(qEnvironmentVariable("TW_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/startup-XXXXXX"))
    {
        // mkpath also creates the bin folder itself, which programPath and the translation copies
        // need.
        QDir().mkpath(binDir() + QStringLiteral("/translation"));
        for (const char* d : {"home", "home/.config", "home/.local/share", "home/.cache", "run"})
            QDir().mkpath(m_root.filePath(QLatin1String(d)));
        // The runtime folder is made owner-only (0700), the mode XDG runtime folders are expected
        // to have.
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString program = programPath();
        // A hard link avoids copying the probe build; when linking fails, for instance across file
        // systems, a copy is tried, and if that fails too, isValid reports false.
        if (::link(TW_PROBE_PATH, QFile::encodeName(program).constData()) != 0)
            QFile::copy(QStringLiteral(TW_PROBE_PATH), program);
        // A failed copy, such as a language with no built .qm file, is ignored and simply leaves
        // that translation out.
        for (const QString& code : translations)
            QFile::copy(QStringLiteral(TW_QM_DIR "/%1.qm").arg(code),
                        binDir() + QStringLiteral("/translation/%1.qm").arg(code));
    }

    // True only when the root was created and the program landed in it, so a failed link and copy
    // show up here before any test starts the program.
    bool isValid() const { return m_root.isValid() && QFile::exists(programPath()); }
    QString binDir() const { return m_root.filePath(QStringLiteral("bin")); }
    QString programPath() const { return binDir() + QStringLiteral("/tarnwick"); }
    QString powerOffLog() const { return m_root.filePath(QStringLiteral("poweroff.log")); }
    QString settingsFolder() const
    {
        return m_root.filePath(QStringLiteral("home/.local/share/Quenmark/Tarnwick"));
    }

    QProcessEnvironment environment(const QByteArray& action) const
    {
        // Starts from the test's own environment, so only the variables below differ from the
        // caller's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Home and every XDG folder point into the root, which keeps settings, caches and runtime
        // files out of the real user's folders.
        env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TW_NO_POWEROFF"), QStringLiteral("1"));
        // The version check asks a closed local port instead of the maker.
        env.insert(QStringLiteral("TW_SERVICE_BASE"), QStringLiteral("http://127.0.0.1:9"));
        // The shutdown test reads this file; the first test expects it never to appear.
        env.insert(QStringLiteral("TW_PROBE_POWEROFF_LOG"), powerOffLog());
        // An empty action becomes an empty TW_PROBE_ACTION value.
        env.insert(QStringLiteral("TW_PROBE_ACTION"), QString::fromLatin1(action));
        return env;
    }

    // Returns as soon as the process is launched; the caller owns the QProcess and must wait for
    // it or end it. A launch that fails is not reported here and shows up as NotRunning in
    // waitForOutput. Standard output and errors stay separate, so readAllStandardOutput sees only
    // standard output.
    std::unique_ptr<QProcess> start(const QStringList& args, const QByteArray& action = QByteArray()) const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment(action));
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(programPath(), args);
        return p;
    }

    // Runs the program to its end; returns its exit code (-2 when it hung).
    int run(const QStringList& args, const QByteArray& action, QByteArray* output = nullptr) const
    {
        auto p = start(args, action);
        // The 30 s budget goes through Waits::ms like every other wait in this file.
        if (!p->waitForFinished(Waits::ms(30000))) {
            // The hung child is killed and reaped so the QProcess is never destroyed with the
            // child still running.
            p->kill();
            p->waitForFinished(Waits::child());
            return -2;
        }
        // Output is read only after the end, so it holds everything the program wrote to standard
        // output.
        if (output)
            *output = p->readAllStandardOutput();
        // An end by signal or crash becomes -3, which no test expects, so it always fails the
        // comparison.
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -3;
    }

    QString setting(const QString& key) const
    {
        // A fresh store on each call reads whatever the program last wrote to disk.
        SettingsStore store(settingsFolder(), false);
        return store.value(key);
    }
    void setSetting(const QString& key, const QString& value) const
    {
        // Callers set values only while no instance is running, so the program reads them at its
        // next start.
        SettingsStore store(settingsFolder(), false);
        store.setValue(key, value);
    }

private:
    // On destruction it removes the root and everything under it; removing the hard link leaves
    // the probe build in place.
    QTemporaryDir m_root;
};

// Waits until the process has written a line containing needle.
bool waitForOutput(QProcess& p, const QByteArray& needle, QByteArray& seen, int timeoutMs = Waits::ms(20000))
{
    // The timer bounds the whole wait, not each read.
    QElapsedTimer timer;
    timer.start();
    // Output already in seen counts, so a needle read during an earlier call returns true at once.
    while (!seen.contains(needle)) {
        // A process that has ended can never print the needle, so the wait stops early instead of
        // running out the timeout.
        if (timer.hasExpired(timeoutMs) || p.state() == QProcess::NotRunning)
            return false;
        // Each pass waits at most 200 ms, so the timeout and the process state are checked often.
        // Output after the needle stays in seen for later checks.
        p.waitForReadyRead(200);
        seen += p.readAllStandardOutput();
    }
    return true;
}

// Set once in main before any test runs; SettingsDrive mounts nothing while it is false.
bool g_privateMounts = false;

// The settings folder on a drive of its own that is full, or read-only with
// the files of an earlier run on it. Root writes through file modes, hence
// the mounts; false when the system refuses them.
class SettingsDrive
{
public:
    // Mounts a 512 KiB tmpfs, owner-only and without setuid or device files, over the settings
    // folder. When mounts are unavailable or the mount fails, it returns with both flags false.
    SettingsDrive(const Installation& inst, const QString& kind) : m_folder(inst.settingsFolder())
    {
        QDir().mkpath(m_folder);
        if (!g_privateMounts
            || ::mount("tarnwick-test", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=512k,mode=0700")
                   != 0)
            return;
        m_mounted = true;
        // Writes 4 KiB blocks until one comes up short, then single bytes until none fits, so not
        // one byte stays free. The 512 KiB drive holds at most 128 such blocks.
        if (kind == QLatin1String("full")) {
            // Unbuffered writes reach the file at once, so a full drive shows up as a short write
            // at that very call.
            QFile filler(m_folder + QStringLiteral("/filler"));
            // A filler that cannot be opened leaves the drive mounted but not ready; the
            // destructor still unmounts it.
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size()) {
            }
            while (filler.write(block.left(1)) == 1) {
            }
            m_ready = true;
        } else if (kind == QLatin1String("read-only")) {
            // The quit run writes config.ini onto the fresh drive, then the remount makes it
            // read-only. The drive is ready only when all three steps succeed, and the remount is
            // tried only after the first two.
            m_ready = inst.run({}, "quit") == 0 && QFile::exists(m_folder + QStringLiteral("/config.ini"))
                && ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                           nullptr)
                       == 0;
        } else {
            // Any other kind, such as "writable", leaves the empty tmpfs writable.
            m_ready = true;
        }
    }
    // A lazy detach takes the mount off even while a file on it is still open. The tests declare
    // the drive after the Installation, so it comes off before the root is removed.
    ~SettingsDrive()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    bool isReady() const { return m_ready; }

private:
    QString m_folder;
    // Whether the destructor must unmount, which holds even when preparing the drive failed.
    bool m_mounted = false;
    bool m_ready = false;
};

// Sends the signal and times the end; -2 as the code when it did not end.
int signalAndWait(QProcess& p, int sig, qint64* elapsedMs)
{
    // The clock starts just before the signal, so elapsed measures only the time from signal to
    // end.
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(p.processId()), sig);
    // Signal 0 sends nothing, which lets a caller only time an end that the program triggers
    // itself.
    const bool ended = p.waitForFinished(Waits::ms(20000));
    *elapsedMs = clock.elapsed();
    // The same mapping as run: -2 after a hang and a forced kill, -3 after an end by signal.
    if (!ended) {
        p.kill();
        p.waitForFinished(Waits::child());
        return -2;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

// Tells whether the process is stopped, from the state field of its /proc stat line.
bool isStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that has already gone and been reaped has no stat file and counts as not stopped.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may itself contain spaces or a ')', so the state is found
    // after the last ')'. For "1234 (tarnwick) T 1 ...", two bytes after ')' is "T".
    const int close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "T";
}

int terminate(QProcess& p)
{
    // SIGTERM lets the program run its own handler; a kill follows only when it has not ended
    // within the wait.
    p.terminate();   // SIGTERM
    if (!p.waitForFinished(Waits::ms(20000))) {
        p.kill();
        p.waitForFinished(Waits::child());
        return -2;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

}

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // A first instance comes up and stays; a second start is refused with 255 without touching the
    // log; SIGTERM then ends the first cleanly, marking workingProperly true without any
    // power-off.
    void secondInstanceIsRefusedAndSigtermEndsTheLoopCleanly()
    {
        Installation inst;
        QVERIFY(inst.isValid());
        auto first = inst.start({});
        QByteArray out;
        QVERIFY2(waitForOutput(*first, "probe: ready\n", out), out.constData());
        QVERIFY(out.contains("windows=MainWindow"));
        // Every window on screen is named after the program, not the form.
        const int at = out.indexOf("probe: titles=");
        QVERIFY(at >= 0);
        // 14 is the length of "probe: titles=", and the value runs to the end of that line. For
        // "probe: titles=Tarnwick|Tarnwick", the split gives two titles, each compared with the
        // program's name.
        const QByteArray titles = out.mid(at + 14, out.indexOf('\n', at) - at - 14);
        QVERIFY(!titles.isEmpty());
        for (const QByteArray& title : titles.split('|'))
            QCOMPARE(title, QByteArray("Tarnwick"));
        // While the instance runs, both flags read "false"; workingProperly turning "true" after
        // SIGTERM marks the clean end.
        QCOMPARE(inst.setting(QStringLiteral("special/workingProperly")), QStringLiteral("false"));
        QCOMPARE(inst.setting(QStringLiteral("setting/shutdown")), QStringLiteral("false"));
        const QString logBefore = inst.settingsFolder() + QStringLiteral("/log.txt");
        // The window's version check has answered and written its lines, and
        // the readiness step that follows both has run.
        auto logText = [&] {
            QFile f(logBefore);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Both markers are required; the file is reread on each poll until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains("ddddddddd") && logText().contains("promotion step"),
                                 Waits::ms(30000));
        // The size once both markers are present is the baseline for the refused start.
        const qint64 logSize = QFileInfo(logBefore).size();

        QByteArray secondOut;
        // The exit code of -1 reads as 255 once it is cut to 8 bits; the refused start must never
        // reach its event loop.
        QCOMPARE(inst.run({}, "quit", &secondOut), 255);
        QVERIFY(!secondOut.contains("event loop running"));
        // The refused start leaves the running instance's log alone.
        QVERIFY2(QFileInfo(logBefore).size() == logSize, logText().mid(logSize).constData());

        QCOMPARE(terminate(*first), 0);
        QCOMPARE(inst.setting(QStringLiteral("special/workingProperly")), QStringLiteral("true"));
        QVERIFY(!QFile::exists(inst.powerOffLog()));
    }

    void mediaLibrariesOpenOnlyAfterTheWindow()
    {
#ifndef TW_LAZY_MEDIA
        // Only builds defining TW_LAZY_MEDIA load the media libraries late.
        QSKIP("the media libraries are linked as usual in this build");
#else
        // Not while the program starts; on their own thread soon after.
        Installation inst;
        QVERIFY(inst.isValid());
        QByteArray out;
        QCOMPARE(inst.run({}, "media", &out), 0);
        // media=0 is printed before the libraries load, and "media loaded" follows once the
        // background load finishes.
        QVERIFY2(out.contains("probe: media=0\n"), out.constData());
        QVERIFY2(out.contains("probe: media loaded\n"), out.constData());
#endif
    }

    void leftoversOfKilledSavesGoOnceTheLockIsHeld()
    {
        Installation inst;
        QVERIFY(inst.isValid());
        // The first run also stores youtube/path, which is read next.
        QCOMPARE(inst.run({}, "quit"), 0);     // makes the settings
        // The engine's folder, where "downloading.json" and "AP" are saved.
        const QString engine = SettingsStore::fromStoredPath(inst.setting(QStringLiteral("youtube/path")));
        QVERIFY(QFileInfo(engine).isDir());
        const QString settings = inst.settingsFolder();
        // Each leftover is a saved file's exact name plus a six-character suffix; each kept name
        // differs in its base, the length of its suffix, or has no suffix at all.
        const QStringList leftovers{settings + "/config.ini.aB3xYz", engine + "/downloading.json.Qw12Er",
                                    engine + "/AP.000000"};
        const QStringList kept{settings + "/config.ini.bak", settings + "/notes.aB3xYz", engine + "/AP.aB3xYz7",
                               engine + "/downloading.json", engine + "/other.json.Qw12Er"};
        for (const QString& path : leftovers + kept) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        // A start refused by the running instance must not take the files
        // that instance may be saving right now.
        auto first = inst.start({});
        QByteArray out;
        QVERIFY2(waitForOutput(*first, "probe: ready\n", out), out.constData());
        for (const QString& path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        // Recreated leftovers stand for saves the running instance may be making.
        for (const QString& path : leftovers) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The refused start must leave them all.
        QCOMPARE(inst.run({}, "quit"), 255);
        for (const QString& path : leftovers)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(terminate(*first), 0);

        // With the first instance gone, a fresh start holds the lock and removes them again,
        // sparing every kept name.
        QCOMPARE(inst.run({}, "quit"), 0);
        for (const QString& path : leftovers)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        for (const QString& path : kept)
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }

    void restartStartsBesideTheEndingInstanceAndKeepsTheLock()
    {
        Installation inst;
        QVERIFY(inst.isValid());
        auto old = inst.start({});
        QByteArray out;
        QVERIFY2(waitForOutput(*old, "probe: ready\n", out), out.constData());

        // With "judge restart", the new instance starts and becomes ready while the old one still
        // runs.
        auto restarted = inst.start({QStringLiteral("judge"), QStringLiteral("restart")});
        QByteArray out2;
        QVERIFY2(waitForOutput(*restarted, "probe: ready\n", out2), out2.constData());

        QCOMPARE(terminate(*old), 0);
        // After the old instance ends, the restarted one still holds the lock, so a plain start is
        // refused with 255.
        QCOMPARE(inst.run({}, "quit"), 255);
        QCOMPARE(terminate(*restarted), 0);
        // With both gone, a plain start runs again.
        QCOMPARE(inst.run({}, "quit"), 0);
    }

    void levelWords_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("windows");
        // The level word is matched case-sensitively: only lower-case "crash" opens the error
        // dialog instead of the main window.
        QTest::newRow("no arguments") << QStringList() << QByteArray("windows=MainWindow");
        QTest::newRow("judge") << QStringList{QStringLiteral("judge")} << QByteArray("windows=MainWindow");
        QTest::newRow("capital Crash is normal mode") << QStringList{QStringLiteral("Crash")}
                                                      << QByteArray("windows=MainWindow");
        QTest::newRow("crash") << QStringList{QStringLiteral("crash")} << QByteArray("windows=ErrorDialog");
    }
    void levelWords()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, windows);
        Installation inst;
        QVERIFY(inst.isValid());
        QByteArray out;
        // Every level word, crash included, ends with 0 under the quit action.
        QCOMPARE(inst.run(args, "quit", &out), 0);
        QVERIFY2(out.contains(windows + "\n"), out.constData());
    }

    // The log and the probe write to standard output as the program runs;
    // a reader that has gone (a pager closed on it) must not end it.
    void outputIntoAClosedPipe_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("errorsToo");
        QTest::newRow("the window's run, output") << QStringList() << false;
        QTest::newRow("the window's run, output and errors") << QStringList() << true;
        QTest::newRow("the crash report's run") << QStringList{QStringLiteral("crash")} << true;
    }
    // The program is spawned directly so that both ends of the pipe can be closed in the test,
    // leaving the child no reader; it must neither die of SIGPIPE nor exit with a nonzero code.
    void outputIntoAClosedPipe()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, errorsToo);
        Installation inst;
        QVERIFY(inst.isValid());
        int fds[2];
        // O_CLOEXEC keeps the read end out of the child; dup2 onto descriptors 1 and 2 gives the
        // child copies without that flag.
        QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        if (errorsToo)
            posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        // store holds the program path, then the arguments, then the environment entries, and must
        // outlive the spawn, since argv and envp point into its buffers.
        std::vector<QByteArray> store{QFile::encodeName(inst.programPath())};
        for (const QString& a : args)
            store.push_back(a.toLocal8Bit());
        for (const QString& e : inst.environment("quit").toStringList())
            store.push_back(e.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (size_t i = 0; i < store.size(); ++i)
            (i <= size_t(args.size()) ? argv : envp).push_back(store[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn takes the full program path and does not search PATH.
        const int spawned = ::posix_spawn(&pid, store.front().constData(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        ::close(fds[1]);
        QCOMPARE(spawned, 0);
        int status = 0;
        bool reaped = false;
        // WNOHANG keeps the event loop polling; reaped latches, so waitpid is never called again
        // on a child already reaped.
        QVERIFY(QTest::qWaitFor([&] { return reaped || (reaped = ::waitpid(pid, &status, WNOHANG) == pid); },
                                Waits::ms(30000)));
        // An end by a signal such as SIGPIPE fails here with the signal number.
        QVERIFY2(!WIFSIGNALED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void crashModeShowsOnlyTheFilesThatExist()
    {
        Installation inst;
        QVERIFY(inst.isValid());
        // The dump is written next, and the zip is checked absent, so the crash report should list
        // exactly the log and the dump.
        QCOMPARE(inst.run({}, "quit"), 0);   // makes the settings and a log
        const QString folder = inst.settingsFolder();
        QFile dump(folder + QStringLiteral("/Error File.dmp"));
        QVERIFY(dump.open(QIODevice::WriteOnly));
        dump.write("dump");
        dump.close();
        QVERIFY(!QFile::exists(folder + QStringLiteral("/Error File.zip")));

        QByteArray out;
        QCOMPARE(inst.run({QStringLiteral("crash")}, "rows", &out), 0);
        QVERIFY2(out.contains("rows log=1 dump=1 zip=0"), out.constData());
        // The crash report runs beside a running instance: no instance test.
        auto running = inst.start({});
        QByteArray seen;
        QVERIFY(waitForOutput(*running, "probe: ready\n", seen));
        QCOMPARE(inst.run({QStringLiteral("crash")}, "quit"), 0);
        QCOMPARE(terminate(*running), 0);
    }

    void crashModeEndsWithZero_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<bool>("mails");
        // Control names are passed as "press:" plus the name and used as they stand; only the
        // mailbox button and the tip link open exactly one mailto address.
        QTest::newRow("done") << QByteArray("btn_doen") << false;
        QTest::newRow("close") << QByteArray("btn_close") << false;
        QTest::newRow("open mailbox") << QByteArray("btn_mailbox") << true;
        QTest::newRow("tip link") << QByteArray("tip") << true;
    }
    void crashModeEndsWithZero()
    {
        QFETCH(QByteArray, control);
        QFETCH(bool, mails);
        Installation inst;
        QVERIFY(inst.isValid());
        QByteArray out;
        QCOMPARE(inst.run({QStringLiteral("crash")}, "press:" + control, &out), 0);
        // In crash mode the report window is on the GUI thread and not modal, unlike the modal
        // window that a fatal error shows.
        QVERIFY2(out.contains("probe: report window gui=1 modal=0\n"), out.constData());
        QCOMPARE(out.count("probe: mail mailto:"), mails ? 1 : 0);
    }

    // A fatal error shows the report window on the GUI thread, also when a
    // worker reports it, and the program's loop ends with -1.
    void fatalErrorEndsTheLoopWithMinusOne_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("GUI thread") << QByteArray("fatal");
        QTest::newRow("worker") << QByteArray("fatal-worker");
    }
    void fatalErrorEndsTheLoopWithMinusOne()
    {
        QFETCH(QByteArray, action);
        Installation inst;
        QVERIFY(inst.isValid());
        QByteArray out;
        // 255 is the loop's -1 after the 8-bit cut; both the GUI-thread and the worker case end
        // this way.
        QCOMPARE(inst.run({}, action, &out), 255);
        QVERIFY2(out.contains("probe: report window gui=1 modal=1\n"), out.constData());
        if (action == "fatal-worker") {
            // The worker went on without waiting for anybody to answer.
            QVERIFY2(out.contains("probe: worker returned\n"), out.constData());
        } else {
            QVERIFY2(out.contains("probe: fatal returned\n"), out.constData());
        }
        // A fatal error opens no mail address on its own.
        QVERIFY(!out.contains("probe: mail"));
    }

    void translations_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("expected");
        // Rows cover a French file that is present, the same choice with that file missing,
        // English chosen explicitly, and no files at all; every case without a French file falls
        // back to the English text.
        QTest::newRow("french") << QStringList{"en", "fr"} << "fr" << QByteArray("tr=Terminé");
        QTest::newRow("french file missing") << QStringList{"en"} << "fr" << QByteArray("tr=Done");
        QTest::newRow("english only") << QStringList{"en", "fr"} << "en" << QByteArray("tr=Done");
        QTest::newRow("no files at all") << QStringList() << "de" << QByteArray("tr=Done");
    }
    void translations()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, language);
        QFETCH(QByteArray, expected);
        Installation inst(installed);
        QVERIFY(inst.isValid());
        // The first run writes the settings; the language is set while no instance runs, and the
        // second run reads it.
        QCOMPARE(inst.run({}, "quit"), 0);
        inst.setSetting(QStringLiteral("base/language"), language);
        QByteArray out;
        QCOMPARE(inst.run({}, "tr", &out), 0);
        QVERIFY2(out.contains(expected + "\n"), out.constData());
    }

    // A settings drive that takes no file makes the start say so. A quit
    // while that message is up, or before any loop has run, ends the program
    // at once with 0; the message waits for the main window.
    void quitDuringTheStartEndsTheProgram_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("moment");
        // "message" rows signal while the save-error message is up; writable rows appear only for
        // the other moments, since a writable drive raises no message.
        QTest::newRow("full, SIGTERM during the message") << "full" << SIGTERM << "message";
        QTest::newRow("full, SIGHUP during the message") << "full" << SIGHUP << "message";
        QTest::newRow("read-only, SIGTERM during the message") << "read-only" << SIGTERM << "message";
        QTest::newRow("read-only, SIGHUP during the message") << "read-only" << SIGHUP << "message";
        QTest::newRow("read-only, SIGINT during the message") << "read-only" << SIGINT << "message";
        // Sent while the process stands still at its first window.
        QTest::newRow("full, SIGTERM before any loop") << "full" << SIGTERM << "stop";
        QTest::newRow("read-only, SIGHUP before any loop") << "read-only" << SIGHUP << "stop";
        QTest::newRow("writable, SIGTERM before any loop") << "writable" << SIGTERM << "stop";
        // Taken in by the program's handler before the main loop, as a loop
        // or event run of the start would take it in.
        QTest::newRow("full, SIGTERM taken in before the main loop") << "full" << SIGTERM << "signal";
        QTest::newRow("writable, SIGTERM taken in before the main loop") << "writable" << SIGTERM << "signal";
    }
    void quitDuringTheStartEndsTheProgram()
    {
        QFETCH(QString, drive);
        QFETCH(int, sig);
        QFETCH(QString, moment);
        Installation inst;
        QVERIFY(inst.isValid());
        // Declared after the Installation, so it unmounts before the root is removed.
        SettingsDrive settings(inst, drive);
        QVERIFY2(settings.isReady(),
                 g_privateMounts ? "the settings drive could not be mounted" : SmallDisk::refusal().constData());

        // The probe action is "watch-message", "stop-at-the-first-window" or
        // "signal-at-the-first-window".
        const QByteArray action = moment == QLatin1String("message") ? QByteArray("watch-message")
                                                                     : moment.toLatin1() + "-at-first-window";
        auto p = inst.start({}, action);
        QByteArray out;
        qint64 elapsed = 0;
        int code = 0;
        if (moment == QLatin1String("message")) {
            QVERIFY2(waitForOutput(*p, "probe: message shown over ", out), out.constData());
            code = signalAndWait(*p, sig, &elapsed);
        } else if (moment == QLatin1String("stop")) {
            QVERIFY2(waitForOutput(*p, "probe: stop at the first window: ", out), out.constData());
            // Sending before the state is "T" would let the signal arrive while the program still
            // runs, which is not the case under test.
            QTRY_VERIFY_WITH_TIMEOUT(isStopped(p->processId()), Waits::ms(20000));
            ::kill(pid_t(p->processId()), sig);
            // SIGCONT releases the pending signal; the clock counts from the resume.
            code = signalAndWait(*p, SIGCONT, &elapsed);
        } else {
            QVERIFY2(waitForOutput(*p, "probe: signal at the first window: ", out), out.constData());
            // Here the probe raises the signal itself, so signal 0 only starts the clock.
            code = signalAndWait(*p, 0, &elapsed);
        }
        // waitForOutput stops reading at the needle, so the rest of the output is collected here.
        out += p->readAllStandardOutput();
        QCOMPARE(code, 0);
        // "At once" means within the 2 s budget, scaled through Waits::ms.
        QVERIFY2(elapsed < Waits::ms(2000), qPrintable(QStringLiteral("%1 ms after the signal").arg(elapsed)));
        qInfo("ended %lld ms after the signal", elapsed);
        if (moment == QLatin1String("message")) {
            // The start stood complete behind the message.
            QVERIFY2(out.contains("probe: message shown over MainWindow,MsgDialog: Could not save config.ini: "),
                     out.constData());
        } else {
            // The first window reached before the signal is the main window, so the start had
            // already completed.
            QVERIFY2(out.contains(" at the first window: MainWindow\n"), out.constData());
        }
        // Once the signal has been taken in, the program must end without another pass of its
        // loop.
        if (moment == QLatin1String("signal"))
            QVERIFY2(!out.contains("probe: loop ran after the signal"), out.constData());
    }

    void shutdownFlagPowersOffOnceAfterTheLoop()
    {
        Installation inst;
        QVERIFY(inst.isValid());
        QCOMPARE(inst.run({}, "shutdown"), 0);
        QFile log(inst.powerOffLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Once, with the application object still there and the loop over.
        QCOMPARE(log.readAll(), QByteArray("poweroff app=1 working=true\n"));
    }
};

int main(int argc, char** argv)
{
    // A mount namespace of the test's own, entered before any thread starts,
    // so that the settings drives it mounts go with it.
    g_privateMounts = SmallDisk::privateMounts();
    // Tests need no GUI in this process; the program under test runs offscreen in its own.
    QCoreApplication app(argc, argv);
    TestStartup test;
    // qExec returns nonzero when any test fails, which becomes the process's exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
