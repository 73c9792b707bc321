#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A copy of the running test program with a start helper of the test's
// choosing beside it: the program looks its helper up once, beside itself,
// so a broken helper is tried only by a program of its own. helper: the
// helper's bytes, or null for a copy of the working one at working. Returns
// the copy's path, empty when it could not be laid out.
inline QString programBesideHelper(const QString& dir, const QByteArray& helper, bool executable,
                                   const QString& working)
{
    const QString program = QDir(dir).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QString helperPath = QDir(dir).filePath(QStringLiteral("tarnwick-exec"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program))
        return QString();
    if (helper.isNull()) {
        if (!QFile::copy(working, helperPath))
            return QString();
    } else {
        QFile f(helperPath);
        if (!f.open(QIODevice::WriteOnly) || f.write(helper) != helper.size())
            return QString();
    }
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFile::setPermissions(helperPath, executable ? rw | QFile::ExeOwner : rw))
        return QString();
    return program;
}
