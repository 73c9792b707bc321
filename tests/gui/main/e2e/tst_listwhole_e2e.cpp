// The list of unfinished downloads is whole by itself, tried as a new user
// would: the whole program (its own main with the driver linked in), the
// real yt-dlp and ffmpeg, pages this test serves on 127.0.0.1.
//
// A page of 1,000 videos analysed in the URL window and taken with
// "Download All", then the program ended while the pick's rows still come:
// SIGTERM at once and among them, kill -9 once the pick is on the disk,
// the close button right after the pick. It ends as a quit does (no
// crash), and the next start shows every row.
//
// A page of three videos, served slowly, its rows started and the program
// closed with "Yes" once part of each has come; then the files beside the
// list are removed or cut, the list is written back as the version before
// them writes it, or the list itself is cut. Every row comes back with its
// title, address, format and the bytes its temp folder held, and "download
// all" delivers each from where it was; a cut list is set aside and stays,
// with all it names, through two more starts, and the rows of its whole
// lines come back (the first start says how many).

#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "ServedRequests.h"
#include "StoredDownloads.h"
#include "XvfbMain.h"

#include "Waits.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

const int kWaitMs = DriverProgram::kWaitMs;
constexpr int kLongPage = 1000;
constexpr int kFewVideos = 3;
// A video takes this long at least while the site is slow, so that the
// close comes while each is under way.
constexpr int kSlowVideoSeconds = 40;

enum class End { TermAtOnce, TermAmongRows, KillOnceListed, CloseAtOnce };
enum class Loss { KeptRemoved, KeptCut, WrittenBackByTheVersionBefore, ListCut };

// A row as a restart needs it, and what its temp folder held.
struct Kept
{
    QJsonObject row;
    qint64 bytes = 0;
};

QList<Kept> keptRows(const ProgramHome& home)
{
    QList<Kept> kept;
    for (const QJsonValue& v : StoredDownloads::entries(home.listPath())) {
        Kept k;
        k.row = v.toObject();
        const QString folder = k.row.value(QStringLiteral("tempFilePath")).toString();
        k.bytes = folder.isEmpty() ? 0 : QFileInfo(QDir(folder).filePath(QStringLiteral("temp.mp4"))).size();
        kept << k;
    }
    return kept;
}

// What the program ended with left no crash report and nothing running.
void endedAsAQuitDoes(DriverProgram& p, const ProgramHome& home, bool killed)
{
    QVERIFY(p.ended());
    if (!killed) {
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
    QVERIFY2(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs),
             qPrintable(EngineTestEnv::leftoverProcesses({home.root()}).join(QLatin1Char(' '))));
    QVERIFY(!QFileInfo::exists(home.settingsFolder() + QStringLiteral("/Error File.dmp")));
}

} // namespace

class TstListWholeE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;
    int m_case = 0;

    // A start of the program in home showing rows rows; their titles. With
    // told, the start's message is awaited, checked to hold it and
    // answered by its button.
    QStringList startShowing(const ProgramHome& home, int rows, const QString& told = QString())
    {
        DriverProgram p(home.environment(m_site.server.baseUrl()));
        if (!QTest::qVerify(p.start(), "started", "", __FILE__, __LINE__))
            return {};
        if (!told.isEmpty()) {
            const QString dialog = p.waitForDialog(QStringLiteral("MsgDialog"));
            QTest::qVerify(dialog.contains(told), "told", qPrintable(dialog), __FILE__, __LINE__);
            QTest::qCompare(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"), "answered", "ok", __FILE__,
                            __LINE__);
        }
        QStringList shown;
        // A page that shows nothing shows it at once; one with rows, once
        // they have all come.
        if (rows > 0)
            (void)QTest::qWaitFor([&] { return (shown = p.rows()).size() >= rows; }, kWaitMs);
        else
            shown = p.rows();
        QTest::qCompare(int(shown.size()), rows, "rows shown", "rows", __FILE__, __LINE__);
        QTest::qVerify(p.endGently(), "ended", "", __FILE__, __LINE__);
        return DriverProgram::titlesOf(shown);
    }

private slots:
    void initTestCase()
    {
        TW_OPEN_REAL_TOOLS_SITE(m_site);
        QStringList videos;
        for (int k = 1; k <= kLongPage; ++k)
            videos << QStringLiteral("/long/v%1.mp4").arg(k);
        m_site.addPage(QStringLiteral("/long/page.html"), QStringLiteral("A long page"), videos);
    }

    void cleanupTestCase() { m_site.server.stop(); }

    void aLongPickSurvivesEveryEnd_data()
    {
        QTest::addColumn<int>("end");
        QTest::newRow("SIGTERM as the pick's rows begin") << int(End::TermAtOnce);
        QTest::newRow("SIGTERM among the pick's rows") << int(End::TermAmongRows);
        QTest::newRow("kill -9 once the pick is listed") << int(End::KillOnceListed);
        QTest::newRow("the close button right after the pick") << int(End::CloseAtOnce);
    }

    void aLongPickSurvivesEveryEnd()
    {
        QFETCH(int, end);
        ProgramHome home("listwhole");
        QVERIFY(home.isValid());
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            p.addThroughUrlWindow(m_site.url(QStringLiteral("/long/page.html")));
            if (QTest::currentTestFailed())
                return;
            switch (End(end)) {
            case End::TermAtOnce:
                ::kill(pid_t(p.pid()), SIGTERM);
                break;
            case End::TermAmongRows: {
                int shown = 0;
                QVERIFY(QTest::qWaitFor([&] { return (shown = int(p.rows().size())) >= 100; }, kWaitMs));
                qInfo("SIGTERM with %d rows shown", shown);
                ::kill(pid_t(p.pid()), SIGTERM);
                break;
            }
            case End::KillOnceListed:
                QVERIFY(QTest::qWaitFor([&] { return StoredDownloads::entries(home.listPath()).size() == kLongPage; },
                                        kWaitMs));
                p.killHard();
                break;
            case End::CloseAtOnce:
                QCOMPARE(p.ask(QStringLiteral("mouse btn_close")), QStringLiteral("ok"));
                break;
            }
            endedAsAQuitDoes(p, home, End(end) == End::KillOnceListed);
            if (QTest::currentTestFailed())
                return;
            // The signal came while the pick's rows still came: fewer were
            // shown when the window's loop ended than the pick has.
            if (End(end) == End::TermAmongRows) {
                const QString atTheEnd = p.atTheEnd();
                qInfo("at the end: %s", qPrintable(atTheEnd));
                QVERIFY2(atTheEnd.startsWith(QLatin1String("rows ")), qPrintable(atTheEnd));
                QVERIFY2(atTheEnd.mid(5).toInt() < kLongPage, qPrintable(atTheEnd));
            }
        }
        const QJsonArray listed = StoredDownloads::entries(home.listPath());
        QCOMPARE(listed.size(), kLongPage);
        QStringList titles;
        for (const QJsonValue& v : listed) {
            const QJsonObject row = v.toObject();
            titles << row.value(QStringLiteral("title")).toString();
            QVERIFY(!titles.last().isEmpty());
            QVERIFY(row.value(QStringLiteral("url")).toString().startsWith(QLatin1String("http://127.0.0.1")));
            QVERIFY(!row.value(QStringLiteral("medias")).toArray().isEmpty());
            QVERIFY(!row.value(QStringLiteral("entryAddresses")).toArray().isEmpty());
        }
        QCOMPARE(startShowing(home, kLongPage), titles);
    }

    void whatALostFileCosts_data()
    {
        QTest::addColumn<int>("loss");
        QTest::newRow("the files beside the list removed") << int(Loss::KeptRemoved);
        QTest::newRow("the files beside the list cut") << int(Loss::KeptCut);
        QTest::newRow("written back by the version before") << int(Loss::WrittenBackByTheVersionBefore);
        QTest::newRow("the list cut, two more starts") << int(Loss::ListCut);
    }

    void whatALostFileCosts()
    {
        QFETCH(int, loss);
        ++m_case;
        auto slow = std::make_shared<QAtomicInt>(1);
        const QString folder = QStringLiteral("/few%1").arg(m_case);
        const QStringList videos =
            m_site.addClipsPage(folder, kFewVideos, QStringLiteral("Three clips"), slow, kSlowVideoSeconds);
        ProgramHome home("listlost");
        QVERIFY(home.isValid());
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            p.addThroughUrlWindow(m_site.url(folder + QStringLiteral("/page.html")));
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), kFewVideos, kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            const auto eachCame = [&] {
                const QList<Kept> kept = keptRows(home);
                for (const Kept& k : kept)
                    if (k.bytes < 2000)
                        return false;
                return kept.size() == kFewVideos;
            };
            QVERIFY(QTest::qWaitFor(eachCame, kWaitMs));
            p.closeAndYes();
            endedAsAQuitDoes(p, home, false);
            if (QTest::currentTestFailed())
                return;
        }
        const QList<Kept> before = keptRows(home);
        QCOMPARE(before.size(), kFewVideos);
        const QStringList keptFiles = QDir(home.keptFolder()).entryList(QDir::Files);
        QVERIFY(!keptFiles.isEmpty());
        QFile list(home.listPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray wholeList = list.readAll();
        list.close();

        switch (Loss(loss)) {
        case Loss::KeptRemoved:
            for (const QString& f : keptFiles)
                QVERIFY(QFile::remove(QDir(home.keptFolder()).filePath(f)));
            break;
        case Loss::KeptCut:
            for (const QString& f : keptFiles) {
                QFile kept(QDir(home.keptFolder()).filePath(f));
                QVERIFY(kept.resize(kept.size() / 2));
            }
            break;
        case Loss::WrittenBackByTheVersionBefore:
            QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
            list.write(QJsonDocument(StoredDownloads::asTheVersionBeforeWritesIt(QJsonDocument::fromJson(wholeList).object()))
                           .toJson());
            list.close();
            break;
        case Loss::ListCut: {
            QVERIFY(list.resize(list.size() / 2));
            // The rows whose lines the cut left whole come back, and the
            // first start says so.
            QStringList back;
            for (const QByteArray& line : wholeList.left(wholeList.size() / 2).split('\n')) {
                const QByteArray row = line.trimmed().endsWith(',') ? line.trimmed().chopped(1) : line.trimmed();
                const QJsonObject read = QJsonDocument::fromJson(row).object();
                if (read.contains(QStringLiteral("title")))
                    back << read.value(QStringLiteral("title")).toString();
            }
            for (int start = 0; start < 2; ++start) {
                const QString told = start == 0 ? QStringLiteral("Downloads that came back from it: %1.").arg(back.size())
                                                : QString();
                QCOMPARE(startShowing(home, back.size(), told), back);
                if (QTest::currentTestFailed())
                    return;
            }
            // Set aside once, and all it names is still there.
            const QStringList asides =
                QDir(home.engineFolder()).entryList({QStringLiteral("downloading.json.unreadable-*")}, QDir::Files);
            QCOMPARE(asides.size(), 1);
            QFile aside(QDir(home.engineFolder()).filePath(asides.first()));
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), wholeList.left(wholeList.size() / 2));
            QCOMPARE(QDir(home.keptFolder()).entryList(QDir::Files), keptFiles);
            for (const Kept& k : before)
                QCOMPARE(QFileInfo(QDir(k.row.value(QStringLiteral("tempFilePath")).toString())
                                       .filePath(QStringLiteral("temp.mp4")))
                             .size(),
                         k.bytes);
            return;
        }
        }

        DriverProgram p(home.environment(m_site.server.baseUrl()));
        QVERIFY(p.start());
        QTRY_COMPARE_WITH_TIMEOUT(p.rows().size(), kFewVideos, kWaitMs);
        QStringList titles;
        for (const Kept& k : before)
            titles << k.row.value(QStringLiteral("title")).toString();
        QCOMPARE(DriverProgram::titlesOf(p.rows()), titles);
        // The list as the start wrote it again: every row as it was, the
        // bytes of its temp folder where they were.
        const QList<Kept> after = keptRows(home);
        QCOMPARE(after.size(), kFewVideos);
        for (int i = 0; i < kFewVideos; ++i) {
            for (const char* field : {"title", "url", "medias", "chosenMediaIndex", "tempFilePath", "tempFolderKey",
                                      "entryAddresses", "playlistIndex"})
                QVERIFY2(after.at(i).row.value(QLatin1String(field)) == before.at(i).row.value(QLatin1String(field)),
                         field);
            QCOMPARE(after.at(i).bytes, before.at(i).bytes);
        }
        slow->storeRelease(0);
        QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
        const auto delivered = [&] {
            const QStringList rows = p.rows();
            for (const QString& r : rows)
                if (r.section(QLatin1Char('|'), 3, 4) != QLatin1String("1|0"))
                    return false;
            return rows.size() == kFewVideos;
        };
        QVERIFY2(QTest::qWaitFor(delivered, kWaitMs), qPrintable(p.ask(QStringLiteral("rows"))));
        QVERIFY(p.endGently());
        // Into the page's folder, each once; no temp folder left.
        QStringList files;
        QDirIterator it(home.output(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(home.output()).relativeFilePath(it.next());
        QCOMPARE(files.size(), kFewVideos);
        for (const QString& f : files)
            QVERIFY2(!f.contains(QLatin1String("temp_")), qPrintable(f));
        // Each from where it was: nothing that had come asked for again.
        for (int i = 0; i < kFewVideos; ++i)
            QVERIFY2(ServedRequests::askedFromWhereItWas(m_site.server, videos.at(i), m_site.clip.size(),
                                                         before.at(i).bytes),
                     qPrintable(ServedRequests::list(m_site.server)));
        if (Loss(loss) == Loss::KeptCut)
            for (const QString& f : keptFiles)
                QVERIFY2(!QDir(home.keptFolder()).entryList({f + QStringLiteral(".unreadable-*")}, QDir::Files).isEmpty(),
                         qPrintable(f));
    }
};

TW_XVFB_TEST_MAIN(TstListWholeE2E)
#include "tst_listwhole_e2e.moc"
