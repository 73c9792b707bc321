// Every file the program keeps, written on a file system that fills up or
// fails its sync: the old file stays byte for byte, nothing is left beside
// it, and the store reports the failure.
//
// The write runs in a child process (this program, started with
// "--store-write"), so that its file-size limit reaches only that write:
//   tmpfs    a 1 MiB tmpfs, filled before the write (where mount is allowed)
//   fsize    RLIMIT_FSIZE of one byte with SIGXFSZ ignored: the write that
//            crosses it is cut short, later ones fail with EFBIG
//   syncfail the sync of the new file fails with EIO
//
// The program runs with the slow-sync library preloaded (without a delay),
// which notes every sync: each file a store puts in place is synced once.
#include "FolderNames.h"
#include "LocalHttpServer.h"
#include "SlowSync.h"
#include "SmallDisk.h"
#include "function/CMediaInfoMgr/private/ProfileMgr/ProfileData.h"
#include "function/Youtube/private/Accounts/AccountTrusteeship.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "platform/FileSync.h"
#include "shell/AtomicWrite.h"
#include "shell/MessageHook.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QImage>
#include <QSaveFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {

// Exit codes of the child.
constexpr int kWritten = 0;
constexpr int kReported = 3;
constexpr int kSetupFailed = 4;

bool g_privateMounts = false;
bool g_userTold = false;

QByteArray text(int version, int size)
{
    return QByteArray("version %1 ").replace("%1", QByteArray::number(version)).leftJustified(size, char('a' + version));
}

// One store the program keeps a file of: where the file lies below the test
// folder, and a write of the store's state `version` that answers whether
// the store took it (false: the failure was reported). Version 0 is the
// old file, 1 the new one.
struct KeptStore
{
    const char* name;
    const char* file;
    bool secret;        // holds passwords: its owner's alone
    std::function<bool(const QString& root, int version)> write;
    bool stays = true;  // the file is still there once the store is done with it
};

const QList<KeptStore>& keptStores()
{
    static const QList<KeptStore> stores = {
        {"settings", "settings/config.ini", true,
         [](const QString& root, int version) {
             // config.ini has no answer of its own: the user is told.
             SettingsStore store(root + "/settings", false);
             store.setValue("test/text", QString::fromLatin1(text(version, 300)));
             QCoreApplication::processEvents();
             return !g_userTold;
         }},
        {"download list", "engine/downloading.json", false,
         [](const QString&, int version) {
             std::vector<std::unique_ptr<DownloadItem>> jobs;
             QList<DownloadItem*> list;
             for (int i = 0; i <= version + 1; ++i) {
                 jobs.push_back(std::make_unique<DownloadItem>());
                 jobs.back()->title = QStringLiteral("Clip %1 of version %2").arg(i).arg(version);
                 jobs.back()->url = QStringLiteral("http://127.0.0.1/clip%1").arg(i);
                 list.append(jobs.back().get());
             }
             return DownloadingStore::write(list);
         }},
        {"launcher", "engine/downloader-dlp/downloader", false,
         [](const QString& root, int version) {
             if (version == 1)
                 return DownloaderProgram::ensureLauncher();
             // The old one: an earlier launcher of ours, which is replaced.
             const QByteArray script = DownloaderProgram::launcherScript();
             QFile f(root + "/engine/downloader-dlp/downloader");
             return QDir().mkpath(root + "/engine/downloader-dlp") && f.open(QIODevice::WriteOnly)
                    && f.write(script.left(script.indexOf('\n') + 1) + "import yt_dlp\nyt_dlp.main()\n") > 0;
         }},
        {"accounts", "engine/AP", true,
         [](const QString& root, int version) {
             AccountTrusteeship accounts(root + "/engine/AP");
             accounts.sites()->first()->addAccount(QStringLiteral("user%1").arg(version),
                                                   QStringLiteral("secret%1").arg(version));
             return accounts.save();
         }},
        {"profiles", "profiles/converter_full.json", false,
         [](const QString&, int version) {
             static Profile tree;
             ProfileData data;
             data.setModule(0);
             data.setRoot(Profile::Full, &tree);
             data.setVersion(Profile::Full, QString::fromLatin1(text(version, 200)));
             return data.saveMainProfile(Profile::Full);
         }},
        {"upgrade pack", "engine/youtube_dl.zip", false,
         [](const QString& root, int version) {
             if (version == 0) {
                 // The old one: a pack that an upgrade could not unpack stays.
                 QFile f(root + "/engine/youtube_dl.zip");
                 return QDir().mkpath(root + "/engine") && f.open(QIODevice::WriteOnly) && f.write(text(0, 3000)) > 0;
             }
             QFile pack(QString::fromLocal8Bit(qgetenv("TW_SOURCE_DIR")) + "/tests/fixtures/fuzz/pack.zip");
             LocalHttpServer server;
             if (!pack.open(QIODevice::ReadOnly) || !server.start(true))
                 return true;
             server.addFile("/pack.zip", pack.readAll());
             UpgradeYtb upgrade;
             upgrade.analyseDescription(QStringLiteral("{\"lastModif\": \"2030-01-01\", \"upgradeUrl_2\": {\"a\": \"%1\"}}")
                                            .arg(server.url("/pack.zip").toString())
                                            .toUtf8());
             return upgrade.startDownload();
         },
         // An unpacked pack and its marker go.
         false},
        {"picture", "pictures/cover.png", false,
         [](const QString& root, int version) {
             // Written piece by piece by the image writer, as thumbnails and snapshots are.
             QImage image(64, 48 + version, QImage::Format_ARGB32);
             image.fill(version ? Qt::red : Qt::blue);
             QDir().mkpath(root + "/pictures");
             QSaveFile file(root + "/pictures/cover.png");
             return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && AtomicWrite::commit(file);
         }},
    };
    return stores;
}

const KeptStore* storeNamed(const QString& name)
{
    for (const KeptStore& s : keptStores())
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// The process-wide settings lie outside the test folder (XDG_DATA_HOME); the
// stores' files inside it.
void pointSettingsAt(const QString& root)
{
    SettingsStore* settings = SettingsStore::instance();
    settings->setValue("youtube/path", SettingsStore::toStoredPath(root + "/engine"));
    settings->setValue("youtube/pack", SettingsStore::toStoredPath(root + "/engine/youtube_dl.zip"));
    settings->setValue("base/customProfilePath", SettingsStore::toStoredPath(root + "/profiles"));
    settings->setValue("proxy/enabled", "false");
}

// The child: --store-write <store> <version> <root> <none|fsize|syncfail>.
int storeWrite(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return kSetupFailed;
    const KeptStore* store = storeNamed(QString::fromLocal8Bit(argv[2]));
    const int version = QByteArray(argv[3]).toInt();
    const QString root = QString::fromLocal8Bit(argv[4]);
    const QByteArray limit = argv[5];
    if (!store)
        return kSetupFailed;
    pointSettingsAt(root);
    MessageHook::installCritical([](const QString&, const QString&) { g_userTold = true; });

    if (limit == "fsize") {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit one{1, 1};
        if (setrlimit(RLIMIT_FSIZE, &one) != 0)
            return kSetupFailed;
    } else if (limit == "syncfail") {
        FileSync::setSyncerForTest([](int, QString* error) {
            if (error)
                *error = qt_error_string(EIO);
            return false;
        });
    }
    return store->write(root, version) ? kWritten : kReported;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstAtomicWrite : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_xdg;

    // Runs the child for one store; its exit code, or -1 when it did not end.
    int runStore(const char* store, int version, const QString& root, const char* limit)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_xdg.path() + "/" + QString::fromLatin1(store).replace(' ', '_'));
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            env.remove(v);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--store-write", store, QString::number(version), root, limit});
        if (!child.waitForFinished(Waits::ms(120000)) || child.exitStatus() != QProcess::NormalExit) {
            child.kill();
            child.waitForFinished(Waits::child());
            return -1;
        }
        return child.exitCode();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_xdg.isValid());
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("way");
        for (const char* way : {"tmpfs", "fsize", "syncfail"})
            for (const KeptStore& s : keptStores())
                QTest::addRow("%s on %s", s.name, way) << QString::fromLatin1(s.name) << QString::fromLatin1(way);
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, store);
        QFETCH(QString, way);
        const QByteArray name = store.toLatin1();
        const QByteArray limit = way == "tmpfs" ? QByteArray("none") : way.toLatin1();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        if (way == "tmpfs") {
            if (!g_privateMounts || !SmallDisk::mount(root, "1m"))
                QSKIP("no tmpfs can be mounted here; the fsize rows cover this");
        }
        struct Unmount
        {
            QString root;
            bool mounted;
            ~Unmount()
            {
                if (mounted)
                    SmallDisk::unmount(root);
            }
        } unmount{root, way == "tmpfs"};

        const QString file = root + "/" + QString::fromLatin1(storeNamed(store)->file);
        QCOMPARE(runStore(name, 0, root, "none"), kWritten);
        const QByteArray old = readAll(file);
        QVERIFY(!old.isEmpty());
        if (way == "tmpfs")
            QVERIFY(SmallDisk::fill(root));
        const QStringList before = namesUnder(root);

        QCOMPARE(runStore(name, 1, root, limit), kReported);
        QCOMPARE(readAll(file), old);
        QCOMPARE(namesUnder(root), before);

        // With room again the same write goes through: the store did try.
        if (way == "tmpfs")
            QVERIFY(SmallDisk::makeRoom(root));
        runStore(name, 1, root, "none");
        QVERIFY(readAll(file) != old);
        if (storeNamed(store)->secret)
            QCOMPARE(int(QFileInfo(file).permissions() & 0x0777), int(QFileDevice::ReadUser | QFileDevice::WriteUser));
    }

    // A sync waits for the disk, which is slow on a busy hard disk, a USB
    // stick or a network home: a checked write syncs each file once, and
    // nothing syncs it again behind its back.
    void everyFileIsSyncedOnce_data()
    {
        QTest::addColumn<QString>("store");
        for (const KeptStore& s : keptStores())
            QTest::addRow("%s", s.name) << QString::fromLatin1(s.name);
    }

    void everyFileIsSyncedOnce()
    {
        QFETCH(QString, store);
        const KeptStore* kept = storeNamed(store);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        pointSettingsAt(dir.path());
        const QString file = dir.path() + "/" + QString::fromLatin1(kept->file);
        const QString folder = QFileInfo(file).absolutePath();
        // The file's earlier version, written beforehand as it would be.
        QVERIFY(kept->write(dir.path(), 0) || QFile::exists(file));
        const int from = SlowSync::count();

        QVERIFY(kept->write(dir.path(), 1));
        QCOMPARE(QFile::exists(file), kept->stays);
        const QList<tw_sync_record> syncs = SlowSync::inFolder(SlowSync::since(from), folder);
        QVERIFY(!syncs.isEmpty());
        int ofTheFile = 0;
        QMap<SlowSync::FileKey, int> perFile;
        for (const tw_sync_record& r : syncs) {
            ofTheFile += SlowSync::sameFile(r, file) ? 1 : 0;
            ++perFile[SlowSync::fileKey(r)];
        }
        QCOMPARE(ofTheFile, kept->stays ? 1 : 0);
        for (auto it = perFile.cbegin(); it != perFile.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("a file of %1 synced %2 times").arg(folder).arg(it.value())));
    }
};

int main(int argc, char** argv)
{
    SlowSync::ensureLoaded(argv, 0);
    if (argc > 1 && qstrcmp(argv[1], "--store-write") == 0)
        return storeWrite(argc, argv);
    // A mount namespace of our own (before any thread starts), so that a
    // tmpfs mounted here goes with the process whatever happens to it.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TstAtomicWrite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_atomicwrite.moc"
