// The whole program, tried as a new user would: its own main with a small
// driver linked in, on a virtual display with a fresh HOME, the real
// downloader and ffmpeg against media this test makes and serves on
// 127.0.0.1, where every maker address points as well.

#include "AvTestMedia.h"
#include "DriverProgram.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "StoredDownloads.h"
#include "XvfbMain.h"

#include "shell/SettingsStore.h"

#include <QtTest>
#include <csignal>
#include <memory>

// Every wait in this test uses the driver's own limit, so the test and the driver give up at the
// same time.
static const int kWaitMs = DriverProgram::kWaitMs;

namespace {

// Builds a page with one video element whose source is the given address, typed as MP4. It adds an
// English subtitle track only when track is non-empty.
QString page(const QString& title, const QString& video, const QString& track = QString())
{
    QString body = QStringLiteral("<!DOCTYPE html><html><head><title>%1</title></head><body><video controls>"
                                  "<source src=\"%2\" type=\"video/mp4\">").arg(title, video);
    // An empty track leaves out the track element, so pages two and three and the slow page offer
    // no subtitles to tick.
    if (!track.isEmpty())
        body += QStringLiteral("<track kind=\"subtitles\" srclang=\"en\" label=\"English\" src=\"%1\">").arg(track);
    return body + QStringLiteral("</video></body></html>");
}

using Program = DriverProgram;

} // namespace

// One instance runs the whole case. The server, its request log and the fresh HOME stay the same
// across both program starts, so the restart sees what the killed run left.
class TstProgramE2E : public QObject
{
    Q_OBJECT
private:
    // Holds the home, run, output and media folders; all of them go when the test object is
    // destroyed.
    QTemporaryDir m_root;
    LocalHttpServer m_server;
    QString m_output;
    QString m_media;
    // Kept so that the route registered again at the restart serves the very same bytes the
    // throttled route began to send, which a ranged resume depends on.
    QByteArray m_bigClip;

    QString home() const { return m_root.filePath(QStringLiteral("home")); }
    // The folder initTestCase seeds with settings, under the fresh HOME, before any program
    // starts.
    QString settingsFolder() const { return home() + QStringLiteral("/.local/share/Quenmark/Tarnwick"); }
    QString url(const QString& path) const { return m_server.url(path).toString(); }

    // Each started program gets the fresh HOME, the run folder and the local server's base
    // address.
    QProcessEnvironment environment() const
    {
        return DriverProgram::environment(home(), m_root.filePath(QStringLiteral("run")), m_server.baseUrl());
    }

    // Reads the engine's stored download list. It tries the expected path first, then the first
    // downloading.json found anywhere under HOME. It returns an empty array when no file can be
    // opened, so the list reads as empty before the program first writes it.
    QJsonArray stored() const
    {
        QFile f(home() + QStringLiteral("/.local/share/Quenmark/Tarnwick/youtube/downloading.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            // The engine folder is wherever the engine keeps it under HOME.
            QDirIterator it(home(), {QStringLiteral("downloading.json")}, QDir::Files, QDirIterator::Subdirectories);
            if (!it.hasNext())
                return {};
            f.setFileName(it.next());
            if (!f.open(QIODevice::ReadOnly))
                return {};
        }
        // Text that is not valid JSON gives Qt's empty object, which is what rowsOf then receives.
        return StoredDownloads::rowsOf(QJsonDocument::fromJson(f.readAll()).object());
    }

    // Titles in stored order; a row without a title gives an empty string.
    QStringList storedTitles() const
    {
        QStringList t;
        for (const QJsonValue& v : stored())
            t << v.toObject().value(QStringLiteral("title")).toString();
        return t;
    }

    // Every file under the output folder, recursively. It is sorted so results do not depend on
    // directory order.
    QStringList outputFiles() const
    {
        QStringList out;
        QDirIterator it(m_output, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }

    // Opens the URL window, pastes address, analyses, ticks everything
    // (and English when asked) and adds.
    void addAddress(Program& p, const QString& address, bool english)
    {
        // The address goes on the clipboard first, because btn_paste is clicked only after the
        // window opens.
        QCOMPARE(p.ask(QStringLiteral("clipboard ") + address), QStringLiteral("ok"));
        QCOMPARE(p.ask(QStringLiteral("click menuBtn_addVideo")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("prop true")));
        QCOMPARE(p.ask(QStringLiteral("click btn_paste")), QStringLiteral("ok"));
        QVERIFY(p.waitFor(QStringLiteral("prop btn_doneAll visible"), QStringLiteral("prop true")));
        // Nothing is ticked until the analyse button is no longer checked.
        QVERIFY(p.waitFor(QStringLiteral("prop btnAnalyseOrStop checked"), QStringLiteral("prop false")));
        if (english) {
            QCOMPARE(p.ask(QStringLiteral("click btn_search")), QStringLiteral("ok"));
            // waitFor asks again until a label named English exists and is clicked.
            QVERIFY(p.waitFor(QStringLiteral("clicklabel English"), QStringLiteral("ok")));
        }
        QCOMPARE(p.ask(QStringLiteral("click btn_doneAll")), QStringLiteral("ok"));
        // btn_paste reported missing means the URL window has closed after adding.
        QVERIFY(p.waitFor(QStringLiteral("prop btn_paste visible"), QStringLiteral("missing")));
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        QVERIFY(m_root.isValid());
        // A fresh HOME with the usual config, data and cache folders, plus the run, output and
        // media folders.
        for (const char* d : {"home/.config", "home/.local/share", "home/.cache", "run", "output", "media"})
            QDir().mkpath(m_root.filePath(QLatin1String(d)));
        // The run folder is made owner-only (mode 0700).
        QFile::setPermissions(m_root.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_output = m_root.filePath(QStringLiteral("output"));
        m_media = m_root.filePath(QStringLiteral("media"));

        const QString clip = AvTestMedia::h264Aac();
        QVERIFY(!clip.isEmpty());
        // One generated clip, copied under three names.
        for (const char* name : {"one.mp4", "two.mp4", "three.mp4"})
            QVERIFY(QFile::copy(clip, m_media + QLatin1Char('/') + QLatin1String(name)));
        // Only the first clip gets a subtitle file, matching the only page that has a track.
        QVERIFY(QFile::copy(AvTestMedia::englishWebVtt(), m_media + QStringLiteral("/one.en.vtt")));

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/media"), m_media);
        m_server.addFile(QStringLiteral("/page1.html"),
                         page(QStringLiteral("First clip"), url("/media/one.mp4"), url("/media/one.en.vtt")).toUtf8(),
                         "text/html");
        m_server.addFile(QStringLiteral("/page2.html"), page(QStringLiteral("Second clip"), url("/media/two.mp4")).toUtf8(),
                         "text/html");
        m_server.addFile(QStringLiteral("/page3.html"), page(QStringLiteral("Third clip"), url("/media/three.mp4")).toUtf8(),
                         "text/html");
        // The feed lists the three pages; each item's link and guid are the page address.
        m_server.addFile(QStringLiteral("/feed.xml"),
                         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel>"
                                        "<title>Local feed</title><link>%1</link><description>three clips</description>"
                                        "<item><title>First clip</title><link>%2</link><guid>%2</guid></item>"
                                        "<item><title>Second clip</title><link>%3</link><guid>%3</guid></item>"
                                        "<item><title>Third clip</title><link>%4</link><guid>%4</guid></item>"
                                        "</channel></rss>\n")
                             .arg(url("/"), url("/page1.html"), url("/page2.html"), url("/page3.html"))
                             .toUtf8(),
                         "application/rss+xml");
        // The engine description is not there (404): no pack update.
        // A clip of some size, so that the throttled download takes a while;
        // the steps after the download read it, so it is real media.
        QFile big(AvTestMedia::h264Full(10));
        QVERIFY(big.open(QIODevice::ReadOnly));
        m_bigClip = big.readAll();
        // At 48 KiB/s, more than 240 KiB takes more than 240 / 48 = 5 seconds. That leaves time
        // for progress to be stored before the kill.
        QVERIFY(m_bigClip.size() > 240 * 1024);
        LocalHttpServer::Route slow;
        slow.body = m_bigClip;
        slow.bytesPerSecond = 48 * 1024;
        // Ranges are accepted so a resumed download can ask for the rest.
        slow.acceptRanges = true;
        slow.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_server.addRoute(QStringLiteral("/slow/big.mp4"), slow);
        m_server.addFile(QStringLiteral("/slowpage.html"), page(QStringLiteral("Slow clip"), url("/slow/big.mp4")).toUtf8(),
                         "text/html");

        // Written before any program starts: the output folder, English, and today's date as "yyyy
        // MM dd" under AdCheckDate.
        SettingsStore store(settingsFolder(), false);
        store.setValue(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(m_output));
        store.setValue(QStringLiteral("base/language"), QStringLiteral("en"));
        store.setValue(QStringLiteral("base/AdCheckDate"), QDate::currentDate().toString(QStringLiteral("yyyy MM dd")));
    }

    void newUserFirstDownload()
    {
        {
            // This block destroys p after killHard, before the leftover check and the restart.
            Program p(environment());
            QVERIFY(p.start());
            // Just "rows " means an empty list on a first start.
            QCOMPARE(p.ask(QStringLiteral("rows")), QStringLiteral("rows "));

            addAddress(p, url("/feed.xml"), true);
            // Rows are separated by ';', so two separators mean three rows, one per feed item.
            QTRY_VERIFY_WITH_TIMEOUT(p.ask(QStringLiteral("rows")).count(QLatin1Char(';')) == 2, kWaitMs);
            // The program writes its list on a thread of its own, a moment
            // after the rows change.
            QStringList titles;
            (void)QTest::qWaitFor([&] { titles = storedTitles(); return titles.size() == 3; }, kWaitMs);
            QCOMPARE(titles.size(), 3);

            // The third clip is gone from the site; download all.
            QVERIFY(QFile::remove(m_media + QStringLiteral("/three.mp4")));
            QCOMPARE(p.ask(QStringLiteral("click btn_dowloadAll")), QStringLiteral("ok"));
            QString dialog;
            QElapsedTimer t;
            t.start();
            // Polls every 300 ms until the failed-files dialog shows or the wait runs out. The
            // check after the loop prints whatever was last shown.
            while (!t.hasExpired(kWaitMs)) {
                dialog = p.ask(QStringLiteral("dialog"));
                if (dialog.startsWith(QLatin1String("dialog FileListDialog")))
                    break;
                QTest::qWait(300);
            }
            QVERIFY2(dialog.startsWith(QLatin1String("dialog FileListDialog")), qPrintable(dialog));
            // Only the third clip failed, so the first is not named.
            QVERIFY2(dialog.contains(QLatin1String("Third clip")), qPrintable(dialog));
            QVERIFY2(!dialog.contains(QLatin1String("First clip")), qPrintable(dialog));
            QCOMPARE(p.ask(QStringLiteral("click btn_close")), QStringLiteral("ok"));
            QVERIFY(p.waitFor(QStringLiteral("dialog"), QStringLiteral("dialog none")));

            const QStringList files = outputFiles();
            // The first and second clips; the third never arrived.
            QCOMPARE(files.size(), 2);
            int withSubtitle = 0;
            for (const QString& f : files) {
                const QStringList streams = EngineTestEnv::ffprobe(f).codecTypes;
                QVERIFY2(streams.contains(QLatin1String("video")), qPrintable(f + QLatin1Char(' ') + streams.join(',')));
                if (streams.contains(QLatin1String("subtitle"))) {
                    ++withSubtitle;
                    QVERIFY(QFileInfo(f).fileName().startsWith(QLatin1String("First clip")));
                }
            }
            // English was ticked and only page one has a track, so exactly one file, the first
            // clip, has a subtitle stream.
            QCOMPARE(withSubtitle, 1);
            // The finished batch opened its output folder once (the setting's default).
            const QString folders = p.ask(QStringLiteral("folders"));
            // One folder with no ';' separator means the output folder was opened exactly once.
            QVERIFY2(folders.startsWith(QStringLiteral("folders ") + QDir(m_output).absolutePath())
                         && !folders.contains(QLatin1Char(';')), qPrintable(folders));
            (void)QTest::qWaitFor([&] { titles = storedTitles(); return titles.size() == 1; }, kWaitMs);
            QCOMPARE(titles.size(), 1);
            QVERIFY(titles.first().startsWith(QLatin1String("Third clip")));

            // A throttled clip; killed once its progress is stored.
            addAddress(p, url("/slowpage.html"), false);
            // Three separators mean four rows. The window still shows the two finished rows the
            // stored list dropped, plus the third and the slow one.
            QTRY_VERIFY_WITH_TIMEOUT(p.ask(QStringLiteral("rows")).count(QLatin1Char(';')) == 3, kWaitMs);
            QCOMPARE(p.ask(QStringLiteral("click btn_dowloadAll")), QStringLiteral("ok"));
            // Returns the stored progress of the slow row, or -1 while no such row is stored.
            auto slowProgress = [this] {
                for (const QJsonValue& v : stored())
                    if (v.toObject().value(QStringLiteral("title")).toString().startsWith(QLatin1String("Slow clip")))
                        return v.toObject().value(QStringLiteral("progress")).toInt();
                return -1;
            };
            // Waits until progress is on disk, so the killed program leaves a kept part that the
            // restart can resume from.
            QTRY_VERIFY_WITH_TIMEOUT(slowProgress() > 0, kWaitMs);
            p.killHard();
        }
        // Nothing the killed program started keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({home()}).isEmpty(), kWaitMs);
        // Read after the kill: what was last written is what the restarted program loads.
        int storedProgress = 0;
        for (const QJsonValue& v : stored())
            if (v.toObject().value(QStringLiteral("title")).toString().startsWith(QLatin1String("Slow clip")))
                storedProgress = v.toObject().value(QStringLiteral("progress")).toInt();
        QVERIFY(storedProgress > 0);

        // The route is fast now; the restarted program goes on.
        LocalHttpServer::Route fast;
        fast.body = m_bigClip;
        fast.acceptRanges = true;
        fast.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        m_server.addRoute(QStringLiteral("/slow/big.mp4"), fast);
        Program again(environment());
        QVERIFY(again.start());
        const QString rows = again.ask(QStringLiteral("rows"));
        // mid(5) strips "rows ". Example: "rows Third clip|0;Slow clip|37" splits into two
        // entries.
        const QStringList list = rows.mid(5).split(QLatin1Char(';'));
        QCOMPARE(list.size(), 2);
        QVERIFY2(list.at(0).startsWith(QLatin1String("Third clip")), qPrintable(rows));
        QVERIFY2(list.at(1).startsWith(QLatin1String("Slow clip")), qPrintable(rows));
        // The slow row's second '|' field must equal the stored progress, so the restart shows
        // where it stopped.
        QCOMPARE(list.at(1).section(QLatin1Char('|'), 1, 1).toInt(), storedProgress);

        // Counted before the restart's download, so a larger count later proves new requests were
        // made.
        const int before = m_server.requestCount(QStringLiteral("/slow/big.mp4"));
        QCOMPARE(again.ask(QStringLiteral("click btn_dowloadAll")), QStringLiteral("ok"));
        // The third clip fails again: its dialog is closed as it comes.
        QElapsedTimer t;
        t.start();
        bool slowDone = false;
        // The failing third clip's dialog is closed each time it appears. Meanwhile the output is
        // polled for a Slow clip file longer than 9.5 s.
        while (!t.hasExpired(kWaitMs) && !slowDone) {
            const QString d = again.ask(QStringLiteral("dialog"));
            if (d.startsWith(QLatin1String("dialog FileListDialog")))
                again.ask(QStringLiteral("click btn_close"));
            for (const QString& f : outputFiles())
                if (QFileInfo(f).fileName().startsWith(QLatin1String("Slow clip")) && EngineTestEnv::ffprobe(f).duration > 9.5)
                    slowDone = true;
            QTest::qWait(300);
        }
        QVERIFY2(slowDone, qPrintable(outputFiles().join(QLatin1Char(','))));
        // It went on from the kept part: the server was asked for the rest.
        bool ranged = false;
        const QList<LocalHttpServer::Request> requests = m_server.requests();
        for (int i = 0; i < requests.size(); ++i) {
            const LocalHttpServer::Request& r = requests.at(i);
            // A Range that does not start at 0 means the download resumed from an offset, not from
            // the start.
            if (r.path == QLatin1String("/slow/big.mp4") && r.header("Range").startsWith("bytes=")
                && !r.header("Range").startsWith("bytes=0-"))
                ranged = true;
        }
        QVERIFY(ranged);
        QVERIFY(m_server.requestCount(QStringLiteral("/slow/big.mp4")) > before);
        // The gentle end must also leave no process behind under HOME.
        QVERIFY(again.endGently());
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({home()}).isEmpty(), kWaitMs);
    }
};

// Runs the test case on a virtual display.
TW_XVFB_TEST_MAIN(TstProgramE2E)
#include "tst_program_e2e.moc"
