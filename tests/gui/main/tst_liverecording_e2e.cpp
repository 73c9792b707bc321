/*
 * An end-to-end test that orders a live-stream row to start recording a few seconds ahead, then
 * checks that real ffmpeg records a local HLS stream for the length typed into the row's editor.
 * initTestCase encodes thirty one-second segments with ffmpeg and serves them as static files. It
 * also answers the playlist path with a three-segment window that slides on by one segment a
 * second, timed by m_liveClock. The test case sets the length and the start time through the row's
 * editor and presses the control button. It then waits for the download to start and end, and
 * probes the output with ffprobe. The whole run is skipped when /usr/bin/ffmpeg is not executable.
 */
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"

#include "ui_livevideoform.h"

#include "function/Youtube/Youtube.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/CUxTimeEdit.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTimeEdit>
#include <QtTest>
#include <memory>

namespace {

int secondsOfDay(const QTime& t)
{
    // Seconds since midnight, e.g. 01:02:03 gives 3600 + 120 + 3 = 3723; comparisons of these
    // values only hold within one day.
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

}

// A live row ordered a few seconds ahead records a local live HLS stream
// with the real ffmpeg, for the length set in its editor.
class TstLiveRecordingE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_media;
    LocalHttpServer m_server;
    // Started by the first playlist request, not at setup, so the window always opens at segments
    // 0 to 2 whenever the recorder first asks.
    QElapsedTimer m_liveClock;
    std::unique_ptr<QUxListWidget> m_list;

    // What the fake downloader's analysis reports for a live page: one
    // format whose stream is the live playlist (the analyser itself does
    // not mark such an item live, so the task says it).
    DownloadItem liveTask() const
    {
        DownloadItem t;
        t.title = QStringLiteral("Local live");
        t.url = m_server.url(QStringLiteral("/stream/page")).toString();
        t.isLiveStream = true;
        t.useFfmpeg = true;
        DownloadMedia m;
        m.formatID = QStringLiteral("hls");
        m.format = QStringLiteral("mp4");
        // Points at the handler path rather than the static folder, so every refresh of the
        // playlist sees the moving window.
        m.streamUrl = m_server.url(QStringLiteral("/stream/live.m3u8")).toString();
        m.srcExt = m.tarExt = QStringLiteral("mp4");
        t.medias.append(m);
        t.setChosenMediaIndex(0);
        return t;
    }

    // The editor as the user drives it.
    static void edit(CNorVideoDlItem& row, int iType, const QTime& t)
    {
        // timeEditor() is only checked after the pop-up call; a failing QVERIFY here returns from
        // this helper alone, and the caller carries on with the test already marked failed.
        row.popUpTimeEdit(iType);
        QVERIFY(row.timeEditor());
        row.timeEditor()->timeEditor()->setTime(t);
        // Enter with the keypad modifier commits the value as a key press, the way the user does,
        // instead of a direct setter.
        QTest::keyClick(row.timeEditor()->timeEditor(), Qt::Key_Enter, Qt::KeypadModifier);
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/bin/ffmpeg")).isExecutable())
            QSKIP("no ffmpeg");
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        m_media = QDir(m_root.path()).filePath(QStringLiteral("live"));
        QDir().mkpath(m_media);
        // Thirty one-second segments, handed out in real time.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=300", "-t", "30", "-c:v", "libx264", "-preset", "ultrafast",
                                       "-g", "15", "-c:a", "aac", "-f", "hls", "-hls_time", "1", "-hls_list_size", "0",
                                       "-hls_segment_filename", "seg%03d.ts", "full.m3u8"},
                                      m_media));
        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/live"), m_media);
        m_server.addHandler(QStringLiteral("/stream/live.m3u8"), [this](const LocalHttpServer::Request&) {
            // Function-static so every call shares one lock, which keeps the first-request start
            // of m_liveClock from racing.
            static QMutex lock;
            QMutexLocker l(&lock);
            if (!m_liveClock.isValid())
                m_liveClock.start();
            // A window of three segments that moves on by one a second.
            const int available = qMin(30, 3 + int(m_liveClock.elapsed() / 1000));
            // Worked example: at 0 s available is 3 and the list is 0..2; at 5.4 s available is 8
            // and the list is 5..7; from 27 s on it stays at 27..29 with no end tag. The media
            // sequence equals first, so a reader can tell which segments are new.
            const int first = available - 3;
            QByteArray text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:"
                              + QByteArray::number(first) + "\n";
            // Names are padded to three digits to match seg%03d.ts, e.g. 7 becomes
            // /live/seg007.ts.
            for (int i = first; i < available; ++i)
                text += "#EXTINF:1.000000,\n/live/seg" + QByteArray::number(i).rightJustified(3, '0') + ".ts\n";
            LocalHttpServer::Route r;
            r.headers.append(LocalHttpServer::Header("Content-Type", "application/vnd.apple.mpegurl"));
            r.body = text;
            return r;
        });
        m_list.reset(new QUxListWidget);
    }

    void orderedRecordingRunsAtItsSecondForItsLength()
    {
        // The start time is three seconds ahead and the checks compare seconds of the day, so a
        // run in the last two minutes before midnight could wrap and is skipped.
        if (secondsOfDay(QTime::currentTime()) > 86400 - 120)
            QSKIP("the day wraps under the order");
        CNorVideoDlItem row(m_list.get(), liveTask(), true);
        QMutex lock;
        QTime startedAt;
        // The worker announces the start on its own thread.
        connect(row.downloadItem(), &DownloadItem::doStarted, row.downloadItem(), [&] {
            // The lambda runs on the worker thread through the direct connection, so startedAt is
            // written and later read under the same lock.
            QMutexLocker l(&lock);
            startedAt = QTime::currentTime();
        }, Qt::DirectConnection);

        // The length is typed as a time of day; 00:00:04 must become a duration of 4 seconds.
        edit(row, 1, QTime(0, 0, 4));
        QCOMPARE(row.downloadItem()->duration, 4);
        // The start time is taken three seconds from now, so the recording should not begin before
        // that second.
        const QTime due = QTime::currentTime().addSecs(3);
        edit(row, 0, due);
        QCOMPARE(row.liveControlState(), 2);
        QTest::mouseClick(row.liveVideoForm()->btnContrl, Qt::LeftButton);
        QCOMPARE(row.liveControlState(), 3);

        // Two waits, one for the start and one for the end, each with its own limit.
        QTRY_VERIFY_WITH_TIMEOUT(row.isDownloading(), Waits::ms(60000));
        QTRY_VERIFY_WITH_TIMEOUT(!row.isDownloading(), Waits::ms(60000));
        QCOMPARE(row.lastResultCode(), 0);
        {
            QMutexLocker l(&lock);
            QVERIFY(startedAt.isValid());
            QVERIFY2(secondsOfDay(startedAt) >= secondsOfDay(due),
                     qPrintable(startedAt.toString() + QStringLiteral(" before ") + due.toString()));
        }
        const QString file = row.firstOutputFile();
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(file);
        QVERIFY2(p.ok, qPrintable(file));
        QVERIFY(p.codecTypes.contains(QStringLiteral("video")));
        // A 4-second order is accepted within one second either way, from 3.0 to 5.0 seconds of
        // probed length.
        QVERIFY2(p.duration >= 3.0 && p.duration <= 5.0, qPrintable(QString::number(p.duration)));
        QCOMPARE(row.liveControlState(), 0);
        QVERIFY(!row.liveVideoForm()->btnOpenFolder->isHidden());
        // The row is removed from the downloading items, then the test waits until no process
        // under the temporary root remains.
        Youtube::instance()->removeDownloadingItems({row.downloadItem()});
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), Waits::ms(30000));
    }
};

QTEST_MAIN(TstLiveRecordingE2E)
#include "tst_liverecording_e2e.moc"
