// The subscription database and manager against a real SQLite file.

#include "function/Youtube/private/SubscribeListMgr/SubscribeDatabase.h"
#include "function/Youtube/private/SubscribeListMgr/SubscribeListMgr.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"
#include "../KillSteps.h"

#include "LocalHttpServer.h"
#include "Waits.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <link.h>
#include <memory>

using Youtube_Structure::Item;
using Youtube_Structure::List;
using Youtube_Structure::Lists;

namespace {

// Reads the file through a connection of the test's own.
QVariantList column(const QString& path, const QString& sql)
{
    QVariantList out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_reader"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    out.append(q.value(0));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_reader"));
    return out;
}

void execSql(const QString& path, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_writer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_writer"));
}

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// A one-list analysis result of a playlist with the given video addresses.
std::unique_ptr<Lists> oneList(const QString& extractor, const QString& id, const QStringList& urls)
{
    auto lists = std::make_unique<Lists>();
    List list;
    list.extractor = extractor;
    list.id = id;
    list.url = QStringLiteral("https://example.org/list/") + id;
    list.title = QStringLiteral("List ") + id;
    for (const QString& u : urls) {
        Item item;
        item.url = u;
        item.title = QStringLiteral("fresh title of ") + u;
        list.items.append(std::move(item));
    }
    lists->append(std::move(list));
    return lists;
}

QStringList itemUrls(const List& list)
{
    QStringList out;
    for (const Item& item : list.items)
        out.append(item.url);
    return out;
}

} // namespace

class TstSubscribe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void driverStaysLoadedWithoutAConnection();
    void firstOpenCreatesSchema();
    void emptyOrPartialFileHeals();
    void listsAreTheUsersAlone_data();
    void listsAreTheUsersAlone();
    void listsWithQuotesAndDuplicates();
    void loadListsOrderAndBadKeys();
    void removeListDropsItsVideos();
    void addItemRecordsAndReplaces();
    void addItemStoresThumbnail();
    void readdedRecordSurvivesAKill();
    void refreshMarksAndPrunes();
    void refreshKeepsHistoryWhenIncomplete();
    void markingFromWorkerThread();
    void filterNotApplied();
    void filterBySettings_data();
    void filterBySettings();
    void filterEmptyAnalysisKeepsHistory();
    void sharedVideoIsNotNewToAnotherList_data();
    void sharedVideoIsNotNewToAnotherList();
    void addSubscribeListAddress_data();
    void addSubscribeListAddress();
    void downloadFinished();
    void recordWaitsForAnotherWritersLock();

private:
    QString dbPath() const { return m_dir->path() + QStringLiteral("/SubscribeLists.db"); }
    void setSetting(const char* key, const char* value)
    {
        SettingsStore::instance()->setValue(QString::fromLatin1(key), QString::fromLatin1(value));
    }
    // A downloaded file that exists, and the path of one that does not.
    QString existingFile(const QString& name)
    {
        const QString p = m_dir->path() + QLatin1Char('/') + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return p;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSubscribe::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(m_dir->path()));
    setSetting("youtube/subscribeNew", "true");
    setSetting("youtube/subscribeOnce", "false");
    setSetting("youtube/subscribeDownloaded", "false");
}

void TstSubscribe::cleanup()
{
    m_dir.reset();
}

void TstSubscribe::driverStaysLoadedWithoutAConnection()
{
    const auto sqliteDriverLoaded = [] {
        bool found = false;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                if (QByteArray(info->dlpi_name).endsWith("/libqsqlite.so"))
                    *static_cast<bool*>(data) = true;
                return 0;
            },
            &found);
        return found;
    };
    QVERIFY(!sqliteDriverLoaded());
    SubscribeDatabase::loadDriver();
    QVERIFY(sqliteDriverLoaded());
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TstSubscribe::firstOpenCreatesSchema()
{
    SubscribeDatabase db;
    QCOMPARE(db.filePath(), dbPath());
    QVERIFY(!QFile::exists(dbPath()));
    QVERIFY(db.openDataBase());
    QVERIFY(QFile::exists(dbPath()));
    const QVariantList tables = column(dbPath(), QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    QCOMPARE(tables, (QVariantList{QStringLiteral("subscribeList"), QStringLiteral("subscribeLists"), QStringLiteral("version")}));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT version_ FROM version")), QVariantList{QStringLiteral("1.0.0")});

    // A second open of a complete file adds nothing.
    SubscribeDatabase again;
    QVERIFY(again.openDataBase());
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM version")), QVariantList{1});
}

void TstSubscribe::emptyOrPartialFileHeals()
{
    // A file left empty by a crash.
    {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    {
        SubscribeDatabase db;
        QVERIFY(db.openDataBase());
        QVERIFY(db.addList(QStringLiteral("youtube:tab"), QStringLiteral("PL1"), QStringLiteral("u"), QStringLiteral("t")));
        QCOMPARE(db.loadLists().size(), 1);
    }
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT version_ FROM version")), QVariantList{QStringLiteral("1.0.0")});

    // A file with the version table emptied and the video table missing.
    execSql(dbPath(), QStringLiteral("DROP TABLE subscribeList"));
    execSql(dbPath(), QStringLiteral("DELETE FROM version"));
    {
        SubscribeDatabase db;
        QVERIFY(db.openDataBase());
        QCOMPARE(db.loadLists().size(), 1);    // the list survived
    }
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{0});
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT version_ FROM version")), QVariantList{QStringLiteral("1.0.0")});
}

// A subscribed list's address may hold the password the user gave in it.
void TstSubscribe::listsAreTheUsersAlone_data()
{
    QTest::addColumn<bool>("older");     // a file an older version left readable by all
    QTest::newRow("a new file") << false;
    QTest::newRow("an older file readable by all") << true;
}

void TstSubscribe::listsAreTheUsersAlone()
{
    QFETCH(bool, older);
    const QFile::Permissions own = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (older) {
        {
            SubscribeDatabase db;
            QVERIFY(db.openDataBase());
        }
        QVERIFY(QFile::setPermissions(dbPath(), own | QFile::ReadGroup | QFile::ReadOther));
    }
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("generic"), QStringLiteral("page"),
                       QStringLiteral("http://ann:pa55word@127.0.0.1/page.html"), QStringLiteral("t")));
    QCOMPARE(QFileInfo(dbPath()).permissions(), own);
}

void TstSubscribe::listsWithQuotesAndDuplicates()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    const QString title = QStringLiteral("Rock 'n' Roll \"Live\"; DROP TABLE version; --");
    QVERIFY(db.addList(QStringLiteral("youtube:tab"), QStringLiteral("PL'x"), QStringLiteral("https://x/'a'"), title));
    QVERIFY(db.listRowId(QStringLiteral("youtube:tab"), QStringLiteral("PL'x")) >= 0);
    QCOMPARE(db.listRowId(QStringLiteral("youtube:tab"), QStringLiteral("other")), -1);

    // The same key again fails and keeps the stored row.
    const QVariantList timeBefore = column(dbPath(), QStringLiteral("SELECT time FROM subscribeLists"));
    QVERIFY(!db.addList(QStringLiteral("youtube:tab"), QStringLiteral("PL'x"), QStringLiteral("other"), QStringLiteral("other")));
    QList<SubscribeRecord> lists = db.loadLists();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().title, title);
    QCOMPARE(lists.first().url, QStringLiteral("https://x/'a'"));
    QCOMPARE(lists.first().extractor, QStringLiteral("youtube:tab"));
    QCOMPARE(lists.first().listId, QStringLiteral("PL'x"));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT time FROM subscribeLists")), timeBefore);

    SubscribeRecord r = lists.first();
    r.title = QStringLiteral("It's renamed");
    db.updateListTitle(r);
    QCOMPARE(db.loadLists().first().title, QStringLiteral("It's renamed"));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM version")), QVariantList{1});
}

void TstSubscribe::loadListsOrderAndBadKeys()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("old")));
    QVERIFY(db.addList(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("u2"), QStringLiteral("new")));
    QVERIFY(db.addList(QStringLiteral("c_##_x"), QStringLiteral("3"), QStringLiteral("u3"), QStringLiteral("bad key")));
    execSql(dbPath(), QStringLiteral("UPDATE subscribeLists SET time = 10 WHERE title = 'old'"));
    execSql(dbPath(), QStringLiteral("UPDATE subscribeLists SET time = 20 WHERE title = 'new'"));
    const QList<SubscribeRecord> lists = db.loadLists();
    QCOMPARE(lists.size(), 2);
    QCOMPARE(lists.at(0).title, QStringLiteral("new"));
    QCOMPARE(lists.at(1).title, QStringLiteral("old"));

    // The time value counts seconds from 2018-08-14 10:42:00 local time.
    const qint64 expected = QDateTime(QDate(2018, 8, 14), QTime(10, 42)).secsTo(QDateTime::currentDateTime());
    QVERIFY(qAbs(SubscribeDatabase::currentTimeValue() - expected) <= 2);
    QCOMPARE(SubscribeDatabase::makeKey(QStringLiteral("ex"), QStringLiteral("id")), QStringLiteral("ex_##_id"));
}

void TstSubscribe::removeListDropsItsVideos()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    QVERIFY(db.addList(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("u2"), QStringLiteral("two")));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/p1"), QStringLiteral("t"), QString()));
    QVERIFY(db.addItem(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("v2"), QStringLiteral("/p2"), QStringLiteral("t"), QString()));
    db.removeList(QStringLiteral("a"), QStringLiteral("1"));
    db.removeList(QStringLiteral("zz"), QStringLiteral("9"));   // absent: nothing happens
    QCOMPARE(db.loadLists().size(), 1);
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT url FROM subscribeList")), QVariantList{QStringLiteral("v2")});
}

void TstSubscribe::addItemRecordsAndReplaces()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    const QString url = QStringLiteral("https://v/watch?v='q'");
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), url, QStringLiteral("/p/it's.mp4"), QStringLiteral("Don't stop"), QString()));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT title FROM subscribeList")), QVariantList{QStringLiteral("Don't stop")});
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT list_rowid FROM subscribeList")),
             QVariantList{QString::number(db.listRowId(QStringLiteral("a"), QStringLiteral("1")))});

    // Downloaded again: one row per address.
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), url, QStringLiteral("/p/new.mp4"), QStringLiteral("again"), QString()));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT path FROM subscribeList")), QVariantList{QStringLiteral("/p/new.mp4")});

    // A list that is not subscribed, or none: nothing is recorded, and the
    // subscribed list keeps its record of the address.
    for (const QString& listId : {QStringLiteral("9"), QString()}) {
        bool listMissing = false;
        QVERIFY(!db.addItem(listId.isEmpty() ? QString() : QStringLiteral("zz"), listId, url, QStringLiteral("/p/x.mp4"),
                            QStringLiteral("x"), QString(), &listMissing));
        QVERIFY(listMissing);
        QCOMPARE(column(dbPath(), QStringLiteral("SELECT path FROM subscribeList")), QVariantList{QStringLiteral("/p/new.mp4")});
    }

    // A record that names no list there is taken by the list that downloads it.
    execSql(dbPath(), QStringLiteral("UPDATE subscribeList SET list_rowid = '999'"));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), url, QStringLiteral("/p/third.mp4"), QStringLiteral("t"), QString()));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT list_rowid || ' ' || path FROM subscribeList")),
             QVariantList{QStringLiteral("%1 /p/third.mp4").arg(db.listRowId(QStringLiteral("a"), QStringLiteral("1")))});
}

void TstSubscribe::addItemStoresThumbnail()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        picture.save(&b, "PNG");
    }
    LocalHttpServer::Route route;
    route.body = png;
    route.headers.append(LocalHttpServer::Header("Content-Type", "image/png"));
    server.addRoute(QStringLiteral("/thumb.png"), route);
    const QString thumb = server.url(QStringLiteral("/thumb.png")).toString();

    // The first ask queues the picture; once it is cached it is stored.
    QSignalSpy arrived(ImageDownloader::instance(), &ImageDownloader::doImgDownloadFinished);
    QVERIFY(ImageDownloader::instance()->getImage(thumb).isNull());
    QVERIFY(arrived.wait(Waits::ms(10000)));

    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/p1"), QStringLiteral("t"), thumb));
    auto lists = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1")});
    db.refreshList(lists->ptr(0));
    const Item& item = lists->first().items.first();
    QVERIFY(!item.image.isNull());
    QCOMPARE(item.image.pixelColor(5, 5), QColor(Qt::red));
}

void TstSubscribe::refreshMarksAndPrunes()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    const QString kept = existingFile(QStringLiteral("kept.mp4"));
    const QString gone = m_dir->path() + QStringLiteral("/gone.mp4");
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), kept, QStringLiteral("stored one"), QString()));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v2"), gone, QStringLiteral("stored two"), QString()));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v9"), gone, QStringLiteral("left the list"), QString()));
    execSql(dbPath(), QStringLiteral("UPDATE subscribeLists SET time = 5"));

    auto lists = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")});
    db.refreshList(lists->ptr(0), true);
    const List& list = lists->first();
    QCOMPARE(list.items[0].downloadState, 2);
    QCOMPARE(list.items[0].title, QStringLiteral("stored one"));
    QCOMPARE(list.items[0].note, kept);
    QCOMPARE(list.items[1].downloadState, 1);
    QCOMPARE(list.items[1].note, gone);
    QCOMPARE(list.items[2].downloadState, 3);       // no history: left to the filter
    QCOMPARE(list.items[2].title, QStringLiteral("fresh title of v3"));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT url FROM subscribeList ORDER BY url")),
             (QVariantList{QStringLiteral("v1"), QStringLiteral("v2")}));
    QVERIFY(column(dbPath(), QStringLiteral("SELECT time FROM subscribeLists")).first().toInt() > 5);
}

void TstSubscribe::refreshKeepsHistoryWhenIncomplete()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/p"), QStringLiteral("t"), QString()));
    QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v9"), QStringLiteral("/p"), QStringLiteral("t"), QString()));
    auto lists = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1")});
    db.refreshList(lists->ptr(0), false);
    QCOMPARE(lists->first().items.first().downloadState, 1);
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{2});
}

void TstSubscribe::markingFromWorkerThread()
{
    SubscribeListMgr mgr;     // its connection belongs to this thread
    auto record = oneList(QStringLiteral("a"), QStringLiteral("1"), {});
    mgr.addSubscribeList(record->ptr(0));
    const QString kept = existingFile(QStringLiteral("kept.mp4"));
    QVERIFY(mgr.database()->addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), kept,
                                    QStringLiteral("stored"), QString()));

    auto lists = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1"), QStringLiteral("v2")});
    bool filtered = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { filtered = mgr.filterSubscribedList(lists.get()); }));
    worker->start();
    QVERIFY(worker->wait(Waits::ms(10000)));
    QVERIFY(filtered);
    const List& list = lists->first();
    QVERIFY(list.subscribed);
    QCOMPARE(itemUrls(list), (QStringList{QStringLiteral("v2"), QStringLiteral("v1")}));
    QCOMPARE(list.items[1].downloadState, 2);
    QCOMPARE(list.items[1].status, int(YtbSkipped));

    // The worker's connection is gone with its operation; this thread's still works.
    QCOMPARE(mgr.subscribeLists().size(), 1);
    QVERIFY(QSqlDatabase::connectionNames().size() <= 1);
}

void TstSubscribe::filterNotApplied()
{
    SubscribeListMgr mgr;
    auto two = std::make_unique<Lists>();
    two->append(List());
    two->append(List());
    QVERIFY(!mgr.filterSubscribedList(two.get()));
    QVERIFY(!two->first().subscribable);

    // A single video: the list's address is the item's.
    auto single = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("x")});
    single->first().url = QStringLiteral("x");
    QVERIFY(!mgr.filterSubscribedList(single.get()));
    QVERIFY(!single->first().subscribable);
    QVERIFY(!single->first().subscribed);

    // A real list that is not subscribed: subscribable only.
    auto notSubscribed = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(!mgr.filterSubscribedList(notSubscribed.get()));
    QVERIFY(notSubscribed->first().subscribable);
    QVERIFY(!notSubscribed->first().subscribed);
    QCOMPARE(notSubscribed->first().items.first().downloadState, 3);
}

void TstSubscribe::filterBySettings_data()
{
    QTest::addColumn<QString>("takeNew");
    QTest::addColumn<QString>("takeOnce");
    QTest::addColumn<QString>("takeDownloaded");
    QTest::addColumn<QStringList>("listed");  // videos a listed download of the list is to deliver
    QTest::addColumn<QString>("analysed");   // per item in the final order: 1 = to analyse

    // The list holds (in analysed order) there1, new1, gone1, new2, there2;
    // the final order is always new1 new2 gone1 there1 there2.
    QTest::newRow("defaults") << "true" << "false" << "false" << QStringList() << "11000";
    QTest::newRow("once") << "true" << "true" << "false" << QStringList() << "11100";
    QTest::newRow("all") << "true" << "true" << "true" << QStringList() << "11111";
    QTest::newRow("downloaded only") << "false" << "false" << "true" << QStringList() << "00011";
    QTest::newRow("none") << "false" << "false" << "false" << QStringList() << "00000";
    QTest::newRow("not exactly true") << "TRUE" << "yes" << "1" << QStringList() << "00000";
    // Restored after a restart, or delivered and not yet recorded: never
    // offered a second time, whatever the settings.
    QTest::newRow("listed, defaults") << "true" << "false" << "false" << QStringList{"new1", "gone1"} << "01000";
    QTest::newRow("listed, all") << "true" << "true" << "true" << QStringList{"new2", "there1"} << "10101";
}

void TstSubscribe::filterBySettings()
{
    QFETCH(QString, takeNew);
    QFETCH(QString, takeOnce);
    QFETCH(QString, takeDownloaded);
    QFETCH(QStringList, listed);
    QFETCH(QString, analysed);
    SettingsStore::instance()->setValue(QStringLiteral("youtube/subscribeNew"), takeNew);
    SettingsStore::instance()->setValue(QStringLiteral("youtube/subscribeOnce"), takeOnce);
    SettingsStore::instance()->setValue(QStringLiteral("youtube/subscribeDownloaded"), takeDownloaded);

    SubscribeListMgr mgr;
    mgr.setListedDownloads([listed](const QString& extractor, const QString& listId, const QString& url) {
        return extractor == QLatin1String("youtube:tab") && listId == QLatin1String("PL") && listed.contains(url);
    });
    auto record = oneList(QStringLiteral("youtube:tab"), QStringLiteral("PL"), {});
    mgr.addSubscribeList(record->ptr(0));
    const QString there = existingFile(QStringLiteral("there.mp4"));
    const QString gone = m_dir->path() + QStringLiteral("/gone.mp4");
    SubscribeDatabase* db = mgr.database();
    QVERIFY(db->addItem(QStringLiteral("youtube:tab"), QStringLiteral("PL"), QStringLiteral("there1"), there, QStringLiteral("T1"), QString()));
    QVERIFY(db->addItem(QStringLiteral("youtube:tab"), QStringLiteral("PL"), QStringLiteral("there2"), there, QStringLiteral("T2"), QString()));
    QVERIFY(db->addItem(QStringLiteral("youtube:tab"), QStringLiteral("PL"), QStringLiteral("gone1"), gone, QStringLiteral("G1"), QString()));

    auto lists = oneList(QStringLiteral("youtube:tab"), QStringLiteral("PL"),
                         {QStringLiteral("there1"), QStringLiteral("new1"), QStringLiteral("gone1"), QStringLiteral("new2"),
                          QStringLiteral("there2")});
    QVector<const Item*> before;
    for (const Item& item : lists->first().items)
        before.append(&item);
    QVERIFY(mgr.filterSubscribedList(lists.get()));
    const List& list = lists->first();
    QVERIFY(list.subscribable);
    QVERIFY(list.subscribed);
    QCOMPARE(itemUrls(list), (QStringList{QStringLiteral("new1"), QStringLiteral("new2"), QStringLiteral("gone1"),
                                          QStringLiteral("there1"), QStringLiteral("there2")}));
    const QVector<int> states{0, 0, 1, 2, 2};
    for (int i = 0; i < list.items.size(); ++i) {
        const Item& item = list.items[i];
        QVERIFY(before.contains(&item));          // moved, never copied
        QCOMPARE(item.downloadState, states[i]);
        const bool take = analysed.at(i) == QLatin1Char('1');
        QCOMPARE(item.analyseIt, take);
        QCOMPARE(item.status, take ? int(YtbNoError) : int(YtbSkipped));
        QCOMPARE(item.analysed, !take);
        QCOMPARE(item.checkState, take ? 2 : 0);
    }
}

void TstSubscribe::filterEmptyAnalysisKeepsHistory()
{
    SubscribeListMgr mgr;
    auto record = oneList(QStringLiteral("a"), QStringLiteral("1"), {});
    mgr.addSubscribeList(record->ptr(0));
    QVERIFY(mgr.database()->addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/p"), QStringLiteral("t"), QString()));
    QVERIFY(mgr.database()->addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v2"), QStringLiteral("/p"), QStringLiteral("t"), QString()));

    auto empty = oneList(QStringLiteral("a"), QStringLiteral("1"), {});
    QVERIFY(mgr.filterSubscribedList(empty.get()));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{2});

    // A list cut short by the entry cap keeps the history of what it did not see.
    auto cut = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1"), QStringLiteral("v3")});
    QVERIFY(mgr.filterSubscribedList(cut.get(), false));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{2});

    // A complete analysis forgets the videos the list no longer holds.
    auto full = oneList(QStringLiteral("a"), QStringLiteral("1"), {QStringLiteral("v1"), QStringLiteral("v3")});
    QVERIFY(mgr.filterSubscribedList(full.get(), true));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT url FROM subscribeList")), QVariantList{QStringLiteral("v1")});
}

void TstSubscribe::sharedVideoIsNotNewToAnotherList_data()
{
    QTest::addColumn<bool>("againInB");     // B downloads the shared videos again after A
    QTest::addColumn<bool>("movedToB");     // an older version moved A's records to B
    QTest::addColumn<QString>("owner");     // the list whose record each shared video is

    QTest::newRow("recorded for A") << false << false << "A";
    QTest::newRow("downloaded again in B") << true << false << "A";
    QTest::newRow("moved to B by an older version") << false << true << "B";
}

// List A holds v0-v3 and list B v2-v5. Whichever list's record a shared
// video is in, both lists take it as downloaded, a download of it in the
// other list keeps the record where it is, and the list that does not hold
// the record forgets nothing of it when it lets the video go.
void TstSubscribe::sharedVideoIsNotNewToAnotherList()
{
    QFETCH(bool, againInB);
    QFETCH(bool, movedToB);
    QFETCH(QString, owner);
    SubscribeListMgr mgr;
    for (const char* id : {"A", "B"}) {
        auto record = oneList(QStringLiteral("rss"), QLatin1String(id), {});
        mgr.addSubscribeList(record->ptr(0));
    }
    const auto videos = [](int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QStringLiteral("https://site/v%1").arg(i);
        return out;
    };
    const auto fileOf = [this](const QString& list, const QString& url) {
        return existingFile(list + QLatin1Char('-') + url.section(QLatin1Char('/'), -1) + QStringLiteral(".mp4"));
    };
    SubscribeDatabase* db = mgr.database();
    for (const QString& url : videos(0, 3))
        QVERIFY(db->addItem(QStringLiteral("rss"), QStringLiteral("A"), url, fileOf(QStringLiteral("A"), url), url, QString()));
    if (movedToB)
        execSql(dbPath(), QStringLiteral("UPDATE subscribeList SET list_rowid = '%1' WHERE url IN ('%2', '%3')")
                              .arg(db->listRowId(QStringLiteral("rss"), QStringLiteral("B")))
                              .arg(videos(2, 2).first(), videos(3, 3).first()));

    // What a check of the list offers: the videos to analyse and download.
    const auto offered = [&](const QString& listId, const QStringList& urls) {
        auto lists = oneList(QStringLiteral("rss"), listId, urls);
        [&] { QVERIFY(mgr.filterSubscribedList(lists.get())); }();
        QStringList out;
        for (const Item& item : lists->first().items) {
            if (item.analyseIt)
                out << item.url;
            else if (item.downloadState != 2)
                out << QStringLiteral("unexpected state %1 of %2").arg(item.downloadState).arg(item.url);
        }
        return out;
    };
    QCOMPARE(offered(QStringLiteral("B"), videos(2, 5)), videos(4, 5));

    QStringList recorded = videos(4, 5);
    if (againInB)
        recorded = videos(2, 5);
    QMap<QString, QString> files;
    for (const QString& url : recorded) {
        files[url] = fileOf(QStringLiteral("B"), url);
        QVERIFY(db->addItem(QStringLiteral("rss"), QStringLiteral("B"), url, files[url], url, QString()));
    }
    QCOMPARE(offered(QStringLiteral("A"), videos(0, 3)), QStringList());
    QCOMPARE(offered(QStringLiteral("B"), videos(2, 5)), QStringList());

    // One record an address, the shared ones where they were, naming the
    // latest file.
    const QString ownerRow = QString::number(db->listRowId(QStringLiteral("rss"), owner));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{6});
    for (const QString& url : videos(2, 3)) {
        const QString where = QStringLiteral(" FROM subscribeList WHERE url = '%1'").arg(url);
        QCOMPARE(column(dbPath(), QStringLiteral("SELECT list_rowid") + where), QVariantList{ownerRow});
        QCOMPARE(column(dbPath(), QStringLiteral("SELECT path") + where),
                 QVariantList{files.value(url, fileOf(QStringLiteral("A"), url))});
    }

    // The other list lets v2 go: its owner still has it.
    const QString other = owner == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
    QStringList without = other == QLatin1String("A") ? videos(0, 3) : videos(2, 5);
    without.removeOne(videos(2, 2).first());
    QCOMPARE(offered(other, without), QStringList());
    QCOMPARE(offered(owner, owner == QLatin1String("A") ? videos(0, 3) : videos(2, 5)), QStringList());
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT count(*) FROM subscribeList")), QVariantList{6});
}

void TstSubscribe::addSubscribeListAddress_data()
{
    QTest::addColumn<QString>("extractor");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("stored");
    QTest::newRow("youtube without address") << "youtube:tab" << "" << "https://www.youtube.com/playlist?list=PL%20x";
    QTest::newRow("youtube with address") << "youtube:tab" << "https://a/b" << "https://a/b";
    QTest::newRow("youtube search") << "youtube:search_url" << "" << "";
    QTest::newRow("other site") << "vimeo:album" << "" << "";
}

void TstSubscribe::addSubscribeListAddress()
{
    QFETCH(QString, extractor);
    QFETCH(QString, url);
    QFETCH(QString, stored);
    SubscribeListMgr mgr;
    List list;
    list.extractor = extractor;
    list.id = QStringLiteral("PL x");
    list.url = url;
    list.title = QStringLiteral("Mine");
    mgr.addSubscribeList(&list);
    const QList<SubscribeRecord> records = mgr.subscribeLists();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().url, stored);
    QCOMPARE(records.first().title, QStringLiteral("Mine"));

    // Rename and remove go through the cache as well.
    SubscribeRecord r = records.first();
    r.title = QStringLiteral("Renamed");
    mgr.updateSubscribeList(r);
    QCOMPARE(mgr.subscribeLists().first().title, QStringLiteral("Renamed"));
    mgr.removeSubscribeList(r);
    QVERIFY(mgr.subscribeLists().isEmpty());
}

void TstSubscribe::downloadFinished()
{
    SubscribeListMgr mgr;
    auto record = oneList(QStringLiteral("a"), QStringLiteral("1"), {});
    mgr.addSubscribeList(record->ptr(0));
    QVERIFY(mgr.database()->addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/old"), QStringLiteral("t"), QString()));

    DownloadItemSummary s;
    s.url = QStringLiteral("v1");
    s.title = QStringLiteral("O'Brien");
    s.finalFilePath = QStringLiteral("/first");
    s.subscribeExtractor = QStringLiteral("a");
    s.subscribeListId = QStringLiteral("1");

    // Failed, stopped and cancelled downloads leave the file as it is.
    const QByteArray before = fileHash(dbPath());
    for (int result : {1, 2, 3, 4, 5}) {
        s.result = result;
        mgr.onDownloadItemFinished(s);
    }
    mgr.flushRecords();
    QCOMPARE(fileHash(dbPath()), before);

    // A download of the same video of no list, or of a list not
    // subscribed, leaves the list's record as it is.
    for (const QString& listId : {QString(), QStringLiteral("not subscribed")}) {
        DownloadItemSummary stranger = s;
        stranger.result = 0;
        stranger.subscribeListId = listId;
        stranger.subscribeExtractor = listId.isEmpty() ? QString() : QStringLiteral("a");
        stranger.finalFilePath = QStringLiteral("/elsewhere");
        mgr.onDownloadItemFinished(stranger);
    }
    mgr.flushRecords();
    QCOMPARE(fileHash(dbPath()), before);

    // The same video finished twice: the later download is the one kept.
    s.result = 0;
    mgr.onDownloadItemFinished(s);
    s.finalFilePath = existingFile(QStringLiteral("new.mp4"));
    mgr.onDownloadItemFinished(s);
    DownloadItemSummary other = s;
    other.url = QStringLiteral("v2");
    other.finalFilePath = QStringLiteral("/gone");
    mgr.onDownloadItemFinished(other);
    mgr.flushRecords();
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT path FROM subscribeList ORDER BY url")),
             (QVariantList{s.finalFilePath, QStringLiteral("/gone")}));
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT title FROM subscribeList")),
             (QVariantList{QStringLiteral("O'Brien"), QStringLiteral("O'Brien")}));

    // Only a record a listed download waits for is kept to be claimed, once,
    // its list gone or not; the others are not kept at all.
    QVERIFY(!mgr.claimRecorded(s.url, s.finalFilePath));
    QVERIFY(!mgr.claimRecorded(QStringLiteral("v1"), QStringLiteral("/elsewhere")));
    for (const QString& listId : {QStringLiteral("1"), QStringLiteral("not subscribed")}) {
        DownloadItemSummary awaited = other;
        awaited.subscribeListId = listId;
        awaited.finalFilePath = QStringLiteral("/awaited");
        awaited.awaitsRecord = true;
        mgr.onDownloadItemFinished(awaited);
        mgr.flushRecords();
        QVERIFY(mgr.claimRecorded(awaited.url, awaited.finalFilePath));
        QVERIFY(!mgr.claimRecorded(awaited.url, awaited.finalFilePath));
    }
    other.finalFilePath = QStringLiteral("/gone");
    mgr.onDownloadItemFinished(other);
    mgr.flushRecords();

    // What was recorded on the writer's connection is what the next
    // analysis of the list sees, on the analysis thread or on this one.
    for (bool onWorker : {false, true}) {
        auto lists = oneList(QStringLiteral("a"), QStringLiteral("1"),
                             {QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")});
        bool filtered = false;
        if (onWorker) {
            std::unique_ptr<QThread> worker(QThread::create([&] { filtered = mgr.filterSubscribedList(lists.get()); }));
            worker->start();
            QVERIFY(worker->wait(10000));
        } else {
            filtered = mgr.filterSubscribedList(lists.get());
        }
        QVERIFY(filtered);
        const List& list = lists->first();
        QCOMPARE(itemUrls(list), (QStringList{QStringLiteral("v3"), QStringLiteral("v2"), QStringLiteral("v1")}));
        QCOMPARE(list.items[1].downloadState, 1);
        QCOMPARE(list.items[2].downloadState, 2);
        QCOMPARE(list.items[2].note, s.finalFilePath);
    }
}

// A record that meets another connection's write (the analysis pruning the
// list, the window subscribing) waits for it rather than being refused:
// the lock is held until the record has been tried or a second has passed,
// and the record must be there once it is released.
void TstSubscribe::recordWaitsForAnotherWritersLock()
{
    SubscribeDatabase db;
    QVERIFY(db.openDataBase());
    QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
    bool stored = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_other_writer"));
        other.setDatabaseName(dbPath());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));
        QVERIFY(lock.exec(QStringLiteral("INSERT INTO subscribeLists(extractor_listID,url,title,time) VALUES ('b_##_2','u2','two',1)")));
        std::unique_ptr<QThread> worker(QThread::create([&] {
            stored = db.addItem(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("v1"), QStringLiteral("/p"),
                                QStringLiteral("t"), QString());
        }));
        worker->start();
        worker->wait(1000);
        QVERIFY2(lock.exec(QStringLiteral("COMMIT")), qPrintable(lock.lastError().text()));
        QVERIFY(worker->wait(10000));
        lock.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tst_other_writer"));
    QVERIFY(stored);
    QCOMPARE(column(dbPath(), QStringLiteral("SELECT url FROM subscribeList")), QVariantList{QStringLiteral("v1")});
    QCOMPARE(db.loadLists().size(), 2);
}

void TstSubscribe::readdedRecordSurvivesAKill()
{
    const QString url = QStringLiteral("https://www.youtube.com/watch?v=r");
    const int kills = KillSteps::runUntilComplete(
        {"readd-record", m_dir->path(), url},
        [&] {
            QFile::remove(dbPath());
            SubscribeDatabase db;
            QVERIFY(db.openDataBase());
            QVERIFY(db.addList(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("u1"), QStringLiteral("one")));
            QVERIFY(db.addItem(QStringLiteral("a"), QStringLiteral("1"), url, QStringLiteral("/p/old.mp4"), QStringLiteral("old"), QString()));
        },
        [&](bool killed) {
            const QVariantList paths = column(dbPath(), QStringLiteral("SELECT path FROM subscribeList"));
            QCOMPARE(paths.size(), 1);
            if (!killed)
                QCOMPARE(paths.first().toString(), QStringLiteral("/p/new.mp4"));
        });
    QVERIFY(kills >= 1);
}

// The test binary doubles as the process the kill test ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--kill-step") == 0 && qstrcmp(argv[3], "readd-record") == 0) {
        KillSteps::killAt() = atoi(argv[2]);
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"),
                                            SettingsStore::toStoredPath(QString::fromLocal8Bit(argv[4])));
        SubscribeDatabase db;
        if (!db.openDataBase())
            return 2;
        SubscribeDatabase::s_afterStatement = &KillSteps::childStep;
        const bool ok = db.addItem(QStringLiteral("a"), QStringLiteral("1"), QString::fromLocal8Bit(argv[5]),
                                   QStringLiteral("/p/new.mp4"), QStringLiteral("new"), QString());
        return ok ? 0 : 3;
    }
    TstSubscribe tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_subscribe.moc"
