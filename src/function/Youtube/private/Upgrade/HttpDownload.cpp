/*
 * Fetches one address into the caller's buffer on this thread. getUrl checks the address and
 * stores url and target; startAndWait then runs run. run follows redirects by hand through its own
 * QNetworkAccessManager, using one reply and one local event loop per hop. It writes the body to
 * target only when the answer passes every check. stopRequested is atomic because stop may come
 * from any thread. It is read by the polling timer and by the final verdict, and reset at the end
 * of run.
 */
#include "function/Youtube/private/Upgrade/HttpDownload.h"

#include "platform/Online.h"
#include "shell/ProxySetting.h"

#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// How often the fetch looks at the stop request.
constexpr int kStopPollMs = 50;
// With hop counted from 0, ten redirects are followed. An eleventh redirect answer ends the fetch
// as a failure.
constexpr int kMaxRedirects = 10;

// A finished 3xx answer that names where to go.
bool isRedirect(const QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400 && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

} // namespace

HttpDownload::HttpDownload(QObject* parent) : FencedThread(parent)
{
}

HttpDownload::~HttpDownload()
{
    stop();
    wait();
}

bool HttpDownload::isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool HttpDownload::getUrl(const QString& address, QByteArray& out)
{
    if (!Online::isOnline()) {
        qWarning() << "ytb upgrade error: check network online failed!";
        return false;
    }
    if (isRunning()) {
        qWarning() << "a fetch is already running";
        return false;
    }
    const QUrl address_ = QUrl::fromUserInput(address.trimmed());
    if (!isAllowedUrl(address_)) {
        qWarning() << "refusing to fetch an address that is neither https nor local:" << address;
        return false;
    }
    // target points at the caller's out only while startAndWait runs, and is cleared before
    // returning. On failure, out is left untouched.
    url = address_;
    target = &out;
    success = false;
    startAndWait();
    target = nullptr;
    return success;
}

void HttpDownload::stop()
{
    if (isRunning())
        qInfo() << "http donwload interrupting cmd";
    // This only sets the flag, and a running fetch aborts at its next poll. A stop asked while
    // nothing runs makes the next fetch fail at once, since only the end of run clears the flag.
    stopRequested = true;
}

void HttpDownload::run()
{
    const RunFence fence(this);
    qDebug() << "Thread Test: HttpDownload start";
    bool ok = false;
    QByteArray body;
    if (!stopRequested) {
        // Created inside run, so the manager and its replies belong to this thread.
        QNetworkAccessManager manager;
        // The pack comes through the user's proxy like every other request.
        manager.setProxy(ProxySetting::read().networkProxy());
        // Redirects are followed here, one fresh reply per hop: when Qt
        // follows them itself, the final reply may still carry the headers
        // (and length) of a redirect answer.
        QUrl current = url;
        for (int hop = 0;; ++hop) {
            QNetworkRequest request(current);
            request.setHeader(QNetworkRequest::UserAgentHeader,
                              QByteArray("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:53.0) Gecko/20100101 Firefox/53.0"));
            // The body is kept as sent, so its length can be checked against
            // the announced one.
            request.setRawHeader("Accept-Encoding", "identity");
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            // A transfer that moves nothing for this long fails; every byte
            // received starts the period again.
            request.setTransferTimeout(m_stallTimeoutMs);

            QNetworkReply* reply = manager.get(request);
            // Reported from this thread; listeners on other threads get it queued.
            connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64 total) {
                if (!isRedirect(reply))
                    emit doProgress(received, total);
            });

            QEventLoop local;
            QTimer poll;
            poll.setInterval(kStopPollMs);
            connect(&poll, &QTimer::timeout, reply, [this, reply] {
                if (stopRequested && !reply->isFinished())
                    reply->abort();
            });
            connect(reply, &QNetworkReply::finished, &local, &QEventLoop::quit);
            poll.start();
            // A reply that has already finished would never quit the loop, so exec is skipped for
            // it.
            if (!reply->isFinished())
                local.exec();
            poll.stop();

            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // The target is resolved against the current address, so a relative "/pack.zip" keeps
            // its scheme and host. Each hop is checked again with isAllowedUrl, so an https fetch
            // cannot be led to plain http on another host.
            if (reply->error() == QNetworkReply::NoError && isRedirect(reply) && !stopRequested) {
                const QUrl to = current.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
                delete reply;
                if (hop >= kMaxRedirects) {
                    qWarning() << "too many redirects, the last to" << to.toString();
                    break;
                }
                if (!isAllowedUrl(to)) {
                    qWarning() << "refusing a redirect to" << to.toString();
                    break;
                }
                current = to;
                continue;
            }

            if (reply->isOpen())
                body = reply->readAll();
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            // With identity encoding, the announced length is that of the raw body. Example:
            // announced 1000, received 1000, so whole; received 600, so not whole and the fetch
            // fails; no Content-Length header is taken as whole.
            const bool whole = !announced.isValid() || announced.toLongLong() == body.size();
            // The flag is read again here, so a stop that arrives after the body still fails the
            // fetch.
            ok = reply->isFinished() && reply->error() == QNetworkReply::NoError && status == 200 && whole
                 && !stopRequested;

            if (!ok) {
                const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
                qWarning() << "ytb upgrade reply error: " << errors.valueToKey(reply->error()) << reply->errorString();
                qWarning() << QStringLiteral("HTTP ERROR (%1: %2)")
                                  .arg(status)
                                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
                if (!whole)
                    qWarning() << "body ended after" << body.size() << "of" << announced.toLongLong() << "bytes";
            }
            delete reply;
            break;
        }
        if (!ok)
            body.clear();
    }
    if (stopRequested)
        qInfo() << "user stop download";
    if (ok && target)
        *target = body;
    success = ok;
    // Reset so that the same object can fetch again.
    stopRequested = false;
    qDebug() << "Thread Test: HttpDownload end";
}
