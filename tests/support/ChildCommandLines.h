#pragma once

// The command lines of a program's children, read over and over while they
// run, as any user of the machine may read them: those that hold a secret,
// and the children seen. A child is known by an entry of its environment
// ("HOME=<the home a test made>", "TARNWICK_PID=<the engine's pid>"), which
// the children of children inherit.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

class ChildCommandLines
{
public:
    ChildCommandLines(const QByteArray& environmentEntry, const QList<QByteArray>& secrets)
        : m_entry(environmentEntry), m_secrets(secrets), m_thread([this] { watch(); })
    {
    }
    ~ChildCommandLines() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The command lines seen that hold a secret.
    QStringList holding() const
    {
        QMutexLocker l(&m_lock);
        return m_holding;
    }
    // The children seen whose command line names program.
    int runsOf(const QByteArray& program) const
    {
        QMutexLocker l(&m_lock);
        int n = 0;
        for (const QByteArray& line : m_seen)
            n += line.contains(program);
        return n;
    }

private:
    void watch()
    {
        const QString self = QString::number(qint64(::getpid()));
        while (!m_stop) {
            for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (!e.at(0).isDigit() || e == self)
                    continue;
                QFile env(QStringLiteral("/proc/%1/environ").arg(e));
                QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(e));
                if (!env.open(QIODevice::ReadOnly) || !env.readAll().split('\0').contains(m_entry)
                    || !cmd.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray line = cmd.readAll().replace('\0', ' ');
                QMutexLocker l(&m_lock);
                m_seen.insert(e, line);
                for (const QByteArray& s : m_secrets)
                    if (line.contains(s) && !m_holding.contains(QString::fromUtf8(line)))
                        m_holding << QString::fromUtf8(line);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const QByteArray m_entry;
    const QList<QByteArray> m_secrets;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock;
    QStringList m_holding;
    QHash<QString, QByteArray> m_seen;   // by process id: a later child of the id replaces it
    std::thread m_thread;
};
