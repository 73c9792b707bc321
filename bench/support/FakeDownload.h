#pragma once

// The scripted fake downloader's answer (tests/fixtures/fake_downloader.py)
// for a download that goes well, told as the real downloader tells the
// program through its launcher: only lines that begin with the token drawn
// for the run ("{T}" in the script) are read. A whole clip of the fixtures
// arrives as "temp.mp4" (the name the program asks for with "-o"), with the
// transfer's state at each share of it, each followed by a pause; then the
// stream's end, the launcher's wait until the program has read what
// arrived (it sends SIGUSR1), and the file's last place.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace FakeDownload {

inline QJsonObject wholeClip(const QString& sourceDir, const QVector<int>& percents, double pauseSeconds)
{
    const QString name = QStringLiteral("temp.mp4");
    const qint64 total = QFileInfo(sourceDir + QStringLiteral("/tests/fixtures/media/clip.mp4")).size();
    // "d <status> <bytes> <total> <estimate> <fragment> <fragments> <file>",
    // "NA" where the downloader knows nothing: a plain transfer of a stated
    // length has neither an estimate nor fragments.
    const auto state = [&](const char* status, qint64 bytes) {
        return QStringLiteral("{T} d %1 %2 %3 NA NA NA %4\n").arg(QLatin1String(status)).arg(bytes).arg(total).arg(name);
    };
    QJsonArray steps;
    for (int p : percents)
        steps.append(QJsonObject{{"stdout", state("downloading", total * p / 100)}, {"delay", pauseSeconds}});
    steps.append(QJsonObject{{"stdout", state("finished", total) + QStringLiteral("{T} w\n")}, {"wait", true}});
    return QJsonObject{{"files", QJsonObject{{"{arg:-o}", QJsonObject{{"fixture", "media/clip.mp4"}}}}},
                       {"steps", steps},
                       {"stdout", QStringLiteral("{T} m %1\n").arg(name)}};
}

} // namespace FakeDownload
