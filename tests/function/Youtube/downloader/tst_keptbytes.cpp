// Where a page's addresses cannot tell a row's video, the bytes kept of it
// tell: the launcher (the real one, over Debian's yt-dlp) asks each file
// that could be the row's for the stretch where the row's bytes came from,
// on servers this test runs on 127.0.0.1, and the program takes the first
// that holds the same bytes. The request carries the entry's headers, the
// page's login and the user's cookies to the file's own host alone.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"

#include "function/Youtube/private/Downloader/KeptBytes.h"
#include "Waits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

namespace {

using Verdicts = QVector<KeptBytes::Verdict>;

QByteArray randomBytes(int size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = char(QRandomGenerator::global()->generate() & 0xff);
    return out;
}

// An entry of a look with one format, "137", at address.
QByteArray entryAt(const QString& address, const QString& protocol = QStringLiteral("https"),
                   const QJsonObject& headers = {})
{
    const QJsonObject format{{QStringLiteral("format_id"), QStringLiteral("137")},
                             {QStringLiteral("url"), address},
                             {QStringLiteral("protocol"), protocol},
                             {QStringLiteral("http_headers"), headers}};
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), QStringLiteral("page-1")},
                                     {QStringLiteral("formats"), QJsonArray{format}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

Q_DECLARE_METATYPE(Verdicts)

class TstKeptBytes : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    LocalHttpServer m_server;
    LocalHttpServer m_other;   // another host: "localhost"
    QByteArray m_a;
    QByteArray m_b;

    QString folder(const char* name) const
    {
        const QString path = QDir(m_root.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }

    // A file of what came in folder: the first size bytes of bytes.
    KeptBytes::Kept keep(const QString& folder, const QByteArray& bytes, int size, bool whole)
    {
        const QString file = QDir(folder).filePath(QStringLiteral("temp.f137.mp4"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes.left(size));
        return KeptBytes::Kept{file, QStringLiteral("137"), size, whole};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        m_a = randomBytes(300 * 1024);
        m_b = randomBytes(300 * 1024);
        QVERIFY(m_server.start(true));
        QVERIFY(m_other.start(true));
        const auto served = [](const QByteArray& body, bool ranges) {
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
            r.body = body;
            r.acceptRanges = ranges;
            return r;
        };
        m_server.addRoute(QStringLiteral("/a.mp4"), served(m_a, true));
        m_server.addRoute(QStringLiteral("/b.mp4"), served(m_b, true));
        m_server.addRoute(QStringLiteral("/longer.mp4"), served(m_a + "and more", true));
        m_server.addRoute(QStringLiteral("/shorter.mp4"), served(m_a.left(50 * 1024), true));
        m_server.addRoute(QStringLiteral("/whole-only.mp4"), served(m_a, false));
        LocalHttpServer::Route refused;
        refused.status = 403;
        m_server.addRoute(QStringLiteral("/refused.mp4"), refused);
        m_other.addRoute(QStringLiteral("/a.mp4"), served(m_a, true));
    }

    void cleanup() { EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QString()); }

    // Each entry that could be the row's, in the order asked: the first
    // whose file holds the bytes that came where they came from is the
    // row's; none is, only where every one holds other bytes.
    void firstFileWithTheSameBytes_data()
    {
        QTest::addColumn<int>("kept");           // bytes of the file a.mp4 that came
        QTest::addColumn<bool>("whole");         // ... and they came whole
        QTest::addColumn<QStringList>("could");  // the entries' addresses; "hls:" a list of fragments
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("noneIsIt");

        const int part = 100 * 1024;
        const int all = 300 * 1024;
        QTest::newRow("another file, then its own")
            << part << false << QStringList{"/b.mp4", "/a.mp4"} << 1 << false;
        QTest::newRow("its own first") << part << false << QStringList{"/a.mp4", "/b.mp4"} << 0 << false;
        QTest::newRow("no file of its own") << part << false << QStringList{"/b.mp4"} << -1 << true;
        QTest::newRow("one refuses, another holds other bytes")
            << part << false << QStringList{"/refused.mp4", "/b.mp4"} << -1 << false;
        QTest::newRow("a file that ends before what came")
            << part << false << QStringList{"/shorter.mp4"} << -1 << true;
        QTest::newRow("a server that sends the whole file for a stretch")
            << part << false << QStringList{"/whole-only.mp4"} << 0 << false;
        QTest::newRow("came whole: the same file") << all << true << QStringList{"/a.mp4"} << 0 << false;
        QTest::newRow("came whole: a file that goes on past it")
            << all << true << QStringList{"/longer.mp4"} << -1 << true;
        QTest::newRow("a list of fragments") << part << false << QStringList{"hls:/a.mp4"} << -1 << false;
        // A file that begins as a.mp4 does holds other bytes at its end.
        QTest::newRow("too little came to tell") << 4 * 1024 << false << QStringList{"/a.mp4"} << -1 << false;
    }

    void firstFileWithTheSameBytes()
    {
        QFETCH(int, kept);
        QFETCH(bool, whole);
        QFETCH(QStringList, could);
        QFETCH(int, entry);
        QFETCH(bool, noneIsIt);

        const QString temp = folder("table");
        const KeptBytes::Kept k = keep(temp, m_a, kept, whole);
        QVERIFY(!k.file.isEmpty());
        // As the row lists what it kept: too little tells nothing.
        QVector<KeptBytes::Kept> streams;
        if (k.size >= KeptBytes::kLeast)
            streams << k;
        QVector<QByteArray> entries;
        for (const QString& c : could)
            entries << (c.startsWith(QLatin1String("hls:"))
                            ? entryAt(m_server.url(c.mid(4)).toString(), QStringLiteral("m3u8_native"))
                            : entryAt(m_server.url(c).toString(), QStringLiteral("http")));
        m_server.clearRequests();
        const KeptBytes::Told told = KeptBytes::tell(streams, entries, temp, QString(), {});
        QCOMPARE(told.entry, entry);
        QCOMPARE(told.noneIsIt, noneIsIt);
        // Nothing of what came is written, and the request goes with the run.
        QFile f(k.file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), m_a.left(kept));
        QVERIFY(!QFileInfo::exists(QDir(temp).filePath(KeptBytes::kRequestFile)));
        // Only a stretch at the end of what came is asked, of a plain file.
        for (const LocalHttpServer::Request& r : m_server.requests()) {
            QVERIFY2(!could.contains(QLatin1String("hls:") + r.path), qPrintable(r.path));
            const QByteArray range = r.header("Range");
            QCOMPARE(range, QByteArray("bytes=") + QByteArray::number(qMax(0, kept - int(KeptBytes::kStretch))) + '-'
                                + QByteArray::number(kept - 1));
        }
    }

    // The entry's own headers and the page's login go to the file's host,
    // with the user's cookie of that host from the cookie file; a redirect
    // to another host takes none of them, nor the entry's own Cookie.
    void requestKeepsToItsHost()
    {
        const QByteArray cookie = "kept-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        const QString cookies = QDir(m_root.path()).filePath(QStringLiteral("cookies.txt"));
        QVERIFY(EngineTestEnv::useCookie(cookies, cookie));
        const QString elsewhere = QStringLiteral("http://localhost:%1/a.mp4").arg(m_other.port());
        m_server.addRedirect(QStringLiteral("/moved.mp4"), elsewhere);
        const QString temp = folder("hosts");
        const KeptBytes::Kept k = keep(temp, m_a, 100 * 1024, false);
        const QJsonObject headers{{QStringLiteral("X-Entry"), QStringLiteral("its own")},
                                  {QStringLiteral("Cookie"), QStringLiteral("session=from-the-entry")}};
        QUrl page = m_server.url(QStringLiteral("/page.html"));
        page.setUserInfo(QStringLiteral("ann:s3cret"));
        m_server.clearRequests();
        m_other.clearRequests();
        const KeptBytes::Told told = KeptBytes::tell(
            {k}, {entryAt(m_server.url(QStringLiteral("/moved.mp4")).toString(), QStringLiteral("http"), headers)},
            temp, page.toString(), {});
        QCOMPARE(told.entry, 0);

        QCOMPARE(m_server.requestCount(QStringLiteral("/moved.mp4")), 1);
        const LocalHttpServer::Request own = m_server.lastRequest(QStringLiteral("/moved.mp4"));
        QCOMPARE(own.header("X-Entry"), QByteArray("its own"));
        QCOMPARE(own.header("Authorization"), QByteArray("Basic ") + QByteArray("ann:s3cret").toBase64());
        QVERIFY2(own.header("Cookie").contains(cookie) && !own.header("Cookie").contains("from-the-entry"),
                 own.header("Cookie").constData());
        QCOMPARE(m_other.requestCount(QStringLiteral("/a.mp4")), 1);
        const LocalHttpServer::Request there = m_other.lastRequest(QStringLiteral("/a.mp4"));
        QVERIFY(!there.header("Range").isEmpty());
        for (const QByteArray& name : {QByteArray("X-Entry"), QByteArray("Authorization"), QByteArray("Cookie")})
            QVERIFY2(there.header(name).isEmpty(), name.constData());
    }

    // What the launcher says is read from its own lines only; an entry it
    // was not asked of stays untold.
    void verdictsFromTheLaunchersLines()
    {
        const QByteArray out = "tw1 b 1 differs\n"
                               "b 0 same\n"
                               "tw2 b 0 same\n"
                               "tw1 b 2 same\n"
                               "tw1 b 0 same\n";
        const Verdicts verdicts = KeptBytes::verdictsOf(out, QStringLiteral("tw1"), {true, false, false});
        QCOMPARE(verdicts, (Verdicts{KeptBytes::Verdict::Untold, KeptBytes::Verdict::Differs, KeptBytes::Verdict::Same}));
    }

    void decideFromTheVerdicts_data()
    {
        using V = KeptBytes::Verdict;
        QTest::addColumn<Verdicts>("verdicts");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("noneIsIt");
        QTest::newRow("nothing asked") << Verdicts{} << -1 << false;
        QTest::newRow("the first the same of two") << Verdicts{V::Differs, V::Same, V::Same} << 1 << false;
        QTest::newRow("every one other bytes") << Verdicts{V::Differs, V::Differs} << -1 << true;
        QTest::newRow("one not to be told") << Verdicts{V::Differs, V::Untold} << -1 << false;
    }

    void decideFromTheVerdicts()
    {
        QFETCH(Verdicts, verdicts);
        QFETCH(int, entry);
        QFETCH(bool, noneIsIt);
        const KeptBytes::Told told = KeptBytes::decide(verdicts);
        QCOMPARE(told.entry, entry);
        QCOMPARE(told.noneIsIt, noneIsIt);
    }
};

QTEST_GUILESS_MAIN(TstKeptBytes)
#include "tst_keptbytes.moc"
