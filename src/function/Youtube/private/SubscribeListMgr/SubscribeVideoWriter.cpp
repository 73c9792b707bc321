#include "function/Youtube/private/SubscribeListMgr/SubscribeVideoWriter.h"

#include "function/Youtube/private/SubscribeListMgr/SubscribeDatabase.h"

SubscribeVideoWriter::SubscribeVideoWriter(SubscribeDatabase* database) : m_database(database)
{
}

SubscribeVideoWriter::~SubscribeVideoWriter()
{
    shutDown();
}

void SubscribeVideoWriter::post(Video video)
{
    std::unique_lock l(m_lock);
    if (m_ended) {
        l.unlock();
        write(video);
        return;
    }
    m_waiting.push_back(std::move(video));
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
    m_changed.wait(l, [this] { return m_waiting.empty() && !m_writing; });
}

void SubscribeVideoWriter::shutDown()
{
    bool started;
    {
        std::lock_guard l(m_lock);
        if (m_ended)
            return;
        m_ended = true;
        started = m_started;
    }
    m_changed.notify_all();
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
        write(video);
        {
            std::lock_guard l(m_lock);
            m_writing = false;
        }
        m_changed.notify_all();
    }
}

void SubscribeVideoWriter::write(const Video& video)
{
    m_database->addItem(video.extractor, video.listId, video.url, video.path, video.title, video.thumbnailUrl);
}
