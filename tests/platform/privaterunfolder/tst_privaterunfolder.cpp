// The folder the files that hold a secret for a child are made in: the
// user's alone, under the runtime folder where it is the user's alone to
// write to, else in the temporary folder, never through a link or in a
// folder of another's; and a start removes what a killed run left there,
// never what a running process (another instance, a run just ending) holds.

#include "platform/PrivateRunFolder.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kChildFlag[] = "--hold-private-folder";
const char kSecret[] = "pa55word-of-a-run";

// A run of the program: its own folder, a file with a secret in it, held
// until its standard input closes or it is killed.
int runChild()
{
    const QString folder = PrivateRunFolder::path();
    QFile f(QDir(folder).filePath(QStringLiteral("tarnwick-account-test.conf")));
    if (folder.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(kSecret) <= 0)
        return 1;
    f.close();
    std::printf("%s\n", QFile::encodeName(folder).constData());
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    return 0;
}

int modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) ? int(st.st_mode & 07777) : -1;
}

// The environment of one row, put back when it goes.
class Environment
{
public:
    Environment() : m_runtime(qgetenv("XDG_RUNTIME_DIR")), m_tmp(qgetenv("TMPDIR")) {}
    ~Environment()
    {
        put("XDG_RUNTIME_DIR", m_runtime);
        put("TMPDIR", m_tmp);
    }
    static void put(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QByteArray m_runtime;
    QByteArray m_tmp;
};

} // namespace

class TstPrivateRunFolder : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Where the folder lies, by what the runtime and temporary folders are.
    void folderIsTheUsersAlone_data()
    {
        QTest::addColumn<QString>("runtime");     // how the runtime folder is: "usable", "open to all",
                                                  // "a link", "unset", "relative"
        QTest::addColumn<QString>("fallback");    // how "tarnwick-<uid>" of the temporary folder is before:
                                                  // "missing", "wide", "a link", "a file"
        QTest::addColumn<QString>("where");       // "runtime", "temporary" or "" for no folder
        QTest::newRow("the runtime folder") << "usable" << "missing" << "runtime";
        QTest::newRow("a runtime folder open to all") << "open to all" << "missing" << "temporary";
        QTest::newRow("a runtime folder that is a link") << "a link" << "missing" << "temporary";
        QTest::newRow("no runtime folder") << "unset" << "missing" << "temporary";
        QTest::newRow("a runtime folder not named whole") << "relative" << "missing" << "temporary";
        QTest::newRow("no runtime folder, the user's own folder left wide") << "unset" << "wide" << "temporary";
        QTest::newRow("no runtime folder, a link where the folder goes") << "unset" << "a link" << "";
        QTest::newRow("no runtime folder, a file where the folder goes") << "unset" << "a file" << "";
    }

    void folderIsTheUsersAlone()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, fallback);
        QFETCH(QString, where);
        QTemporaryDir root(m_dir.filePath(QStringLiteral("row-XXXXXX")));
        QVERIFY(root.isValid());
        const QString run = root.filePath(QStringLiteral("run"));
        const QString tmp = root.filePath(QStringLiteral("tmp"));
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
        for (const QString& d : {run, tmp, elsewhere})
            QVERIFY(QDir().mkpath(d));
        QVERIFY(QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        Environment env;
        qputenv("TMPDIR", QFile::encodeName(tmp));
        if (runtime == QLatin1String("usable") || runtime == QLatin1String("open to all")) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
            if (runtime == QLatin1String("open to all"))
                QCOMPARE(::chmod(QFile::encodeName(run).constData(), 0777), 0);
        } else if (runtime == QLatin1String("a link")) {
            const QString link = root.filePath(QStringLiteral("run-link"));
            QVERIFY(QFile::link(run, link));
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(link));
        } else if (runtime == QLatin1String("relative")) {
            qputenv("XDG_RUNTIME_DIR", "run");
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        const QString own = tmp + QStringLiteral("/tarnwick-") + QString::number(::getuid());
        if (fallback == QLatin1String("wide")) {
            QVERIFY(QDir().mkpath(own));
            QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0755), 0);
        } else if (fallback == QLatin1String("a link")) {
            QVERIFY(QFile::link(elsewhere, own));
        } else if (fallback == QLatin1String("a file")) {
            QFile f(own);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        const QString base = PrivateRunFolder::base();
        if (where.isEmpty()) {
            QCOMPARE(base, QString());
            QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
            return;
        }
        QCOMPARE(base, where == QLatin1String("runtime") ? run + QStringLiteral("/Tarnwick") : own);
        QCOMPARE(modeOf(base), 0700);
        QCOMPARE(QFileInfo(base).ownerId(), uint(::getuid()));
    }

    // A run killed with its files in its folder leaves them to the next
    // start, which removes them; a folder a running process holds stays,
    // its file with it, and goes once that process has ended.
    void startRemovesWhatKilledRunsLeft()
    {
        const auto hold = [](QProcess& child) {
            child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kChildFlag)});
            if (!child.waitForStarted(Waits::child()) || !QTest::qWaitFor([&] { return child.canReadLine(); },
                                                                           Waits::ms(20000)))
                return QString();
            return QString::fromLocal8Bit(child.readLine().trimmed());
        };
        QProcess killed, running;
        const QString killedFolder = hold(killed);
        const QString runningFolder = hold(running);
        QVERIFY(!killedFolder.isEmpty() && !runningFolder.isEmpty());
        QVERIFY(killedFolder != runningFolder);
        QCOMPARE(QFileInfo(killedFolder).absolutePath(), PrivateRunFolder::base());
        QCOMPARE(modeOf(killedFolder), 0700);
        const QString ours = PrivateRunFolder::path();
        QVERIFY(!ours.isEmpty());
        QFile mine(QDir(ours).filePath(QStringLiteral("mine.conf")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();

        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished(Waits::ms(10000)));
        QVERIFY(QFileInfo::exists(killedFolder + QStringLiteral("/tarnwick-account-test.conf")));

        PrivateRunFolder::removeLeftovers();
        QVERIFY(!QFileInfo::exists(killedFolder));
        QVERIFY(QFileInfo::exists(runningFolder + QStringLiteral("/tarnwick-account-test.conf")));
        QVERIFY(QFileInfo::exists(mine.fileName()));
        QCOMPARE(PrivateRunFolder::path(), ours);

        running.closeWriteChannel();
        QVERIFY(running.waitForFinished(Waits::ms(10000)));
        QCOMPARE(running.exitCode(), 0);
        PrivateRunFolder::removeLeftovers();
        QVERIFY(!QFileInfo::exists(runningFolder));
        QVERIFY(QFileInfo::exists(mine.fileName()));
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild();
    QCoreApplication app(argc, argv);
    TstPrivateRunFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_privaterunfolder.moc"
