// The download page while downloads run on a disk whose syncs are slow (a
// busy hard disk, a USB stick, a network home): the program runs with the
// slow-sync library preloaded, which makes every sync wait and notes the
// thread that made it. Restored rows are started with "Download all"; as
// they report progress and finish, the list of unfinished downloads is
// written again and again, and the window's thread never syncs it. Nothing
// here is timed.

#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "PageTestEnv.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "SlowSync.h"

#include "ui_DownloaderForm.h"

#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QApplication>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

constexpr int kSlowSyncMs = 300;
constexpr int kDownloads = 12;
// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
const int kWaitMs = Waits::ms(60000);

long g_mainThread = 0;

} // namespace

// The engine reads "downloading.json" once per process, so restoring has a
// test program of its own.
class TstDownloadPageSlowDisk : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    std::unique_ptr<PlatformGuard> m_guard;

private slots:
    void initTestCase()
    {
        QVERIFY(SlowSync::loaded());
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        m_guard.reset(new PlatformGuard);
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> ptrs;
        for (int i = 0; i < kDownloads; ++i) {
            jobs.push_back(std::make_unique<DownloadItem>(
                PageTestEnv::task(QStringLiteral("Short %1").arg(i), QStringLiteral("/delay/%1").arg(i))));
            ptrs << jobs.back().get();
        }
        jobs.push_back(std::make_unique<DownloadItem>(PageTestEnv::task(QStringLiteral("Broken"), QStringLiteral("/fail"))));
        ptrs << jobs.back().get();
        QVERIFY(DownloadingStore::write(ptrs));
    }

    void cleanupTestCase()
    {
        RunEnd::stopThumbnailWorker();
    }

    void downloadsNeverMakeTheWindowSync()
    {
        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QUxListWidget* list = page.downloadList();
        QCOMPARE(list->count(), kDownloads + 1);
        DialogAnswerer answerer;
        answerer.run("FileListDialog", [](QWidget* w) { DialogAnswerer::closeDialog(w); });
        const int from = SlowSync::count();

        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page.row(kDownloads)->lastResultCode() == DownloadItem::DownloadFailed, kWaitMs);
        for (int i = 0; i < kDownloads; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(page.row(i)->isCompleted(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
        // Finished rows leave the list; the one that failed stays for a retry.
        QTRY_COMPARE_WITH_TIMEOUT(PageTestEnv::storedTitles(), QStringList{QStringLiteral("Broken")}, kWaitMs);

        const QFileInfo file(DownloadingStore::filePath());
        const QList<tw_sync_record> syncs =
            SlowSync::ofFile(SlowSync::inFolder(SlowSync::since(from), file.absolutePath()), file.fileName());
        QVERIFY(!syncs.isEmpty());
        QMap<SlowSync::FileKey, int> perFile;
        int byWindow = 0;
        for (const tw_sync_record& r : syncs) {
            byWindow += r.tid == g_mainThread ? 1 : 0;
            ++perFile[SlowSync::fileKey(r)];
        }
        QCOMPARE(byWindow, 0);
        for (int n : qAsConst(perFile))
            QCOMPARE(n, 1);
        QVERIFY(!answerer.hasFailed());
    }
};

int main(int argc, char** argv)
{
    SlowSync::ensureLoaded(argv, kSlowSyncMs);
    g_mainThread = SlowSync::threadId();
    QApplication app(argc, argv);
    TstDownloadPageSlowDisk t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_downloadpage_slowdisk.moc"
