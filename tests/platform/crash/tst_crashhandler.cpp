/*
 * Runs the crash helper once per kind of crash and checks the report it leaves and what its
 * relaunched instance records. runHelper starts the helper with the kind, the report path and a
 * relaunch list as arguments, and passes TW_CRASH_RECORD and TW_CRASH_TMP, both inside one
 * temporary folder, in its environment. It waits for the helper to end, then for the record file
 * the detached relaunch writes, and reads both files into a Run. initTestCase must run first:
 * every run and the "other target" row use m_helper, taken from TW_CRASH_HELPER.
 */
#include "platform/CrashHandler.h"
#include "Waits.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCrashHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void crashLeavesReportAndRelaunches_data();
    void crashLeavesReportAndRelaunches();
    void reportReplacesAnOlderOne();
    void unwritableReportStillRelaunches();

private:
    // When the helper does not start, finished stays false. When a file cannot be opened, its
    // member stays empty, so each test fails on its own check rather than here.
    struct Run {
        QByteArray report;
        QString record;
        int exitCode = 0;
        bool finished = false;
    };
    Run runHelper(const QTemporaryDir& dir, const QString& kind, const QString& reportPath,
                  const QStringList& relaunch);

    QString m_helper;
};

void TestCrashHandler::initTestCase()
{
    m_helper = QString::fromLocal8Bit(qgetenv("TW_CRASH_HELPER"));
    QVERIFY2(QFileInfo(m_helper).isExecutable(), qPrintable(m_helper));
}

TestCrashHandler::Run TestCrashHandler::runHelper(const QTemporaryDir& dir, const QString& kind,
                                                  const QString& reportPath,
                                                  const QStringList& relaunch)
{
    Run run;
    const QString recordPath = dir.filePath(QStringLiteral("record.txt"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TW_CRASH_RECORD"), recordPath);
    env.insert(QStringLiteral("TW_CRASH_TMP"), dir.path());
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(m_helper, QStringList{kind, reportPath} + relaunch);
    // Returning early leaves finished false, which the callers verify first.
    if (!helper.waitForStarted(Waits::ms(5000)))
        return run;
    // The exit code is read before a kill, so a hung helper's code is not the kill's.
    run.finished = helper.waitForFinished(Waits::ms(20000));
    run.exitCode = helper.exitCode();
    if (!run.finished)
        helper.kill();

    // The relaunched instance runs detached; wait for what it records.
    QFile record(recordPath);
    // The helper writes the record through QSaveFile, so once the file exists it is whole. A
    // missing record only warns here; the caller's comparison of the record reports it.
    if (!QTest::qWaitFor([&record] { return record.exists(); }, Waits::ms(10000)))
        qWarning() << "the relaunched instance recorded nothing in time";
    if (record.open(QIODevice::ReadOnly))
        run.record = QString::fromUtf8(record.readAll());
    // The report is read even when the run failed; an unwritable path leaves it empty, which
    // unwritableReportStillRelaunches expects.
    QFile report(reportPath);
    if (report.open(QIODevice::ReadOnly))
        run.report = report.readAll();
    return run;
}

void TestCrashHandler::crashLeavesReportAndRelaunches_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("signalLine");
    QTest::addColumn<QByteArray>("detail");    // expected in the report besides the signal
    QTest::addColumn<QStringList>("relaunch");
    QTest::addColumn<QString>("expectedRecord");

    const QStringList self{QStringLiteral("self")};
    // The helper's segv crash writes to address 0x10, which is the fault address the report must
    // give.
    QTest::newRow("segv") << "segv" << QByteArray("Signal: 11 SIGSEGV")
                          << QByteArray("Fault address: 0x10\n") << self << "crash";
    QTest::newRow("abort") << "abort" << QByteArray("Signal: 6 SIGABRT")
                           << QByteArray("Sent by process: ") << self << "crash";
    QTest::newRow("fpe") << "fpe" << QByteArray("Signal: 8 SIGFPE")
                         << QByteArray("crashOnPurposeFpe") << self << "crash";
    QTest::newRow("ill") << "ill" << QByteArray("Signal: 4 SIGILL")
                         << QByteArray("crashOnPurposeIll") << self << "crash";
    QTest::newRow("bus") << "bus" << QByteArray("Signal: 7 SIGBUS")
                         << QByteArray("crashOnPurposeBus") << self << "crash";
    // Only the alternate stack lets the handler run after this one.
    QTest::newRow("stack overflow") << "overflow" << QByteArray("Signal: 11 SIGSEGV")
                                    << QByteArray("crashOnPurposeRecurse") << self << "crash";
    // The worker thread crashes in the same function as "segv", so the report must name that
    // function from a thread other than the main one.
    QTest::newRow("worker thread") << "thread" << QByteArray("Signal: 11 SIGSEGV")
                                   << QByteArray("crashOnPurposeSegv") << self << "crash";
    // The relaunch target and its arguments are configurable.
    QTest::newRow("other target") << "segv" << QByteArray("Signal: 11 SIGSEGV")
                                  << QByteArray("crashOnPurposeSegv")
                                  << QStringList{m_helper, QStringLiteral("crash"), QStringLiteral("extra arg")}
                                  << "crash\nextra arg";
}

void TestCrashHandler::crashLeavesReportAndRelaunches()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, signalLine);
    QFETCH(QByteArray, detail);
    QFETCH(QStringList, relaunch);
    QFETCH(QString, expectedRecord);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The space in the name makes the handler cope with a path that is not one word.
    const QString reportPath = dir.filePath(QStringLiteral("Error File.dmp"));
    const Run run = runHelper(dir, kind, reportPath, relaunch);

    QVERIFY2(run.finished, "the crashing program did not end");
    // The helper returns 1 when no crash happened and 2 when setting up failed, so both fall below
    // 128 and fail here.
    QVERIFY2(run.exitCode >= 128, "the program ended without crashing");
    QVERIFY2(run.report.contains(signalLine), run.report.left(400).constData());
    QVERIFY2(run.report.contains(detail), run.report.left(4000).constData());
    QVERIFY(run.report.contains("\nBacktrace:\n"));
    QVERIFY(run.report.contains("\nMemory map:\n"));
    QVERIFY(run.report.contains("Program: " + QFile::encodeName(m_helper)));
    // The report must not be readable by group or others.
    QCOMPARE(QFileInfo(reportPath).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    QCOMPARE(run.record, expectedRecord);
}

void TestCrashHandler::reportReplacesAnOlderOne()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString reportPath = dir.filePath(QStringLiteral("Error File.dmp"));
    {
        QFile old(reportPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The older file is 100000 bytes, more than a report. A report written over it in place
        // would keep a tail of 'x' bytes, which the "xxxx" check catches.
        old.write(QByteArray(100000, 'x'));
    }
    const Run run = runHelper(dir, QStringLiteral("abort"), reportPath, {QStringLiteral("self")});
    QVERIFY(run.finished);
    QVERIFY(run.report.startsWith("Crash report\n"));
    QVERIFY(!run.report.contains("xxxx"));
    QCOMPARE(run.record, QStringLiteral("crash"));
}

void TestCrashHandler::unwritableReportStillRelaunches()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist, so no report can be written, yet the relaunch must still record
    // "crash".
    const QString reportPath = dir.filePath(QStringLiteral("missing folder/Error File.dmp"));
    const Run run = runHelper(dir, QStringLiteral("segv"), reportPath, {QStringLiteral("self")});
    QVERIFY(run.finished);
    QVERIFY(run.report.isEmpty());
    QCOMPARE(run.record, QStringLiteral("crash"));
}

QTEST_GUILESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
