#include "function/Youtube/private/Downloader/DownloadingWriter.h"

#include "function/Youtube/private/Analyser/EntryMatch.h"
#include "platform/FileSync.h"
#include "shell/AtomicWrite.h"
#include "shell/MessageHook.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString keptPath(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".json");
}

} // namespace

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
        for (auto it = change.jobs.cbegin(); it != change.jobs.cend(); ++it)
            m_next.jobs.insert(it.key(), it.value());
        for (auto it = change.kept.cbegin(); it != change.kept.cend(); ++it)
            m_next.kept.insert(it.key(), it.value());
        m_next.spared.unite(change.spared);
        m_next.spareAll = m_next.spareAll || change.spareAll;
        m_next.order = std::move(change.order);
        m_next.path = std::move(change.path);
        m_next.afterWrite += change.afterWrite;
        // A list written whole holds all the news that came meanwhile.
        m_next.whole = m_next.whole || change.whole;
        m_next.news += change.news;
        m_next.renamed += change.renamed;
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

bool DownloadingWriter::writeNow(const Change& change)
{
    return write(change);
}

QString DownloadingWriter::newsPath(const QString& path)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".json")))
        base.chop(5);
    return base + QStringLiteral("-news.jsonl");
}

QVector<DownloadingWriter::ReadNews> DownloadingWriter::readNews(const QString& path, const QString& listId)
{
    QVector<ReadNews> news;
    QFile f(newsPath(path));
    if (listId.isEmpty() || !f.open(QIODevice::ReadOnly))
        return news;
    const QList<QByteArray> lines = f.readAll().split('\n');
    // News of another list (one written since, or by another version, which
    // writes none) tells nothing of this one.
    if (QJsonDocument::fromJson(lines.first()).object().value(QLatin1String("list")).toString() != listId)
        return news;
    for (int i = 1; i < lines.size(); ++i) {
        // A line a kill cut reads as nothing.
        const QJsonObject line = QJsonDocument::fromJson(lines.at(i)).object();
        ReadNews n;
        n.row = line.value(QLatin1String("row")).toInt(0);
        if (n.row <= 0)
            continue;
        n.ended = line.value(QLatin1String("ended")).toBool(false);
        n.tempFilePath = line.value(QLatin1String("tempFilePath")).toString();
        n.tempFolderKey = line.value(QLatin1String("tempFolderKey")).toString();
        news.append(n);
    }
    return news;
}

QString DownloadingWriter::keptFolder(const QString& path)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".json")))
        base.chop(5);
    return base + QStringLiteral("-entries");
}

bool DownloadingWriter::isKeptName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{20}$"));
    return pattern.match(name).hasMatch();
}

QString DownloadingWriter::keyOf(const QByteArray& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(20));
}

QByteArray DownloadingWriter::pageText(const QVector<QStringList>& page)
{
    QJsonArray videos;
    for (const QStringList& addresses : page)
        videos.append(QJsonArray::fromStringList(addresses));
    return QJsonDocument(videos).toJson(QJsonDocument::Compact);
}

QByteArray DownloadingWriter::entryText(const QByteArray& entry)
{
    const QJsonDocument doc = QJsonDocument::fromJson(entry);
    if (!doc.isObject())
        return {};
    return QJsonDocument(EntryMatch::withoutSecrets(doc.object())).toJson(QJsonDocument::Compact);
}

QByteArray DownloadingWriter::jobText(const QJsonObject& fields)
{
    // One line a job: the list is written again while rows progress, and
    // indenting each field would make it half as large again.
    return "        " + QJsonDocument(fields).toJson(QJsonDocument::Compact);
}

void DownloadingWriter::take(Kept& kept, const Job& job)
{
    QJsonObject fields = job.fields ? job.fields() : QJsonObject();
    // The window hands over the job's own bytes each time: the same bytes
    // are not cleaned and named again.
    const bool sameEntry = job.entry.constData() == kept.entry.constData() && job.entry.size() == kept.entry.size();
    if (job.entry.isEmpty()) {
        kept.entry.clear();
        kept.entryText.clear();
        kept.entryKey.clear();
    } else if (!sameEntry) {
        kept.entry = job.entry;
        const QByteArray text = entryText(job.entry);
        kept.entryText = text == job.entry ? job.entry : text;
        kept.entryKey = text.isEmpty() ? QString() : keyOf(text);
    }
    if (!kept.entryKey.isEmpty())
        fields.insert(QStringLiteral("entryKey"), kept.entryKey);
    if (job.page) {
        if (job.page != kept.page) {
            kept.page = job.page;
            kept.pageKey = pageKeyOf(job.page);
        }
        fields.insert(QStringLiteral("pageEntries"), kept.pageKey);
    } else {
        kept.page.reset();
        kept.pageKey.clear();
        // A place is a place on a page only.
        if (!fields.contains(QLatin1String("pageEntries")))
            fields.remove(QStringLiteral("pageEntryAt"));
    }
    // What the job names without holding it stays named.
    if (kept.entryText.isEmpty())
        kept.entryKey = fields.value(QLatin1String("entryKey")).toString();
    if (!kept.page)
        kept.pageKey = fields.value(QLatin1String("pageEntries")).toString();
    if (kept.row == 0)
        kept.row = ++m_rows;
    fields.insert(QStringLiteral("row"), kept.row);
    kept.text = jobText(fields);
}

QString DownloadingWriter::pageKeyOf(const Page& page)
{
    // A page of many videos is laid out once, not once for each job.
    auto known = m_pageKeys.find(page.get());
    if (known == m_pageKeys.end() || known->page.expired()) {
        if (m_pageKeys.size() > 64)
            for (auto it = m_pageKeys.begin(); it != m_pageKeys.end();)
                it = it->page.expired() ? m_pageKeys.erase(it) : std::next(it);
        known = m_pageKeys.insert(page.get(), PageKey{page, keyOf(pageText(*page))});
    }
    return known->key;
}

bool DownloadingWriter::write(const Change& change)
{
    for (const auto& renamed : change.renamed) {
        const auto it = m_jobs.find(renamed.first);
        if (it == m_jobs.end())
            continue;
        Kept kept = std::move(*it);
        m_jobs.erase(it);
        m_jobs.insert(renamed.second, std::move(kept));
    }
    for (auto it = change.kept.cbegin(); it != change.kept.cend(); ++it) {
        m_keysIn.insert(it.key(), it.value());
        for (const QString& key : it.value())
            if (!m_fileOf.contains(key))
                m_fileOf.insert(key, it.key());
    }
    m_spared.unite(change.spared);
    m_spareAll = m_spareAll || change.spareAll;
    // In the list's order, which gives new jobs their rows: the same list
    // is laid out the same.
    for (quintptr job : change.order) {
        const auto it = change.jobs.constFind(job);
        if (it != change.jobs.constEnd())
            take(m_jobs[job], *it);
    }
    if (!change.whole && addNews(change.path, change.news))
        return true;
    const QString folder = keptFolder(change.path);
    QStringList named;
    QSet<QString> unkept;
    keepWhatIsNew(folder, change.order, named, unkept);
    QVector<const QByteArray*> jobs;
    jobs.reserve(change.order.size());
    // A job whose entry or page could not be kept beside the list is listed
    // whole without naming it, as one stored without its entry is.
    std::vector<QByteArray> bare;
    bare.reserve(unkept.isEmpty() ? 0 : size_t(change.order.size()));
    for (quintptr job : change.order) {
        const auto kept = m_jobs.constFind(job);
        if (kept == m_jobs.constEnd()) {
            qWarning() << "a listed download has no entry to write";
        } else if (unkept.contains(kept->entryKey) || unkept.contains(kept->pageKey)) {
            bare.push_back(withoutUnkept(kept->text, unkept));
            jobs.append(&bare.back());
        } else {
            jobs.append(&kept->text);
        }
    }
    const QByteArray listId = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    const QByteArray doc = document(jobs, named, listId);
    const bool written = writeDocument(change.path, doc);
    if (written) {
        // What followed the list before is in this one.
        m_listId = listId;
        m_lastListBytes = doc.size();
        if (m_newsOnDisk != 0 && !QFile::remove(newsPath(change.path)) && QFileInfo::exists(newsPath(change.path)))
            qWarning() << "cannot remove what followed the list before" << newsPath(change.path);
        m_news.clear();
        m_newsOnDisk = 0;
        for (const auto& then : change.afterWrite)
            then();
        dropUnnamed(folder, named);
    }
    // Jobs no longer listed are forgotten.
    if (m_jobs.size() > change.order.size()) {
        const QSet<quintptr> listed(change.order.cbegin(), change.order.cend());
        for (auto it = m_jobs.begin(); it != m_jobs.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_jobs.erase(it);
    }
    return written;
}

bool DownloadingWriter::addNews(const QString& path, const QVector<News>& news)
{
    if (m_listId.isEmpty())
        return false;
    QByteArray lines;
    for (const News& n : news) {
        const auto kept = m_jobs.constFind(n.job);
        if (kept == m_jobs.constEnd())
            return false;
        QJsonObject line{{QStringLiteral("row"), kept->row}};
        if (n.ended) {
            line.insert(QStringLiteral("ended"), true);
        } else {
            line.insert(QStringLiteral("tempFilePath"), n.tempFilePath);
            line.insert(QStringLiteral("tempFolderKey"), n.tempFolderKey);
        }
        lines += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    }
    // The first line names the list the news follows.
    if (m_news.isEmpty())
        m_news = "{\"list\":\"" + m_listId + "\"}\n";
    const qint64 before = m_news.size();
    m_news += lines;
    const QString file = newsPath(path);
    QString why;
    // Whole lines are added to the file as this run left it; one that is
    // not so (the first news after the list, a write that failed, a file
    // changed behind our back) is replaced whole, in one step.
    QFile f(file);
    const bool added = m_newsOnDisk == before && QFileInfo(file).size() == before
                       && f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(lines) == lines.size() && f.flush()
                       && FileSync::syncToDisk(int(f.handle()), &why);
    f.close();
    if (added || AtomicWrite::writeFile(file, m_news, &why, kOwnerOnly)) {
        m_newsOnDisk = m_news.size();
        return true;
    }
    qWarning() << "cannot write what follows the list of unfinished downloads" << file << why;
    m_newsOnDisk = -1;
    return false;
}

QByteArray DownloadingWriter::withoutUnkept(const QByteArray& text, const QSet<QString>& unkept)
{
    QJsonObject fields = QJsonDocument::fromJson(text.trimmed()).object();
    if (unkept.contains(fields.value(QLatin1String("entryKey")).toString()))
        fields.remove(QStringLiteral("entryKey"));
    if (unkept.contains(fields.value(QLatin1String("pageEntries")).toString())) {
        fields.remove(QStringLiteral("pageEntries"));
        fields.remove(QStringLiteral("pageEntryAt"));
    }
    return jobText(fields);
}

void DownloadingWriter::tellUnkept(const QString& folder, const QString& why)
{
    // Once, until something is kept there again: the list is written every
    // second or so, and each write tries again.
    if (m_toldUnkept)
        return;
    m_toldUnkept = true;
    MessageHook::critical(SettingsStore::applicationName(),
                          QCoreApplication::translate("DownloadingWriter",
                                                      "Could not save the details of new downloads in %1: %2. The "
                                                      "downloads themselves are kept in the list of unfinished "
                                                      "downloads.")
                              .arg(QDir::toNativeSeparators(folder), why));
}

void DownloadingWriter::keepWhatIsNew(const QString& folder, const QVector<quintptr>& order, QStringList& named,
                                      QSet<QString>& unkept)
{
    // A kept file removed behind our back is written again, not named.
    for (auto it = m_keysIn.begin(); it != m_keysIn.end();) {
        if (QFileInfo::exists(keptPath(folder, it.key()))) {
            ++it;
            continue;
        }
        for (auto key = m_fileOf.begin(); key != m_fileOf.end();)
            key = *key == it.key() ? m_fileOf.erase(key) : std::next(key);
        it = m_keysIn.erase(it);
    }
    QHash<QString, QByteArray> entries;      // every listed key, and what it stands for
    QHash<QString, Page> pages;
    QHash<QString, QSet<QString>> listedIn;  // a kept file, and its keys still listed
    QSet<QString> fresh;
    QSet<QString> pinned;                    // files holding a key no job has the text of
    const auto note = [&](const QString& key, bool held) {
        const QString file = m_fileOf.value(key);
        if (!file.isEmpty()) {
            listedIn[file].insert(key);
            if (!held)
                pinned.insert(file);
        } else if (held) {
            fresh.insert(key);
        }
    };
    for (quintptr job : order) {
        const auto kept = m_jobs.constFind(job);
        if (kept == m_jobs.constEnd())
            continue;
        if (!kept->entryKey.isEmpty()) {
            if (!kept->entryText.isEmpty())
                entries.insert(kept->entryKey, kept->entryText);
            note(kept->entryKey, !kept->entryText.isEmpty());
        }
        if (!kept->pageKey.isEmpty()) {
            if (kept->page)
                pages.insert(kept->pageKey, kept->page);
            note(kept->pageKey, bool(kept->page));
        }
    }
    // What a failed write leaves: every file that holds a listed key still
    // named, and what is in none of them unkept.
    const QSet<QString> inNoFile = fresh;
    QStringList holding = listedIn.keys();
    std::sort(holding.begin(), holding.end());
    // A file whose keys have mostly left the list gives those still listed
    // to the new one, and goes: the folder stays in proportion to the list,
    // and no row's removal rewrites more than the rows it keeps. One that
    // holds what no job could write again stays.
    for (auto it = listedIn.begin(); it != listedIn.end();) {
        if (pinned.contains(it.key()) || it->size() * 4 > m_keysIn.value(it.key()).size()) {
            ++it;
            continue;
        }
        fresh.unite(*it);
        it = listedIn.erase(it);
    }
    named = listedIn.keys();
    if (!fresh.isEmpty()) {
        QStringList keys = fresh.values();
        std::sort(keys.begin(), keys.end());
        QByteArray entryPart, pagePart;
        for (const QString& key : qAsConst(keys)) {
            const auto entry = entries.constFind(key);
            QByteArray& part = entry != entries.constEnd() ? entryPart : pagePart;
            part += part.isEmpty() ? "\n        \"" : ",\n        \"";
            part += key.toLatin1() + "\": ";
            part += entry != entries.constEnd() ? *entry : pageText(*pages.value(key));
        }
        // Keys are hexadecimal digits: nothing in them needs escaping.
        const QByteArray text = "{\n    \"Entries\": {" + entryPart + "\n    },\n    \"Pages\": {" + pagePart + "\n    }\n}\n";
        const QString name = keyOf(text);
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QString why;
        if (!AtomicWrite::writeFile(keptPath(folder, name), text, &why, kOwnerOnly)) {
            // The list is written all the same, naming none of it: each of
            // its rows is whole in its line.
            qWarning() << "cannot write the entries of unfinished downloads" << folder << why;
            tellUnkept(folder, why);
            named = holding;
            unkept = inNoFile;
            return;
        }
        m_toldUnkept = false;
        for (const QString& key : qAsConst(keys))
            m_fileOf.insert(key, name);
        m_keysIn.insert(name, keys);
        named.append(name);
    }
    std::sort(named.begin(), named.end());
}

bool DownloadingWriter::isSpared(const QString& file) const
{
    if (m_spareAll)
        return true;
    if (m_spared.isEmpty())
        return false;
    if (m_spared.contains(file))
        return true;
    for (const QString& key : m_keysIn.value(file))
        if (m_spared.contains(key))
            return true;
    return false;
}

void DownloadingWriter::dropUnnamed(const QString& folder, const QStringList& named)
{
    const QSet<QString> keep(named.cbegin(), named.cend());
    QSet<QString> dropped;
    for (auto it = m_keysIn.begin(); it != m_keysIn.end();) {
        if (keep.contains(it.key()) || isSpared(it.key())) {
            ++it;
            continue;
        }
        QFile::remove(keptPath(folder, it.key()));
        dropped.insert(it.key());
        it = m_keysIn.erase(it);
    }
    if (!dropped.isEmpty())
        for (auto it = m_fileOf.begin(); it != m_fileOf.end();)
            it = dropped.contains(*it) ? m_fileOf.erase(it) : std::next(it);
    if (m_swept)
        return;
    m_swept = true;
    // What a kill left half-written, and a file no list of this run read
    // (a list written without a start's read).
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName().section(QLatin1Char('.'), 0, 0);
        const QString rest = file.fileName().mid(name.size());
        const bool whole = rest == QLatin1String(".json");
        const bool half = rest.startsWith(QLatin1String(".json.")) && rest.size() == 12;
        if (isKeptName(name) && ((whole && !m_keysIn.contains(name) && !isSpared(name)) || half))
            QFile::remove(file.absoluteFilePath());
    }
}

QByteArray DownloadingWriter::document(const QVector<const QByteArray*>& jobs, const QStringList& keptFiles,
                                       const QByteArray& listId)
{
    static const QByteArray head = "{\n    \"Downloadings\": [\n";
    static const QByteArray tail = "    ]\n}\n";
    int size = head.size() + tail.size() + keptFiles.size() * 32 + listId.size() + 32;
    for (const QByteArray* e : jobs)
        size += e->size() + 2;
    QByteArray doc;
    doc.reserve(size);
    // First, so that a list cut anywhere still names itself to its news.
    // The name is hexadecimal digits: nothing in it needs escaping.
    if (!listId.isEmpty())
        doc += "{\n    \"News\": \"" + listId + "\",\n    \"Downloadings\": [\n";
    else
        doc += head;
    for (int i = 0; i < jobs.size(); ++i) {
        doc += *jobs.at(i);
        doc += i + 1 < jobs.size() ? ",\n" : "\n";
    }
    if (keptFiles.isEmpty()) {
        doc += tail;
        return doc;
    }
    // Names are hexadecimal digits: nothing in them needs escaping.
    doc += "    ],\n    \"EntryFiles\": [\n";
    for (int i = 0; i < keptFiles.size(); ++i) {
        doc += "        \"" + keptFiles.at(i).toLatin1() + '"';
        doc += i + 1 < keptFiles.size() ? ",\n" : "\n";
    }
    doc += tail;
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
