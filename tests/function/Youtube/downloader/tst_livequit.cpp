// A quit (SIGTERM through the program's own handler) while ffmpeg records a
// live HLS stream whose playlist has stopped growing: the engine runs in a
// child process (this binary with "--live-child") that ends as the program
// does, the page's release of its downloads, then the engine's threads
// before main returns (code 6 when one outlives main). The child must end
// with code 0 within the live stop's own limit and a margin, and the part
// recorded so far must play under the recording's own name, with no temp
// file left.

#include "EngineTestEnv.h"
#include "EngineThreadsAtExit.h"
#include "LocalHttpServer.h"
#include "data_structure/DownloadItem/DownloadItem.h"
#include "function/Youtube/Youtube.h"
#include "platform/Signals.h"
#include "Waits.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

namespace {

const char kChildFlag[] = "--live-child";
const char kTitle[] = "Live stall";
// The live stop waits up to 5 s for ffmpeg, then 1 s for its group and 1 s
// to terminate it.
const int kQuitLimitMs = Waits::ms(8000);
constexpr int kSegments = 8;

int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!Signals::installQuitOnTerminate())
        return 3;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    const QString root = args.value(at + 1);
    const QString stream = args.value(at + 2);
    EngineTestEnv::setUp(root);

    auto* job = new DownloadItem;
    job->title = QLatin1String(kTitle);
    job->url = stream;
    job->isLiveStream = true;
    job->useFfmpeg = true;
    job->startNow = true;
    job->duration = 3600;          // records until stopped
    DownloadMedia m;
    m.formatID = QStringLiteral("hls");
    m.streamUrl = stream;
    m.srcExt = QStringLiteral("mp4");
    m.tarExt = QStringLiteral("mp4");
    job->medias.append(m);
    job->setChosenMediaIndex(0);
    EngineThreadsAtExit::install();
    QTimer::singleShot(0, &app, [job] {
        if (!Youtube::instance()->startDownload({job}))
            QCoreApplication::exit(4);
    });
    const int code = app.exec();
    // The program's own end: the page releases its rows' jobs and goes,
    // then the engine's threads end before main returns.
    Youtube::instance()->releaseDownloadingItems();
    delete job;
    if (Youtube* engine = Youtube::existingInstance())
        engine->endThreads();
    return code;
}

} // namespace

class TestLiveQuit : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_media;
    LocalHttpServer m_server;
    QElapsedTimer m_clock;

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffmpeg")).isExecutable())
            QSKIP("no ffmpeg");
        QVERIFY(m_media.isValid());
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=300", "-t", QString::number(kSegments), "-c:v", "libx264",
                                       "-preset", "ultrafast", "-g", "15", "-c:a", "aac", "-f", "hls", "-hls_time",
                                       "1", "-hls_list_size", "0", "-hls_segment_filename", "seg%03d.ts", "full.m3u8"},
                                      m_media.path()));
        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/live"), m_media.path());
    }

    void cleanupTestCase() { m_server.stop(); }

    void quitWhileTheSourceStalls()
    {
        // A window that grows by a segment every half second up to the last
        // one, then stays as it is: no new segment, no end of the list.
        m_server.addHandler(QStringLiteral("/stream/live.m3u8"), [this](const LocalHttpServer::Request&) {
            if (!m_clock.isValid())
                m_clock.start();
            const int available = qMin(kSegments, 3 + int(m_clock.elapsed() / 500));
            const int first = qMax(0, available - 4);
            QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:"
                              + QByteArray::number(first) + "\n";
            for (int i = first; i < available; ++i)
                text += "#EXTINF:1.000000,\n/live/seg" + QByteArray::number(i).rightJustified(3, '0') + ".ts\n";
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
            r.body = text;
            return r;
        });

        QTemporaryDir root;
        QVERIFY(root.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* d : {"home", "home/.config", "home/.local/share", "home/.cache"})
            QDir().mkpath(root.filePath(QLatin1String(d)));
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("home/.cache")));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, root.path(), m_server.url(QStringLiteral("/stream/live.m3u8")).toString()});
        QVERIFY(child.waitForStarted(Waits::ms(20000)));

        // The last segment was fetched and the playlist asked again twice
        // since: the recording runs on a source that has stalled.
        const QString last = QStringLiteral("/live/seg%1.ts").arg(kSegments - 1, 3, 10, QLatin1Char('0'));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(last) > 0, Waits::ms(60000));
        const int reloads = m_server.requestCount(QStringLiteral("/stream/live.m3u8"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/stream/live.m3u8")) >= reloads + 2,
                                 Waits::ms(30000));
        QCOMPARE(child.state(), QProcess::Running);

        const qint64 took = EngineTestEnv::quitChild(child, kQuitLimitMs);
        QVERIFY2(took >= 0, "the program did not end in time after the quit");
        qInfo("ended %lld ms after the quit", took);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const QString file = root.filePath(QStringLiteral("video/%1.mp4").arg(QLatin1String(kTitle)));
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
        QVERIFY2(p.ok, qPrintable(file));
        QVERIFY(p.codecTypes.contains(QStringLiteral("video")));
        QVERIFY2(p.duration >= 1.0, qPrintable(QString::number(p.duration)));
        QDirIterator temp(root.path(), {QStringLiteral("temp.*")}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!temp.hasNext(), qPrintable(temp.hasNext() ? temp.next() : QString()));
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestLiveQuit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_livequit.moc"
