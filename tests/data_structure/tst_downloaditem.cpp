/*
 * Exercises DownloadItem with Qt Test: copying, progress, format choice, the private temp folder
 * and its ownership record, output naming, and the finish step that moves temp files into the
 * video or music folder. initTestCase points the settings at two temporary folders, and cleanup
 * empties the video folder after each case so every case starts from a fresh output folder. Most
 * cases call prepareTempPath, write files at tempFileName, then call finish or removeTempFolder,
 * and check the disk and the doProgress, doStarted and doFinish signals.
 * FileSync::setSyncerForTest hooks the record's sync to probe which locks are held, and SmallDisk
 * mounts a small filesystem over the output folder to simulate a full drive.
 */
#include "SmallDisk.h"
#include "TempFolderRecord.h"
#include "data_structure/DownloadItem/DownloadItem.h"
#include "platform/FileSync.h"
#include "shell/SettingsStore.h"
#include "shell/Utils.h"

#include <QtConcurrent>
#include <QtTest>

#include <chrono>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// The full drive is a small tmpfs in a mount namespace of the test's own,
// entered before any thread starts.
static bool g_privateMounts = false;

namespace {

// Builds a format whose source and target extensions match; parts sets videoPartCount, which
// switches file names to the _partN form, and music sends the job to the music folder, as
// musicGoesToMusicFolder shows.
DownloadMedia mediaOf(const QString& ext, int parts = 1, bool music = false)
{
    DownloadMedia m;
    m.formatID = QStringLiteral("18");
    m.srcExt = ext;
    m.tarExt = ext;
    m.videoPartCount = parts;
    m.isMusic = music;
    return m;
}

// Creates any missing parent folders first, so callers can touch files deep inside temp or list
// folders. On a failed open, QVERIFY returns from this helper and records the failure, but the
// calling case keeps running.
void touch(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Test cases run in declaration order; each relies on the settings that initTestCase stores and on
// the emptying that cleanup performs.
class TestDownloadItem : public QObject
{
    Q_OBJECT
private:
    // Both folders are deleted with the test object; they stand in for the configured video and
    // music output folders.
    QTemporaryDir m_video;
    QTemporaryDir m_music;
    // Cleaned so it matches, textually, the paths DownloadItem builds; cases compare finalFilePath
    // and outputNames results against QDir(out()).filePath(...).
    QString out() const { return QDir::cleanPath(m_video.path()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_video.isValid() && m_music.isValid());
        // Stored through toStoredPath, the form the settings keep; DownloadItem reads these keys
        // to decide where temp folders and finished files go.
        SettingsStore::instance()->setValue("youtube/download", SettingsStore::toStoredPath(m_video.path()));
        SettingsStore::instance()->setValue("youtube/download_music", SettingsStore::toStoredPath(m_music.path()));
    }

    // Only the video folder is emptied here; cases that write into the music folder remove what
    // they leave there themselves.
    void cleanup()
    {
        // Each case starts with an empty output folder.
        for (const QString& e : QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            // Directories and plain files need different removal calls, so each entry is checked
            // first.
            QFileInfo fi(QDir(out()).filePath(e));
            if (fi.isDir())
                QDir(fi.filePath()).removeRecursively();
            else
                QFile::remove(fi.filePath());
        }
    }

    // Shows that both the copy constructor and copy assignment copy the job's description but
    // reset its run state.
    void copyRules()
    {
        DownloadItem a;
        a.title = "t";
        a.id = "i";
        a.medias = {mediaOf("mp4"), mediaOf("webm")};
        QVERIFY(a.setChosenMediaIndex(1));
        a.preview = "p";
        a.thumbnail = "th";
        a.isLiveStream = true;
        a.useFfmpeg = true;
        a.duration = 42;
        a.tempFilePath = "/tmp/x";
        a.tempFolderKey = "k";
        a.progress = 7;
        a.mediaDuration = 9;
        a.listFolder = "L/";
        a.subscribeListId = "sid";
        a.subscribeListUrl = "surl";
        a.subscribeExtractor = "sx";
        a.url = "u";
        a.subtitles = QStringList{"en"};
        a.accountUser = "au";
        a.accountPassword = "ap";
        a.startTime = QTime(10, 0);
        a.startNow = false;
        a.startSuccess = true;
        a.finalFilePath = "f";
        a.tempFileName = "tf";
        a.removeTempOnDestroy = true;
        a.result = 4;
        a.outputFiles = QStringList{"o"};

        // Round 0 copy-constructs c and then assigns it to b; round 1 assigns a to b directly, so
        // both copy paths are covered.
        for (int round = 0; round < 2; ++round) {
            DownloadItem b;
            if (round == 0) {
                DownloadItem c(a);
                b = c;
            } else {
                b = a;
            }
            QCOMPARE(b.title, a.title);
            QCOMPARE(b.id, a.id);
            QCOMPARE(b.medias.size(), 2);
            QCOMPARE(b.chosenMediaIndex(), 1);
            QCOMPARE(b.preview, a.preview);
            QCOMPARE(b.thumbnail, a.thumbnail);
            QCOMPARE(b.isLiveStream, true);
            QCOMPARE(b.useFfmpeg, true);
            QCOMPARE(b.duration, 42);
            QCOMPARE(b.tempFilePath, a.tempFilePath);
            QCOMPARE(b.tempFolderKey, a.tempFolderKey);
            QCOMPARE(b.progress, 7);
            QCOMPARE(b.mediaDuration, 9);
            QCOMPARE(b.listFolder, a.listFolder);
            QCOMPARE(b.subscribeListId, a.subscribeListId);
            QCOMPARE(b.subscribeListUrl, a.subscribeListUrl);
            QCOMPARE(b.subscribeExtractor, a.subscribeExtractor);
            QCOMPARE(b.url, a.url);
            QCOMPARE(b.subtitles, a.subtitles);
            QCOMPARE(b.accountUser, a.accountUser);
            QCOMPARE(b.accountPassword, a.accountPassword);
            // Not copied: a copy of a scheduled live job starts at once.
            QVERIFY(b.startTime.isNull());
            QCOMPARE(b.startNow, true);
            QCOMPARE(b.startSuccess, false);
            QVERIFY(b.finalFilePath.isEmpty());
            QVERIFY(b.tempFileName.isEmpty());
            QCOMPARE(b.removeTempOnDestroy, false);
            QCOMPARE(b.result, 0);
            QVERIFY(b.outputFiles.isEmpty());
            // Changing the copy's media list leaves the original's list unchanged, so the two do
            // not share it.
            b.medias[0].format = "changed";
            QVERIFY(a.medias[0].format != "changed");
        }
        // Reset so that a's destructor leaves its tempFilePath alone; the copies already had this
        // flag cleared.
        a.removeTempOnDestroy = false;
    }

    // Four calls produce three signals, and the third carries -1. A lower value such as 30 does
    // not replace 50, but -1 is accepted even though it is lower.
    void progressRules()
    {
        DownloadItem d;
        QSignalSpy spy(&d, &DownloadItem::doProgress);
        d.setProgress(50);
        d.setProgress(30);
        QCOMPARE(d.progress, 50);
        d.setProgress(50);
        d.setProgress(-1);
        QCOMPARE(d.progress, -1);
        QCOMPARE(spy.size(), 3);
        QCOMPARE(spy.at(2).at(0).toInt(), -1);
    }

    void chosenIndex()
    {
        DownloadItem d;
        d.medias = {mediaOf("mp4"), mediaOf("webm")};
        // Index 2 is one past the end of a two-item list and -1 is before the start; both are
        // refused and the index stays 0.
        QVERIFY(!d.setChosenMediaIndex(2));
        QVERIFY(!d.setChosenMediaIndex(-1));
        QCOMPARE(d.chosenMediaIndex(), 0);
        // The raw setter stores any index without a range check, and chosenMedia then gives
        // nullptr for an index outside medias.
        d.setChosenMediaIndexRaw(7);
        QCOMPARE(d.chosenMediaIndex(), 7);
        QVERIFY(d.chosenMedia() == nullptr);

        // A started job that changes format loses its partial data.
        QVERIFY(d.setChosenMediaIndex(0));
        d.prepareTempPath();
        const QString temp = d.tempFilePath;
        QVERIFY(QFileInfo(temp).isDir());
        d.setProgress(10);
        // Choosing the index that is already chosen counts as no change, so the partial data in
        // the folder survives.
        QVERIFY(d.setChosenMediaIndex(0));
        QVERIFY(QFileInfo(temp).isDir());
        // A real change of format with progress above zero deletes the temp folder, clears the
        // path and sets progress back to 0.
        QVERIFY(d.setChosenMediaIndex(1));
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(d.tempFilePath.isEmpty());
        QCOMPARE(d.progress, 0);
    }

    // prepareTempPath emits doStarted once, clears old outputFiles, and makes a private folder
    // named temp_ plus a suffix directly under the output folder.
    void tempFolder()
    {
        DownloadItem d;
        d.medias = {mediaOf("mp4")};
        QSignalSpy started(&d, &DownloadItem::doStarted);
        d.outputFiles = QStringList{"old"};
        d.prepareTempPath();
        QCOMPARE(started.size(), 1);
        QVERIFY(d.outputFiles.isEmpty());
        const QFileInfo fi(d.tempFilePath);
        QVERIFY(fi.isDir());
        QCOMPARE(QFileInfo(fi.absolutePath()).canonicalFilePath(), QFileInfo(out()).canonicalFilePath());
        QVERIFY(fi.fileName().startsWith("temp_"));
        // temp_ is five characters, so the length of 11 leaves six characters for the random
        // suffix.
        QCOMPARE(fi.fileName().size(), 11);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(d.tempFilePath).constData(), &st), 0);
        // Only the owner may read, write or enter the folder.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(d.tempFileName, QDir(d.tempFilePath).filePath("temp.mp4"));
        // A second run reuses the folder (a resume).
        const QString first = d.tempFilePath;
        d.prepareTempPath();
        QCOMPARE(d.tempFilePath, first);

        // Changing the extension updates both extensions of the chosen format and renames
        // tempFileName to match.
        d.setTempFileExt("mkv");
        QCOMPARE(d.medias[0].srcExt, QStringLiteral("mkv"));
        QCOMPARE(d.medias[0].tarExt, QStringLiteral("mkv"));
        QCOMPARE(d.tempFileName, QDir(first).filePath("temp.mkv"));
        d.medias[0].videoPartCount = 3;
        d.setTempFileExt("mp4");
        // With three parts the temp name becomes temp_part1.<ext>, the name of the first part.
        QCOMPARE(d.tempFileName, QDir(first).filePath("temp_part1.mp4"));

        // setDestination only fills an unknown extension.
        d.setDestination("base", "webm");
        QCOMPARE(d.medias[0].tarExt, QStringLiteral("mp4"));
        d.medias[0].tarExt.clear();
        d.setDestination("base", "webm");
        QCOMPARE(d.id, QStringLiteral("base"));
        QCOMPARE(d.tempFileName, QDir(first).filePath("temp.webm"));

        d.removeTempFolder(true);
        QVERIFY(!QFileInfo::exists(first));
    }

    // One folder lies in the output folder but lacks the temp_ prefix, and the other has the
    // prefix but lies elsewhere. removeTempFolder keeps both folders but still forgets the path
    // and resets progress.
    void foldersThatAreNeverDeleted()
    {
        QTemporaryDir elsewhere;
        const QString notTemp = QDir(out()).filePath("keep_me");
        const QString outside = QDir(elsewhere.path()).filePath("temp_abcdef");
        QDir().mkpath(notTemp);
        QDir().mkpath(outside);
        for (const QString& path : {notTemp, outside}) {
            DownloadItem d;
            d.tempFilePath = path;
            d.progress = 40;
            d.removeTempFolder(true);
            QVERIFY(QFileInfo(path).isDir());
            QVERIFY(d.tempFilePath.isEmpty());
            QCOMPARE(d.progress, 0);
        }
    }

    // Each row gives the job kind, the folder that holds its temp folder, and whether that folder
    // may be deleted; only a folder inside the job's own output folder is removed.
    void tempFolderOnlyInTheJobsOwnOutputFolder_data()
    {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("inMusicFolder");
        QTest::addColumn<bool>("removed");
        QTest::newRow("video job, video folder") << false << false << true;
        QTest::newRow("video job, music folder") << false << true << false;
        QTest::newRow("music job, music folder") << true << true << true;
        QTest::newRow("music job, video folder") << true << false << false;
    }

    void tempFolderOnlyInTheJobsOwnOutputFolder()
    {
        QFETCH(bool, music);
        QFETCH(bool, inMusicFolder);
        QFETCH(bool, removed);
        // Both folders are cleaned so the adopted path compares textually with what DownloadItem
        // builds.
        const QString parent = QDir::cleanPath(inMusicFolder ? m_music.path() : m_video.path());
        const QString path = QDir(parent).filePath("temp_r3case");
        touch(QDir(path).filePath("temp.mp4"));
        // The unlocked variant calls removeTempFolder directly; the locked one reaches removal
        // through a format change on a started job.
        for (bool locked : {false, true}) {
            // Recreated on each pass, because the first pass may have deleted the folder.
            QDir().mkpath(path);
            DownloadItem d;
            d.medias = {mediaOf("mp4", 1, music)};
            // adopt makes the job own this folder, so ownership is not what decides whether the
            // folder is kept or deleted.
            QVERIFY(TempFolderRecord::adopt(d, path));
            if (locked) {
                // The locked variant runs when a started job changes format.
                d.medias.append(mediaOf("webm", 1, music));
                d.progress = 10;
                QVERIFY(d.setChosenMediaIndex(1));
            } else {
                d.removeTempFolder(true);
            }
            QCOMPARE(QFileInfo(path).isDir(), !removed);
            QVERIFY(d.tempFilePath.isEmpty());
        }
        // Removed by hand, since cleanup does not empty the music folder.
        QDir(path).removeRecursively();
    }

    // Whose a listed temp folder is: only one the program made for the job,
    // by the record in it that holds the job's key. Any other is neither
    // written into nor removed; the job starts over in a folder of its own
    // and leaves it as it is, the user's video and photo in it.
    void ownedByItsRecord_data()
    {
        // Each row gives a folder name, the kind of record placed in it, and whether the job owns
        // it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("owned");
        QTest::newRow("record with the job's key") << "temp_a1b2c3" << "job's key" << true;
        QTest::newRow("record with another key") << "temp_a1b2c3" << "another key" << false;
        QTest::newRow("no record") << "temp_a1b2c3" << "none" << false;
        QTest::newRow("record is a link") << "temp_a1b2c3" << "link" << false;
        QTest::newRow("job without a key") << "temp_a1b2c3" << "job has none" << false;
        QTest::newRow("the user's folder named temp_") << "temp_trip 2019" << "none" << false;
    }

    void ownedByItsRecord()
    {
        QFETCH(QString, name);
        QFETCH(QString, record);
        QFETCH(bool, owned);
        const QString folder = QDir(out()).filePath(name);
        touch(QDir(folder).filePath("beach.mp4"), "the user's video");
        touch(QDir(folder).filePath("beach.jpg"), "the user's photo");
        const QString key = QStringLiteral("5f0c9e2a");
        // The job has none row writes a record that does hold the key, but the job carries an
        // empty key, so an empty key never matches.
        if (record == "job's key" || record == "job has none") {
            QVERIFY(TempFolderRecord::write(folder, key));
        } else if (record == "another key") {
            QVERIFY(TempFolderRecord::write(folder, QStringLiteral("77aa01")));
        } else if (record == "link") {
            // Another folder's record, the right key in it.
            const QString target = QDir(m_music.path()).filePath("elsewhere");
            QVERIFY(QDir().mkpath(target));
            QVERIFY(TempFolderRecord::write(target, key));
            // The folder's record is a link to a real record with the right key, and the link is
            // not accepted as ownership.
            QVERIFY(QFile::link(TempFolderRecord::path(target), TempFolderRecord::path(folder)));
        }

        DownloadItem d;
        d.medias = {mediaOf("mp4")};
        d.tempFilePath = folder;
        d.tempFolderKey = record == "job has none" ? QString() : key;
        d.progress = 40;
        QCOMPARE(d.ownsTempFolder(), owned);
        // An owned folder is resumed, keeping the path and progress 40. Otherwise a new folder is
        // made, progress drops to 0, and the job owns the new folder either way.
        d.prepareTempPath();
        QCOMPARE(d.tempFilePath == folder, owned);
        QCOMPARE(d.progress, owned ? 40 : 0);
        QVERIFY(d.ownsTempFolder());
        const QString used = d.tempFilePath;
        // Removing deletes only the folder in use, so an unowned folder stays with its contents.
        d.removeTempFolder(true);
        QVERIFY(!QFileInfo::exists(used));
        QCOMPARE(QFileInfo(folder).isDir(), !owned);
        if (!owned) {
            QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            // The record or the link to it may be there, depending on the row, so it is dropped
            // before the listing is compared with the user's two files.
            left.removeOne(QStringLiteral("folder-record.json"));
            QCOMPARE(left, (QStringList{"beach.jpg", "beach.mp4"}));
            QFile video(QDir(folder).filePath("beach.mp4"));
            QVERIFY(video.open(QIODevice::ReadOnly));
            QCOMPARE(video.readAll(), QByteArray("the user's video"));
        }
        // The link row's target lives in the music folder, which cleanup does not empty.
        QDir(QDir(m_music.path()).filePath("elsewhere")).removeRecursively();
    }

    // The folder the program makes holds its record, the owner's alone, with
    // the key the job keeps; a copy of the job (a worker's) owns it too.
    void madeFolderHoldsItsRecord()
    {
        DownloadItem d;
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        QVERIFY(!d.tempFolderKey.isEmpty());
        // The record sits at TempFolderRecord::path inside the new folder; it is JSON whose key
        // field must equal the job's tempFolderKey.
        const QString path = TempFolderRecord::path(d.tempFilePath);
        QFile record(path);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(record.readAll()).object().value("key").toString(), d.tempFolderKey);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Only the owner may read or write the record.
        QCOMPARE(int(st.st_mode & 0777), 0600);

        // Copies keep the key, so a worker's copy can still resume and remove the folder.
        DownloadItem copy(d);
        QVERIFY(copy.ownsTempFolder());
        DownloadItem assigned;
        assigned = d;
        QVERIFY(assigned.ownsTempFolder());
        // Another job's folder is drawn another key.
        DownloadItem other;
        other.medias = {mediaOf("mp4")};
        other.prepareTempPath();
        QVERIFY(other.tempFolderKey != d.tempFolderKey);
        // Pointing a job with a different key at this folder does not make it the owner, and the
        // original copy still is.
        other.tempFilePath = d.tempFilePath;
        QVERIFY(!other.ownsTempFolder());
        QVERIFY(copy.ownsTempFolder());
        d.removeTempFolder(true);
    }

    // The record of a new temp folder is synced before the job has the
    // folder, and with no lock held that the window waits for: neither the
    // job's own, which a reader of its fields takes, nor the lock under
    // which a runner reaches the job. The reader here stands for the
    // window; it is waited for long enough for a loaded machine, and only
    // a held lock makes that wait end unanswered.
    void recordSyncedBeforeTheJobHasTheFolder_data()
    {
        // Runs prepareTempPath both directly and through a runner callback that holds runnerLock
        // while it reaches the job.
        QTest::addColumn<bool>("throughRunner");
        QTest::newRow("the job alone") << false;
        QTest::newRow("through its runner's lock") << true;
    }

    void recordSyncedBeforeTheJobHasTheFolder()
    {
        QFETCH(bool, throughRunner);
        DownloadItem d;
        d.medias = {mediaOf("mp4")};
        std::mutex runnerLock;
        int syncs = 0;
        bool answered = false;
        // A non-empty start value, so an empty result can only come from a read that actually
        // happened.
        QString seen = QStringLiteral("never read");
        // Outlives the sync: a reader kept waiting ends only after it.
        std::future<QString> reader;
        // Called once for each sync of the new record's file. It starts a reader thread that takes
        // runnerLock and then reads the job's path through the locked accessor.
        FileSync::setSyncerForTest([&](int fd, QString*) {
            ++syncs;
            // Stored in the outer future, so the lambda does not block in a future's destructor
            // when the wait times out.
            reader = std::async(std::launch::async, [&] {
                std::lock_guard l(runnerLock);
                return d.tempFilePathSafe();
            });
            // Fifteen seconds is long enough on a loaded machine; the wait times out only if
            // prepareTempPath holds the job's lock, or its runner holds runnerLock, during the
            // sync.
            answered = reader.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
            if (answered)
                seen = reader.get();
            // The real fsync still runs, so the record reaches disk as it would without the hook.
            return ::fsync(fd) == 0;
        });
        // Puts the default syncer back even when a check below returns early.
        auto restore = qScopeGuard([] { FileSync::setSyncerForTest(nullptr); });
        if (throughRunner) {
            // This static overload gets at the job only through the given callback; here the
            // callback runs f under runnerLock, the way a runner would.
            DownloadItem::prepareTempPath([&](const std::function<void(DownloadItem&)>& f) {
                std::lock_guard l(runnerLock);
                f(d);
            });
        } else {
            d.prepareTempPath();
        }
        // Waited for before checking, because the reader refers to d and to these locals.
        if (reader.valid())
            reader.wait();
        QCOMPARE(syncs, 1);
        QVERIFY2(answered, "the window waited for the sync of the folder's record");
        // The reader saw an empty path, so the job does not yet have the folder while its record
        // is being synced.
        QCOMPARE(seen, QString());
        QVERIFY(!d.tempFilePath.isEmpty());
        QVERIFY(d.ownsTempFolder());
        QCOMPARE(d.tempFileName, QDir(d.tempFilePath).filePath("temp.mp4"));
    }

    // A drive too full for the record: the folder just made goes, and the
    // job has none, as when no folder could be made.
    void noRoomForTheRecord()
    {
        // Fails with SmallDisk's reason when main could not enter a private mount namespace.
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        // Mounts 64k over the output folder; the guard unmounts it even if a check fails.
        QVERIFY(SmallDisk::mount(out(), "64k"));
        auto unmount = qScopeGuard([this] { SmallDisk::unmount(out()); });
        QVERIFY(SmallDisk::fill(out()));
        DownloadItem d;
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        QVERIFY2(d.tempFilePath.isEmpty(), qPrintable(d.tempFilePath));
        QVERIFY(d.tempFolderKey.isEmpty());
        QVERIFY(d.tempFileName.isEmpty());
        // Only the entry named filler is left, so the folder made before the record failed to
        // write was removed again.
        QCOMPARE(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"filler"});
    }

    // Worked cases: a free name stays Video.mp4, while a taken one becomes Video_part1_2.mp4 and
    // then Video_part1_3.mp4. Each part is resolved on its own, so with V_part2.mp4 taken the
    // parts become V_part1.mp4 and V_part2_2.mp4.
    void names_data()
    {
        QTest::addColumn<QString>("listFolder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("expected");   // relative to the output folder
        QTest::newRow("single, free") << "" << "Video" << "mp4" << 1 << QStringList()
                                      << QStringList{"Video.mp4"};
        QTest::newRow("list folder") << "My List/" << "Video" << "mp4" << 1 << QStringList()
                                     << QStringList{"My List/Video.mp4"};
        QTest::newRow("taken once") << "" << "Video" << "mp4" << 1 << QStringList{"Video.mp4"}
                                    << QStringList{"Video_part1_2.mp4"};
        QTest::newRow("taken twice") << "" << "Video" << "mp4" << 1
                                     << QStringList{"Video.mp4", "Video_part1_2.mp4"}
                                     << QStringList{"Video_part1_3.mp4"};
        QTest::newRow("three parts") << "" << "V" << "mp4" << 3 << QStringList()
                                     << QStringList{"V_part1.mp4", "V_part2.mp4", "V_part3.mp4"};
        QTest::newRow("second part taken") << "" << "V" << "mp4" << 2 << QStringList{"V_part2.mp4"}
                                           << QStringList{"V_part1.mp4", "V_part2_2.mp4"};
        // Backslash, colon and slash become spaces; a .. segment in the list folder becomes __; a
        // title that is .., empty, or starts with a dot gets an underscore in place of the dots or
        // nothing.
        QTest::newRow("backslash and colon") << "" << "a\\b:c" << "mp4" << 1 << QStringList()
                                             << QStringList{"a b c.mp4"};
        QTest::newRow("dot-dot list") << "../" << "V" << "mp4" << 1 << QStringList()
                                      << QStringList{"__/V.mp4"};
        QTest::newRow("dot-dot inside list") << "a/../../b/" << "V" << "mp4" << 1 << QStringList()
                                             << QStringList{"a/__/__/b/V.mp4"};
        QTest::newRow("dot-dot title") << "" << ".." << "mp4" << 1 << QStringList()
                                       << QStringList{"_.mp4"};
        QTest::newRow("hidden title") << "" << ".profile" << "mp4" << 1 << QStringList()
                                      << QStringList{"_profile.mp4"};
        QTest::newRow("empty title") << "" << "" << "mp4" << 1 << QStringList() << QStringList{"_.mp4"};
        QTest::newRow("slash title") << "" << "a/b" << "mp4" << 1 << QStringList() << QStringList{"a b.mp4"};
    }

    void names()
    {
        QFETCH(QString, listFolder);
        QFETCH(QString, title);
        QFETCH(QString, ext);
        QFETCH(int, parts);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, expected);
        // Taken names are created as real files, because outputNames finds them by looking at the
        // disk.
        for (const QString& e : existing)
            touch(QDir(out()).filePath(e));
        QStringList want;
        for (const QString& e : expected)
            want << QDir(out()).filePath(e);
        // outputNames returns absolute paths under the given folder, one for each part.
        QCOMPARE(DownloadItem::outputNames(out(), listFolder, title, ext, parts), want);
    }

    // The file name is cut to fit 255 bytes of UTF-8 while keeping its .mp4 ending.
    void longTitle()
    {
        const QString title = QString(150, QChar(0x00e9));   // 300 bytes of UTF-8
        const QStringList names = DownloadItem::outputNames(out(), QString(), title, "mp4", 1);
        const QString file = QFileInfo(names.first()).fileName();
        QVERIFY(file.toUtf8().size() <= 255);
        QVERIFY(file.endsWith(".mp4"));
        // Taking the first name makes the next call choose a longer _part1_2.mp4 ending, which
        // must also fit within 255 bytes.
        touch(names.first());
        QVERIFY(QFileInfo::exists(names.first()));
        // A taken long name still fits with its longer ending.
        const QString second = QFileInfo(DownloadItem::outputNames(out(), QString(), title, "mp4", 1).first()).fileName();
        QVERIFY(second.endsWith("_part1_2.mp4"));
        QVERIFY(second.toUtf8().size() <= 255);
    }

    // A three-part job is renamed from temp_part1..3 to List/Clip_part1..3 under the output
    // folder, with the list folder created as needed.
    void finishSuccessRenames()
    {
        DownloadItem d;
        d.title = "Clip";
        d.listFolder = "List/";
        d.medias = {mediaOf("mp4", 3)};
        d.prepareTempPath();
        const QString temp = d.tempFilePath;
        QCOMPARE(d.tempFileName, QDir(temp).filePath("temp_part1.mp4"));
        touch(QDir(temp).filePath("temp_part1.mp4"), "1");
        touch(QDir(temp).filePath("temp_part2.mp4"), "2");
        touch(QDir(temp).filePath("temp_part3.mp4"), "3");
        QSignalSpy progress(&d, &DownloadItem::doProgress);
        QSignalSpy finished(&d, &DownloadItem::doFinish);
        d.finish(DownloadItem::DownloadSuccess);
        // finish reports progress 100 once and doFinish once, with code 0 and the list of final
        // files.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.first().first().toInt(), 100);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toInt(), 0);
        const QStringList files = finished.first().at(1).toStringList();
        QCOMPARE(files.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(files.at(i), QDir(out()).filePath(QStringLiteral("List/Clip_part%1.mp4").arg(i + 1)));
            QFile f(files.at(i));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Each final file still holds its own part's data, so parts are not mixed up during
            // the rename.
            QCOMPARE(f.readAll(), QByteArray::number(i + 1));
        }
        QCOMPARE(d.finalFilePath, files.first());
        QCOMPARE(d.outputFiles, files);
        // On success the temp folder is deleted and the job forgets it.
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(d.tempFilePath.isEmpty());
        QCOMPARE(d.result, 0);
    }

    // A title or list name with direction controls gives a file and a
    // folder on disk without them; joiners and tag characters stay, whole.
    void namesOnDiskHoldNoDirectionControl_data()
    {
        QTest::addColumn<QString>("listFolder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");   // relative to the output folder
        // The direction-control character is built from its code point, so it reaches the name
        // unchanged.
        const QString rlo(QChar(0x202E));
        const QString party = QString::fromUtf8("Party \xf0\x9f\x8e\x89\xf0\x9f\x8e\xac ");
        const QString zwjEmoji = QString::fromUtf8("\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb");
        const QString persian = QString::fromUtf8("\xd9\x85\xdb\x8c\xe2\x80\x8c\xd8\xae\xd9\x88\xd8\xa7\xd9\x87\xd9\x85");
        const QString flag = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F");
        // Once the control is removed, party's trailing space sits before gnp.exe, and the
        // expected name writes that as party.trimmed() plus a space.
        QTest::newRow("override in the title") << "" << party + rlo + "gnp.exe" << party.trimmed() + " gnp.exe.mp4";
        QTest::newRow("override in the list") << rlo + "gnp.exe/" << "Clip" << "gnp.exe/Clip.mp4";
        // Controls around the list name and in the title are all dropped, leaving plain
        // List/Clip.mp4.
        QTest::newRow("isolates and marks") << QString(QChar(0x2067)) + "List" + QChar(0x2069) + "/"
                                            << QString(QChar(0x200F)) + "Clip" + QChar(0x061C) + QChar(0xFEFF)
                                            << "List/Clip.mp4";
        // Only the control character between the two title parts is removed; the other strings
        // come through whole.
        QTest::newRow("joiner emoji, Persian and flag whole")
            << persian + "/" << zwjEmoji + QChar(0x202D) + " " + flag << persian + "/" + zwjEmoji + " " + flag + ".mp4";
    }

    // Runs a whole download from prepareTempPath to finish, then walks every entry under the
    // output folder, and fails on any code point that isDirectionControl accepts.
    void namesOnDiskHoldNoDirectionControl()
    {
        QFETCH(QString, listFolder);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        DownloadItem d;
        d.title = title;
        d.listFolder = listFolder;
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        touch(d.tempFileName, "media");
        d.finish(DownloadItem::DownloadSuccess);
        QCOMPARE(d.finalFilePath, QDir(out()).filePath(expected));
        QVERIFY(QFileInfo(d.finalFilePath).isFile());
        // What the folder holds, as the file manager lists it.
        QStringList onDisk;
        QDirIterator it(out(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            onDisk << QDir(out()).relativeFilePath(it.next());
        for (const QString& name : qAsConst(onDisk))
            for (const uint c : name.toUcs4())
                QVERIFY2(!isDirectionControl(c), qPrintable(QStringLiteral("U+%1 in %2").arg(c, 4, 16, QLatin1Char('0')).arg(name)));
        // The joined listing goes into the failure message, so a wrong name shows what was
        // actually written.
        QVERIFY2(onDisk.contains(expected), qPrintable(onDisk.join(QLatin1Char('|'))));
    }

    void finishNeverOverwrites()
    {
        // Same.mp4 already exists with old content, so finish has to choose another name.
        touch(QDir(out()).filePath("Same.mp4"), "old");
        DownloadItem d;
        d.title = "Same";
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        touch(d.tempFileName, "new");
        d.finish(DownloadItem::DownloadSuccess);
        // The new file gets the same _part1_2 ending that outputNames chooses for a taken name.
        QCOMPARE(d.finalFilePath, QDir(out()).filePath("Same_part1_2.mp4"));
        QFile old(QDir(out()).filePath("Same.mp4"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }

    // Each job has its own temp folder and data; the checks need eight distinct existing files, so
    // choosing a name and renaming do not race between threads.
    void finishSameTitleFromManyThreads()
    {
        // Eight jobs with one title finish at once: eight distinct files.
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        for (int i = 0; i < 8; ++i) {
            auto d = std::make_unique<DownloadItem>();
            d->title = "Twin";
            d->medias = {mediaOf("mp4")};
            d->prepareTempPath();
            touch(d->tempFileName, QByteArray::number(i));
            jobs.push_back(std::move(d));
        }
        QList<QFuture<void>> runs;
        for (auto& d : jobs) {
            DownloadItem* p = d.get();
            runs << QtConcurrent::run([p] { p->finish(DownloadItem::DownloadSuccess); });
        }
        for (auto& r : runs)
            r.waitForFinished();
        QSet<QString> names;
        for (auto& d : jobs) {
            // The locked accessor is used, because finish wrote the field on another thread.
            QVERIFY(QFileInfo::exists(d->finalFilePathSafe()));
            names.insert(d->finalFilePathSafe());
        }
        QCOMPARE(names.size(), 8);
    }

    // With no temp file present, finish still emits doFinish once and points finalFilePath and the
    // file list at the temp path.
    void finishRenameFails()
    {
        DownloadItem d;
        d.title = "Missing";
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        const QString temp = d.tempFilePath;
        // No temp file: every rename attempt fails.
        QSignalSpy finished(&d, &DownloadItem::doFinish);
        d.finish(DownloadItem::DownloadSuccess);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(d.finalFilePath, QDir(temp).filePath("temp.mp4"));
        QCOMPARE(finished.first().at(1).toStringList(), QStringList{QDir(temp).filePath("temp.mp4")});
        QVERIFY(QFileInfo(temp).isDir());   // kept: it may hold the data
    }

    void finishResults_data()
    {
        // Each row pairs a DownloadError value from 1 to 5 with whether doFinish fires and whether
        // the temp folder survives; only value 1 sends no signal.
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("signal");
        QTest::addColumn<bool>("keepsTemp");
        QTest::newRow("cancelled before start") << 1 << false << true;
        QTest::newRow("stopped") << 2 << true << true;
        QTest::newRow("format unavailable") << 3 << true << false;
        QTest::newRow("interrupted") << 4 << true << true;
        QTest::newRow("failed") << 5 << true << false;
    }

    void finishResults()
    {
        QFETCH(int, err);
        QFETCH(bool, signal);
        QFETCH(bool, keepsTemp);
        DownloadItem d;
        d.title = "R";
        d.medias = {mediaOf("mp4")};
        d.prepareTempPath();
        const QString temp = d.tempFilePath;
        d.setProgress(40);
        QSignalSpy finished(&d, &DownloadItem::doFinish);
        d.finish(DownloadItem::DownloadError(err));
        // The error code is stored as result, and outputFiles still names the planned R.mp4, which
        // is never created.
        QCOMPARE(d.result, err);
        QCOMPARE(finished.size(), signal ? 1 : 0);
        QCOMPARE(d.outputFiles, QStringList{QDir(out()).filePath("R.mp4")});
        QCOMPARE(QFileInfo(temp).isDir(), keepsTemp);
        // A kept folder also keeps its path and progress 40, so a later run can resume from it.
        if (keepsTemp) {
            QCOMPARE(d.tempFilePath, temp);
            QCOMPARE(d.progress, 40);
        }
        QVERIFY(!QFileInfo::exists(QDir(out()).filePath("R.mp4")));
        d.removeTempFolder(true);
    }

    // A job with no formats ends as DownloadFormatUnavailable even when finish is asked for
    // success, and has no temp folder afterwards.
    void finishWithoutFormats()
    {
        DownloadItem d;
        d.title = "None";
        QSignalSpy finished(&d, &DownloadItem::doFinish);
        d.prepareTempPath();
        d.finish(DownloadItem::DownloadSuccess);
        QCOMPARE(d.result, int(DownloadItem::DownloadFormatUnavailable));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toInt(), int(DownloadItem::DownloadFormatUnavailable));
        QVERIFY(d.tempFilePath.isEmpty());
    }

    // A job whose format has the music flag makes its temp folder in the music folder and finishes
    // there.
    void musicGoesToMusicFolder()
    {
        DownloadItem d;
        d.title = "Song";
        d.medias = {mediaOf("mp3", 1, true)};
        d.prepareTempPath();
        QCOMPARE(QFileInfo(QFileInfo(d.tempFilePath).absolutePath()).canonicalFilePath(),
                 QFileInfo(m_music.path()).canonicalFilePath());
        touch(d.tempFileName);
        d.finish(DownloadItem::DownloadSuccess);
        QCOMPARE(d.finalFilePath, QDir(QDir::cleanPath(m_music.path())).filePath("Song.mp3"));
        QVERIFY(QFileInfo::exists(d.finalFilePath));
    }

    // The temp folder is deleted on destruction only when removeTempOnDestroy is set; by default
    // it stays for a later resume.
    void destructorRemovesTemp()
    {
        QString temp;
        {
            DownloadItem d;
            d.medias = {mediaOf("mp4")};
            d.prepareTempPath();
            temp = d.tempFilePath;
            d.removeTempOnDestroy = true;
        }
        QVERIFY(!QFileInfo::exists(temp));
        {
            DownloadItem d;
            d.medias = {mediaOf("mp4")};
            d.prepareTempPath();
            temp = d.tempFilePath;
        }
        QVERIFY(QFileInfo(temp).isDir());
    }
};

// Passes argc and argv on to qExec, so command-line options such as choosing single cases still
// work.
int main(int argc, char** argv)
{
    // Before any thread: a thread started earlier would stay outside.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TestDownloadItem test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_downloaditem.moc"
