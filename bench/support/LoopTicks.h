#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

// A 10 ms timer on the calling thread's event loop, whose intervals it
// notes in milliseconds: one much longer than 10 ms is a time the loop
// could not run.
class LoopTicks
{
public:
    explicit LoopTicks(std::vector<double>* into) : m_into(into)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_into->push_back((now - m_last) / 1e6);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // Later intervals go to into, from the next tick on.
    void noteInto(std::vector<double>* into)
    {
        m_into = into;
        m_last = -1;
    }

    // Later intervals go to into, the one running now among them: a pause
    // that a step begins counts in that step.
    void carryOnInto(std::vector<double>* into) { m_into = into; }

private:
    std::vector<double>* m_into;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = -1;
};
