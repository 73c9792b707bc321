// The cheap child starter of the analysis runs: what the child gets (its
// arguments as they are, its environment, folder, group and input) and what
// comes back (output, error, exit code or crash), without a shell between.

#include "platform/ProcessTree.h"
#include "platform/Signals.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include "HelperBeside.h"
#include "Waits.h"

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

// Runs the child to its end (or until ms passed); true when it ended.
bool runToEnd(SpawnedProcess& p, int ms = Waits::ms(20000))
{
    QElapsedTimer t;
    t.start();
    while (!p.waitStep(50))
        if (t.elapsed() > ms)
            return false;
    return true;
}

// Both ways a child starts: directly, and through the helper that asks for
// the end with the program first.
void bothWays()
{
    QTest::addColumn<bool>("endWithParent");
    QTest::newRow("started directly") << false;
    QTest::newRow("ending with the program") << true;
}

} // namespace

class TstSpawnedProcess : public QObject
{
    Q_OBJECT
private slots:
    void outputAndExit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("code");
        QTest::newRow("both channels, exit code") << QStringList{"-c", "printf out; printf err >&2; exit 3"}
                                                  << QByteArray("out") << QByteArray("err") << 3;
        // Arguments reach the child as they are: no shell reads them.
        QTest::newRow("arguments untouched") << QStringList{"-c", "printf '%s|' \"$@\"", "sh", "a b", "$HOME", "`x`;|&", ""}
                                             << QByteArray("a b|$HOME|`x`;|&||") << QByteArray() << 0;
        // Input is the null device: a read gets end-of-file at once.
        QTest::newRow("null input") << QStringList{"-c", "if read x; then echo got; else echo eof; fi"}
                                    << QByteArray("eof\n") << QByteArray() << 0;
        // Far more than a pipe holds, on both channels at once.
        QTest::newRow("large output")
            << QStringList{"-c", "head -c 3000000 /dev/zero | tr '\\0' a; head -c 2000000 /dev/zero | tr '\\0' b >&2"}
            << QByteArray(3000000, 'a') << QByteArray(2000000, 'b') << 0;
    }

    void outputAndExit()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, code);
        SpawnedProcess p;
        QVERIFY2(p.start("/bin/sh", args, {"PATH=/usr/bin:/bin"}, QString()), qPrintable(p.errorString()));
        QVERIFY(runToEnd(p));
        QVERIFY(!p.running());
        QVERIFY(!p.crashed());
        QCOMPARE(p.exitCode(), code);
        const QByteArray gotOut = p.takeOutput();
        QCOMPARE(gotOut.size(), out.size());
        QCOMPARE(gotOut, out);
        QCOMPARE(p.takeError(), err);
    }

    void environmentFolderAndGroup()
    {
        QTemporaryDir dir;
        SpawnedProcess p;
        QVERIFY(p.start("/bin/sh", {"-c", "echo \"$ONLY\" \"${HOME:-none}\"; pwd; cut -d' ' -f5 /proc/$$/stat"},
                        {"ONLY=this", "PATH=/usr/bin:/bin"}, dir.path()));
        QVERIFY(runToEnd(p));
        const QList<QByteArray> lines = p.takeOutput().split('\n');
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.at(0), QByteArray("this none"));
        QCOMPARE(QDir(QString::fromLocal8Bit(lines.at(1))).canonicalPath(), QDir(dir.path()).canonicalPath());
        // The child leads a group of its own.
        QCOMPARE(lines.at(2).trimmed().toLongLong(), p.groupId());
        QVERIFY(p.groupId() != qint64(::getpgrp()));
    }

    void startFailure_data()
    {
        QTest::addColumn<bool>("endWithParent");
        QTest::addColumn<QByteArray>("file");      // written to the program's path, with mode 0700
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("error");
        for (bool ending : {false, true}) {
            const QByteArray way = ending ? "ending with the program, " : "started directly, ";
            QTest::newRow(way + "missing") << ending << QByteArray() << false << int(ENOENT);
            QTest::newRow(way + "not executable") << ending << QByteArray("#!/bin/sh\n") << false << int(EACCES);
            QTest::newRow(way + "not a program") << ending << QByteArray("\x7f\x01 no format") << true << int(ENOEXEC);
        }
    }

    // The caller learns that the child did not start, and why.
    void startFailure()
    {
        QFETCH(bool, endWithParent);
        QFETCH(QByteArray, file);
        QFETCH(bool, executable);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString program = dir.filePath("program");
        if (!file.isNull()) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
            f.close();
            QVERIFY(f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                : QFile::ReadOwner | QFile::WriteOwner));
        }
        SpawnedProcess p;
        p.setEndWithParent(endWithParent);
        QVERIFY(!p.start(program, {}, {}, QString()));
        QCOMPARE(p.startError(), error);
        // The helper ran; the program is what could not.
        QVERIFY(!p.startHelperFailed());
        QVERIFY2(p.errorString().contains(QString::fromLocal8Bit(strerror(error))), qPrintable(p.errorString()));
        QVERIFY(!p.running());
        QVERIFY(p.waitStep(10));
        QCOMPARE(p.groupId(), qint64(0));
    }

    // The child holds its standard input, output and error and nothing
    // else: not what this program itself was given by whatever started it
    // (a launcher that waits for the end of a pipe it gave would wait for
    // every child too).
    void childHoldsOnlyTheStandardDescriptors_data() { bothWays(); }

    void childHoldsOnlyTheStandardDescriptors()
    {
        QFETCH(bool, endWithParent);
        int inherited[2];
        QVERIFY(::pipe(inherited) == 0);
        // High numbers, open across an exec, as a launcher hands them down.
        QVERIFY(::dup2(inherited[0], 251) == 251);
        QVERIFY(::dup2(inherited[1], 10) == 10);
        ::close(inherited[0]);
        ::close(inherited[1]);
        SpawnedProcess p;
        p.setEndWithParent(endWithParent);
        const bool started = p.start("/bin/sh", {"-c", "ls /proc/$$/fd"}, {"PATH=/usr/bin:/bin"}, QString());
        const bool ended = started && runToEnd(p);
        ::close(251);
        ::close(10);
        QVERIFY2(started, qPrintable(p.errorString()));
        QVERIFY(ended);
        QCOMPARE(p.takeOutput(), QByteArray("0\n1\n2\n"));
        QCOMPARE(p.exitCode(), 0);
    }

    // A child that is to end with the program gets SIGKILL when the thread
    // that started it ends, so a program killed outright leaves it behind
    // nowhere; any other child is left to the record of groups.
    void endsWithTheThreadThatStartedIt_data() { bothWays(); }

    void endsWithTheThreadThatStartedIt()
    {
        QFETCH(bool, endWithParent);
        SpawnedProcess p;
        p.setEndWithParent(endWithParent);
        bool started = false;
        std::thread starter([&] { started = p.start("/bin/sleep", {"30"}, {}, QString()); });
        starter.join();
        QVERIFY2(started, qPrintable(p.errorString()));
        if (endWithParent) {
            QTRY_VERIFY_WITH_TIMEOUT(!ProcessTree::groupAlive(p.groupId()), Waits::events());
            QVERIFY(runToEnd(p));
            QVERIFY(p.crashed());
            QCOMPARE(p.exitCode(), int(SIGKILL));
        } else {
            QVERIFY(!runToEnd(p, 300));
            QVERIFY(ProcessTree::groupAlive(p.groupId()));
        }
    }

    void crashIsReported()
    {
        SpawnedProcess p;
        QVERIFY(p.start("/bin/sh", {"-c", "kill -SEGV $$"}, {}, QString()));
        QVERIFY(runToEnd(p));
        QVERIFY(p.crashed());
        QCOMPARE(p.exitCode(), int(SIGSEGV));
    }

    void grandchildHoldingThePipesDoesNotHoldUs()
    {
        // The child ends at once; what it left behind keeps the pipes open.
        SpawnedProcess p;
        QVERIFY(p.start("/bin/sh", {"-c", "echo early; sleep 30 & exit 0"}, {"PATH=/usr/bin:/bin"}, QString()));
        QElapsedTimer t;
        t.start();
        QVERIFY(runToEnd(p, Waits::below(10000, 30000)));
        QVERIFY(t.elapsed() < Waits::below(5000, 30000));
        QCOMPARE(p.takeOutput(), QByteArray("early\n"));
        QVERIFY(ProcessTree::groupAlive(p.groupId()));
        ProcessTree::terminateGroup(p.groupId(), 1000);
        QTRY_VERIFY_WITH_TIMEOUT(!ProcessTree::groupAlive(p.groupId()), Waits::events());
    }

    void stopEndsTheGroup()
    {
        SpawnedProcess p;
        QVERIFY(p.start("/bin/sh", {"-c", "trap '' TERM; sleep 30 & sleep 30; wait"}, {"PATH=/usr/bin:/bin"}, QString()));
        QTRY_VERIFY_WITH_TIMEOUT(ProcessTree::groupMembers(p.groupId()).size() >= 2, Waits::events());
        QElapsedTimer t;
        t.start();
        p.terminateTree(300);
        QVERIFY(t.elapsed() < Waits::below(5000, 30000));
        QVERIFY(!p.running());
        QVERIFY(!ProcessTree::groupAlive(p.groupId()));
    }

    // A helper beside the program that is there but cannot run is told
    // apart from the program it was to start: the program was never tried.
    // Run in a copy of this test beside such a helper (the helper is looked
    // for once, beside the running program).
    void brokenHelperBesideTheProgram_data()
    {
        QTest::addColumn<QByteArray>("helper");      // the helper's bytes; null: a working copy
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QByteArray>("report");
        QTest::newRow("empty") << QByteArray("") << true
                               << QByteArray("started=0 helper=1 error=") + QByteArray::number(ENOEXEC);
        QTest::newRow("not executable") << QByteArray("\x7f" "ELF") << false
                                        << QByteArray("started=0 helper=1 error=") + QByteArray::number(EACCES);
        QTest::newRow("a working one") << QByteArray() << true << QByteArray("started=1 helper=0 error=0");
    }

    void brokenHelperBesideTheProgram()
    {
        QFETCH(QByteArray, helper);
        QFETCH(bool, executable);
        QFETCH(QByteArray, report);
        QTemporaryDir dir;
        const QString program = programBesideHelper(dir.path(), helper, executable, QStringLiteral(TW_EXEC_HELPER));
        QVERIFY(!program.isEmpty());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TW_START_THROUGH_HELPER"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(program, QStringList());
        QVERIFY(child.waitForFinished(Waits::ms(20000)));
        const QByteArray out = child.readAllStandardOutput().trimmed();
        QVERIFY2(out.startsWith(report), out.constData());
        if (!helper.isNull())
            QVERIFY2(out.contains(QFile::encodeName(dir.filePath("tarnwick-exec"))), out.constData());
    }

    // The program ignores SIGPIPE so that a reader gone does not end it;
    // its children start with the default, as programs expect.
    void childGetsTheDefaultBrokenPipe_data() { bothWays(); }

    void childGetsTheDefaultBrokenPipe()
    {
        QFETCH(bool, endWithParent);
        Signals::ignoreBrokenPipes();
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        ::close(fds[0]);
        // This process survives a write nobody reads.
        QCOMPARE(::write(fds[1], "x", 1), ssize_t(-1));
        QCOMPARE(errno, EPIPE);
        ::close(fds[1]);
        SpawnedProcess p;
        p.setEndWithParent(endWithParent);
        QVERIFY2(p.start("/bin/sh", {"-c", "grep SigIgn /proc/self/status"}, {"PATH=/usr/bin:/bin"}, QString()),
                 qPrintable(p.errorString()));
        QVERIFY(runToEnd(p));
        const QByteArray line = p.takeOutput().trimmed();
        QVERIFY2(line.startsWith("SigIgn:"), line.constData());
        const qulonglong ignored = line.mid(7).trimmed().toULongLong(nullptr, 16);
        QVERIFY2(!(ignored & (1ull << (SIGPIPE - 1))), line.constData());
    }

    void destructorEndsARunningChild()
    {
        qint64 group = 0;
        {
            SpawnedProcess p;
            QVERIFY(p.start("/bin/sleep", {"30"}, {}, QString()));
            group = p.groupId();
            QVERIFY(ProcessTree::groupAlive(group));
        }
        QVERIFY(!ProcessTree::groupAlive(group));
    }
};

// The copy of brokenHelperBesideTheProgram: starts a child through the
// helper beside it and says how that went.
static int startThroughHelper()
{
    SpawnedProcess p;
    p.setEndWithParent(true);
    const bool started = p.start("/bin/true", {}, {}, QString());
    if (started)
        runToEnd(p);
    std::printf("started=%d helper=%d error=%d %s\n", int(started), int(p.startHelperFailed()), p.startError(),
                p.errorString().toLocal8Bit().constData());
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TW_START_THROUGH_HELPER"))
        return startThroughHelper();
    TstSpawnedProcess t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_spawnedprocess.moc"
