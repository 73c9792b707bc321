#pragma once

// "downloading.json" as the tests write it before a start and read it after
// a quit, and the rounds of the tests that end the program at random moments.

#include <QFile>
#include <QJsonValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace StoredDownloads {

// An unfinished download of a direct media address, never started.
inline QJsonObject entry(const QString& title, const QString& url)
{
    const QJsonObject media{{"formatID", "mp4"}, {"srcExt", "mp4"}, {"tarExt", "mp4"}, {"fileSize", "40.00KB"},
                            {"videoPartCount", 1}};
    return QJsonObject{{"title", title},      {"id", title},   {"url", url}, {"isLiveStream", false},
                       {"startNow", true},    {"progress", 0}, {"chosenMediaIndex", 0},
                       {"medias", QJsonArray{media}}};
}

inline bool write(const QString& path, const QJsonArray& entries)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
           && f.write(QJsonDocument(QJsonObject{{"Downloadings", entries}}).toJson()) > 0;
}

inline QJsonObject readObject(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The rows of a list as a start reads them: each line holds its row whole.
inline QJsonArray rowsOf(const QJsonObject& root)
{
    return root.value(QStringLiteral("Downloadings")).toArray();
}

inline QJsonArray entries(const QString& path)
{
    return rowsOf(readObject(path));
}

// The list as the version before the files beside it (224e823) writes it
// back: each row with only the fields that version knows, its entry and
// page gone (it reads neither from those files), and its own pages none.
inline QJsonObject asTheVersionBeforeWritesIt(const QJsonObject& root)
{
    static const QStringList known{"title",          "id",
                                   "preview",        "thumbnail",
                                   "isLiveStream",   "startTime",
                                   "startNow",       "duration",
                                   "startSuccess",   "url",
                                   "playlistIndex",  "entryUrl",
                                   "entryUrlPattern", "entryAddresses",
                                   "entryNeighbours", "tempFilePath",
                                   "tempFolderKey",  "progress",
                                   "mediaDuration",  "chosenMediaIndex",
                                   "subtitles",      "listFolder",
                                   "subscribeListId", "subscribeExtractor",
                                   "subscribeListUrl", "medias"};
    QJsonArray rows;
    for (const QJsonValue& v : rowsOf(root)) {
        const QJsonObject read = v.toObject();
        QJsonObject row;
        for (const QString& key : known)
            if (read.contains(key))
                row.insert(key, read.value(key));
        rows.append(row);
    }
    return QJsonObject{{QStringLiteral("Downloadings"), rows}, {QStringLiteral("Pages"), QJsonObject()}};
}

inline QStringList titles(const QString& path)
{
    QStringList t;
    for (const QJsonValue& v : entries(path))
        t << v.toObject().value(QStringLiteral("title")).toString();
    return t;
}

// The draw of the rounds, logged at the start: <prefix>_SEED replays one,
// <prefix>_ROUNDS sets how many rounds run.
struct Rounds
{
    quint32 seed = 0;
    int count = 0;
};

inline Rounds rounds(const QByteArray& prefix, int defaultCount)
{
    Rounds r;
    bool ok = false;
    // Half the seeds are above an int's range.
    r.seed = qgetenv(prefix + "_SEED").toUInt(&ok);
    if (!ok)
        r.seed = QRandomGenerator::global()->generate();
    r.count = qEnvironmentVariableIntValue(prefix + "_ROUNDS", &ok);
    if (!ok || r.count <= 0)
        r.count = defaultCount;
    qInfo("%s_SEED=%u (%d rounds)", prefix.constData(), r.seed, r.count);
    return r;
}

} // namespace StoredDownloads
