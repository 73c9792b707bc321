// The profile manager's thread and the user's profiles on real files: the
// parse, saved profiles beside the chosen one, recorded profiles in
// "Recently", the file names, and what a failed write leaves.
#include "function/CMediaInfoMgr/private/ProfileMgr/ProfileMgr.h"
#include "function/marbleto_library/arguments/util/media_task.h"
#include "function/marbleto_library/arguments/util/util.h"

#include "ProfileTreeFixture.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture shows up later as an
// empty JSON object or empty disc text rather than as an error here.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects a category's entry names in their stored order, so the tests can compare both
// membership and position with one QStringList.
QStringList names(const Profile* category)
{
    QStringList l;
    for (const Profile* e : category->entries)
        l << e->name;
    return l;
}

// Deleter that lets std::unique_ptr release a task through free_media_task instead of delete.
struct TaskFree
{
    void operator()(media_task* t) const { free_media_task(t); }
};

// A task over the disc fixture with a shipped profile whose ID is set.
std::unique_ptr<media_task, TaskFree> makeTask(int id)
{
    const QString source = qEnvironmentVariable("TW_SOURCE_DIR");
    QJsonObject profile = QJsonDocument::fromJson(readAll(source + "/profile/mp4_h264.json")).object();
    // Each test gives its tasks its own ID; recordedProfilesKeepFourInRecently and
    // recordingTheChosenProfile rely on a repeated ID replacing the earlier recorded profile.
    profile["ID"] = id;
    const QByteArray disc = readAll(source + "/tests/fixtures/media/disc_one_title.json");
    // Both JSON texts are passed as C strings from temporaries that live until the end of this
    // full expression, so they stay valid for the whole create_media_task call.
    return std::unique_ptr<media_task, TaskFree>(
        create_media_task("disc", "/dev/sr0", 0, disc.constData(), QJsonDocument(profile).toJson().constData()));
}

// Waits until the manager's queue has run dry.
bool idle(ProfileMgr& mgr)
{
    // A false result means the queue did not drain within the wait, so the QVERIFY fails instead
    // of hanging the test.
    return mgr.wait(Waits::ms(30000));
}

} // namespace

class TestProfileMgr : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parseLogsItsModule_data();
    void parseLogsItsModule();
    void savedProfileSitsBesideTheChosenOne();
    void savedFilesTakeTheFirstFreeIndex();
    void saveWithoutChosenProfileWritesNothing();
    void unwritableFolderLeavesNothing();
    void recordedProfilesKeepFourInRecently();
    void recordingTheChosenProfile();
    void bothModulesSavingTakeTwoFiles();
};

void TestProfileMgr::initTestCase()
{
    // Runs once, before makeTask creates any media task in the tests below.
    media_congfig_global_init();
}

void TestProfileMgr::parseLogsItsModule_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("word");
    // Module 0 is expected to log the word VIDEO and module 1 the word DVD around its parse.
    QTest::newRow("converter") << 0 << "VIDEO";
    QTest::newRow("ripper") << 1 << "DVD";
}

void TestProfileMgr::parseLogsItsModule()
{
    QFETCH(int, module);
    QFETCH(QString, word);
    ProfileTreeFixture fx;
    fx.writeConverter();
    // The ripper main files are copies of the converter ones, so both rows parse the same trees.
    QFile::copy(fx.shipped("converter_full.json"), fx.shipped("ripper_full.json"));
    QFile::copy(fx.shipped("converter_quick.json"), fx.shipped("ripper_quick.json"));
    // Both start and end lines must be logged; QTest fails a test when an ignored message never
    // arrives.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Thread Test: %1 ProfileMgr start").arg(word)));
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Thread Test: %1 ProfileMgr end").arg(word)));
    ProfileMgr mgr(module);
    mgr.startParse();
    QVERIFY(idle(mgr));
    QVERIFY(mgr.data()->root(Profile::Full));
    // Before any choice the chosen key is -1.
    QCOMPARE(mgr.chosenProfileInfo().key, -1);
    // The second argument -1 names no category, unlike recordingTheChosenProfile, which passes the
    // Recently category's key.
    QVERIFY(mgr.chooseProfile(mgr.data()->file("a.json")->key, -1));
    QCOMPARE(mgr.chosenProfileInfo().title, QStringLiteral("A"));
}

void TestProfileMgr::savedProfileSitsBesideTheChosenOne()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    fx.write(fx.shipped("converter_full.json"),
             fx.mainFile({"Video", "More"}, QJsonObject{{"Video", fx.category({"a.json", "b.json"})},
                                                        {"More", fx.category({"b.json", "a.json"})}}));
    ProfileMgr mgr(0);
    // The spy is attached before startParse, so no emission can be missed.
    QSignalSpy spy(&mgr, &ProfileMgr::doNewQuickItem);
    mgr.startParse();
    QVERIFY(idle(mgr));
    QVERIFY(mgr.chooseProfile(mgr.data()->file("a.json")->key, -1));
    auto task = makeTask(700);
    mgr.saveCustomProfile(task.get(), "Mine", "My own");
    // The file still appears below, so saveCustomProfile must have taken everything it needs from
    // the task before returning.
    task.reset();   // the caller may free its task at once
    QVERIFY(idle(mgr));
    const QString name = "customProfile_save_0.json";
    QVERIFY(QFile::exists(fx.own(name)));
    // Trace: Video held {a, b} and gets the new file after a, giving {a, name, b}; More held {b,
    // a} and gets {b, a, name}.
    QCOMPARE(names(mgr.data()->fullCategory("Video")), (QStringList{"a.json", name, "b.json"}));
    QCOMPARE(names(mgr.data()->fullCategory("More")), (QStringList{"b.json", "a.json", name}));
    Profile* saved = mgr.data()->file(name);
    // Saved profiles carry customKind 1; recorded ones are written with CustomProfile 2, as
    // checked in recordedProfilesKeepFourInRecently.
    QCOMPARE(saved->customKind, 1);
    QCOMPARE(saved->titles.value("en"), QStringLiteral("Mine"));
    QVERIFY(saved->quickParents.isEmpty());
    QCOMPARE(mgr.data()->customProfiles(), QList<Profile*>{saved});
    // The signal is delivered through the event loop, so the count is polled while events are
    // processed.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, Waits::events());
    // Argument 1 is the new profile's key and argument 2 is true for a save; for recorded profiles
    // argument 0 is the Recently category and argument 2 is false.
    QCOMPARE(spy[0][1].toInt(), saved->key);
    QCOMPARE(spy[0][2].toBool(), true);
    // The change also reaches the user copy of the full main file on disk, in the same order as in
    // memory.
    const QJsonObject full = fx.read(fx.own("converter_full.json"));
    QCOMPARE(full["SubCategories"].toObject()["Video"].toObject()["Profiles"].toArray(),
             (QJsonArray{"a.json", name, "b.json"}));
}

void TestProfileMgr::savedFilesTakeTheFirstFreeIndex()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    ProfileMgr mgr(0);
    mgr.startParse();
    QVERIFY(idle(mgr));
    QVERIFY(mgr.chooseProfile(mgr.data()->file("a.json")->key, -1));
    auto task = makeTask(701);
    // The two saves are queued back to back without waiting, so the queue must give each a
    // distinct index.
    for (int i = 0; i < 2; ++i)
        mgr.saveCustomProfile(task.get(), QString("Saved %1").arg(i), "");
    QVERIFY(idle(mgr));
    QVERIFY(QFile::exists(fx.own("customProfile_save_0.json")));
    QVERIFY(QFile::exists(fx.own("customProfile_save_1.json")));
    mgr.saveCustomProfile(task.get(), "Third", "");
    QVERIFY(idle(mgr));
    QVERIFY(QFile::exists(fx.own("customProfile_save_2.json")));
    // Only the file on disk goes; nothing tells the manager about it.
    QVERIFY(QFile::remove(fx.own("customProfile_save_0.json")));
    // The deleted file's entry is still in the store: only the file name is free.
    mgr.saveCustomProfile(task.get(), "Fourth", "");
    QVERIFY(idle(mgr));
    QVERIFY(QFile::exists(fx.own("customProfile_save_0.json")));
    // The title proves index 0 now holds the fourth save rather than the deleted leftover.
    QCOMPARE(fx.read(fx.own("customProfile_save_0.json"))["Summary"].toObject()["Titles"].toObject()["en"].toString(),
             QStringLiteral("Fourth"));
}

void TestProfileMgr::saveWithoutChosenProfileWritesNothing()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    ProfileMgr mgr(0);
    QSignalSpy spy(&mgr, &ProfileMgr::doNewQuickItem);
    mgr.startParse();
    QVERIFY(idle(mgr));
    auto task = makeTask(702);
    mgr.saveCustomProfile(task.get(), "Mine", "");
    QVERIFY(idle(mgr));
    // No file at all is written without a chosen profile, not even a user copy of a main file.
    QVERIFY(QDir(fx.user.path()).entryList(QDir::Files).isEmpty());
    // Delivers any queued signal first, so a count of 0 means none was sent.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

void TestProfileMgr::unwritableFolderLeavesNothing()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    ProfileMgr mgr(0);
    QSignalSpy spy(&mgr, &ProfileMgr::doNewQuickItem);
    mgr.startParse();
    QVERIFY(idle(mgr));
    QVERIFY(mgr.chooseProfile(mgr.data()->file("a.json")->key, -1));
    // Taken before the failing writes, to show that they add no node to the tree.
    const int nodes = mgr.data()->nodeCount();
    // The user's folder is a file: nothing can be written below it, even by root.
    const QString blocked = fx.own("blocked");
    QVERIFY(fx.write(blocked, QByteArray("x")));
    // The custom profile folder now lies below a regular file, so neither a save nor a record can
    // create it.
    SettingsStore::instance()->setValue("base/customProfilePath", SettingsStore::toStoredPath(blocked + "/profile"));
    auto task = makeTask(703);
    mgr.saveCustomProfile(task.get(), "Mine", "");
    mgr.addConvertedProfile(task.get());
    QVERIFY(idle(mgr));
    QCOMPARE(mgr.data()->nodeCount(), nodes);
    // Only the blocking file remains; no main file copy was written either.
    QCOMPARE(QDir(fx.user.path()).entryList(QDir::Files), QStringList{"blocked"});
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);
}

void TestProfileMgr::recordedProfilesKeepFourInRecently()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    ProfileMgr mgr(0);
    QSignalSpy spy(&mgr, &ProfileMgr::doNewQuickItem);
    mgr.startParse();
    QVERIFY(idle(mgr));
    // Five records with IDs 800 to 804 produce convert_0 to convert_4, newest first in Recently.
    for (int i = 0; i < 5; ++i) {
        auto task = makeTask(800 + i);
        mgr.addConvertedProfile(task.get());
    }
    QVERIFY(idle(mgr));
    Profile* recently = mgr.data()->recentlyCategory();
    QCOMPARE(names(recently), (QStringList{"customProfile_convert_4.json", "customProfile_convert_3.json",
                                           "customProfile_convert_2.json", "customProfile_convert_1.json"}));
    // The oldest went, with its file.
    QVERIFY(!mgr.data()->file("customProfile_convert_0.json"));
    QVERIFY(!QFile::exists(fx.own("customProfile_convert_0.json")));
    // Recorded profiles are written with CustomProfile 2.
    QCOMPARE(fx.read(fx.own("customProfile_convert_4.json"))["CustomProfile"].toInt(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 5, Waits::events());
    QCOMPARE(spy[4][0].toInt(), recently->key);
    QCOMPARE(spy[4][2].toBool(), false);

    // A profile with the ID of one already there replaces it at the front.
    auto again = makeTask(802);
    // Trace: ID 802 matches convert_2, which leaves Recently and disk; index 0 is free again, so
    // the new file is convert_0 and goes to the front, giving {0, 4, 3, 1}.
    mgr.addConvertedProfile(again.get());
    QVERIFY(idle(mgr));
    QCOMPARE(names(recently), (QStringList{"customProfile_convert_0.json", "customProfile_convert_4.json",
                                           "customProfile_convert_3.json", "customProfile_convert_1.json"}));
    QVERIFY(!QFile::exists(fx.own("customProfile_convert_2.json")));
    const QJsonObject quick = fx.read(fx.own("converter_quick.json"));
    // The quick main file on disk also lists exactly four Recently entries.
    QCOMPARE(quick["SubCategories"].toObject()["Recently"].toObject()["Profiles"].toArray().size(), 4);
}

void TestProfileMgr::recordingTheChosenProfile()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    ProfileMgr mgr(0);
    int cleared = 0;
    QThread* clearedOn = nullptr;
    // The clearer posts a queued call to this object, so cleared and clearedOn are only written on
    // the test's thread whichever thread calls the clearer.
    mgr.setOverProfileClearer([&] {
        QMetaObject::invokeMethod(this, [&] {
            ++cleared;
            clearedOn = QThread::currentThread();
        }, Qt::QueuedConnection);
    });
    QSignalSpy spy(&mgr, &ProfileMgr::doNewQuickItem);
    mgr.startParse();
    QVERIFY(idle(mgr));
    auto first = makeTask(900);
    mgr.addConvertedProfile(first.get());
    QVERIFY(idle(mgr));
    Profile* recently = mgr.data()->recentlyCategory();
    Profile* chosen = mgr.data()->file("customProfile_convert_0.json");
    QVERIFY(mgr.chooseProfile(chosen->key, recently->key));
    // Trace: convert_0 still exists when the second record is written, so it gets convert_1;
    // convert_0 is then replaced, leaving Recently as {convert_1}.
    auto second = makeTask(900);    // the same profile again
    mgr.addConvertedProfile(second.get());
    QVERIFY(idle(mgr));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, Waits::events());
    // Replacing the chosen profile sends true as the third argument, unlike an ordinary record.
    QCOMPARE(spy[1][2].toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(cleared, 1, Waits::events());
    QCOMPARE(clearedOn, QThread::currentThread());
    QCOMPARE(names(recently), QStringList{"customProfile_convert_1.json"});
}

void TestProfileMgr::bothModulesSavingTakeTwoFiles()
{
    ProfileTreeFixture fx;
    fx.writeConverter();
    QFile::copy(fx.shipped("converter_full.json"), fx.shipped("ripper_full.json"));
    QFile::copy(fx.shipped("converter_quick.json"), fx.shipped("ripper_quick.json"));
    ProfileMgr converter(0), ripper(1);
    converter.startParse();
    ripper.startParse();
    QVERIFY(idle(converter) && idle(ripper));
    QVERIFY(converter.chooseProfile(converter.data()->file("a.json")->key, -1));
    QVERIFY(ripper.chooseProfile(ripper.data()->file("a.json")->key, -1));
    auto task = makeTask(1000);
    // The two managers' saves are interleaved, so their threads compete for names in the one
    // shared user folder; 20 distinct files show no name was given twice.
    for (int round = 0; round < 10; ++round) {
        converter.saveCustomProfile(task.get(), "Converter", "");
        ripper.saveCustomProfile(task.get(), "Ripper", "");
    }
    QVERIFY(idle(converter) && idle(ripper));
    const QStringList files = QDir(fx.user.path()).entryList({"customProfile_save_*.json"}, QDir::Files);
    QCOMPARE(files.size(), 20);
    QCOMPARE(converter.data()->customProfiles().size() + ripper.data()->customProfiles().size(), 20);
}

QTEST_GUILESS_MAIN(TestProfileMgr)
#include "tst_profilemgr.moc"
