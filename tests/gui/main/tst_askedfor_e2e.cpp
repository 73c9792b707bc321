// What the user asked for a download reaches the file, or the finished row
// says what it lacks and why; through the real download page, with Debian's
// yt-dlp and ffmpeg against media the test makes and serves on 127.0.0.1:
// - subtitles into WebM, MP4 and MKV;
// - a subtitle file or a cover the site serves broken, as an HTML page,
//   empty or not at all (one language of two among them), and a metadata
//   step whose ffmpeg is killed: the file is delivered whole, every stream
//   of it decodes cleanly, and the row says what it lacks;
// - a downloader a signal ends on every attempt (the fake one: the real one
//   cannot be made to die so on purpose);
// - the program, or the downloader alone, killed during the metadata step
//   after a merge: the merged output is delivered and the row says what it
//   lacks;
// - the program killed at moments of the MP4 cover step, which mutagen
//   writes (held there by a copy of it with holds, put in place of the
//   system's in this test's own mount namespace): the next start delivers
//   the file whole, asking for none of the video again.
// The program's hard end runs the engine in a child of this binary
// ("--askedfor-child").

#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "FakeScripts.h"
#include "LocalHttpServer.h"
#include "PlatformGuard.h"
#include "RealRuns.h"
#include "RunEnd.h"
#include "ServedRequests.h"
#include "SmallDisk.h"
#include "ui_DownloaderForm.h"
#include "ui_mediadlitemform.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QApplication>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const int kWaitMs = Waits::ms(120000);
const char kChildFlag[] = "--askedfor-child";
// Set before any thread starts: a thread started earlier would stay outside.
bool g_privateMounts = false;

DownloadItem task(const QString& title, const QString& url, const QString& format, const QString& ext)
{
    DownloadItem t;
    t.title = title;
    t.url = url;
    DownloadMedia m;
    m.formatID = format;
    m.srcExt = m.tarExt = ext;
    m.format = ext;
    m.fileSize = QStringLiteral("900.00KB");
    t.medias.append(m);
    t.setChosenMediaIndex(0);
    return t;
}

void makeMerge(DownloadItem& t)
{
    t.medias.first().attachedFormatID = QStringLiteral("1");
    t.medias.first().attachedExt = QStringLiteral("m4a");
    t.mediaDuration = 10;
}

// Python for a held tool ("ffmpeg", "ffprobe", "mutagen"): held_word()
// gives what the control folder's "hold-<tool>" says (None without it), and
// hold_here() leaves the pid in "held-<tool>" and waits while "hold-<tool>"
// is there.
QByteArray holdHere(const QString& control, const QByteArray& tool)
{
    return "import os as _tw_os, time as _tw_time\n"
           "_tw_control = '" + control.toUtf8() + "'\n"
           "_tw_hold = _tw_os.path.join(_tw_control, 'hold-" + tool + "')\n"
           "def held_word():\n"
           "    try:\n"
           "        with open(_tw_hold) as f:\n"
           "            return f.read().strip()\n"
           "    except OSError:\n"
           "        return None\n"
           "def hold_here():\n"
           "    part = _tw_os.path.join(_tw_control, 'held-" + tool + ".part')\n"
           "    with open(part, 'w') as f:\n"
           "        f.write(str(_tw_os.getpid()))\n"
           "    _tw_os.rename(part, _tw_os.path.join(_tw_control, 'held-" + tool + "'))\n"
           "    while _tw_os.path.exists(_tw_hold):\n"
           "        _tw_time.sleep(0.05)\n";
}

bool writeScript(const QString& path, const QByteArray& text)
{
    QFile p(path);
    if (!p.open(QIODevice::WriteOnly) || p.write(text) != text.size())
        return false;
    p.close();
    return p.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The folder yt-dlp is told to find ffmpeg in: an ffmpeg that, while the
// control folder holds "hold-ffmpeg" and its arguments hold the word that
// file names, says a line as ffmpeg does, leaves its pid in "held-ffmpeg"
// and waits; then the real one.
bool writeHeldFfmpeg(const QString& folder, const QString& control)
{
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(QStringLiteral("ffprobe")));
    if (!QFile::link(QStringLiteral("/usr/bin/ffprobe"), QDir(folder).filePath(QStringLiteral("ffprobe"))))
        return false;
    return writeScript(QDir(folder).filePath(QStringLiteral("ffmpeg")),
                       "#!/usr/bin/python3\n"
                       "import os, sys\n"
                       + holdHere(control, "ffmpeg")
                       + "if held_word() in sys.argv[1:]:\n"
                         "    sys.stderr.write('Press [q] to stop, [?] for help\\n')\n"
                         "    sys.stderr.flush()\n"
                         "    hold_here()\n"
                         "os.execv('/usr/bin/ffmpeg', ['/usr/bin/ffmpeg'] + sys.argv[1:])\n");
}

// An ffprobe that, while the control folder's "hold-ffprobe" says
// "after-cover", holds its look at a "temp.mp4" whose folder no longer has
// the cover the downloader fetched (the cover step has ended), with its pid
// in "held-ffprobe"; then the real one.
bool writeHeldFfprobe(const QString& path, const QString& control)
{
    return writeScript(path, "#!/usr/bin/python3\n"
                             "import os, sys\n"
                             + holdHere(control, "ffprobe")
                             + "def after_cover(a):\n"
                               "    a = a[len('file:'):] if a.startswith('file:') else a\n"
                               "    folder = os.path.dirname(a)\n"
                               "    return a.endswith('temp.mp4') and os.path.isdir(folder) and not any(\n"
                               "        n.endswith('.jpg') for n in os.listdir(folder))\n"
                               "if held_word() == 'after-cover' and any(after_cover(a) for a in sys.argv[1:]):\n"
                               "    hold_here()\n"
                               "os.execv('/usr/bin/ffprobe', ['/usr/bin/ffprobe'] + sys.argv[1:])\n");
}

// The system's mutagen, copied into folder with holds: while the control
// folder's "hold-mutagen" names a point of a rewrite ("start": nothing
// written yet; "mid-write": the bytes moved, the atoms not yet told), it
// stops there with what it wrote on the disk and its pid in
// "held-mutagen". Mounted in place of the system's, in this test's mount
// namespace only.
bool putHeldMutagen(const QString& folder, const QString& control)
{
    QProcess where;
    where.start(QStringLiteral("/usr/bin/python3"),
                {"-I", "-c", "import os, mutagen; print(os.path.dirname(os.path.abspath(mutagen.__file__)))"});
    if (!where.waitForFinished(Waits::child()) || where.exitCode() != 0)
        return false;
    const QString system = QString::fromUtf8(where.readAllStandardOutput()).trimmed();
    const QString copy = QDir(folder).filePath(QStringLiteral("mutagen"));
    if (system.isEmpty() || QProcess::execute(QStringLiteral("/bin/cp"), {"-a", system, copy}) != 0)
        return false;
    QFile util(QDir(copy).filePath(QStringLiteral("_util.py")));
    if (!util.open(QIODevice::Append))
        return false;
    util.write("\n\n" + holdHere(control, "mutagen")
               + "def _tw_held(real):\n"
                 "    def held(fobj, *args, **kwargs):\n"
                 "        if held_word() == 'start':\n"
                 "            hold_here()\n"
                 "        real(fobj, *args, **kwargs)\n"
                 "        if held_word() == 'mid-write':\n"
                 "            fobj.flush()\n"
                 "            hold_here()\n"
                 "    return held\n"
                 "\n"
                 "insert_bytes = _tw_held(insert_bytes)\n"
                 "resize_bytes = _tw_held(resize_bytes)\n");
    util.close();
    return ::mount(QFile::encodeName(copy).constData(), QFile::encodeName(system).constData(), nullptr, MS_BIND,
                   nullptr)
           == 0;
}

// The engine of the program killed during a step: the job at its address
// (a merge, or one file with "single"), with ffmpeg held (and ffprobe, when
// one is named); tells its temp folder and key.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    const EngineTestEnv::Folders f = EngineTestEnv::setUp(args.value(at + 1));
    EngineTestEnv::useRealDownloader(f);
    if (!DownloaderProgram::ensureLauncher())
        return 3;
    DownloadCommand::setDownloaderFfmpegFolderForTesting(args.value(at + 2));
    if (!args.value(at + 6).isEmpty())
        DownloadCommand::setFfprobeForTesting(args.value(at + 6));
    const bool single = args.value(at + 5) == QLatin1String("single");
    DownloadItem job = task(args.value(at + 4), args.value(at + 3), single ? QStringLiteral("mp4") : QStringLiteral("0"),
                            QStringLiteral("mp4"));
    if (!single)
        makeMerge(job);
    DownloadThread dt;
    if (!dt.add({&job}))
        return 4;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QString temp = job.tempFilePathSafe();
        if (temp.isEmpty())
            return;
        printf("%s\n%s\n", qPrintable(temp), qPrintable(job.tempFolderKey));
        fflush(stdout);
        poll.stop();
    });
    poll.start(20);
    return app.exec();
}

} // namespace

class TstAskedForE2E : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    std::unique_ptr<PlatformGuard> m_guard;
    LocalHttpServer m_server;
    QString m_media;
    QString m_control;
    QString m_tools;
    QString m_probe;
    QString m_heldMutagen;    // why mutagen could not be held; empty when it is

    QString url(const QString& path) const { return m_server.url(path).toString(); }

    // What a finished row shows of one download the user starts with its
    // icon on the download page, and the failed-files window's entries
    // when it fails.
    struct Shown
    {
        int result = -1;
        QString leftOut;          // the row's words of what the file lacks, when shown
        QStringList failed;       // the failed-files window's entries
        QString note;
    };
    Shown download(const DownloadItem& t, const std::function<void()>& whileRunning = {})
    {
        Shown shown;
        DownloaderForm page;
        auto* r = new CNorVideoDlItem(page.downloadList(), t, true);
        page.downloadList()->insertItem(r, false, -1);
        Youtube::instance()->addDownloadingItems({r->downloadItem()});
        page.form()->stackedWidget->setCurrentIndex(1);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            return shown;
        QCoreApplication::processEvents();
        DialogAnswerer answerer(kWaitMs);
        answerer.setFailsTest(false);
        answerer.run("FileListDialog", [&shown](QWidget* w) {
            shown.failed = w->findChild<QTextEdit*>(QStringLiteral("fileList"))->toPlainText().split(
                QLatin1Char('\n'), Qt::SkipEmptyParts);
            shown.note = w->findChild<QLabel*>(QStringLiteral("label_warning"))->text();
            DialogAnswerer::closeDialog(w);
        });
        QTest::mouseClick(r->mediaForm()->DlIcon, Qt::LeftButton);
        if (whileRunning)
            whileRunning();
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(!r->isDownloading() && (r->isCompleted() || r->lastResultCode() != 0), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(r->isCompleted() || answerer.allAnswered(), kWaitMs);
        }();
        shown.result = r->lastResultCode();
        if (auto* label = r->findChild<QLabel*>(QStringLiteral("labLeftOut")); label && label->isVisible())
            shown.leftOut = label->toolTip().isEmpty() ? label->text() : plain(label->toolTip());
        page.stopAllDownloads(true);
        page.clearDownloadList();
        return shown;
    }

    // The engine run in a child of this binary with args after its own,
    // killed (kill -9) while tool holds; job takes the temp folder and key
    // the child told, as the list gives them back at the next start.
    void killChildWhileHeld(const QStringList& args, const QString& tool, DownloadItem& job)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), QStringList{kChildFlag, m_root.path(), m_tools} + args);
        QVERIFY(child.waitForStarted(Waits::child()));
        QVERIFY(heldPid(tool) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine(), kWaitMs);
        job.tempFilePath = QString::fromUtf8(child.readLine()).trimmed();
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine(), kWaitMs);
        job.tempFolderKey = QString::fromUtf8(child.readLine()).trimmed();
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(Waits::child()));
        // The launcher ends its group with the program, a held tool in it
        // too; released first, that tool would go on writing.
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(job.tempFilePath).isEmpty(), kWaitMs);
        release();
    }

    static QString plain(const QString& html)
    {
        QTextDocument doc;
        doc.setHtml(html);
        return doc.toPlainText().trimmed();
    }

    // The kinds of a file's streams in order, a cover picture as "cover".
    static QStringList streams(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/ffprobe"), {"-v", "error", "-show_entries",
                                                     "stream=codec_type:stream_disposition=attached_pic", "-of",
                                                     "csv=p=0", file});
        p.waitForFinished(Waits::child());
        QStringList kinds;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            kinds << (line.endsWith(QLatin1String(",1")) ? QStringLiteral("cover") : line.section(QLatin1Char(','), 0, 0));
        return kinds;
    }

    // What ffmpeg says decoding every picture (the cover too) and sound.
    static QByteArray decodeErrors(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/ffmpeg"),
                {"-nostdin", "-v", "error", "-i", file, "-map", "0:v", "-map", "0:a?", "-f", "null", "-"});
        if (!p.waitForFinished(Waits::ms(60000)))
            return "ffmpeg did not end";
        return p.readAllStandardError();
    }

    // GET requests for path.
    int fetches(const QString& path) const
    {
        int n = 0;
        for (const LocalHttpServer::Request& r : m_server.requests())
            n += r.path == path && r.method == "GET";
        return n;
    }

    // The held tools: "ffmpeg", "ffprobe" and "mutagen".
    void hold(const QString& word, const QString& tool = QStringLiteral("ffmpeg"))
    {
        QFile f(QDir(m_control).filePath(QStringLiteral("hold-") + tool));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(word.toUtf8());
    }
    qint64 heldPid(const QString& tool = QStringLiteral("ffmpeg"))
    {
        QFile f(QDir(m_control).filePath(QStringLiteral("held-") + tool));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.exists(), kWaitMs); }();
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    void release()
    {
        for (const char* tool : {"ffmpeg", "ffprobe", "mutagen"}) {
            QFile::remove(QDir(m_control).filePath(QStringLiteral("hold-") + QLatin1String(tool)));
            QFile::remove(QDir(m_control).filePath(QStringLiteral("held-") + QLatin1String(tool)));
        }
    }

    // A page of one video with English subtitles (and German ones, when
    // german is set) and a poster.
    void page(const QString& name, const QString& video, const QString& subtitle, const QString& poster,
              const QString& german = QString())
    {
        const QString track = QStringLiteral("<track kind=\"subtitles\" srclang=\"%1\" label=\"%2\" src=\"%3\">");
        QString tracks = track.arg(QStringLiteral("en"), QStringLiteral("English"), url(QStringLiteral("/media/") + subtitle));
        if (!german.isEmpty())
            tracks += track.arg(QStringLiteral("de"), QStringLiteral("Deutsch"), url(QStringLiteral("/media/") + german));
        m_server.addFile(QStringLiteral("/pages/") + name,
                         QStringLiteral("<html><head><title>%1</title></head><body><video controls poster=\"%2\" "
                                        "src=\"%3\">%4</video></body></html>")
                             .arg(name, url(QStringLiteral("/media/") + poster), url(QStringLiteral("/media/") + video),
                                  tracks)
                             .toUtf8(),
                         "text/html");
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        m_guard.reset(new PlatformGuard);
        EngineTestEnv::setSetting(QStringLiteral("base/language"), QStringLiteral("en"));
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        EngineTestEnv::setSetting(QStringLiteral("setting/openFolder"), QStringLiteral("false"));
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        m_control = QDir(m_root.path()).filePath(QStringLiteral("control"));
        m_tools = QDir(m_root.path()).filePath(QStringLiteral("tools"));
        QVERIFY(QDir().mkpath(m_media));
        QVERIFY(QDir().mkpath(m_control));
        QVERIFY(writeHeldFfmpeg(m_tools, m_control));
        DownloadCommand::setDownloaderFfmpegFolderForTesting(m_tools);
        m_probe = QDir(m_root.path()).filePath(QStringLiteral("held-ffprobe"));
        QVERIFY(writeHeldFfprobe(m_probe, m_control));
        if (!g_privateMounts)
            m_heldMutagen = QString::fromUtf8(SmallDisk::refusal());
        else if (!putHeldMutagen(m_root.path(), m_control))
            m_heldMutagen = QStringLiteral("mutagen could not be held");

        // Four seconds of picture and sound in MP4, WebM and Matroska; ten
        // seconds as a site's DASH streams, the picture and the sound
        // apart; a cover picture, a subtitle file.
        const QStringList av{"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100", "-t", "4", "-g", "15"};
        const QStringList h264{"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k"};
        QVERIFY(EngineTestEnv::ffmpeg(av + h264 + QStringList{"-movflags", "+faststart", "clip.mp4"}, m_media));
        QVERIFY(EngineTestEnv::ffmpeg(av + h264 + QStringList{"clip.mkv"}, m_media));
        QVERIFY(EngineTestEnv::ffmpeg(av + QStringList{"-c:v", "libvpx", "-deadline", "realtime", "-b:v", "200k",
                                                       "-c:a", "libopus", "clip.webm"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                                       "sine=frequency=440", "-t", "10", "-c:v", "libx264", "-preset", "ultrafast",
                                       "-g", "25", "-c:a", "aac", "-movflags", "+faststart", "long.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "long.mp4", "-map", "0:v", "-c", "copy", "-movflags", "+faststart", "v.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "long.mp4", "-map", "0:a", "-c", "copy", "-movflags", "+faststart", "a.m4a"},
                                      m_media));
        QFile mpd(QDir(m_media).filePath(QStringLiteral("merge.mpd")));
        QVERIFY(mpd.open(QIODevice::WriteOnly));
        mpd.write(EngineTestEnv::dashManifest(QStringLiteral("v.mp4"), QStringLiteral("a.m4a"), 10));
        mpd.close();
        // Two hours: a minute of small picture and thin sound, looped.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=1", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=8000", "-t", "60", "-c:v", "libx264", "-preset",
                                       "ultrafast", "-g", "60", "-c:a", "aac", "-b:a", "16k", "minute.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-stream_loop", "119", "-i", "minute.mp4", "-c", "copy", "-movflags", "+faststart",
                                       "hours.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240", "-frames:v", "1", "cover.jpg"},
                                      m_media));
        QFile cover(QDir(m_media).filePath(QStringLiteral("cover.jpg")));
        QVERIFY(cover.open(QIODevice::ReadOnly));
        const QByteArray jpeg = cover.readAll();
        // A cover cut short, and a cover or subtitle that is the site's
        // "not found" page.
        const QByteArray notFound = "<!DOCTYPE html><html><body><h1>Not found</h1></body></html>";
        const QByteArray english = "WEBVTT\n\n00:00:00.000 --> 00:00:02.000\nHello\n\n00:00:02.000 --> 00:00:04.000\nAgain\n";
        const std::pair<const char*, QByteArray> files[] = {
            {"cut.jpg", jpeg.left(jpeg.size() * 6 / 10)},
            {"page.jpg", notFound},
            {"page.vtt", notFound},
            {"en.vtt", english},
            {"empty.vtt", QByteArray()},
        };
        for (const auto& [name, data] : files) {
            QFile f(QDir(m_media).filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        }
        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/media"), m_media);
        page(QStringLiteral("webm.html"), QStringLiteral("clip.webm"), QStringLiteral("en.vtt"), QStringLiteral("cover.jpg"));
        page(QStringLiteral("mp4.html"), QStringLiteral("clip.mp4"), QStringLiteral("en.vtt"), QStringLiteral("cover.jpg"));
        page(QStringLiteral("mkv.html"), QStringLiteral("clip.mkv"), QStringLiteral("en.vtt"), QStringLiteral("cover.jpg"));
        page(QStringLiteral("mp4-pagesub.html"), QStringLiteral("clip.mp4"), QStringLiteral("page.vtt"),
             QStringLiteral("cover.jpg"));
        page(QStringLiteral("webm-pagesub.html"), QStringLiteral("clip.webm"), QStringLiteral("page.vtt"),
             QStringLiteral("cover.jpg"));
        page(QStringLiteral("mp4-cutcover.html"), QStringLiteral("clip.mp4"), QStringLiteral("en.vtt"),
             QStringLiteral("cut.jpg"));
        page(QStringLiteral("mp4-pagecover.html"), QStringLiteral("clip.mp4"), QStringLiteral("en.vtt"),
             QStringLiteral("page.jpg"));
        page(QStringLiteral("hours.html"), QStringLiteral("hours.mp4"), QStringLiteral("en.vtt"), QStringLiteral("cover.jpg"));
        // A subtitle or a cover the site lists and does not send: served
        // empty, or not there (404).
        page(QStringLiteral("mp4-emptysub.html"), QStringLiteral("clip.mp4"), QStringLiteral("empty.vtt"),
             QStringLiteral("cover.jpg"));
        page(QStringLiteral("mp4-nosub.html"), QStringLiteral("clip.mp4"), QStringLiteral("gone.vtt"),
             QStringLiteral("cover.jpg"));
        page(QStringLiteral("mp4-nocover.html"), QStringLiteral("clip.mp4"), QStringLiteral("en.vtt"),
             QStringLiteral("gone.jpg"));
        // A subtitle that answers late with half its bytes and closes, every
        // time, and one that never answers.
        LocalHttpServer::Route cut;
        cut.body = english;
        cut.delayMs = 3000;
        cut.cutAfterBytes = cut.body.size() / 2;
        cut.headers.append(LocalHttpServer::Header("Content-Type", "text/vtt"));
        m_server.addRoute(QStringLiteral("/media/cut.vtt"), cut);
        LocalHttpServer::Route silent;
        silent.stallBeforeHead = true;
        m_server.addRoute(QStringLiteral("/media/silent.vtt"), silent);
        LocalHttpServer::Route cutCover = cut;
        cutCover.body = jpeg;
        cutCover.cutAfterBytes = jpeg.size() / 2;
        cutCover.headers = {LocalHttpServer::Header("Content-Type", "image/jpeg")};
        m_server.addRoute(QStringLiteral("/media/cutoff.jpg"), cutCover);
        const char* const failing[][4] = {{"mp4-cutsub.html", "clip.mp4", "cut.vtt", "cover.jpg"},
                                          {"webm-cutsub.html", "clip.webm", "cut.vtt", "cover.jpg"},
                                          {"mp4-silentsub.html", "clip.mp4", "silent.vtt", "cover.jpg"},
                                          {"mp4-cutoffcover.html", "clip.mp4", "en.vtt", "cutoff.jpg"}};
        for (const auto& p : failing)
            page(QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]));
        // English good, German the site's "not found" page.
        page(QStringLiteral("mp4-de.html"), QStringLiteral("clip.mp4"), QStringLiteral("en.vtt"),
             QStringLiteral("cover.jpg"), QStringLiteral("page.vtt"));
        page(QStringLiteral("webm-de.html"), QStringLiteral("clip.webm"), QStringLiteral("en.vtt"),
             QStringLiteral("cover.jpg"), QStringLiteral("page.vtt"));
    }

    void cleanup()
    {
        release();
        EngineTestEnv::useRealDownloader(m_f);
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::ms(30000));
    }

    void cleanupTestCase()
    {
        DownloadCommand::setDownloaderFfmpegFolderForTesting(QString());
        m_server.stop();
        RunEnd::stopThumbnailWorker();
    }

    // A page's video with English subtitles ticked (and German, where the
    // page has them): what reaches the delivered file (its streams, a cover
    // as "cover"; its title), the video fetched once and the site's file
    // named as often as the row says, and what the finished row says it
    // lacks. A file is never refused or withheld for what a step that only
    // adds left out.
    void whatWasAskedFor_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("video");       // the site's file of the video
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("german");         // German subtitles ticked too
        QTest::addColumn<QString>("killed");      // the step's word whose ffmpeg is killed; empty: none
        QTest::addColumn<QString>("siteFile");    // the subtitle or cover file the row is about
        QTest::addColumn<QStringList>("streams");
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("asked");           // how often the site's file is asked for

        const QString none;
        const QString en = QStringLiteral("/media/en.vtt");
        const QStringList all{"video", "audio", "subtitle", "cover"};
        const QStringList noCoverStream{"video", "audio", "subtitle"};
        const QStringList noSubtitleStream{"video", "audio", "cover"};
        QTest::newRow("subtitles into WebM") << "webm.html" << "clip.webm" << "webm" << false << none << en
                                             << noCoverStream << true << none << 1;
        QTest::newRow("subtitles into MP4") << "mp4.html" << "clip.mp4" << "mp4" << false << none << en
                                            << all << true << none << 1;
        QTest::newRow("subtitles into MKV") << "mkv.html" << "clip.mkv" << "mkv" << false << none << en
                                            << noCoverStream << true << none << 1;
        const QString noEnglish =
            QStringLiteral("Finished without the English subtitles: what the site sent could not be read");
        QTest::newRow("the subtitle file is an HTML page, MP4")
            << "mp4-pagesub.html" << "clip.mp4" << "mp4" << false << none << "/media/page.vtt"
            << noSubtitleStream << true << noEnglish << 1;
        QTest::newRow("the subtitle file is an HTML page, WebM")
            << "webm-pagesub.html" << "clip.webm" << "webm" << false << none << "/media/page.vtt"
            << QStringList{"video", "audio"} << true << noEnglish << 1;
        const QString noGerman =
            QStringLiteral("Finished without the German subtitles: what the site sent could not be read");
        QTest::newRow("English good and German an HTML page, MP4")
            << "mp4-de.html" << "clip.mp4" << "mp4" << true << none << "/media/page.vtt"
            << all << true << noGerman << 1;
        QTest::newRow("English good and German an HTML page, WebM")
            << "webm-de.html" << "clip.webm" << "webm" << true << none << "/media/page.vtt"
            << noCoverStream << true << noGerman << 1;
        const QString notSent = QStringLiteral("Finished without the English subtitles: the site did not send them");
        QTest::newRow("the subtitle file served empty")
            << "mp4-emptysub.html" << "clip.mp4" << "mp4" << false << none << "/media/empty.vtt"
            << noSubtitleStream << true << notSent << 1;
        QTest::newRow("the subtitle file not found")
            << "mp4-nosub.html" << "clip.mp4" << "mp4" << false << none << "/media/gone.vtt"
            << noSubtitleStream << true << notSent << 1;
        // A transfer that fails in any way leaves the subtitles out; it is
        // tried three times, not for as long as the video would be.
        QTest::newRow("the subtitle file cut every time, MP4")
            << "mp4-cutsub.html" << "clip.mp4" << "mp4" << false << none << "/media/cut.vtt"
            << noSubtitleStream << true << notSent << 3;
        QTest::newRow("the subtitle file cut every time, WebM")
            << "webm-cutsub.html" << "clip.webm" << "webm" << false << none << "/media/cut.vtt"
            << QStringList{"video", "audio"} << true << notSent << 3;
        QTest::newRow("the subtitle file never answers")
            << "mp4-silentsub.html" << "clip.mp4" << "mp4" << false << none << "/media/silent.vtt"
            << noSubtitleStream << true << notSent << 3;
        const QString noCover = QStringLiteral("Finished without the cover: the site's cover picture could not be read");
        QTest::newRow("the cover is cut short")
            << "mp4-cutcover.html" << "clip.mp4" << "mp4" << false << none << "/media/cut.jpg"
            << noCoverStream << true << noCover << 1;
        QTest::newRow("the cover cut every time")
            << "mp4-cutoffcover.html" << "clip.mp4" << "mp4" << false << none << "/media/cutoff.jpg"
            << noCoverStream << true << noCover << 1;
        QTest::newRow("the cover is an HTML page")
            << "mp4-pagecover.html" << "clip.mp4" << "mp4" << false << none << "/media/page.jpg"
            << noCoverStream << true << noCover << 1;
        QTest::newRow("the cover not found")
            << "mp4-nocover.html" << "clip.mp4" << "mp4" << false << none << "/media/gone.jpg"
            << noCoverStream << true << QStringLiteral("Finished without the cover: the site did not send it") << 1;
        // The program asks yt-dlp to go past a failed step ("-i"): the
        // cover is added after it.
        const QString interrupted = QStringLiteral("Finished without the title information: adding was interrupted");
        QTest::newRow("the metadata step's ffmpeg killed")
            << "mp4.html" << "clip.mp4" << "mp4" << false << "-metadata" << en
            << all << false << interrupted << 1;
        QTest::newRow("the metadata step's ffmpeg killed, two hours")
            << "hours.html" << "hours.mp4" << "mp4" << false << "-metadata" << en
            << all << false << interrupted << 1;
    }

    void whatWasAskedFor()
    {
        QFETCH(QString, page);
        QFETCH(QString, video);
        QFETCH(QString, ext);
        QFETCH(bool, german);
        QFETCH(QString, killed);
        QFETCH(QString, siteFile);
        QFETCH(QStringList, streams);
        QFETCH(bool, titled);
        QFETCH(QString, said);
        QFETCH(int, asked);
        const QString title = QString::fromLatin1(QTest::currentDataTag()).remove(QLatin1Char(','));
        DownloadItem t = task(title, url(QStringLiteral("/pages/") + page),
                              ext == QLatin1String("mkv") ? QStringLiteral("best") : ext, ext);
        t.subtitles = german ? QStringList{QStringLiteral("en"), QStringLiteral("de")} : QStringList{QStringLiteral("en")};
        m_server.clearRequests();
        if (!killed.isEmpty())
            hold(killed);
        const Shown shown = download(t, [&] {
            if (killed.isEmpty())
                return;
            const qint64 pid = heldPid();
            QVERIFY(pid > 0);
            ::kill(pid_t(pid), SIGKILL);
        });
        QCOMPARE(shown.result, 0);
        const QString out = QDir(m_f.video).filePath(title + QLatin1Char('.') + ext);
        const auto removed = qScopeGuard([&out] { QFile::remove(out); });
        QCOMPARE(decodeErrors(out), QByteArray());
        QCOMPARE(this->streams(out), streams);
        const double served = EngineTestEnv::ffprobe(QDir(m_media).filePath(video)).duration;
        QVERIFY2(served > 3.9 && EngineTestEnv::ffprobe(out).duration > served - 0.1,
                 qPrintable(QStringLiteral("%1 s of %2 s").arg(EngineTestEnv::ffprobe(out).duration).arg(served)));
        QCOMPARE(!RealRuns::titleTag(out).isEmpty(), titled);
        QCOMPARE(fetches(QStringLiteral("/media/") + video), 1);
        QCOMPARE(fetches(siteFile), asked);
        QCOMPARE(shown.leftOut, said);
    }

    // A downloader that a signal ends on every attempt, after it copied a
    // whole clip and stated its transfer as yt-dlp does (as the system's
    // out-of-memory killer or a crash in a later step would end it): what
    // came whole is delivered when only steps that only add were left
    // undone, and the row says so; otherwise the failed-files window names
    // the downloader's end, not the network.
    void downloaderEndedOnEveryAttempt_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("failed");
        const QString cutShort =
            QStringLiteral("Finished without the title information and the cover: the download was cut short");
        QTest::newRow("after its transfer") << "/killedafterthefetch" << false << 0 << cutShort << QStringList();
        QTest::newRow("in the metadata step") << "/killedinthemetadata" << false << 0 << cutShort << QStringList();
        QTest::newRow("before the merge")
            << "/killedbeforethemerge" << true << 4 << QString()
            << QStringList{QStringLiteral("Ended before the merge — the downloader stopped unexpectedly")};
    }

    void downloaderEndedOnEveryAttempt()
    {
        QFETCH(QString, path);
        QFETCH(bool, merge);
        QFETCH(int, result);
        QFETCH(QString, said);
        QFETCH(QStringList, failed);
        QVERIFY(EngineTestEnv::installFake(m_f, FakeScripts::downloads()));
        const QString title = QStringLiteral("Ended ") + QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 2);
        DownloadItem t = task(title, QStringLiteral("http://fake.example") + path, QStringLiteral("18"),
                              QStringLiteral("mp4"));
        if (merge)
            makeMerge(t);
        const Shown shown = download(t);
        QCOMPARE(shown.result, result);
        QCOMPARE(shown.leftOut, said);
        QCOMPARE(shown.failed, failed);
        const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        if (result == 0) {
            QCOMPARE(this->streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
            QCOMPARE(decodeErrors(out), QByteArray());
        } else {
            QVERIFY(!QFileInfo::exists(out));
            QVERIFY2(!plain(shown.note).contains(QLatin1String("network")), qPrintable(shown.note));
        }
        QFile::remove(out);
    }

    // A hard end during the metadata step after a merge (the merge removed
    // what it read): the program's own (kill -9), or the downloader's alone.
    // The merged output is delivered whole, not fetched again, and the row
    // says it lacks the title information.
    void mergeLeftBeforeItsSteps_data()
    {
        QTest::addColumn<bool>("program");
        QTest::newRow("the program killed") << true;
        QTest::newRow("the downloader killed") << false;
    }

    void mergeLeftBeforeItsSteps()
    {
        QFETCH(bool, program);
        const QString address = url(QStringLiteral("/media/merge.mpd"));
        DownloadItem t = task(QStringLiteral("Merged"), address, QStringLiteral("0"), QStringLiteral("mp4"));
        makeMerge(t);
        m_server.clearRequests();
        hold(QStringLiteral("-metadata"));
        std::function<void()> whileRunning;
        if (program) {
            killChildWhileHeld({address, QStringLiteral("Merged")}, QStringLiteral("ffmpeg"), t);
            if (QTest::currentTestFailed())
                return;
        } else {
            // The downloader's group ends, its ffmpeg with it.
            whileRunning = [this] {
                const qint64 held = heldPid();
                QVERIFY(held > 0);
                const qint64 group = ::getpgid(pid_t(held));
                release();
                QVERIFY(group > 0);
                ::kill(-pid_t(group), SIGKILL);
            };
        }
        const int asked = m_server.requestCount();
        const Shown shown = download(t, whileRunning);
        QCOMPARE(shown.result, 0);
        QCOMPARE(shown.leftOut, QStringLiteral("Finished without the title information: the download was cut short"));
        if (program)
            QCOMPARE(m_server.requestCount(), asked);
        QCOMPARE(fetches(QStringLiteral("/media/v.mp4")), 1);
        QCOMPARE(fetches(QStringLiteral("/media/a.m4a")), 1);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("Merged.mp4"));
        QCOMPARE(streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
        QCOMPARE(EngineTestEnv::videoFrames(out), 250);
        QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QCOMPARE(decodeErrors(out), QByteArray());
        QVERIFY(RealRuns::titleTag(out).isEmpty());
        QFile::remove(out);
    }

    // The program killed at a moment of the MP4 cover step: mutagen held
    // before it writes or in the middle of its rewrite, or the program's
    // look at the file right after the step. The next start delivers the
    // file whole, with its cover, having asked for none of the video again
    // below its end.
    void coverStepKilled_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("point");
        QTest::newRow("at its start") << "mutagen" << "start";
        QTest::newRow("mid-write") << "mutagen" << "mid-write";
        QTest::newRow("right after") << "ffprobe" << "after-cover";
    }

    void coverStepKilled()
    {
        QFETCH(QString, tool);
        QFETCH(QString, point);
        if (!m_heldMutagen.isEmpty())
            QSKIP(qPrintable(m_heldMutagen));
        const QString address = url(QStringLiteral("/pages/mp4.html"));
        const QString title = QStringLiteral("Covered ") + point;
        DownloadItem t = task(title, address, QStringLiteral("mp4"), QStringLiteral("mp4"));
        m_server.clearRequests();
        hold(point, tool);
        killChildWhileHeld({address, title, QStringLiteral("single"), m_probe}, tool, t);
        if (QTest::currentTestFailed())
            return;

        const Shown shown = download(t);
        QCOMPARE(shown.result, 0);
        QCOMPARE(shown.leftOut, QString());
        const QString video = QStringLiteral("/media/clip.mp4");
        const qint64 whole = QFileInfo(QDir(m_media).filePath(QStringLiteral("clip.mp4"))).size();
        QCOMPARE(ServedRequests::fetchesFromTheStart(m_server, video, whole), 1);
        QVERIFY2(ServedRequests::askedFromWhereItWas(m_server, video, whole, whole),
                 qPrintable(ServedRequests::list(m_server)));
        const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        const auto removed = qScopeGuard([&out] { QFile::remove(out); });
        QCOMPARE(streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio"), QStringLiteral("cover")}));
        QCOMPARE(decodeErrors(out), QByteArray());
        QVERIFY2(EngineTestEnv::ffprobe(out).duration > 3.9, qPrintable(QString::number(EngineTestEnv::ffprobe(out).duration)));
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    g_privateMounts = SmallDisk::privateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstAskedForE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_askedfor_e2e.moc"
