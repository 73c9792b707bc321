/*
 * Checks the platform layer without a GUI: where the single-instance lock file lies and how it
 * behaves, how the composition setting can be forced, and how a power-off request reaches its
 * backend. QtTest runs the slots in declaration order, and this matters because the lock state
 * belongs to the whole process. The foreign-lock test must run while this process holds no lock.
 * The lock test then takes the lock and keeps it until the process ends.
 */
#include "platform/Composition.h"
#include "platform/PowerOff.h"
#include "platform/SingleInstance.h"
#include "Waits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Adds one to the caller's counter on each call and always reports success, so PowerOff::request()
// returns true with it.
class CountingPowerOff : public PowerOffBackend
{
public:
    explicit CountingPowerOff(int* calls) : m_calls(calls) {}
    bool powerOff() override
    {
        ++*m_calls;
        return true;
    }

private:
    int* m_calls;
};
}

class TestPlatformLayer : public QObject
{
    Q_OBJECT

private slots:
    void lockFileLivesInTheRuntimeFolder()
    {
        // The lock must sit directly in XDG_RUNTIME_DIR, and its name must not carry the "temp_"
        // prefix.
        const QString path = SingleInstance::lockFilePath(QStringLiteral("Tarnwick"));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
        QVERIFY(!QFileInfo(path).fileName().contains(QStringLiteral("temp_")));
    }

    // Without a runtime folder the lock lies in the shared temporary folder:
    // a lock file another user made (and holds) must not keep the program
    // from starting. Runs before any lock is taken by this process.
    void foreignLockFileInTheTemporaryFolderIsIgnored()
    {
        if (::getuid() != 0)
            QSKIP("needs root to make a file of another user");
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        const QString name = QStringLiteral("tw-foreign-lock");
        const QString path = SingleInstance::lockFilePath(name);
        QVERIFY(path.startsWith(tmp.path()));
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        QVERIFY(fd >= 0);
        // Uid and gid 65534 make the file belong to another user, which only root may do, hence
        // the skip above.
        QCOMPARE(::fchown(fd, 65534, 65534), 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);   // the other user's running instance

        // The environment is restored before the checks, because a failing QVERIFY returns at once
        // and would leave TMPDIR and XDG_RUNTIME_DIR changed for the later slots.
        const bool started = SingleInstance::acquire(name);
        ::close(fd);
        qputenv("XDG_RUNTIME_DIR", runtime);
        if (tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir);
        QVERIFY(started);
        // Start-up goes on even though this process ends up holding no lock.
        QVERIFY(!SingleInstance::holdsLock());
    }

    void lockIsExclusiveAndNotInherited()
    {
        const QString name = QStringLiteral("tw-test-lock");
        QVERIFY(SingleInstance::acquire(name));
        QVERIFY(SingleInstance::holdsLock());
        // A second acquire by the holder succeeds instead of counting as another instance.
        QVERIFY(SingleInstance::acquire(name));   // this process holds it already

        // A child started now inherits no descriptor of the lock file ...
        QProcess child;
        child.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"), QStringLiteral("ls -l /proc/$$/fd")});
        QVERIFY(child.waitForFinished(Waits::ms(10000)));
        const QByteArray fds = child.readAllStandardOutput();
        QVERIFY(!fds.isEmpty());
        QVERIFY2(!fds.contains(QFile::encodeName(SingleInstance::lockFilePath(name))), fds.constData());

        // ... and another process cannot take the lock.
        QProcess other;
        other.start(QStringLiteral("flock"), {QStringLiteral("-n"), SingleInstance::lockFilePath(name),
                                              QStringLiteral("true")});
        if (!other.waitForStarted(Waits::ms(5000)))
            QSKIP("flock(1) is not available");
        QVERIFY(other.waitForFinished(Waits::ms(10000)));
        // flock -n gives up at once on a held lock and exits with 1.
        QCOMPARE(other.exitCode(), 1);
    }

    void compositionCanBeForced()
    {
        // 0 and 1 force the result, and -1 hands the choice back to TW_COMPOSITION and, if that is
        // unset, to the desktop check.
        Composition::setOverride(0);
        QVERIFY(!Composition::isEnabled());
        Composition::setOverride(1);
        QVERIFY(Composition::isEnabled());
        Composition::setOverride(-1);
        qputenv("TW_COMPOSITION", "0");
        QVERIFY(!Composition::isEnabled());
        qputenv("TW_COMPOSITION", "1");
        QVERIFY(Composition::isEnabled());
        qunsetenv("TW_COMPOSITION");
        // Without X11 (no application object here) the desktop counts as composed.
        QVERIFY(Composition::isEnabled());
    }

    void powerOffGoesThroughTheBackend()
    {
        int calls = 0;
        // request() returns what the backend returns, and each request calls the backend exactly
        // once.
        PowerOff::setBackend(std::make_unique<CountingPowerOff>(&calls));
        QVERIFY(PowerOff::request());
        QCOMPARE(calls, 1);
        // The real backend refuses under the test guard.
        PowerOff::setBackend(PowerOff::makeLogindBackend());
        QVERIFY(qEnvironmentVariableIsSet("TW_NO_POWEROFF"));
        QVERIFY(!PowerOff::request());
        PowerOff::setBackend(std::make_unique<CountingPowerOff>(&calls));
    }
};

QTEST_GUILESS_MAIN(TestPlatformLayer)
#include "tst_platformlayer.moc"
