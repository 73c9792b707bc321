// The scripted engine plays the engine's rules on the model a test fills.

#include "ScriptedEngine.h"
#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Youtube_Structure::Item;
using Youtube_Structure::List;
using Youtube_Structure::Media;

namespace {

// Builds one format with fixed codecs and the given id, height and extension; the width is
// height*16/9 in integer arithmetic, so "720" gives "1280" and "360" gives "640", and the URL ends
// in the id.
Media media(const QString& id, const QString& height, const QString& ext = QStringLiteral("mp4"))
{
    Media m;
    m.formatId = id;
    m.vcodec = QStringLiteral("avc1");
    m.acodec = QStringLiteral("mp4a");
    m.height = height;
    m.width = QString::number(height.toInt() * 16 / 9);
    m.ext = ext;
    m.targetExt = ext;
    m.url = QStringLiteral("http://127.0.0.1:9/") + id;
    return m;
}

// One analysed list of three ready items, each with three formats.
void fillOneList()
{
    // Reset first, so each test starts from this one list and not from what the previous test
    // left.
    ScriptedEngine::reset();
    List list;
    list.title = QStringLiteral("Listed");
    list.analysed = true;
    for (int j = 0; j < 3; ++j) {
        Item item;
        item.title = QStringLiteral("Video %1").arg(j);
        item.uploader = QStringLiteral("Uploader");
        item.url = QStringLiteral("https://www.youtube.com/watch?v=v%1").arg(j);
        item.analysed = true;
        item.medias = {media("22", "720"), media("18", "360"), media("137", "1080")};
        // index is the position in medias: 0 for "22", 1 for "18", 2 for "137".
        for (int k = 0; k < item.medias.size(); ++k)
            item.medias[k].index = k;
        item.subLangs = {SubLang{QStringLiteral("en"), false}, SubLang{QStringLiteral("de"), false}};
        list.items.append(std::move(item));
    }
    ScriptedEngine::model().append(std::move(list));
}

} // namespace

class TestScriptedEngine : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Points the engine's path setting at the temporary folder, where
        // realStoresOnTemporaryFiles expects the account file.
        SettingsStore::instance()->setValue(QStringLiteral("youtube/path"), m_dir.path());
    }

    // Runs before every test function, so each one starts with a fresh model.
    void init() { fillOneList(); }

    void oneListAnalysis()
    {
        Youtube* engine = Youtube::instance();
        QSignalSpy refresh(engine, &Youtube::doYoutubeListRefresh);
        QCOMPARE(engine->initAnalyser(QStringLiteral("https://www.youtube.com/playlist?list=PL1")), YtbNoError);
        QVERIFY(ScriptedEngine::isAnalysing());

        YoutubeList lists;
        // The argument pairs select what comes back: (0,-1) the lists, (0,0) the items of list 0,
        // (1,1) the formats of item 1.
        engine->lists(lists, 0, -1);
        QCOMPARE(lists.items.size(), 1);
        QCOMPARE(lists.items.first().title, QStringLiteral("Listed"));
        QCOMPARE(lists.items.first().subTitle, QStringLiteral("3 Videos"));
        YoutubeList items;
        engine->lists(items, 0, 0);
        QCOMPARE(items.items.size(), 3);
        QCOMPARE(items.items.at(1).subTitle, QStringLiteral("Uploader"));
        YoutubeList formats;
        engine->lists(formats, 1, 1);
        QVERIFY(formats.items.size() >= 2);
        int chosen = -1;
        int other = -1;
        for (const YoutubeItem& f : formats.items) {
            // 2 means ticked and 0 not ticked, with 1 for partly ticked as the list check below
            // shows; chosen is the ticked format, other the first unticked one.
            if (f.checkState == 2)
                chosen = f.index;
            else if (other < 0)
                other = f.index;
        }
        QVERIFY(chosen >= 0 && other >= 0);

        // A format tick: the lost and the gained format, then the item.
        refresh.clear();
        // Each refresh signal carries the level in argument 0 and the changed row, as a
        // YoutubeItem, in argument 3.
        engine->setChecked(2, other, true);
        QCOMPARE(refresh.size(), 3);
        QCOMPARE(refresh.at(0).at(0).value<YoutubeListType>(), YtbFormatsLevel);
        QCOMPARE(refresh.at(0).at(3).value<YoutubeItem>().index, chosen);
        QCOMPARE(refresh.at(0).at(3).value<YoutubeItem>().checkState, 0);
        QCOMPARE(refresh.at(1).at(0).value<YoutubeListType>(), YtbFormatsLevel);
        QCOMPARE(refresh.at(1).at(3).value<YoutubeItem>().index, other);
        QCOMPARE(refresh.at(1).at(3).value<YoutubeItem>().checkState, 2);
        QCOMPARE(refresh.at(2).at(0).value<YoutubeListType>(), YtbItemsLevel);
        QCOMPARE(refresh.at(2).at(3).value<YoutubeItem>().index, 1);
        // The model records the newly ticked format as the item's chosen one.
        QCOMPARE(ScriptedEngine::model().at(0).items.at(1).chosenMediaIndex, other);

        // An item unticked: the list becomes partly ticked.
        refresh.clear();
        engine->setChecked(1, 0, false);
        QCOMPARE(ScriptedEngine::model().at(0).items.at(0).checkState, 0);
        // Items 1 and 2 are still ticked, so the list's state becomes 1.
        QCOMPARE(ScriptedEngine::model().at(0).checkState, 1);

        engine->setSubLangChecked(1, true);
        // Index 1 of subLangs is "de", here on item 1.
        QVERIFY(ScriptedEngine::model().at(0).items.at(1).subLangs.at(1).checked);
        engine->setShowAllMedia(true);
        // The flag reaches item 2 as well.
        QVERIFY(ScriptedEngine::model().at(0).items.at(2).showAllMedia);
        // Logged below as reloadItem(1), not with -1.
        engine->reloadItem(-1);
        engine->searchSubtitles();
        // Items 1 and 2 are still ticked, hence two selected items.
        QCOMPARE(engine->selectedDownloadItems().size(), 2);

        const QStringList calls = ScriptedEngine::calls();
        // Every engine call is logged in order with its arguments; booleans appear as 0 and 1.
        const QStringList expected{"initAnalyser(https://www.youtube.com/playlist?list=PL1)", "lists(0,-1)", "lists(0,0)",
                                   "lists(1,1)", QStringLiteral("setChecked(2,%1,1)").arg(other), "setChecked(1,0,0)",
                                   "setSubLangChecked(1,1)", "setShowAllMedia(1)", "reloadItem(1)", "searchSubtitles()",
                                   "selectedDownloadItems()"};
        QCOMPARE(calls, expected);

        QSignalSpy finished(engine, &Youtube::doAnalyseFinished);
        // doAnalyseFinished is emitted at once, and the analysing state ends.
        ScriptedEngine::finishAnalysis();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!ScriptedEngine::isAnalysing());
    }

    void delayedInitStopped()
    {
        Youtube* engine = Youtube::instance();
        QSignalSpy finished(engine, &Youtube::doAnalyseFinished);
        // The next initAnalyser call is held for 60000 ms before it answers YtbNoError.
        ScriptedEngine::queueInitAnswer(YtbNoError, 60000);
        // The zero-delay timer fires while initAnalyser is still waiting, so that wait runs the
        // event loop; stopping there must end it with YtbCancelled.
        QTimer::singleShot(0, engine, [engine] {
            QVERIFY(ScriptedEngine::isInitWaiting());
            engine->stopAnalyse();
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(engine->initAnalyser(QStringLiteral("https://vimeo.com/1")), YtbCancelled);
        // Waits::below(30000, 60000) keeps the bound under the full 60 s hold.
        QVERIFY(clock.elapsed() < Waits::below(30000, 60000));
        QVERIFY(!ScriptedEngine::isInitWaiting());
        // Queued: one notice once the loop runs again, no more.
        QCOMPARE(finished.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, Waits::events());
        QTest::qWait(20);
        QCOMPARE(finished.size(), 1);
    }

    void failureAndUpgradeAnswers()
    {
        Youtube* engine = Youtube::instance();
        QSignalSpy finished(engine, &Youtube::doAnalyseFinished);
        // The queued answer comes back as is, and doAnalyseFinished still follows through the
        // event loop.
        ScriptedEngine::queueInitAnswer(YtbPrivateList);
        QCOMPARE(engine->initAnalyser(QStringLiteral("https://www.youtube.com/playlist?list=WL")), YtbPrivateList);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, Waits::events());
        // An empty URL is answered YtbAnalyseFailed.
        QCOMPARE(engine->initAnalyser(QString()), YtbAnalyseFailed);

        bool flag = false;
        ScriptedEngine::setCheckUpgradeAnswer(true, true);
        // checkUpgrade returns the scripted answer and also sets flag.
        QVERIFY(engine->checkUpgrade(flag));
        QVERIFY(flag);
        QSignalSpy upgraded(engine, &Youtube::doUpgradeFinished);
        ScriptedEngine::setStartUpgradeAnswer(true, 60000);
        // Stopping during the 60000 ms hold makes startUpgrade return false, and doUpgradeFinished
        // has been emitted once by the time it returns.
        QTimer::singleShot(0, engine, [engine] { engine->stopUpgrade(); });
        QVERIFY(!engine->startUpgrade());
        QCOMPARE(upgraded.size(), 1);
        // With no delay given, the scripted true comes back from startUpgrade.
        ScriptedEngine::setStartUpgradeAnswer(true);
        QVERIFY(engine->startUpgrade());

        QVERIFY(!engine->isMusicMode());
        ScriptedEngine::setMusicMode(true);
        QVERIFY(engine->isMusicMode());
    }

    void realStoresOnTemporaryFiles()
    {
        Youtube* engine = Youtube::instance();
        QList<SiteAccount*>* sites = engine->siteAccounts();
        QVERIFY(sites);
        // The engine provides two site accounts; adding an account to the first writes the file
        // "AP" in the folder set in initTestCase.
        QCOMPARE(sites->size(), 2);
        sites->at(0)->addAccount(QStringLiteral("me"), QStringLiteral("pw"));
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("AP"))));
        QCOMPARE(engine->loginSite(QStringLiteral("https://vimeo.com/5")), QStringLiteral("www.vimeo.com"));
        QVERIFY(engine->subscribeLists().isEmpty());
    }
};

// Runs the tests under a QCoreApplication without a GUI; the moc include is needed for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestScriptedEngine)
#include "tst_scriptedengine.moc"
