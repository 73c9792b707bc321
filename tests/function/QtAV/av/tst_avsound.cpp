// Sound through the real device path: the test starts its own PulseAudio
// with a null sink in its runtime folder and records the sink's monitor with
// parec, so nothing reaches a user's sound server.

#include "AvTestMedia.h"
#include "PlayerProbe.h"
#include "Waits.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace TwAV;

class TestAVSound : public QObject
{
    Q_OBJECT
private:
    QProcess m_server;
    QString m_socket;

    // Plays `file` on the device until `ms` of media have played and
    // returns the recorded sound (S16 stereo, 48 kHz).
    QByteArray record(AVPlayer* player, qint64 untilMs, const std::function<void()>& midway = {})
    {
        QProcess parec;
        parec.start("parec", {"-d", "rec.monitor", "--format=s16le", "--rate=48000", "--channels=2", "--raw",
                              "--latency-msec=20"});
        if (!parec.waitForStarted(Waits::ms(10000)))
            return QByteArray();
        PlayerProbe probe(player);
        player->play(AvTestMedia::twoAudioWithSubtitle());
        // With a midway step, playback first has to reach 1000 ms (or end) before the step runs,
        // so the step always acts on media that is already sounding; the 20 s wait keeps a stalled
        // player from hanging the test.
        if (midway) {
            if (!QTest::qWaitFor([&] { return player->position() >= 1000 || probe.ended(); }, Waits::ms(20000))) {
                qWarning().noquote() << "midway not reached at" << player->position() << "ms, events"
                                     << probe.events.join(',');
                return QByteArray();
            }
            midway();
        }
        // The wait also ends when the probe reports the end, so short media return early; only
        // reaching untilMs counts as success.
        const bool reached = QTest::qWaitFor([&] { return player->position() >= untilMs || probe.ended(); },
                                             Waits::ms(20000));
        // The position is taken before stop so the warning below reports how far playback actually
        // got.
        const qint64 position = player->position();
        player->stop();
        // Output is read only after parec has exited, so every byte it captured is in the buffer
        // when readAllStandardOutput runs.
        parec.terminate();
        parec.waitForFinished(Waits::ms(5000));
        const QByteArray pcm = parec.readAllStandardOutput();
        if (!reached || pcm.isEmpty())
            qWarning().noquote() << "recording failed at" << position << "ms, events" << probe.events.join(',')
                                 << "recorded" << pcm.size() << "bytes";
        // A recording that did not reach the target is thrown away even if it holds bytes, so
        // callers only see empty or complete captures.
        return reached ? pcm : QByteArray();
    }

    // Trims the quiet lead-in and tail: a frame is 4 bytes (two 16-bit samples), and only its
    // first-channel sample is tested against a magnitude of 200; the result spans from the first
    // to the last loud frame, or is empty when no frame is loud.
    static QByteArray loudPart(const QByteArray& pcm)
    {
        const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
        const int frames = pcm.size() / 4;
        int first = -1, last = -1;
        for (int i = 0; i < frames; ++i)
            if (std::abs(int(s[2 * i])) > 200) {
                if (first < 0)
                    first = i;
                last = i;
            }
        return first < 0 ? QByteArray() : pcm.mid(first * 4, (last - first) * 4);
    }

private slots:
    void initTestCase()
    {
        setLogLevel(LogOff);
        // Without both tools the whole case is skipped rather than failed.
        if (QStandardPaths::findExecutable("pulseaudio").isEmpty() || QStandardPaths::findExecutable("parec").isEmpty())
            QSKIP("pulseaudio and parec are installed by ./test.sh");
        QVERIFY(!AvTestMedia::twoAudioWithSubtitle().isEmpty());
        const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QVERIFY(!run.isEmpty());
        m_socket = QDir(run).filePath("tw-pulse.sock");
        // A stale socket from an earlier run is removed so the wait below only succeeds once the
        // new server has created its own.
        QFile::remove(m_socket);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -n skips the default configuration, so only the two listed modules load: a Unix-socket
        // protocol on m_socket with anonymous access, and a null sink named rec whose monitor
        // parec records; the idle-exit and disallow-exit flags keep the server up between test
        // slots, and no daemonizing keeps it a child of m_server.
        m_server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                      "--use-pid-file=no", "--disable-shm=yes", "--log-level=error",
                                      "--load=module-native-protocol-unix socket=" + m_socket + " auth-anonymous=1",
                                      "--load=module-null-sink sink_name=rec"});
        QVERIFY(m_server.waitForStarted(Waits::ms(10000)));
        // The socket file appearing is the sign the server accepts clients.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_socket), Waits::ms(20000));
        // Set before any player opens the device, so every stream in this process goes to the
        // private server.
        qputenv("PULSE_SERVER", "unix:" + m_socket.toUtf8());
        // Forces real device output; the isNullSink checks in the slots confirm it was not
        // replaced by the null sink.
        AudioOutput::setDefaultBackend(AudioOutput::DeviceBackend);
    }

    void cleanupTestCase()
    {
        // Terminate first, and kill only if the server has not exited within 10 s.
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(Waits::ms(10000)))
                m_server.kill();
        }
    }

    void chosenTrackIsHeard()
    {
        AVPlayer player;
        // Stream 1 is chosen before play, so the whole recording should be its 1000 Hz tone.
        QVERIFY(player.setAudioStream(1));
        const QByteArray pcm = loudPart(record(&player, 2000));
        QVERIFY(!player.audio()->isNullSink());
        // 48000 * 4 bytes is one second of stereo 16-bit frames, so more than a second of loud
        // sound must remain after trimming.
        QVERIFY(pcm.size() > 48000 * 4);
        const double f = AvTestMedia::toneFrequency(pcm, 48000);
        QVERIFY2(qAbs(f - 1000) < 30, qPrintable(QString::number(f)));
    }

    void switchDuringPlayChangesTheTone()
    {
        AVPlayer player;
        // The track switches once 1000 ms have played; the recording runs to 2600 ms so both
        // tracks are well represented.
        const QByteArray pcm = loudPart(record(&player, 2600, [&] { QVERIFY(player.setAudioStream(1)); }));
        QVERIFY2(!player.audio()->isNullSink(), "the private sound server refused the stream");
        QVERIFY(pcm.size() > 48000 * 4 * 2);
        const int frames = pcm.size() / 4;
        // frames / 4 * 4 keeps whole frames: with 480000 frames, each quarter is 120000 frames,
        // i.e. 480000 bytes, taken from the start (before the switch) and from the end (after it).
        const double head = AvTestMedia::toneFrequency(pcm.left(frames / 4 * 4), 48000);
        const double tail = AvTestMedia::toneFrequency(pcm.right(frames / 4 * 4), 48000);
        QVERIFY2(qAbs(head - 440) < 20, qPrintable(QString::number(head)));
        QVERIFY2(qAbs(tail - 1000) < 30, qPrintable(QString::number(tail)));
    }

    void volumeScalesUpToFullLevel()
    {
        // Three separate players, each recorded in turn with its own parec: one at default volume,
        // one at 0, one at 5.
        AVPlayer full, silent, loud;
        silent.audio()->setVolume(0);
        loud.audio()->setVolume(5);
        const int fullPeak = AvTestMedia::peakLevel(record(&full, 1500));
        const int silentPeak = AvTestMedia::peakLevel(record(&silent, 1500));
        const int loudPeak = AvTestMedia::peakLevel(record(&loud, 1500));
        for (AVPlayer* p : {&full, &silent, &loud})
            QVERIFY2(!p->audio()->isNullSink(), "the private sound server refused the stream");
        QVERIFY(fullPeak > 1000);
        QVERIFY2(silentPeak < 50, qPrintable(QString::number(silentPeak)));
        // Volume 5 must stay within 5% of the default peak, e.g. fullPeak 20000 allows loudPeak
        // between 19000 and 21000.
        QVERIFY2(qAbs(loudPeak - fullPeak) <= fullPeak / 20, qPrintable(QString("%1 %2").arg(loudPeak).arg(fullPeak)));
    }
};

QTEST_GUILESS_MAIN(TestAVSound)
#include "tst_avsound.moc"
