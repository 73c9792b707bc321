#pragma once

// The program with its driver (driver.cpp) linked in, started by a test and
// talked to line by line.

#include "Waits.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <QtDebug>
#include <csignal>
#include <sys/types.h>

class DriverProgram
{
public:
    // Waits are generous: tests run in parallel on a loaded machine, and a
    // wait ends as soon as its condition holds.
    static inline const int kWaitMs = Waits::ms(120000);

    // program: the program with the driver linked in, another build's one
    // where a bench compares them.
    explicit DriverProgram(const QProcessEnvironment& env, const QString& program = QStringLiteral(TW_DRIVER_PATH))
        : m_program(program)
    {
        m_process.setProcessEnvironment(env);
    }

    // A program of a fresh home: no proxy, the maker's services at
    // serviceBase, no power-off, no sound, software OpenGL.
    static QProcessEnvironment environment(const QString& home, const QString& runtimeDir, const QUrl& serviceBase)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env.insert(QStringLiteral("TW_SERVICE_BASE"), serviceBase.toString());
        env.insert(QStringLiteral("TW_NO_POWEROFF"), QStringLiteral("1"));
        env.insert(QStringLiteral("TW_AUDIO_SINK"), QStringLiteral("null"));
        env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
        return env;
    }
    ~DriverProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(Waits::ms(10000));
        }
    }

    bool start(const QStringList& arguments = QStringList())
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(m_program, arguments);
        return m_process.waitForStarted(kWaitMs) && nextLine(kWaitMs) == QLatin1String("ready");
    }

    QString ask(const QString& command)
    {
        m_process.write(command.toUtf8() + '\n');
        m_process.waitForBytesWritten(Waits::ms(5000));
        return nextLine(kWaitMs);
    }

    // Asks until the answer is expected (the program works meanwhile).
    bool waitFor(const QString& command, const QString& expected, int timeoutMs = kWaitMs)
    {
        QElapsedTimer t;
        t.start();
        QString last;
        while (!t.hasExpired(timeoutMs)) {
            last = ask(command);
            if (last == expected)
                return true;
            QTest::qWait(200);
        }
        qWarning() << command << "last answered" << last;
        return false;
    }

    // The address pasted into the URL window and analysed, and what it
    // lists taken onto the download page with "Download All", with the
    // subtitle language named subtitle ticked when one is named. A step
    // that does not come fails the test: the caller asks currentTestFailed.
    void addThroughUrlWindow(const QString& url, const QString& subtitle = QString())
    {
        QCOMPARE(ask(QStringLiteral("clipboard ") + url), QStringLiteral("ok"));
        QCOMPARE(ask(QStringLiteral("click menuBtn_addVideo")), QStringLiteral("ok"));
        QVERIFY(waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("prop true")));
        QCOMPARE(ask(QStringLiteral("click btn_paste")), QStringLiteral("ok"));
        QVERIFY(waitFor(QStringLiteral("prop btn_doneAll visible"), QStringLiteral("prop true")));
        QVERIFY(waitFor(QStringLiteral("prop btnAnalyseOrStop checked"), QStringLiteral("prop false")));
        if (!subtitle.isEmpty()) {
            QCOMPARE(ask(QStringLiteral("click btn_search")), QStringLiteral("ok"));
            QVERIFY(waitFor(QStringLiteral("clicklabel ") + subtitle, QStringLiteral("ok")));
        }
        QCOMPARE(ask(QStringLiteral("click btn_doneAll")), QStringLiteral("ok"));
        QVERIFY(waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("missing")));
    }

    // The download page's rows, each "title|progress|downloading|completed|
    // result".
    QStringList rows()
    {
        return ask(QStringLiteral("rows")).mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

    static QStringList titlesOf(const QStringList& rows)
    {
        QStringList titles;
        for (const QString& r : rows)
            titles << r.section(QLatin1Char('|'), 0, 0);
        return titles;
    }

    // The window's close button, its question while downloads run answered
    // "Yes", and the program's end. The caller asks currentTestFailed.
    void closeAndYes()
    {
        QCOMPARE(ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
        const QString dialog = waitForDialog(QStringLiteral("MsgDialog"));
        QVERIFY2(dialog.startsWith(QLatin1String("dialog MsgDialog|")), qPrintable(dialog));
        QCOMPARE(ask(QStringLiteral("mouse btn_0")), QStringLiteral("ok"));
        QVERIFY(ended());
    }

    // Asks "dialog" until the front dialog is of that class; its answer.
    QString waitForDialog(const QString& className)
    {
        QElapsedTimer t;
        t.start();
        QString last;
        while (!t.hasExpired(kWaitMs)) {
            last = ask(QStringLiteral("dialog"));
            if (last.startsWith(QStringLiteral("dialog ") + className + QLatin1Char('|')))
                break;
            QTest::qWait(200);
        }
        return last;
    }

    // A line the driver says unasked.
    QString nextLine(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            const int end = m_buffer.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                if (line.startsWith("driver: "))
                    return QString::fromUtf8(line.mid(8));
                if (line.startsWith("driver-end: "))
                    m_end = QString::fromUtf8(line.mid(12));
                continue;
            }
            if (t.hasExpired(timeoutMs))
                return QStringLiteral("<no answer>");
            if (m_process.state() == QProcess::NotRunning) {
                m_buffer += m_process.readAllStandardOutput();
                if (m_buffer.indexOf('\n') < 0)
                    return QStringLiteral("<no answer>");
                continue;
            }
            m_process.waitForReadyRead(100);
            m_buffer += m_process.readAllStandardOutput();
            m_process.readAllStandardError();
        }
    }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool ended(int timeoutMs = kWaitMs)
    {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    }
    // What the driver said as the window's loop ended ("rows N"), once the
    // program has ended; empty when it did not say it.
    QString atTheEnd()
    {
        if (!ended())
            return QString();
        m_buffer += m_process.readAllStandardOutput();
        for (const QByteArray& line : m_buffer.split('\n'))
            if (line.startsWith("driver-end: "))
                m_end = QString::fromUtf8(line.mid(12));
        return m_end;
    }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    int exitCode() const { return m_process.exitCode(); }
    void killHard()
    {
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(kWaitMs);
    }
    bool endGently()
    {
        m_process.terminate();
        return m_process.waitForFinished(kWaitMs);
    }

private:
    QString m_program;
    QProcess m_process;
    QByteArray m_buffer;
    QString m_end;
};
