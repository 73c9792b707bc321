/*
 * Records finished downloads of subscribed lists on a thread of its own, started by the first
 * post. post queues a video under m_lock and wakes the thread through m_changed. run takes one
 * video at a time and writes it with m_writing set, counts awaited successes in m_written, then
 * calls the tried callback outside the lock. flush waits on the same condition, and claimWritten
 * consumes counts.
 */
#include "function/Youtube/private/SubscribeListMgr/SubscribeVideoWriter.h"

#include "function/Youtube/private/SubscribeListMgr/SubscribeDatabase.h"

#include <QDebug>

SubscribeVideoWriter::SubscribeVideoWriter(SubscribeDatabase* database) : m_database(database)
{
}

SubscribeVideoWriter::~SubscribeVideoWriter()
{
    shutDown();
}

namespace {

QString downloadKey(const QString& url, const QString& path)
{
    // The newline keeps url and path apart in one key, e.g. "u\np".
    return url + QLatin1Char('\n') + path;
}

} // namespace

void SubscribeVideoWriter::post(Video video)
{
    std::unique_lock l(m_lock);
    if (m_ended) {
        l.unlock();
        // Written at once on the calling thread; the lock is dropped for the disk work and taken
        // again only to count.
        if (write(video) && video.awaited) {
            std::lock_guard written(m_lock);
            ++m_written[downloadKey(video.url, video.path)];
        }
        return;
    }
    m_waiting.push_back(std::move(video));
    // Only the first post starts the thread; m_started then stays true and tells shutDown whether
    // there is a thread to wait for.
    const bool start = !m_started;
    m_started = true;
    l.unlock();
    m_changed.notify_all();
    if (start)
        FencedThread::start();
}

void SubscribeVideoWriter::flush()
{
    std::unique_lock l(m_lock);
    // m_writing is checked too, so a video taken off the queue but still being written counts as
    // not yet recorded.
    m_changed.wait(l, [this] { return m_waiting.empty() && !m_writing; });
}

bool SubscribeVideoWriter::claimWritten(const QString& url, const QString& path)
{
    std::lock_guard l(m_lock);
    const auto it = m_written.find(downloadKey(url, path));
    if (it == m_written.end())
        return false;
    // Each awaited successful write adds one and each claim takes one, so two downloads of the
    // same url into the same path need two claims.
    if (--it.value() == 0)
        m_written.erase(it);
    return true;
}

void SubscribeVideoWriter::setTried(std::function<void()> tried)
{
    std::lock_guard l(m_lock);
    m_tried = std::move(tried);
}

void SubscribeVideoWriter::shutDown()
{
    bool started;
    {
        std::lock_guard l(m_lock);
        // A second call, such as the destructor's after an explicit one, returns at once.
        if (m_ended)
            return;
        m_ended = true;
        started = m_started;
    }
    m_changed.notify_all();
    // Waits only when a thread was started; run empties the queue before it returns.
    if (started)
        FencedThread::wait();
}

void SubscribeVideoWriter::run()
{
    const RunFence fence(this);
    for (;;) {
        Video video;
        {
            std::unique_lock l(m_lock);
            m_changed.wait(l, [this] { return !m_waiting.empty() || m_ended; });
            // What waits is written before the end is honoured.
            if (m_waiting.empty())
                return;
            video = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_writing = true;
        }
        const bool written = write(video);
        std::function<void()> tried;
        {
            std::lock_guard l(m_lock);
            if (written && video.awaited)
                ++m_written[downloadKey(video.url, video.path)];
            m_writing = false;
            // Copied under the lock and called outside it, so the callback may take m_lock, e.g.
            // through claimWritten.
            tried = m_tried;
        }
        m_changed.notify_all();
        if (tried)
            tried();
    }
}

bool SubscribeVideoWriter::write(const Video& video)
{
    bool listMissing = false;
    if (m_database->addItem(video.extractor, video.listId, video.url, video.path, video.title, video.thumbnailUrl,
                            &listMissing))
        return true;
    // A list unsubscribed meanwhile has nothing to keep the download for.
    if (listMissing)
        return true;
    // No count is kept for a false result, so claimWritten stays false for this download.
    qWarning() << "the download of a subscribed list could not be recorded; it stays listed:" << video.path;
    return false;
}
