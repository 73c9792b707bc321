// The program quits (SIGTERM, SIGINT or SIGHUP) at a random moment while
// "Download all" runs a batch of thirty short downloads: Debian's yt-dlp
// fetching clips this test makes with ffmpeg and serves, throttled, from
// 127.0.0.1. Every round must end with code 0, with no engine thread left
// running once main has returned, no crash report and no process behind,
// and keep the temp folders of the entries that stay listed for the next
// start.
//
// The rounds are drawn from a seed, logged at the start; TW_QUIT_SEED replays
// one, TW_QUIT_ROUNDS sets how many rounds run, TW_QUIT_SIGNAL (a number)
// sends that signal in every round. scripts/sanitize.sh address runs thirty
// rounds of the program built with the address checker.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "StoredDownloads.h"
#include "Waits.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kEntries = 30;
constexpr int kDefaultRounds = 20;
// From before the first download has started to well into the batch.
constexpr int kMinQuitDelayMs = 200;
constexpr int kMaxQuitDelayMs = 6000;

// One installation of the program (the probe build) with its own home.
class Installation
{
public:
    Installation() : m_root(qEnvironmentVariable("TW_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/quitdl-XXXXXX"))
    {
        QDir().mkpath(binDir() + QStringLiteral("/translation"));
        for (const char* d : {"home", "home/.config", "home/.local/share", "home/.cache", "run"})
            QDir().mkpath(m_root.filePath(QLatin1String(d)));
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (::link(TW_PROBE_PATH, QFile::encodeName(programPath()).constData()) != 0)
            QFile::copy(QStringLiteral(TW_PROBE_PATH), programPath());
        QFile::copy(QStringLiteral(TW_QM_DIR "/en.qm"), binDir() + QStringLiteral("/translation/en.qm"));
        QDir().mkpath(engineFolder());
    }

    bool isValid() const { return m_root.isValid() && QFile::exists(programPath()); }
    QString root() const { return m_root.path(); }
    QString binDir() const { return m_root.filePath(QStringLiteral("bin")); }
    QString programPath() const { return binDir() + QStringLiteral("/tarnwick"); }
    QString engineFolder() const
    {
        return m_root.filePath(QStringLiteral("home/.local/share/Quenmark/Tarnwick/youtube"));
    }
    QString listPath() const { return engineFolder() + QStringLiteral("/downloading.json"); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_root.filePath(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TW_NO_POWEROFF"), QStringLiteral("1"));
        env.insert(QStringLiteral("TW_SERVICE_BASE"), QStringLiteral("http://127.0.0.1:9"));
        env.insert(QStringLiteral("TW_PROBE_POWEROFF_LOG"), m_root.filePath(QStringLiteral("poweroff.log")));
        env.insert(QStringLiteral("TW_PROBE_ACTION"), QStringLiteral("download-all"));
        return env;
    }

    // Crash reports anywhere in the installation.
    QStringList crashReports() const
    {
        QStringList found;
        QDirIterator it(m_root.path(), {QStringLiteral("Error File.txt"), QStringLiteral("Error File.dmp")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        return found;
    }

private:
    QTemporaryDir m_root;
};

void killLeftovers(const QString& marker)
{
    for (const QString& line : EngineTestEnv::leftoverProcesses({marker}))
        ::kill(pid_t(line.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
}

} // namespace

class TestQuitDuringDownloads : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_media;
    LocalHttpServer m_server;
    QByteArray m_clip;

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffmpeg")).isExecutable()
            || !QFileInfo(QStringLiteral("/usr/bin/yt-dlp")).exists())
            QSKIP("needs Debian's ffmpeg and yt-dlp");
        QVERIFY(m_media.isValid());
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-t", "2", "-c:v",
                                       "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "clip.mp4"},
                                      m_media.path()));
        QFile clip(m_media.filePath(QStringLiteral("clip.mp4")));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        m_clip = clip.readAll();
        QVERIFY(m_clip.size() > 1000);
        QVERIFY(m_server.start(true));
        // Throttled, so that each download lasts a second or two and a quit
        // finds workers busy reading the downloader's output.
        LocalHttpServer::Route r;
        r.body = m_clip;
        r.acceptRanges = true;
        r.bytesPerSecond = qMax<qint64>(8000, m_clip.size() / 2);
        r.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        for (int i = 0; i < kEntries; ++i)
            m_server.addRoute(QStringLiteral("/clip/v%1.mp4").arg(i), r);
    }

    void cleanupTestCase() { m_server.stop(); }

    void quitAtRandomMoments()
    {
        const StoredDownloads::Rounds rounds = StoredDownloads::rounds("TW_QUIT", kDefaultRounds);
        QRandomGenerator random(rounds.seed);

        for (int round = 0; round < rounds.count; ++round) {
            const int delay = int(random.bounded(kMinQuitDelayMs, kMaxQuitDelayMs));
            static const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
            int signal = kSignals[random.bounded(3)];
            if (qEnvironmentVariableIsSet("TW_QUIT_SIGNAL"))
                signal = qEnvironmentVariableIntValue("TW_QUIT_SIGNAL");
            // Counted from the click, or from the first clip's request, so
            // that a loaded machine, slow to start the downloader, still
            // sees quits during transfers.
            const bool fromRequest = random.bounded(2) == 1;
            const QByteArray where = QByteArray("round ") + QByteArray::number(round) + ", signal "
                                     + QByteArray::number(signal) + " " + QByteArray::number(delay) + " ms after the "
                                     + (fromRequest ? "first request" : "click");
            Installation inst;
            QVERIFY(inst.isValid());
            QJsonArray entries;
            for (int i = 0; i < kEntries; ++i)
                entries.append(StoredDownloads::entry(QStringLiteral("Clip %1").arg(i, 2, 10, QLatin1Char('0')),
                                                      m_server.url(QStringLiteral("/clip/v%1.mp4").arg(i)).toString()));
            QVERIFY(StoredDownloads::write(inst.listPath(), entries));

            const int requestsBefore = m_server.requestCount();
            QProcess program;
            program.setProcessEnvironment(inst.environment());
            program.setProcessChannelMode(QProcess::SeparateChannels);
            program.start(inst.programPath(), QStringList());
            QVERIFY2(program.waitForStarted(Waits::ms(30000)), where.constData());
            QByteArray out;
            QVERIFY2(QTest::qWaitFor([&] {
                         program.waitForReadyRead(50);
                         out += program.readAllStandardOutput();
                         return out.contains("download-all clicked") || program.state() == QProcess::NotRunning;
                     }, Waits::ms(60000)),
                     where.constData());
            QVERIFY2(out.contains("download-all clicked"), (where + "\n" + out).constData());

            if (fromRequest)
                QVERIFY2(QTest::qWaitFor([&] { return m_server.requestCount() > requestsBefore; }, Waits::ms(120000)),
                         where.constData());
            // The random moment is what this test is about, not a wait for a
            // condition.
            QTest::qWait(delay);
            ::kill(pid_t(program.processId()), signal);
            const bool ended = program.waitForFinished(Waits::ms(60000));
            if (!ended)
                program.kill();
            qInfo("%s: ended after %d requests for clips", where.constData(),
                  m_server.requestCount() - requestsBefore);
            out += program.readAllStandardOutput();
            const QStringList reports = inst.crashReports();
            // A crash starts the report window as a program of its own.
            const QStringList left = EngineTestEnv::leftoverProcesses({inst.root()});
            killLeftovers(inst.root());
            QVERIFY2(ended, (where + ": the program did not end").constData());
            QVERIFY2(program.exitStatus() == QProcess::NormalExit,
                     (where + ": ended by signal " + QByteArray::number(program.exitCode())).constData());
            // A sanitizer's report (scripts/sanitize.sh) ends the program with
            // another code and says what it found on standard error.
            QVERIFY2(program.exitCode() == 0, (where + ": exit code " + QByteArray::number(program.exitCode()) + "\n"
                                               + program.readAllStandardError().right(6000))
                                                  .constData());
            QVERIFY2(reports.isEmpty(), (where + ": " + reports.join(QLatin1Char(' ')).toUtf8()).constData());
            // The program's exit routines and its statics' destructors run
            // with no engine thread left to use what they free.
            const int at = out.indexOf("engine threads after main=");
            QVERIFY2(at >= 0, (where + ": no report from the end of the program\n" + out).constData());
            const QByteArray threads = out.mid(at).split('\n').first();
            QVERIFY2(threads.endsWith('='), (where + ": " + threads).constData());
            QVERIFY2(left.isEmpty(), (where + ": left running: " + left.join(QLatin1Char('\n')).toUtf8()).constData());

            // What stays listed resumes next time from its temp folder.
            for (const QJsonValue& v : StoredDownloads::entries(inst.listPath())) {
                const QString temp = v.toObject().value(QStringLiteral("tempFilePath")).toString();
                if (!temp.isEmpty() && v.toObject().value(QStringLiteral("progress")).toInt() < 100)
                    QVERIFY2(QFileInfo(temp).isDir(), (where + ": temp folder gone: " + temp.toUtf8()).constData());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestQuitDuringDownloads)
#include "tst_quitduringdownloads.moc"
