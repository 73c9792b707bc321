// A subscribed list's downloads across every way out and back in, tried as
// a new user would: the whole program (its own main with the driver linked
// in) on a disk whose every sync is 400 ms slower, an RSS list of four
// one-second videos this test makes and serves on 127.0.0.1, analysed in
// the URL window, subscribed, its rows started with "download all". Two of
// the videos come slowly, so that the program can be ended while they are
// under way and the other two are delivered. After the end (kill -9 during
// the downloads or right after they finish, SIGTERM, close + "Yes"), a
// start: the list's check in the URL window ("Download Full Playlist"),
// then "download all". Each video is then in the list's folder once, the
// list's record holds each once with its file, and nothing delivered
// before the end was fetched again. The same list, its videos all served
// fast, ended as soon as a step in place (the title information) has
// written a row's file anew: no stream that came whole before the end is
// asked of the server again below its end.
//
// Two lists that share videos (A: videos 0-3, B: videos 2-5), both
// subscribed in the URL window and each checked twice in one run: a check
// of either list fetches no video that the other has, and each video has
// one record, naming its latest file.

#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "ServedRequests.h"
#include "StoredDownloads.h"
#include "XvfbMain.h"

#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kVideos = 4;
constexpr int kSlowSyncMs = 400;
// The slow videos take this long at least, so that the way out comes while
// they are under way and the fast ones are delivered.
constexpr int kSlowVideoSeconds = 25;
const int kWaitMs = DriverProgram::kWaitMs;

const char* const kTitles[kVideos] = {"Clip one", "Clip two", "Clip three", "Clip four"};
const char kListTitle[] = "Local feed";

enum class WayOut { Kill, Terminate, CloseAndYes };

// One fresh home of the program.
class Home : public ProgramHome
{
public:
    Home() : ProgramHome("listrestart") {}

    QString listFolder() const { return QDir(output()).filePath(QLatin1String(kListTitle)); }

    // The program with every sync slowed down, unless told otherwise.
    QProcessEnvironment environment(const QUrl& serviceBase, bool slowSyncs = true) const
    {
        QProcessEnvironment env = ProgramHome::environment(serviceBase);
        if (!slowSyncs)
            return env;
        const QString before = env.value(QStringLiteral("LD_PRELOAD"));
        env.insert(QStringLiteral("LD_PRELOAD"),
                   QStringLiteral(TW_SLOWSYNC_LIB) + (before.isEmpty() ? QString() : QLatin1Char(' ') + before));
        env.insert(QStringLiteral("TW_SLOWSYNC_MS"), QString::number(kSlowSyncMs));
        return env;
    }

    // Every file of the output folder but what temp folders hold.
    QStringList deliveredFiles() const
    {
        QStringList files;
        QDirIterator it(output(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!QDir(output()).relativeFilePath(f).contains(QLatin1String("temp_")))
                files << f;
        }
        files.sort();
        return files;
    }

    // "<page> <file>" of each video the subscription database holds (yt-dlp
    // gives the entries of a feed their page with a fragment of its own).
    QStringList records() const
    {
        QStringList out;
        for (const QString& r : query(QStringLiteral("SELECT url || char(10) || path FROM subscribeList")))
            out << QUrl(r.section(QLatin1Char('\n'), 0, 0)).adjusted(QUrl::RemoveFragment).toString() + QLatin1Char(' ')
                       + r.section(QLatin1Char('\n'), 1);
        return out;
    }

    // The subscribed lists' addresses.
    QStringList lists() const { return query(QStringLiteral("SELECT url FROM subscribeLists")); }

private:
    QStringList query(const QString& sql) const
    {
        QStringList out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_records"));
            db.setDatabaseName(engineFolder() + QStringLiteral("/SubscribeLists.db"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql))
                    while (q.next())
                        out << q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_records"));
        return out;
    }
};

// Of each listed row, by its title: what its temp folder holds as
// "temp.mp4" against the clip served (none, part of it, all of it, or
// the clip written anew by a step after the download).
enum class Kept { None, Part, Whole, Rewritten };

QMap<QString, Kept> keptStreams(const QString& listPath, const QByteArray& clip)
{
    QMap<QString, Kept> kept;
    for (const QJsonValue& v : StoredDownloads::entries(listPath)) {
        const QJsonObject o = v.toObject();
        QFile f(QDir(o.value(QStringLiteral("tempFilePath")).toString()).filePath(QStringLiteral("temp.mp4")));
        Kept k = Kept::None;
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            k = data == clip ? Kept::Whole : clip.startsWith(data) ? Kept::Part : Kept::Rewritten;
            if (data.isEmpty())
                k = Kept::None;
        }
        kept.insert(o.value(QStringLiteral("title")).toString(), k);
    }
    return kept;
}

// A step after the download has written a row's file anew in a temp folder
// of folder.
bool anyRewritten(const QString& folder, const QByteArray& clip)
{
    QDirIterator it(folder, {QStringLiteral("temp.mp4")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = f.readAll();
        if (!data.isEmpty() && !clip.startsWith(data))
            return true;
    }
    return false;
}

// The files of video i in folder (yt-dlp numbers a page's video in its
// title: "Clip one (1).mp4").
QStringList filesOf(const QString& folder, int i)
{
    return QDir(folder).entryList({QLatin1String(kTitles[i]) + QStringLiteral(" (*).mp4")}, QDir::Files);
}

} // namespace

class TstListAcrossRestartE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;
    int m_case = 0;
    QStringList m_failedWindows;

    QString url(const QString& path) const { return m_site.server.url(path).toString(); }

    // The pages, the videos and the list of one case, under a prefix of its
    // own; the slow videos are served at a rate that makes them last.
    QString serveList(const QString& prefix, bool slow)
    {
        QString items;
        for (int i = 0; i < kVideos; ++i) {
            const QString page = QStringLiteral("%1/page%2.html").arg(prefix).arg(i + 1);
            const QString video = QStringLiteral("%1/v%2.mp4").arg(prefix).arg(i + 1);
            m_site.server.addFile(page,
                             QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body><video controls>"
                                            "<source src=\"%2\" type=\"video/mp4\"></video></body></html>")
                                 .arg(QLatin1String(kTitles[i]), url(video))
                                 .toUtf8(),
                             "text/html");
            serveVideo(video, slow && i >= 2);
            items += QStringLiteral("<item><title>%1</title><link>%2</link><guid>%2</guid></item>")
                         .arg(QLatin1String(kTitles[i]), url(page));
        }
        const QString feed = prefix + QStringLiteral("/feed.xml");
        m_site.server.addFile(feed,
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                                        "<title>%1</title><link>%2</link><description>four clips</description>%3"
                                        "</channel></rss>\n")
                             .arg(QLatin1String(kListTitle), url(QStringLiteral("/")), items)
                             .toUtf8(),
                         "application/rss+xml");
        return url(feed);
    }

    void serveVideo(const QString& path, bool slow)
    {
        LocalHttpServer::Route r;
        r.body = m_site.clip;
        r.acceptRanges = true;
        r.bytesPerSecond = slow ? qMax<qint64>(1, m_site.clip.size() / kSlowVideoSeconds) : 0;
        r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_site.server.addRoute(path, r);
    }

    int videoRequests(const QString& prefix, int i) const
    {
        return m_site.server.requestCount(QStringLiteral("%1/v%2.mp4").arg(prefix).arg(i + 1));
    }

    // The URL window: the list pasted and analysed, subscribed when asked,
    // and every video it offers taken ("Download Full Playlist").
    void checkList(DriverProgram& p, const Home& home, const QString& feed, bool subscribe)
    {
        QCOMPARE(p.ask(QStringLiteral("clipboard ") + feed), QStringLiteral("ok"));
        QCOMPARE(p.ask(QStringLiteral("click menuBtn_addVideo")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("prop true")));
        QCOMPARE(p.ask(QStringLiteral("click btn_paste")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_doneAll visible"), QStringLiteral("prop true")));
        QVERIFY(p.waitFor(QStringLiteral("prop btnAnalyseOrStop checked"), QStringLiteral("prop false")));
        QVERIFY(p.waitFor(QStringLiteral("prop btnSubscribe visible"), QStringLiteral("prop true")));
        if (subscribe) {
            QCOMPARE(p.ask(QStringLiteral("click btnSubscribe")), QStringLiteral("ok"));
            QVERIFY(QTest::qWaitFor([&] { return home.lists().contains(feed); }, kWaitMs));
        }
        QCOMPARE(p.ask(QStringLiteral("click btn_doneAll")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("missing")));
    }

    // The URL window: the list pasted, analysed and subscribed, and the
    // window closed without a download.
    void subscribeOnly(DriverProgram& p, const Home& home, const QString& feed)
    {
        QCOMPARE(p.ask(QStringLiteral("clipboard ") + feed), QStringLiteral("ok"));
        QCOMPARE(p.ask(QStringLiteral("click menuBtn_addVideo")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("prop true")));
        QCOMPARE(p.ask(QStringLiteral("click btn_paste")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_doneAll visible"), QStringLiteral("prop true")));
        QVERIFY(p.waitFor(QStringLiteral("prop btnAnalyseOrStop checked"), QStringLiteral("prop false")));
        QVERIFY(p.waitFor(QStringLiteral("prop btnSubscribe visible"), QStringLiteral("prop true")));
        QCOMPARE(p.ask(QStringLiteral("click btnSubscribe")), QStringLiteral("ok"));
        QVERIFY(QTest::qWaitFor([&] { return home.lists().contains(feed); }, kWaitMs));
        QCOMPARE(p.ask(QStringLiteral("click closebtn")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("missing")));
    }

    // The titles of the download page's rows.
    static QStringList rowTitles(DriverProgram& p)
    {
        QStringList titles;
        for (const QString& r : p.ask(QStringLiteral("rows")).mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            titles << r.section(QLatin1Char('|'), 0, 0);
        return titles;
    }

    // A check of a list in the running program, its rows started and
    // delivered: the titles of the rows it added.
    void checkAndDeliver(DriverProgram& p, const Home& home, const QString& feed, bool subscribe, QStringList* added)
    {
        QStringList before = rowTitles(p);
        checkList(p, home, feed, subscribe);
        added->clear();
        for (const QString& title : rowTitles(p))
            if (!before.removeOne(title))
                *added << title;
        if (added->isEmpty())
            return;
        QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
        const auto delivered = [&] {
            if (p.ask(QStringLiteral("dialog")).startsWith(QLatin1String("dialog FileListDialog")))
                p.ask(QStringLiteral("click btn_close"));
            const QStringList rows = p.ask(QStringLiteral("rows")).mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& r : rows)
                if (r.section(QLatin1Char('|'), 3, 4) != QLatin1String("1|0"))
                    return false;
            return StoredDownloads::entries(home.listPath()).isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(delivered, kWaitMs), qPrintable(p.ask(QStringLiteral("rows"))));
    }

    // The videos whose file is in the list's folder.
    static QList<int> deliveredVideos(const Home& home)
    {
        QList<int> found;
        for (int i = 0; i < kVideos; ++i)
            if (!filesOf(home.listFolder(), i).isEmpty())
                found << i;
        return found;
    }

private slots:
    void initTestCase()
    {
        TW_OPEN_REAL_TOOLS_SITE(m_site);
    }

    void cleanupTestCase() { m_site.server.stop(); }

    void eachVideoOnceEachRecordKept_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("allFinished");   // the way out comes once all four are delivered
        QTest::newRow("kill -9 during the downloads") << int(WayOut::Kill) << false;
        QTest::newRow("kill -9 right after they finish") << int(WayOut::Kill) << true;
        QTest::newRow("SIGTERM during the downloads") << int(WayOut::Terminate) << false;
        QTest::newRow("close and Yes during the downloads") << int(WayOut::CloseAndYes) << false;
    }

    void eachVideoOnceEachRecordKept()
    {
        QFETCH(int, way);
        QFETCH(bool, allFinished);
        const QString prefix = QStringLiteral("/list%1").arg(++m_case);
        const QString feed = serveList(prefix, !allFinished);
        Home home;
        QVERIFY(home.isValid());

        QList<int> deliveredBefore;
        QVector<int> requestsBefore(kVideos);
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            checkList(p, home, feed, true);
            QTRY_VERIFY_WITH_TIMEOUT(p.ask(QStringLiteral("rows")).count(QLatin1Char(';')) == kVideos - 1, kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));

            // The way out comes with the fast videos delivered and the slow
            // ones under way, or right as the last is delivered.
            const auto ready = [&] {
                const QList<int> delivered = deliveredVideos(home);
                if (allFinished)
                    return delivered.size() == kVideos;
                return delivered == QList<int>{0, 1} && videoRequests(prefix, 2) > 0 && videoRequests(prefix, 3) > 0;
            };
            QVERIFY2(QTest::qWaitFor(ready, kWaitMs), qPrintable(home.deliveredFiles().join(QLatin1String(", "))));
            endProgram(p, home, WayOut(way));
            if (QTest::currentTestFailed())
                return;
            deliveredBefore = deliveredVideos(home);
            for (int i = 0; i < kVideos; ++i)
                requestsBefore[i] = videoRequests(prefix, i);
            qInfo("at the end: %d delivered, %d listed, %d recorded", int(deliveredBefore.size()),
                  int(StoredDownloads::entries(home.listPath()).size()), int(home.records().size()));
        }
        // Nothing of an unfinished one came whole meanwhile.
        QVERIFY(allFinished || deliveredBefore.size() < kVideos);

        // The videos are served fast from now on.
        for (int i = 0; i < kVideos; ++i)
            serveVideo(QStringLiteral("%1/v%2.mp4").arg(prefix).arg(i + 1), false);
        startAgain(home, feed);
        if (QTest::currentTestFailed())
            return;

        checkEachOnceRecorded(home, prefix);
        // Nothing delivered before the end was fetched again.
        for (int i : qAsConst(deliveredBefore))
            QVERIFY2(videoRequests(prefix, i) == requestsBefore[i],
                     qPrintable(QStringLiteral("%1 fetched again").arg(QLatin1String(kTitles[i]))));
    }

    void wholeStreamNeverFetchedAgain_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("SIGTERM") << int(WayOut::Terminate);
        QTest::newRow("close and Yes") << int(WayOut::CloseAndYes);
        QTest::newRow("kill -9") << int(WayOut::Kill);
    }

    // Ended as soon as a row's file has been written anew by a step in
    // place, the other rows wherever they are: at the next start a stream
    // that had come whole is not asked of the server below its end (a look
    // at its length right after a request from its end is no fetch), and
    // each video is delivered once, whole.
    void wholeStreamNeverFetchedAgain()
    {
        QFETCH(int, way);
        const QString prefix = QStringLiteral("/list%1").arg(++m_case);
        const QString feed = serveList(prefix, false);
        Home home;
        QVERIFY(home.isValid());

        QMap<QString, Kept> kept;
        int requestsBefore = 0;
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            checkList(p, home, feed, true);
            QTRY_VERIFY_WITH_TIMEOUT(p.ask(QStringLiteral("rows")).count(QLatin1Char(';')) == kVideos - 1, kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            QVERIFY2(QTest::qWaitFor([&] { return anyRewritten(home.output(), m_site.clip); }, kWaitMs),
                     qPrintable(home.deliveredFiles().join(QLatin1String(", "))));
            endProgram(p, home, WayOut(way));
            if (QTest::currentTestFailed())
                return;
            kept = keptStreams(home.listPath(), m_site.clip);
            requestsBefore = int(m_site.server.requests().size());
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                qInfo("kept at the end: %s %d", qPrintable(it.key()), int(it.value()));
        }
        // The end came with a file written anew and still listed.
        QVERIFY2(kept.values().contains(Kept::Rewritten) || kept.values().contains(Kept::Whole),
                 "no row that came whole was listed at the end");

        startAgain(home, feed);
        if (QTest::currentTestFailed())
            return;
        checkEachOnceRecorded(home, prefix);
        QVERIFY2(m_failedWindows.isEmpty(), qPrintable(m_failedWindows.join(QLatin1Char('\n'))));
        // What came whole is not asked for again below its end.
        const QList<LocalHttpServer::Request> all = m_site.server.requests();
        for (int i = 0; i < kVideos; ++i) {
            // yt-dlp numbers a page's video in its title: "Clip one (1)".
            Kept k = Kept::None;
            for (auto it = kept.cbegin(); it != kept.cend(); ++it)
                if (it.key().startsWith(QLatin1String(kTitles[i]) + QStringLiteral(" (")))
                    k = it.value();
            if (k != Kept::Whole && k != Kept::Rewritten)
                continue;
            const QString path = QStringLiteral("%1/v%2.mp4").arg(prefix).arg(i + 1);
            QStringList asked;
            bool fromTheEnd = false;
            for (int r = requestsBefore; r < all.size(); ++r) {
                if (all.at(r).path != path || all.at(r).method != "GET")
                    continue;
                const qint64 from = ServedRequests::askedFrom(all.at(r));
                asked << QString::fromLatin1(all.at(r).header("Range"));
                // yt-dlp asks a whole kept file from its end, and once more
                // without a range to read its length when that is refused.
                const bool look = fromTheEnd && all.at(r).header("Range").isEmpty();
                QVERIFY2(from == m_site.clip.size() || look,
                         qPrintable(QStringLiteral("%1 (%2) asked for again: %3")
                                        .arg(QLatin1String(kTitles[i]), k == Kept::Whole ? "whole" : "written anew",
                                             asked.join(QLatin1String(", ")))));
                fromTheEnd = from == m_site.clip.size();
            }
        }
    }

private:
    // The program ended the way given, and nothing of it left running.
    void endProgram(DriverProgram& p, const Home& home, WayOut way)
    {
        switch (way) {
        case WayOut::Kill:
            p.killHard();
            break;
        case WayOut::Terminate:
            QVERIFY(p.endGently());
            break;
        case WayOut::CloseAndYes: {
            QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
            QString dialog;
            QVERIFY2(QTest::qWaitFor([&] {
                         dialog = p.ask(QStringLiteral("dialog"));
                         return dialog.startsWith(QLatin1String("dialog MsgDialog|"));
                     }, kWaitMs),
                     qPrintable(dialog));
            QCOMPARE(p.ask(QStringLiteral("mouse btn_0")), QStringLiteral("ok"));
            QVERIFY(p.ended());
            break;
        }
        }
        if (way != WayOut::Kill)
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(QStringLiteral("exit code %1").arg(p.exitCode())));
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
    }

    // A start: the list's check in the URL window, "download all", and the
    // rows left to settle; the failed-files windows it showed are kept.
    void startAgain(const Home& home, const QString& feed)
    {
        m_failedWindows.clear();
        DriverProgram again(home.environment(m_site.server.baseUrl()));
        QVERIFY(again.start());
        checkList(again, home, feed, false);
        // The page may have no rows left to start.
        const QString started = again.ask(QStringLiteral("mouse btn_dowloadAll"));
        QVERIFY2(started == QLatin1String("ok") || started.startsWith(QLatin1String("missing")), qPrintable(started));
        const auto settled = [&] {
            const QString d = again.ask(QStringLiteral("dialog"));
            if (d.startsWith(QLatin1String("dialog FileListDialog"))) {
                m_failedWindows << d;
                again.ask(QStringLiteral("click btn_close"));
            }
            const QString rows = again.ask(QStringLiteral("rows"));
            const QStringList list = rows.mid(5).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& r : list)
                if (r.section(QLatin1Char('|'), 2, 2) == QLatin1String("1"))
                    return false;
            return StoredDownloads::entries(home.listPath()).isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(settled, kWaitMs),
                 qPrintable(again.ask(QStringLiteral("rows")) + QStringLiteral(" listed: ")
                            + StoredDownloads::titles(home.listPath()).join(QLatin1String(", "))));
        QCOMPARE(again.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
        QVERIFY(again.ended());
        QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
    }

    // Each video once, in the list's folder, whole, and one record each,
    // naming its file.
    void checkEachOnceRecorded(const Home& home, const QString& prefix)
    {
        QStringList expected;
        QStringList records;
        for (int i = 0; i < kVideos; ++i) {
            const QStringList files = filesOf(home.listFolder(), i);
            QVERIFY2(files.size() == 1, qPrintable(home.deliveredFiles().join(QLatin1String(", "))));
            const QString file = QDir(home.listFolder()).filePath(files.first());
            expected << file;
            records << url(QStringLiteral("%1/page%2.html").arg(prefix).arg(i + 1)) + QLatin1Char(' ') + file;
            const EngineTestEnv::Probe probe = EngineTestEnv::ffprobe(file);
            QVERIFY2(probe.codecTypes == QStringList{QStringLiteral("video")} && probe.duration > 0.9
                         && probe.duration < 1.1,
                     qPrintable(file));
            QVERIFY2(EngineTestEnv::decodeErrors(file).isEmpty(), qPrintable(file));
        }
        expected.sort();
        QCOMPARE(home.deliveredFiles(), expected);
        records.sort();
        QStringList stored = home.records();
        stored.sort();
        QCOMPARE(stored, records);
    }

    void sharedVideosComeOnceForBothLists_data()
    {
        QTest::addColumn<bool>("subscribeFirst");   // both subscribed before either list's first download
        QTest::addColumn<QString>("expectedRows");  // the videos of each pass's rows: A, B, A again, B again
        QTest::newRow("subscribed, then each checked twice") << true << "0123 45 - -";
        // B's first analysis, before it is subscribed, offers every video.
        QTest::newRow("each subscribed and downloaded, then checked") << false << "0123 2345 - -";
    }

    // A check of either list takes a video the other has as downloaded: a
    // list that took the other's records as its own left the other to fetch
    // the video again at its next check, and so on at every check.
    void sharedVideosComeOnceForBothLists()
    {
        QFETCH(bool, subscribeFirst);
        QFETCH(QString, expectedRows);
        constexpr int kShared = 6;
        const QString prefix = QStringLiteral("/shared%1").arg(++m_case);
        const auto title = [](int i) { return QStringLiteral("Shared clip %1").arg(i); };
        const auto page = [&](int i) { return url(QStringLiteral("%1/page%2.html").arg(prefix).arg(i)); };
        const auto video = [&](int i) { return QStringLiteral("%1/v%2.mp4").arg(prefix).arg(i); };
        for (int i = 0; i < kShared; ++i) {
            m_site.server.addFile(QStringLiteral("%1/page%2.html").arg(prefix).arg(i),
                             QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body><video controls>"
                                            "<source src=\"%2\" type=\"video/mp4\"></video></body></html>")
                                 .arg(title(i), url(video(i)))
                                 .toUtf8(),
                             "text/html");
            serveVideo(video(i), false);
        }
        // The same entry in both feeds, as a site lists one video in two lists.
        const auto serveFeed = [&](const QString& name, int first, int last) {
            QString items;
            for (int i = first; i <= last; ++i)
                items += QStringLiteral("<item><title>%1</title><link>%2</link><guid>%2</guid></item>").arg(title(i), page(i));
            const QString path = QStringLiteral("%1/%2.xml").arg(prefix, name);
            m_site.server.addFile(path,
                             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                                            "<title>%1</title><link>%2</link><description>shared clips</description>%3"
                                            "</channel></rss>\n")
                                 .arg(name, url(QStringLiteral("/")), items)
                                 .toUtf8(),
                             "application/rss+xml");
            return url(path);
        };
        const QString listA = QStringLiteral("List A");
        const QString listB = QStringLiteral("List B");
        const QString feedA = serveFeed(listA, 0, 3);
        const QString feedB = serveFeed(listB, 2, 5);
        Home home;
        QVERIFY(home.isValid());
        const auto videoOf = [&](const QString& text) {
            for (int i = 0; i < kShared; ++i)
                if (text.startsWith(title(i)))
                    return QString::number(i);
            return text;
        };
        const auto requests = [&] {
            QVector<int> counts;
            for (int i = 0; i < kShared; ++i)
                counts << m_site.server.requestCount(video(i));
            return counts;
        };

        QStringList rows;
        QVector<int> requestsAfterFirstPasses;
        {
            DriverProgram p(home.environment(m_site.server.baseUrl(), false));
            QVERIFY(p.start());
            if (subscribeFirst) {
                for (const QString& feed : {feedA, feedB})
                    subscribeOnly(p, home, feed);
                if (QTest::currentTestFailed())
                    return;
            }
            int pass = 0;
            for (const QString& feed : {feedA, feedB, feedA, feedB}) {
                QStringList added;
                checkAndDeliver(p, home, feed, !subscribeFirst && pass < 2, &added);
                if (QTest::currentTestFailed())
                    return;
                QStringList videos;
                for (const QString& t : qAsConst(added))
                    videos << videoOf(t);
                videos.sort();
                rows << (videos.isEmpty() ? QStringLiteral("-") : videos.join(QString()));
                qInfo("pass %d added %s; %d files, %d records", pass + 1, qPrintable(added.join(QLatin1String(", "))),
                      int(home.deliveredFiles().size()), int(home.records().size()));
                if (++pass == 2)
                    requestsAfterFirstPasses = requests();
            }
            QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
            QVERIFY(p.ended());
            QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
        }
        QCOMPARE(rows.join(QLatin1Char(' ')), expectedRows);
        // The second checks fetched nothing.
        QCOMPARE(requests(), requestsAfterFirstPasses);

        // Each video in the folder of each list that downloaded it, once and
        // whole; one record each, naming the latest file.
        QStringList expected;
        QStringList records;
        for (int i = 0; i < kShared; ++i) {
            QString latest;
            for (const QString& list : {listA, listB}) {
                const bool fetched = list == listA ? i <= 3 : i >= 4 || (i >= 2 && !subscribeFirst);
                const QString folder = QDir(home.output()).filePath(list);
                const QStringList files = QDir(folder).entryList({title(i) + QStringLiteral("*")}, QDir::Files);
                QVERIFY2(files.size() == (fetched ? 1 : 0), qPrintable(home.deliveredFiles().join(QLatin1String(", "))));
                if (!fetched)
                    continue;
                latest = QDir(folder).filePath(files.first());
                expected << latest;
                const EngineTestEnv::Probe probe = EngineTestEnv::ffprobe(latest);
                QVERIFY2(probe.codecTypes == QStringList{QStringLiteral("video")} && probe.duration > 0.9
                             && probe.duration < 1.1,
                         qPrintable(latest));
                QCOMPARE(EngineTestEnv::decodeErrors(latest), QByteArray());
            }
            records << page(i) + QLatin1Char(' ') + latest;
        }
        expected.sort();
        QCOMPARE(home.deliveredFiles(), expected);
        records.sort();
        QStringList stored = home.records();
        stored.sort();
        QCOMPARE(stored, records);
    }
};

TW_XVFB_TEST_MAIN(TstListAcrossRestartE2E)
#include "tst_listacrossrestart_e2e.moc"
