#include "EngineTestEnv.h"

#include "function/Youtube/private/Analyser/EntryMatch.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "shell/MessageHook.h"
#include "SmallDisk.h"
#include "StoredDownloads.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>
#include <csignal>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool g_privateMounts = false;

// The superuser opens any file whatever its mode: a file that cannot be
// opened is made one for it by setting its right to pass a file's mode
// aside on this thread, while the object lives.
class FileModesHold
{
public:
    FileModesHold()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[CAP_TO_INDEX(cap)].effective &= ~CAP_TO_MASK(cap);
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~FileModesHold()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FileModesHold(const FileModesHold&) = delete;
    FileModesHold& operator=(const FileModesHold&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_lowered = false;
};

} // namespace

// The list of unfinished downloads and its file "downloading.json".
class TstDownloadingStore : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    // What the store told the user.
    QStringList m_told;

    static std::unique_ptr<DownloadItem> makeJob(int n)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Title %1 \"quoted\" é").arg(n);
        job->id = QStringLiteral("id%1").arg(n);
        job->preview = QStringLiteral("http://p/%1").arg(n);
        job->thumbnail = QStringLiteral("http://t/%1.jpg").arg(n);
        job->url = QStringLiteral("http://u/%1").arg(n);
        job->tempFilePath = QStringLiteral("/data/video/temp_abc%1").arg(n);
        job->progress = 40 + n;
        job->mediaDuration = 120 + n;
        job->duration = 60;
        job->subtitles = QStringList{QStringLiteral("en"), QStringLiteral("de")};
        for (int k = 0; k < 2; ++k) {
            DownloadMedia m;
            m.format = QStringLiteral("mp4");
            m.resolution = QStringLiteral("1280x720");
            m.fileSize = QStringLiteral("12.30MB");
            m.formatID = QStringLiteral("%1").arg(136 + k);
            m.attachedFormatID = QStringLiteral("140");
            m.attachedExt = QStringLiteral("m4a");
            m.fullCode = QStringLiteral("en-US");
            m.videoSizeRatio = 0.75;
            m.srcExt = QStringLiteral("mp4");
            m.tarExt = QStringLiteral("mp4");
            m.isMusic = k == 1;
            m.forgeMediaForMp3 = k == 1;
            m.videoPartCount = 2;
            m.streamUrl = QStringLiteral("http://not-stored");
            job->medias.append(m);
        }
        job->setChosenMediaIndex(1);
        return job;
    }

    static QJsonObject fileRoot()
    {
        QFile f(DownloadingStore::filePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    // The listed rows with the fields kept apart from the list joined in.
    static QJsonArray fileRows()
    {
        return StoredDownloads::entries(DownloadingStore::filePath());
    }

    static void writeFile(const QByteArray& text)
    {
        QFile f(DownloadingStore::filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A video job that has downloaded its file into its temp folder in the
    // video output folder and has only to be finished.
    static std::unique_ptr<DownloadItem> downloadedJob(const QString& title)
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = title;
        job->url = QStringLiteral("http://u/") + title;
        DownloadMedia m;
        m.formatID = QStringLiteral("18");
        m.srcExt = m.tarExt = QStringLiteral("mp4");
        job->medias.append(m);
        job->prepareTempPath();
        QFile f(job->tempFileNameSafe());
        if (f.open(QIODevice::WriteOnly))
            f.write("the whole clip");
        return job;
    }

    static QStringList listedTitles()
    {
        QStringList titles;
        for (const QJsonValue& v : fileRows())
            titles << v.toObject().value("title").toString();
        return titles;
    }

    // The files a finish has put in the video folder (temp folders aside).
    QStringList finishedFiles() const
    {
        return QDir(m_f.video).entryList(QDir::Files);
    }

    void emptyVideoFolder() const
    {
        QDir(m_f.video).removeRecursively();
        QDir().mkpath(m_f.video);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        MessageHook::installCritical([this](const QString&, const QString& text) { m_told << text; });
        QCOMPARE(DownloadingStore::filePath(), m_f.engine + QStringLiteral("/downloading.json"));
    }

    void init()
    {
        m_told.clear();
        QFile::remove(DownloadingStore::filePath());
        for (const QFileInfo& aside : QDir(m_f.engine).entryInfoList({"downloading.json.*"}, QDir::Files))
            QFile::remove(aside.absoluteFilePath());
        QDir(DownloadingWriter::keptFolder(DownloadingStore::filePath())).removeRecursively();
    }

    // Files in the engine folder, but the list itself, holding exactly bytes.
    QStringList filesHolding(const QByteArray& bytes) const
    {
        QStringList found;
        for (const QFileInfo& fi : QDir(m_f.engine).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(fi.absoluteFilePath());
            if (fi.fileName() != "downloading.json" && f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
                found << fi.fileName();
        }
        return found;
    }

private:
    // The files beside the list that hold the entries and pages of its rows,
    // by name, with what each holds.
    QMap<QString, QByteArray> keptFiles() const
    {
        QMap<QString, QByteArray> kept;
        const QString folder = m_f.engine + QStringLiteral("/downloading-entries");
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(fi.absoluteFilePath());
            kept.insert(fi.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return kept;
    }

    // A file's permissions but those that repeat the owner's for its user.
    static QFile::Permissions ownPermissions(const QString& path)
    {
        return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }

    static QByteArray allOf(const QMap<QString, QByteArray>& files)
    {
        QByteArray all;
        for (const QByteArray& text : files)
            all += text;
        return all;
    }

    static std::shared_ptr<QVector<QStringList>> pageOf(int videos)
    {
        auto page = std::make_shared<QVector<QStringList>>();
        for (int k = 0; k < videos; ++k)
            page->append({QStringLiteral("http://127.0.0.1/media/c.mp4?id=%1&sig=%2").arg(k).arg(QString(64, QLatin1Char('a' + k % 26)))});
        return page;
    }

    // A row of a page as the analysis lists it: its entry (with the
    // account's cookie in a format's request headers) and its page.
    static std::unique_ptr<DownloadItem> pageRow(const std::shared_ptr<QVector<QStringList>>& page, int at)
    {
        auto job = makeJob(at + 10);
        job->playlistIndex = at + 1;
        job->entryAddresses = page->at(at);
        job->pageEntries = page;
        job->pageEntryAt = at;
        const QJsonObject format{{"url", page->at(at).first()},
                                 {"ext", "mp4"},
                                 {"http_headers", QJsonObject{{"User-Agent", "x"}, {"Cookie", "session=secret-of-the-user"}}}};
        job->entryJson = QJsonDocument(QJsonObject{{"id", QStringLiteral("page-%1").arg(at + 1)},
                                                   {"description", QString(2000, QLatin1Char('~'))},
                                                   {"formats", QJsonArray{format}}})
                             .toJson(QJsonDocument::Compact);
        return job;
    }

    // The rows of page at places from first to last; jobs owns them.
    static QList<DownloadItem*> rowsOfPage(const std::shared_ptr<QVector<QStringList>>& page, int first, int last,
                                           std::vector<std::unique_ptr<DownloadItem>>& jobs)
    {
        QList<DownloadItem*> rows;
        for (int at = first; at <= last; ++at) {
            jobs.push_back(pageRow(page, at));
            rows << jobs.back().get();
        }
        return rows;
    }

    // What a restart needs of a row from its line, read as it was listed.
    static void sameRow(const DownloadItem& read, const DownloadItem& row)
    {
        QCOMPARE(read.title, row.title);
        QCOMPARE(read.url, row.url);
        QCOMPARE(read.medias.size(), row.medias.size());
        QCOMPARE(read.chosenMediaIndex(), row.chosenMediaIndex());
        QCOMPARE(read.tempFilePath, row.tempFilePath);
        QCOMPARE(read.tempFolderKey, row.tempFolderKey);
        QCOMPARE(read.entryAddresses, row.entryAddresses);
        QCOMPARE(read.playlistIndex, row.playlistIndex);
    }

private slots:
    // The rows of a page keep the entry each is fetched from, and the page
    // as the analysis saw it once for all of them. Neither changes, so
    // neither is in the list that is written again while rows progress:
    // both are written once, in a file of their own beside it (the user's
    // only, as the list), and the list names that file. The list itself
    // holds every row whole, its own addresses included. Read back, the
    // rows share the page again; an entry never holds the account's cookie.
    // Once no listed row names them, the file goes.
    void entriesAndPagesKeptApartOnce()
    {
        const auto page = pageOf(1000);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> rows;
        for (const int at : {0, 499, 999}) {
            jobs.push_back(pageRow(page, at));
            rows << jobs.back().get();
        }
        auto other = makeJob(1);
        {
            DownloadingStore store;
            store.add(rows + QList<DownloadItem*>{other.get()});
            store.flush();
            QFile f(DownloadingStore::filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY(text.contains("c.mp4?id=499&"));
            QVERIFY(!text.contains("c.mp4?id=500&"));
            QVERIFY(!text.contains("~~~~~~~~"));
            const QJsonObject root = QJsonDocument::fromJson(text).object();
            QVERIFY(!root.contains("Pages"));
            const QJsonArray written = root.value("Downloadings").toArray();
            QCOMPARE(written.size(), 4);
            QVERIFY(!written.first().toObject().contains("entry"));
            QVERIFY(!written.last().toObject().contains("pageEntries"));
            QVERIFY(!written.last().toObject().contains("entryKey"));

            const QMap<QString, QByteArray> kept = keptFiles();
            QCOMPARE(kept.size(), 1);
            QCOMPARE(root.value("EntryFiles").toArray(), QJsonArray{QFileInfo(kept.firstKey()).baseName()});
            QVERIFY(!allOf(kept).contains("secret-of-the-user"));
            QCOMPARE(allOf(kept).count("c.mp4?id=500&"), 1);
            QCOMPARE(allOf(kept).count("~~~~~~~~\""), 3);
            for (const char* rowField : {"\"title\"", "\"medias\"", "Title "})
                QVERIFY2(!allOf(kept).contains(rowField), rowField);
            const QString folder = m_f.engine + QStringLiteral("/downloading-entries");
            QCOMPARE(ownPermissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(ownPermissions(folder + "/" + kept.firstKey()), QFile::ReadOwner | QFile::WriteOwner);

            // The rows progress: the list is written again, each row whole,
            // and nothing of what it names.
            for (DownloadItem* row : qAsConst(rows))
                row->progress = 77;
            store.add(rows);
            store.flush();
            QCOMPARE(keptFiles(), kept);
            const QJsonArray rowsRead = fileRows();
            for (int i = 0; i < rowsRead.size(); ++i) {
                const DownloadItem* row = i < rows.size() ? rows.at(i) : other.get();
                const QJsonObject line = rowsRead.at(i).toObject();
                QCOMPARE(line.value("progress").toInt(), row->progress);
                QCOMPARE(line.value("title").toString(), row->title);
                QCOMPARE(line.value("url").toString(), row->url);
                QCOMPARE(line.value("medias").toArray().size(), 2);
                QCOMPARE(line.value("subtitles").toArray().size(), 2);
                QCOMPARE(line.value("entryAddresses").toArray().size(), row->entryAddresses.size());
            }

            // Read back as after a restart: the rows share the page again.
            DownloadingStore again;
            const QList<DownloadItem> read = again.read();
            QCOMPARE(read.size(), 4);
            for (int i = 0; i < 3; ++i) {
                QVERIFY(read.at(i).pageEntries);
                QCOMPARE(read.at(i).pageEntries.get(), read.at(0).pageEntries.get());
                QCOMPARE(*read.at(i).pageEntries, *page);
                QCOMPARE(read.at(i).pageEntryAt, rows.at(i)->pageEntryAt);
                const QJsonObject entry = QJsonDocument::fromJson(read.at(i).entryJson).object();
                QCOMPARE(entry.value("id").toString(), QStringLiteral("page-%1").arg(rows.at(i)->pageEntryAt + 1));
                QCOMPARE(EntryMatch::addressesOf(entry), rows.at(i)->entryAddresses);
                QVERIFY(read.at(i).unreadAdditions.isEmpty());
            }
            QVERIFY(!read.at(3).pageEntries && read.at(3).entryJson.isEmpty());

            store.remove(rows);
            store.flush();
            QCOMPARE(listedTitles(), QStringList{other->title});
            QVERIFY(!fileRoot().contains("EntryFiles"));
            QVERIFY(keptFiles().isEmpty());
        }
    }

    // What is written while rows progress: the whole list, soon after what
    // a restart needs of a row changes (its start and temp folder, its
    // end), and at most once every few seconds for its progress alone.
    void progressAloneWaitsLonger_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("progress alone") << false;
        QTest::newRow("a start") << true;
    }

    void progressAloneWaitsLonger()
    {
        QFETCH(bool, started);
        auto a = makeJob(1);
        DownloadingStore store;
        store.add({a.get()});
        store.flush();
        QElapsedTimer t;
        t.start();
        a->setProgress(77);
        a->setStarted();
        if (started) {
            a->tempFilePath = QStringLiteral("/data/video/temp_new1");
            emit a->doStarted();
        }
        // A start is on the disk before progress alone would be: its bound
        // has room for a loaded machine, never as much as progress waits.
        const int limit = started ? Waits::below(DownloadingStore::kChangeWriteDelayMs + 500,
                                                 DownloadingStore::kProgressWriteDelayMs)
                                  : Waits::ms(20000);
        QTRY_COMPARE_WITH_TIMEOUT(fileRows().at(0).toObject().value("progress").toInt(), 77, limit);
        const qint64 after = t.elapsed();
        const int delay = started ? DownloadingStore::kChangeWriteDelayMs : DownloadingStore::kProgressWriteDelayMs;
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(after >= delay * 95 / 100 - 100, qPrintable(QString::number(after)));
        QCOMPARE(fileRows().at(0).toObject().value("startSuccess").toBool(), true);
        if (started)
            QCOMPARE(fileRows().at(0).toObject().value("tempFilePath").toString(), a->tempFilePath);
    }

    // What a restart needs of a running row is on the disk at once, however
    // long the list: where its start put its temp folder, and that it
    // ended, as news that follows the list, which a start after a kill
    // reads (from a list cut in half too: the list names itself first).
    // The list itself catches up later, at a pace its length sets, and the
    // news goes once the list holds it.
    void aStartAndAnEndAreOnTheDiskAtOnce()
    {
        emptyVideoFolder();
        auto starts = makeJob(1);
        auto ends = downloadedJob(QStringLiteral("Ends"));
        const auto page = pageOf(1000);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        const QList<DownloadItem*> rows = QList<DownloadItem*>{starts.get(), ends.get()} + rowsOfPage(page, 0, 999, jobs);
        const QString newsPath = DownloadingWriter::newsPath(DownloadingStore::filePath());
        DownloadingStore store;
        QVERIFY(store.read().isEmpty());
        store.add(rows);
        store.flush();
        QCOMPARE(fileRows().size(), rows.size());
        QVERIFY(!QFileInfo::exists(newsPath));
        const auto asAfterAKill = [&](bool whole) {
            const QList<DownloadItem> read = DownloadingStore().read();
            if (read.size() != rows.size() - 1 || read.first().title != starts->title)
                return false;
            for (const DownloadItem& job : read)
                if (job.title == ends->title)
                    return false;
            return read.first().tempFilePath == starts->tempFilePath && read.first().tempFolderKey == starts->tempFolderKey
                   && (whole || fileRows().size() == rows.size());
        };

        starts->tempFilePath = QStringLiteral("/data/video/temp_started");
        starts->tempFolderKey = QStringLiteral("startedkey");
        emit starts->doStarted();
        ends->finish(DownloadItem::DownloadSuccess);
        QVERIFY(ends->isDelivered());
        store.remove({ends.get()});
        // Before the list of a thousand rows is written again.
        QTRY_VERIFY_WITH_TIMEOUT(asAfterAKill(false), Waits::below(1000, 15000));
        QVERIFY(QFileInfo::exists(newsPath));

        // The list cut in half still has its news.
        QFile list(DownloadingStore::filePath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray whole = list.readAll();
        list.close();
        writeFile(whole.left(whole.size() / 2));
        {
            DownloadingStore cut;
            const QList<DownloadItem> read = cut.read();
            QVERIFY(read.size() > 100 && read.size() < 1000);
            QCOMPARE(read.first().title, starts->title);
            QCOMPARE(read.first().tempFilePath, starts->tempFilePath);
            QCOMPARE(read.at(1).title, rows.at(2)->title);
        }
        writeFile(whole);
        for (const QFileInfo& aside : QDir(m_f.engine).entryInfoList({"downloading.json.unreadable-*"}, QDir::Files))
            QFile::remove(aside.absoluteFilePath());

        // The list catches up, and what followed it goes.
        QTRY_VERIFY_WITH_TIMEOUT(fileRows().size() == rows.size() - 1, Waits::ms(40000));
        QVERIFY(asAfterAKill(true));
        QCOMPARE(fileRows().first().toObject().value("tempFilePath").toString(), starts->tempFilePath);
        QVERIFY(!QFileInfo::exists(newsPath));
        store.remove(rows);
        store.flush();
    }

    // A file beside the list that is lost (removed with a disk fault, or a
    // settings folder copied without it) or cannot be read costs the rows
    // only what the program added of its own: each row comes back whole
    // from its line, with its title, address, format, temp folder and its
    // own addresses, and names what it lacks as it did, so that nothing
    // holding it is taken for unused. A file that cannot be read is set
    // aside beside its name, never removed, whatever the starts after.
    void aKeptFileLostLeavesEveryRowWhole_data()
    {
        QTest::addColumn<QString>("loss");
        QTest::newRow("removed") << "removed";
        QTest::newRow("cut") << "cut";
        QTest::newRow("not JSON") << "garbage";
    }

    void aKeptFileLostLeavesEveryRowWhole()
    {
        QFETCH(QString, loss);
        const auto page = pageOf(10);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> rows;
        for (const int at : {2, 7}) {
            jobs.push_back(pageRow(page, at));
            jobs.back()->tempFolderKey = QStringLiteral("k%1").arg(at);
            rows << jobs.back().get();
        }
        {
            DownloadingStore store;
            store.add(rows);
            store.release();
        }
        const QMap<QString, QByteArray> kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        const QString keptPath = m_f.engine + QStringLiteral("/downloading-entries/") + kept.firstKey();
        const QByteArray lost = kept.first();
        if (loss == QLatin1String("removed")) {
            QVERIFY(QFile::remove(keptPath));
        } else {
            QFile f(keptPath);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(loss == QLatin1String("cut") ? lost.left(lost.size() / 2) : QByteArray("\x01\x02 not json"));
        }
        const QJsonArray before = fileRows();
        // Three starts, each listing the rows again and releasing them.
        for (int start = 0; start < 3; ++start) {
            DownloadingStore store;
            const QList<DownloadItem> read = store.read();
            QCOMPARE(read.size(), rows.size());
            std::vector<std::unique_ptr<DownloadItem>> again;
            QList<DownloadItem*> listed;
            for (int i = 0; i < read.size(); ++i) {
                const DownloadItem& job = read.at(i);
                sameRow(job, *rows.at(i));
                if (QTest::currentTestFailed())
                    return;
                // Fetched as a row stored without its entry: from a look at
                // its page, by its own addresses.
                QVERIFY(job.entryJson.isEmpty());
                QVERIFY(!job.pageEntries);
                QVERIFY(!job.unreadAdditions.isEmpty());
                again.push_back(std::make_unique<DownloadItem>(job));
                listed << again.back().get();
            }
            store.add(listed);
            store.release();
            QCOMPARE(fileRows(), before);
        }
        const QStringList left = QDir(m_f.engine + QStringLiteral("/downloading-entries")).entryList(QDir::Files);
        if (loss == QLatin1String("removed")) {
            QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        } else {
            QCOMPARE(left.size(), 1);
            QVERIFY2(left.first().startsWith(kept.firstKey() + ".unreadable-"), qPrintable(left.first()));
            QFile aside(m_f.engine + QStringLiteral("/downloading-entries/") + left.first());
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), loss == QLatin1String("cut") ? lost.left(lost.size() / 2) : QByteArray("\x01\x02 not json"));
        }
        // Put back, the file is read again: the rows have their entries.
        QDir().mkpath(QFileInfo(keptPath).absolutePath());
        QFile back(keptPath);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.write(lost);
        back.close();
        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), rows.size());
        for (int i = 0; i < read.size(); ++i) {
            QCOMPARE(QJsonDocument::fromJson(read.at(i).entryJson).object().value("id").toString(),
                     QStringLiteral("page-%1").arg(rows.at(i)->pageEntryAt + 1));
            QVERIFY(read.at(i).pageEntries);
            QCOMPARE(read.at(i).pageEntryAt, rows.at(i)->pageEntryAt);
        }
        store.release();
    }

    // The list as the version before this one reads and writes it: it knows
    // neither the files beside the list nor the names of what they hold,
    // and writes every row back with the fields it knows. Every row is read
    // whole by it, and whole again here after it, its kept part named as it
    // was; what it dropped (the entry) is fetched as for a row stored
    // without its entry.
    void aListTheVersionBeforeWroteBackReadsWhole()
    {
        const auto page = pageOf(6);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> rows;
        for (const int at : {0, 3, 5}) {
            jobs.push_back(pageRow(page, at));
            jobs.back()->tempFolderKey = QStringLiteral("key%1").arg(at);
            rows << jobs.back().get();
        }
        {
            DownloadingStore store;
            store.add(rows);
            store.release();
        }
        writeFile(QJsonDocument(StoredDownloads::asTheVersionBeforeWritesIt(fileRoot())).toJson());
        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), rows.size());
        for (int i = 0; i < read.size(); ++i) {
            sameRow(read.at(i), *rows.at(i));
            if (QTest::currentTestFailed())
                return;
            QVERIFY(read.at(i).entryJson.isEmpty());
        }
        store.release();
    }

    // A list of the version just before, which kept a row's title, address
    // and formats in the file beside it ("Fixed", named by "fixedKey"):
    // read whole and written back with every row in its line. A line whose
    // fields are in no file that can be read (its file cut) has nothing to
    // show or fetch: it is set aside beside the list, never written back
    // blank, and so is the file.
    void aListThatKeptRowFieldsApart_data()
    {
        QTest::addColumn<bool>("fieldsLost");
        QTest::newRow("its file there") << false;
        QTest::newRow("its file lost") << true;
    }

    void aListThatKeptRowFieldsApart()
    {
        QFETCH(bool, fieldsLost);
        const QString folder = m_f.engine + QStringLiteral("/downloading-entries");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QJsonObject fields{{"title", "Kept apart"},
                                 {"url", "http://127.0.0.1/page"},
                                 {"playlistIndex", 2},
                                 {"pageEntryAt", 1},
                                 {"entryKey", "aaaaaaaaaaaaaaaaaaaa"},
                                 {"pageEntries", "bbbbbbbbbbbbbbbbbbbb"},
                                 {"medias", QJsonArray{QJsonObject{{"formatID", "0"}, {"tarExt", "mp4"}}}}};
        const QJsonObject held{
            {"Fixed", QJsonObject{{"cccccccccccccccccccc", fields}}},
            {"Entries", QJsonObject{{"aaaaaaaaaaaaaaaaaaaa", QJsonObject{{"id", "page-2"}}}}},
            {"Pages", QJsonObject{{"bbbbbbbbbbbbbbbbbbbb", QJsonArray{QJsonArray{"http://127.0.0.1/a.mp4"},
                                                                       QJsonArray{"http://127.0.0.1/b.mp4"}}}}}};
        const QString name = QStringLiteral("0123456789abcdef0123");
        QFile heldFile(folder + "/" + name + ".json");
        QVERIFY(heldFile.open(QIODevice::WriteOnly));
        heldFile.write(QJsonDocument(held).toJson());
        heldFile.close();
        const QJsonObject line{{"fixedKey", "cccccccccccccccccccc"}, {"progress", 40}, {"chosenMediaIndex", 0},
                               {"tempFilePath", "/data/video/temp_x"}, {"tempFolderKey", "kx"}};
        writeFile(QJsonDocument(QJsonObject{{"Downloadings", QJsonArray{line, QJsonObject(StoredDownloads::entry("plain", "http://u/p"))}},
                                            {"EntryFiles", QJsonArray{name}}})
                      .toJson());
        const QByteArray whole = QJsonDocument(held).toJson();
        if (fieldsLost) {
            QVERIFY(heldFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            heldFile.write(whole.left(whole.size() / 3));
            heldFile.close();
        }
        {
            DownloadingStore store;
            const QList<DownloadItem> read = store.read();
            QCOMPARE(read.size(), fieldsLost ? 1 : 2);
            std::vector<std::unique_ptr<DownloadItem>> listed;
            QList<DownloadItem*> list;
            for (const DownloadItem& job : read) {
                listed.push_back(std::make_unique<DownloadItem>(job));
                list << listed.back().get();
            }
            if (!fieldsLost) {
                QCOMPARE(read.first().title, QStringLiteral("Kept apart"));
                QCOMPARE(read.first().tempFolderKey, QStringLiteral("kx"));
                QCOMPARE(QJsonDocument::fromJson(read.first().entryJson).object().value("id").toString(), QString("page-2"));
                QCOMPARE(read.first().pageEntryAt, 1);
            }
            store.add(list);
            store.release();
        }
        const QJsonArray now = fileRows();
        for (const QJsonValue& v : now) {
            QVERIFY(!v.toObject().contains("fixedKey"));
            QVERIFY(!v.toObject().value("title").toString().isEmpty());
        }
        if (!fieldsLost) {
            QCOMPARE(now.first().toObject().value("title").toString(), QStringLiteral("Kept apart"));
            return;
        }
        QCOMPARE(listedTitles(), QStringList{"plain"});
        // The line is beside the list, and so is every file it names.
        QStringList asides = QDir(m_f.engine).entryList({"downloading.json.unreadable-*"}, QDir::Files);
        QCOMPARE(asides.size(), 1);
        QFile aside(m_f.engine + "/" + asides.first());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        const QJsonArray setAside = QJsonDocument::fromJson(aside.readAll()).object().value("Downloadings").toArray();
        QCOMPARE(setAside, QJsonArray{line});
        const auto keptAside = [&] {
            const QStringList files = QDir(folder).entryList(QDir::Files);
            return files.size() == 1 && files.first().startsWith(name + ".json.unreadable-");
        };
        QVERIFY(keptAside());
        // And stays at the next start.
        DownloadingStore again;
        QCOMPARE(again.read().size(), 1);
        again.release();
        QVERIFY(keptAside());
        QCOMPARE(QDir(m_f.engine).entryList({"downloading.json.unreadable-*"}, QDir::Files), asides);
    }

    // Rows leave one by one (each finished): the file of their entries is
    // written anew with the rows still listed once most have left, so what
    // is kept stays in proportion to the list, and a restart at any point
    // finds each listed row's entry.
    void keptEntriesFollowTheList()
    {
        const auto page = pageOf(200);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> rows;
        for (int at = 0; at < 200; ++at) {
            jobs.push_back(pageRow(page, at));
            rows << jobs.back().get();
        }
        DownloadingStore store;
        store.add(rows);
        store.flush();
        QCOMPARE(keptFiles().size(), 1);
        const int whole = allOf(keptFiles()).size();
        while (!rows.isEmpty()) {
            store.remove({rows.takeFirst()});
            store.flush();
            QVERIFY2(allOf(keptFiles()).size() <= whole * (rows.size() + 1) * 4 / 200 + 100000,
                     qPrintable(QString::number(rows.size())));
            if (rows.size() % 37)
                continue;
            DownloadingStore again;
            const QList<DownloadItem> read = again.read();
            QCOMPARE(read.size(), rows.size());
            for (int i = 0; i < read.size(); ++i) {
                QCOMPARE(QJsonDocument::fromJson(read.at(i).entryJson).object().value("id").toString(),
                         QStringLiteral("page-%1").arg(rows.at(i)->pageEntryAt + 1));
                QVERIFY(read.at(i).pageEntries);
            }
        }
        QVERIFY(keptFiles().isEmpty());
    }

    // The files of entries beside the list: one removed behind the
    // program's back is written again at the next write, not named
    // missing; one of a list that could not be read stays for whoever
    // recovers that list, whatever the starts after.
    void keptFilesOutsideTheList_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("removed behind its back") << false;
        QTest::newRow("of a list set aside") << true;
    }

    void keptFilesOutsideTheList()
    {
        QFETCH(bool, unreadable);
        const auto page = pageOf(10);
        auto row = pageRow(page, 3);
        {
            DownloadingStore store;
            store.add({row.get()});
            store.flush();
            QCOMPARE(keptFiles().size(), 1);
            if (!unreadable) {
                QDir(m_f.engine + QStringLiteral("/downloading-entries")).removeRecursively();
                row->progress = 90;
                store.add({row.get()});
                store.flush();
                QCOMPARE(keptFiles().size(), 1);
            }
            store.release();
        }
        const QMap<QString, QByteArray> kept = keptFiles();
        if (unreadable) {
            QFile list(DownloadingStore::filePath());
            QVERIFY(list.open(QIODevice::ReadWrite));
            QVERIFY(list.resize(list.size() / 2));
            list.close();
            for (int start = 0; start < 3; ++start) {
                DownloadingStore store;
                QVERIFY(store.read().isEmpty());
                // A row listed meanwhile comes and goes with its own file.
                auto other = pageRow(pageOf(3), 1);
                store.add({other.get()});
                store.flush();
                store.remove({other.get()});
                store.release();
                QCOMPARE(keptFiles(), kept);
            }
            return;
        }
        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(read.first().entryJson).object().value("id").toString(), QString("page-4"));
        QCOMPARE(read.first().pageEntryAt, 3);
        store.release();
    }

    // A list written before entries and pages were kept apart (each entry
    // and the pages in the list itself) still reads whole; listed again,
    // it is written in the form of now, and a restart after that still
    // finds every entry and page.
    void olderListsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("paged");
        const QJsonObject entry{{"id", "page-2"},
                                {"formats", QJsonArray{QJsonObject{{"url", "http://127.0.0.1/media/c.mp4?id=1"}, {"ext", "mp4"}}}}};
        const QJsonObject job{{"title", "a"}, {"url", "http://u/a"}, {"entry", entry},
                              {"medias", QJsonArray{QJsonObject{{"formatID", "18"}}}}};
        QJsonObject paged = job;
        paged.insert("playlistIndex", 2);
        paged.insert("pageEntries", "0123456789abcdef0123");
        paged.insert("pageEntryAt", 1);
        const QJsonObject pages{{"0123456789abcdef0123", QJsonArray{QJsonArray{"http://127.0.0.1/media/c.mp4?id=0"},
                                                                     QJsonArray{"http://127.0.0.1/media/c.mp4?id=1"}}}};
        QTest::newRow("entry and pages in the list")
            << QJsonDocument(QJsonObject{{"Downloadings", QJsonArray{paged}}, {"Pages", pages}}).toJson() << true;
        QTest::newRow("entry in the list, no page")
            << QJsonDocument(QJsonObject{{"Downloadings", QJsonArray{job}}}).toJson() << false;
    }

    void olderListsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, paged);
        QDir(m_f.engine + QStringLiteral("/downloading-entries")).removeRecursively();
        writeFile(text);
        const auto check = [paged](const QList<DownloadItem>& jobs) {
            QCOMPARE(jobs.size(), 1);
            QCOMPARE(QJsonDocument::fromJson(jobs.first().entryJson).object().value("id").toString(), QString("page-2"));
            QCOMPARE(bool(jobs.first().pageEntries), paged);
            if (paged) {
                QCOMPARE(jobs.first().pageEntryAt, 1);
                QCOMPARE(jobs.first().pageEntries->size(), 2);
            }
        };
        std::vector<std::unique_ptr<DownloadItem>> rows;
        {
            DownloadingStore store;
            const QList<DownloadItem> jobs = store.read();
            check(jobs);
            if (QTest::currentTestFailed())
                return;
            rows.push_back(std::make_unique<DownloadItem>(jobs.first()));
            store.add({rows.back().get()});
            store.release();
        }
        QVERIFY(!fileRoot().value("Downloadings").toArray().first().toObject().contains("entry"));
        QVERIFY(!fileRoot().contains("Pages"));
        QCOMPARE(keptFiles().size(), 1);
        DownloadingStore store;
        check(store.read());
    }

    void roundTrip()
    {
        auto a = makeJob(1);
        auto b = makeJob(2);
        b->playlistIndex = 3;
        b->entryUrl = QStringLiteral("http://127.0.0.1/media/s3.mp4");
        b->entryUrlPattern = QStringLiteral("^(?:http://127\\.0\\.0\\.1/media/s3\\.mp4(?:[?#]|$))");
        b->entryAddresses = QStringList{"http://127.0.0.1/media/s3.webm?t=1", "http://127.0.0.1/media/s3.mp4?t=2"};
        b->entryNeighbours = {{"http://127.0.0.1/media/s1.mp4?t=3"}, {"http://127.0.0.1/media/s2.webm", "http://127.0.0.1/media/s2.mp4"}};
        b->tempFolderKey = QStringLiteral("0f3a9c71d2e8b4a6");
        b->listFolder = QStringLiteral("Local feed/");
        b->subscribeExtractor = QStringLiteral("generic");
        b->subscribeListId = QStringLiteral("http://127.0.0.1/feed.xml");
        b->subscribeListUrl = QStringLiteral("http://127.0.0.1/feed.xml?from=list");
        {
            DownloadingStore store;
            store.add({a.get(), b.get()});
            QVERIFY(!a->removeTempOnDestroy);
        }
        // A job that is its whole address, and one without a folder's key,
        // is written as it always was.
        const QJsonArray written = fileRows();
        QCOMPARE(written.size(), 2);
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("playlistIndex")));
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("entryUrl")));
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("entryUrlPattern")));
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("entryAddresses")));
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("entryNeighbours")));
        QVERIFY(!written.at(0).toObject().contains(QStringLiteral("tempFolderKey")));
        QCOMPARE(written.at(1).toObject().value(QStringLiteral("tempFolderKey")).toString(), b->tempFolderKey);
        // So is a job of no list.
        for (const char* key : {"listFolder", "subscribeExtractor", "subscribeListId", "subscribeListUrl"})
            QVERIFY2(!written.at(0).toObject().contains(QLatin1String(key)), key);
        // Another store, as after a restart.
        DownloadingStore store;
        const QList<DownloadItem> jobs = store.read();
        QCOMPARE(jobs.size(), 2);
        const DownloadItem& r = jobs.at(1);
        QCOMPARE(r.title, b->title);
        QCOMPARE(r.id, b->id);
        QCOMPARE(r.preview, b->preview);
        QCOMPARE(r.thumbnail, b->thumbnail);
        QCOMPARE(r.url, b->url);
        QCOMPARE(r.playlistIndex, 3);
        QCOMPARE(r.entryUrl, b->entryUrl);
        QCOMPARE(r.entryUrlPattern, b->entryUrlPattern);
        QVERIFY(jobs.at(0).entryUrlPattern.isEmpty());
        QCOMPARE(r.entryAddresses, b->entryAddresses);
        QCOMPARE(r.entryNeighbours, b->entryNeighbours);
        QVERIFY(jobs.at(0).entryAddresses.isEmpty());
        QVERIFY(jobs.at(0).entryNeighbours.isEmpty());
        QCOMPARE(jobs.at(0).playlistIndex, 0);
        QCOMPARE(r.tempFilePath, b->tempFilePath);
        QCOMPARE(r.tempFolderKey, b->tempFolderKey);
        // A row of a list is still the list's: its folder and its record.
        QCOMPARE(r.listFolder, b->listFolder);
        QCOMPARE(r.subscribeExtractor, b->subscribeExtractor);
        QCOMPARE(r.subscribeListId, b->subscribeListId);
        QCOMPARE(r.subscribeListUrl, b->subscribeListUrl);
        QVERIFY(jobs.at(0).listFolder.isEmpty() && jobs.at(0).subscribeListId.isEmpty());
        QCOMPARE(jobs.at(0).tempFilePath, a->tempFilePath);
        QVERIFY(jobs.at(0).tempFolderKey.isEmpty());
        QCOMPARE(r.progress, b->progress);
        QCOMPARE(r.mediaDuration, b->mediaDuration);
        QCOMPARE(r.duration, b->duration);
        QCOMPARE(r.subtitles, b->subtitles);
        QCOMPARE(r.chosenMediaIndex(), 1);
        QCOMPARE(r.medias.size(), 2);
        const DownloadMedia& m = r.medias.at(1);
        const DownloadMedia& o = b->medias.at(1);
        QCOMPARE(m.format, o.format);
        QCOMPARE(m.resolution, o.resolution);
        QCOMPARE(m.fileSize, o.fileSize);
        QCOMPARE(m.formatID, o.formatID);
        QCOMPARE(m.attachedFormatID, o.attachedFormatID);
        QCOMPARE(m.attachedExt, o.attachedExt);
        QCOMPARE(m.fullCode, o.fullCode);
        QCOMPARE(m.videoSizeRatio, o.videoSizeRatio);
        QCOMPARE(m.srcExt, o.srcExt);
        QCOMPARE(m.tarExt, o.tarExt);
        QCOMPARE(m.isMusic, true);
        QCOMPARE(m.forgeMediaForMp3, true);
        QCOMPARE(m.videoPartCount, 2);
        QVERIFY(m.streamUrl.isEmpty());          // not part of the file
        // Only the first read reads.
        QVERIFY(store.read().isEmpty());
    }

    void listRules()
    {
        auto a = makeJob(1);
        auto live = makeJob(2);
        live->isLiveStream = true;
        DownloadingStore store;
        store.add({live.get()});
        QVERIFY(store.items().isEmpty());
        store.flush();
        QVERIFY(!QFile::exists(DownloadingStore::filePath()) || fileRows().isEmpty());
        store.add({a.get(), a.get()});
        store.add({a.get()});
        QCOMPARE(store.items().size(), 1);
        store.flush();
        QCOMPARE(fileRows().size(), 1);

        auto stranger = makeJob(3);
        store.remove({stranger.get()});
        QVERIFY(stranger->removeTempOnDestroy);
        QCOMPARE(store.items().size(), 1);

        store.remove({a.get()});
        QVERIFY(a->removeTempOnDestroy);
        store.flush();
        QCOMPARE(fileRows().size(), 0);

        auto b = makeJob(4);
        store.add({a.get(), b.get()});
        QVERIFY(!a->removeTempOnDestroy);
        store.clear();
        QVERIFY(a->removeTempOnDestroy && b->removeTempOnDestroy);
        QVERIFY(store.items().isEmpty());
        store.flush();
        QCOMPARE(fileRows().size(), 0);

        // A job destroyed while listed leaves the list.
        auto c = makeJob(5);
        store.add({c.get()});
        c.reset();
        QVERIFY(store.items().isEmpty());
        store.flush();
        QCOMPARE(fileRows().size(), 0);
    }

    // The owners go at the program's end: what was listed stays listed, with
    // its latest progress, even with a progress report still queued.
    void releasedJobsStayListed()
    {
        auto a = makeJob(1);
        auto b = makeJob(2);
        DownloadingStore store;
        store.add({a.get(), b.get()});
        a->setProgress(91);
        emit b->doProgress(50);
        store.release();
        QVERIFY(store.items().isEmpty());
        a.reset();
        b.reset();
        QTest::qWait(DownloadingStore::kProgressWriteDelayMs + 300);
        const QJsonArray jobs = fileRows();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs.at(0).toObject().value("progress").toInt(), 91);
        QCOMPARE(jobs.at(1).toObject().value("title").toString(), makeJob(2)->title);
    }

    // A job is either finished, its file in the output folder, or listed
    // for the next run with its data in the temp folder the list names:
    // never both, or the next run downloads it a second time.
    void releaseAndFinish_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("finished, its news still on the way") << QStringLiteral("before");
        QTest::newRow("finishing after the release") << QStringLiteral("after");
        QTest::newRow("a worker's copy finishing after the release") << QStringLiteral("copy after");
        QTest::newRow("not finished at all") << QStringLiteral("never");
    }

    void releaseAndFinish()
    {
        QFETCH(QString, when);
        emptyVideoFolder();
        auto job = downloadedJob(QStringLiteral("Fast 12"));
        auto other = downloadedJob(QStringLiteral("Other"));
        const QString temp = job->tempFilePathSafe();
        const QString data = job->tempFileNameSafe();
        QVERIFY(QFileInfo::exists(data));
        DownloadingStore store;
        QVERIFY(store.read().isEmpty());
        store.add({job.get(), other.get()});
        if (when == QLatin1String("before"))
            job->finish(DownloadItem::DownloadSuccess);
        const QList<DownloadItem*> kept = store.release();
        if (when == QLatin1String("after")) {
            job->finish(DownloadItem::DownloadSuccess);
        } else if (when == QLatin1String("copy after")) {
            DownloadItem copy(*job);
            copy.tempFileName = job->tempFileNameSafe();
            copy.finish(DownloadItem::DownloadSuccess);
        }
        QCoreApplication::sendPostedEvents();
        store.shutDown();

        const bool done = when == QLatin1String("before");
        const QStringList listed = done ? QStringList{"Other"} : QStringList{"Fast 12", "Other"};
        QCOMPARE(listedTitles(), listed);
        QCOMPARE(kept.contains(job.get()), !done);
        const QStringList files = done ? QStringList{"Fast 12.mp4"} : QStringList();
        QCOMPARE(finishedFiles(), files);
        if (!done) {
            // The next run finds the data where the list says.
            const QJsonObject entry = fileRows().at(0).toObject();
            QCOMPARE(entry.value("tempFilePath").toString(), temp);
            QVERIFY2(QFileInfo::exists(data), qPrintable(data));
        }
    }

    // The release on the window's thread against a worker finishing the
    // same job, started together round after round so that either comes
    // first.
    void releaseRacesAFinish()
    {
        int listedRounds = 0, finishedRounds = 0;
        for (int round = 0; round < 150; ++round) {
            emptyVideoFolder();
            QFile::remove(DownloadingStore::filePath());
            auto job = downloadedJob(QStringLiteral("Fast 12"));
            const QString data = job->tempFileNameSafe();
            DownloadingStore store;
            store.read();
            store.add({job.get()});
            std::atomic<int> ready{0};
            std::thread worker([&] {
                ready.fetch_add(1);
                while (ready.load() < 2) {
                }
                // The spin above lines both up; each side then starts a
                // little later in some rounds, so that both come first.
                std::this_thread::sleep_for(std::chrono::microseconds((round % 5) * 40));
                job->finish(DownloadItem::DownloadSuccess);
            });
            ready.fetch_add(1);
            while (ready.load() < 2) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds((round % 7) * 40));
            store.release();
            worker.join();
            QCoreApplication::sendPostedEvents();
            store.shutDown();
            const bool listed = listedTitles() == QStringList{"Fast 12"};
            const QStringList files = finishedFiles();
            QVERIFY2(listed != !files.isEmpty(),
                     qPrintable(QStringLiteral("round %1: listed %2, finished files %3")
                                    .arg(round).arg(listed).arg(files.join(", "))));
            QVERIFY2(!listed || QFileInfo::exists(data), qPrintable(QStringLiteral("round %1").arg(round)));
            (listed ? listedRounds : finishedRounds)++;
        }
        qInfo() << "rounds listed:" << listedRounds << "finished:" << finishedRounds;
    }

    // What reaches the store after the quit's release: the list on the disk
    // stays the one release() wrote, and the released jobs keep their temp
    // folders, as that list still names them.
    void lateNewsAfterTheRelease_data()
    {
        QTest::addColumn<QString>("late");
        QTest::newRow("a finish unlists its job") << QStringLiteral("remove");
        QTest::newRow("a format change lists a job again") << QStringLiteral("add again");
        QTest::newRow("a new job is listed") << QStringLiteral("add new");
        QTest::newRow("the list is cleared") << QStringLiteral("clear");
        QTest::newRow("a job reports its finish and progress") << QStringLiteral("report");
        QTest::newRow("a released job goes") << QStringLiteral("destroy");
    }

    void lateNewsAfterTheRelease()
    {
        QFETCH(QString, late);
        auto a = makeJob(1);
        auto b = makeJob(2);
        auto c = makeJob(3);
        DownloadingStore store;
        QVERIFY(store.read().isEmpty());
        store.add({a.get(), b.get()});
        store.release();
        QFile f(DownloadingStore::filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray released = f.readAll();
        f.close();
        QCOMPARE(fileRows().size(), 2);

        if (late == QLatin1String("remove")) {
            a->setProgress(100);
            store.remove({a.get()});
        } else if (late == QLatin1String("add again")) {
            store.add({a.get()});
        } else if (late == QLatin1String("add new")) {
            store.add({c.get()});
        } else if (late == QLatin1String("clear")) {
            store.clear();
        } else if (late == QLatin1String("report")) {
            emit a->doProgress(100);
            emit a->doFinish(0, {});
        } else if (late == QLatin1String("destroy")) {
            a.reset();
        }
        QCoreApplication::sendPostedEvents();
        // Whatever waits is written now, at the latest.
        store.shutDown();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), released);
        f.close();
        for (const auto& job : {a.get(), b.get()})
            QVERIFY(!job || !job->removeTempOnDestroy);
    }

    // A list written before folders had records names the folder alone: it
    // reads as it did, and the folder is not taken for the job's.
    void listWithoutKeysReads()
    {
        const QString temp = QDir(m_f.video).filePath(QStringLiteral("temp_old001"));
        QVERIFY(QDir().mkpath(temp));
        const QJsonObject media{{"formatID", "18"}, {"tarExt", "mp4"}};
        const QJsonObject old{{"title", "old"},         {"url", "http://u/old"},  {"progress", 30},
                              {"tempFilePath", temp},   {"chosenMediaIndex", 0}, {"medias", QJsonArray{media}}};
        writeFile(QJsonDocument(QJsonObject{{"Downloadings", QJsonArray{old}}}).toJson());
        DownloadingStore store;
        const QList<DownloadItem> jobs = store.read();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().title, QStringLiteral("old"));
        QCOMPARE(jobs.first().tempFilePath, temp);
        QCOMPARE(jobs.first().progress, 30);
        QVERIFY(jobs.first().tempFolderKey.isEmpty());
        QVERIFY(!jobs.first().ownsTempFolder());
        QDir(temp).removeRecursively();
    }

    // A list edited by hand names one folder, with its key, for two jobs
    // (the second spells it otherwise): the first keeps it, the second
    // starts over in a folder of its own.
    void twoJobsNamingOneFolder()
    {
        auto made = downloadedJob(QStringLiteral("Shared"));
        const QString temp = made->tempFilePathSafe();
        QVERIFY(made->ownsTempFolder());
        const auto entry = [&made](const QString& title, const QString& folder) {
            const QJsonObject media{{"formatID", "18"}, {"tarExt", "mp4"}};
            return QJsonObject{{"title", title},          {"url", "http://u/" + title},
                               {"tempFilePath", folder},  {"tempFolderKey", made->tempFolderKey},
                               {"chosenMediaIndex", 0},   {"medias", QJsonArray{media}}};
        };
        const QString otherSpelling = QFileInfo(temp).absolutePath() + "/./" + QFileInfo(temp).fileName();
        const QJsonArray list{entry("first", temp), entry("second", otherSpelling)};
        writeFile(QJsonDocument(QJsonObject{{"Downloadings", list}}).toJson());
        DownloadingStore store;
        QList<DownloadItem> jobs = store.read();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs.at(0).tempFolderKey, made->tempFolderKey);
        QVERIFY(jobs.at(0).ownsTempFolder());
        QVERIFY(!jobs.at(1).ownsTempFolder());
        jobs[1].prepareTempPath();
        QVERIFY(jobs.at(1).ownsTempFolder());
        QVERIFY(QDir::cleanPath(jobs.at(1).tempFilePath) != temp);
        QVERIFY(QFileInfo(made->tempFileNameSafe()).isFile());
        jobs[1].removeTempFolder(true);
        made->removeTempFolder(true);
    }

    void readEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("not json") << QByteArray("{{ nope") << 0;
        QTest::newRow("no key") << QByteArray(R"({"Other": []})") << 0;
        QTest::newRow("one without medias") << QByteArray(R"({"Downloadings": [{"title": "x", "chosenMediaIndex": 3}]})") << 1;
    }

    void readEdgeCases()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        writeFile(text);
        DownloadingStore store;
        const QList<DownloadItem> jobs = store.read();
        QCOMPARE(jobs.size(), count);
        if (count) {
            QVERIFY(jobs.first().medias.isEmpty());
            QCOMPARE(jobs.first().chosenMediaIndex(), 3);
        }
    }

    // A list the page cannot read whole is kept aside as it is, not written
    // over at the quit; the rows of its whole lines come back.
    void cutListSurvivesAStartAndAQuit()
    {
        auto a = makeJob(1), b = makeJob(2), c = makeJob(3), d = makeJob(4);
        QVERIFY(DownloadingStore::write({a.get(), b.get(), c.get(), d.get()}));
        QFile written(DownloadingStore::filePath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray whole = written.readAll();
        const int fourth = whole.indexOf("\"mediaDuration\":124");
        QVERIFY(fourth > 0);
        const QByteArray cut = whole.left(fourth + 10);
        writeFile(cut);
        const QStringList three{a->title, b->title, c->title};
        {
            DownloadingStore store;
            const QList<DownloadItem> read = store.read();
            QStringList titles;
            for (const DownloadItem& job : read)
                titles << job.title;
            QCOMPARE(titles, three);
            store.release();
        }
        QCOMPARE(filesHolding(cut).size(), 1);
        QVERIFY(fileRoot().value("Downloadings").isArray());
        // The next start reads the list written in its place and sets nothing more aside.
        DownloadingStore store;
        QVERIFY(store.read().isEmpty());
        store.release();
        QCOMPARE(QDir(m_f.engine).entryList({"downloading.json*"}, QDir::Files).size(), 2);
    }

    // A list that cannot be read whole (cut by a crash of the machine while
    // it was written, a line damaged by a disk fault) gives back every row
    // whose line is whole, with its entry, page, temp folder and key: each
    // row is whole in its line. The list is kept aside as it is, and the
    // user is told once how many rows came back and where that copy is.
    // Listed again, the rows are written whole; the copy and all it names
    // stay.
    void aListThatCannotBeReadGivesBackItsWholeLines_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("cut in half") << "cut in half";
        QTest::newRow("cut within its first row") << "first row";
        QTest::newRow("one row's line damaged") << "one line";
    }

    void aListThatCannotBeReadGivesBackItsWholeLines()
    {
        QFETCH(QString, damage);
        const auto page = pageOf(10);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        const QList<DownloadItem*> rows = rowsOfPage(page, 0, 9, jobs);
        for (DownloadItem* row : rows) {
            row->tempFilePath = QStringLiteral("/data/video/temp_row%1").arg(row->pageEntryAt);
            row->tempFolderKey = QStringLiteral("key%1").arg(row->pageEntryAt);
        }
        {
            DownloadingStore store;
            store.add(rows);
            store.release();
        }
        const QMap<QString, QByteArray> kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        QFile list(DownloadingStore::filePath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray whole = list.readAll();
        list.close();
        QByteArray damaged = whole;
        if (damage == QLatin1String("cut in half")) {
            damaged = whole.left(whole.size() / 2);
        } else if (damage == QLatin1String("first row")) {
            damaged = whole.left(whole.indexOf("\"title\""));
        } else {
            // The fifth row's line loses its end.
            const int url = whole.indexOf("\"url\":\"" + rows.at(4)->url.toUtf8() + '"');
            QVERIFY(url > 0);
            const int end = whole.indexOf('\n', url);
            damaged = whole.left(end - 3) + whole.mid(end);
        }
        // The rows whose lines the damage left whole.
        QList<DownloadItem*> intact;
        const QList<QByteArray> lines = damaged.split('\n');
        for (DownloadItem* row : qAsConst(rows))
            for (const QByteArray& line : lines)
                if (line.contains(row->url.toUtf8() + "\"") && line.trimmed().startsWith('{')
                    && (line.trimmed().endsWith("},") || line.trimmed().endsWith('}')))
                    intact << row;
        if (damage == QLatin1String("cut in half"))
            QVERIFY2(intact.size() > 1 && intact.size() < rows.size(), qPrintable(QString::number(intact.size())));
        else
            QCOMPARE(intact.size(), damage == QLatin1String("first row") ? 0 : rows.size() - 1);
        writeFile(damaged);

        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), intact.size());
        std::vector<std::unique_ptr<DownloadItem>> again;
        QList<DownloadItem*> listed;
        for (int i = 0; i < read.size(); ++i) {
            const DownloadItem& job = read.at(i);
            const DownloadItem* row = intact.at(i);
            sameRow(job, *row);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(QJsonDocument::fromJson(job.entryJson).object().value("id").toString(),
                     QStringLiteral("page-%1").arg(row->pageEntryAt + 1));
            QVERIFY(job.pageEntries);
            QCOMPARE(job.pageEntryAt, row->pageEntryAt);
            again.push_back(std::make_unique<DownloadItem>(job));
            listed << again.back().get();
        }
        const QStringList asides = QDir(m_f.engine).entryList({"downloading.json.unreadable-*"}, QDir::Files);
        QCOMPARE(asides.size(), 1);
        QCOMPARE(filesHolding(damaged), asides);
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(QStringLiteral("Downloads that came back from it: %1.").arg(read.size())),
                 qPrintable(m_told.first()));
        QVERIFY2(m_told.first().contains(m_f.engine + QLatin1Char('/') + asides.first()), qPrintable(m_told.first()));

        store.add(listed);
        store.release();
        QStringList titles;
        for (const DownloadItem* row : qAsConst(intact))
            titles << row->title;
        QCOMPARE(listedTitles(), titles);
        QCOMPARE(keptFiles(), kept);
        QCOMPARE(QDir(m_f.engine).entryList({"downloading.json.unreadable-*"}, QDir::Files), asides);
        QCOMPARE(m_told.size(), 1);
    }

    // A folder beside the list that cannot be written (a disk fault, a
    // folder made read-only) never stops the list: rows picked meanwhile are
    // listed whole in their lines, naming nothing that could not be kept
    // there, as rows stored without their entry are; the user is told once.
    // Every row is back at the next start. Once the folder can be written
    // again, what is new is kept there and named.
    void aFolderBesideTheListThatCannotBeWritten()
    {
        if (!g_privateMounts)
            QSKIP(SmallDisk::refusal().constData());
        // Five rows of one page, then five of another.
        const auto first = pageOf(5);
        const auto second = pageOf(10);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        const QList<DownloadItem*> rows = rowsOfPage(first, 0, 4, jobs) + rowsOfPage(second, 5, 9, jobs);
        const QString folder = DownloadingWriter::keptFolder(DownloadingStore::filePath());
        const auto rowsOfTheFile = [] {
            QList<QJsonObject> lines;
            for (const QJsonValue& v : fileRows())
                lines << v.toObject();
            return lines;
        };
        {
            DownloadingStore store;
            store.add(rows.mid(0, 5));
            store.flush();
            const QMap<QString, QByteArray> kept = keptFiles();
            QCOMPARE(kept.size(), 1);
            QVERIFY(SmallDisk::readOnly(folder));
            auto writable = qScopeGuard([&folder] { SmallDisk::unmount(folder); });
            store.add(rows.mid(5, 3));
            store.flush();
            store.add(rows.mid(8));
            store.flush();
            // Told from the writer's thread, through the window's.
            QTRY_COMPARE(m_told.size(), 1);
            QVERIFY2(m_told.first().contains(folder), qPrintable(m_told.first()));
            QList<QJsonObject> lines = rowsOfTheFile();
            QCOMPARE(lines.size(), rows.size());
            for (int i = 0; i < lines.size(); ++i) {
                QCOMPARE(lines.at(i).value("title").toString(), rows.at(i)->title);
                QCOMPARE(lines.at(i).value("url").toString(), rows.at(i)->url);
                QCOMPARE(lines.at(i).value("entryAddresses").toArray().size(), rows.at(i)->entryAddresses.size());
                QCOMPARE(lines.at(i).contains("entryKey"), i < 5);
                QCOMPARE(lines.at(i).contains("pageEntries"), i < 5);
            }
            QCOMPARE(keptFiles(), kept);

            // Read while the folder still cannot be written: every row, the
            // new ones as rows stored without their entry.
            {
                DownloadingStore again;
                const QList<DownloadItem> read = again.read();
                QCOMPARE(read.size(), rows.size());
                for (int i = 0; i < read.size(); ++i) {
                    QCOMPARE(read.at(i).title, rows.at(i)->title);
                    QCOMPARE(read.at(i).entryAddresses, rows.at(i)->entryAddresses);
                    QCOMPARE(read.at(i).entryJson.isEmpty(), i >= 5);
                    QCOMPARE(bool(read.at(i).pageEntries), i < 5);
                    QVERIFY(read.at(i).unreadAdditions.isEmpty());
                }
            }

            writable.dismiss();
            SmallDisk::unmount(folder);
            for (DownloadItem* row : qAsConst(rows))
                row->progress = 60;
            store.add(rows);
            store.flush();
            lines = rowsOfTheFile();
            for (const QJsonObject& line : qAsConst(lines))
                QVERIFY(line.contains("entryKey") && line.contains("pageEntries"));
            QCOMPARE(keptFiles().size(), 2);
            QCoreApplication::processEvents();
            QCOMPARE(m_told.size(), 1);
            store.release();
        }
        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), rows.size());
        for (int i = 0; i < read.size(); ++i) {
            QCOMPARE(QJsonDocument::fromJson(read.at(i).entryJson).object().value("id").toString(),
                     QStringLiteral("page-%1").arg(rows.at(i)->pageEntryAt + 1));
            QVERIFY(read.at(i).pageEntries);
        }
        store.release();
    }

    // Nothing a list set aside names goes, whatever the state of the list
    // beside it: the user removed it after it could not be read, a disk
    // fault left it empty, it is not JSON, or it cannot be opened. A start
    // reads every file beside the list and every list set aside before its
    // first write may remove anything. A list that cannot be opened is
    // moved aside as it is, never written over, and the user is told.
    void nothingASetAsideListNamesGoes_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("absent") << "absent";
        QTest::newRow("empty") << "empty";
        QTest::newRow("not JSON") << "not JSON";
        QTest::newRow("cannot be opened") << "cannot be opened";
    }

    void nothingASetAsideListNamesGoes()
    {
        QFETCH(QString, state);
        const auto page = pageOf(10);
        auto row = pageRow(page, 3);
        {
            DownloadingStore store;
            store.add({row.get()});
            store.release();
        }
        const QMap<QString, QByteArray> kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        QFile list(DownloadingStore::filePath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray whole = list.readAll();
        list.close();
        // Set aside at an earlier start.
        const QString earlier = DownloadingStore::filePath() + QStringLiteral(".unreadable-20000101-000000-000");
        QVERIFY(QFile::rename(DownloadingStore::filePath(), earlier));
        if (state == QLatin1String("empty"))
            writeFile(QByteArray());
        else if (state == QLatin1String("not JSON"))
            writeFile("\x01\x02 not a list");
        else if (state == QLatin1String("cannot be opened"))
            writeFile(whole);
        if (state == QLatin1String("cannot be opened"))
            QVERIFY(QFile::setPermissions(DownloadingStore::filePath(), {}));
        for (int start = 0; start < 2; ++start) {
            DownloadingStore store;
            {
                const FileModesHold modes;
                QVERIFY(store.read().isEmpty());
            }
            // A row listed meanwhile comes and goes with its own file.
            auto other = pageRow(pageOf(3), 1);
            store.add({other.get()});
            store.flush();
            store.remove({other.get()});
            store.release();
            const QMap<QString, QByteArray> now = keptFiles();
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key()));
        }
        if (state != QLatin1String("cannot be opened")) {
            QVERIFY(m_told.isEmpty() || state == QLatin1String("not JSON"));
            return;
        }
        // Its bytes are beside it as they were, and the user heard where.
        QStringList asides = QDir(m_f.engine).entryList({"downloading.json.unreadable-*"}, QDir::Files);
        asides.removeOne(QFileInfo(earlier).fileName());
        QCOMPARE(asides.size(), 1);
        const QStringList holding = filesHolding(whole);
        QCOMPARE(QSet<QString>(holding.cbegin(), holding.cend()), QSet<QString>({QFileInfo(earlier).fileName(), asides.first()}));
        QCOMPARE(m_told.size(), 1);
        QVERIFY2(m_told.first().contains(QStringLiteral("Downloads that came back from it: 0.")), qPrintable(m_told.first()));
        QVERIFY2(m_told.first().contains(m_f.engine + QLatin1Char('/') + asides.first()), qPrintable(m_told.first()));
    }

    // A row's own address may hold the password the user gave with it: the
    // list, and a list set aside as unreadable, are the user's alone, also
    // where an older version left them readable by all.
    void listIsTheUsersAlone_data()
    {
        QTest::addColumn<bool>("olderList");     // one readable by all is there
        QTest::addColumn<bool>("unreadable");    // and it does not read
        QTest::newRow("a new list") << false << false;
        QTest::newRow("an older list readable by all") << true << false;
        QTest::newRow("an older list that does not read") << true << true;
    }

    void listIsTheUsersAlone()
    {
        QFETCH(bool, olderList);
        QFETCH(bool, unreadable);
        const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        auto job = makeJob(1);
        job->url = QStringLiteral("http://ann:pa55word@127.0.0.1:8080/page.html");
        if (olderList) {
            if (unreadable)
                writeFile("{\"Downloadings\": [{\"title\"");
            else
                QVERIFY(DownloadingStore::write({job.get()}));
            QVERIFY(QFile::setPermissions(DownloadingStore::filePath(), own | QFile::ReadGroup | QFile::ReadOther));
        }
        DownloadingStore store;
        QCOMPARE(store.read().size(), olderList && !unreadable ? 1 : 0);
        store.add({job.get()});
        store.flush();
        QVERIFY(fileRows().at(0).toObject().value("url").toString().contains("pa55word"));
        const QFileInfoList files = QDir(m_f.engine).entryInfoList({"downloading.json*"}, QDir::Files);
        QCOMPARE(files.size(), unreadable ? 2 : 1);
        for (const QFileInfo& f : files)
            QVERIFY2(f.permissions() == own, qPrintable(f.fileName()));
        store.remove({job.get()});
        store.flush();
    }

    void scheduleIsNotCarried()
    {
        writeFile(R"({"Downloadings": [{"title": "live", "isLiveStream": true, "startTime": "10-30-00",
                     "startNow": false, "startSuccess": true, "medias": [{"formatID": "1"}]}]})");
        DownloadingStore store;
        const QList<DownloadItem> jobs = store.read();
        QCOMPARE(jobs.size(), 1);
        QVERIFY(jobs.first().startTime.isNull());
        QVERIFY(jobs.first().startNow);
        QVERIFY(!jobs.first().startSuccess);
        // A format without a part count still makes one file.
        QCOMPARE(jobs.first().medias.first().videoPartCount, 1);

        // The parser itself reads the time.
        DownloadItem direct;
        DownloadingStore::jobFromJson(QJsonDocument::fromJson(
            R"({"startTime": "10-30-00", "startNow": false})").object(), direct);
        QCOMPARE(direct.startTime, QTime(10, 30, 0));
        QVERIFY(!direct.startNow);
    }

    // A process killed while it rewrites the list leaves a whole list, and
    // every job it names has its entry and its page: written on the
    // caller's thread, list after list, or by the store's writer while rows
    // come and go.
    void killedMidBatch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("lists written whole") << "write";
        QTest::newRow("rows listed and unlisted") << "store";
        QTest::newRow("a thousand rows progressing") << "progress";
    }

    void killedMidBatch()
    {
        QFETCH(QString, how);
        QFile::remove(DownloadingStore::filePath());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TW_STORE_WRITER"), m_f.engine);
        env.insert(QStringLiteral("TW_STORE_HOW"), how);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted(Waits::child()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(DownloadingStore::filePath()), Waits::ms(20000));
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(60);
            const QJsonObject root = fileRoot();
            QVERIFY(root.value("Downloadings").toArray().size() >= 1);
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(Waits::ms(5000)));
        const QJsonArray jobs = fileRows();
        QVERIFY(!jobs.isEmpty());
        for (const QJsonValue& v : jobs)
            QCOMPARE(v.toObject().value("medias").toArray().size(), 2);
        DownloadingStore store;
        const QList<DownloadItem> read = store.read();
        QCOMPARE(read.size(), jobs.size());
        if (how == QLatin1String("progress"))
            QCOMPARE(read.size(), 1000);
        for (const DownloadItem& job : read) {
            QCOMPARE(QJsonDocument::fromJson(job.entryJson).object().value("id").toString(), job.id);
            QVERIFY(job.pageEntries);
            QCOMPARE(job.pageEntries->value(job.pageEntryAt), QStringList{job.url});
        }
    }
};

static std::unique_ptr<DownloadItem> rowOfPage(const std::shared_ptr<QVector<QStringList>>& page, int i)
{
    auto job = std::make_unique<DownloadItem>();
    job->title = QString(2000, QLatin1Char('x'));
    job->id = QStringLiteral("video-%1").arg(i);
    job->url = page->at(i % page->size()).first();
    job->pageEntries = page;
    job->pageEntryAt = i % page->size();
    job->entryJson = QJsonDocument(QJsonObject{{"id", job->id}, {"description", QString(2000, QLatin1Char('d'))}})
                         .toJson(QJsonDocument::Compact);
    for (int k = 0; k < 2; ++k) {
        DownloadMedia m;
        m.formatID = QString::number(k);
        job->medias.append(m);
    }
    return job;
}

// The child of killedMidBatch's thousand rows: they are listed at once and
// progress until the child is killed.
static int thousandRowsProgressing()
{
    auto page = std::make_shared<QVector<QStringList>>();
    for (int k = 0; k < 1000; ++k)
        page->append({QStringLiteral("http://127.0.0.1/page/%1").arg(k)});
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QList<DownloadItem*> list;
    for (int i = 0; i < 1000; ++i) {
        jobs.push_back(rowOfPage(page, i));
        list.append(jobs.back().get());
    }
    DownloadingStore store;
    for (int progress = 0;; ++progress) {
        for (DownloadItem* job : qAsConst(list))
            job->progress = progress % 100;
        store.add(list);
        store.flush();
    }
    return 0;
}

// The child of killedMidBatch: lists a growing list of rows of pages, each
// row with its entry, until it is killed.
static int storeWriter(bool throughStore)
{
    std::vector<std::unique_ptr<DownloadItem>> jobs;
    QList<DownloadItem*> list;
    DownloadingStore store;
    std::shared_ptr<QVector<QStringList>> page;
    for (int i = 0;; ++i) {
        // A page of 100 videos.
        if (i % 100 == 0) {
            page = std::make_shared<QVector<QStringList>>();
            for (int k = 0; k < 100; ++k)
                page->append({QStringLiteral("http://127.0.0.1/%1/%2").arg(i).arg(k)});
        }
        auto job = rowOfPage(page, i);
        list.append(job.get());
        jobs.push_back(std::move(job));
        if (throughStore) {
            store.add({list.last()});
            if (list.size() > 300)
                store.remove(list.mid(0, 200));
            store.flush();
        }
        if (list.size() > 300) {
            list = list.mid(200);
            jobs.erase(jobs.begin(), jobs.begin() + 200);
        }
        if (!throughStore)
            DownloadingStore::write(list);
    }
    return 0;
}

int main(int argc, char** argv)
{
    // Before any thread: a folder beside the list is made read-only in a
    // mount namespace of the test's own.
    if (!qEnvironmentVariableIsSet("TW_STORE_WRITER"))
        g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TW_STORE_WRITER")) {
        // The start-up pass of the settings sets the engine folder anew.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"),
                                            SettingsStore::toStoredPath(qEnvironmentVariable("TW_STORE_WRITER")));
        const QString how = qEnvironmentVariable("TW_STORE_HOW");
        return how == QLatin1String("progress") ? thousandRowsProgressing() : storeWriter(how == QLatin1String("store"));
    }
    TstDownloadingStore t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_downloadingstore.moc"
