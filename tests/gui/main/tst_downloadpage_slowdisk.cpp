// The download page while downloads run on a disk whose syncs are slow (a
// busy hard disk, a USB stick, a network home): the program runs with the
// slow-sync library preloaded, which makes every sync wait and notes the
// thread that made it. Restored rows are started with "Download all"; as
// they report progress and finish, the list of unfinished downloads is
// written again and again, and the window's thread never syncs it. Nor
// does the window wait for a sync another thread makes: each sync of the
// downloads (the list, each temp folder's record, the marks of what
// arrived) asks the window's thread, as it begins, to read every row's job
// as the window does, and a sync made under a lock the window takes keeps
// that answer from coming until the sync ends. Nothing here is timed.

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
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kSlowSyncMs = 300;
constexpr int kDownloads = 12;
// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
const int kWaitMs = Waits::ms(60000);

long g_mainThread = 0;

// The window's answer to a sync that has begun. A window that can answer
// answers at once; one that waits for a lock the syncing thread holds
// answers when the sync has ended, so the wait for it is long enough for
// any loaded machine and no longer than one test should take.
namespace WindowProbe {

constexpr int kAnswerMs = 15000;
std::atomic<DownloaderForm*> g_page{nullptr};   // asked while set
std::atomic<int> g_asking{0};
std::atomic<int> g_answered{0};
std::mutex g_lock;
QStringList g_kept;                             // files whose sync kept the window waiting

// What the window does with a row's job: reads the fields a worker writes,
// as a row is drawn, and asks the engine whether the job runs, as a row's
// buttons do.
void readRows(DownloaderForm* page)
{
    Youtube* engine = Youtube::instance();
    for (int i = 0; i < page->downloadList()->count(); ++i) {
        DownloadItem* job = page->row(i)->downloadItem();
        job->progressSafe();
        job->tempFilePathSafe();
        engine->isDownloadPending(job);
    }
}

void ask(const tw_sync_record* record)
{
    // Counted before the page is looked at: once the test has taken the
    // page away and seen no one asking, no one asks any more.
    ++g_asking;
    auto done = qScopeGuard([] { --g_asking; });
    DownloaderForm* page = g_page.load();
    if (!page || record->tid == g_mainThread)
        return;
    auto answer = std::make_shared<std::promise<void>>();
    std::future<void> answered = answer->get_future();
    QMetaObject::invokeMethod(page, [page, answer] {
        readRows(page);
        answer->set_value();
    }, Qt::QueuedConnection);
    if (answered.wait_for(std::chrono::milliseconds(kAnswerMs)) == std::future_status::ready) {
        ++g_answered;
    } else {
        // Once is enough: every later sync would keep the test waiting too.
        g_page.store(nullptr);
        std::lock_guard l(g_lock);
        g_kept << QString::fromLocal8Bit(record->path);
    }
}

} // namespace WindowProbe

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

    void downloadsNeverKeepTheWindowWaitingForTheDisk()
    {
        DownloaderForm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QUxListWidget* list = page.downloadList();
        QCOMPARE(list->count(), kDownloads + 1);
        DialogAnswerer answerer;
        answerer.run("FileListDialog", [](QWidget* w) { DialogAnswerer::closeDialog(w); });
        const int from = SlowSync::count();
        WindowProbe::g_page.store(&page);
        SlowSync::setHook(&WindowProbe::ask);
        auto unhook = qScopeGuard([] {
            WindowProbe::g_page.store(nullptr);
            SlowSync::setHook(nullptr);
        });

        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page.row(kDownloads)->lastResultCode() == DownloadItem::DownloadFailed, kWaitMs);
        for (int i = 0; i < kDownloads; ++i)
            QTRY_VERIFY_WITH_TIMEOUT(page.row(i)->isCompleted(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
        // Asking ends before anything here waits for the list's writer.
        WindowProbe::g_page.store(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(WindowProbe::g_asking.load(), 0, kWaitMs);
        {
            std::lock_guard l(WindowProbe::g_lock);
            QVERIFY2(WindowProbe::g_kept.isEmpty(),
                     qPrintable(QStringLiteral("the window waited for the sync of ") + WindowProbe::g_kept.join(", ")));
        }
        QVERIFY(WindowProbe::g_answered.load() > 0);
        // Finished rows leave the list; the one that failed stays for a retry.
        QTRY_COMPARE_WITH_TIMEOUT(PageTestEnv::storedTitles(), QStringList{QStringLiteral("Broken")}, kWaitMs);

        const QFileInfo file(DownloadingStore::filePath());
        const QList<tw_sync_record> syncs =
            SlowSync::ofFile(SlowSync::inFolder(SlowSync::since(from), file.absolutePath()), file.fileName());
        QVERIFY(!syncs.isEmpty());
        QMap<SlowSync::FileKey, int> perFile;
        for (const tw_sync_record& r : syncs)
            ++perFile[SlowSync::fileKey(r)];
        for (int n : qAsConst(perFile))
            QCOMPARE(n, 1);
        // The window's thread synced none of it, nor anything else.
        QStringList byWindow;
        for (const tw_sync_record& r : SlowSync::since(from))
            if (r.tid == g_mainThread)
                byWindow << QString::fromLocal8Bit(r.path);
        QVERIFY2(byWindow.isEmpty(), qPrintable(byWindow.join(", ")));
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
