#pragma once

// The record by which a job's temp folder is the program's: a test that lays
// out a kept folder by hand writes it, and the job takes the key, as the
// program does when it makes the folder.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace TempFolderRecord {

inline QString path(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("folder-record.json"));
}

inline bool write(const QString& folder, const QString& key)
{
    QFile f(path(folder));
    const QByteArray text = QJsonDocument(QJsonObject{{"key", key}}).toJson(QJsonDocument::Compact);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// A key of the folder's own, as a drawn one would be.
inline QString keyOf(const QString& folder)
{
    return QStringLiteral("test-") + QDir(folder).dirName();
}

// Names folder as job's temp folder (a DownloadItem), made by the program
// for it.
template <typename Job>
bool adopt(Job& job, const QString& folder)
{
    job.tempFilePath = folder;
    job.tempFolderKey = keyOf(folder);
    return write(folder, job.tempFolderKey);
}

} // namespace TempFolderRecord
