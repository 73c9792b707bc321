// A row whose page is gone for good by the next start, tried as a new user
// would: the whole program (its own main with the driver linked in), the
// real yt-dlp and ffmpeg, a page with one video this test makes and serves
// slowly on 127.0.0.1. The page is analysed in the URL window, its row
// started, and the program closed with "Yes" once part of the video has
// come. Then the page answers "not found" (404), "gone" (410), or holds no
// video any more, and the program is started again and "download all"
// clicked: the failed-files window says what the site said of the page, in
// the user's words, and the note what the user can do; what came stays in
// the row's temp folder, the row stays listed, and the video is not asked
// for again.

#include "DriverProgram.h"
#include "ProgramHome.h"
#include "RealToolsSite.h"
#include "StoredDownloads.h"
#include "XvfbMain.h"

#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const int kWaitMs = DriverProgram::kWaitMs;
// The video takes this long at least, so that the close comes while it is
// under way.
constexpr int kSlowVideoSeconds = 40;
const char kTitle[] = "Gone clip";

enum class PageNow { NotFound, Gone, NoVideo };

QByteArray pageWith(const QString& video)
{
    QString body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body>").arg(QLatin1String(kTitle));
    if (!video.isEmpty())
        body += QStringLiteral("<video controls><source src=\"%1\" type=\"video/mp4\"></video>").arg(video);
    return (body + QStringLiteral("</body></html>")).toUtf8();
}

// One fresh home of the program.
class Home : public ProgramHome
{
public:
    Home() : ProgramHome("pagegone") {}

    // The bytes of the video in the listed row's temp folder; -1 when the
    // row is not listed.
    qint64 keptBytes() const
    {
        const QJsonArray rows = StoredDownloads::entries(listPath());
        if (rows.size() != 1)
            return -1;
        const QString folder = rows.first().toObject().value(QStringLiteral("tempFilePath")).toString();
        return folder.isEmpty() ? 0 : QFileInfo(QDir(folder).filePath(QStringLiteral("temp.mp4"))).size();
    }
};

} // namespace

class TstPageGoneE2E : public QObject
{
    Q_OBJECT
private:
    RealToolsSite m_site;
    int m_case = 0;

    QString url(const QString& path) const { return m_site.server.url(path).toString(); }

private slots:
    void initTestCase()
    {
        TW_OPEN_REAL_TOOLS_SITE(m_site);
    }

    void cleanupTestCase() { m_site.server.stop(); }

    void saysWhatTheSiteSaidKeepsWhatCame_data()
    {
        QTest::addColumn<int>("now");
        QTest::addColumn<QString>("entry");      // the row's line in the failed-files window, after its title
        QTest::addColumn<QString>("sentence");   // what the note tells the user to do
        const QString pageGone = QStringLiteral(" — the page is no longer on the site");
        const QString checkAddress = QStringLiteral(
            "Where a page is no longer on the site, please check its address in a web browser; what came of its video "
            "is kept.");
        QTest::newRow("the page answers 404") << int(PageNow::NotFound) << pageGone << checkAddress;
        QTest::newRow("the page answers 410") << int(PageNow::Gone) << pageGone << checkAddress;
        QTest::newRow("the page holds no video")
            << int(PageNow::NoVideo) << QStringLiteral(" — the video is no longer on the page")
            << QStringLiteral("Where a video is no longer on the page, please analyse the page again to see what it "
                              "lists now.");
    }

    void saysWhatTheSiteSaidKeepsWhatCame()
    {
        QFETCH(int, now);
        QFETCH(QString, entry);
        QFETCH(QString, sentence);
        ++m_case;
        const QString page = QStringLiteral("/gone%1/page.html").arg(m_case);
        const QString video = QStringLiteral("/gone%1/v.mp4").arg(m_case);
        m_site.server.addFile(page, pageWith(url(video)), "text/html");
        LocalHttpServer::Route slow;
        slow.body = m_site.clip;
        slow.acceptRanges = true;
        slow.bytesPerSecond = qMax<qint64>(1, m_site.clip.size() / kSlowVideoSeconds);
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_site.server.addRoute(video, slow);
        Home home;
        QVERIFY(home.isValid());

        // The page analysed in the URL window, its row started, and the
        // program closed with "Yes" once part of the video has come.
        qint64 kept = 0;
        {
            DriverProgram p(home.environment(m_site.server.baseUrl()));
            QVERIFY(p.start());
            p.addThroughUrlWindow(url(page));
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(p.ask(QStringLiteral("rows")).startsWith(QStringLiteral("rows ") + kTitle), kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            QVERIFY2(QTest::qWaitFor([&] { return home.keptBytes() > 1000; }, kWaitMs),
                     qPrintable(QString::number(home.keptBytes())));
            p.closeAndYes();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
            kept = home.keptBytes();
        }
        QVERIFY2(kept > 0 && kept < m_site.clip.size(), qPrintable(QString::number(kept)));

        // The site has taken the page down, or the video off it.
        switch (PageNow(now)) {
        case PageNow::NotFound:
        case PageNow::Gone: {
            LocalHttpServer::Route r;
            r.status = PageNow(now) == PageNow::NotFound ? 404 : 410;
            r.body = "<!DOCTYPE html><html><body>nothing here</body></html>";
            r.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
            m_site.server.addRoute(page, r);
            break;
        }
        case PageNow::NoVideo:
            m_site.server.addFile(page, pageWith(QString()), "text/html");
            break;
        }
        const int videoAsked = m_site.server.requestCount(video);

        {
            DriverProgram again(home.environment(m_site.server.baseUrl()));
            QVERIFY(again.start());
            QTRY_VERIFY_WITH_TIMEOUT(again.ask(QStringLiteral("rows")).startsWith(QStringLiteral("rows ") + kTitle),
                                     kWaitMs);
            QCOMPARE(again.ask(QStringLiteral("mouse btn_dowloadAll")), QStringLiteral("ok"));
            const QString dialog = again.waitForDialog(QStringLiteral("FileListDialog"));
            QVERIFY2(dialog.startsWith(QLatin1String("dialog FileListDialog|")), qPrintable(dialog));
            bool listed = false;
            for (const QString& text : dialog.split(QLatin1Char('|')))
                listed = listed || (text.startsWith(QLatin1String(kTitle)) && text.endsWith(entry));
            QVERIFY2(listed, qPrintable(dialog));
            QVERIFY2(dialog.contains(QStringLiteral("Each file above names what went wrong. ") + sentence),
                     qPrintable(dialog));
            QCOMPARE(again.ask(QStringLiteral("click btn_close")), QStringLiteral("ok"));
            QVERIFY(again.waitFor(QStringLiteral("dialog"), QStringLiteral("dialog none")));
            // The row stays, not finished, to be tried again.
            const QString rows = again.ask(QStringLiteral("rows"));
            QVERIFY2(rows.startsWith(QStringLiteral("rows ") + kTitle) && !rows.contains(QLatin1Char(';'))
                         && rows.section(QLatin1Char('|'), 2, 3) == QLatin1String("0|0"),
                     qPrintable(rows));
            QVERIFY(again.endGently());
            QVERIFY(QTest::qWaitFor([&] { return EngineTestEnv::leftoverProcesses({home.root()}).isEmpty(); }, kWaitMs));
        }
        // What came stays, and the video was not asked for again.
        QCOMPARE(home.keptBytes(), kept);
        QCOMPARE(m_site.server.requestCount(video), videoAsked);
        QVERIFY(QDir(home.output()).entryList(QDir::Files).isEmpty());
    }
};

TW_XVFB_TEST_MAIN(TstPageGoneE2E)
#include "tst_pagegone_e2e.moc"
