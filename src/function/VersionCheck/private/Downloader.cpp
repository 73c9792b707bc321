/*
 * Fetches one web address on a worker thread and hands the body back on the owner's thread.
 * download() checks the address and starts run(), which loops over requests and follows http(s)
 * redirections by hand, under a size cap and a redirection cap. The thread's finished signal is
 * queued to onFinished, which emits doFinished with the body. stopTransfer may come from the
 * timeout timer or other code, and it quits the worker's event loop through m_loop under
 * m_loopMutex. Offline and refused cases emit doFinished with empty data inside download().
 */
#include "function/VersionCheck/private/Downloader.h"

#include "platform/Online.h"
#include "shell/ProxySetting.h"

#include <QDebug>
#include <QEventLoop>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

const char kUserAgent[] = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:53.0) Gecko/20100101 Firefox/53.0";

// Only http and https addresses with a host pass, so relative and file addresses are refused.
bool isWebAddress(const QUrl& u)
{
    const QString s = u.scheme().toLower();
    return u.isValid() && !u.host().isEmpty() && (s == QLatin1String("http") || s == QLatin1String("https"));
}

} // namespace

Downloader::Downloader(QObject* parent)
    : QThread(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &Downloader::stopTransfer);
    // Queued, so onFinished runs in the thread that owns this object rather than in the worker
    // that just ended.
    connect(this, &QThread::finished, this, &Downloader::onFinished, Qt::QueuedConnection);
}

Downloader::~Downloader()
{
    // Stops the transfer first, so wait() does not block until the reply ends on its own.
    stopTransfer();
    wait();
}

bool Downloader::download(const QUrl& url, const QString& tag)
{
    m_tag = tag;
    // A second call while busy returns false and leaves the running transfer alone. m_busy covers
    // the gap until onFinished runs after the thread ends.
    if (m_busy || isRunning())
        return false;
    if (!Online::isOnline()) {
        qWarning() << "Computer is offline.";
        // doFinished is emitted before download returns true, so a connected caller sees the empty
        // answer inside this call.
        emit doFinished(QByteArray());
        return true;
    }
    if (!isWebAddress(url)) {
        qWarning() << m_tag << "refusing address" << url.toString();
        emit doFinished(QByteArray());
        return true;
    }
    m_url = url;
    m_data.clear();
    {
        QMutexLocker lock(&m_loopMutex);
        m_stop = false;
    }
    m_busy = true;
    // The single-shot timer bounds the whole transfer, redirections included, and calls
    // stopTransfer when it fires.
    m_timer.start();
    start(QThread::InheritPriority);
    return true;
}

void Downloader::stopTransfer()
{
    QMutexLocker lock(&m_loopMutex);
    // run checks m_stop before each loop. A stop that arrives between requests therefore still
    // ends the next one; quit is queued because the loop lives in the worker thread.
    m_stop = true;
    if (m_loop)
        QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
}

void Downloader::onFinished()
{
    m_timer.stop();
    m_busy = false;
    emit doFinished(m_data);
}

void Downloader::run()
{
    // Created inside run, so it belongs to the worker thread.
    QNetworkAccessManager nam;
    // A user behind a proxy reaches us only through it.
    nam.setProxy(ProxySetting::read().networkProxy());
    QByteArray body;
    int redirects = 0;
    while (!m_url.isEmpty()) {
        QNetworkRequest request(m_url);
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setProtocol(QSsl::SecureProtocols);
        request.setSslConfiguration(ssl);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
        // Redirections are followed by hand, so each target can be checked with isWebAddress and
        // counted.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

        QNetworkReply* reply = nam.get(request);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        bool tooLarge = false;
        connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
            // The reply is aborted once the received count or the announced total passes
            // kMaxBodyBytes.
            if (!tooLarge && qMax(received, total) > kMaxBodyBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        // The stop flag and the loop pointer are handled under one lock. stopTransfer either finds
        // m_loop and quits it, or run sees m_stop and skips exec.
        bool stopped;
        {
            QMutexLocker lock(&m_loopMutex);
            stopped = m_stop;
            if (!stopped)
                m_loop = &loop;
        }
        if (!stopped && !reply->isFinished())
            loop.exec();
        {
            QMutexLocker lock(&m_loopMutex);
            m_loop = nullptr;
        }
        const bool finished = reply->isFinished();

        if (tooLarge) {
            qWarning().noquote() << m_tag + QStringLiteral(" download err: reply larger than")
                                 << kMaxBodyBytes << "bytes";
            body.clear();
        } else if (reply->error() != QNetworkReply::NoError) {
            qWarning().noquote() << m_tag + QStringLiteral(" download err:")
                                 << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                                 << reply->errorString();
            body.clear();
        } else {
            // A stopped transfer ends with what has arrived.
            body = reply->readAll();
        }

        QUrl next;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        // Only a finished 3xx reply with a Location header leads on. The target is resolved
        // against the current address, so relative locations work.
        if (finished && !tooLarge && status >= 300 && status <= 399 && !location.isEmpty()) {
            const QUrl target = m_url.resolved(QUrl::fromEncoded(location.trimmed()));
            if (!isWebAddress(target))
                qWarning() << m_tag << "refusing redirection to" << target.toString();
            else if (++redirects > kMaxRedirects)
                qWarning() << m_tag << "too many redirections";
            else
                next = target;
        }
        // An unfinished, stopped reply is aborted before deletion; next is empty then, so the loop
        // ends.
        if (!finished)
            reply->abort();
        delete reply;
        m_url = next;
    }
    // m_data is read by onFinished, which runs after the thread's finished signal.
    m_data = body;
}
