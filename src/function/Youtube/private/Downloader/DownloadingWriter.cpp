#include "function/Youtube/private/Downloader/DownloadingWriter.h"

#include "shell/AtomicWrite.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

DownloadingWriter::~DownloadingWriter()
{
    shutDown();
}

void DownloadingWriter::post(Change change)
{
    std::unique_lock l(m_lock);
    if (m_ended) {
        l.unlock();
        write(change);
        return;
    }
    if (m_pending) {
        for (auto it = change.entries.cbegin(); it != change.entries.cend(); ++it)
            m_next.entries.insert(it.key(), it.value());
        for (auto it = change.pageOf.cbegin(); it != change.pageOf.cend(); ++it)
            m_next.pageOf.insert(it.key(), it.value());
        for (auto it = change.pages.cbegin(); it != change.pages.cend(); ++it)
            m_next.pages.insert(it.key(), it.value());
        m_next.order = std::move(change.order);
        m_next.path = std::move(change.path);
        m_next.afterWrite += change.afterWrite;
    } else {
        m_next = std::move(change);
        m_pending = true;
    }
    const bool start = !m_started;
    m_started = true;
    l.unlock();
    m_changed.notify_all();
    if (start)
        FencedThread::start();
}

void DownloadingWriter::flush()
{
    std::unique_lock l(m_lock);
    m_changed.wait(l, [this] { return !m_pending && !m_writing; });
}

void DownloadingWriter::shutDown()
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

void DownloadingWriter::run()
{
    const RunFence fence(this);
    for (;;) {
        Change change;
        {
            std::unique_lock l(m_lock);
            m_changed.wait(l, [this] { return m_pending || m_ended; });
            if (!m_pending)
                return;
            change = std::move(m_next);
            m_next = Change();
            m_pending = false;
            m_writing = true;
        }
        write(change);
        {
            std::lock_guard l(m_lock);
            m_writing = false;
        }
        m_changed.notify_all();
    }
}

void DownloadingWriter::write(const Change& change)
{
    for (auto it = change.entries.cbegin(); it != change.entries.cend(); ++it) {
        m_entries.insert(it.key(), it.value());
        const QString page = change.pageOf.value(it.key());
        if (page.isEmpty())
            m_pageOf.remove(it.key());
        else
            m_pageOf.insert(it.key(), page);
    }
    for (auto it = change.pages.cbegin(); it != change.pages.cend(); ++it)
        m_pages.insert(it.key(), it.value());
    QVector<const QByteArray*> entries;
    entries.reserve(change.order.size());
    QVector<PageText> pages;
    QSet<QString> named;
    for (quintptr job : change.order) {
        const auto entry = m_entries.constFind(job);
        if (entry != m_entries.constEnd())
            entries.append(&entry.value());
        else
            qWarning() << "a listed download has no entry to write";
        const QString page = m_pageOf.value(job);
        if (page.isEmpty() || named.contains(page))
            continue;
        named.insert(page);
        const auto text = m_pages.constFind(page);
        if (text != m_pages.constEnd())
            pages.append({page, &text.value()});
        else
            qWarning() << "a listed download names a page that has no entry to write";
    }
    if (writeDocument(change.path, document(entries, pages))) {
        for (const auto& then : change.afterWrite)
            then();
    }
    // Jobs no longer listed are forgotten.
    if (m_entries.size() > change.order.size()) {
        const QSet<quintptr> listed(change.order.cbegin(), change.order.cend());
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_entries.erase(it);
        for (auto it = m_pageOf.begin(); it != m_pageOf.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_pageOf.erase(it);
    }
    if (m_pages.size() > named.size())
        for (auto it = m_pages.begin(); it != m_pages.end();)
            it = named.contains(it.key()) ? std::next(it) : m_pages.erase(it);
}

QByteArray DownloadingWriter::document(const QVector<const QByteArray*>& entries, const QVector<PageText>& pages)
{
    static const QByteArray head = "{\n    \"Downloadings\": [\n";
    static const QByteArray tail = "    ]\n}\n";
    static const QByteArray pagesHead = "    ],\n    \"Pages\": {\n";
    static const QByteArray pagesTail = "    }\n}\n";
    int size = head.size() + tail.size() + pagesHead.size();
    for (const QByteArray* e : entries)
        size += e->size() + 2;
    for (const PageText& p : pages)
        size += p.first.size() + p.second->size() + 16;
    QByteArray doc;
    doc.reserve(size);
    doc += head;
    for (int i = 0; i < entries.size(); ++i) {
        doc += *entries.at(i);
        doc += i + 1 < entries.size() ? ",\n" : "\n";
    }
    if (pages.isEmpty()) {
        doc += tail;
        return doc;
    }
    // Keys are hexadecimal digits: nothing in them needs escaping.
    doc += pagesHead;
    for (int i = 0; i < pages.size(); ++i) {
        doc += "        \"" + pages.at(i).first.toLatin1() + "\": " + *pages.at(i).second;
        doc += i + 1 < pages.size() ? ",\n" : "\n";
    }
    doc += pagesTail;
    return doc;
}

bool DownloadingWriter::writeDocument(const QString& path, const QByteArray& document)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    // A row's own address may hold the password the user gave with it.
    if (!AtomicWrite::writeFile(path, document, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                AtomicWrite::TellUser)) {
        qWarning() << "cannot write the list of unfinished downloads" << path << why;
        return false;
    }
    return true;
}
