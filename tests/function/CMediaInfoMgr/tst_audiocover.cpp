/*
 * Tests the cover download of CGetAudioCloudMetaData against a local HTTP server, using a settings
 * store in a temporary directory whose "temp/image" folder receives the saved covers. Covers are
 * fetched either through feed(), which serves a JSON album reply and hands the finished reply to
 * replyFinished so the object picks an image address itself, or by calling fetchCover directly
 * with an address. init() clears the server's routes and request log and empties the image folder
 * before each test, so each check on request counts or files sees only that test's effects. The
 * cases cover which image size is chosen, the name a cover is saved under, reuse of an existing
 * file, and failures that must leave the folder empty.
 */
#include "function/CMediaInfoMgr/private/caudiocloundmetadata.h"
#include "shell/SettingsStore.h"

#include "LocalHttpServer.h"
#include "Waits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Route = LocalHttpServer::Route;

namespace {

// Encodes an 8x8 red image as PNG in memory so the served covers are real image data;
// coverIsSavedOnceUnderItsName compares a saved file against a second call, so two calls must
// yield identical bytes.
QByteArray pngBytes()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Builds {"album":{"image":[{"#text": address, "size": size}, ...]}} with one entry per pair, in
// list order; an empty list gives an empty "image" array.
QByteArray albumReply(const QList<QPair<QString, QString>>& images)
{
    QJsonArray arr;
    for (const auto& i : images)
        arr.append(QJsonObject{{"#text", i.first}, {"size", i.second}});
    return QJsonDocument(QJsonObject{{"album", QJsonObject{{"image", arr}}}}).toJson();
}

} // namespace

class TestAudioCover : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void chosenAddress_data();
    void chosenAddress();
    void coverIsSavedOnceUnderItsName();
    void nothingIsWritten_data();
    void nothingIsWritten();
    void selfSignedServerSavesNothing();
    void endlessBodyIsCutNearTheLimit();

private:
    // Hands the service's reply to the object, as the request side would.
    void feed(CGetAudioCloudMetaData& meta, const QByteArray& json);
    // The folder path is stored in the store's own form and converted back with fromStoredPath
    // each time it is read.
    QString imageFolder() const { return SettingsStore::fromStoredPath(m_store->value("temp/image")); }

    // Root of the settings store and, in the TLS test, the place where the certificate is
    // generated.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    // One server shared by every test, started once; init() resets its routes and request log
    // between tests.
    LocalHttpServer m_server;
};

void TestAudioCover::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Rooting the store in the temporary directory puts the image folder under it, which
    // initTestCase then checks exists.
    m_store.reset(new SettingsStore(m_dir.path()));
    QVERIFY(QDir(imageFolder()).exists());
    QVERIFY(m_server.start(true));
}

void TestAudioCover::init()
{
    // Clearing the request log makes requestCount report only this test's fetches, and deleting
    // every file lets the failure tests demand an empty folder.
    m_server.clearRoutes();
    m_server.clearRequests();
    QDir folder(imageFolder());
    for (const QString& f : folder.entryList(QDir::Files))
        folder.remove(f);
}

// The JSON is fetched with a local manager and waited for through the spy, so replyFinished gets a
// reply that has already finished; the reply is deleted right after, so the object can use it only
// during that call.
void TestAudioCover::feed(CGetAudioCloudMetaData& meta, const QByteArray& json)
{
    m_server.addFile("/album.json", json, "application/json");
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(m_server.url("/album.json")));
    QSignalSpy done(reply, &QNetworkReply::finished);
    QVERIFY(done.wait(Waits::ms(20000)));
    meta.replyFinished(reply);
    delete reply;
}

// Row 1 puts "large" before "extralarge" and expects "/l.png", so large wins even when a later
// entry exists; row 2's large entry has an empty address, so the last non-empty one, "/m.png", is
// chosen.
void TestAudioCover::chosenAddress_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fetched");   // empty: nothing fetched, cover null
    QTest::newRow("large before others") << albumReply({{"/s.png", "small"}, {"/l.png", "large"}, {"/x.png", "extralarge"}})
                                         << "/l.png";
    QTest::newRow("no large: last non-empty") << albumReply({{"/s.png", "small"}, {"/m.png", "medium"}, {"", "large"}})
                                              << "/m.png";
    QTest::newRow("image not an array") << QByteArray(R"({"album":{"image":"x"}})") << QString();
    QTest::newRow("empty array") << albumReply({}) << QString();
}

void TestAudioCover::chosenAddress()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fetched);
    const QByteArray png = pngBytes();
    // All four images are served, so only the choice of address, not availability, decides which
    // one is requested.
    for (const char* p : {"/s.png", "/m.png", "/l.png", "/x.png"})
        m_server.addFile(p, png, "image/png");
    // Addresses in the reply are relative to the test server.
    json.replace("\"/", ("\"" + m_server.baseUrl().toString() + "/").toUtf8());

    // After the rewrite each "/x.png" address becomes the server's base URL plus "/x.png"; an
    // empty "#text" has no "\"/" to match and stays empty.
    CGetAudioCloudMetaData meta(m_store.get());
    meta.setTimeoutMs(20000);
    feed(meta, json);
    if (fetched.isEmpty()) {
        QVERIFY(meta.metaData().coverImage.isNull());
        QVERIFY(meta.metaData().coverPath.isEmpty());
        // In the null cases neither of the candidates that a valid list would yield may have been
        // requested.
        QCOMPARE(m_server.requestCount("/l.png") + m_server.requestCount("/m.png"), 0);
    } else {
        QCOMPARE(m_server.requestCount(fetched), 1);
        // The saved path is the folder plus the address's file name, for example the folder plus
        // "/l.png".
        QCOMPARE(meta.metaData().coverPath, imageFolder() + fetched);
        QVERIFY(QFile::exists(imageFolder() + fetched));
    }
}

void TestAudioCover::coverIsSavedOnceUnderItsName()
{
    m_server.addFile("/covers/c.png", pngBytes(), "image/png");
    CGetAudioCloudMetaData meta(m_store.get());
    // The query is part of the saved name.
    const QString address = m_server.url("/covers/c.png?v=2").toString();
    meta.fetchCover(address);
    // For ".../covers/c.png?v=2" the "/covers" directory is dropped and the query is kept, giving
    // "<folder>/c.png?v=2".
    const QString path = imageFolder() + "/c.png?v=2";
    QCOMPARE(meta.metaData().coverPath, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), pngBytes());
    f.close();

    // An existing file of that name is used, not rewritten.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    // A fresh object holds no state from the first fetch, so only the file on disk can lead it to
    // the same path.
    CGetAudioCloudMetaData other(m_store.get());
    other.fetchCover(address);
    QCOMPARE(other.metaData().coverPath, path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
}

// Server failures plus addresses whose name (".." or empty) or form (file URL, bare local path)
// must be refused.
void TestAudioCover::nothingIsWritten_data()
{
    QTest::addColumn<QString>("address");    // relative: on the test server
    QTest::newRow("404") << "/missing.png";
    QTest::newRow("stall") << "/stall.png";
    QTest::newRow("oversized body") << "/huge.png";
    QTest::newRow("dot-dot name") << "/covers/..";
    QTest::newRow("empty name") << "/covers/";
    QTest::newRow("file address") << "file:///etc/hostname";
    QTest::newRow("plain path") << "/etc/hostname";
}

void TestAudioCover::nothingIsWritten()
{
    QFETCH(QString, address);
    Route missing;
    missing.status = 404;
    m_server.addRoute("/missing.png", missing);
    Route stall;
    stall.stallBeforeHead = true;
    m_server.addRoute("/stall.png", stall);
    Route huge;
    // 21 MiB, that is 22,020,096 bytes, which the object must refuse.
    huge.generatedBodySize = 21LL * 1024 * 1024;
    m_server.addRoute("/huge.png", huge);

    // Server paths such as "/stall.png" become full server URLs; "/etc/hostname" is exempted so it
    // reaches fetchCover as a bare path, and the file URL already carries its scheme.
    if (address.startsWith("/") && !address.startsWith("/etc"))
        address = m_server.url(address).toString();
    CGetAudioCloudMetaData meta(m_store.get());
    // The stalled route never sends headers, so only the 500 ms timeout ends that fetch, keeping
    // the row short.
    meta.setTimeoutMs(address.contains("stall") ? 500 : 20000);
    meta.fetchCover(address);
    QVERIFY(meta.metaData().coverPath.isEmpty());
    // init() emptied the folder, so any file here was written by the failed fetch.
    QVERIFY(QDir(imageFolder()).entryList(QDir::Files).isEmpty());
}

void TestAudioCover::selfSignedServerSavesNothing()
{
    QByteArray cert, key;
    // The certificate is generated into the temporary directory; without openssl the test is
    // skipped, not failed.
    if (!LocalHttpServer::makeSelfSignedCertificate(m_dir.path(), &cert, &key))
        QSKIP("openssl is missing");
    LocalHttpServer tls;
    QVERIFY(tls.startTls(cert, key, true));
    tls.addFile("/c.png", pngBytes(), "image/png");
    CGetAudioCloudMetaData meta(m_store.get());
    meta.fetchCover(tls.url("/c.png").toString());
    QVERIFY(meta.metaData().coverPath.isEmpty());
    QVERIFY(QDir(imageFolder()).entryList(QDir::Files).isEmpty());
}

void TestAudioCover::endlessBodyIsCutNearTheLimit()
{
    // No length announced and no end: only counting the body as it comes
    // stops it, and reading no faster than it is counted keeps the rest of
    // it on the server's side.
    Route endless;
    // A 4 GiB body with no Content-Length offers far more than any cover could use.
    endless.generatedBodySize = 4LL * 1024 * 1024 * 1024;
    endless.sendContentLength = false;
    m_server.addRoute("/endless.png", endless);
    // The server's sent-byte counter accumulates across tests, so only the difference from this
    // snapshot belongs to this fetch.
    const qint64 before = m_server.bodyBytesSent();
    CGetAudioCloudMetaData meta(m_store.get());
    meta.setTimeoutMs(60000);
    meta.fetchCover(m_server.url("/endless.png").toString());
    QVERIFY(meta.metaData().coverPath.isEmpty());
    QVERIFY(QDir(imageFolder()).entryList(QDir::Files).isEmpty());
    const qint64 sent = m_server.bodyBytesSent() - before;
    // The bound is 36 MiB, that is 37,748,736 bytes, far below the 4 GiB offered, so a client that
    // drained the body would fail; the message reports the actual count.
    QVERIFY2(sent < 36LL * 1024 * 1024, qPrintable(QString("%1 bytes sent").arg(sent)));
}

QTEST_GUILESS_MAIN(TestAudioCover)
#include "tst_audiocover.moc"
