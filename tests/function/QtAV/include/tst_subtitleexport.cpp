/*
 * Tests SubtitleExport, which runs ffmpeg to copy one subtitle track of a source into a file and
 * answers with doSubtitleExported carrying the track, success and output path. The exporter lives
 * in its own thread, so every export is started through QMetaObject::invokeMethod and awaited with
 * a QSignalSpy. The cases cover the ffmpeg argument list, replacing an older file, failures that
 * must keep it, two exports at once, deletion mid-export, and web sources that must not pull in
 * local files. A FIFO with no writer stalls ffmpeg on purpose, ffmpegChildren finds the processes
 * this test started, and cleanup resets the shared time limit after every slot.
 */
#include "AvTestMedia.h"
#include "LocalHttpServer.h"
#include "function/QtAV/include/SubtitleExport.h"
#include "Waits.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSubtitleExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void argumentsNameTheTrack();
    void trackIsWrittenAndReplacesTheOldFile();
    void failuresKeepTheOlderFile_data();
    void failuresKeepTheOlderFile();
    void twoTracksAtOnce();
    void destroyedMidExportLeavesNothingRunning();
    void webSourceReadsNoLocalFile_data();
    void webSourceReadsNoLocalFile();

private:
    QString twoTracks();
    // One temporary folder for the whole run, so files made by one slot or row (a.srt, secret.mkv,
    // the FIFO) are still there for the next.
    QTemporaryDir m_dir;
};

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty string, so content checks simply fail to
    // match.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // QVERIFY in a helper only returns from the helper; the calling test carries on after the
    // failure is recorded.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Our own ffmpeg children (found by parent id).
QList<pid_t> ffmpegChildren()
{
    QList<pid_t> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray s = stat.readAll();
        const int close = s.lastIndexOf(')');
        // Split after the last ')' because the process name may contain spaces; fields[1] is then
        // the parent pid.
        const QList<QByteArray> fields = s.mid(close + 2).split(' ');
        if (s.contains("(ffmpeg)") && fields.size() > 1 && fields[1].toInt() == getpid())
            pids << pid;
    }
    return pids;
}

// An input that never delivers: ffmpeg waits on it for ever.
QString stalledInput(const QTemporaryDir& dir)
{
    const QString fifo = dir.filePath("stalled.fifo");
    // The FIFO is made once per folder; with no writer, ffmpeg blocks when it opens it.
    if (!QFile::exists(fifo))
        mkfifo(QFile::encodeName(fifo).constData(), 0600);
    return fifo;
}

} // namespace

void TestSubtitleExport::initTestCase()
{
    QVERIFY(!AvTestMedia::twoAudioWithSubtitle().isEmpty());
}

void TestSubtitleExport::cleanup()
{
    // Runs after every slot: the timeout row lowers the static limit to 300 ms, and this restores
    // 10 minutes (600000 ms) for the others.
    SubtitleExport::setTimeLimit(10 * 60 * 1000);
}

QString TestSubtitleExport::twoTracks()
{
    // The two-track file is built once in the media folder and reused on later runs; on ffmpeg
    // failure an empty path comes back.
    const QString out = QDir(AvTestMedia::folder()).filePath("twosubs.mkv");
    if (QFile::exists(out))
        return out;
    const QString a = m_dir.filePath("a.srt"), b = m_dir.filePath("b.srt");
    writeText(a, "1\n00:00:00,500 --> 00:00:01,500\nfirst track\n");
    writeText(b, "1\n00:00:00,500 --> 00:00:01,500\nsecond track\n");
    // Video is copied from the test clip and each .srt input becomes its own subtitle track, 0 and
    // 1.
    if (!AvTestMedia::runFfmpeg({"-i", AvTestMedia::twoAudioWithSubtitle(), "-i", a, "-i", b, "-map", "0:v",
                                 "-map", "1:s", "-map", "2:s", "-c:v", "copy", "-c:s", "srt", out}))
        return QString();
    return out;
}

void TestSubtitleExport::argumentsNameTheTrack()
{
    // For a local input the whitelist is file,crypto, and -map 0:s:2 picks the subtitle stream
    // with index 2 of input 0; -vn and -an drop video and audio.
    QCOMPARE(SubtitleExport::arguments(2, "in.mp4", "out.srt"),
             QStringList({"-y", "-protocol_whitelist", "file,crypto", "-i", "in.mp4", "-map", "0:s:2", "-vn", "-an",
                          "out.srt"}));
    // For a web address only elements 1 and 2 are compared: the whitelist becomes network
    // protocols without file.
    QCOMPARE(SubtitleExport::arguments(0, "https://example.org/a.m3u8", "out.srt").mid(1, 2),
             QStringList({"-protocol_whitelist", "http,https,tcp,tls,crypto,httpproxy"}));
}

void TestSubtitleExport::trackIsWrittenAndReplacesTheOldFile()
{
    const QString out = m_dir.filePath("track.srt");
    // An older file is in place first so the test shows it gets replaced.
    writeText(out, "old contents\n");
    SubtitleExport exporter;
    QSignalSpy spy(&exporter, &SubtitleExport::doSubtitleExported);
    QMetaObject::invokeMethod(&exporter, "exportSubtitle", Q_ARG(int, 0),
                              Q_ARG(QString, AvTestMedia::twoAudioWithSubtitle()), Q_ARG(QString, out));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, Waits::ms(30000));
    // Arguments: 0 is the track, 1 success, 2 the output path.
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    QVERIFY(spy.at(0).at(1).toBool());
    QCOMPARE(spy.at(0).at(2).toString(), out);
    const QString text = readAll(out);
    QVERIFY2(text.contains("Hello there") && text.contains("00:00:00,500 --> 00:00:02,000"), qPrintable(text));
    // Nothing else is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"track*"}, QDir::Files), QStringList({"track.srt"}));
}

void TestSubtitleExport::failuresKeepTheOlderFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing track") << "missing";
    QTest::newRow("timed out") << "timeout";
    QTest::newRow("killed") << "killed";
    QTest::newRow("no such input") << "noinput";
}

void TestSubtitleExport::failuresKeepTheOlderFile()
{
    QFETCH(QString, how);
    const QString out = m_dir.filePath("kept.srt");
    writeText(out, "older file\n");
    QString input = AvTestMedia::twoAudioWithSubtitle();
    int track = 0;
    // The missing row asks for a track the clip lacks, noinput names a file that does not exist,
    // and both timeout and killed read from the stalled FIFO.
    if (how == "missing")
        track = 5;
    else if (how == "noinput")
        input = m_dir.filePath("nothing-here.mp4");
    else
        input = stalledInput(m_dir);
    if (how == "timeout")
        SubtitleExport::setTimeLimit(300);
    SubtitleExport exporter;
    QSignalSpy spy(&exporter, &SubtitleExport::doSubtitleExported);
    QMetaObject::invokeMethod(&exporter, "exportSubtitle", Q_ARG(int, track), Q_ARG(QString, input),
                              Q_ARG(QString, out));
    if (how == "killed") {
        QTRY_VERIFY_WITH_TIMEOUT(!ffmpegChildren().isEmpty(), Waits::ms(20000));
        // Every ffmpeg child of this process is killed outright, so the exporter sees its process
        // die, not end.
        for (pid_t pid : ffmpegChildren())
            ::kill(pid, SIGKILL);
    }
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, Waits::ms(30000));
    // In every failure mode the answer is false, the older file is unchanged, no other kept* file
    // exists and no ffmpeg child survives.
    QVERIFY(!spy.at(0).at(1).toBool());
    QCOMPARE(readAll(out), QStringLiteral("older file\n"));
    QCOMPARE(QDir(m_dir.path()).entryList({"kept*"}, QDir::Files), QStringList({"kept.srt"}));
    QTRY_VERIFY_WITH_TIMEOUT(ffmpegChildren().isEmpty(), Waits::ms(10000));
}

void TestSubtitleExport::twoTracksAtOnce()
{
    const QString input = twoTracks();
    QVERIFY(!input.isEmpty());
    SubtitleExport first, second;
    QSignalSpy spy1(&first, &SubtitleExport::doSubtitleExported);
    QSignalSpy spy2(&second, &SubtitleExport::doSubtitleExported);
    // The second output ends in .vtt and is checked for a WEBVTT header, so the output format
    // follows the file extension.
    const QString out0 = m_dir.filePath("t0.srt"), out1 = m_dir.filePath("t1.vtt");
    QMetaObject::invokeMethod(&first, "exportSubtitle", Q_ARG(int, 0), Q_ARG(QString, input), Q_ARG(QString, out0));
    // Both exports run at the same time on separate exporters and must each succeed with their own
    // track's text.
    QMetaObject::invokeMethod(&second, "exportSubtitle", Q_ARG(int, 1), Q_ARG(QString, input), Q_ARG(QString, out1));
    QTRY_VERIFY_WITH_TIMEOUT(spy1.count() == 1 && spy2.count() == 1, Waits::ms(30000));
    QVERIFY(spy1.at(0).at(1).toBool() && spy2.at(0).at(1).toBool());
    QVERIFY(readAll(out0).contains("first track"));
    QVERIFY(readAll(out1).startsWith("WEBVTT"));
    QVERIFY(readAll(out1).contains("second track"));
}

void TestSubtitleExport::destroyedMidExportLeavesNothingRunning()
{
    const QString out = m_dir.filePath("destroyed.srt");
    auto* exporter = new SubtitleExport;
    QThread* thread = exporter->thread();
    // The exporter must live in a thread of its own.
    QVERIFY(thread != QThread::currentThread());
    QMetaObject::invokeMethod(exporter, "exportSubtitle", Q_ARG(int, 0), Q_ARG(QString, stalledInput(m_dir)),
                              Q_ARG(QString, out));
    QTRY_VERIFY_WITH_TIMEOUT(!ffmpegChildren().isEmpty(), Waits::ms(20000));
    delete exporter;
    // Checked right after delete: destroying the exporter must already have ended the blocked
    // ffmpeg and left no output or partial file.
    QVERIFY(ffmpegChildren().isEmpty());
    QVERIFY(!QFile::exists(out));
    QCOMPARE(QDir(m_dir.path()).entryList({"destroyed*"}, QDir::Files), QStringList());
}

void TestSubtitleExport::webSourceReadsNoLocalFile_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("exported");
    // HOST and SECRET are filled in by the test; only the plain web clip is expected to export,
    // while the playlist, its hls+ form and a concat of local files must all fail.
    QTest::newRow("clip on the web") << "http://HOST/media/tracks.mp4" << true;
    QTest::newRow("web playlist naming a local file") << "http://HOST/list.m3u8" << false;
    QTest::newRow("the same playlist through ffmpeg's hls reader") << "hls+http://HOST/list.m3u8" << false;
    QTest::newRow("local files joined") << "concat:SECRET" << false;
}

// A source from the web names a file on this machine; its subtitle must not
// end up in the export, while a clip served from the web still exports.
void TestSubtitleExport::webSourceReadsNoLocalFile()
{
    QFETCH(QString, address);
    QFETCH(bool, exported);
    // The local file is made once, with a subtitle reading "local secret" that must never show up
    // in an export.
    const QString secret = m_dir.filePath("secret.mkv");
    if (!QFile::exists(secret)) {
        const QString srt = m_dir.filePath("secret.srt");
        writeText(srt, "1\n00:00:00,500 --> 00:00:02,000\nlocal secret\n\n");
        QVERIFY(AvTestMedia::runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-i", srt, "-t", "2",
                                        "-map", "0:v", "-map", "1:s", "-c:v", "libx264", "-c:s", "srt", secret}));
    }
    LocalHttpServer server;
    QVERIFY(server.start(true));
    server.serveFolder("/media", QFileInfo(AvTestMedia::twoAudioWithSubtitle()).absolutePath());
    server.addFile("/list.m3u8",
                   "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                   "#EXTINF:2.0,\n"
                       + QUrl::fromLocalFile(secret).toEncoded() + "\n#EXT-X-ENDLIST\n",
                   "application/vnd.apple.mpegurl");
    // authority() gives the server's host and port.
    address.replace("HOST", server.baseUrl().authority()).replace("SECRET", secret);

    const QString out = m_dir.filePath("web.srt");
    // The previous row's output is removed so the existence check reflects this row only.
    QFile::remove(out);
    SubtitleExport exporter;
    QSignalSpy spy(&exporter, &SubtitleExport::doSubtitleExported);
    QMetaObject::invokeMethod(&exporter, "exportSubtitle", Q_ARG(int, 0), Q_ARG(QString, address),
                              Q_ARG(QString, out));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, Waits::ms(30000));
    const QString text = readAll(out);
    // Whatever the outcome, the secret text must not be in the output.
    QVERIFY2(!text.contains("local secret"), qPrintable(text));
    QCOMPARE(spy.at(0).at(1).toBool(), exported);
    // The file exists exactly when the export reported success.
    QCOMPARE(QFile::exists(out), exported);
    if (exported)
        QVERIFY2(text.contains("Hello there"), qPrintable(text));
}

QTEST_MAIN(TestSubtitleExport)
#include "tst_subtitleexport.moc"
