// The record of the process groups a run started, and what the next start
// does with a record that a run which is gone left: it ends a recorded group
// only while the group's leader is still the process that was recorded
// (same pid, same start time), since a group id is a pid and pids are
// reused.

#include "platform/ProcessTree.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

const char kChildFlag[] = "--record-child";

QByteArray bootId()
{
    QFile f("/proc/sys/kernel/random/boot_id");
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

struct Group
{
    qint64 id;
    qint64 leaderStart;
};

QByteArray recordText(const QByteArray& boot, qint64 owner, qint64 ownerStart, const QList<Group>& groups)
{
    QByteArray t = "tarnwick process groups\nboot " + boot + "\nowner " + QByteArray::number(owner) + ' '
                   + QByteArray::number(ownerStart) + '\n';
    for (const Group& g : groups)
        t += QByteArray::number(g.id) + ' ' + QByteArray::number(g.leaderStart) + '\n';
    return t;
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// The entries of a record file other than its three head lines.
QList<QByteArray> entries(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines.mid(3);
}

// The child of killedRunIsEndedAtNextStart: records in folder, starts a
// group that nothing ends when the child dies (no parent-death signal), says
// its id and waits to be killed.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(app.arguments().indexOf(kChildFlag) + 1);
    GroupRecord::begin(folder);
    auto* p = new SpawnedProcess;
    if (!p->start("/bin/sleep", {"300"}, {"PATH=/usr/bin:/bin"}, QString()))
        return 2;
    printf("%lld\n", p->groupId());
    fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

class TstGroupRecord : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<SpawnedProcess>> m_children;

    // A child leading a group of its own, as the engine starts them.
    SpawnedProcess* sleeper()
    {
        m_children.push_back(std::make_unique<SpawnedProcess>());
        SpawnedProcess* p = m_children.back().get();
        if (!p->start("/bin/sleep", {"300"}, {"PATH=/usr/bin:/bin"}, QString()))
            return nullptr;
        return p;
    }

    QString leftover() const { return m_dir.filePath("child-groups-999999999"); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
    }

    void cleanup()
    {
        GroupRecord::stop();
        m_children.clear();
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(f));
    }

    void leftoverGroupEndedOnlyWhileItsLeaderMatches_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("fileKept");
        // A run that is gone left its group running: the next start ends it.
        QTest::newRow("leader matches") << "match" << true << false;
        // The pid now names another process: the group is not ours.
        QTest::newRow("reused pid, other start time") << "otherStart" << false << false;
        // Start times after another boot name other processes.
        QTest::newRow("other boot") << "otherBoot" << false << false;
        // The run that wrote the record still runs: its groups are its own.
        QTest::newRow("owner still runs") << "ownerRuns" << false << true;
        QTest::newRow("damaged record") << "damaged" << false << false;
    }

    void leftoverGroupEndedOnlyWhileItsLeaderMatches()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ended);
        QFETCH(bool, fileKept);

        SpawnedProcess* child = sleeper();
        QVERIFY(child);
        const qint64 group = child->groupId();
        const qint64 start = ProcessTree::startTime(group);
        QVERIFY(start > 0);

        const qint64 self = ::getpid();
        const qint64 selfStart = ProcessTree::startTime(self);
        // The record of a run that is gone: its owner's pid names a process
        // that started at another time (this one).
        QList<Group> groups{{group, start}};
        QByteArray text = recordText(bootId(), self, selfStart + 1, groups);
        if (kind == "otherStart")
            text = recordText(bootId(), self, selfStart + 1, {{group, start + 1}});
        if (kind == "otherBoot")
            text = recordText("00000000-0000-0000-0000-000000000000", self, selfStart + 1, groups);
        if (kind == "ownerRuns")
            text = recordText(bootId(), ::getppid(), ProcessTree::startTime(::getppid()), groups);
        if (kind == "damaged")
            text = recordText(bootId(), self, selfStart + 1, groups).replace(" ", "x");
        QVERIFY(writeFile(leftover(), text));

        const int count = GroupRecord::begin(m_dir.path());
        QCOMPARE(count, ended ? 1 : 0);
        QCOMPARE(!ProcessTree::groupAlive(group), ended);
        QCOMPARE(QFileInfo::exists(leftover()), fileKept);
    }

    // While the record is kept, every group started is in it with its
    // leader's start time, until the leader has been reaped; a record with
    // no group is no file at all.
    void startedGroupsAreRecordedUntilTheyEnd()
    {
        QCOMPARE(GroupRecord::begin(m_dir.path()), 0);
        const QString own = GroupRecord::filePath();
        QCOMPARE(QFileInfo(own).absolutePath(), QFileInfo(m_dir.path()).absoluteFilePath());
        QVERIFY(!QFileInfo::exists(own));

        SpawnedProcess* spawned = sleeper();
        QVERIFY(spawned);
        const QByteArray spawnedEntry =
            QByteArray::number(spawned->groupId()) + ' ' + QByteArray::number(ProcessTree::startTime(spawned->groupId()));
        QCOMPARE(entries(own), QList<QByteArray>{spawnedEntry});

        // One that ends with the program starts through the helper program
        // and is recorded all the same.
        SpawnedProcess process;
        process.setEndWithParent(true);
        QVERIFY2(process.start("/bin/sleep", {"300"}, {}, QString()), qPrintable(process.errorString()));
        const QByteArray processEntry =
            QByteArray::number(process.groupId()) + ' ' + QByteArray::number(ProcessTree::startTime(process.groupId()));
        QCOMPARE(entries(own), (QList<QByteArray>{spawnedEntry, processEntry}));

        spawned->terminateTree(1000);
        QCOMPARE(entries(own), QList<QByteArray>{processEntry});
        process.terminateTree(1000);
        QVERIFY(!QFileInfo::exists(own));
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The whole way: a run records its group, is killed outright and its
    // group lives on; the next start ends it.
    void killedRunIsEndedAtNextStart()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {kChildFlag, m_dir.path()});
        QVERIFY(child.waitForStarted(Waits::child()));
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine(), Waits::ms(20000));
        const qint64 group = child.readLine().trimmed().toLongLong();
        QVERIFY(group > 1);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(Waits::ms(10000)));
        QVERIFY2(ProcessTree::groupAlive(group), "the group went with the run: nothing is left to end");

        QCOMPARE(GroupRecord::begin(m_dir.path()), 1);
        QVERIFY(!ProcessTree::groupAlive(group));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TstGroupRecord test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grouprecord.moc"
