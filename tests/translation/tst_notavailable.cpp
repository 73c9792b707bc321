// A format value the site did not give is kept as "N/A" in the records and
// in the list of unfinished downloads, whatever the interface language, and
// shown in that language: in the analysis window's format row, on the
// download row and in its format chooser. The real engine analyses a page
// of the fake downloader whose only format has no size, frame rate or
// dimensions.

#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "PlatformGuard.h"
#include "RunEnd.h"
#include "StoredDownloads.h"

#include "ui_UrlAnalyserDialog.h"
#include "ui_mediadlitemform.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/Downloader/DownloadingStore.h"
#include "function/Youtube/private/YoutubePrivate.h"
#include "gui/PopupBase.h"
#include "gui/UIBaseData/UIBaseData.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/CUxDlTracksListBox.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/CYtbVideoInfoItem.h"
#include "gui/special/PopupForm/UrlAnalyserDialog/UrlAnalyserDialog.h"
#include "Waits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

// Waits are generous: tests run in parallel on a loaded machine, and a wait
// ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(60000);

namespace {

// The media entries of the first unfinished download the store holds, once
// the engine has written what it was asked to write so far.
QJsonArray storedMedias()
{
    Youtube::instance()->privatePart()->downloadingStore()->flush();
    const QJsonArray jobs = StoredDownloads::entries(DownloadingStore::filePath());
    return jobs.first().toObject().value(QStringLiteral("medias")).toArray();
}

} // namespace

class TestNotAvailable : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    std::unique_ptr<PlatformGuard> m_guard;
    PopupBase* m_main = nullptr;
    int m_pages = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        m_guard.reset(new PlatformGuard);
        m_main = new PopupBase(nullptr);
        m_main->setBaseSize(1078, 710);
        m_main->init(m_main, m_main, 1.0f, true);
        UIBaseData::instance()->setMainPopup(m_main);
        UrlAnalyserDialog::setUpgradeCheckArmed(false);
    }

    void cleanupTestCase()
    {
        UIBaseData::instance()->setMainPopup(nullptr);
        delete m_main;
        RunEnd::stopThumbnailWorker();
    }

    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
    }

    void shownInTheLanguageKeptAsItIs_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("de") << "de" << QStringLiteral("k. A.");
        QTest::newRow("ja") << "ja" << QStringLiteral("不明");
        // The row's size label is narrow: a longer text would be cut short.
        QTest::newRow("ko") << "ko" << QStringLiteral("정보 없음");
        QTest::newRow("en") << "en" << QStringLiteral("N/A");
    }
    void shownInTheLanguageKeptAsItIs()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);

        QTranslator translator;
        QVERIFY(translator.load(qEnvironmentVariable("TW_BINARY_DIR") + QStringLiteral("/bin/translation/%1.qm").arg(code)));
        QCoreApplication::installTranslator(&translator);
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        auto tr = [](const char* context, const char* text) { return QCoreApplication::translate(context, text); };

        // One video whose one format names its codecs and container only.
        const QString address = QStringLiteral("http://fake.example/page/%1").arg(++m_pages);
        const QJsonArray formats{QJsonObject{{"format_id", "18"}, {"vcodec", "avc1"}, {"acodec", "mp4a"},
                                             {"ext", "mp4"}, {"url", "http://127.0.0.1:9/18"}}};
        const QJsonObject entry{{"id", code}, {"title", "Clip " + code}, {"extractor", "generic"},
                                {"formats", formats}, {"duration", 10},
                                {"url", "http://fake.example/slow/" + code},
                                {"webpage_url", "http://fake.example/slow/" + code}};
        QJsonObject script = FakeScripts::downloads();
        script.insert("routes", QJsonObject{{address, QJsonObject{{"stdout", QString::fromUtf8(
                                                                              QJsonDocument(entry).toJson(QJsonDocument::Compact))}}}});
        QVERIFY(EngineTestEnv::installFake(m_f, script));

        // The analysis window: the format row of the analysed video.
        {
            UrlAnalyserDialog dialog(nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.form()->lineEdit->setText(address);
            QTest::mouseClick(dialog.form()->btnAnalyseOrStop, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(dialog.formatRowsWidget()->count() == 1, kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(dialog.form()->closebtn->isEnabled() && !dialog.form()->btnAnalyseOrStop->isChecked(),
                                     kWaitMs);
            auto* row = qobject_cast<CYtbVideoInfoItem*>(dialog.formatRowsWidget()->item(0));
            QVERIFY(row);
            QCOMPARE(row->item().size, QStringLiteral("N/A"));
            QCOMPARE(row->qualityLabel()->text(), tr("CYtbVideoInfoItem", "Quality: %1").arg(shown));
            QCOMPARE(row->codecLabel()->text(), tr("CYtbVideoInfoItem", "Extension: %1").arg(QStringLiteral("mp4")));
            QCOMPARE(row->otherLabel()->text(), tr("CYtbVideoInfoItem", "Frame Rate: %1").arg(shown));
            QCOMPARE(row->sizeLabel()->text(), tr("CYtbVideoInfoItem", "Size: %1").arg(shown));
            dialog.close();
        }

        // The download page: the row made from the selection, and the record
        // of unfinished downloads.
        Youtube::instance()->setChecked(0, -1, true);
        DownloaderForm page;
        page.doAfterUrlAnalysis(1);
        QTRY_COMPARE(page.downloadList()->count(), 1);
        CNorVideoDlItem* row = page.row(0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        Ui::mediadlitemform* form = row->mediaForm();
        QVERIFY(form);
        QCOMPARE(form->labFormat->text(), QStringLiteral("MP4"));
        QCOMPARE(form->labResolution->text(), shown);
        QCOMPARE(form->labSize->text(), shown);
        QVERIFY(form->labSize->toolTip().contains(shown));

        const QJsonArray medias = storedMedias();
        QCOMPARE(medias.size(), 1);
        QCOMPARE(medias.first().toObject().value(QStringLiteral("resolution")).toString(), QStringLiteral("N/A"));
        QCOMPARE(medias.first().toObject().value(QStringLiteral("fileSize")).toString(), QStringLiteral("N/A"));
        QCOMPARE(row->downloadItem()->medias.first().fileSize, QStringLiteral("N/A"));

        // The row's format chooser.
        QTest::mouseClick(form->btnTrack, Qt::LeftButton);
        QPointer<CUxDlTracksListBox> chooser = CNorVideoDlItem::trackChooser;
        QVERIFY(chooser);
        const QList<CUxDlTrackItem*> tracks = chooser->findChildren<CUxDlTrackItem*>();
        QCOMPARE(tracks.size(), 1);
        QCOMPARE(tracks.first()->resolutionText(), tr("CUxDlTrackItem", "Resolution: %1").arg(shown));
        QCOMPARE(tracks.first()->sizeText(), tr("CUxDlTrackItem", "Size: %1").arg(shown));
        chooser->hide();

        page.stopAllDownloads(true);
        page.downloadList()->clear();
        Youtube::instance()->clearDownloadingItems();
    }
};

QTEST_MAIN(TestNotAvailable)
#include "tst_notavailable.moc"
