#include "../LauncherModule.h"
#include "EngineTestEnv.h"

#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "Waits.h"

#include <QtTest>

// The download and live-recording command lines, argument by argument.
class TstDownloadCommand : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;

    static DownloadMedia entry(const QString& id, const QString& attached = QString())
    {
        DownloadMedia m;
        m.formatID = id;
        m.attachedFormatID = attached;
        m.srcExt = QStringLiteral("mp4");
        m.tarExt = QStringLiteral("mp4");
        m.fileSize = QStringLiteral("12.00MB");
        return m;
    }

    static int indexAfter(const QStringList& a, const QString& opt)
    {
        const int i = a.indexOf(opt);
        return i >= 0 && i + 1 < a.size() ? i + 1 : -1;
    }

    static QString valueOf(const QStringList& a, const QString& opt)
    {
        const int i = indexAfter(a, opt);
        return i >= 0 ? a.at(i) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
    }

    void init()
    {
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("false"));
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QString());
    }

    void commonShape()
    {
        DownloadItem job;
        job.url = QStringLiteral("-https://example.com/watch?v=1");
        job.medias.append(entry(QStringLiteral("137")));
        const QStringList a = DownloadCommand::downloadOptions(job, job.medias.first(), QString()).arguments;
        // The address comes last, after "--", whatever it looks like.
        QCOMPARE(a.last(), job.url);
        QCOMPARE(a.at(a.size() - 2), QStringLiteral("--"));
        QCOMPARE(a.indexOf(QStringLiteral("--")), a.size() - 2);
        QVERIFY(a.contains(QStringLiteral("--ignore-config")));
        QVERIFY(!a.contains(QStringLiteral("--no-check-certificates")));
        QCOMPARE(valueOf(a, QStringLiteral("-f")), QStringLiteral("137"));
        QCOMPARE(valueOf(a, QStringLiteral("-o")), QStringLiteral("temp.mp4"));
        QCOMPARE(valueOf(a, QStringLiteral("--ffmpeg-location")), QStringLiteral("/usr/bin"));
        QVERIFY(QFileInfo(QStringLiteral("/usr/bin/ffprobe")).exists());
        QCOMPARE(valueOf(a, QStringLiteral("--plugin-dirs")), DownloaderProgram::pluginFolder());
        QCOMPARE(valueOf(a, QStringLiteral("--retries")), QStringLiteral("infinite"));
        for (const char* o : {"--hls-use-mpegts", "--no-part", "--rm-cache-dir", "--no-playlist", "--embed-metadata",
                              "--xattrs", "--embed-thumbnail"})
            QVERIFY2(a.contains(QLatin1String(o)), o);
        for (const char* o : {"--merge-output-format", "--downloader", "--write-subs", "-x", "--cookies", "--proxy",
                              "--config-locations", "-u", "-p"})
            QVERIFY2(!a.contains(QLatin1String(o)), o);
    }

    void wholeLineInOrder()
    {
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("true"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), QStringLiteral("127.0.0.1"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/port"), QStringLiteral("3128"));
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QStringLiteral("/tmp/c.txt"));
        DownloadItem job;
        job.url = QStringLiteral("https://example.com/v");
        job.subtitles = QStringList{QStringLiteral("en")};
        DownloadMedia m = entry(QStringLiteral("137"), QStringLiteral("140"));
        m.attachedExt = QStringLiteral("m4a");
        m.forgeMediaForMp3 = true;
        job.medias.append(m);
        const QStringList a = DownloadCommand::downloadOptions(job, m, QStringLiteral("/tmp/acc.conf")).arguments;
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("false"));
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QString());
        const QStringList expected{
            "--ignore-config", "--proxy", "socks5://127.0.0.1:3128", "--config-locations", "/tmp/acc.conf",
            "-i", "-f", "137+140", "--embed-metadata", "--xattrs",
            "--plugin-dirs", DownloaderProgram::pluginFolder(), "--ffmpeg-location", "/usr/bin", "--hls-use-mpegts",
            "--no-part", "--rm-cache-dir", "--retries", "infinite", "--keep-video", "--retry-sleep", "exp=1:30",
            "--retry-sleep", "fragment:exp=1:30", "--rm-cache-dir", "--no-playlist",
            "--embed-thumbnail", "--merge-output-format", "mp4",
            "--write-subs", "--sub-langs", "en", "--convert-subs", "srt", "--embed-subs",
            "-x", "--audio-format", "mp3", "--cookies", "/tmp/c.txt", "-o", "temp.mp4", "--", job.url};
        QCOMPARE(a, expected);
    }

    void formatBlock_data()
    {
        QTest::addColumn<QString>("formatId");
        QTest::addColumn<QString>("attached");
        QTest::addColumn<QString>("fullCode");
        QTest::addColumn<QString>("srcExt");
        QTest::addColumn<QString>("attachedExt");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QStringList>("expected");     // the block, in order
        QTest::addColumn<QString>("merge");            // --merge-output-format value, empty: absent
        QTest::addColumn<QString>("container");

        QTest::newRow("single") << "137" << "" << "Auto" << "mp4" << "" << "" << QStringList{"-f", "137"} << "" << "";
        QTest::newRow("pair") << "137" << "140" << "Auto" << "mp4" << "m4a" << ""
                              << QStringList{"-f", "137+140"} << "mp4" << "";
        QTest::newRow("language pair, same container")
            << "137+251" << "140" << "de" << "mp4" << "m4a" << "" << QStringList{"-f", "137+140"} << "mp4" << "";
        QTest::newRow("language pair, webm with m4a")
            << "137+251" << "140" << "de" << "webm" << "m4a" << "" << QStringList{"-f", "137+140"} << "mkv" << "mkv";
        QTest::newRow("by height") << "22" << "" << "Auto" << "mp4" << "" << "720"
                                   << QStringList{"--format-sort", "+vcodec:avc,+acodec:m4a", "-S", "res:720"} << ""
                                   << "";
        QTest::newRow("by height, m4a") << "140" << "" << "Auto" << "M4A" << "" << "144"
                                        << QStringList{"--format-sort", "+vcodec:avc,+acodec:m4a", "-S", "res:144"}
                                        << "" << "";
        QTest::newRow("by height, webm") << "243" << "" << "Auto" << "webm" << "" << "360"
                                         << QStringList{"-f", "bv*[ext=webm]+ba[ext=webm]/b[ext=webm]", "-S", "res:360"}
                                         << "" << "";
        QTest::newRow("by height, other container")
            << "36" << "" << "Auto" << "3GP" << "" << "240"
            << QStringList{"-f", "bv*[ext=3gp]+ba[ext=3gp]/b[ext=3gp]", "-S", "res:240"} << "" << "";
        QTest::newRow("by height, unfit extension")
            << "43" << "" << "Auto" << "we]bm" << "" << "360" << QStringList{"-f", "43", "--embed-metadata"} << "" << "";
        QTest::newRow("height with a pair") << "137" << "140" << "Auto" << "mp4" << "m4a" << "720"
                                            << QStringList{"-f", "137+140"} << "mp4" << "";
    }

    void formatBlock()
    {
        QFETCH(QString, formatId);
        QFETCH(QString, attached);
        QFETCH(QString, fullCode);
        QFETCH(QString, srcExt);
        QFETCH(QString, attachedExt);
        QFETCH(QString, height);
        QFETCH(QStringList, expected);
        QFETCH(QString, merge);
        QFETCH(QString, container);

        DownloadItem job;
        job.url = QStringLiteral("https://example.com/v");
        DownloadMedia m = entry(formatId, attached);
        m.fullCode = fullCode;
        m.srcExt = srcExt;
        m.tarExt = srcExt;
        m.attachedExt = attachedExt;
        m.heightText = height;
        job.medias.append(m);
        const DownloadCommand::Options o = DownloadCommand::downloadOptions(job, m, QString());
        const QStringList& a = o.arguments;
        const int at = a.indexOf(expected.first());
        QVERIFY(at >= 0);
        QCOMPARE(a.mid(at, expected.size()), expected);
        QCOMPARE(valueOf(a, QStringLiteral("--merge-output-format")), merge);
        QCOMPARE(o.containerExt, container);
        if (!container.isEmpty())
            QCOMPARE(valueOf(a, QStringLiteral("-o")), QStringLiteral("temp.mkv"));
    }

    void conditions()
    {
        DownloadItem job;
        job.url = QStringLiteral("https://example.com/v");
        DownloadMedia m = entry(QStringLiteral("18"));

        // Gigabytes: no metadata, no xattrs, no thumbnail.
        m.fileSize = QStringLiteral("1.20GB");
        QStringList a = DownloadCommand::downloadOptions(job, m, QString()).arguments;
        for (const char* o : {"--embed-metadata", "--xattrs", "--embed-thumbnail"})
            QVERIFY2(!a.contains(QLatin1String(o)), o);
        m.fileSize = QStringLiteral("3.00MB");

        // The site without metadata keeps the thumbnail.
        job.url = QStringLiteral("https://www.bilibili.com/video/x");
        a = DownloadCommand::downloadOptions(job, m, QString()).arguments;
        QVERIFY(!a.contains(QStringLiteral("--embed-metadata")));
        QVERIFY(a.contains(QStringLiteral("--embed-thumbnail")));
        job.url = QStringLiteral("https://example.com/v");

        // A webm target gets no thumbnail.
        m.tarExt = QStringLiteral("webm");
        QVERIFY(!DownloadCommand::downloadOptions(job, m, QString()).arguments.contains(QStringLiteral("--embed-thumbnail")));
        m.tarExt = QStringLiteral("mp4");

        // Subtitles, not for music and not for a live job.
        job.subtitles = QStringList{QStringLiteral("en"), QStringLiteral("de")};
        a = DownloadCommand::downloadOptions(job, m, QString()).arguments;
        const int w = a.indexOf(QStringLiteral("--write-subs"));
        QVERIFY(w >= 0);
        QCOMPARE(a.mid(w, 6), (QStringList{"--write-subs", "--sub-langs", "en,de", "--convert-subs", "srt", "--embed-subs"}));
        m.isMusic = true;
        QVERIFY(!DownloadCommand::downloadOptions(job, m, QString()).arguments.contains(QStringLiteral("--write-subs")));
        m.isMusic = false;

        // Live: the downloader's ffmpeg, no thumbnail, no subtitles.
        job.isLiveStream = true;
        a = DownloadCommand::downloadOptions(job, m, QString()).arguments;
        QCOMPARE(valueOf(a, QStringLiteral("--downloader")), QStringLiteral("ffmpeg"));
        QVERIFY(!a.contains(QStringLiteral("--embed-thumbnail")));
        QVERIFY(!a.contains(QStringLiteral("--write-subs")));
        job.isLiveStream = false;

        // mp3 extraction.
        m.forgeMediaForMp3 = true;
        a = DownloadCommand::downloadOptions(job, m, QString()).arguments;
        const int x = a.indexOf(QStringLiteral("-x"));
        QVERIFY(x >= 0);
        QCOMPARE(a.mid(x, 3), (QStringList{"-x", "--audio-format", "mp3"}));
        m.forgeMediaForMp3 = false;

        // Proxy, account file and cookies come from the shared pieces.
        EngineTestEnv::setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("true"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), QStringLiteral("127.0.0.1"));
        EngineTestEnv::setSetting(QStringLiteral("proxy/port"), QStringLiteral("3128"));
        EngineTestEnv::setSetting(QStringLiteral("youtube/cookies"), QStringLiteral("/tmp/cookies.txt"));
        a = DownloadCommand::downloadOptions(job, m, QStringLiteral("/tmp/account.conf")).arguments;
        // A host without "http" is a SOCKS5 proxy, for the downloader as for every request.
        QCOMPARE(valueOf(a, QStringLiteral("--proxy")), QStringLiteral("socks5://127.0.0.1:3128"));
        QCOMPARE(valueOf(a, QStringLiteral("--config-locations")), QStringLiteral("/tmp/account.conf"));
        QCOMPARE(valueOf(a, QStringLiteral("--cookies")), QStringLiteral("/tmp/cookies.txt"));
        QVERIFY(a.indexOf(QStringLiteral("--proxy")) < a.indexOf(QStringLiteral("--config-locations")));
        QVERIFY(a.indexOf(QStringLiteral("--config-locations")) < a.indexOf(QStringLiteral("-f")));
        // ffmpeg cannot go through it: no variables, and a refusal instead.
        QCOMPARE(DownloadCommand::ffmpegProxyVariables(), QStringList());
        QVERIFY(DownloadCommand::ffmpegProxyRefusal().contains(QLatin1String("SOCKS5")));
        QVERIFY(DownloadCommand::downloadOptions(job, m, QString()).refusal.isEmpty());
        job.isLiveStream = true;
        QVERIFY(!DownloadCommand::downloadOptions(job, m, QString()).refusal.isEmpty());
        job.isLiveStream = false;
        EngineTestEnv::setSetting(QStringLiteral("proxy/hostName"), QStringLiteral("http://127.0.0.1"));
        a = DownloadCommand::downloadOptions(job, m, QStringLiteral("/tmp/account.conf")).arguments;
        QCOMPARE(valueOf(a, QStringLiteral("--proxy")), QStringLiteral("http://127.0.0.1:3128"));
        QCOMPARE(DownloadCommand::ffmpegProxyVariables(),
                 (QStringList{"http_proxy", "http://127.0.0.1:3128", "https_proxy", "http://127.0.0.1:3128"}));
        QVERIFY(DownloadCommand::ffmpegProxyRefusal().isEmpty());
        job.isLiveStream = true;
        QVERIFY(DownloadCommand::downloadOptions(job, m, QString()).refusal.isEmpty());
        job.isLiveStream = false;
        QVERIFY(!a.contains(QStringLiteral("-u")));
    }

    // A video of a page that the analysis knew by its formats' addresses,
    // stored now or by an older version (its own address alone, or a
    // pattern of them), comes from its entry of a fresh look: the entry's
    // file and the row's format, no filter, no place, and no address that
    // yt-dlp would not read. The option is one of yt-dlp's own names, which
    // the launcher passes on with its value.
    void pageVideoFromItsEntry_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("entryUrl");
        QTest::addColumn<QString>("pattern");

        QTest::newRow("every format's address")
            << QStringList{"http://h/a.webm?t=1", "http://h/a.mp4?t=2"} << "http://h/a.mp4?t=2" << "";
        QTest::newRow("an older row: its own address") << QStringList{} << "http://h/a.mp4?t=2" << "";
        QTest::newRow("an older row: a pattern")
            << QStringList{} << "http://h/a.mp4?t=2" << "^(?:http://h/a\\.mp4(?:[?#]|$))";
    }

    void pageVideoFromItsEntry()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, entryUrl);
        QFETCH(QString, pattern);

        DownloadItem job;
        job.url = QStringLiteral("https://h/page");
        job.id = QStringLiteral("page-1");
        job.playlistIndex = 1;
        job.entryAddresses = addresses;
        job.entryUrl = entryUrl;
        job.entryUrlPattern = pattern;
        job.medias.append(entry(QStringLiteral("1")));
        QVERIFY(DownloadCommand::fromPageLook(job));
        const QStringList a = DownloadCommand::downloadOptions(job, job.medias.first(), QString()).arguments;
        QCOMPARE(valueOf(a, QStringLiteral("--load-info-json")), DownloadCommand::kPageEntryFile);
        QCOMPARE(valueOf(a, QStringLiteral("-f")), QStringLiteral("1"));
        for (const char* o : {"--match-filters", "--playlist-items", "--no-playlist", "--"})
            QVERIFY2(!a.contains(QLatin1String(o)), o);
        QVERIFY(!a.contains(job.url));

        // A live recording is ffmpeg's, and a row of a list that is not
        // known by its addresses keeps its filter.
        job.useFfmpeg = true;
        QVERIFY(!DownloadCommand::fromPageLook(job));
        job.useFfmpeg = false;
        job.playlistIndex = 0;
        QVERIFY(!DownloadCommand::fromPageLook(job));

        const LauncherRun python = runWithLauncher(
            QStringLiteral("from yt_dlp.options import create_parser\n"
                           "kept = m.known_options(sys.argv[2:])\n"
                           "print(int(create_parser().has_option('--load-info-json')),"
                           " kept[kept.index('--load-info-json') + 1])\n"),
            a);
        QVERIFY2(python.exitCode == 0, python.err.constData());
        QCOMPARE(QString::fromUtf8(python.out.trimmed()),
                 QStringLiteral("1 ") + DownloadCommand::kPageEntryFile);
    }

    // A row of a page's list is taken by its entry's id, whatever its place
    // there now: yt-dlp's own filter reading of the argument passes that id
    // and no other, however awkward the id. A row without an id it can be
    // said in is taken by its place; a whole address by none.
    void pageEntryTakenByItsId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("option");   // the selecting option
        QTest::addColumn<QString>("value");

        QTest::newRow("plain id") << "s1" << 2 << "--match-filters" << "id='s1'";
        QTest::newRow("a quote") << "it's" << 2 << "--match-filters" << "id='it\\'s'";
        QTest::newRow("double quotes") << "say \"hi\"" << 2 << "--match-filters" << "id='say \"hi\"'";
        QTest::newRow("a backslash") << "a\\b" << 2 << "--match-filters" << "id='a\\b'";
        QTest::newRow("a backslash last") << "a\\" << 2 << "--match-filters" << "id='a\\'";
        QTest::newRow("a backslash before a quote") << "a\\'b" << 2 << "--match-filters" << "id='a\\\\'b'";
        QTest::newRow("an ampersand") << "a&b" << 2 << "--match-filters" << "id='a\\&b'";
        QTest::newRow("a backslash before an ampersand") << "a\\&b" << 2 << "--match-filters" << "id='a\\\\&b'";
        QTest::newRow("spaces") << " a  b " << 2 << "--match-filters" << "id=' a  b '";
        QTest::newRow("a comparison in it") << "x'=y & id!=z" << 2 << "--match-filters" << "id='x\\'=y \\& id!=z'";
        QTest::newRow("argument markers") << "%1 %(id)s" << 2 << "--match-filters" << "id='%1 %(id)s'";
        QTest::newRow("no id") << "" << 2 << "--playlist-items" << "2";
        QTest::newRow("a line break") << "a\nb" << 3 << "--playlist-items" << "3";
        QTest::newRow("a whole address") << "s1" << 0 << "--no-playlist" << "";
    }

    void pageEntryTakenByItsId()
    {
        QFETCH(QString, id);
        QFETCH(int, place);
        QFETCH(QString, option);
        QFETCH(QString, value);

        DownloadItem job;
        job.url = QStringLiteral("https://example.com/page");
        job.id = id;
        job.playlistIndex = place;
        job.medias.append(entry(QStringLiteral("0")));
        const QStringList a = DownloadCommand::downloadOptions(job, job.medias.first(), QString()).arguments;
        for (const char* o : {"--match-filters", "--playlist-items", "--no-playlist"})
            QCOMPARE(a.count(QLatin1String(o)), option == QLatin1String(o) ? 1 : 0);
        if (value.isEmpty())
            return;
        QCOMPARE(valueOf(a, option), value);
        if (option != QLatin1String("--match-filters"))
            return;

        // yt-dlp's own reading: the id passes; one more character at either
        // end, or another id, does not. The option is one of its own names,
        // which the launcher passes on.
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys\n"
                                     "from yt_dlp.options import create_parser\n"
                                     "from yt_dlp.utils import match_str\n"
                                     "f, i, o = sys.argv[1:4]\n"
                                     "print(*(int(match_str(f, {'id': v})) for v in (i, i + 'x', 'x' + i, 's2')),\n"
                                     "      int(create_parser().has_option(o)))\n"),
                      value, id, option});
        QVERIFY(python.waitForFinished(Waits::ms(30000)));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QCOMPARE(python.readAllStandardOutput().trimmed(), QByteArray("1 0 0 0 1"));
    }

    // A page whose address holds a user and password: neither stands on
    // the command line, which every user of the machine reads. The address,
    // and a filter naming an id yt-dlp drew from it, go into the run's
    // private options file; a row fetched from its entry names neither.
    void loginOffTheCommandLine_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("fromEntry");
        QTest::addColumn<QStringList>("inFile");     // privateArguments, the address as "@url"

        QTest::newRow("a video") << "" << 0 << false << QStringList{"@url"};
        QTest::newRow("a row by its id") << "ann:pa55word@127.0.0-1" << 2 << false
                                         << QStringList{"--match-filters", "id='ann:pa55word@127.0.0-1'", "@url"};
        QTest::newRow("a row by its place") << "" << 2 << false << QStringList{"@url"};
        QTest::newRow("a row from its entry") << "page-1" << 2 << true << QStringList{};
    }

    void loginOffTheCommandLine()
    {
        QFETCH(QString, id);
        QFETCH(int, place);
        QFETCH(bool, fromEntry);
        QFETCH(QStringList, inFile);
        DownloadItem job;
        job.url = QStringLiteral("http://ann:pa55word@127.0.0.1:8080//");
        job.id = id;
        job.playlistIndex = place;
        if (fromEntry)
            job.entryAddresses = QStringList{QStringLiteral("http://127.0.0.1:8080/v.mp4")};
        job.medias.append(entry(QStringLiteral("0")));
        inFile.replaceInStrings(QStringLiteral("@url"), job.url);
        QCOMPARE(DownloadCommand::privateArguments(job), inFile);
        const QStringList a = DownloadCommand::downloadOptions(job, job.medias.first(), QStringLiteral("/tmp/p.conf"))
                                  .arguments;
        QVERIFY2(!a.join(QLatin1Char(' ')).contains(QLatin1String("pa55word")), qPrintable(a.join(QLatin1Char(' '))));
        QVERIFY(!a.contains(QStringLiteral("--")));
        QCOMPARE(valueOf(a, QStringLiteral("--config-locations")), QStringLiteral("/tmp/p.conf"));
        QCOMPARE(a.contains(QStringLiteral("--playlist-items")), place > 0 && id.isEmpty() && !fromEntry);
        QCOMPARE(a.contains(QStringLiteral("--no-playlist")), place == 0);

        // Without a password all stays on the command line.
        job.url = QStringLiteral("http://127.0.0.1:8080//");
        QCOMPARE(DownloadCommand::privateArguments(job), QStringList());
    }

    void noFormat()
    {
        DownloadItem job;
        DownloadMedia m = entry(QString());
        QVERIFY(DownloadCommand::downloadOptions(job, m, QString()).arguments.isEmpty());
        m.attachedFormatID = QStringLiteral("140");
        QVERIFY(DownloadCommand::formatArgument(m).isEmpty());
    }

    void ffmpegLine()
    {
        const QString headers = DownloadCommand::liveHeaderBlock();
        QCOMPARE(headers.size(), 367);
        QVERIFY(headers.endsWith(QStringLiteral("        \r\n")));
        QCOMPARE(headers.count(QStringLiteral("\r\n")), 6);
        const QStringList a = DownloadCommand::ffmpegArguments(QStringLiteral("http://h/live.m3u8"), QStringLiteral("mp4"));
        QCOMPARE(a, (QStringList{"-y", "-nostats", "-progress", "pipe:1", "-headers", headers, "-i", "http://h/live.m3u8", "-c", "copy", "-flush_packets",
                                 "1", "-f", "mpegts", "file:temp.mp4"}));

        DownloadItem job;
        job.url = QStringLiteral("https://example.com/live");
        DownloadMedia m;
        QCOMPARE(DownloadCommand::ffmpegInput(job, m), job.url);
        m.streamUrl = QStringLiteral("http://cdn.example.com/x.m3u8");
        QCOMPARE(DownloadCommand::ffmpegInput(job, m), m.streamUrl);
        // Only web addresses reach ffmpeg: never a local file or device.
        m.streamUrl = QStringLiteral("file:///etc/passwd");
        QVERIFY(DownloadCommand::ffmpegInput(job, m).isEmpty());
        m.streamUrl = QStringLiteral("concat:a|b");
        QVERIFY(DownloadCommand::ffmpegInput(job, m).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDownloadCommand)
#include "tst_downloadcommand.moc"
