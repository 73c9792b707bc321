/*
 * A lazily created facade hands image addresses to a private QThread worker that downloads them
 * one at a time, shrinks each picture to a thumbnail, caches it by address and signals its
 * arrival. download and getImage queue an address under m_mutex and start the thread only when no
 * run is active; getImage answers from the cache at once, or returns a null image and puts its
 * address first. The worker's run ends when the queue empties or a stop is asked. stop quits the
 * local event loop of the download in progress and waits for the thread.
 */
#include "shell/ImageDownloader.h"
#include "shell/ImageDownloaderPrivate.h"
#include "shell/ProxySetting.h"
#include "shell/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <mutex>

namespace {

const char kUserAgent[] = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:59.0) Gecko/20100101 Firefox/59.0";

ImageDownloader* g_instance = nullptr;

void destroyInstance()
{
    // The facade's destructor deletes d, whose destructor stops and waits for the worker thread.
    delete g_instance;
    g_instance = nullptr;
}

bool isWebScheme(const QUrl& u)
{
    const QString s = u.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

} // namespace

// ---------------------------------------------------------------------------

ImageDownloader* ImageDownloader::instance()
{
    // The static mutex makes the first creation happen once when several threads ask together.
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!g_instance) {
        g_instance = new ImageDownloader;
        // Engine threads may be the first to ask; the facade still belongs to
        // the application's thread, where its signal is delivered from.
        if (QCoreApplication* app = QCoreApplication::instance())
            g_instance->moveToThread(app->thread());
        // The worker must be gone before the application object is.
        qAddPostRoutine(destroyInstance);
    }
    return g_instance;
}

ImageDownloader::ImageDownloader(SettingsStore* settings, QObject* parent)
    : QObject(parent), d(new ImageDownloaderPrivate(this, settings))
{
    d->setParent(this);   // moves along with the facade
    // Emitted on the worker thread, so the automatic connection queues it to the facade's thread.
    connect(d, &ImageDownloaderPrivate::doImgDownloadFinished, this, &ImageDownloader::doImgDownloadFinished);
}

ImageDownloader::~ImageDownloader()
{
    // Deleting d first takes it out of the children, so QObject's destructor does not delete it
    // again.
    delete d;
}

void ImageDownloader::download(const QString& url)
{
    d->addUrl(url);
}

QImage ImageDownloader::getImage(const QString& url)
{
    return d->getImage(url);
}

void ImageDownloader::shutdown()
{
    d->stop();
}

// ---------------------------------------------------------------------------

ImageDownloaderPrivate::ImageDownloaderPrivate(ImageDownloader* q, SettingsStore* settings)
    : q(q), m_settings(settings)
{
    setObjectName(QStringLiteral("ImageDownloader"));
}

ImageDownloaderPrivate::~ImageDownloaderPrivate()
{
    stop();
}

SettingsStore* ImageDownloaderPrivate::settings() const
{
    return m_settings ? m_settings : SettingsStore::instance();
}

void ImageDownloaderPrivate::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The quit is queued to the loop's own thread; holding m_mutex keeps the loop alive until
        // it is posted, since downloadImage clears m_loop under the same lock.
        m_stopRequested = true;
        if (m_loop)
            QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
    }
    std::lock_guard<std::mutex> start(m_startMutex);
    wait();
}

void ImageDownloaderPrivate::ensureRunning()
{
    // Called after m_workerActive was switched on by this caller: the previous
    // run may still be on its way out, so wait for it before starting again.
    std::lock_guard<std::mutex> start(m_startMutex);
    // run clears m_workerActive just before returning, so a new start may come while the old run
    // is still leaving; wait returns at once when no thread runs.
    wait();
    QThread::start(QThread::InheritPriority);
}

void ImageDownloaderPrivate::addUrl(const QString& url)
{
    bool needStart = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A new request cancels an earlier stop.
        m_stopRequested = false;
        m_queue.append(url);
        // Only the caller that switches m_workerActive on starts the thread; later callers only
        // queue. The same address may be queued twice; run skips it once cached.
        needStart = !m_workerActive;
        m_workerActive = true;
    }
    if (needStart)
        ensureRunning();
}

QImage ImageDownloaderPrivate::getImage(const QString& url)
{
    bool needStart = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopRequested = false;
        // A cached null image (undecodable or too many pixels) is answered too, so it is not
        // fetched again; network failures are not cached and are retried.
        const auto it = m_cache.constFind(url);
        if (it != m_cache.constEnd())
            return it.value();
        m_queue.append(url);
        m_priorityUrl = url;
        needStart = !m_workerActive;
        m_workerActive = true;
    }
    if (needStart)
        ensureRunning();
    return QImage();
}

void ImageDownloaderPrivate::run()
{
    for (;;) {
        QString url;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Checked under the same lock that addUrl sets m_workerActive under, so an address
            // queued now is either taken here or starts a new run.
            if (m_stopRequested || m_queue.isEmpty()) {
                m_workerActive = false;
                return;
            }
            if (!m_priorityUrl.isEmpty()) {
                url = m_priorityUrl;
                // removeOne drops only the first copy; a later copy is skipped once the image is
                // cached.
                m_queue.removeOne(url);
                // One try only: a failing priority address must not hold
                // back the rest of the queue.
                m_priorityUrl.clear();
            } else {
                url = m_queue.takeFirst();
            }
            if (m_cache.contains(url))
                continue;
        }
        downloadImage(url);
    }
}

QNetworkProxy ImageDownloaderPrivate::proxyFromSettings(SettingsStore* store)
{
    return ProxySetting::read(store).networkProxy();
}

void ImageDownloaderPrivate::downloadImage(const QString& url)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopRequested)
            return;
    }
    // fromUserInput may turn a bare host into an http address; anything but http and https (file:,
    // ftp:) is refused.
    const QUrl address = QUrl::fromUserInput(url);
    if (!address.isValid() || !isWebScheme(address)) {
        qWarning() << "ImageDownloader: refusing address" << url;
        return;
    }

    // One manager per download, created on the worker thread where its reply is handled.
    QNetworkAccessManager nam;
    nam.setProxy(proxyFromSettings(settings()));

    QNetworkRequest request(address);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setProtocol(QSsl::SecureProtocols);
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    // Each redirect waits for redirectAllowed, given or refused in the redirected handler below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);

    QEventLoop loop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is checked again with m_loop published under one lock, so a stop either sees
        // this loop or is seen here.
        if (m_stopRequested)
            return;
        m_loop = &loop;
    }
    QNetworkReply* reply = nam.get(request);
    bool tooLarge = false;
    auto refuseIfLarge = [&](qint64 size) {
        if (size > kMaxBodyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, address](const QUrl& to) {
        // Only to the web, and never from https down to http.
        const bool downgrade = address.scheme().toLower() == QLatin1String("https")
                               && to.scheme().toLower() == QLatin1String("http");
        if (isWebScheme(to) && !downgrade)
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid())
            refuseIfLarge(len.toLongLong());
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 received, qint64 total) { refuseIfLarge(qMax(received, total)); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kTimeoutMs);
    // A reply already finished has emitted finished, and exec would then wait for the timeout.
    if (!reply->isFinished())
        loop.exec();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_loop = nullptr;
    }
    timer.stop();

    const bool finished = reply->isFinished();
    // A timed-out reply is aborted and dropped without a warning, as finished stays false.
    if (!finished)
        reply->abort();
    // 0 when the reply carries no HTTP status, which fails the 200 to 299 test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = finished && !tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!ok) {
        if (tooLarge)
            qWarning() << "ImageDownloader: reply too large for" << url;
        else if (finished)
            qWarning() << "ImageDownloader: download failed" << url << status << reply->errorString();
        delete reply;
        return;
    }
    QByteArray body = reply->readAll();
    delete reply;
    if (body.size() > kMaxBodyBytes)
        return;

    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image;
    const QSize size = reader.size();
    // The size is read from the header before decoding; the product is in qint64 so that 50000 ×
    // 50000 = 2.5e9 does not overflow int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        qWarning() << "ImageDownloader: picture too large" << url << size;
    } else {
        image = reader.read();
    }
    // Fits the picture within the thumbnail box keeping its proportions, scaling smaller pictures
    // up as well.
    if (!image.isNull())
        image = image.scaled(ImageDownloader::kThumbWidth, ImageDownloader::kThumbHeight, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A null image is cached too, and an address still marked first is unmarked.
        m_cache.insert(url, image);
        if (m_priorityUrl == url)
            m_priorityUrl.clear();
    }
    // Also emitted with a null image for a picture refused or not decoded; failed downloads emit
    // nothing.
    emit doImgDownloadFinished(url, image);
}
