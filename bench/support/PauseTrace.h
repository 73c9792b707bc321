#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaEnum>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <map>
#include <vector>

// What a pause of the event loop is made of: an interval of a 10 ms timer
// longer than the bound is printed to stderr with the events handled in it
// (by receiver and event type, their count and time) and those still open
// when it ended (the one that opened a modal window among them).
class TracingApplication : public QApplication
{
public:
    TracingApplication(int& argc, char** argv, int boundMs) : QApplication(argc, argv), m_boundMs(boundMs)
    {
        m_clock.start();
        if (m_boundMs <= 0)
            return;
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(10);
        connect(&m_ticks, &QTimer::timeout, this, [this] { tick(); });
        m_ticks.start();
    }

    bool notify(QObject* receiver, QEvent* e) override
    {
        // Other threads' loops are not the window's.
        if (m_boundMs <= 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, e);
        // Named before: an event may delete its receiver.
        const QByteArray name = key(receiver, e->type());
        const qint64 start = m_clock.nsecsElapsed();
        m_open.push_back({name, start});
        const bool r = QApplication::notify(receiver, e);
        m_open.pop_back();
        const double ms = (m_clock.nsecsElapsed() - start) / 1e6;
        if (m_open.empty() || ms > 1) {
            Sum& s = m_sums[name];
            s.count += 1;
            s.ms += ms;
        }
        return r;
    }

private:
    struct Open
    {
        QByteArray name;
        qint64 since;
    };
    struct Sum
    {
        int count = 0;
        double ms = 0;
    };

    static QByteArray key(QObject* receiver, QEvent::Type type)
    {
        const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
        QByteArray k = receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty())
            k += "(" + receiver->objectName().toUtf8() + ")";
        // A timer is known by whose it is.
        if (type == QEvent::Timer && receiver->parent())
            k += " of " + QByteArray(receiver->parent()->metaObject()->className());
        return k + " " + (typeName ? QByteArray(typeName) : QByteArray::number(int(type)));
    }

    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_last >= 0 && (now - m_last) / 1e6 > m_boundMs) {
            std::fprintf(stderr, "PAUSE %.1f ms at %.3f s\n", (now - m_last) / 1e6, m_last / 1e9);
            std::vector<std::pair<double, QByteArray>> sorted;
            for (const auto& kv : m_sums)
                if (kv.second.ms >= 2)
                    sorted.push_back({kv.second.ms, kv.first + " x" + QByteArray::number(kv.second.count)});
            std::sort(sorted.rbegin(), sorted.rend());
            for (const auto& s : sorted)
                std::fprintf(stderr, "  %8.1f ms %s\n", s.first, s.second.constData());
            for (const Open& o : m_open)
                std::fprintf(stderr, "  open %.1f ms %s\n", (now - o.since) / 1e6, o.name.constData());
        }
        m_last = now;
        m_sums.clear();
    }

    int m_boundMs;
    QElapsedTimer m_clock;
    QTimer m_ticks;
    qint64 m_last = -1;
    std::vector<Open> m_open;
    std::map<QByteArray, Sum> m_sums;
};
