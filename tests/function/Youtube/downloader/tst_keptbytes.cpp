// Where a page's addresses cannot tell a row's video, the bytes kept of it
// tell: the launcher (the real one, over Debian's yt-dlp) asks each file
// that could be the row's for its length, once for all the rows a look
// serves, and only the few of the length the row's first transfer was
// told for the stretch where the row's bytes came from, on servers this
// test runs on 127.0.0.1; the program takes the first file that is shown
// the same (length, validators, bytes). An answer that is not the file
// tells nothing. The requests carry the entry's headers, the page's login
// and the user's cookies to the file's own host alone.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"

#include "function/Youtube/private/Downloader/KeptBytes.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"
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
    // Files of many lengths, at "/many/<n>.mp4": a look of many videos.
    static constexpr int kMany = 24;

    QString folder(const char* name) const
    {
        const QString path = QDir(m_root.path()).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path;
    }

    // A file of what came in folder: the first size bytes of bytes, whose
    // first transfer was told their whole length and type (and etag).
    KeptBytes::Kept keep(const QString& folder, const QByteArray& bytes, int size, bool whole,
                         const QString& etag = QString())
    {
        const QString file = QDir(folder).filePath(QStringLiteral("temp.f137.mp4"));
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes.left(size));
        KeptBytes::Kept k{file, QStringLiteral("137"), size, whole, {}};
        k.origin.length = bytes.size();
        k.origin.type = QStringLiteral("video/mp4");
        k.origin.etag = etag;
        return k;
    }

    static bool lengthAsked(const LocalHttpServer::Request& r) { return r.header("Range") == "bytes=0-0"; }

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
        // A preview cut from a.mp4: the same bytes up to where it ends.
        m_server.addRoute(QStringLiteral("/cut.mp4"), served(m_a.left(200 * 1024), true));
        LocalHttpServer::Route tagged = served(m_a, true);
        tagged.headers.append(LocalHttpServer::Header("ETag", "\"b-2\""));
        m_server.addRoute(QStringLiteral("/tagged.mp4"), tagged);
        LocalHttpServer::Route refused;
        refused.status = 403;
        m_server.addRoute(QStringLiteral("/refused.mp4"), refused);
        // A site's page saying the file is not there, as a 200.
        LocalHttpServer::Route page;
        page.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
        page.body = QByteArray("<html><body>not here</body></html>").repeated(64);
        page.acceptRanges = true;
        m_server.addRoute(QStringLiteral("/error-page.mp4"), page);
        LocalHttpServer::Route silent;
        silent.stallBeforeHead = true;
        m_server.addRoute(QStringLiteral("/silent.mp4"), silent);
        m_other.addRoute(QStringLiteral("/a.mp4"), served(m_a, true));
        for (int n = 0; n < kMany; ++n)
            m_server.addRoute(QStringLiteral("/many/%1.mp4").arg(n), served(m_a.left(100 * 1024 + 1000 * n), true));
        m_server.addRoute(QStringLiteral("/many/a.mp4"), served(m_a, true));
    }

    void cleanup() { EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QString()); }

    // Each entry that could be the row's, in the order asked: the first
    // whose file holds the bytes that came where they came from is the
    // row's; none is, only where every one holds other bytes.
    void firstFileWithTheSameBytes_data()
    {
        QTest::addColumn<int>("kept");           // bytes of the file a.mp4 that came
        QTest::addColumn<bool>("whole");         // ... and they came whole
        QTest::addColumn<QString>("origin");     // what its first transfer was told: "" length and type, "etag" with
                                                 // an ETag, "none" nothing
        QTest::addColumn<QStringList>("could");  // the entries' addresses; "hls:" a list of fragments
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("noneIsIt");

        const int part = 100 * 1024;
        const int all = 300 * 1024;
        QTest::newRow("another file, then its own")
            << part << false << "" << QStringList{"/b.mp4", "/a.mp4"} << 1 << false;
        QTest::newRow("its own first") << part << false << "" << QStringList{"/a.mp4", "/b.mp4"} << 0 << false;
        QTest::newRow("no file of its own") << part << false << "" << QStringList{"/b.mp4"} << -1 << true;
        QTest::newRow("one refuses, another holds other bytes")
            << part << false << "" << QStringList{"/refused.mp4", "/b.mp4"} << -1 << false;
        QTest::newRow("a file that ends before what came")
            << part << false << "" << QStringList{"/shorter.mp4"} << -1 << true;
        QTest::newRow("a server that sends the whole file for a stretch")
            << part << false << "" << QStringList{"/whole-only.mp4"} << 0 << false;
        QTest::newRow("came whole: the same file") << all << true << "" << QStringList{"/a.mp4"} << 0 << false;
        QTest::newRow("came whole: a file that goes on past it")
            << all << true << "" << QStringList{"/longer.mp4"} << -1 << true;
        QTest::newRow("a list of fragments") << part << false << "" << QStringList{"hls:/a.mp4"} << -1 << false;
        // A file that begins as a.mp4 does holds other bytes at its end.
        QTest::newRow("too little came to tell") << 4 * 1024 << false << "" << QStringList{"/a.mp4"} << -1 << false;
        // Equal where the part ends is not the same file: a preview cut from
        // the video holds its first seconds byte for byte.
        QTest::newRow("a cut of it, equal where the part ends, then its own")
            << part << false << "" << QStringList{"/cut.mp4", "/a.mp4"} << 1 << false;
        QTest::newRow("a cut of it, equal where the part ends") << part << false << "" << QStringList{"/cut.mp4"} << -1
                                                              << true;
        QTest::newRow("the same bytes under another validator")
            << part << false << "etag" << QStringList{"/tagged.mp4"} << -1 << true;
        QTest::newRow("no length told to its first transfer")
            << part << false << "none" << QStringList{"/a.mp4"} << -1 << false;
        // A page of the site's is no answer of the file, whatever it holds.
        QTest::newRow("an error page served as the file")
            << part << false << "" << QStringList{"/error-page.mp4", "/b.mp4"} << -1 << false;
    }

    void firstFileWithTheSameBytes()
    {
        QFETCH(int, kept);
        QFETCH(bool, whole);
        QFETCH(QString, origin);
        QFETCH(QStringList, could);
        QFETCH(int, entry);
        QFETCH(bool, noneIsIt);

        const QString temp = folder("table");
        KeptBytes::Kept k = keep(temp, m_a, kept, whole, origin == QLatin1String("etag") ? "\"a-1\"" : QString());
        QVERIFY(!k.file.isEmpty());
        if (origin == QLatin1String("none"))
            k.origin = StreamMarks::Origin();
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
        // Of a plain file, its length once, and a stretch at the end of
        // what came only of one whose length is the part's.
        QSet<QString> lengths;
        for (const LocalHttpServer::Request& r : m_server.requests()) {
            QVERIFY2(!could.contains(QLatin1String("hls:") + r.path), qPrintable(r.path));
            if (lengthAsked(r)) {
                QVERIFY2(!lengths.contains(r.path), qPrintable(r.path));
                lengths.insert(r.path);
                continue;
            }
            QVERIFY2(r.path == QLatin1String("/a.mp4") || r.path == QLatin1String("/b.mp4")
                         || r.path == QLatin1String("/whole-only.mp4") || r.path == QLatin1String("/tagged.mp4"),
                     qPrintable(r.path));
            QCOMPARE(r.header("Range"), QByteArray("bytes=") + QByteArray::number(qMax(0, kept - int(KeptBytes::kStretch)))
                                            + '-' + QByteArray::number(kept - 1));
        }
    }

    // A look of many videos: each file is asked once for its length, for
    // all the rows the look serves, and a stretch only of those of a part's
    // own length (a few at most), so the check costs what a look costs,
    // not rows times the page.
    void eachFileAskedOnceForItsLength()
    {
        const QString temp = folder("many");
        QVector<QByteArray> entries;
        for (int n = 0; n < kMany; ++n)
            entries << entryAt(m_server.url(QStringLiteral("/many/%1.mp4").arg(n)).toString(), QStringLiteral("http"));
        entries.insert(kMany / 2, entryAt(m_server.url(QStringLiteral("/many/a.mp4")).toString(), QStringLiteral("http")));
        m_server.clearRequests();
        KeptBytes::Lengths lengths;
        // Two rows of the look, one of a.mp4 and one of the 5th file.
        const KeptBytes::Kept a = keep(temp, m_a, 100 * 1024, false);
        QCOMPARE(KeptBytes::tell({a}, entries, lengths, temp, QString(), {}).entry, kMany / 2);
        const QString other = folder("many-other");
        KeptBytes::Kept fifth = keep(other, m_a.left(100 * 1024 + 5000), 60 * 1024, false);
        QCOMPARE(KeptBytes::tell({fifth}, entries, lengths, other, QString(), {}).entry, 5);
        QCOMPARE(lengths.asked(), kMany + 1);
        int lengthAsks = 0, stretches = 0;
        qint64 stretchBytes = 0;
        for (const LocalHttpServer::Request& r : m_server.requests()) {
            if (lengthAsked(r)) {
                ++lengthAsks;
                continue;
            }
            ++stretches;
            const QList<QByteArray> bounds = r.header("Range").mid(6).split('-');
            stretchBytes += bounds.value(1).toLongLong() - bounds.value(0).toLongLong() + 1;
        }
        QCOMPARE(lengthAsks, kMany + 1);
        QCOMPARE(stretches, 2);
        QVERIFY2(stretchBytes <= 2 * KeptBytes::kStretchesInAll, qPrintable(QString::number(stretchBytes)));
    }

    // A file whose server never answers cannot tell; the others still do,
    // and the check ends, in the launcher's own time.
    void fileThatNeverAnswersCannotTell()
    {
        const QString temp = folder("silent");
        const KeptBytes::Kept k = keep(temp, m_a, 100 * 1024, false);
        const QVector<QByteArray> entries{
            entryAt(m_server.url(QStringLiteral("/silent.mp4")).toString(), QStringLiteral("http")),
            entryAt(m_server.url(QStringLiteral("/a.mp4")).toString(), QStringLiteral("http"))};
        const KeptBytes::Told told = KeptBytes::tell({k}, entries, temp, QString(), {});
        QCOMPARE(told.entry, 1);
        QCOMPARE(told.noneIsIt, false);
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

        // Its length, then a stretch of it.
        QCOMPARE(m_server.requestCount(QStringLiteral("/moved.mp4")), 2);
        for (const LocalHttpServer::Request& own : m_server.requests()) {
            QCOMPARE(own.header("X-Entry"), QByteArray("its own"));
            QCOMPARE(own.header("Authorization"), QByteArray("Basic ") + QByteArray("ann:s3cret").toBase64());
            QVERIFY2(own.header("Cookie").contains(cookie) && !own.header("Cookie").contains("from-the-entry"),
                     own.header("Cookie").constData());
        }
        QCOMPARE(m_other.requestCount(QStringLiteral("/a.mp4")), 2);
        for (const LocalHttpServer::Request& there : m_other.requests()) {
            QVERIFY(!there.header("Range").isEmpty());
            for (const QByteArray& name : {QByteArray("X-Entry"), QByteArray("Authorization"), QByteArray("Cookie")})
                QVERIFY2(there.header(name).isEmpty(), name.constData());
        }
    }

    // What the launcher says is read from its own lines only, each ask's
    // first; an ask it did not get to has no words.
    void answersFromTheLaunchersLines()
    {
        const QByteArray out = "tw1 a 1 differs\n"
                               "a 0 same\n"
                               "tw2 a 0 same\n"
                               "tw1 a 2 told 300 %22a%22 - video%2Fmp4\n"
                               "tw1 a 1 same\n"
                               "tw1 a 7 same\n";
        const QVector<QList<QByteArray>> words = KeptBytes::answersOf(out, QStringLiteral("tw1"), 4);
        QCOMPARE(words.size(), 4);
        QCOMPARE(words.at(0), QList<QByteArray>());
        QCOMPARE(words.at(1), QList<QByteArray>{"differs"});
        QCOMPARE(words.at(2), (QList<QByteArray>{"told", "300", "%22a%22", "-", "video%2Fmp4"}));
        QCOMPARE(words.at(3), QList<QByteArray>());
    }

    // What a file says of itself against what a stream's first transfer
    // was told: only another length or validator is another file; an
    // answer of another type, or none, tells nothing.
    void fileAgainstTheOriginKept_data()
    {
        QTest::addColumn<qint64>("keptLength");    // -1: not told
        QTest::addColumn<QString>("keptTag");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("verdict");
        using V = KeptBytes::Verdict;
        QTest::newRow("as told") << qint64(500) << "" << qint64(500) << "" << "video/mp4" << int(V::Same);
        QTest::newRow("another length") << qint64(500) << "" << qint64(501) << "" << "video/mp4" << int(V::Differs);
        QTest::newRow("another strong validator") << qint64(500) << "\"a\"" << qint64(500) << "\"b\"" << "video/mp4"
                                                  << int(V::Differs);
        QTest::newRow("a weak validator") << qint64(500) << "W/\"a\"" << qint64(500) << "W/\"b\"" << "video/mp4"
                                          << int(V::Same);
        QTest::newRow("a page, of another length") << qint64(500) << "" << qint64(90) << "" << "text/html; charset=utf-8"
                                                   << int(V::Untold);
        QTest::newRow("no length told at first") << qint64(-1) << "" << qint64(500) << "" << "video/mp4" << int(V::Untold);
    }

    void fileAgainstTheOriginKept()
    {
        QFETCH(qint64, keptLength);
        QFETCH(QString, keptTag);
        QFETCH(qint64, length);
        QFETCH(QString, tag);
        QFETCH(QString, type);
        QFETCH(int, verdict);
        StreamMarks::Origin kept;
        kept.length = keptLength;
        kept.etag = keptTag;
        kept.type = QStringLiteral("video/mp4");
        KeptBytes::Answer answer;
        answer.told = true;
        answer.origin.length = length;
        answer.origin.etag = tag;
        answer.origin.type = type;
        QCOMPARE(int(KeptBytes::against(kept, answer)), verdict);
    }

    // A cut back is known while the part it left is gone on from, and
    // forgotten once the file is fetched anew from its first byte: a resume
    // of the new file that does not read is cut back again, not taken for
    // the second failure of the old one's.
    void cutBackKnownUntilAFreshTransfer()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = QStringLiteral("clip.f1.mp4");
        QVERIFY(StreamMarks::cutBack(dir.path(), name, 4096));
        QCOMPARE(StreamMarks::read(dir.path(), name).cutBackAt, qint64(4096));
        QVERIFY(StreamMarks::fetching(dir.path(), name, false));
        QCOMPARE(StreamMarks::read(dir.path(), name).cutBackAt, qint64(4096));
        StreamMarks::Origin told;
        told.length = 90000;
        QVERIFY(StreamMarks::origin(dir.path(), name, told));
        const StreamMarks::Mark mark = StreamMarks::read(dir.path(), name);
        QCOMPARE(mark.cutBackAt, qint64(-1));
        QCOMPARE(mark.origin.length, qint64(90000));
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
