/*
 * Stores downloaded pictures and advert icon archives under the settings folder. setPictureUrl
 * records a picture address per word. onImgFinished saves a matching image as word.png and, for
 * every word but update, replaces the address with the saved path. onAdsIconZipDownloaded finds a
 * folder by the sending downloader's tag, unpacks the archive there and emits
 * doAttachedAdsFinished.
 */
#include "function/VersionCheck/private/JsonAnalyser.h"

#include "function/VersionCheck/private/Downloader.h"
#include "shell/AtomicWrite.h"
#include "shell/SettingsStore.h"
#include "shell/ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

JsonAnalyser::JsonAnalyser(QObject* parent, SettingsStore* settings)
    : QObject(parent), m_settings(settings)
{
}

const QStringList& JsonAnalyser::pictureWords()
{
    static const QStringList words = {QStringLiteral("update"), QStringLiteral("video"), QStringLiteral("dvd"),
                                      QStringLiteral("downloader"), QStringLiteral("recorder")};
    return words;
}

// Words outside pictureWords are ignored.
void JsonAnalyser::setPictureUrl(const QString& word, const QString& url)
{
    if (pictureWords().contains(word))
        m_pictureUrls.insert(word, url);
}

QString JsonAnalyser::settingsFolder() const
{
    SettingsStore* s = m_settings ? m_settings : SettingsStore::instance();
    return s ? s->configDir() : QString();
}

void JsonAnalyser::onImgFinished(QString url, QImage img)
{
    if (url.isEmpty() || img.isNull())
        return;
    for (const QString& word : pictureWords()) {
        // One image can match several words that share an address, and each word gets its own
        // file.
        if (m_pictureUrls.value(word) != url)
            continue;
        const QString path = settingsFolder() + QLatin1Char('/') + word + QStringLiteral(".png");
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !img.save(&file, "PNG") || !AtomicWrite::commit(file))
            continue;
        if (word != QLatin1String("update")) {
            m_pictureUrls.insert(word, path);
            m_pictureSaved.insert(word, true);
        }
    }
}

void JsonAnalyser::onAdsIconZipDownloaded(QByteArray data)
{
    auto* from = qobject_cast<Downloader*>(sender());
    if (!from)
        return;
    const QString folder = m_iconFolders.value(from->tag());
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // folder is used as a prefix with no separator added, so it must end with its own slash.
    const QString zipPath = folder + QStringLiteral("icon.zip");
    QFile zip(zipPath);
    if (!zip.open(QIODevice::WriteOnly))
        return;
    zip.write(data);
    zip.close();
    // The archive is removed after unpacking. The early returns above leave the sender alive and
    // emit nothing.
    extractZip(zipPath, folder);
    QFile::remove(zipPath);
    from->deleteLater();
    emit doAttachedAdsFinished();
}
