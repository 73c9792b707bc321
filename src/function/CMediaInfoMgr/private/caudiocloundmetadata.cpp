/*
 * Turns an album metadata reply into a local cover image: replyFinished parses the JSON and picks
 * one image address, then fetchCover downloads it and records the file in m_data.coverPath. The
 * download is synchronous, driven by a local event loop that ends on completion, on timeout or on
 * a size overflow, so it belongs on the object's own thread. Settings come from m_settings, or
 * from the shared instance when none was given.
 */
#include "function/CMediaInfoMgr/private/caudiocloundmetadata.h"

#include "shell/AtomicWrite.h"
#include "shell/SettingsStore.h"

#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
// Cover bodies above 20 MiB are rejected. Reads move at most 256 KiB at a time out of Qt's buffer.
constexpr qint64 kMaxCoverBytes = 20 * 1024 * 1024;
constexpr qint64 kReadBufferBytes = 256 * 1024;
} // namespace

CGetAudioCloudMetaData::CGetAudioCloudMetaData(SettingsStore* settings, QObject* parent)
    : QThread(parent)
    , m_settings(settings)
{
}

void CGetAudioCloudMetaData::replyFinished(QNetworkReply* reply)
{
    qDebug() << "replyFinished";
    const QByteArray body = reply->readAll();
    qDebug() << "content = " << body;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug() << "QJsonParseError code = " << error.error;
        return;
    }
    if (!doc.isObject())
        return;
    const QJsonObject top = doc.object();
    // Only a missing album clears coverImage; bad JSON, a non-object reply or a missing image key
    // leave m_data as it was.
    if (!top.contains(QLatin1String("album"))) {
        qDebug() << "get image url error [no album].";
        m_data.coverImage = QImage();
        return;
    }
    const QJsonObject album = top.value(QLatin1String("album")).toObject();
    if (!album.contains(QLatin1String("image")))
        return;
    QString chosen;
    // Takes the first non-empty address marked "large", otherwise the last non-empty one: with
    // small "s", medium "m" and an empty large, "m" is used.
    for (const QJsonValue& v : album.value(QLatin1String("image")).toArray()) {
        const QJsonObject image = v.toObject();
        const QString address = image.value(QLatin1String("#text")).toString();
        if (address.isEmpty())
            continue;
        chosen = address;
        if (image.value(QLatin1String("size")).toString() == QLatin1String("large"))
            break;
    }
    if (chosen.isEmpty()) {
        qDebug() << "get image url error [no album].";
        m_data.coverImage = QImage();
        return;
    }
    qDebug() << "imageurl = " << chosen;
    fetchCover(chosen);
}

void CGetAudioCloudMetaData::fetchCover(const QString& imageUrl)
{
    const QUrl url = QUrl::fromUserInput(imageUrl);
    const QString scheme = url.scheme().toLower();
    // fromUserInput turns a path into a file address: a reply must never
    // copy a local file into the image folder.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    const QString name = imageUrl.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > 255)
        return;
    SettingsStore* settings = m_settings ? m_settings : SettingsStore::instance();
    const QString folder = SettingsStore::fromStoredPath(settings->value(QStringLiteral("temp/image")));
    if (folder.isEmpty())
        return;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:53.0) Gecko/20100101 Firefox/53.0"));
    // Redirects are followed only when they do not lower security, so a redirect from https to
    // http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The reply belongs to this stack manager, which is why it is deleted below before the manager
    // goes out of scope.
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    // Qt's network thread reads ahead as fast as the peer sends unless the
    // reply's buffer is bounded; the body is then counted as it is taken
    // out, so an endless reply stops near the limit instead of far past it.
    reply->setReadBufferSize(kReadBufferBytes);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QByteArray body;
    bool tooBig = false;
    auto take = [&] {
        if (tooBig)
            return;
        // Asks for only as many bytes as it takes to pass the limit by one: at exactly 20 MiB read
        // so far it asks for 1 byte, and getting it sets tooBig.
        body += reply->read(kMaxCoverBytes + 1 - body.size());
        if (body.size() > kMaxCoverBytes) {
            tooBig = true;
            body.clear();
            loop.quit();
        }
    };
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::readyRead, &loop, take);
    // m_timeoutMs bounds the whole download, not each read.
    timer.start(m_timeoutMs);
    loop.exec();

    // Data can still be waiting once the reply has finished, so a finished reply is drained one
    // last time.
    const bool finished = reply->isFinished();
    if (finished)
        take();
    const bool ok = finished && !tooBig && reply->error() == QNetworkReply::NoError;
    // A reply stopped by the timeout or by the size limit is aborted before it is deleted.
    if (!finished)
        reply->abort();
    delete reply;
    if (!ok)
        return;

    const QString path = QStringLiteral("%1/%2").arg(folder, name);
    // A file of that name already there is kept and its path recorded; the new body is then
    // discarded.
    if (!QFileInfo::exists(path)) {
        // A failed write leaves coverPath unchanged.
        if (!AtomicWrite::writeFile(path, body))
            return;
    }
    m_data.coverPath = path;
}
