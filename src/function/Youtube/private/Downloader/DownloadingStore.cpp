#include "function/Youtube/private/Downloader/DownloadingStore.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "shell/AtomicWrite.h"
#include "shell/MessageHook.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTime>
#include <QVector>
#include <mutex>
#include <utility>

namespace {

const char* const kTimePattern = "hh-mm-ss";

QJsonObject mediaToJson(const DownloadMedia& m)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), m.format);
    o.insert(QStringLiteral("resolution"), m.resolution);
    o.insert(QStringLiteral("fileSize"), m.fileSize);
    o.insert(QStringLiteral("formatID"), m.formatID);
    o.insert(QStringLiteral("attachedFormatID"), m.attachedFormatID);
    o.insert(QStringLiteral("attachedExt"), m.attachedExt);
    o.insert(QStringLiteral("fullCode"), m.fullCode);
    o.insert(QStringLiteral("videoSizeRatio"), m.videoSizeRatio);
    o.insert(QStringLiteral("srcExt"), m.srcExt);
    o.insert(QStringLiteral("tarExt"), m.tarExt);
    o.insert(QStringLiteral("isMusic"), m.isMusic);
    o.insert(QStringLiteral("forgeMediaForMp3"), m.forgeMediaForMp3);
    o.insert(QStringLiteral("videoPartCount"), m.videoPartCount);
    return o;
}

// A job's fields as the file keeps them, taken on the window's thread (the
// texts and formats are shared, not copied) and laid out on the writer's.
struct Taken
{
    QString title, id, preview, thumbnail, url, entryUrl, entryUrlPattern, tempFilePath, tempFolderKey;
    QString listFolder, subscribeListId, subscribeExtractor, subscribeListUrl;
    QTime startTime;
    bool isLiveStream = false, startNow = false, startSuccess = false;
    int duration = 0, playlistIndex = 0, progress = 0, mediaDuration = 0, chosenMediaIndex = 0;
    int pageEntryAt = -1;                   // a row of a page kept apart
    QStringList entryAddresses, subtitles;
    QVector<QStringList> entryNeighbours;
    QList<DownloadMedia> medias;
    QJsonObject unread;
};

// A job's object in the list: every field a start needs to rebuild its row
// and go on with it, whatever else beside the list can be read.
QJsonObject fieldsOf(const Taken& j)
{
    QJsonObject o = j.unread;
    o.insert(QStringLiteral("title"), j.title);
    o.insert(QStringLiteral("id"), j.id);
    o.insert(QStringLiteral("preview"), j.preview);
    o.insert(QStringLiteral("thumbnail"), j.thumbnail);
    o.insert(QStringLiteral("isLiveStream"), j.isLiveStream);
    o.insert(QStringLiteral("url"), j.url);
    // Only an entry of a shared address has it, so every other entry reads
    // as the program wrote it before.
    if (j.playlistIndex > 0)
        o.insert(QStringLiteral("playlistIndex"), j.playlistIndex);
    if (!j.entryUrl.isEmpty())
        o.insert(QStringLiteral("entryUrl"), j.entryUrl);
    if (!j.entryUrlPattern.isEmpty())
        o.insert(QStringLiteral("entryUrlPattern"), j.entryUrlPattern);
    if (!j.entryAddresses.isEmpty())
        o.insert(QStringLiteral("entryAddresses"), QJsonArray::fromStringList(j.entryAddresses));
    if (!j.entryNeighbours.isEmpty()) {
        QJsonArray neighbours;
        for (const QStringList& n : j.entryNeighbours)
            neighbours.append(QJsonArray::fromStringList(n));
        o.insert(QStringLiteral("entryNeighbours"), neighbours);
    }
    // The writer keeps it only with the page it is a place on.
    if (j.pageEntryAt >= 0)
        o.insert(QStringLiteral("pageEntryAt"), j.pageEntryAt);
    o.insert(QStringLiteral("subtitles"), QJsonArray::fromStringList(j.subtitles));
    // A row of a list delivers into the list's folder and is recorded in
    // the list's record, after a restart too; only such a row has them.
    if (!j.listFolder.isEmpty())
        o.insert(QStringLiteral("listFolder"), j.listFolder);
    if (!j.subscribeListId.isEmpty())
        o.insert(QStringLiteral("subscribeListId"), j.subscribeListId);
    if (!j.subscribeExtractor.isEmpty())
        o.insert(QStringLiteral("subscribeExtractor"), j.subscribeExtractor);
    if (!j.subscribeListUrl.isEmpty())
        o.insert(QStringLiteral("subscribeListUrl"), j.subscribeListUrl);
    QJsonArray medias;
    for (const DownloadMedia& m : j.medias)
        medias.append(mediaToJson(m));
    o.insert(QStringLiteral("medias"), medias);
    o.insert(QStringLiteral("startTime"), j.startTime.isValid() ? j.startTime.toString(QLatin1String(kTimePattern)) : QString());
    o.insert(QStringLiteral("startNow"), j.startNow);
    o.insert(QStringLiteral("duration"), j.duration);
    o.insert(QStringLiteral("startSuccess"), j.startSuccess);
    o.insert(QStringLiteral("tempFilePath"), j.tempFilePath);
    // Only a job whose folder holds a record has a key: every other entry
    // reads as the program wrote it before.
    if (!j.tempFolderKey.isEmpty())
        o.insert(QStringLiteral("tempFolderKey"), j.tempFolderKey);
    o.insert(QStringLiteral("progress"), j.progress);
    o.insert(QStringLiteral("mediaDuration"), j.mediaDuration);
    o.insert(QStringLiteral("chosenMediaIndex"), j.chosenMediaIndex);
    return o;
}

// A job as the writer takes it: its fields, and the entry and page kept
// apart, shared with the job. The window lays out none of them.
DownloadingWriter::Job jobOf(const DownloadItem& j, bool withPage = true)
{
    // The worker writes some of these while we read: take them whole.
    std::unique_lock l(j.fieldLock());
    Taken t;
    t.title = j.title;
    t.id = j.id;
    t.preview = j.preview;
    t.thumbnail = j.thumbnail;
    t.isLiveStream = j.isLiveStream;
    t.startTime = j.startTime;
    t.startNow = j.startNow;
    t.duration = j.duration;
    t.startSuccess = j.startSuccess;
    t.url = j.url;
    t.playlistIndex = j.playlistIndex;
    t.entryUrl = j.entryUrl;
    t.entryUrlPattern = j.entryUrlPattern;
    DownloadingWriter::Job job;
    if (withPage && j.pageEntries && j.pageEntryAt >= 0 && j.pageEntryAt < j.pageEntries->size()) {
        job.page = j.pageEntries;
        t.pageEntryAt = j.pageEntryAt;
    }
    if (withPage)
        t.unread = j.unreadAdditions;
    // Its own addresses stay in its line, though its page holds them too: a
    // row whose page is lost, or that an older version reads, is found by
    // them in a fresh look.
    t.entryAddresses = j.entryAddresses;
    t.entryNeighbours = j.entryNeighbours;
    job.entry = j.entryJson;
    t.tempFilePath = j.tempFilePath;
    t.tempFolderKey = j.tempFolderKey;
    t.progress = j.progress;
    t.mediaDuration = j.mediaDuration;
    t.chosenMediaIndex = j.chosenMediaIndex();
    t.subtitles = j.subtitles;
    t.listFolder = j.listFolder;
    t.subscribeListId = j.subscribeListId;
    t.subscribeExtractor = j.subscribeExtractor;
    t.subscribeListUrl = j.subscribeListUrl;
    t.medias = j.medias;
    const auto taken = std::make_shared<const Taken>(std::move(t));
    job.fields = [taken] { return fieldsOf(*taken); };
    return job;
}

int intOf(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toInt(0);
}

QString textOf(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

bool boolOf(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

QString videoKey(const QString& extractor, const QString& listId, const QString& url)
{
    return extractor + QLatin1Char('\n') + listId + QLatin1Char('\n') + url;
}

QStringList textsOf(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& t : v.toArray())
        if (t.isString())
            out.append(t.toString());
    return out;
}

void readPages(const QJsonObject& named, DownloadingStore::Pages& pages)
{
    for (auto it = named.constBegin(); it != named.constEnd(); ++it) {
        auto page = std::make_shared<QVector<QStringList>>();
        for (const QJsonValue& v : it.value().toArray())
            page->append(textsOf(v));
        pages.insert(it.key(), page);
    }
}

} // namespace

DownloadingStore::DownloadingStore(QObject* parent) : QObject(parent)
{
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &DownloadingStore::writeNow);
}

DownloadingStore::~DownloadingStore()
{
    shutDown();
}

QString DownloadingStore::filePath()
{
    return QDir(DownloaderProgram::engineFolder()).filePath(QStringLiteral("downloading.json"));
}

void DownloadingStore::watch(DownloadItem* job)
{
    if (!job->subscribeListId.isEmpty()) {
        const QString video = videoKey(job->subscribeExtractor, job->subscribeListId, job->url);
        m_videoOf.insert(job, video);
        countVideo(video, 1);
    }
    // Progress and the start both arrive from a worker; the temp folder is
    // made right before doStarted. The job's entry is taken again when the
    // list is next written.
    const auto changed = [this, job](int delayMs) {
        m_changed.insert(job);
        scheduleWrite(delayMs);
    };
    connect(job, &DownloadItem::doProgress, this, [changed] { changed(kProgressWriteDelayMs); }, Qt::QueuedConnection);
    connect(job, &DownloadItem::doStarted, this, [this, job] { started(job); }, Qt::QueuedConnection);
    connect(job, &DownloadItem::doFinish, this, [changed] { changed(kChangeWriteDelayMs); }, Qt::QueuedConnection);
    // An owner that destroys a listed job without removing it first must
    // not leave a dangling entry behind.
    // The pointer is kept as it was given: a QObject that is being
    // destroyed is no longer a DownloadItem to cast to.
    connect(job, &QObject::destroyed, this, [this, job](QObject*) {
        countVideo(m_videoOf.take(job), -1);
        const int before = m_items.size();
        m_items.removeAll(job);
        m_taken.remove(quintptr(job));
        m_changed.remove(job);
        if (m_items.size() != before)
            writeNow();
    });
}

void DownloadingStore::started(DownloadItem* job)
{
    if (m_released || !m_items.contains(job))
        return;
    // Where its bytes come is on the disk at once, as news that follows the
    // list; the list itself catches up.
    DownloadingWriter::News news;
    news.job = quintptr(job);
    {
        std::unique_lock l(job->fieldLock());
        news.tempFilePath = job->tempFilePath;
        news.tempFolderKey = job->tempFolderKey;
    }
    takeEntry(job);
    m_changed.remove(job);
    postNews({news});
    scheduleWrite(kChangeWriteDelayMs);
}

void DownloadingStore::unwatch(DownloadItem* job)
{
    countVideo(m_videoOf.take(job), -1);
    disconnect(job, nullptr, this, nullptr);
}

void DownloadingStore::add(const QList<DownloadItem*>& list)
{
    if (m_released)
        return;
    for (DownloadItem* job : list) {
        if (!job || job->isLiveStream)
            continue;
        // A listed job comes again after its format has changed.
        takeEntry(job);
        if (m_items.contains(job))
            continue;
        job->removeTempOnDestroy = false;
        m_items.append(job);
        watch(job);
    }
    if (!list.isEmpty())
        writeNow();
}

void DownloadingStore::replace(const QList<DownloadItem*>& listed, const QList<DownloadItem*>& by)
{
    if (m_released)
        return;
    for (int k = 0; k < listed.size() && k < by.size(); ++k) {
        DownloadItem* from = listed.at(k);
        DownloadItem* to = by.at(k);
        const int i = m_items.indexOf(from);
        if (i < 0 || !to || m_items.contains(to))
            continue;
        unwatch(from);
        m_taken.remove(quintptr(from));
        m_changed.remove(from);
        to->removeTempOnDestroy = false;
        m_items[i] = to;
        // Its row in the list on the disk, which news names, is the same.
        m_renamed.append({quintptr(from), quintptr(to)});
        watch(to);
        // The writer finds the same entry and page under their keys and
        // writes neither again.
        takeEntry(to);
    }
}

void DownloadingStore::setRecordWritten(RecordWritten written)
{
    m_recordWritten = std::move(written);
}

bool DownloadingStore::holds(const QString& url, const QString& path) const
{
    for (const auto& held : m_held)
        if (held->url == url && held->path == path)
            return true;
    return false;
}

bool DownloadingStore::unlistDelivered(DownloadItem* job)
{
    const QString path = job->finalFilePathSafe();
    std::function<void()> removeFolder = job->laterTempFolderRemoval();
    if (m_recordWritten && job->keepsDeliveryNote()) {
        auto held = std::make_unique<Held>();
        held->url = job->url;
        held->path = path;
        held->video = videoKey(job->subscribeExtractor, job->subscribeListId, job->url);
        held->removeFolder = std::move(removeFolder);
        // Only its record is awaited: nothing is fetched from its page again.
        m_taken.insert(quintptr(held.get()), jobOf(*job, false));
        countVideo(held->video, 1);
        m_held.push_back(std::move(held));
        return true;
    }
    if (!removeFolder)
        return false;
    m_afterWrite.append(std::move(removeFolder));
    return true;
}

void DownloadingStore::recordsTried()
{
    if (!m_released && releaseRecorded())
        writeNow();
}

bool DownloadingStore::releaseRecorded()
{
    bool released = false;
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (!m_recordWritten((*it)->url, (*it)->path)) {
            ++it;
            continue;
        }
        if ((*it)->removeFolder)
            m_afterWrite.append(std::move((*it)->removeFolder));
        countVideo((*it)->video, -1);
        m_taken.remove(quintptr(it->get()));
        it = m_held.erase(it);
        released = true;
    }
    return released;
}

void DownloadingStore::remove(const QList<DownloadItem*>& list)
{
    // A late finish of a released job: the job stays listed in the file, so
    // its temp folder stays too.
    if (m_released)
        return;
    // A row the user removes leaves the list on the disk at once. One that
    // ended leaves it as news that follows the list, at once too, and the
    // list catches up: with five rows running, rows end most seconds.
    bool unlisted = false;
    QVector<DownloadingWriter::News> ended;
    for (DownloadItem* job : list) {
        if (!job)
            continue;
        const int i = m_items.indexOf(job);
        const bool delivered = job->isDelivered();
        const size_t held = m_held.size();
        // A delivered download's folder (kept by a download of a list) goes
        // once its entry has left the file, not with its row.
        if (delivered)
            job->removeTempOnDestroy = !(i >= 0 ? unlistDelivered(job) : holds(job->url, job->finalFilePathSafe()));
        else
            job->removeTempOnDestroy = true;
        if (i < 0)
            continue;
        m_items.removeAt(i);
        if (!m_items.contains(job)) {
            unwatch(job);
            m_taken.remove(quintptr(job));
            m_changed.remove(job);
        }
        // One held until its record is written stays in the list as it is.
        if (!delivered)
            unlisted = true;
        else if (m_held.size() == held)
            ended.append({quintptr(job), true, QString(), QString()});
    }
    // A record written before its download was unlisted lets it go at once.
    const bool recorded = releaseRecorded();
    if (list.isEmpty())
        return;
    if (unlisted || recorded || m_items.isEmpty()) {
        writeNow();
        return;
    }
    if (!ended.isEmpty())
        postNews(ended);
    scheduleWrite(kChangeWriteDelayMs);
}

void DownloadingStore::clear()
{
    if (m_released)
        return;
    for (DownloadItem* job : qAsConst(m_items)) {
        job->removeTempOnDestroy = true;
        unwatch(job);
    }
    m_items.clear();
    m_changed.clear();
    writeNow();
}

QList<DownloadItem*> DownloadingStore::release()
{
    // A job whose finish has put its file in place, its news still on the
    // way, is done; every other is kept for the next run, and no finish of
    // it moves a file out of its temp folder any more.
    QList<DownloadItem*> kept;
    for (DownloadItem* job : qAsConst(m_items)) {
        unwatch(job);
        if (!kept.contains(job) && job->keepForNextRun()) {
            kept.append(job);
        } else {
            m_taken.remove(quintptr(job));
            if (job->isDelivered())
                unlistDelivered(job);
        }
    }
    // The last list is taken whole: nothing may be missing from it. A
    // delivered download whose record is still not written stays in it.
    m_items = kept;
    for (DownloadItem* job : qAsConst(m_items))
        takeEntry(job);
    m_changed.clear();
    releaseRecorded();
    writeNow();
    m_items.clear();
    for (const auto& held : m_held)
        countVideo(held->video, -1);
    m_held.clear();
    m_released = true;
    flush();
    return kept;
}

void DownloadingStore::flush()
{
    m_writer.flush();
}

void DownloadingStore::shutDown()
{
    if (m_writeTimer.isActive())
        writeNow();
    m_writer.shutDown();
}

void DownloadingStore::scheduleWrite(int delayMs)
{
    // News of a job that was forgotten or unlisted meanwhile may still be
    // queued; with nothing listed there is nothing to bring up to date, and
    // writing would empty the file that release() just wrote.
    if (m_items.isEmpty())
        return;
    // The list is written whole: however long it is, what that writes a
    // second stays within kListBytesPerSecond.
    delayMs = int(qMax<qint64>(delayMs, m_writer.lastListBytes() * 1000 / kListBytesPerSecond));
    // A change a restart needs brings a later write forward; nothing
    // puts one off.
    if (!m_writeTimer.isActive() || m_writeTimer.remainingTime() > delayMs)
        m_writeTimer.start(delayMs);
}

void DownloadingStore::countVideo(const QString& video, int delta)
{
    if (video.isEmpty())
        return;
    std::lock_guard l(m_videosLock);
    const int count = m_videos.value(video) + delta;
    if (count > 0)
        m_videos.insert(video, count);
    else
        m_videos.remove(video);
}

bool DownloadingStore::listsVideo(const QString& extractor, const QString& listId, const QString& url) const
{
    const QString key = videoKey(extractor, listId, url);
    std::lock_guard l(m_videosLock);
    return m_videos.contains(key);
}

DownloadingWriter::Change DownloadingStore::change()
{
    DownloadingWriter::Change change;
    change.path = filePath();
    change.order.reserve(m_items.size() + int(m_held.size()));
    for (const DownloadItem* job : qAsConst(m_items))
        change.order.append(quintptr(job));
    for (const auto& held : m_held)
        change.order.append(quintptr(held.get()));
    change.jobs = std::exchange(m_taken, {});
    change.kept = std::exchange(m_kept, {});
    change.spared = std::exchange(m_spared, {});
    change.spareAll = m_spareAll;
    change.renamed = std::exchange(m_renamed, {});
    return change;
}

void DownloadingStore::postNews(QVector<DownloadingWriter::News> news)
{
    if (m_keepUnreadable || m_released)
        return;
    DownloadingWriter::Change only = change();
    only.whole = false;
    only.news = std::move(news);
    m_writer.post(std::move(only));
}

void DownloadingStore::writeNow()
{
    m_writeTimer.stop();
    // After release() the file holds the last list of the run; news that
    // arrives later (a queued finish, a change) must not replace it.
    if (m_released)
        return;
    if (m_keepUnreadable) {
        // What changes in this run is not kept: the user hears it once.
        if (!m_toldUnwritten && !m_items.isEmpty()) {
            m_toldUnwritten = true;
            MessageHook::critical(SettingsStore::applicationName(),
                                  QCoreApplication::translate("AtomicWrite", "Could not save %1: %2")
                                      .arg(QFileInfo(filePath()).fileName(),
                                           QStringLiteral("the list there could not be read, and is left as it is")));
        }
        return;
    }
    for (DownloadItem* job : qAsConst(m_changed))
        if (m_items.contains(job))
            takeEntry(job);
    m_changed.clear();
    DownloadingWriter::Change whole = change();
    whole.afterWrite = std::exchange(m_afterWrite, {});
    m_writer.post(std::move(whole));
}

void DownloadingStore::takeEntry(const DownloadItem* job)
{
    m_taken.insert(quintptr(job), jobOf(*job));
}

bool DownloadingStore::write(const QList<DownloadItem*>& items)
{
    DownloadingWriter::Change change;
    change.path = filePath();
    change.order.reserve(items.size());
    for (const DownloadItem* job : items) {
        change.order.append(quintptr(job));
        change.jobs.insert(quintptr(job), jobOf(*job));
    }
    DownloadingWriter writer;
    return writer.writeNow(change);
}

namespace {

QString asideStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

const QLatin1String kAsideMark(".unreadable-");

// The rows of a list that cannot be read whole: each row is whole in its
// line, so every line that still reads as one is a row that comes back.
QJsonArray wholeLines(const QByteArray& data)
{
    QJsonArray rows;
    for (const QByteArray& raw : data.split('\n')) {
        QByteArray line = raw.trimmed();
        if (line.endsWith(','))
            line.chop(1);
        if (!line.startsWith('{') || !line.endsWith('}'))
            continue;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        // Only a row's line: whatever else a damaged file holds is no row.
        const QJsonObject row = doc.object();
        if (row.value(QLatin1String("url")).isString() || row.value(QLatin1String("fixedKey")).isString())
            rows.append(row);
    }
    return rows;
}

} // namespace

QString DownloadingStore::keepAside(const QByteArray& data, bool move)
{
    const QString path = filePath();
    QString kept = path + kAsideMark + asideStamp();
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = path + kAsideMark + asideStamp() + QLatin1Char('-') + QString::number(n);
    // A rename needs no space, nor that the file can be read; a copy is the
    // way when it fails. Either holds the rows' addresses, which may hold
    // the passwords the user gave.
    const QFileDevice::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if ((move && QFile::rename(path, kept) && QFile::setPermissions(kept, own))
        || (!data.isNull() && AtomicWrite::writeFile(kept, data, nullptr, own))) {
        qWarning() << "kept aside as" << kept;
        return kept;
    }
    return QString();
}

QString DownloadingStore::setAside(const QByteArray& data, const QString& why)
{
    qWarning() << "the list of unfinished downloads could not be read (" << why << ")";
    const QString kept = keepAside(data, true);
    if (!kept.isEmpty())
        return kept;
    // Nothing may be written over it in this run.
    m_keepUnreadable = true;
    qWarning() << "the list of unfinished downloads could not be set aside; it is left as it is" << filePath();
    return filePath();
}

void DownloadingStore::readKeptFiles(Pages& pages, Entries& entries, QHash<QString, QJsonObject>& fixed)
{
    // Every kept file of the folder, whether the list names it or not: a
    // row finds its entry wherever it is, and the writer then knows what
    // each file holds before it removes any.
    const QString folder = DownloadingWriter::keptFolder(filePath());
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.completeBaseName();
        if (!DownloadingWriter::isKeptName(name) || m_kept.contains(name))
            continue;
        QFile kept(file.absoluteFilePath());
        QJsonParseError error{};
        const QJsonDocument doc = kept.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(kept.readAll(), &error)
                                                                 : QJsonDocument();
        kept.close();
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            // Set aside beside its name as the list is, never removed: what
            // it held may still be recovered.
            const QString aside = file.absoluteFilePath() + kAsideMark + asideStamp();
            if (QFile::rename(file.absoluteFilePath(), aside))
                qWarning() << "a file of the entries of unfinished downloads cannot be read; kept aside as" << aside;
            else
                qWarning() << "a file of the entries of unfinished downloads cannot be read nor set aside:"
                           << file.absoluteFilePath();
            m_spared.insert(name);
            continue;
        }
        const QJsonObject held = doc.object();
        QStringList keys;
        const QJsonObject heldFixed = held.value(QLatin1String("Fixed")).toObject();
        for (auto it = heldFixed.constBegin(); it != heldFixed.constEnd(); ++it) {
            if (!it.value().isObject())
                continue;
            fixed.insert(it.key(), it.value().toObject());
            keys.append(it.key());
        }
        const QJsonObject heldEntries = held.value(QLatin1String("Entries")).toObject();
        for (auto it = heldEntries.constBegin(); it != heldEntries.constEnd(); ++it) {
            if (!it.value().isObject())
                continue;
            entries.insert(it.key(), QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact));
            keys.append(it.key());
        }
        const QJsonObject heldPages = held.value(QLatin1String("Pages")).toObject();
        readPages(heldPages, pages);
        keys += heldPages.keys();
        m_kept.insert(name, keys);
    }
}

void DownloadingStore::spareWhatSetAsideListsName()
{
    // What a list set aside names, by the name of a kept file or by a key of
    // what it holds: the list may be cut anywhere, so every such word in it
    // counts. One that cannot be read may name any of them.
    static const QRegularExpression word(QStringLiteral("[0-9a-f]{20}"));
    const QFileInfo list(filePath());
    const QFileInfoList asides = list.dir().entryInfoList({list.fileName() + kAsideMark + QLatin1Char('*')}, QDir::Files);
    for (const QFileInfo& aside : asides) {
        QFile f(aside.absoluteFilePath());
        const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (!f.isOpen() || f.error() != QFileDevice::NoError) {
            qWarning() << "a list set aside cannot be read; nothing beside the list is removed:" << f.fileName();
            m_spareAll = true;
            continue;
        }
        const QString text = QString::fromLatin1(data);
        for (auto it = word.globalMatch(text); it.hasNext();)
            m_spared.insert(it.next().captured());
    }
}

void DownloadingStore::jobFromJson(const QJsonObject& o, DownloadItem& job, const Pages& pages, const Entries& entries)
{
    job.title = textOf(o, "title");
    job.id = textOf(o, "id");
    job.preview = textOf(o, "preview");
    job.thumbnail = textOf(o, "thumbnail");
    job.isLiveStream = boolOf(o, "isLiveStream");
    job.startTime = QTime::fromString(textOf(o, "startTime"), QLatin1String(kTimePattern));
    job.startNow = boolOf(o, "startNow");
    job.duration = intOf(o, "duration");
    job.startSuccess = boolOf(o, "startSuccess");
    job.url = textOf(o, "url");
    job.playlistIndex = qMax(0, intOf(o, "playlistIndex"));
    job.entryUrl = textOf(o, "entryUrl");
    job.entryUrlPattern = textOf(o, "entryUrlPattern");
    job.entryAddresses = textsOf(o.value(QLatin1String("entryAddresses")));
    for (const QJsonValue& n : o.value(QLatin1String("entryNeighbours")).toArray()) {
        const QStringList addresses = textsOf(n);
        if (!addresses.isEmpty())
            job.entryNeighbours.append(addresses);
    }
    // An older list holds the entry itself. One that no file beside the
    // list holds stays named, and the job is fetched as one stored without
    // its entry.
    const QString entryKey = textOf(o, "entryKey");
    if (o.value(QLatin1String("entry")).isObject())
        job.entryJson = QJsonDocument(o.value(QLatin1String("entry")).toObject()).toJson(QJsonDocument::Compact);
    else
        job.entryJson = entries.value(entryKey);
    if (job.entryJson.isEmpty() && !entryKey.isEmpty())
        job.unreadAdditions.insert(QStringLiteral("entryKey"), entryKey);
    const QString pageKey = textOf(o, "pageEntries");
    const auto page = pages.constFind(pageKey);
    const int at = o.value(QLatin1String("pageEntryAt")).toInt(-1);
    if (page != pages.constEnd() && at >= 0 && at < (*page)->size()) {
        job.pageEntries = *page;
        job.pageEntryAt = at;
        if (!o.contains(QLatin1String("entryAddresses")))
            job.entryAddresses = (*page)->at(at);
    } else if (!pageKey.isEmpty()) {
        job.unreadAdditions.insert(QStringLiteral("pageEntries"), pageKey);
        job.unreadAdditions.insert(QStringLiteral("pageEntryAt"), at);
    }
    job.tempFilePath = textOf(o, "tempFilePath");
    job.tempFolderKey = textOf(o, "tempFolderKey");
    job.progress = intOf(o, "progress");
    job.mediaDuration = intOf(o, "mediaDuration");
    job.setChosenMediaIndexRaw(intOf(o, "chosenMediaIndex"));
    job.listFolder = textOf(o, "listFolder");
    job.subscribeListId = textOf(o, "subscribeListId");
    job.subscribeExtractor = textOf(o, "subscribeExtractor");
    job.subscribeListUrl = textOf(o, "subscribeListUrl");
    if (o.contains(QLatin1String("subtitles"))) {
        const QJsonArray subs = o.value(QLatin1String("subtitles")).toArray();
        for (const QJsonValue& v : subs)
            job.subtitles.append(v.toString());
    }
    if (o.contains(QLatin1String("medias"))) {
        const QJsonArray medias = o.value(QLatin1String("medias")).toArray();
        for (const QJsonValue& v : medias) {
            const QJsonObject mo = v.toObject();
            DownloadMedia m;
            m.format = textOf(mo, "format");
            m.resolution = textOf(mo, "resolution");
            m.fileSize = textOf(mo, "fileSize");
            m.formatID = textOf(mo, "formatID");
            m.attachedFormatID = textOf(mo, "attachedFormatID");
            m.attachedExt = textOf(mo, "attachedExt");
            m.fullCode = textOf(mo, "fullCode");
            m.videoSizeRatio = mo.value(QLatin1String("videoSizeRatio")).toDouble(0.0);
            m.srcExt = textOf(mo, "srcExt");
            m.tarExt = textOf(mo, "tarExt");
            m.isMusic = boolOf(mo, "isMusic");
            m.forgeMediaForMp3 = boolOf(mo, "forgeMediaForMp3");
            m.videoPartCount = intOf(mo, "videoPartCount");
            // Every job makes at least one file.
            if (m.videoPartCount < 1)
                m.videoPartCount = 1;
            job.medias.append(m);
        }
    }
}

QList<DownloadItem> DownloadingStore::jobsOf(const QJsonArray& array, const Pages& pages, const Entries& entries,
                                             const QHash<QString, QJsonObject>& fixed, QJsonArray* unreadable,
                                             QVector<int>* rows)
{
    QList<DownloadItem> jobs;
    // One folder is one job's: a list edited by hand may name a folder and
    // its key twice, and the later entry would empty or remove what the
    // first goes on from. It starts over in a folder of its own.
    QHash<QString, QString> keyOfFolder;
    for (const QJsonValue& v : array) {
        DownloadItem job;
        // A job's fixed fields join what its line holds, which wins.
        QJsonObject line = v.toObject();
        if (line.contains(QLatin1String("fixedKey"))) {
            const auto own = fixed.constFind(line.value(QLatin1String("fixedKey")).toString());
            if (own == fixed.constEnd()) {
                // No title, address or format: nothing to show or fetch. Its
                // line is set aside with the rest of what it names.
                unreadable->append(line);
                continue;
            }
            for (auto it = own->constBegin(); it != own->constEnd(); ++it)
                if (!line.contains(it.key()))
                    line.insert(it.key(), it.value());
            line.remove(QStringLiteral("fixedKey"));
        }
        jobFromJson(line, job, pages, entries);
        if (!job.tempFilePath.isEmpty() && !job.tempFolderKey.isEmpty()) {
            const QString canonical = QFileInfo(job.tempFilePath).canonicalFilePath();
            const QString folder = canonical.isEmpty() ? QDir::cleanPath(job.tempFilePath) : canonical;
            const auto seen = keyOfFolder.constFind(folder);
            if (seen == keyOfFolder.constEnd()) {
                keyOfFolder.insert(folder, job.tempFolderKey);
            } else if (*seen == job.tempFolderKey) {
                qWarning() << "a second listed job names the temp folder of another; it starts over:" << job.tempFilePath;
                job.tempFolderKey.clear();
            }
        }
        jobs.append(job);      // a copy: it starts at once and has not started
        rows->append(line.value(QLatin1String("row")).toInt(0));
    }
    return jobs;
}

void DownloadingStore::applyNews(QList<DownloadItem>& jobs, const QVector<int>& rows, const QString& listId)
{
    const QVector<DownloadingWriter::ReadNews> news = DownloadingWriter::readNews(filePath(), listId);
    if (news.isEmpty())
        return;
    QHash<int, int> at;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i) > 0)
            at.insert(rows.at(i), i);
    QVector<bool> ended(jobs.size(), false);
    for (const DownloadingWriter::ReadNews& n : news) {
        const int i = at.value(n.row, -1);
        if (i < 0)
            continue;
        if (n.ended) {
            ended[i] = true;
        } else {
            jobs[i].tempFilePath = n.tempFilePath;
            jobs[i].tempFolderKey = n.tempFolderKey;
        }
    }
    // A job that ended is never fetched again.
    for (int i = jobs.size() - 1; i >= 0; --i)
        if (ended.at(i))
            jobs.removeAt(i);
}

QList<DownloadItem> DownloadingStore::readList(Pages& pages, const Entries& entries,
                                               const QHash<QString, QJsonObject>& fixed)
{
    QFile f(filePath());
    if (!f.exists())
        return {};
    const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!f.isOpen() || f.error() != QFileDevice::NoError) {
        // Its bytes may still be whole on the disk (a permission, a fault
        // that passes): it is moved aside, never written over.
        tellRecovered(0, setAside(QByteArray(), f.errorString()));
        return {};
    }
    f.close();
    if (data.isEmpty())
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    const QJsonObject root = doc.object();
    QJsonArray unreadable;
    if (error.error == QJsonParseError::NoError && doc.isObject()
        && root.value(QLatin1String("Downloadings")).isArray()) {
        // An older list holds its pages itself; a list now names the files
        // that hold its jobs' entries and pages, and the list before this
        // one named a file for each job's fields that never change ("Fixed").
        readPages(root.value(QLatin1String("Pages")).toObject(), pages);
        QVector<int> rows;
        QList<DownloadItem> jobs =
            jobsOf(root.value(QLatin1String("Downloadings")).toArray(), pages, entries, fixed, &unreadable, &rows);
        applyNews(jobs, rows, root.value(QLatin1String("News")).toString());
        if (!unreadable.isEmpty()) {
            qWarning() << unreadable.size() << "listed downloads have their title, address and formats in no file "
                                               "that can be read; their lines are set aside";
            // Where they cannot be kept aside, the list is not written over
            // in this run: it is their only copy.
            const QJsonObject kept{{QStringLiteral("Downloadings"), unreadable},
                                   {QStringLiteral("EntryFiles"), root.value(QLatin1String("EntryFiles"))}};
            if (keepAside(QJsonDocument(kept).toJson(), false).isEmpty())
                m_keepUnreadable = true;
        }
        return jobs;
    }
    // Each row is whole in its line: the list is kept aside as it is, and
    // every row whose line still reads comes back from it.
    const QString copy = setAside(data, error.errorString());
    QVector<int> rows;
    QList<DownloadItem> jobs = jobsOf(wholeLines(data), pages, entries, fixed, &unreadable, &rows);
    // The list names itself first, so its news may still follow it.
    static const QRegularExpression named(QStringLiteral("^\\s*\"News\": \"([0-9a-f]+)\",\\s*$"),
                                          QRegularExpression::MultilineOption);
    applyNews(jobs, rows, named.match(QString::fromLatin1(data.left(200))).captured(1));
    tellRecovered(jobs.size(), copy);
    return jobs;
}

void DownloadingStore::tellRecovered(int rows, const QString& copy)
{
    MessageHook::critical(SettingsStore::applicationName(),
                          QCoreApplication::translate("DownloadingStore",
                                                      "The list of unfinished downloads could not be read whole. "
                                                      "Downloads that came back from it: %1. The list as it was is "
                                                      "kept at %2.")
                              .arg(rows)
                              .arg(QDir::toNativeSeparators(copy)));
}

QList<DownloadItem> DownloadingStore::read()
{
    // A page starting after another was released keeps a list of its own
    // (only tests make a second page in one run).
    m_released = false;
    if (!m_firstRead)
        return {};
    m_firstRead = false;
    // Whatever the state of the list (absent, empty, cut, unreadable),
    // every file beside it and every list set aside is read before the
    // first write may remove anything: the writer then knows what each kept
    // file holds, and which of them a list on the disk still names.
    Pages pages;
    Entries entries;
    QHash<QString, QJsonObject> fixed;
    readKeptFiles(pages, entries, fixed);
    const QList<DownloadItem> jobs = readList(pages, entries, fixed);
    spareWhatSetAsideListsName();
    return jobs;
}
