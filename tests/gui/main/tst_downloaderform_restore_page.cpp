#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "PageTestEnv.h"

#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"

#include <QJsonArray>
#include <QtTest>
#include <memory>

static constexpr int kRows = 1000;

// A page of a thousand videos, every row listed, found again by the
// download page at a start and left listed at its quit: each row keeps the
// entry it is fetched from and the page as the analysis saw it, and what
// never changes is not written again. The engine reads "downloading.json"
// once per process, so this has a program of its own.
class TstDownloaderFormRestorePage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;

    QString keptFolder() const { return m_f.engine + QStringLiteral("/downloading-entries"); }

    // The files of entries beside the list, by name, with their last change.
    QMap<QString, QDateTime> keptFiles() const
    {
        QMap<QString, QDateTime> files;
        for (const QFileInfo& fi : QDir(keptFolder()).entryInfoList(QDir::Files | QDir::Hidden))
            files.insert(fi.fileName(), fi.lastModified());
        return files;
    }

    static QString entryId(const QByteArray& entry)
    {
        return QJsonDocument::fromJson(entry).object().value(QStringLiteral("id")).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        auto page = std::make_shared<QVector<QStringList>>();
        for (int i = 0; i < kRows; ++i)
            page->append({QStringLiteral("http://fake.example/media/v%1.mp4?sig=%2").arg(i).arg(i * 7919)});
        std::vector<std::unique_ptr<DownloadItem>> jobs;
        QList<DownloadItem*> ptrs;
        for (int i = 0; i < kRows; ++i) {
            auto job = std::make_unique<DownloadItem>(
                PageTestEnv::task(QStringLiteral("Video %1").arg(i), QStringLiteral("/page")));
            job->progress = i % 100;
            job->playlistIndex = i + 1;
            job->pageEntries = page;
            job->pageEntryAt = i;
            job->entryAddresses = page->at(i);
            job->entryJson = QJsonDocument(QJsonObject{{"id", QStringLiteral("page-%1").arg(i + 1)},
                                                       {"url", page->at(i).first()},
                                                       {"description", QString(2000, QLatin1Char('d'))}})
                                 .toJson(QJsonDocument::Compact);
            ptrs << job.get();
            jobs.push_back(std::move(job));
        }
        QVERIFY(DownloadingStore::write(ptrs));
    }

    void everyRowComesBackWithItsEntry()
    {
        const QMap<QString, QDateTime> kept = keptFiles();
        QCOMPARE(kept.size(), 1);
        {
            DownloaderForm page;
            QCOMPARE(page.downloadList()->count(), kRows);
            const DownloadItem* first = page.row(0)->downloadItem();
            QVERIFY(first->pageEntries);
            for (int i = 0; i < kRows; ++i) {
                const DownloadItem* job = page.row(i)->downloadItem();
                QCOMPARE(job->title, QStringLiteral("Video %1").arg(i));
                QCOMPARE(entryId(job->entryJson), QStringLiteral("page-%1").arg(i + 1));
                QCOMPARE(job->pageEntries.get(), first->pageEntries.get());
                QCOMPARE(job->pageEntryAt, i);
                QCOMPARE(job->entryAddresses, first->pageEntries->at(i));
            }
            // Listed again by the page, the rows cost the disk only their list.
            QCOMPARE(PageTestEnv::storedTitles().size(), kRows);
            QCOMPARE(keptFiles(), kept);
        }
        // The quit leaves every row listed, and each still finds its entry.
        QCOMPARE(keptFiles(), kept);
        DownloadingStore again;
        const QList<DownloadItem> read = again.read();
        QCOMPARE(read.size(), kRows);
        for (int i = 0; i < kRows; ++i) {
            QCOMPARE(entryId(read.at(i).entryJson), QStringLiteral("page-%1").arg(i + 1));
            QVERIFY(read.at(i).pageEntries);
            QCOMPARE(read.at(i).pageEntryAt, i);
        }
    }
};

QTEST_MAIN(TstDownloaderFormRestorePage)
#include "tst_downloaderform_restore_page.moc"
