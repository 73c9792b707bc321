#include "data_structure/DownloadItem/DownloadItem.h"

#include "function/Youtube/Youtube.h"
#include "platform/RandomDraw.h"
#include "shell/AtomicWrite.h"
#include "shell/SettingsStore.h"
#include "shell/Utils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <mutex>

namespace {

// Picking a free output name and renaming into it happen under this one
// lock, so two jobs finishing with the same title never pick the same name.
// Built before main, so it outlives the engine whose workers take it.
std::mutex g_namingLock;
std::mutex& namingLock()
{
    return g_namingLock;
}

bool pathTaken(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// Cuts text to at most maxBytes of UTF-8 without splitting a character.
QString cutUtf8(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QString out;
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        int len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        const int b = text.mid(i, len).toUtf8().size();
        if (bytes + b > maxBytes)
            break;
        out += text.mid(i, len);
        bytes += b;
        i += len - 1;
    }
    return out;
}

// The record in a temp folder that says this program made it, and for which
// job: the job keeps the key it holds. Its suffix is no media's, so nothing
// takes it for a download.
QString folderRecordPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("folder-record.json"));
}

QString newFolderKey()
{
    return QString::fromLatin1(RandomDraw::keyBytes(16).toHex());
}

// The key the folder's record holds; empty when there is none, or it is no
// plain file of its own (a link could lend any folder another's record).
QString recordedKey(const QString& folder)
{
    const QString path = folderRecordPath(folder);
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.isSymLink())
        return QString();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(f.read(4096)).object().value(QLatin1String("key")).toString();
}

bool writeFolderRecord(const QString& folder, const QString& key)
{
    QJsonObject record;
    record.insert(QStringLiteral("key"), key);
    QString why;
    if (!AtomicWrite::writeFile(folderRecordPath(folder), QJsonDocument(record).toJson(QJsonDocument::Compact), &why,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning() << "cannot write the record of the temp folder" << folder << why;
        return false;
    }
    return recordedKey(folder) == key;
}

// A new temp folder in output, with its record written and synced; empty
// when none could be made. Called with no lock held: the sync waits for the
// disk.
QString makeTempFolder(const QString& output, QString* key)
{
    QDir().mkpath(output);
    // mkdtemp: the folder is private to the user (0700).
    QTemporaryDir dir(QDir(output).filePath(QStringLiteral("temp_XXXXXX")));
    dir.setAutoRemove(false);
    if (!dir.isValid()) {
        qWarning() << "cannot make a temp folder in" << output << dir.errorString();
        return QString();
    }
    *key = newFolderKey();
    if (writeFolderRecord(dir.path(), *key))
        return dir.path();
    // Without its record the folder is nobody's: it goes while it is
    // empty, and the run fails as without a folder.
    QFile::remove(folderRecordPath(dir.path()));
    if (!QDir().rmdir(dir.path()))
        qWarning() << "cannot remove the temp folder that has no record:" << dir.path();
    key->clear();
    return QString();
}

// Where a download of a subscribed list moves its file, noted in its temp
// folder before the move, with the file as it is (a rename keeps its size
// and time): a hard end right after the move leaves the job listed, and its
// next run finds the file delivered instead of fetching it again.
QString deliveryNotePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("delivery.json"));
}

bool writeDeliveryNote(const QString& folder, const QStringList& outputs, const QString& source)
{
    const QFileInfo fi(source);
    QJsonObject note;
    note.insert(QStringLiteral("source"), fi.fileName());
    note.insert(QStringLiteral("outputs"), QJsonArray::fromStringList(outputs));
    note.insert(QStringLiteral("size"), double(fi.size()));
    note.insert(QStringLiteral("mtime"), double(fi.lastModified().toMSecsSinceEpoch()));
    QString why;
    if (AtomicWrite::writeFile(deliveryNotePath(folder), QJsonDocument(note).toJson(QJsonDocument::Compact), &why))
        return true;
    qWarning() << "cannot note where the download goes" << folder << why;
    return false;
}

QJsonObject readDeliveryNote(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    QFile f(deliveryNotePath(folder));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.read(1 << 20)).object();
}

QStringList notedOutputs(const QJsonObject& note)
{
    QStringList outputs;
    for (const QJsonValue& v : note.value(QLatin1String("outputs")).toArray())
        outputs << v.toString();
    return outputs;
}

// The files the note names, when its source has left the folder and its
// first output is that very file; else none.
QStringList deliveredOutputs(const QString& folder)
{
    const QJsonObject note = readDeliveryNote(folder);
    const QString source = note.value(QLatin1String("source")).toString();
    const QStringList outputs = notedOutputs(note);
    if (source.isEmpty() || QFileInfo(source).fileName() != source || pathTaken(QDir(folder).filePath(source))
        || outputs.isEmpty())
        return {};
    const QFileInfo out(outputs.first());
    if (!out.isFile() || out.isSymLink() || double(out.size()) != note.value(QLatin1String("size")).toDouble(-1)
        || double(out.lastModified().toMSecsSinceEpoch()) != note.value(QLatin1String("mtime")).toDouble(-1))
        return {};
    return outputs;
}

QString outputFolderFor(bool music)
{
    const QString stored = SettingsStore::instance()->value(
        music ? QStringLiteral("youtube/download_music") : QStringLiteral("youtube/download"));
    return QDir::cleanPath(SettingsStore::fromStoredPath(stored));
}

} // namespace

DownloadItem::DownloadItem(QObject* parent) : QObject(parent)
{
    QMetaObject::invokeMethod(this, "onInit", Qt::QueuedConnection);
}

DownloadItem::DownloadItem(const DownloadItem& other) : QObject(nullptr)
{
    copyFrom(other);
    QMetaObject::invokeMethod(this, "onInit", Qt::QueuedConnection);
}

DownloadItem& DownloadItem::operator=(const DownloadItem& other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

DownloadItem::~DownloadItem()
{
    if (removeTempOnDestroy)
        removeTempFolder(true);
}

void DownloadItem::copyFrom(const DownloadItem& other)
{
    std::unique_lock src(other.m_lock);
    title = other.title;
    id = other.id;
    medias = other.medias;
    m_chosenMediaIndex = other.m_chosenMediaIndex;
    preview = other.preview;
    thumbnail = other.thumbnail;
    isLiveStream = other.isLiveStream;
    useFfmpeg = other.useFfmpeg;
    duration = other.duration;
    tempFilePath = other.tempFilePath;
    tempFolderKey = other.tempFolderKey;
    progress = other.progress;
    mediaDuration = other.mediaDuration;
    listFolder = other.listFolder;
    subscribeListId = other.subscribeListId;
    subscribeListUrl = other.subscribeListUrl;
    subscribeExtractor = other.subscribeExtractor;
    url = other.url;
    playlistIndex = other.playlistIndex;
    entryUrl = other.entryUrl;
    entryUrlPattern = other.entryUrlPattern;
    entryAddresses = other.entryAddresses;
    entryNeighbours = other.entryNeighbours;
    entryJson = other.entryJson;
    pageEntries = other.pageEntries;
    pageEntryAt = other.pageEntryAt;
    unreadAdditions = other.unreadAdditions;
    subtitles = other.subtitles;
    accountUser = other.accountUser;
    accountPassword = other.accountPassword;
    // A worker that goes on with a copy of a listed job must not finish it
    // into the output folder either.
    m_keptForNextRun = other.m_keptForNextRun;
}

void DownloadItem::onInit()
{
    if (property("_tw_inited").toBool())
        return;
    setProperty("_tw_inited", true);
    Youtube* engine = Youtube::instance();
    // The news is taken and handed to the engine on the finishing thread,
    // while the job surely exists and before the page hears of the finish:
    // a record of the list is waiting by the time the page unlists the job,
    // and no quit can leave it behind in the event queue.
    connect(this, &DownloadItem::doFinish, this, [this, engine](int, const QStringList&) {
        DownloadItemSummary s;
        {
            std::unique_lock l(m_lock);
            s = summaryLocked();
        }
        engine->onDownloadItemFinished(s);
    }, Qt::DirectConnection);
}

DownloadItemSummary DownloadItem::summaryLocked() const
{
    DownloadItemSummary s;
    s.result = result;
    s.title = title;
    s.id = id;
    s.url = url;
    s.finalFilePath = finalFilePath;
    s.thumbnail = thumbnail;
    s.outputFiles = outputFiles;
    s.subscribeListId = subscribeListId;
    s.subscribeListUrl = subscribeListUrl;
    s.subscribeExtractor = subscribeExtractor;
    s.awaitsRecord = m_delivered && m_deliveryNoted;
    return s;
}

int DownloadItem::chosenMediaIndex() const
{
    return m_chosenMediaIndex;
}

bool DownloadItem::setChosenMediaIndex(int index)
{
    if (index < 0 || index >= medias.size())
        return false;
    std::unique_lock l(m_lock);
    if (progress >= 1 && index != m_chosenMediaIndex)
        removeTempFolderLocked(true);   // the partial data is of the old format
    m_chosenMediaIndex = index;
    return true;
}

void DownloadItem::setChosenMediaIndexRaw(int index)
{
    m_chosenMediaIndex = index;
}

DownloadMedia* DownloadItem::chosenMedia()
{
    if (m_chosenMediaIndex < 0 || m_chosenMediaIndex >= medias.size())
        return nullptr;
    return &medias[m_chosenMediaIndex];
}

const DownloadMedia* DownloadItem::chosenMedia() const
{
    if (m_chosenMediaIndex < 0 || m_chosenMediaIndex >= medias.size())
        return nullptr;
    return &medias.at(m_chosenMediaIndex);
}

void DownloadItem::setProgress(int value)
{
    {
        std::unique_lock l(m_lock);
        if (value >= 0 && value < progress)
            return;
        progress = value;
    }
    emit doProgress(value);
}

void DownloadItem::setStarted()
{
    std::unique_lock l(m_lock);
    startSuccess = true;
}

QString DownloadItem::tempNameFor(const QString& ext, int part, int partCount) const
{
    QString name = QStringLiteral("temp");
    if (part > 1 || partCount != 1)
        name += QStringLiteral("_part%1").arg(part);
    return QDir(tempFilePath).filePath(name + QLatin1Char('.') + ext);
}

void DownloadItem::setTempFileExt(const QString& ext)
{
    std::unique_lock l(m_lock);
    DownloadMedia* m = chosenMedia();
    if (m) {
        m->srcExt = ext;
        m->tarExt = ext;
    }
    tempFileName = tempNameFor(ext, 1, m ? m->videoPartCount : 1);
}

void DownloadItem::setDestination(const QString& baseName, const QString& suffix)
{
    std::unique_lock l(m_lock);
    DownloadMedia* m = chosenMedia();
    if (!m || !m->tarExt.isEmpty())
        return;
    id = baseName;
    m->tarExt = suffix;
    tempFileName = tempNameFor(suffix, 1, 1);
}

QString DownloadItem::outputFolder() const
{
    const DownloadMedia* m = chosenMedia();
    return outputFolderFor(m && m->isMusic);
}

void DownloadItem::prepareTempPath()
{
    prepareTempPath([this](const std::function<void(DownloadItem&)>& f) { f(*this); });
}

void DownloadItem::prepareTempPath(const JobAccess& onJob)
{
    QString output;
    onJob([&output](DownloadItem& j) { output = j.tempFolderWanted(); });
    QString made, key;
    if (!output.isEmpty())
        made = makeTempFolder(output, &key);
    onJob([&made, &key](DownloadItem& j) { j.takeTempFolder(made, key); });
}

QString DownloadItem::tempFolderWanted()
{
    const QString folder = outputFolder();
    bool startOver = false;
    {
        std::unique_lock l(m_lock);
        outputFiles.clear();
        m_delivered = false;
        m_deliveryNoted = false;
        if (!tempFilePath.isEmpty() && !QFileInfo(tempFilePath).isDir()) {
            // The kept data is gone (cleaned away by hand, or a lost drive):
            // the download starts over in a new folder.
            qWarning() << "temp folder gone, the download starts over:" << tempFilePath;
            tempFilePath.clear();
            tempFolderKey.clear();
            progress = 0;
            startOver = true;
        } else if (!tempFilePath.isEmpty() && !ownsTempFolderLocked(folder)) {
            // A list from elsewhere (an older program, a hand edit) may name
            // any folder, the user's own files in it: it is left alone, and
            // the download starts over in a folder of its own.
            qWarning() << "the listed temp folder is not one made for this job; left alone:" << tempFilePath;
            tempFilePath.clear();
            tempFolderKey.clear();
            progress = 0;
            startOver = true;
        }
        if (!tempFilePath.isEmpty())
            return QString();
    }
    if (startOver)
        emit doProgress(0);
    return folder;
}

void DownloadItem::takeTempFolder(const QString& folder, const QString& key)
{
    {
        std::unique_lock l(m_lock);
        if (!folder.isEmpty()) {
            tempFilePath = folder;
            tempFolderKey = key;
        }
        const DownloadMedia* m = chosenMedia();
        if (!tempFilePath.isEmpty())
            tempFileName = tempNameFor(m ? m->tarExt : QString(), 1, m ? m->videoPartCount : 1);
        else
            tempFileName.clear();
    }
    emit doStarted();
}

void DownloadItem::removeTempFolder(bool allowDelete)
{
    std::unique_lock l(m_lock);
    removeTempFolderLocked(allowDelete);
}

void DownloadItem::removeTempFolderLocked(bool allowDelete)
{
    progress = 0;
    if (tempFilePath.isEmpty())
        return;
    if (allowDelete && QFileInfo(tempFilePath).isDir()) {
        if (ownsTempFolderLocked(outputFolder()))
            QDir(QFileInfo(tempFilePath).absoluteFilePath()).removeRecursively();
        else
            qWarning() << "temp folder not made for this job left alone:" << tempFilePath;
    }
    tempFilePath.clear();
    tempFolderKey.clear();
}

bool DownloadItem::ownsTempFolderLocked(const QString& outputFolder) const
{
    return folderOwned(tempFilePath, tempFolderKey, outputFolder);
}

bool DownloadItem::folderOwned(const QString& folder, const QString& key, const QString& outputFolder)
{
    // Only a temp folder this program made for this job: a "temp_" folder
    // right in the job's own output folder, whose record holds the job's
    // key. Anything else (a folder of the user's, another job's, the
    // download folder itself) is never written into or removed from.
    const QFileInfo fi(folder);
    if (folder.isEmpty() || key.isEmpty() || !fi.isDir() || fi.isSymLink()
        || !fi.absoluteFilePath().section(QLatin1Char('/'), -1).startsWith(QLatin1String("temp_")))
        return false;
    const QString parent = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return !parent.isEmpty() && parent == QFileInfo(outputFolder).canonicalFilePath() && recordedKey(folder) == key;
}

bool DownloadItem::isDelivered() const
{
    std::unique_lock l(m_lock);
    return m_delivered;
}

bool DownloadItem::keepsDeliveryNote() const
{
    std::unique_lock l(m_lock);
    return m_delivered && m_deliveryNoted;
}

bool DownloadItem::deliveredBefore(const QString& tempFolder)
{
    return !deliveredOutputs(tempFolder).isEmpty();
}

void DownloadItem::noteDelivery(const JobAccess& onJob)
{
    QString extractor;
    QString listId;
    QString folder;
    QString source;
    QStringList names;
    onJob([&](DownloadItem& j) {
        std::unique_lock l(j.m_lock);
        const DownloadMedia* m = j.chosenMedia();
        if (j.subscribeListId.isEmpty() || j.m_keptForNextRun || j.tempFilePath.isEmpty() || !m)
            return;
        extractor = j.subscribeExtractor;
        listId = j.subscribeListId;
        folder = j.tempFilePath;
        source = j.tempFileName;
        names = outputNames(outputFolderFor(m->isMusic), j.listFolder, j.title, m->tarExt, qMax(1, m->videoPartCount));
    });
    // Every row of a playlist names its list; only a subscribed list keeps
    // a record for the row to wait for.
    if (folder.isEmpty() || !deliveredOutputs(folder).isEmpty()
        || !Youtube::instance()->subscribeListMgr()->isSubscribed(extractor, listId)
        || !writeDeliveryNote(folder, names, source))
        return;
    onJob([&folder](DownloadItem& j) {
        std::unique_lock l(j.m_lock);
        j.m_deliveryNoted = j.tempFilePath == folder;
    });
}

std::function<void()> DownloadItem::laterTempFolderRemoval() const
{
    const QString output = outputFolder();
    std::unique_lock l(m_lock);
    if (tempFilePath.isEmpty())
        return nullptr;
    return [folder = tempFilePath, key = tempFolderKey, output] {
        if (!QFileInfo(folder).isDir())
            return;
        if (folderOwned(folder, key, output))
            QDir(QFileInfo(folder).absoluteFilePath()).removeRecursively();
        else
            qWarning() << "temp folder not made for this job left alone:" << folder;
    };
}

bool DownloadItem::ownsTempFolder() const
{
    const QString own = outputFolder();
    std::unique_lock l(m_lock);
    return ownsTempFolderLocked(own);
}

QString DownloadItem::safeComponent(const QString& name, int maxBytes)
{
    QString out;
    out.reserve(name.size());
    // Per QChar below: only ASCII is replaced, so no surrogate pair is split.
    for (const QChar c : withoutDirectionControls(name)) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QLatin1Char('_');
        else
            out += c;
    }
    // A name of dots only would name this folder or its parent; a leading
    // dot would hide the file.
    int i = 0;
    while (i < out.size() && out.at(i) == QLatin1Char('.'))
        out[i++] = QLatin1Char('_');
    if (out.isEmpty())
        out = QStringLiteral("_");
    out = cutUtf8(out, maxBytes);
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString DownloadItem::safeListFolder(const QString& listFolder)
{
    QString out;
    const QStringList parts = QString(listFolder).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        out += safeComponent(t) + QLatin1Char('/');
    }
    return out;
}

QStringList DownloadItem::outputNames(const QString& folder, const QString& listFolder,
                                      const QString& title, const QString& tarExt, int partCount)
{
    QString name = title;
    toValidFileName(name, QStringLiteral(" "));
    name = safeComponent(name);
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    base += safeListFolder(listFolder);
    const int n = qMax(1, partCount);

    // The name is shortened, never the ending, so that no candidate goes
    // over the 255-byte limit of a file name.
    auto candidate = [&](const QString& ending) {
        const QString suffix = ending + QLatin1Char('.') + tarExt;
        return base + cutUtf8(name, 255 - suffix.toUtf8().size()) + suffix;
    };

    QStringList names;
    QString next = candidate(n == 1 ? QString() : QStringLiteral("_part1"));
    for (int k = 1; k <= n; ++k) {
        for (int j = 2; pathTaken(next) || names.contains(next); ++j)
            next = candidate(QStringLiteral("_part%1_%2").arg(k).arg(j));
        names.append(next);
        next = candidate(QStringLiteral("_part%1").arg(k + 1));
    }
    return names;
}

void DownloadItem::finish(DownloadError err, FolderFault fault, FaultPlace place, const RunFailure& failure,
                          const LeftOut& left)
{
    std::unique_lock naming(namingLock());
    m_lock.lock();
    const DownloadMedia* m = chosenMedia();
    // A job without a chosen format has nothing to rename.
    if (!m && err == DownloadSuccess)
        err = DownloadFormatUnavailable;
    // The list of the next run names this job and its temp folder: the data
    // stays there, whole or not, and the next run finishes it.
    const bool kept = m_keptForNextRun;
    if (kept && err == DownloadSuccess)
        err = DownloadStopped;
    result = err;
    const bool failed = err == DownloadFormatUnavailable || err == DownloadInterrupted || err == DownloadFailed;
    localFault = failed ? fault : FolderFault::None;
    runFailure = failed ? failure : RunFailure();
    leftOut = err == DownloadSuccess ? left : LeftOut();
    localFaultPlace = localFault == FolderFault::None ? FaultPlace::OutputFolder : place;
    const QString tarExt = m ? m->tarExt : QString();
    const int n = m ? qMax(1, m->videoPartCount) : 1;
    qDebug() << "videoPartCount" << n;
    const QString folder = outputFolderFor(m && m->isMusic);
    outputFiles = outputNames(folder, listFolder, title, tarExt, n);
    finalFilePath = outputFiles.value(0);
    const QStringList names = outputFiles;
    const QString firstSource = tempFileName;
    const QString tempFolder = tempFilePath;
    const int oldProgress = progress;
    const bool noted = m_deliveryNoted;
    m_lock.unlock();

    switch (err) {
    case DownloadSuccess: {
        if (oldProgress <= 100) {
            {
                std::unique_lock l(m_lock);
                progress = 100;
            }
            emit doProgress(100);
        }
        bool allRenamed = true;
        QStringList finalNames = names;
        QString finalPath = names.first();
        QString source = firstSource;
        const QStringList before = deliveredOutputs(tempFolder);
        if (!before.isEmpty()) {
            qInfo() << "the file was delivered before the last run ended:" << before.first();
            finalNames = before;
            finalPath = before.first();
        } else {
            QDir().mkpath(QFileInfo(names.first()).absolutePath());
            qDebug() << firstSource << (QFileInfo::exists(firstSource) ? "confirm exists" : "not exists");
            // Noted before (noteDelivery), with no lock held; only a name
            // another job took since makes it write the note here.
            if (noted && notedOutputs(readDeliveryNote(tempFolder)) != names)
                writeDeliveryNote(tempFolder, names, firstSource);
            qDebug() << "youtube: start rename!";
        }
        for (int i = 0; before.isEmpty() && i < names.size(); ++i) {
            const QString& target = names.at(i);
            qDebug() << "youtube:ready to rename from" << source << "to" << target;
            bool ok = false;
            for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
                if (attempt > 0)
                    QThread::msleep(500);
                // QFile::rename never replaces an existing file.
                ok = !pathTaken(target) && QFile::rename(source, target);
            }
            if (!ok) {
                allRenamed = false;
                if (i == 0) {
                    qWarning() << "file rename failed! use temp file path";
                    finalPath = firstSource;
                }
            }
            qDebug() << "End rename" << (ok ? "sccess" : "failed");
            if (!ok)
                finalNames[i] = source;
            source = QDir(tempFolder).filePath(QStringLiteral("temp_part%1.%2").arg(i + 2).arg(tarExt));
        }
        {
            std::unique_lock l(m_lock);
            outputFiles = finalNames;
            finalFilePath = finalPath;
            // The folder with the note goes only once the job has left the
            // list (DownloadingStore).
            m_deliveryNoted = (noted || !before.isEmpty()) && allRenamed;
            if (!m_deliveryNoted)
                removeTempFolderLocked(allRenamed);
            m_delivered = true;
        }
        naming.unlock();
        emit doFinish(err, finalNames);
        break;
    }
    case DownloadCancelledBeforeStart:
        break;
    case DownloadStopped:
    case DownloadInterrupted:
        naming.unlock();
        emit doFinish(err, names);
        break;
    case DownloadFormatUnavailable:
    case DownloadFailed:
        if (!kept)
            removeTempFolder(true);
        naming.unlock();
        emit doFinish(err, names);
        break;
    }
}

bool DownloadItem::keepForNextRun()
{
    std::unique_lock naming(namingLock());
    std::unique_lock l(m_lock);
    if (m_delivered)
        return false;
    m_keptForNextRun = true;
    return true;
}

QString DownloadItem::tempFilePathSafe() const
{
    std::unique_lock l(m_lock);
    return tempFilePath;
}

QString DownloadItem::tempFileNameSafe() const
{
    std::unique_lock l(m_lock);
    return tempFileName;
}

QString DownloadItem::finalFilePathSafe() const
{
    std::unique_lock l(m_lock);
    return finalFilePath;
}

QStringList DownloadItem::outputFilesSafe() const
{
    std::unique_lock l(m_lock);
    return outputFiles;
}

int DownloadItem::progressSafe() const
{
    std::unique_lock l(m_lock);
    return progress;
}

int DownloadItem::resultSafe() const
{
    std::unique_lock l(m_lock);
    return result;
}

FolderFault DownloadItem::localFaultSafe() const
{
    std::unique_lock l(m_lock);
    return localFault;
}

DownloadItem::FaultPlace DownloadItem::localFaultPlaceSafe() const
{
    std::unique_lock l(m_lock);
    return localFaultPlace;
}

DownloadItem::RunFailure DownloadItem::runFailureSafe() const
{
    std::unique_lock l(m_lock);
    return runFailure;
}

DownloadItem::LeftOut DownloadItem::leftOutSafe() const
{
    std::unique_lock l(m_lock);
    return leftOut;
}
