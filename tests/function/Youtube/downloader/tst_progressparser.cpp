/*
 * Feeds ItemDownloader the lines a run produces and checks what it concludes from them: the shown
 * percentage, completion, moved file, second stream, a given-up fragment, failed steps and stop
 * requests. Each case builds a job with makeJob, calls beginRun and, for fact lines,
 * setFactsToken, then feeds text whole (analyseOutputLine, analyseOutput) or in pieces
 * (feedOutput, feedError), where the final flag flushes a line that has no end. The static helpers
 * that classify error text, steps, files and start times are checked on their own.
 */
#include "EngineTestEnv.h"

#include "function/Youtube/private/Downloader/ItemDownloader.h"

#include <QtTest>

// The item downloader's output parsers: the facts the downloader writes for
// the program (lines that begin with the run's token) and ffmpeg's time of a
// recording, as tables of lines.
class TstProgressParser : public QObject
{
    Q_OBJECT
private:
    // Root folder handed to EngineTestEnv::setUp; QTemporaryDir removes it when the test object is
    // destroyed.
    QTemporaryDir m_root;

    // Builds a job with one chosen media; the caller owns the result, and every caller wraps it in
    // a QScopedPointer. The attached format "1" makes it a two-stream download.
    static DownloadItem* makeJob(int parts, bool merged, bool live = false, int mediaDuration = 0)
    {
        auto* job = new DownloadItem;
        DownloadMedia m;
        m.formatID = QStringLiteral("0");
        m.attachedFormatID = merged ? QStringLiteral("1") : QString();
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.videoPartCount = parts;
        job->medias.append(m);
        job->setChosenMediaIndex(0);
        job->isLiveStream = live;
        // The ffmpeg rows for live jobs measure against these 300 seconds: 150040000 µs is 150.04
        // s, which shows as 50.
        job->duration = 300;
        // Length the non-live ffmpeg rows measure against: with 200, out_time_us=100000000 (100 s)
        // gives 50; with 0 no percentage is set.
        job->mediaDuration = mediaDuration;
        return job;
    }

    // A fact line of the run's token: a transfer's state.
    static QString d(const char* status, const char* bytes, const char* total, const char* estimate,
                     const char* fragment, const char* fragments, const char* file)
    {
        // Nine space-separated fields: the token, "d", then status, bytes, total, estimated total,
        // fragment index, fragment count and file name, with "NA" for an unknown value.
        return QStringLiteral("%1 d %2 %3 %4 %5 %6 %7 %8")
            .arg(kToken, QLatin1String(status), QLatin1String(bytes), QLatin1String(total), QLatin1String(estimate),
                 QLatin1String(fragment), QLatin1String(fragments), QLatin1String(file));
    }
    // fact("") gives the token and a trailing space, the bare-token case of the "short or unknown
    // fact" row.
    static QString fact(const char* words) { return kToken + QLatin1Char(' ') + QLatin1String(words); }
    // Only lines under this token are facts; the site-text rows show the same words under "tw0000"
    // being ignored.
    static inline const QString kToken = QStringLiteral("tw5f3a9c");

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Runs once, before any test slot uses the engine's folders.
        EngineTestEnv::setUp(m_root.path());
    }

    void lines_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("shown");       // lastProgress after each line
        QTest::addColumn<bool>("completed");

        // 453 of 1000 is 45.3%, truncated to 45.
        QTest::newRow("single 45.3%") << 1 << false << QStringList{d("downloading", "453", "1000", "NA", "NA", "NA", "temp.mp4")}
                                      << QList<int>{45} << false;
        // With no total, the estimated total stands in: 300 of 1000 gives 30.
        QTest::newRow("a guessed total") << 1 << false
                                         << QStringList{d("downloading", "300", "NA", "1000.0", "NA", "NA", "temp.mp4")}
                                         << QList<int>{30} << false;
        // Fragment counts take precedence over bytes: fragment 1 of 4 shows 25 and 2 of 4 shows
        // 50.
        QTest::newRow("fragments")
            << 1 << false
            << QStringList{d("downloading", "10", "NA", "NA", "1", "4", "temp.mp4"),
                           d("downloading", "20", "NA", "NA", "2", "4", "temp.mp4")}
            << QList<int>{25, 50} << false;
        // Half of the first stream shows 33 and half of the second 83, so the first stream weighs
        // two thirds; its "finished" line leaves 33, the second's 100% is held at 99, and the
        // second's "finished" completes the run.
        QTest::newRow("merged streams")
            << 1 << true
            << QStringList{d("downloading", "50", "100", "NA", "NA", "NA", "temp.f1.mp4"),
                           d("finished", "100", "100", "NA", "NA", "NA", "temp.f1.mp4"),
                           d("downloading", "50", "100", "NA", "NA", "NA", "temp.f2.m4a"),
                           d("downloading", "100", "100", "NA", "NA", "NA", "temp.f2.m4a"),
                           d("finished", "100", "100", "NA", "NA", "NA", "temp.f2.m4a")}
            << QList<int>{33, 33, 83, 99, 99} << true;
        // One of three parts done is 33.3, plus 60% of a third (20) makes 53.3, shown as 53; the
        // finished first part alone still shows 0.
        QTest::newRow("three parts, second at 60%")
            << 3 << false
            << QStringList{d("finished", "1", "1", "NA", "NA", "NA", "temp_part1.mp4"),
                           d("downloading", "60", "100", "NA", "NA", "NA", "temp_part2.mp4")}
            << QList<int>{0, 53} << false;
        // The part's share is cut to a whole number before the done parts
        // are added: 16 + 33.3, not 16.7 + 33.3.
        QTest::newRow("three parts, second at 50%")
            << 3 << false
            << QStringList{d("finished", "1", "1", "NA", "NA", "NA", "temp_part1.mp4"),
                           d("downloading", "50", "100", "NA", "NA", "NA", "temp_part2.mp4")}
            << QList<int>{0, 49} << false;
        // The second line's 20 does not lower the shown 70, and 100 is held at 99 until the run
        // completes.
        QTest::newRow("never lower, never 100 while running")
            << 1 << false
            << QStringList{d("downloading", "70", "100", "NA", "NA", "NA", "temp.mp4"),
                           d("downloading", "20", "100", "NA", "NA", "NA", "temp.mp4"),
                           d("downloading", "100", "100", "NA", "NA", "NA", "temp.mp4")}
            << QList<int>{70, 70, 99} << false;
        // Numbers the downloader never meant: nothing undefined, nothing
        // beyond a percentage.
        QTest::newRow("nan, inf and negatives read as nothing")
            << 1 << false
            << QStringList{d("downloading", "nan", "100", "NA", "NA", "NA", "temp.mp4"),
                           d("downloading", "inf", "100", "NA", "NA", "NA", "temp.mp4"),
                           d("downloading", "-5", "100", "NA", "NA", "NA", "temp.mp4")}
            << QList<int>{0, 0, 0} << false;
        // 1e300 bytes of 100 is clamped to 99 rather than overflowing the percentage.
        QTest::newRow("beyond a percentage") << 1 << false
                                             << QStringList{d("downloading", "1e300", "100", "NA", "NA", "NA", "temp.mp4")}
                                             << QList<int>{99} << false;
        // Two parts were announced, yet third and fourth parts still appear; the run counts as
        // completed and the fourth part's 80 shows as 99.
        QTest::newRow("more parts end than announced")
            << 2 << false
            << QStringList{d("finished", "1", "1", "NA", "NA", "NA", "temp_part1.mp4"),
                           d("finished", "1", "1", "NA", "NA", "NA", "temp_part2.mp4"),
                           d("finished", "1", "1", "NA", "NA", "NA", "temp_part3.mp4"),
                           d("downloading", "80", "100", "NA", "NA", "NA", "temp_part4.mp4")}
            << QList<int>{0, 0, 0, 99} << true;
        // Too few fields, an unknown letter and an empty fact all leave lastProgress at -1, which
        // means nothing has been shown yet.
        QTest::newRow("short or unknown fact")
            << 1 << false << QStringList{fact("d downloading 5"), fact("q what"), fact("")} << QList<int>{-1, -1, -1}
            << false;
        // Subtitle lines move no percentage; only the media file's 40 of 100 is shown.
        QTest::newRow("subtitle before media")
            << 1 << false
            << QStringList{d("downloading", "22", "44", "NA", "NA", "NA", "temp.en.vtt"),
                           d("finished", "44", "44", "NA", "NA", "NA", "temp.en.vtt"),
                           d("downloading", "40", "100", "NA", "NA", "NA", "temp.mp4")}
            << QList<int>{-1, -1, 40} << false;
        // The video went through every step: the file in place needed none.
        QTest::newRow("the video ended in a file") << 1 << true << QStringList{fact("m /tmp/x/temp_abc/temp.mp4")}
                                                   << QList<int>{-1} << true;
    }

    // Checks lastProgress after every line, so an intermediate value going wrong fails at the line
    // that caused it.
    void lines()
    {
        QFETCH(int, parts);
        QFETCH(bool, merged);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, shown);
        QFETCH(bool, completed);

        QScopedPointer<DownloadItem> job(makeJob(parts, merged));
        ItemDownloader w;
        w.beginRun(job.data());
        // The token is set after beginRun in every case here.
        w.setFactsToken(kToken);
        for (int i = 0; i < lines.size(); ++i) {
            w.analyseOutputLine(lines.at(i));
            QCOMPARE(w.lastProgress(), shown.at(i));
        }
        QCOMPARE(w.isCompleted(), completed);
        // progressSafe is compared only when something was shown; -1 stands for no percentage.
        if (shown.last() >= 0)
            QCOMPARE(job->progressSafe(), shown.last());
    }

    // A read may end anywhere, also inside a line or a UTF-8 character;
    // lines end with CR or LF.
    void splitAcrossReads()
    {
        QScopedPointer<DownloadItem> job(makeJob(1, false));
        ItemDownloader w;
        w.beginRun(job.data());
        w.setFactsToken(kToken);
        // The first line's file name holds a multi-byte UTF-8 character, so a cut five bytes
        // before its end may fall inside that character.
        const QByteArray first = d("downloading", "125", "1000", "NA", "NA", "NA", "t\xc3\xa9mp.mp4").toUtf8();
        const QByteArray second = d("downloading", "370", "1000", "NA", "NA", "NA", "temp.mp4").toUtf8();
        // The missing last five bytes and the absent line end leave the line unfinished.
        w.feedOutput(first.left(first.size() - 5), false);
        QCOMPARE(w.lastProgress(), -1);        // not yet a whole line
        // The line end completes the first line: 125 of 1000 is 12.5, shown as 12; the first 20
        // bytes of the second line wait.
        w.feedOutput(first.mid(first.size() - 5) + "\n" + second.left(20), false);
        QCOMPARE(w.lastProgress(), 12);
        // The rest of the second line arrives without a line end, so 12 still stands.
        w.feedOutput(second.mid(20), false);
        QCOMPARE(w.lastProgress(), 12);
        // An empty read with the final flag flushes the pending line: 370 of 1000 gives 37.
        w.feedOutput(QByteArray(), true);
        QCOMPARE(w.lastProgress(), 37);
    }

    // The downloader is quiet; whatever else reaches its output (a site's
    // title, which may hold a line break and then any line) tells nothing:
    // no stream starts or ends, nothing is moved, no fragment is given up,
    // also where the words are the facts' own under another token.
    void siteTextIsNoFact_data()
    {
        QTest::addColumn<QString>("words");
        for (const char* words :
             {"[download] Destination: temp.mp4", "[Merger] Merging formats into \"temp.mkv\"",
              "[download] Resuming download at byte 5", "[download]  50.0% of 1.00MiB at 1.00MiB/s ETA 00:01",
              "[download] 100% of 1.00MiB in 00:00:01", "[download] temp.mp4 has already been downloaded",
              "[youtube] x: Downloading webpage", "[download] fragment not found; Skipping fragment 3 ...",
              "ERROR: fragment 3 not found, unable to continue", "tw0000 d finished 100 100 NA NA NA temp.mp4",
              "tw0000 m /tmp/temp.mp4", "tw0000 g 3 404", "out_time=00:05:00.000000"})
            QTest::newRow(words) << QString::fromLatin1(words);
    }

    void siteTextIsNoFact()
    {
        QFETCH(QString, words);
        // A live, two-stream job: the rows must neither start or end a stream nor stop a live
        // recording.
        QScopedPointer<DownloadItem> job(makeJob(1, true, true));
        ItemDownloader w;
        w.beginRun(job.data());
        w.setFactsToken(kToken);
        // Each row's words get a line of their own, directly after a downloader-looking line.
        w.analyseOutput(QStringLiteral("[download] Downloading playlist: Part 1\n") + words + QLatin1Char('\n'));
        w.analyseOutput(QStringLiteral("[download] Finished downloading playlist: ") + words + QLatin1Char('\n'));
        QString errors;
        // The same words on the error stream after a warning, flushed with the final flag.
        w.feedError((QStringLiteral("WARNING: [generic] the title says:\n") + words + QLatin1Char('\n')).toUtf8(), true,
                    errors);
        QVERIFY(!w.isStarted());
        QVERIFY(!w.isCompleted());
        // Nothing may have been shown, or at most zero.
        QVERIFY(w.lastProgress() <= 0);
        QCOMPARE(w.movedFile(), QString());
        QCOMPARE(w.secondStream(), 0);
        QCOMPARE(w.fragmentGivenUp(), -1);
        QVERIFY(w.failedSteps().isEmpty());
        QVERIFY(!w.isStopRequested());
    }

    // The steps' facts come on the error stream without a line end: the
    // next words follow at once, and stay the error text they are.
    void stepsOnTheErrorStream()
    {
        QScopedPointer<DownloadItem> job(makeJob(1, false));
        ItemDownloader w;
        w.beginRun(job.data());
        w.setFactsToken(kToken);
        QString errors;
        // Facts end with ";" and the next text follows at once; Metadata is started but never
        // finished, so it alone fails.
        const QString text = fact("p started FixupM3u8;") + fact("p finished FixupM3u8;") + fact("p started Metadata;")
                             + QStringLiteral("ERROR: Postprocessing:   Stream #0:1 -> #0:1 (copy)\n")
                             + QStringLiteral("WARNING: a title with ") + kToken.left(4) + QStringLiteral(" in it\n");
        const QByteArray bytes = text.toUtf8();
        // Seven-byte reads split tokens, facts and lines at arbitrary points.
        for (int i = 0; i < bytes.size(); i += 7)
            w.feedError(bytes.mid(i, 7), false, errors);
        // The closing flush passes the warning's last line on to errors.
        w.feedError(QByteArray(), true, errors);
        QCOMPARE(w.failedSteps(), QStringList{QStringLiteral("Metadata")});
        QCOMPARE(errors, QStringLiteral("ERROR: Postprocessing:   Stream #0:1 -> #0:1 (copy)\nWARNING: a title with ")
                             + kToken.left(4) + QStringLiteral(" in it\n"));
        // stepWords returns the words after the "ERROR: Postprocessing:" prefix and its spaces,
        // from that error line only.
        QCOMPARE(ItemDownloader::stepWords(errors), QStringLiteral("Stream #0:1 -> #0:1 (copy)"));
        QCOMPARE(int(ItemDownloader::stepKind(QStringLiteral("Metadata"))),
                 int(DownloadItem::RunFailure::Step::Metadata));
        // The step name "Merger" maps to Step::Merge.
        QCOMPARE(int(ItemDownloader::stepKind(QStringLiteral("Merger"))), int(DownloadItem::RunFailure::Step::Merge));
        QVERIFY(!ItemDownloader::isRewritingStep(QStringLiteral("MoveFiles")));
        QVERIFY(ItemDownloader::isRewritingStep(QStringLiteral("EmbedThumbnail")));
    }

    void fragmentGivenUp_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        // "g", then fragment 4, then the HTTP status the downloader gave up with.
        QTest::newRow("gone") << fact("g 4 404") << 404;
        QTest::newRow("server fault") << fact("g 4 503") << 503;
        // Status 0 stands for a fragment that got no answer.
        QTest::newRow("no answer") << fact("g 4 0") << 0;
        // A status that is not a number reads as 0; fragmentGivenUp stays -1 when no such fact
        // came.
        QTest::newRow("not a number") << fact("g 4 x") << 0;
    }

    void fragmentGivenUp()
    {
        QFETCH(QString, line);
        QFETCH(int, status);
        QScopedPointer<DownloadItem> job(makeJob(1, false));
        ItemDownloader w;
        w.beginRun(job.data());
        w.setFactsToken(kToken);
        // The "g" fact needs the run's token like every other fact.
        w.analyseOutputLine(line);
        QCOMPARE(w.fragmentGivenUp(), status);
    }

    void ffmpegProgress_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("mediaDuration");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("stops");

        // 150.04 s of the job's 300 s is 50.01%, shown as 50.
        QTest::newRow("live half") << true << 0 << QStringLiteral("out_time_us=150040000") << true << 50 << false;
        // Reaching the job's 300 s holds the percentage at 99 and requests the stop for a live
        // recording.
        QTest::newRow("live end") << true << 0 << QStringLiteral("out_time_us=300000000") << true << 99 << true;
        // A non-live job without a media length gets no percentage, though the line still counts
        // as a time.
        QTest::newRow("unknown length") << false << 0 << QStringLiteral("out_time_us=10000000") << true << -1 << false;
        QTest::newRow("known length") << false << 200 << QStringLiteral("out_time_us=100000000") << true << 50 << false;
        // A value past 64 bits reads as 0 rather than wrapping.
        QTest::newRow("beyond 64 bits, known length")
            << false << 200 << QStringLiteral("out_time_us=99999999999999999999999999") << true << 0 << false;
        // A negative time reads as 0.
        QTest::newRow("before the start") << true << 0 << QStringLiteral("out_time_us=-5000") << true << 0 << false;
        // The largest qint64 is far past 300 s: 99, and the stop.
        QTest::newRow("hours beyond a recording")
            << true << 0 << QStringLiteral("out_time_us=9223372036854775807") << true << 99 << true;
        // The statistics line's time= field is not read; only out_time_us counts.
        QTest::newRow("the statistics line") << true << 0
                                             << QStringLiteral("frame=  100 fps= 25 size= 1024kB time=00:02:30.04 bitrate=1")
                                             << false << 0 << false;
        // The key counts only at the start of a line, not inside other text.
        QTest::newRow("in a text") << true << 0 << QStringLiteral("title: out_time_us=300000000 live") << false << 0
                                   << false;
    }

    void ffmpegProgress()
    {
        QFETCH(bool, live);
        QFETCH(int, mediaDuration);
        QFETCH(QString, text);
        QFETCH(bool, isTime);
        QFETCH(int, progress);
        QFETCH(bool, stops);

        QScopedPointer<DownloadItem> job(makeJob(1, false, live, mediaDuration));
        ItemDownloader w;
        w.beginRun(job.data());
        // ffmpeg's lines need no facts token.
        QCOMPARE(w.parseFfmpegProgress(text), isTime);
        QCOMPARE(job->progressSafe(), progress);
        QCOMPARE(w.isStopRequested(), stops);
        // Every line that reads as a time also marks the run completed, even when no percentage
        // was set.
        QCOMPARE(w.isCompleted(), isTime);
    }

    // ffmpeg's statistics and its dump of the stream's tags go to its error
    // stream, where a title stands: its time is read from its output only.
    void errorStreamHoldsNoTime()
    {
        QScopedPointer<DownloadItem> job(makeJob(1, false, true));
        ItemDownloader w;
        w.beginRun(job.data());
        QString errors;
        // The statistics line ends in CR and the tag dump holds out_time_us, but neither sets
        // progress or stops the live recording.
        w.feedError("WARNING: something\nsize=  1kB time=00:05:00.00 bitrate=1\r    title : out_time_us=300000000\n",
                    true, errors);
        QCOMPARE(job->progressSafe(), 0);
        QVERIFY(!w.isStopRequested());
        // On the output stream the same key is read: 150 s of 300 gives 50, and the other keys are
        // ignored.
        w.feedOutput("frame=10\nout_time_us=150000000\nprogress=continue\n", false);
        QCOMPARE(job->progressSafe(), 50);
    }

    // The error words of the downloader and of ffmpeg that name a fault of
    // the output folder; the latest such line counts.
    void folderFaultInErrorText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fault");
        // Errno 28 and errno 122 both count as no space.
        QTest::newRow("downloader, full drive")
            << "ERROR: unable to write data: [Errno 28] No space left on device\n" << int(FolderFault::NoSpace);
        QTest::newRow("downloader, quota") << "ERROR: unable to write data: [Errno 122] Disk quota exceeded\n"
                                           << int(FolderFault::NoSpace);
        QTest::newRow("downloader, read-only")
            << "ERROR: unable to open for writing: [Errno 30] Read-only file system: 'temp.mp4'\n" << int(FolderFault::ReadOnly);
        // Errno 13 names missing permission, errno 30 a read-only drive.
        QTest::newRow("downloader, refused") << "ERROR: unable to open for writing: [Errno 13] Permission denied: 'temp.mp4'\n"
                                             << int(FolderFault::NoPermission);
        // The errno number alone decides, whatever language the message is in.
        QTest::newRow("errno number alone") << "OSError: [Errno 28] Kein Platz\n" << int(FolderFault::NoSpace);
        // ffmpeg gives no errno; its English words name the fault.
        QTest::newRow("ffmpeg, full drive") << "av_interleaved_write_frame(): No space left on device\n"
                                               "Error writing trailer of file:temp.mp4: No space left on device\n"
                                            << int(FolderFault::NoSpace);
        QTest::newRow("ffmpeg, read-only") << "file:temp.mp4: Read-only file system\n" << int(FolderFault::ReadOnly);
        QTest::newRow("latest line counts") << "WARNING: [Errno 13] Permission denied: '/x'\n"
                                               "ERROR: unable to write data: [Errno 28] No space left on device\n"
                                            << int(FolderFault::NoSpace);
        // A warning tells of something the downloader went past.
        QTest::newRow("warning alone") << "WARNING: unable to write cache: [Errno 28] No space left on device\n"
                                       << int(FolderFault::None);
        // Network errors and other errno values, such as 104, name no folder fault.
        QTest::newRow("network") << "ERROR: Unable to download webpage: HTTP Error 503: Service Unavailable\n"
                                 << int(FolderFault::None);
        QTest::newRow("other errno") << "ERROR: [Errno 104] Connection reset by peer\n" << int(FolderFault::None);
        // Empty text gives FolderFault::None.
        QTest::newRow("empty") << "" << int(FolderFault::None);
        // The site's words: an extractor's error that quotes the page, and
        // ffmpeg's dump of a stream's tags.
        QTest::newRow("an extractor quotes the site")
            << "ERROR: [generic] abc: Unable to download webpage: [Errno 28] No space left on device (the page's words)\n"
            << int(FolderFault::None);
        // A tag value in ffmpeg's dump is the site's text, not a fault.
        QTest::newRow("a stream's title in ffmpeg's dump")
            << "  Metadata:\n    title           : Read-only file system\n" << int(FolderFault::None);
    }

    void folderFaultInErrorText()
    {
        QFETCH(QString, text);
        QFETCH(int, fault);
        // textFault is static and needs no run.
        QCOMPARE(int(ItemDownloader::textFault(text)), fault);
    }

    void helpers()
    {
        // Both wordings count, with or without the extractor's bracketed prefix.
        QVERIFY(ItemDownloader::formatUnavailable(QStringLiteral("ERROR: requested format not available")));
        QVERIFY(ItemDownloader::formatUnavailable(QStringLiteral("ERROR: [generic] v: Requested format is not available.")));
        QVERIFY(!ItemDownloader::formatUnavailable(QStringLiteral("ERROR: HTTP Error 404")));
        // The wording in a warning does not count, nor does a 404 on the ERROR line.
        QVERIFY(!ItemDownloader::formatUnavailable(
            QStringLiteral("WARNING: [generic] Requested format is not available, says the title\nERROR: HTTP Error 404")));
        // Quoted inside another ERROR message, the wording does not count either.
        QVERIFY(!ItemDownloader::formatUnavailable(
            QStringLiteral("ERROR: [youtube] abc: The video \"requested format not available\" is private")));
        // Subtitles and thumbnails are not media files; a stream's temp file is.
        QVERIFY(ItemDownloader::isMediaFile(QStringLiteral("temp.f0.mp4")));
        QVERIFY(!ItemDownloader::isMediaFile(QStringLiteral("temp.en.vtt")));
        QVERIFY(!ItemDownloader::isMediaFile(QStringLiteral("temp.webp")));
        // A start 5 minutes behind the clock waits until tomorrow.
        const QTime now(12, 0, 0);
        QCOMPARE(ItemDownloader::msecsUntil(QTime(11, 55, 0), now), qint64(24 * 3600 - 300) * 1000);
        // A time 30 seconds ahead waits 30000 ms on the same day.
        QCOMPARE(ItemDownloader::msecsUntil(QTime(12, 0, 30), now), qint64(30000));
    }
};

// Runs under a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TstProgressParser)
#include "tst_progressparser.moc"
