/*
 * Stores subscribed lists and the videos downloaded from them in a SQLite file named
 * SubscribeLists.db in the download folder. One table keeps each list under an
 * "extractor_##_listId" key with its address, title and refresh time; another keeps one row per
 * video address with the owning list's rowid, file path, title and PNG thumbnail. The constructing
 * thread opens a named connection in openDataBase, which creates the file and completes the
 * schema; every later operation takes a Connection, which reuses that connection on the owner
 * thread and opens a temporary one on any other. refreshList marks list items already recorded and
 * may forget the list's lost videos, and addItem records a download in one transaction.
 * s_afterStatement, when set, is called after addItem's update, its insert, and its commit.
 */
#include "function/Youtube/private/SubscribeListMgr/SubscribeDatabase.h"

#include "platform/PrivateFile.h"
#include "shell/ImageDownloader.h"
#include "shell/SettingsStore.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// Lists are keyed by the composite key and videos by their address, so a video has one row
// whichever lists contain it; list_rowid holds the rowid of the owning list.
const char* const kCreateLists =
    "CREATE TABLE [subscribeLists] ( [extractor_listID] VARCHAR(40) NOT NULL, [url] VARCHAR(100) NOT NULL, "
    "[title] VARCHAR(40) NOT NULL, [time] INT NOT NULL,PRIMARY KEY([extractor_listID]) )";
const char* const kCreateVideos =
    "CREATE TABLE [subscribeList] ( [list_rowid] VARCHAR(40) NOT NULL, [url] VARCHAR(100) NOT NULL, "
    "[path] VARCHAR(256) NOT NULL, [title] VARCHAR(100), [img] image, PRIMARY KEY([url]))";
// The version table holds a single row; ensureSchema adds that row whenever the table is empty.
const char* const kCreateVersion = "CREATE TABLE [version] ( [version_] VARCHAR(40) NOT NULL, PRIMARY KEY([version_]))";
const char* const kInsertVersion = "INSERT INTO version(version_)VALUES ('1.0.0')";

const char* const kDriver = "QSQLITE";
// Two threads writing at once wait for each other instead of failing.
const char* const kConnectOptions = "QSQLITE_BUSY_TIMEOUT=5000";

// Qt's connection names are process-wide, so each instance takes a number of its own for its name.
QAtomicInt g_instanceCounter;

// The folder comes from the stored youtube/path setting, read once by the constructor; a later
// change of that setting does not move an existing instance.
QString databaseFilePath()
{
    const QString folder = SettingsStore::fromStoredPath(SettingsStore::instance()->value(QStringLiteral("youtube/path")));
    return folder + QStringLiteral("/SubscribeLists.db");
}

// Logs the given label with the driver's error and leaves the reaction to the caller.
bool execLogged(QSqlQuery& q, const char* what)
{
    if (q.exec())
        return true;
    qWarning() << what << q.lastError().text();
    return false;
}

} // namespace

// The connection an operation runs on: the owner's for the building thread,
// else one made for this operation alone and removed afterwards. Queries
// must be destroyed before this object is.
class SubscribeDatabase::Connection
{
public:
    // The owner thread shares m_db; any other thread gets a new connection whose name adds a
    // serial, so that it stays unique across instances and threads, since a Qt connection may be
    // used only by the thread that made it.
    explicit Connection(SubscribeDatabase* owner)
    {
        if (QThread::currentThread() == owner->m_ownerThread) {
            db = owner->m_db;
            return;
        }
        static QAtomicInt serial;
        m_name = QStringLiteral("%1_t%2").arg(owner->m_connectionName).arg(serial.fetchAndAddRelaxed(1));
        db = QSqlDatabase::addDatabase(QString::fromLatin1(kDriver), m_name);
        db.setDatabaseName(owner->m_path);
        db.setConnectOptions(QString::fromLatin1(kConnectOptions));
        // The file must already exist, so a temporary connection never creates it; when opening
        // fails the handle stays closed and the queries on it fail and log.
        if (!QFileInfo::exists(owner->m_path) || !db.open())
            qWarning() << "database open failed" << db.lastError().text();
    }
    ~Connection()
    {
        // A borrowed owner connection is left open for the next operation.
        if (m_name.isEmpty())
            return;
        db.close();
        // The handle is dropped before the name is removed, so no copy still refers to the
        // connection when it is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return db.isOpen(); }

    QSqlDatabase db;

private:
    QString m_name;
};

// Null unless set; afterStatement calls it when it is set and does nothing otherwise.
void (*SubscribeDatabase::s_afterStatement)() = nullptr;

void SubscribeDatabase::afterStatement()
{
    if (s_afterStatement)
        s_afterStatement();
}

// Only the path, connection name and owning thread are recorded; no connection exists until
// openOwnerConnection runs.
SubscribeDatabase::SubscribeDatabase(QObject* parent)
    : QObject(parent)
    , m_path(databaseFilePath())
    , m_connectionName(QStringLiteral("tw_subscribe_%1").arg(g_instanceCounter.fetchAndAddRelaxed(1)))
    , m_ownerThread(QThread::currentThread())
{
}

SubscribeDatabase::~SubscribeDatabase()
{
    // The handle is released before its name is removed, as the temporary connections do.
    if (m_db.isValid()) {
        if (m_db.isOpen())
            m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

void SubscribeDatabase::loadDriver()
{
    // Qt keeps a driver plug-in loaded once a connection has used it.
    const QString name = QStringLiteral("driver-load");
    // A throwaway connection is added and removed at once, only so the driver plug-in is loaded
    // ahead of the first real one.
    QSqlDatabase::addDatabase(QString::fromLatin1(kDriver), name);
    QSqlDatabase::removeDatabase(name);
}

QString SubscribeDatabase::makeKey(const QString& extractor, const QString& listId)
{
    // Extractor "youtube" and id "PL1" give "youtube_##_PL1"; loadLists splits the key back on the
    // same separator.
    return QStringLiteral("%1_##_%2").arg(extractor, listId);
}

int SubscribeDatabase::currentTimeValue()
{
    // Seconds elapsed since a fixed origin time, the value lists are sorted by in loadLists.
    const QDateTime origin = QDateTime::fromString(QStringLiteral("20180814 10:42:00"), QStringLiteral("yyyyMMdd hh:mm:ss"));
    return int(origin.secsTo(QDateTime::currentDateTime()));
}

bool SubscribeDatabase::openOwnerConnection()
{
    // The named connection is registered once; an open that failed is tried again on the next
    // call.
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QString::fromLatin1(kDriver), m_connectionName);
        m_db.setDatabaseName(m_path);
        m_db.setConnectOptions(QString::fromLatin1(kConnectOptions));
    }
    if (m_db.isOpen())
        return true;
    if (m_db.open())
        return true;
    qWarning() << "database open failed" << m_db.lastError().text();
    return false;
}

// Adds every table that is missing, and the version row, in one transaction,
// so that a crash leaves either the whole schema or none of it.
bool SubscribeDatabase::ensureSchema(QSqlDatabase& db, bool* created)
{
    *created = false;
    // Each table is checked on its own, so a file holding only part of the schema is completed
    // rather than refused.
    const QStringList tables = db.tables(QSql::Tables);
    const bool needLists = !tables.contains(QStringLiteral("subscribeLists"));
    const bool needVideos = !tables.contains(QStringLiteral("subscribeList"));
    const bool needVersion = !tables.contains(QStringLiteral("version"));
    bool needVersionRow = needVersion;
    if (!needVersion) {
        QSqlQuery q(db);
        // When the count cannot be read, needVersionRow stays false and no row is added.
        needVersionRow = q.exec(QStringLiteral("SELECT count(*) FROM version")) && q.next() && q.value(0).toInt() == 0;
    }
    if (!needLists && !needVideos && !needVersion && !needVersionRow)
        return true;

    qInfo() << "Start to create table...";
    // Everything missing is created inside one transaction, so either all of it is added or none.
    if (!db.transaction()) {
        qWarning() << "create subscribe database: no transaction" << db.lastError().text();
        return false;
    }
    auto fail = [&db](const char* what, const QSqlQuery& q) {
        qWarning() << what << q.lastError().text();
        db.rollback();
        return false;
    };
    {
        QSqlQuery q(db);
        // One query object runs only the statements for the parts found missing.
        if (needLists && !q.exec(QString::fromLatin1(kCreateLists)))
            return fail("create table: subscribeLists failed", q);
        if (needVideos && !q.exec(QString::fromLatin1(kCreateVideos)))
            return fail("create table: subscribeList failed", q);
        if (needVersion && !q.exec(QString::fromLatin1(kCreateVersion)))
            return fail("create table: version failed", q);
        if (needVersionRow && !q.exec(QString::fromLatin1(kInsertVersion)))
            return fail("create table: version failed", q);
    }
    // A failed commit is rolled back and created stays false.
    if (!db.commit()) {
        qWarning() << "create subscribe database: commit failed" << db.lastError().text();
        db.rollback();
        return false;
    }
    *created = true;
    qInfo() << "Create database successfully.";
    return true;
}

bool SubscribeDatabase::createDatabase()
{
    {
        // The empty file is made through PrivateFile before SQLite opens it, so SQLite only opens
        // a file that already exists.
        QFile file;
        if (!PrivateFile::open(file, m_path, QIODevice::WriteOnly))
            return false;
        file.close();
    }
    if (!openOwnerConnection())
        return false;
    bool created = false;
    return ensureSchema(m_db, &created);
}

bool SubscribeDatabase::openDataBase()
{
    // m_db belongs to the owner thread, so opening it from any other thread is refused.
    if (QThread::currentThread() != m_ownerThread) {
        qWarning() << "subscribe database opened from a foreign thread";
        return false;
    }
    if (!QFileInfo::exists(m_path)) {
        // A creation that fails closes the connection and removes the half-made file, so the next
        // call starts again from nothing.
        if (!createDatabase()) {
            qWarning() << "create subscribe database failed";
            if (m_db.isValid())
                m_db.close();
            QFile::remove(m_path);
            return false;
        }
        return true;
    }
    // A subscribed list's address may hold the password the user gave in
    // it; SQLite gives its journals the mode of the file.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // An existing file is opened and its schema completed, which also covers files made before a
    // table or the version row existed.
    if (!openOwnerConnection())
        return false;
    bool created = false;
    if (!ensureSchema(m_db, &created)) {
        qWarning() << "subscribe database schema could not be completed";
        return false;
    }
    return true;
}

bool SubscribeDatabase::addList(const QString& extractor, const QString& listId, const QString& url, const QString& title)
{
    Connection c(this);
    QSqlQuery q(c.db);
    // A list already present breaks the primary key, so the insert fails, logs and returns false.
    q.prepare(QStringLiteral("INSERT INTO subscribeLists(extractor_listID,url,title,time)VALUES "
                             "(:extractor_listID, :url, :title, :time)"));
    q.bindValue(QStringLiteral(":extractor_listID"), makeKey(extractor, listId));
    q.bindValue(QStringLiteral(":url"), url);
    q.bindValue(QStringLiteral(":title"), title);
    q.bindValue(QStringLiteral(":time"), currentTimeValue());
    return execLogged(q, "subscribe list insert failed");
}

void SubscribeDatabase::updateListTitle(const SubscribeRecord& record)
{
    Connection c(this);
    QSqlQuery q(c.db);
    // Renaming a list that is not stored matches no row, which is not reported as an error.
    q.prepare(QStringLiteral("UPDATE subscribeLists SET title = :title WHERE extractor_listID = :key"));
    q.bindValue(QStringLiteral(":title"), record.title);
    q.bindValue(QStringLiteral(":key"), makeKey(record.extractor, record.listId));
    execLogged(q, "subscribe list rename failed");
}

int SubscribeDatabase::listRowId(const QString& extractor, const QString& listId)
{
    Connection c(this);
    QSqlQuery q(c.db);
    // -1 when the list is absent or the query fails.
    q.prepare(QStringLiteral("SELECT rowid FROM subscribeLists where extractor_listID = :key"));
    q.bindValue(QStringLiteral(":key"), makeKey(extractor, listId));
    if (!q.exec() || !q.next())
        return -1;
    return q.value(QStringLiteral("rowid")).toInt();
}

void SubscribeDatabase::removeList(const QString& extractor, const QString& listId)
{
    // The rowid is read on its own connection first, because the videos refer to their list only
    // by that rowid.
    const int rowId = listRowId(extractor, listId);
    if (rowId < 0)
        return;
    Connection c(this);
    // Both deletes share one transaction; failures are only logged and the transaction is
    // committed regardless.
    c.db.transaction();
    {
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("DELETE FROM subscribeLists where extractor_listID = :key"));
        q.bindValue(QStringLiteral(":key"), makeKey(extractor, listId));
        execLogged(q, "subscribe list delete failed");
        QSqlQuery v(c.db);
        v.prepare(QStringLiteral("DELETE FROM subscribeList where list_rowid = :rowid"));
        v.bindValue(QStringLiteral(":rowid"), QString::number(rowId));
        execLogged(v, "subscribe videos delete failed");
    }
    c.db.commit();
}

QList<SubscribeRecord> SubscribeDatabase::loadLists()
{
    QList<SubscribeRecord> out;
    Connection c(this);
    QSqlQuery q(c.db);
    // Most recently refreshed lists come first.
    if (!q.exec(QStringLiteral("SELECT * FROM subscribeLists ORDER BY time DESC")))
        return out;
    const QSqlRecord rec = q.record();
    const int keyCol = rec.indexOf(QStringLiteral("extractor_listID"));
    const int urlCol = rec.indexOf(QStringLiteral("url"));
    const int titleCol = rec.indexOf(QStringLiteral("title"));
    while (q.next()) {
        // Empty parts are kept, so a key with an empty id still splits in two; a key that splits
        // into any other number of parts is skipped.
        const QStringList parts = q.value(keyCol).toString().split(QStringLiteral("_##_"), Qt::KeepEmptyParts, Qt::CaseSensitive);
        if (parts.size() != 2)
            continue;
        SubscribeRecord r;
        r.extractor = parts.first();
        r.listId = parts.last();
        r.url = q.value(urlCol).toString();
        r.title = q.value(titleCol).toString();
        out.append(r);
    }
    return out;
}

bool SubscribeDatabase::addItem(const QString& extractor, const QString& listId, const QString& url, const QString& path,
                                const QString& title, const QString& thumbnailUrl, bool* listMissing)
{
    // listMissing is optional and reads false unless the list is found to be gone.
    if (listMissing)
        *listMissing = false;
    // The thumbnail is fetched before the connection is taken: the image
    // downloader may need a moment and the database is not held meanwhile.
    QByteArray png;
    // With no address, or an image that could not be fetched, the png stays empty and an empty
    // blob is stored.
    if (!thumbnailUrl.isEmpty()) {
        const QImage image = ImageDownloader::instance()->getImage(thumbnailUrl);
        if (!image.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
    }

    Connection c(this);
    // A transaction that cannot start returns false without setting listMissing.
    if (!c.db.transaction()) {
        qWarning() << "subscribe video: no transaction" << c.db.lastError().text();
        return false;
    }
    // The write comes before the read: a transaction that has read is told
    // "busy" at once, without the wait, when another connection holds the
    // write lock, and this one may run beside the analysis and the window.
    // A video has one record across every list. It stays with the list that
    // recorded it (one naming a list that is gone is taken over), and a later
    // download of it in any subscribed list renews only its file, title and
    // picture: no list loses what it has to another's finish. A download of
    // no subscribed list changes nothing.
    bool renewed = false;
    {
        QSqlQuery up(c.db);
        up.prepare(QStringLiteral(
            "UPDATE subscribeList SET path = :path, title = :title, img = :img, list_rowid = CASE WHEN EXISTS "
            "(SELECT 1 FROM subscribeLists WHERE subscribeLists.rowid = subscribeList.list_rowid) THEN list_rowid "
            "ELSE (SELECT rowid FROM subscribeLists WHERE extractor_listID = :owner) END "
            "WHERE url = :url AND EXISTS (SELECT 1 FROM subscribeLists WHERE extractor_listID = :key)"));
        // :owner and :key carry the same key: the row is renewed only while this list exists, and
        // an orphaned row is handed to it.
        up.bindValue(QStringLiteral(":path"), path);
        up.bindValue(QStringLiteral(":title"), title);
        up.bindValue(QStringLiteral(":img"), png);
        up.bindValue(QStringLiteral(":owner"), makeKey(extractor, listId));
        up.bindValue(QStringLiteral(":url"), url);
        up.bindValue(QStringLiteral(":key"), makeKey(extractor, listId));
        if (!execLogged(up, "subscribe video update failed")) {
            c.db.rollback();
            return false;
        }
        // A row was renewed only when the address was already recorded and this list exists.
        renewed = up.numRowsAffected() > 0;
        // Runs the hook after the update and before the list's rowid is read.
        afterStatement();
    }
    int rowId = -1;
    {
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("SELECT rowid FROM subscribeLists where extractor_listID = :key"));
        q.bindValue(QStringLiteral(":key"), makeKey(extractor, listId));
        if (q.exec() && q.next())
            rowId = q.value(0).toInt();
    }
    // When the list is gone the update matched nothing, so the rollback discards no change, and
    // the caller is told through listMissing.
    if (rowId < 0) {
        c.db.rollback();
        if (listMissing)
            *listMissing = true;
        return false;
    }
    // A renewed record needs no insert; only the commit is left.
    if (renewed)
        return commitRecord(c.db);

    QSqlQuery ins(c.db);
    ins.prepare(QStringLiteral("INSERT INTO subscribeList(list_rowid,url,path,title,img)VALUES "
                               "(:list_rowid, :url, :path, :title, :img)"));
    ins.bindValue(QStringLiteral(":list_rowid"), rowId);
    ins.bindValue(QStringLiteral(":url"), url);
    ins.bindValue(QStringLiteral(":path"), path);
    ins.bindValue(QStringLiteral(":title"), title);
    ins.bindValue(QStringLiteral(":img"), png);
    // The query is finished before the rollback so the transaction is ended with no statement
    // still active on it.
    if (!ins.exec()) {
        qWarning() << ins.lastError().text();
        ins.finish();
        c.db.rollback();
        return false;
    }
    ins.finish();
    afterStatement();
    return commitRecord(c.db);
}

bool SubscribeDatabase::commitRecord(QSqlDatabase& db)
{
    // A failed commit is rolled back and reported; the hook runs only after a successful one.
    if (!db.commit()) {
        qWarning() << "subscribe video: commit failed" << db.lastError().text();
        db.rollback();
        return false;
    }
    afterStatement();
    return true;
}

void SubscribeDatabase::refreshList(Youtube_Structure::List* list, bool prune)
{
    if (!list)
        return;
    // The key is built once and serves both the read of the list's own records and the time
    // update.
    const QString key = makeKey(list->extractor, list->id);
    QStringList gone;
    {
        Connection c(this);
        // The marks and what is forgotten come from one state of the file.
        c.db.transaction();
        bool read = true;
        QSet<QString> held;
        held.reserve(list->items.size());
        {
            // A video recorded for any list has been downloaded: lists that
            // share it must not each fetch it. The first item of an address
            // is the one marked, as a scan from the front would find.
            QSqlQuery q(c.db);
            // One prepared query is rebound for each item.
            q.prepare(QStringLiteral("SELECT title, img, path FROM subscribeList WHERE url = :url"));
            for (int i = 0; read && i < list->items.size(); ++i) {
                Youtube_Structure::Item& item = list->items[i];
                // When the list holds an address twice, only its first item is marked.
                if (held.contains(item.url))
                    continue;
                held.insert(item.url);
                q.bindValue(QStringLiteral(":url"), item.url);
                // The first failed read stops the loop and skips the search for forgotten videos.
                read = execLogged(q, "subscribe list refresh failed");
                if (!read || !q.next())
                    continue;
                item.title = q.value(0).toString();
                item.image = QImage::fromData(q.value(1).toByteArray());
                item.note = q.value(2).toString();
                // 2 when the recorded file still exists, 1 when a record exists but the file is
                // gone; items without a record keep their state.
                item.downloadState = QFileInfo::exists(item.note) ? 2 : 1;
            }
        }
        if (read) {
            // Only the list's own records are forgotten when it lets a video go.
            QSqlQuery own(c.db);
            own.prepare(QStringLiteral("SELECT subscribeList.url FROM subscribeList INNER JOIN subscribeLists ON "
                                       "(subscribeLists.extractor_listID = :key AND "
                                       "subscribeList.list_rowid=subscribeLists.rowid)"));
            own.bindValue(QStringLiteral(":key"), key);
            read = execLogged(own, "subscribe list refresh failed");
            while (read && own.next()) {
                const QString url = own.value(0).toString();
                // Addresses this list owns in the file that no item of the list still holds.
                if (!held.contains(url))
                    gone.append(url);
            }
        }
        // The commit ends the read transaction even after a failure; then nothing is pruned and
        // the time is left as it was.
        c.db.commit();
        if (!read)
            return;
    }

    // Pruning runs on a fresh connection once the read transaction has ended, and deletes each
    // address from the whole table.
    if (prune)
        removeVideos(gone);

    // Renewing the time makes a refreshed list come first in loadLists.
    Connection c(this);
    QSqlQuery t(c.db);
    t.prepare(QStringLiteral("UPDATE subscribeLists SET time = :time WHERE extractor_listID = :key"));
    t.bindValue(QStringLiteral(":time"), currentTimeValue());
    t.bindValue(QStringLiteral(":key"), key);
    execLogged(t, "subscribe list time update failed");
}

void SubscribeDatabase::removeVideos(const QStringList& urls)
{
    // An empty list of addresses opens no connection.
    if (urls.isEmpty())
        return;
    Connection c(this);
    // All deletes share one transaction; a failed one is logged and the rest still run before the
    // commit.
    c.db.transaction();
    {
        QSqlQuery q(c.db);
        q.prepare(QStringLiteral("DELETE FROM subscribeList where url = :url"));
        for (const QString& url : urls) {
            q.bindValue(QStringLiteral(":url"), url);
            execLogged(q, "subscribe video delete failed");
        }
    }
    c.db.commit();
}
