#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The number after "<name>:" on its line of a /proc file of this process
// ("/proc/self/status", "/proc/self/io"); 0 when there is none.
inline qint64 procField(const QString& path, const QByteArray& name)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = name + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(head))
            return line.mid(head.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}
