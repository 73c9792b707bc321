#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "PagesWritten.h"
#include "TempFolderRecord.h"
#include "../QueuedSpy.h"

#include "function/Youtube/private/Downloader/ItemDownloader.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"

#include <QElapsedTimer>
#include "HelperBeside.h"
#include "Waits.h"

#include <QtTest>
#include <atomic>
#include <cstdio>
#include <memory>

// Waits for child processes are generous: the tests run in parallel on a
// loaded machine, and a wait ends as soon as its condition holds.
static const int kWaitMs = Waits::ms(20000);

// One worker running jobs against the scripted fake downloader: the result
// rules, the attempts, stops (also between jobs and with a detaching copy),
// the scheduled start and the end of every child process.
class TstItemDownloader : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;

    static std::unique_ptr<DownloadItem> makeJob(const QString& path, const QString& tarExt = QStringLiteral("mp4"))
    {
        auto job = std::make_unique<DownloadItem>();
        job->title = QStringLiteral("Job ") + QString(path).remove(QLatin1Char('/'));
        job->url = QStringLiteral("http://fake.example") + path;
        DownloadMedia m;
        m.formatID = QStringLiteral("18");
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = tarExt;
        m.fileSize = QStringLiteral("1.00KB");
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        // Set up on this thread before a worker sees it, as the dispatcher
        // does when a batch is added.
        job->onInit();
        return job;
    }

    struct Ended
    {
        std::atomic<int> count{0};
        std::atomic<int> result{-1};
    };

    static void hook(ItemDownloader& w, Ended& e)
    {
        w.setEndedCallback([&e](ItemDownloader* self, DownloadItem*, const QString&, int result) {
            e.result.store(result);
            self->setIdle();
            e.count.fetch_add(1);
        });
    }

    // Runs job on a fresh worker and returns its result.
    int runOne(DownloadItem* job, int timeoutMs = Waits::ms(15000))
    {
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(job);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(e.count.load() == 1, timeoutMs); }();
        w.wait();
        return e.result.load();
    }

    QList<QJsonObject> runsOf(const QString& path)
    {
        QList<QJsonObject> out;
        for (const QJsonObject& r : EngineTestEnv::fakeRuns(m_f))
            if (r.value(QStringLiteral("address")).toString().endsWith(path))
                out.append(r);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
    }

    void cleanup()
    {
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), kWaitMs);
    }

    void results_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("tarExt");
        QTest::addColumn<int>("analysed");       // the length the analysis gave, 0: none
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("output");     // file in the video folder, empty: none
        QTest::addColumn<bool>("tempKept");
        QTest::addColumn<QStringList>("kept");   // what a kept temp folder holds

        const QStringList none;
        QTest::newRow("success") << "/ok" << "mp4" << 0 << 0 << "Job ok.mp4" << false << none;
        QTest::newRow("nothing came") << "/fail" << "mp4" << 0 << 5 << "" << false << none;
        QTest::newRow("format not offered") << "/noformat" << "mp4" << 0 << 3 << "" << false << none;
        QTest::newRow("merged into another container") << "/merge" << "mkv" << 0 << 0 << "Job merge.mkv" << false << none;
        QTest::newRow("media under another name") << "/othername" << "mp4" << 0 << 4 << "" << true << QStringList{"other.mp4"};
        QTest::newRow("only a subtitle came") << "/subsonly" << "mp4" << 0 << 5 << "" << false << none;
        // Exited well and left media: never deleted, whatever the parser saw.
        QTest::newRow("silent run left media") << "/silentmedia" << "mp4" << 0 << 4 << "" << true << QStringList{"other.webm"};
        // The download reached its end, then it or a step after it said it
        // failed: no finished file, what came is kept for the next run.
        QTest::newRow("a step after the download failed")
            << "/steperror" << "mp4" << 0 << 4 << "" << true << QStringList{"temp.mp4"};
        QTest::newRow("the download said it was cut") << "/cutsaid" << "mp4" << 0 << 4 << "" << true << QStringList{"temp.mp4"};
        QTest::newRow("exit code alone") << "/exitonly" << "mp4" << 0 << 4 << "" << true << QStringList{"temp.mp4"};
        QTest::newRow("a step failed and left nothing") << "/stepnothingleft" << "mp4" << 0 << 5 << "" << false << none;
        // A step that only adds to a file that came whole leaves it as it
        // came: delivered without what the step would have added.
        QTest::newRow("adding the metadata failed") << "/metafails" << "mp4" << 0 << 0 << "Job metafails.mp4" << false << none;
        QTest::newRow("adding the thumbnail failed")
            << "/thumbfails" << "mp4" << 0 << 0 << "Job thumbfails.mp4" << false << none;
        QTest::newRow("adding the subtitles failed")
            << "/subsfails" << "mp4" << 0 << 0 << "Job subsfails.mp4" << false << none;
        // Not errors of the media: a file system without extended
        // attributes, warnings, and an attempt the next one resumed.
        QTest::newRow("no extended attributes") << "/noxattr" << "mp4" << 0 << 0 << "Job noxattr.mp4" << false << none;
        QTest::newRow("warnings") << "/warned" << "mp4" << 0 << 0 << "Job warned.mp4" << false << none;
        QTest::newRow("an attempt cut, the next one whole")
            << "/resumedwell" << "mp4" << 0 << 0 << "Job resumedwell.mp4" << false << none;
        // A recording is what it recorded when its source fails.
        QTest::newRow("live recording, source failed")
            << "/liverecorded" << "mp4" << 0 << 0 << "Job liverecorded.mp4" << false << none;
        // Called finished by every tool, yet not whole: what came is kept for
        // the next run to go on from; a step's cut copy of it is no beginning
        // of the media, but all that is left of it, and is set aside.
        QTest::newRow("cut, nothing said") << "/cutsilent" << "mp4" << 0 << 4 << "" << true << QStringList{"temp.mp4"};
        QTest::newRow("a step's copy cut, nothing said")
            << "/rewrittencut" << "mp4" << 0 << 4 << "" << true << QStringList{"refused.mp4"};
        QTest::newRow("shorter than analysed") << "/ok-short" << "mp4" << 60 << 4 << "" << true << QStringList{"temp.mp4"};
        QTest::newRow("as long as analysed") << "/ok-long" << "mp4" << 2 << 0 << "Job ok-long.mp4" << false << none;
    }

    void results()
    {
        QFETCH(QString, path);
        QFETCH(QString, tarExt);
        QFETCH(int, analysed);
        QFETCH(int, result);
        QFETCH(QString, output);
        QFETCH(bool, tempKept);
        QFETCH(QStringList, kept);

        auto job = makeJob(path, tarExt);
        job->mediaDuration = analysed;
        if (path == QLatin1String("/merge"))
            job->medias[0].attachedFormatID = QStringLiteral("140");
        job->isLiveStream = path == QLatin1String("/liverecorded");
        QueuedSpy finished(job.get(), &DownloadItem::doFinish);
        QueuedSpy progress(job.get(), &DownloadItem::doProgress);
        QCOMPARE(runOne(job.get()), result);
        QCOMPARE(job->resultSafe(), result);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);
        if (!output.isEmpty()) {
            const QString file = QDir(m_f.video).filePath(output);
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
            QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), kWaitMs);
            QCOMPARE(progress.last().at(0).toInt(), 100);
            QFile::remove(file);
        }
        QVERIFY(QDir(m_f.video).entryList(QStringList{QStringLiteral("Job*")}, QDir::Files).isEmpty());
        const QString temp = job->tempFilePathSafe();
        QCOMPARE(!temp.isEmpty() && QFileInfo(temp).isDir(), tempKept);
        if (tempKept) {
            QStringList files = QDir(temp).entryList(QDir::Files);
            files.removeAll(StreamMarks::fileName());    // what was seen of the streams
            files.removeAll(QFileInfo(TempFolderRecord::path(temp)).fileName());
            QCOMPARE(files, kept);
            job->removeTempFolder(true);
            QVERIFY(!QFileInfo(temp).exists());
        }
        const QStringList left = QDir(m_f.video).entryList(QStringList{QStringLiteral("temp_*")}, QDir::Dirs);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    // The site serves a damaged file, whole: fetched once more, then taken
    // as the site's file; the merge cannot read it. The row names the merge
    // and the site's file, not the network, and what came stays.
    void siteFileAStepCannotRead()
    {
        auto job = makeJob(QStringLiteral("/sitefilemerge"), QStringLiteral("mp4"));
        job->medias[0].attachedFormatID = QStringLiteral("140");
        QCOMPARE(runOne(job.get()), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(runsOf(QStringLiteral("/sitefilemerge")).size(), 2);
        const DownloadItem::RunFailure failure = job->runFailureSafe();
        QCOMPARE(int(failure.kind), int(DownloadItem::RunFailure::Kind::StepFailed));
        QCOMPARE(int(failure.step), int(DownloadItem::RunFailure::Step::Merge));
        QVERIFY(failure.siteFile);
        QCOMPARE(job->localFaultSafe(), FolderFault::None);
        const QString temp = job->tempFilePathSafe();
        QVERIFY(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.f0.mp4"))).size() > 0);
        job->removeTempFolder(true);
    }

    // A downloader that a signal ends on every attempt (the system's
    // out-of-memory killer, a crash in a step after its transfer) is run
    // five times; then what came whole is judged as any other. The file is
    // delivered when only steps that only add were left undone, without
    // them; otherwise the failure names the downloader's end, not the
    // network, and what came stays.
    void endedBySignalEveryAttempt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("kept");   // what the kept temp folder holds
        using Kind = DownloadItem::RunFailure::Kind;
        QTest::newRow("after the transfer") << "/killedafterthefetch" << false << 0 << int(Kind::None) << QStringList();
        QTest::newRow("in the metadata step") << "/killedinthemetadata" << false << 0 << int(Kind::None) << QStringList();
        QTest::newRow("before the merge") << "/killedbeforethemerge" << true << 4 << int(Kind::DownloaderStopped)
                                          << QStringList{"temp.f0.mp4", "temp.f1.m4a"};
        QTest::newRow("half way through the transfer")
            << "/killedmidway" << false << 4 << int(Kind::DownloaderStopped) << QStringList{"temp.mp4"};
    }

    void endedBySignalEveryAttempt()
    {
        QFETCH(QString, path);
        QFETCH(bool, merge);
        QFETCH(int, result);
        QFETCH(int, kind);
        QFETCH(QStringList, kept);
        auto job = makeJob(path);
        if (merge) {
            job->medias[0].attachedFormatID = QStringLiteral("140");
            job->medias[0].attachedExt = QStringLiteral("m4a");
        }
        QCOMPARE(runOne(job.get(), Waits::ms(30000)), result);
        QCOMPARE(runsOf(path).size(), ItemDownloader::kMaxAttempts);
        QCOMPARE(int(job->runFailureSafe().kind), kind);
        const QString temp = job->tempFilePathSafe();
        if (result == 0) {
            const QString file = QDir(m_f.video).filePath(job->title + QStringLiteral(".mp4"));
            QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
            QFile::remove(file);
            // The steps that were to add the title information and the
            // site's cover never ran.
            using Why = DownloadItem::LeftOut::Why;
            const DownloadItem::LeftOut left = job->leftOutSafe();
            QCOMPARE(int(left.metadata), int(Why::CutShort));
            QCOMPARE(int(left.thumbnail), int(Why::CutShort));
            QCOMPARE(int(left.subtitles), int(Why::None));
            QVERIFY(!QFileInfo::exists(temp));
            return;
        }
        QStringList files = QDir(temp).entryList(QDir::Files);
        files.removeAll(StreamMarks::fileName());
        files.removeAll(QFileInfo(TempFolderRecord::path(temp)).fileName());
        QCOMPARE(files, kept);
        job->removeTempFolder(true);
    }

    // A fragment the downloader gave up on ends the run; what came stays
    // with the downloader's record, for the next run to go on from. Only a
    // 404 or 410 the site answered for it makes it a part missing there,
    // which no attempt more brings back; a server's fault or a dropped
    // connection is tried again and keeps the network's words, and so does
    // a status that only the error text (the site's words may stand in it)
    // names.
    void fragmentGivenUp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("runs");
        using Kind = DownloadItem::RunFailure::Kind;
        QTest::newRow("404") << "/fragment404" << int(Kind::MissingOnSite) << 1;
        QTest::newRow("410") << "/fragment410" << int(Kind::MissingOnSite) << 1;
        QTest::newRow("503") << "/fragment503" << int(Kind::None) << ItemDownloader::kMaxAttempts;
        QTest::newRow("connection dropped") << "/fragmentdropped" << int(Kind::None) << ItemDownloader::kMaxAttempts;
        QTest::newRow("404 in the text only") << "/fragmenttitle" << int(Kind::None) << ItemDownloader::kMaxAttempts;
    }

    void fragmentGivenUp()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(int, runs);
        auto job = makeJob(path);
        QCOMPARE(runOne(job.get()), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(job->runFailureSafe().kind), kind);
        QCOMPARE(runsOf(path).size(), runs);
        const QString temp = job->tempFilePathSafe();
        QVERIFY(QFileInfo(QDir(temp).filePath(QStringLiteral("temp.mp4"))).size() > 0);
        if (path == QLatin1String("/fragment404"))
            QVERIFY(QFileInfo::exists(QDir(temp).filePath(QStringLiteral("temp.mp4.ytdl"))));
        job->removeTempFolder(true);
    }

    // A site's text (a playlist's title, an extractor's message) holding
    // the downloader's own words is not read as them: the good run is
    // finished, the failed one names neither ffmpeg nor the drive.
    void siteTextIsNotTheDownloadersWords()
    {
        auto good = makeJob(QStringLiteral("/titlewords"));
        QCOMPARE(runOne(good.get()), 0);
        const QString file = QDir(m_f.video).filePath(QStringLiteral("Job titlewords.mp4"));
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        QFile::remove(file);

        auto failed = makeJob(QStringLiteral("/quotedtitle"));
        QCOMPARE(runOne(failed.get()), 5);
        QCOMPARE(int(failed->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::None));
        QCOMPARE(int(failed->localFaultSafe()), int(FolderFault::None));
    }

    void noFormatRunsNothing()
    {
        auto job = makeJob(QStringLiteral("/noid"));
        job->medias[0].formatID.clear();
        const int before = EngineTestEnv::fakeRuns(m_f).size();
        QueuedSpy finished(job.get(), &DownloadItem::doFinish);
        QCOMPARE(runOne(job.get()), 3);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWaitMs);        // finished once
        QCOMPARE(EngineTestEnv::fakeRuns(m_f).size(), before);
    }

    void attempts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("runs");
        QTest::newRow("interrupted five times") << "/drop" << 5;
        // Exit code 3 adds an attempt each time, but only five of them.
        QTest::newRow("exit code 3, capped") << "/drop3" << 10;
    }

    void attempts()
    {
        QFETCH(QString, path);
        QFETCH(int, runs);
        auto job = makeJob(path);
        QCOMPARE(runOne(job.get(), Waits::ms(30000)), 4);
        QCOMPARE(runsOf(path).size(), runs);
        // Every attempt works in the same temp folder, which stays for a resume.
        const QString temp = job->tempFilePathSafe();
        QVERIFY(QFileInfo(temp).isDir());
        for (const QJsonObject& r : runsOf(path))
            QCOMPARE(r.value(QStringLiteral("cwd")).toString(), QFileInfo(temp).canonicalFilePath());
        job->removeTempFolder(true);
    }

    void stopEndsTheWholeTree()
    {
        auto job = makeJob(QStringLiteral("/child"));
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(job.get());
        QTRY_COMPARE_WITH_TIMEOUT(runsOf(QStringLiteral("/child")).size(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(job->progressSafe() >= 10, kWaitMs);
        QElapsedTimer t;
        t.start();
        w.stop(job.get(), false);
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, Waits::ms(5000));
        QVERIFY2(t.elapsed() < Waits::below(3000, 30000), "a stop ends the run quickly");
        w.wait();
        QCOMPARE(e.result.load(), 2);
        const QJsonObject run = runsOf(QStringLiteral("/child")).first();
        const qint64 pid = run.value(QStringLiteral("pid")).toVariant().toLongLong();
        const qint64 grandchild = run.value(QStringLiteral("grandchild")).toVariant().toLongLong();
        QVERIFY(grandchild > 0);
        QCOMPARE(run.value(QStringLiteral("pgid")).toVariant().toLongLong(), pid);   // a group of its own
        QTRY_VERIFY_WITH_TIMEOUT(!EngineTestEnv::processAlive(pid), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!EngineTestEnv::processAlive(grandchild), kWaitMs);
        // Stopped: the partial data stays.
        QVERIFY(QFileInfo(job->tempFilePathSafe()).isDir());
        job->removeTempFolder(true);
    }

    // The caller destroys the job right after a detaching stop: the worker
    // carries on with its own copy and cleans the copy's temp folder.
    void detachingStop()
    {
        auto job = makeJob(QStringLiteral("/slow-detach"));
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(job.get());
        QTRY_VERIFY_WITH_TIMEOUT(!job->tempFilePathSafe().isEmpty() && runsOf(QStringLiteral("/slow-detach")).size() == 1, kWaitMs);
        const QString temp = job->tempFilePathSafe();
        w.stop(job.get(), true);
        job.reset();
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, kWaitMs);
        w.wait();
        QCOMPARE(e.result.load(), 2);
        QVERIFY(!QFileInfo(temp).exists());
    }

    // The program ends: a listed job is stopped detached, but its data stays
    // for the next run, also when the worker takes another job after it.
    void quitStopKeepsAListedJobsData()
    {
        auto job = makeJob(QStringLiteral("/slow-quit"));
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(job.get());
        QTRY_VERIFY_WITH_TIMEOUT(!job->tempFilePathSafe().isEmpty() && runsOf(QStringLiteral("/slow-quit")).size() == 1, kWaitMs);
        const QString temp = job->tempFilePathSafe();
        w.stop(true, {job.get()});
        job.reset();
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, kWaitMs);
        w.wait();
        QCOMPARE(e.result.load(), 2);
        QVERIFY(QFileInfo(temp).isDir());

        auto next = makeJob(QStringLiteral("/ok-after-quit"));
        w.start(next.get());
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 2, kWaitMs);
        w.wait();
        QCOMPARE(e.result.load(), 0);
        QVERIFY(QFileInfo(temp).isDir());
        QVERIFY(QDir(temp).removeRecursively());
    }

    // A scheduled job that kept a temp folder from an earlier run and is
    // dropped while it waits: the folder goes with it.
    void detachedWhileWaiting()
    {
        auto job = makeJob(QStringLiteral("/ok-dropped"));
        job->isLiveStream = true;
        job->startNow = false;
        job->startTime = QTime::currentTime().addSecs(-300);   // tomorrow
        const QString temp = QDir(m_f.video).filePath(QStringLiteral("temp_kept01"));
        QVERIFY(QDir().mkpath(temp));
        QVERIFY(TempFolderRecord::adopt(*job, temp));
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(job.get());
        w.stop(job.get(), true);
        job.reset();
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, kWaitMs);
        w.wait();
        QCOMPARE(e.result.load(), 1);
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(runsOf(QStringLiteral("/ok-dropped")).size(), 0);
    }

    // A listed job whose kept temp folder has gone (cleaned by hand, or by
    // an older version at the program's end) starts over in a new folder
    // instead of failing in the missing one.
    void missingTempFolderStartsOver()
    {
        auto job = makeJob(QStringLiteral("/ok-gone"));
        const QString gone = QDir(m_f.video).filePath(QStringLiteral("temp_gone01"));
        job->tempFilePath = gone;
        job->progress = 40;
        QueuedSpy progress(job.get(), &DownloadItem::doProgress);
        QCOMPARE(runOne(job.get()), 0);
        QVERIFY(QFileInfo(QDir(m_f.video).filePath(QStringLiteral("Job ok-gone.mp4"))).isFile());
        QVERIFY(!QFileInfo::exists(gone));
        // The reports come queued: the last may still be on its way when the
        // run has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toInt() == 100, kWaitMs);
        QCOMPARE(progress.first().at(0).toInt(), 0);
        QVERIFY(QDir(m_f.video).entryList(QStringList{QStringLiteral("temp_*")}, QDir::Dirs).isEmpty());
    }

    // What a run that ended hard left in a resumed job's folder: the output
    // of a step after the download goes while the media it is made from is
    // still there (the downloader would take it as done); nothing else does.
    void unfinishedOutputsGoBeforeAResume_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("downloadName");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QStringList>("dropped");

        QTest::newRow("extraction cut off") << QStringList{"temp.m4a", "temp.mp3", "temp.en.srt", "temp.jpg"}
                                            << "temp.m4a" << "temp.mp3" << QStringList{"temp.mp3"};
        QTest::newRow("extraction finished") << QStringList{"temp.mp3", "temp.jpg"} << "temp.m4a" << "temp.mp3"
                                             << QStringList();
        QTest::newRow("download cut off") << QStringList{"temp.m4a"} << "temp.m4a" << "temp.mp3" << QStringList();
        QTest::newRow("merge cut off") << QStringList{"temp.f137.mp4", "temp.f140.mp4", "temp.mp4", "temp.temp.mp4"}
                                       << "temp.mp4" << "temp.mp4" << QStringList{"temp.mp4", "temp.temp.mp4"};
        QTest::newRow("merge finished") << QStringList{"temp.mp4"} << "temp.mp4" << "temp.mp4" << QStringList();
        QTest::newRow("plain download") << QStringList{"temp.webm"} << "temp.webm" << "temp.webm" << QStringList();
        // The output of a same-name extraction takes its name only when whole.
        QTest::newRow("extraction under the same name") << QStringList{"temp.mp3", "temp.temp.mp3"} << "temp.mp3"
                                                        << "temp.mp3" << QStringList();
        QTest::newRow("files of other names") << QStringList{"temp.mp4", "temp_part1.mp4", "other.mp3"} << "temp.mp4"
                                              << "temp_part1.mp4" << QStringList();
    }

    void unfinishedOutputsGoBeforeAResume()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, downloadName);
        QFETCH(QString, outputName);
        QFETCH(QStringList, dropped);
        QTemporaryDir folder;
        for (const QString& name : files) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        QStringList got = ItemDownloader::dropUnfinishedOutputs(folder.path(), downloadName, outputName);
        got.sort();
        QCOMPARE(got, dropped);
        for (const QString& name : files)
            QCOMPARE(QFileInfo::exists(folder.filePath(name)), !dropped.contains(name));
    }

    // A stop meant for a job that has already ended does not touch the next.
    void stopBelongsToItsJob()
    {
        auto first = makeJob(QStringLiteral("/ok-first"));
        auto second = makeJob(QStringLiteral("/delay/second"));
        ItemDownloader w;
        Ended e;
        hook(w, e);
        w.start(first.get());
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, kWaitMs);
        w.stop(first.get(), false);          // late: the first run is over
        w.stop(false);                       // and the worker is idle
        w.start(second.get());
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 2, Waits::ms(10000));
        w.wait();
        QCOMPARE(e.result.load(), 0);
        QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job ok-first.mp4")));
        QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job delaysecond.mp4")));
    }

    void scheduledStart()
    {
        auto job = makeJob(QStringLiteral("/ok-scheduled"));
        job->isLiveStream = true;
        job->startNow = false;
        job->startTime = QTime::currentTime().addMSecs(1500);
        ItemDownloader w;
        Ended e;
        hook(w, e);
        QElapsedTimer t;
        t.start();
        w.start(job.get());
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 1, Waits::ms(10000));
        w.wait();
        QVERIFY2(t.elapsed() >= 1300, "waited for its start time");
        QCOMPARE(runsOf(QStringLiteral("/ok-scheduled")).size(), 1);
        QVERIFY(EngineTestEnv::fakeArgv(runsOf(QStringLiteral("/ok-scheduled")).first()).contains(QStringLiteral("--downloader")));
        QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job ok-scheduled.mp4")));

        // Stopped while waiting: cancelled before its start, nothing run,
        // no finish signal, and the worker takes the next job at once.
        auto waiting = makeJob(QStringLiteral("/ok-never"));
        waiting->isLiveStream = true;
        waiting->startNow = false;
        waiting->startTime = QTime::currentTime().addSecs(-300);   // tomorrow
        QueuedSpy finished(waiting.get(), &DownloadItem::doFinish);
        w.start(waiting.get());
        QTRY_VERIFY_WITH_TIMEOUT(w.isRunning() && w.isBusy() && w.currentJob() == waiting.get(), Waits::events());
        t.restart();
        w.stop(waiting.get(), false);
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 2, kWaitMs);
        QVERIFY(t.elapsed() < Waits::ms(1500));
        QCOMPARE(e.result.load(), 1);
        QCOMPARE(runsOf(QStringLiteral("/ok-never")).size(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        auto next = makeJob(QStringLiteral("/ok-next"));
        w.start(next.get());
        QTRY_COMPARE_WITH_TIMEOUT(e.count.load(), 3, kWaitMs);
        w.wait();
        QCOMPARE(e.result.load(), 0);
        QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job ok-next.mp4")));
    }

    void accountGoesToAPrivateFile()
    {
        auto job = makeJob(QStringLiteral("/ok-account"));
        job->accountUser = QStringLiteral("me");
        job->accountPassword = QStringLiteral("se'cret");
        QCOMPARE(runOne(job.get()), 0);
        const QJsonObject run = runsOf(QStringLiteral("/ok-account")).first();
        const QStringList argv = EngineTestEnv::fakeArgv(run);
        QVERIFY(!argv.contains(QStringLiteral("se'cret")));
        QVERIFY(!argv.contains(QStringLiteral("-p")));
        QVERIFY(argv.contains(QStringLiteral("--config-locations")));
        QCOMPARE(run.value(QStringLiteral("config_mode")).toString(), QStringLiteral("0o600"));
        QVERIFY(run.value(QStringLiteral("config")).toString().contains(QStringLiteral("-u 'me'")));
        QVERIFY(run.value(QStringLiteral("env_pythonhome")).isNull());
        QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job ok-account.mp4")));
    }

    // A download's children are started without a fork of this process,
    // which would cost every thread (the window's too) a fault at its next
    // write to each page: memory this thread wrote before the run is
    // written again after it.
    // When the downloader says it cannot run ffmpeg, the file in ffmpeg's
    // place tells why: gone, not to be run, or no program at all.
    void ffmpegFaultNamesWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");       // none: the file is not there
        QTest::addColumn<bool>("executable");
        QTest::addColumn<int>("kind");
        using Kind = DownloadItem::RunFailure::Kind;
        QTest::newRow("missing") << "gone/ffmpeg" << QByteArray() << false << int(Kind::ProgramMissing);
        QTest::newRow("not executable") << "plain/ffmpeg" << QByteArray("\x7f" "ELF") << false << int(Kind::ProgramNotPermitted);
        QTest::newRow("empty") << "empty/ffmpeg" << QByteArray("") << true << int(Kind::ProgramNotRunnable);
        QTest::newRow("garbage") << "garbage/ffmpeg" << QByteArray("not a program") << true << int(Kind::ProgramNotRunnable);
    }

    void ffmpegFaultNamesWhy()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, executable);
        QFETCH(int, kind);
        const QString program = QDir(m_root.path()).filePath(QStringLiteral("ffmpeg-") + name);
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        if (!content.isNull()) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | (executable ? QFile::ExeOwner : QFile::Permissions())));
        }
        const DownloadItem::RunFailure f = ItemDownloader::ffmpegFault(program);
        QCOMPARE(int(f.kind), kind);
        QCOMPARE(int(f.program), int(DownloadItem::RunFailure::Program::Ffmpeg));
    }

    void childStartsLeaveOurMemoryAlone_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("live");
        QTest::newRow("the downloader") << "/ok-nofork" << false;
        // ffmpeg records the stream itself; none answers here, so it ends soon.
        QTest::newRow("the live recording's ffmpeg") << "http://127.0.0.1:9/live.m3u8" << true;
    }

    void childStartsLeaveOurMemoryAlone()
    {
        QFETCH(QString, path);
        QFETCH(bool, live);
        PagesWritten memory;
        QVERIFY(memory.valid());
        auto job = makeJob(live ? QStringLiteral("/live") : path);
        if (live) {
            job->url = path;
            job->isLiveStream = true;
            job->startNow = true;
            job->useFfmpeg = true;
        }
        const int result = runOne(job.get());
        const long faults = memory.faultsOnRewrite();
        if (!live) {
            QCOMPARE(result, 0);
            QCOMPARE(runsOf(path).size(), 1);
            QFile::remove(QDir(m_f.video).filePath(QStringLiteral("Job ok-nofork.mp4")));
        }
        job->removeTempFolder(true);
        QVERIFY2(faults < long(PagesWritten::kPages / 2),
                 qPrintable(QStringLiteral("%1 faults writing %2 pages again").arg(faults).arg(PagesWritten::kPages)));
    }

    // The helper that starts the downloader (tarnwick-exec, beside the
    // program) is there but cannot run: the failed job names the helper,
    // not the downloader, which was never tried. Run in a copy of this test
    // beside such a helper, as the helper is looked for beside the program.
    void startHelperThatCannotRun_data()
    {
        using Failure = DownloadItem::RunFailure;
        QTest::addColumn<QByteArray>("helper");      // the helper's bytes; null: a working copy
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QByteArray>("report");
        const auto report = [](int result, Failure::Kind kind, Failure::Program program) {
            return QByteArray("result=%1 kind=%2 program=%3")
                .replace("%1", QByteArray::number(result))
                .replace("%2", QByteArray::number(int(kind)))
                .replace("%3", QByteArray::number(int(program)));
        };
        QTest::newRow("empty") << QByteArray("") << true
                               << report(DownloadItem::DownloadFailed, Failure::Kind::ProgramNotRunnable,
                                         Failure::Program::StartHelper);
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\n") << false
                                        << report(DownloadItem::DownloadFailed, Failure::Kind::ProgramNotPermitted,
                                                  Failure::Program::StartHelper);
        QTest::newRow("a working one") << QByteArray() << true
                                       << report(DownloadItem::DownloadSuccess, Failure::Kind::None,
                                                 Failure::Program::Downloader);
    }

    void startHelperThatCannotRun()
    {
        QFETCH(QByteArray, helper);
        QFETCH(bool, executable);
        QFETCH(QByteArray, report);
        QTemporaryDir dir;
        const QString program = programBesideHelper(dir.path(), helper, executable, QStringLiteral(TW_EXEC_HELPER));
        QVERIFY(!program.isEmpty());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TW_ONE_JOB_IN"), dir.filePath(QStringLiteral("root")));
        child.setProcessEnvironment(env);
        child.start(program, QStringList());
        QVERIFY(child.waitForFinished(kWaitMs));
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        QByteArray said;
        for (const QByteArray& line : lines)
            if (line.startsWith("result="))
                said = line;
        QCOMPARE(said, report);
    }
};

// The copy of startHelperThatCannotRun: one job against the fake
// downloader, and how it failed.
static int oneJob(const QString& root)
{
    QDir().mkpath(root);
    const EngineTestEnv::Folders f = EngineTestEnv::setUp(root);
    if (!EngineTestEnv::installFake(f, FakeScripts::downloads()))
        return 2;
    DownloadItem job;
    job.title = QStringLiteral("Job ok");
    job.url = QStringLiteral("http://fake.example/ok");
    DownloadMedia m;
    m.formatID = QStringLiteral("18");
    m.srcExt = m.tarExt = QStringLiteral("mp4");
    job.medias.append(m);
    job.onInit();
    ItemDownloader w;
    std::atomic<int> ended{0};
    w.setEndedCallback([&ended](ItemDownloader* self, DownloadItem*, const QString&, int) {
        self->setIdle();
        ended.store(1);
    });
    w.start(&job);
    if (!QTest::qWaitFor([&] { return ended.load() == 1; }, kWaitMs))
        return 3;
    w.wait();
    const DownloadItem::RunFailure failure = job.runFailureSafe();
    std::printf("result=%d kind=%d program=%d\n", job.resultSafe(), int(failure.kind), int(failure.program));
    job.removeTempFolder(true);
    return 0;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TW_ONE_JOB_IN"))
        return oneJob(qEnvironmentVariable("TW_ONE_JOB_IN"));
    TstItemDownloader t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_itemdownloader.moc"

