#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The number after "<name>:" on its line of a /proc file of a process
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

// What a process has had written to the storage so far, from its io file
// ("/proc/self/io", "/proc/<pid>/io"): write_bytes, less what it wrote and
// then dropped before it reached the disk (cancelled_write_bytes).
inline qint64 storageWritten(const QString& ioPath)
{
    return procField(ioPath, "write_bytes") - procField(ioPath, "cancelled_write_bytes");
}
