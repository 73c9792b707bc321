/*
 * Checks that unfinished downloads written to the store before the page exists come back as rows
 * when the download page is built. initTestCase writes three jobs with progress 10, 20 and 30,
 * each with a temp folder holding a partial file. restoredRowsAreReadable builds the page and
 * checks the contrast of each row's text. restoredRowsSurviveThePage then takes that same page and
 * checks each row's job, progress and state. It starts one download, destroys the page, and checks
 * that the list stays stored in order and the partial files remain.
 */
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "Legibility.h"
#include "PageTestEnv.h"

#include "ui_DownloaderForm.h"
#include "ui_mediadlitemform.h"

#include "function/QtAV/include/VideoPlay.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QLabel>
#include <QtTest>
#include <memory>

// Upper bound for waits on engine work; each QTRY wait ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(30000);

// The engine reads "downloading.json" once per process, so restoring has a
// test program of its own.
class TstDownloaderFormRestore : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    // One temp folder per job, checked after the page is gone.
    QStringList m_temps;
    // The page that restored the rows; the engine restores once per process.
    std::unique_ptr<DownloaderForm> m_page;

    // Hands over the page the first test built, leaving m_page empty; a new page is made only when
    // there is none.
    std::unique_ptr<DownloaderForm> takePage()
    {
        return m_page ? std::move(m_page) : std::make_unique<DownloaderForm>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        // jobs owns the items until initTestCase returns; ptrs only borrows them, so the write
        // must happen while they live.
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> ptrs;
        const char* names[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            auto job = std::make_unique<DownloadItem>(PageTestEnv::task(QLatin1String(names[i]), QStringLiteral("/slow/%1").arg(i)));
            // Gives 10, 20 and 30 for the three jobs, read back later as the rows' progress and
            // their "10%" to "30%" labels.
            job->progress = 10 * (i + 1);
            // The folders sit inside m_root, so they go with the QTemporaryDir.
            const QString temp = QDir(m_root.path()).filePath(QStringLiteral("temp%1").arg(i));
            QDir().mkpath(temp);
            QFile part(temp + QStringLiteral("/part"));
            QVERIFY(part.open(QIODevice::WriteOnly));
            part.write("partial");
            m_temps << temp;
            job->tempFilePath = temp;
            ptrs << job.get();
            jobs.push_back(std::move(job));
        }
        // Done before any DownloaderForm exists, so the page's one restore finds these three jobs.
        QVERIFY(DownloadingStore::write(ptrs));
    }

    // After a restart, rows the mouse never touched show their title and
    // their information strip as the unselected look paints them.
    void restoredRowsAreReadable()
    {
        // Kept in m_page so restoredRowsSurviveThePage checks the same restored rows.
        m_page = std::make_unique<DownloaderForm>();
        m_page->resize(1078, 686);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QUxListWidget* list = m_page->downloadList();
        QCOMPARE(list->count(), 3);
        for (int i = 0; i < 3; ++i) {
            CNorVideoDlItem* r = m_page->row(i);
            Ui::mediadlitemform* f = r->mediaForm();
            QTRY_VERIFY_WITH_TIMEOUT(r->isVisible() && f->labTitle->width() > 0, Waits::events());
            QTRY_VERIFY_WITH_TIMEOUT(!f->labTitle->text().isEmpty(), Waits::events());
            const QRect title(f->labTitle->mapTo(r, QPoint(0, 0)), f->labTitle->size());
            // The rows slide into place as they are inserted.
            QTRY_VERIFY2_WITH_TIMEOUT(Legibility::readablePixels(Legibility::shot(r), title) >= 20,
                                      qPrintable(QStringLiteral("row %1: title unreadable on %2")
                                                     .arg(i).arg(Legibility::fill(Legibility::shot(r), title).name())),
                                      Waits::ms(10000));
            const QImage shot = Legibility::shot(r);
            // The format chooser's words, on the strip as well.
            const QRect chooser(f->labTrack->mapTo(r, QPoint(0, 0)), f->labTrack->size());
            QVERIFY2(Legibility::readablePixels(shot, chooser) >= 20,
                     qPrintable(QStringLiteral("row %1: format chooser unreadable on %2")
                                    .arg(i).arg(Legibility::fill(shot, chooser).name())));
            // The current row keeps its selected look, so only the other rows get the unselected
            // contrast check.
            if (list->currentIndex() == i)
                continue;
            // The unselected look, whatever the row was built with: most of
            // the title's and the chooser's glyph pixels stand out 4.5:1
            // from the strip under them.
            for (QLabel* l : {f->labTitle, f->labTrack}) {
                // Shots of the row with and without the label's text: the pixels that differ are
                // the glyphs, measured against the strip behind them.
                const QRect area(l->mapTo(r, QPoint(0, 0)), l->size());
                const QImage with = Legibility::shot(r);
                const QString text = l->text();
                l->setText(QString());
                const QImage without = Legibility::shot(r);
                // The text is put back so later labels and checks see the row unchanged.
                l->setText(text);
                const Legibility::InkContrast c = Legibility::inkContrast(with, without, area);
                // Needs at least 20 glyph pixels, and more than half of them at 4.5:1.
                QVERIFY2(c.glyphPixels >= 20 && c.share() > 0.5,
                         qPrintable(QStringLiteral("row %1, %2: %3 of %4 glyph pixels at 4.5:1")
                                        .arg(i).arg(l->objectName()).arg(c.readable).arg(c.glyphPixels)));
            }
            // The information strip's grey text is readable in places.
            const QRect format(f->labFormat->mapTo(r, QPoint(0, 0)), f->labFormat->size());
            // A lower bar of 8 readable pixels, since the grey text needs to be readable only in
            // places.
            QVERIFY2(Legibility::readablePixels(shot, format) >= 8, qPrintable(QString::number(i)));
        }
    }

    void restoredRowsSurviveThePage()
    {
        auto page = takePage();
        QUxListWidget* list = page->downloadList();
        QCOMPARE(list->count(), 3);
        // With rows restored, the stacked widget shows its second page and the download stack is
        // not hidden.
        QCOMPARE(page->form()->stackedWidget->currentIndex(), 1);
        QVERIFY(!page->form()->downloadStacked->isHidden());
        QList<DownloadItem*> held;
        const QStringList titles = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            CNorVideoDlItem* r = page->row(i);
            QCOMPARE(r->downloadItem()->title, titles.at(i));
            QCOMPARE(r->progress(), 10 * (i + 1));
            QCOMPARE(r->mediaForm()->labProcess->text(), QStringLiteral("%1%").arg(10 * (i + 1)));
            QVERIFY(!r->isDownloading());
            held << r->downloadItem();
        }
        QCOMPARE(list->currentIndex(), 0);
        // The store holds the rows' own job objects, the same pointers in the same order.
        QCOMPARE(Youtube::instance()->privatePart()->downloadingStore()->items(), held);

        // One runs when the page goes (a quit, a restart, SIGTERM).
        QVERIFY(Youtube::instance()->startDownload({page->row(1)->downloadItem()}));
        QTRY_VERIFY_WITH_TIMEOUT(page->row(1)->isDownloading(), kWaitMs);
        // Destroying the page while row 1 runs must leave all three titles stored, both at once
        // and after the engine's processes have ended.
        page.reset();
        QCOMPARE(PageTestEnv::storedTitles(), titles);
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
        QCOMPARE(PageTestEnv::storedTitles(), titles);
        for (const QString& temp : qAsConst(m_temps))
            QVERIFY2(QFileInfo::exists(temp + QStringLiteral("/part")), qPrintable(temp));

        // The next process reads them back in order.
        DownloadingStore next;
        // A fresh store reads the file as the next process would.
        const QList<DownloadItem> again = next.read();
        QCOMPARE(again.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(again.at(i).title, titles.at(i));
    }
};

QTEST_MAIN(TstDownloaderFormRestore)
#include "tst_downloaderform_restore.moc"
