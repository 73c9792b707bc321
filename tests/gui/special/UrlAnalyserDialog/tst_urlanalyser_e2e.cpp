// The analysis window over the real engine, used as a new user would: the
// real downloader (Debian's yt-dlp through our launcher) and ffmpeg against
// media this test makes and serves on 127.0.0.1, on a virtual X display.
// The engine-pack check reads a local description that offers nothing, so
// no request leaves the machine.

#include "AvTestMedia.h"
#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "RunEnd.h"
#include "XvfbMain.h"
#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Upgrade/UpgradeYtb.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbFirstLevelItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoInfoItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoListSubArea.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "shell/SettingsStore.h"
#include "ui_UrlAnalyserDialog.h"
#include "Waits.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Runs the URL analysis window end to end against the real downloader and ffmpeg, with every page,
// feed, media file and engine-pack description served by a LocalHttpServer on the loopback
// address. initTestCase builds the media, sets the engine, output, cookie, proxy and upgrade-check
// settings, and creates the main popup before the dialog. The tests share that dialog and the
// server, and the later ones call resetUi first. A test types an address, clicks analyse, waits
// for atRest, inspects the item rows, format rows and subtitle chips, and may hand the selection
// to downloadTheSelection, which starts real downloads through the Youtube facade. The finished
// files are checked with ffprobe or a frame count, and each test ends by waiting until leftovers
// returns an empty list.
QString fileStartingWith(const QString& folder, const QString& prefix)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // Walks subfolders too and returns the first file whose name starts with prefix, or an
        // empty string when none does; with several matches, the directory walk decides which one
        // comes first.
        if (QFileInfo(f).fileName().startsWith(prefix))
            return f;
    }
    return QString();
}

int distinctColours(const QImage& shot)
{
    QSet<QRgb> colours;
    // Samples every second pixel in both directions and drops alpha; a count above 20 is taken as
    // a painted window rather than a near-blank grab.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y) & 0xFFFFFF);
    return colours.size();
}

// A click where a row has neither tick nor link: it opens the row.
void clickRow(QWidget* row)
{
    // Six pixels in from the right edge, halfway down.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 6, row->height() / 2));
}

} // namespace

class TestUrlAnalyserE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_engine;
    QTemporaryDir m_output;
    // Serves every page, media file and description for as long as the test object lives.
    LocalHttpServer m_server;
    PopupBase* m_main = nullptr;
    UrlAnalyserDialog* m_dialog = nullptr;

    QString url(const QString& path) const { return m_server.url(path).toString(); }
    // The dialog's generated form, through which the buttons and pages are reached.
    Ui::UrlAnalyserDialog* ui() const { return m_dialog->form(); }

    void analyse(const QString& address)
    {
        ui()->lineEdit->setText(address);
        // The same button stops an analysis, and atRest later requires it to be unchecked.
        QTest::mouseClick(ui()->btnAnalyseOrStop, Qt::LeftButton);
    }

    // The analysis has ended and the window is back at rest.
    bool atRest() const { return ui()->closebtn->isEnabled() && !ui()->btnAnalyseOrStop->isChecked(); }

    QStringList leftovers() const
    {
        // leftoverProcesses is given the two temporary folders and the server's root address, and
        // each test waits for an empty result.
        return EngineTestEnv::leftoverProcesses({m_engine.path(), m_output.path(), m_server.url("/").toString()});
    }

    // Clicks "Download Selected Videos" (the window closes with 1) and runs
    // the selection as the download page does, through the facade, until
    // every task has ended well. jobs keep the tasks until the caller is done.
    void downloadTheSelection(int count, std::vector<std::unique_ptr<DownloadItem>>& jobs)
    {
        // The result is set to -1 first, so the comparison with 1 can pass only if this click set
        // it.
        m_dialog->setResult(-1);
        QTest::mouseClick(ui()->btn_done, Qt::LeftButton);
        QCOMPARE(m_dialog->result(), 1);
        // The dialog must be hidden before the selection is read.
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), Waits::events());

        const QList<DownloadItem> selected = Youtube::instance()->selectedDownloadItems();
        QCOMPARE(selected.size(), count);
        QList<DownloadItem*> pointers;
        for (const DownloadItem& d : selected) {
            // Each item is copied into a unique_ptr held by jobs, because startDownload receives
            // raw pointers, which must outlive the download.
            jobs.push_back(std::make_unique<DownloadItem>(d));
            pointers << jobs.back().get();
        }
        // The spy is connected before startDownload so that a quick finish is not missed.
        QSignalSpy done(Youtube::instance(), &Youtube::doDownloadFinished);
        QVERIFY(Youtube::instance()->startDownload(pointers));
        QVERIFY(done.wait(Waits::ms(180000)));
        // The second list must be empty and the first must hold one entry per task; with count 2,
        // that is two entries.
        QCOMPARE(done.first().at(1).toStringList(), QStringList());
        QCOMPARE(done.first().at(0).toStringList().size(), count);
    }

private slots:
    void initTestCase()
    {
        // Skips the whole test when the real tools are not available.
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_engine.isValid() && m_output.isValid());
        SettingsStore* s = SettingsStore::instance();
        s->setValue("youtube/path", SettingsStore::toStoredPath(m_engine.path()));
        s->setValue("youtube/download", SettingsStore::toStoredPath(m_output.path()));
        // The cookie and proxy settings are emptied.
        s->setValue("youtube/cookies", QString());
        s->setValue("proxy/enabled", QString());
        // The launcher must exist before any analysis runs the downloader.
        QVERIFY(DownloaderProgram::ensureLauncher());

        const QString clip = AvTestMedia::siteClip(QStringLiteral("one"));
        const QString vtt = AvTestMedia::webVtt(QStringLiteral("one.en.vtt"), QStringLiteral("Hello from the first clip"));
        const QString master = AvTestMedia::hlsMaster();
        // Each media helper must return a non-empty path.
        QVERIFY(!clip.isEmpty() && !vtt.isEmpty() && !master.isEmpty());

        QVERIFY(m_server.start(true));
        // The folder that AvTestMedia fills is served under /media.
        m_server.serveFolder("/media", AvTestMedia::folder());
        // The engine-pack description: nothing newer, no pack to fetch.
        m_server.addFile("/ytb/description.json", R"({"lastModif":"2000-01-01","upgradeUrl_2":{}})",
                         "application/json");
        // Both the stored setting and the default used by UpgradeYtb point at the same local
        // description.
        s->setValue("youtube/upcheckUrl", url("/ytb/description.json"));
        UpgradeYtb::setDefaultDescriptionUrl(url("/ytb/description.json"));
        // page1 holds one MP4 with an English WebVTT track.
        m_server.addFile("/page1.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>First clip</title></head><body>"
                                        "<video controls><source src=\"%1\" type=\"video/mp4\">"
                                        "<track kind=\"subtitles\" srclang=\"en\" label=\"English\" src=\"%2\">"
                                        "</video></body></html>")
                             .arg(url("/media/one.mp4"), url("/media/one.en.vtt"))
                             .toUtf8(),
                         "text/html");
        // page2 uses an HLS master playlist as the video source.
        m_server.addFile("/page2.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Second clip</title></head><body>"
                                        "<video controls src=\"%1\"></video></body></html>")
                             .arg(url("/media/hlsmaster/master.m3u8"))
                             .toUtf8(),
                         "text/html");
        m_server.addFile("/plain.html", "<!DOCTYPE html><html><head><title>Nothing</title></head>"
                                        "<body><p>No media here.</p></body></html>", "text/html");
        // The RSS feed's two items link to page1 and page2, which become the two rows checked by
        // the first test.
        m_server.addFile("/feed.xml",
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                                        "<title>Local feed</title><link>%1</link><description>two clips</description>"
                                        "<item><title>First clip</title><link>%2</link><guid>%2</guid></item>"
                                        "<item><title>Second clip</title><link>%3</link><guid>%3</guid></item>"
                                        "</channel></rss>\n")
                             .arg(url("/"), url("/page1.html"), url("/page2.html"))
                             .toUtf8(),
                         "application/rss+xml");

        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
        // The main popup is registered with UIBaseData before the dialog is constructed.
        UIBaseData::instance()->setMainPopup(m_main);
        // Armed so that the first analysis performs the engine-pack check; the feed test then
        // expects it disarmed.
        UrlAnalyserDialog::setUpgradeCheckArmed(true);
        m_dialog = new UrlAnalyserDialog(nullptr);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    }

    void cleanupTestCase()
    {
        // The dialog is deleted first, and the main popup is unregistered before it is deleted.
        delete m_dialog;
        UIBaseData::instance()->setMainPopup(nullptr);
        delete m_main;
        RunEnd::stopThumbnailWorker();
    }

    void feedToFilesAsANewUserWould()
    {
        analyse(url("/feed.xml"));
        // Allows up to 180 seconds for the real analysis of both pages.
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), Waits::ms(180000));
        // The first analysis checked the engine pack once, at the local description.
        QVERIFY(m_server.requestCount("/ytb/description.json") >= 1);
        QVERIFY(!UrlAnalyserDialog::upgradeCheckArmed());
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->mainPage);
        QUxListWidget* rows = m_dialog->itemRowsWidget();
        QCOMPARE(rows->count(), 2);
        auto* first = qobject_cast<CYtbFirstLevelItem*>(rows->item(0));
        auto* second = qobject_cast<CYtbFirstLevelItem*>(rows->item(1));
        QVERIFY(first && second);
        QVERIFY(first->item().title.startsWith(QLatin1String("First clip")));
        QVERIFY(second->item().title.startsWith(QLatin1String("Second clip")));

        // The first item shows its formats and its English subtitle.
        QCOMPARE(m_dialog->shownItem(), 0);
        // The first row is shown without a click, and index 1 of the right stack holds its
        // formats.
        QTRY_COMPARE_WITH_TIMEOUT(ui()->rightStackedWidget->currentIndex(), 1, Waits::events());
        QVERIFY(m_dialog->formatRowsWidget()->count() > 0);
        auto* area = m_dialog->findChild<CYtbVideoListSubArea*>();
        QVERIFY(area);
        CAreaItem* english = nullptr;
        // The lambda runs again on every retry, so chips added later are still found, and english
        // holds the match once the condition turns true.
        QTRY_VERIFY_WITH_TIMEOUT((english = [area]() -> CAreaItem* {
            for (CAreaItem* chip : area->chips())
                if (chip->nameLabel()->text() == QLatin1String("English"))
                                 return chip;
            return nullptr;
        }()), Waits::events());
        QVERIFY(english->isVisible());
        QTest::mouseClick(english->tickButton(), Qt::LeftButton);
        QVERIFY(english->isChecked());

        // The second item: its 180p format.
        clickRow(second);
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->shownItem(), 1, Waits::events());
        QTRY_COMPARE_WITH_TIMEOUT(ui()->rightStackedWidget->currentIndex(), 1, Waits::events());
        QUxListWidget* formats = m_dialog->formatRowsWidget();
        CYtbVideoInfoItem* low = nullptr;
        QStringList seen;
        // Collects every quality label for the failure message and keeps the row whose resolution
        // mentions 180.
        for (int i = 0; i < formats->count(); ++i) {
            auto* row = qobject_cast<CYtbVideoInfoItem*>(formats->item(i));
            seen << row->qualityLabel()->text();
            if (row->item().resolution.contains(QLatin1String("180")))
                low = row;
        }
        QVERIFY2(low, qPrintable(seen.join(" | ")));
        QVERIFY2(formats->count() >= 2, qPrintable(seen.join(" | ")));
        QTest::mouseClick(low->checkButton(), Qt::LeftButton);
        QVERIFY(low->checkButton()->isChecked());
        // Ticking one format must untick every other format row of the item.
        for (int i = 0; i < formats->count(); ++i) {
            auto* row = qobject_cast<CYtbVideoInfoItem*>(formats->item(i));
            if (row != low)
                QTRY_VERIFY_WITH_TIMEOUT(!row->checkButton()->isChecked(), Waits::events());
        }

        // What the user sees, kept for review.
        QImage shot;
        // Retried for up to 10 seconds until the grab holds more than 20 colours.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = m_dialog->screen()
                        ->grabWindow(0, m_dialog->mapToGlobal(QPoint(0, 0)).x(),
                                     m_dialog->mapToGlobal(QPoint(0, 0)).y(), m_dialog->width(), m_dialog->height())
                        .toImage(),
             distinctColours(shot) > 20),
            Waits::ms(10000));
        // Saved under TW_BINARY_DIR when it is set, otherwise under the temp folder.
        const QString dir = qEnvironmentVariable("TW_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        QVERIFY(shot.save(dir + QStringLiteral("/urlanalyser_results.png")));

        // "Download Selected Videos" closes the window with 1; the download
        // page's part runs the selection as tasks, through the facade.
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        // Both rows are ticked, so the helper expects two tasks.
        downloadTheSelection(2, jobs);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;

        const QString firstFile = fileStartingWith(m_output.path(), QStringLiteral("First clip"));
        const QString secondFile = fileStartingWith(m_output.path(), QStringLiteral("Second clip"));
        QVERIFY(!firstFile.isEmpty() && !secondFile.isEmpty());
        // The first file must carry a subtitle stream from the ticked English chip, and the second
        // must be 180 pixels high from the chosen format.
        const QStringList types = EngineTestEnv::ffprobe(firstFile).codecTypes;
        QVERIFY2(types.contains(QLatin1String("subtitle")), qPrintable(types.join(',')));
        QCOMPARE(EngineTestEnv::ffprobe(secondFile).videoHeight, 180);
        QTRY_COMPARE_WITH_TIMEOUT(leftovers(), QStringList(), Waits::ms(20000));
        // Shown again so that the next test finds the dialog open.
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    }

    // A page without media: the again-question, and "No" goes back to the
    // preview page.
    void pageWithoutMediaAsksAgain()
    {
        // Clears the results left by the previous test.
        m_dialog->resetUi();
        // The answerer keeps watching for dialogs for up to 60 seconds.
        DialogAnswerer answerer(Waits::ms(60000));
        answerer.press("MsgDialog", QStringLiteral("btn_0"));
        analyse(url("/plain.html"));
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::ms(90000));
        QVERIFY(answerer.seen.first().texts.contains(QStringLiteral("Would you like to analyze again?")));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->page_preview);
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), Waits::ms(60000));
        QTRY_COMPARE_WITH_TIMEOUT(leftovers(), QStringList(), Waits::ms(20000));
    }

    // A page with two videos: two rows, both ticked, and each downloads its
    // own clip (one and three seconds) into a file of its own.
    void pageOfTwoVideosRowByRow()
    {
        // The clips are made in a subfolder of the engine folder and served under /several.
        const QString media = m_engine.filePath(QStringLiteral("several"));
        QVERIFY(QDir().mkpath(media));
        // At rate 10, the 1 and 3 second clips hold 10 and 30 frames, the counts compared at the
        // end.
        for (int seconds : {1, 3})
            QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10", "-f", "lavfi", "-i",
                                           "sine=frequency=440", "-t", QString::number(seconds), "-c:v", "libx264",
                                           "-pix_fmt", "yuv420p", "-c:a", "aac", QStringLiteral("s%1.mp4").arg(seconds)},
                                          media));
        m_server.serveFolder("/several", media);
        m_server.addFile("/twoclips.html",
                         QStringLiteral("<!DOCTYPE html><html><head><title>Two clips</title></head><body>"
                                        "<video controls src=\"%1\"></video><video controls src=\"%2\"></video>"
                                        "</body></html>")
                             .arg(url("/several/s1.mp4"), url("/several/s3.mp4"))
                             .toUtf8(),
                         "text/html");
        // Downloads go to their own subfolder so that exactly two files are counted, and the scope
        // guard restores the shared setting on every exit.
        const QString output = QDir(m_output.path()).filePath(QStringLiteral("several"));
        QVERIFY(QDir().mkpath(output));
        SettingsStore::instance()->setValue("youtube/download", SettingsStore::toStoredPath(output));
        const auto restore = qScopeGuard([this] {
            SettingsStore::instance()->setValue("youtube/download", SettingsStore::toStoredPath(m_output.path()));
        });

        m_dialog->resetUi();
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        analyse(url("/twoclips.html"));
        QTRY_VERIFY_WITH_TIMEOUT(atRest(), Waits::ms(180000));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->mainPage);
        QUxListWidget* rows = m_dialog->itemRowsWidget();
        QCOMPARE(rows->count(), 2);
        for (int i = 0; i < 2; ++i) {
            auto* row = qobject_cast<CYtbFirstLevelItem*>(rows->item(i));
            QVERIFY(row);
            // Each row is named after the page title with its position, starting from 1.
            QCOMPARE(row->item().title, QStringLiteral("Two clips (%1)").arg(i + 1));
            // Both rows start ticked, which is why the whole selection is two tasks.
            QVERIFY(row->checkBox()->isChecked());
        }

        std::vector<std::unique_ptr<DownloadItem>> jobs;
        downloadTheSelection(2, jobs);
        if (QTest::currentTestFailed())
            return;

        QStringList files;
        QDirIterator it(output, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        QCOMPARE(files.size(), 2);
        const QList<int> frames{10, 30};
        for (int i = 0; i < 2; ++i) {
            const QString file = fileStartingWith(output, QStringLiteral("Two clips (%1)").arg(i + 1));
            QVERIFY2(!file.isEmpty(), qPrintable(files.join(", ")));
            // Row 1 must hold 10 frames and row 2 must hold 30.
            QCOMPARE(EngineTestEnv::videoFrames(file), frames.at(i));
        }
        QTRY_COMPARE_WITH_TIMEOUT(leftovers(), QStringList(), Waits::ms(20000));
    }
};

TW_XVFB_TEST_MAIN(TestUrlAnalyserE2E)
#include "tst_urlanalyser_e2e.moc"
