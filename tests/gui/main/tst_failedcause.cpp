#include "DialogAnswerer.h"
#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "PageTestEnv.h"
#include "PlatformGuard.h"

#include "RunEnd.h"
#include "ServedRequests.h"
#include "SmallDisk.h"
#include "TempFolderRecord.h"
#include "ui_DownloaderForm.h"

#include "function/Youtube/Youtube.h"
#include "gui/common/MediaListWidget/QUxListWidget.h"
#include "gui/main/DownloaderForm.h"
#include "gui/main/cnorvideodlitem.h"
#include "Waits.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/mount.h>

// A download that fails because of its output folder (a full drive, a
// read-only drive, a folder that cannot exist) or of the settings folder, a
// file that came incomplete or damaged, a part of the video the site does not
// have, a step after the download that failed or whose ffmpeg was killed,
// or a program (the downloader, ffmpeg, the start helper) that could not be
// started is named with its cause in the failed-files window, in the
// interface's language; any other failure keeps its bare title.
//
// The full and read-only drives are small tmpfs mounts in a mount namespace
// of the test's own, entered before any thread starts, so they vanish with
// the test; where the system refuses that, those rows are skipped and the
// rows with the scripted downloader (which only shows that its words are
// read) still run. Running as root, chmod cannot make a folder read-only,
// hence the mounts.
namespace {

bool g_privateMounts = false;

// The sentences of the note under the failed-files list, in English: the
// notes for one cause alone (on this computer, a part missing on the site,
// the network), and the lead and the sentence per kind of cause that a note
// for several kinds is made of.
enum Sentence { LocalNote, SiteNote, NetworkNote, Lead, OnThisComputer, PartMissing, VideoGone, PageMissing,
                StepFailed, DownloadAgain, Stopped, NoCause, PageChangedNote, FileChangedNote };
const char* const kSentences[] = {
    "Each file above names what went wrong on this computer. Please put that right, then download the files again.",
    "Each file above names what went wrong. Where a part of a video is missing on the site, downloading it again now "
    "will not bring it back: please try again later or choose another format.",
    "Something wrong with the download line, it may be the network problem or the chosen media track no longer exists "
    "on the website. Please check and try it one more time.",
    "Each file above names what went wrong.",
    "Where it went wrong on this computer, please put that right, then download again.",
    "Where a part is missing on the site, please try again later or choose another format.",
    "Where a video is no longer on the page, please analyse the page again to see what it lists now.",
    "Where a page is no longer on the site, please check its address in a web browser; what came of its video is kept.",
    "Where a step after the download failed, please choose another format: this one fails the same way again.",
    "Where a step after the download was interrupted, please download the file again.",
    "Where the downloader stopped unexpectedly, please try again.",
    "Where no cause is named, or a file came incomplete or damaged, please check the network and try again.",
    "Where the page changed since it was analysed, please analyse it again and choose the video there.",
    "Where a file on the site is not shown to be the one its download began with, please analyse its page again and "
    "download it from there; what came of it is kept.",
};

// The causes of a row the note's cases are made of.
enum RowCause { FullDrive, FfmpegMissing, HelperMissing, HelperNotPermitted, DownloaderNotRunnable, BareTitle, CutFile,
                DamagedFile, MissingPart, Gone, MergeFailed, Mp3Failed, MergeOnSiteFile, Mp3OnSiteFile, MergeInterrupted,
                Mp3Interrupted, DownloaderEnded, PageNotFound, PageChanged, FileChanged };

// The real downloader needs several runs (its retries of a started
// download) on a loaded machine.
const int kWaitMs = Waits::ms(240000);

const char* const kScript = R"({
  "contains": [
    {"text": "/nospace", "answer": {"stdout": "{T} d downloading 100 NA NA NA NA temp.mp4\n",
      "stderr": "ERROR: unable to write data: [Errno 28] No space left on device\n", "exit": 1}},
    {"text": "/readonly", "answer": {
      "stderr": "ERROR: unable to open for writing: [Errno 30] Read-only file system: 'temp.mp4'\n", "exit": 1}},
    {"text": "/denied", "answer": {
      "stderr": "WARNING: unable to write cache: [Errno 13] Permission denied: '/nowhere/cache'\nERROR: Unable to download webpage: HTTP Error 404: Not Found\n",
      "exit": 1}},
    {"text": "/mergefailed", "answer": {"stderr": "ERROR: Postprocessing: Conversion failed!\n", "exit": 1}},
    {"text": "/fail", "answer": {"stderr": "ERROR: Unable to download webpage\n", "exit": 1}}
  ]
})";

// The bundled Python the engine starts instead of the system's, when its
// file is executable, and the reason the system then refuses to start it.
const QMap<QString, QByteArray> kBrokenPython{
    {QStringLiteral("python3 without its interpreter"), "#!/nonexistent/bin/python3\n"},   // ENOENT
    {QStringLiteral("python3 whose interpreter is a folder"), "#!/\n"},                       // EACCES
    {QStringLiteral("python3 that is no program"), QByteArray("\x7f" "ELF garbage\n")},       // ENOEXEC
};

// Ends with SIGKILL, as the system's out-of-memory killer would, the first
// ffmpeg working under folder that writes output from inputs files, once it
// has begun to write (its first words); yt-dlp, which ran it, goes on to
// its error. It is held (SIGSTOP) between looks, so it cannot end first.
class StepKiller
{
public:
    StepKiller(const QString& folder, const QString& output, int inputs)
        : m_folder(QFileInfo(folder).canonicalFilePath()), m_output(output), m_inputs(inputs)
    {
        m_thread = std::thread([this] { watch(); });
    }
    ~StepKiller()
    {
        m_done = true;
        m_thread.join();
    }
    bool killed() const { return m_killed; }

private:
    void watch()
    {
        while (!m_done) {
            for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(e));
                if (!cmd.open(QIODevice::ReadOnly))
                    continue;
                const QList<QByteArray> args = cmd.readAll().split('\0');
                if (args.size() < 3 || args.first() != "/usr/bin/ffmpeg" || args.at(args.size() - 2) != m_output.toUtf8()
                    || args.count("-i") != m_inputs
                    || !QFileInfo(QStringLiteral("/proc/%1/cwd").arg(e)).symLinkTarget().startsWith(m_folder))
                    continue;
                const pid_t pid = pid_t(e.toLongLong());
                ::kill(pid, SIGSTOP);
                while (written(pid) == 0 && EngineTestEnv::processAlive(pid)) {
                    ::kill(pid, SIGCONT);
                    QThread::usleep(100);
                    ::kill(pid, SIGSTOP);
                }
                m_killed = ::kill(pid, SIGKILL) == 0;
                return;
            }
            QThread::usleep(500);
        }
    }

    // The bytes a process has written, to its files and pipes.
    static qint64 written(pid_t pid)
    {
        QFile io(QStringLiteral("/proc/%1/io").arg(pid));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : io.readAll().split('\n'))
            if (line.startsWith("wchar:"))
                return line.mid(6).trimmed().toLongLong();
        return -1;
    }

    const QString m_folder, m_output;
    const int m_inputs;
    std::atomic<bool> m_done{false}, m_killed{false};
    std::thread m_thread;
};

} // namespace

class TstFailedCause : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    LocalHttpServer m_server;
    std::unique_ptr<PlatformGuard> m_guard;
    QStringList m_mounts;

    bool mountTmpfs(const QString& folder, const char* options, unsigned long flags = 0)
    {
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, options) != 0)
            return false;
        m_mounts << folder;
        return true;
    }

    // A small drive, filled to its last byte.
    bool mountFullTmpfs(const QString& folder)
    {
        if (!mountTmpfs(folder, "size=64k"))
            return false;
        QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        while (filler.write(QByteArray(4096, 'x')) > 0) {
        }
        return true;
    }

    // An engine folder of its own whose bundled Python is contents.
    bool installBrokenPython(const QString& engine, const QByteArray& contents)
    {
        const QString python = engine + QStringLiteral("/python/bin/python3");
        QDir().mkpath(QFileInfo(python).absolutePath());
        QFile f(python);
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            return false;
        f.close();
        if (!f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
            return false;
        EngineTestEnv::setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
        return true;
    }

    // Rows made of tasks on the download page, all started by "download
    // all"; the failed-files window's entries once the batch has ended.
    QStringList failedEntries(const QStringList& titles, const QStringList& paths, bool realDownloader,
                              const QString& kept = QString(), QString* note = nullptr)
    {
        DownloaderForm page;
        QList<CNorVideoDlItem*> rows;
        for (int i = 0; i < titles.size(); ++i) {
            DownloadItem task = PageTestEnv::task(titles.at(i), paths.at(i));
            DownloadMedia& m = task.medias.first();
            if (realDownloader) {
                task.url = m_server.url(paths.at(i)).toString();
                m.formatID = QStringLiteral("mp4");
            }
            // A Matroska file, too large for the embedding steps.
            if (paths.at(i).endsWith(QLatin1String(".mkv"))) {
                m.formatID = QStringLiteral("best");
                m.srcExt = m.tarExt = QStringLiteral("mkv");
                m.fileSize = QStringLiteral("1.20GB");
            }
            task.tempFilePath = kept;
            task.tempFolderKey = kept.isEmpty() ? QString() : TempFolderRecord::keyOf(kept);
            auto* r = new CNorVideoDlItem(page.downloadList(), task, true);
            page.downloadList()->insertItem(r, false, -1);
            Youtube::instance()->addDownloadingItems({r->downloadItem()});
            rows << r;
        }
        page.form()->stackedWidget->setCurrentIndex(1);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            return {QStringLiteral("the page was not shown")};

        QString title, warning, listed;
        DialogAnswerer answerer(kWaitMs);
        answerer.run("FileListDialog", [&](QWidget* w) {
            title = w->findChild<QLabel*>(QStringLiteral("lab_title"))->text();
            warning = w->findChild<QLabel*>(QStringLiteral("label_warning"))->text();
            listed = w->findChild<QTextEdit*>(QStringLiteral("fileList"))->toPlainText();
            DialogAnswerer::closeDialog(w);
        });
        QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
            QVERIFY(!answerer.hasFailed());
            // The window's title stays as it was.
            QCOMPARE(title, DownloaderForm::tr("Failed to download the files below"));
            for (CNorVideoDlItem* r : qAsConst(rows))
                QVERIFY(r->lastResultCode() >= int(DownloadItem::DownloadFormatUnavailable));
            QTRY_COMPARE_WITH_TIMEOUT(page.form()->downloadStacked->currentWidget(), page.form()->page_download, kWaitMs);
        }();
        page.stopAllDownloads(true);
        page.clearDownloadList();
        if (QTest::currentTestFailed())
            return {};
        if (note)
            *note = plainNote(warning);
        return listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A sentence of the note in the interface's language, as plain text.
    static QString sentence(int which)
    {
        return QCoreApplication::translate("DownloaderForm", kSentences[which]).replace(QChar::Nbsp, QLatin1Char(' '));
    }

    // What is wrong with the note as shown, when it is not the sentences in
    // their order and nothing else; empty when it is.
    static QString misread(const QString& shown, const QList<int>& sentences)
    {
        QString rest = shown;
        for (int which : sentences) {
            const QString expected = sentence(which);
            if (!rest.startsWith(expected))
                return QStringLiteral("\"%1\"\nreads at \"%2\"\nwhere \"%3\" should follow")
                    .arg(shown, rest, expected);
            rest = rest.mid(expected.size()).trimmed();
        }
        if (!rest.isEmpty())
            return QStringLiteral("\"%1\"\nends in \"%2\"").arg(shown, rest);
        return {};
    }

    // The note under the list as the user reads it.
    static QString plainNote(const QString& html)
    {
        QTextDocument doc;
        doc.setHtml(html);
        return doc.toPlainText().trimmed();
    }

    // The failed-files window at the end of a batch whose rows the engine
    // ended with the given causes, as a facade: each row's job finishes
    // failed with its cause, then the engine reports the batch.
    QStringList entriesFor(const QStringList& titles, const QList<DownloadItem::RunFailure>& failures,
                           const QList<FolderFault>& faults, QString* note)
    {
        DownloaderForm page;
        QList<CNorVideoDlItem*> rows;
        for (const QString& title : titles) {
            auto* r = new CNorVideoDlItem(page.downloadList(), PageTestEnv::task(title, QStringLiteral("/x")), true);
            page.downloadList()->insertItem(r, false, -1);
            rows << r;
        }
        page.form()->stackedWidget->setCurrentIndex(1);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page))
            return {QStringLiteral("the page was not shown")};
        // The page follows its rows from the turn after they came.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QString warning, listed;
        DialogAnswerer answerer(kWaitMs);
        answerer.run("FileListDialog", [&](QWidget* w) {
            warning = w->findChild<QLabel*>(QStringLiteral("label_warning"))->text();
            listed = w->findChild<QTextEdit*>(QStringLiteral("fileList"))->toPlainText();
            DialogAnswerer::closeDialog(w);
        });
        for (int i = 0; i < rows.size(); ++i)
            rows.at(i)->downloadItem()->finish(DownloadItem::DownloadFailed, faults.value(i, FolderFault::None),
                                               DownloadItem::FaultPlace::OutputFolder,
                                               failures.value(i, DownloadItem::RunFailure()));
        QCoreApplication::processEvents();
        emit Youtube::instance()->doDownloadFinished({}, titles);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), Waits::ms(30000)); }();
        page.clearDownloadList();
        if (QTest::currentTestFailed())
            return {};
        *note = plainNote(warning);
        return listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        m_guard.reset(new PlatformGuard);
        EngineTestEnv::setSetting(QStringLiteral("base/language"), QStringLiteral("en"));
        EngineTestEnv::setSetting(QStringLiteral("setting/shutdown"), QStringLiteral("false"));
        EngineTestEnv::setSetting(QStringLiteral("setting/openFolder"), QStringLiteral("false"));
        QVERIFY(m_server.start(true));
        // More than the small drives hold; the first request answers too.
        LocalHttpServer::Route media;
        media.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        media.generatedBodySize = 4 * 1024 * 1024;
        m_server.addRoute(QStringLiteral("/media/clip.mp4"), media);
        // A real clip of some 90 KB, whose metadata step writes a copy of it.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=44100", "-t", "4", "-g", "15", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k", "small.mp4"},
                                      m_root.path()));
        QFile clip(QDir(m_root.path()).filePath(QStringLiteral("small.mp4")));
        QVERIFY(clip.open(QIODevice::ReadOnly));
        LocalHttpServer::Route small;
        small.headers.append(LocalHttpServer::Header("Content-Type", "video/mp4"));
        small.body = clip.readAll();
        QVERIFY(small.body.size() > 70 * 1024 && small.body.size() < 110 * 1024);
        m_server.addRoute(QStringLiteral("/media/small.mp4"), small);
        // Ten seconds of Matroska, whose header states its length; its first
        // half, served without a length, is all that arrives.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=44100", "-t", "10", "-g", "15", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-c:a", "aac", "-b:a", "64k", "clip.mkv"},
                                      m_root.path()));
        QFile mkv(QDir(m_root.path()).filePath(QStringLiteral("clip.mkv")));
        QVERIFY(mkv.open(QIODevice::ReadOnly));
        const QByteArray whole = mkv.readAll();
        QFile half(QDir(m_root.path()).filePath(QStringLiteral("half.mkv")));
        QVERIFY(half.open(QIODevice::WriteOnly));
        QVERIFY(half.write(whole.left(whole.size() / 2)) == whole.size() / 2);
        half.close();
        LocalHttpServer::Route cut;
        cut.headers.append(LocalHttpServer::Header("Content-Type", "video/x-matroska"));
        cut.sendContentLength = false;
        cut.body = whole.left(whole.size() / 2);
        m_server.addRoute(QStringLiteral("/cut/clip.mkv"), cut);
        // Ten seconds as a site's two streams, which ffmpeg joins or makes
        // an MP3 of.
        const QString dash = QDir(m_root.path()).filePath(QStringLiteral("dash"));
        QVERIFY(QDir().mkpath(dash));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "10", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-g", "25", "-movflags", "+faststart", "v.mp4"},
                                      dash));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "10", "-c:a", "aac", "-b:a",
                                       "128k", "-movflags", "+faststart", "a.m4a"},
                                      dash));
        QFile mpd(QDir(dash).filePath(QStringLiteral("clip.mpd")));
        QVERIFY(mpd.open(QIODevice::WriteOnly));
        mpd.write(EngineTestEnv::dashManifest(QStringLiteral("v.mp4"), QStringLiteral("a.m4a"), 10));
        mpd.close();
        m_server.serveFolder(QStringLiteral("/dash"), dash);
        LocalHttpServer::Route gone;
        gone.status = 410;
        m_server.addRoute(QStringLiteral("/gone/clip.mp4"), gone);
        LocalHttpServer::Route page;
        page.headers.append(LocalHttpServer::Header("Content-Type", "text/html"));
        page.body = "<html><head><title>Nothing here</title></head><body><p>No video on this page.</p></body></html>";
        m_server.addRoute(QStringLiteral("/page/novideo.html"), page);
    }

    void cleanup()
    {
        EngineTestEnv::setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(m_f.engine));
        for (const QString& m : qAsConst(m_mounts))
            ::umount2(QFile::encodeName(m).constData(), MNT_DETACH);
        m_mounts.clear();
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(), Waits::ms(30000));
    }

    void cleanupTestCase()
    {
        m_server.stop();
        RunEnd::stopThumbnailWorker();
    }

    void failedFilesWindowNamesTheCause_data()
    {
        QTest::addColumn<bool>("realDownloader");
        QTest::addColumn<QString>("folder");      // how the output folder is set up
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("paths");   // the server's paths, or the scripted answer
        QTest::addColumn<QStringList>("expected");   // the window's entries, in order
        // The note under the list: the one for causes on this computer alone,
        // the network's, or one sentence for each kind of cause.
        QTest::addColumn<QList<int>>("note");

        const QString media = QStringLiteral("/media/clip.mp4");
        QTest::newRow("full drive, real downloader")
            << true << "full" << QStringList{"Clip 1"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 1 — no space left on the drive")}
            << QList<int>{LocalNote};
        // The download fits, the metadata step's copy beside it does not:
        // ffmpeg says so but ends well, and the cut copy takes the
        // download's place; the drive shows why.
        QTest::newRow("drive full during the metadata step")
            << true << "room for one copy" << QStringList{"Clip 7"} << QStringList{"/media/small.mp4"}
            << QStringList{QStringLiteral("Clip 7 — no space left on the drive")}
            << QList<int>{LocalNote};
        QTest::newRow("read-only drive, the program's own temp folder")
            << true << "read-only" << QStringList{"Clip 2"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 2 — the output folder is read-only")}
            << QList<int>{LocalNote};
        QTest::newRow("read-only drive under kept data, real downloader")
            << true << "read-only, kept data" << QStringList{"Clip 3"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 3 — the output folder is read-only")}
            << QList<int>{LocalNote};
        QTest::newRow("folder whose parent is a file")
            << true << "under a file" << QStringList{"Clip 4"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 4 — the output folder is missing")}
            << QList<int>{LocalNote};
        QTest::newRow("downloader's full drive beside a network failure")
            << false << "plain" << QStringList{"Full", "Lost"} << QStringList{"/nospace", "/fail"}
            << QStringList{QStringLiteral("Full — no space left on the drive"), QStringLiteral("Lost")}
            << QList<int>{OnThisComputer, NoCause};
        // The downloader's words name no cause; the folder shows it.
        QTest::newRow("full drive, the downloader's words silent")
            << false << "full, filled" << QStringList{"Merged"} << QStringList{"/mergefailed"}
            << QStringList{QStringLiteral("Merged — no space left on the drive")}
            << QList<int>{LocalNote};
        QTest::newRow("downloader's read-only drive")
            << false << "plain" << QStringList{"Frozen"} << QStringList{"/readonly"}
            << QStringList{QStringLiteral("Frozen — the output folder is read-only")}
            << QList<int>{LocalNote};
        // The refusal named a folder elsewhere; the output folder takes files.
        QTest::newRow("refusal elsewhere, writable folder")
            << false << "plain" << QStringList{"Elsewhere"} << QStringList{"/denied"} << QStringList{"Elsewhere"}
            << QList<int>{NetworkNote};
        // A failure of the site is not the drive's, however full it is (the
        // temp folder's record, without which nothing is fetched, aside): the
        // entry says what the site said of the address.
        QTest::newRow("page not found, full drive")
            << true << "full but a record" << QStringList{"Not Found"} << QStringList{"/missing/clip.mp4"}
            << QStringList{QStringLiteral("Not Found — the page is no longer on the site")}
            << QList<int>{Lead, PageMissing};
        QTest::newRow("page gone, full drive")
            << true << "full but a record" << QStringList{"Gone"} << QStringList{"/gone/clip.mp4"}
            << QStringList{QStringLiteral("Gone — the page is no longer on the site")} << QList<int>{Lead, PageMissing};
        QTest::newRow("page without a video, full drive")
            << true << "full but a record" << QStringList{"No Video"} << QStringList{"/page/novideo.html"}
            << QStringList{QStringLiteral("No Video — the video is no longer on the page")}
            << QList<int>{Lead, VideoGone};
        // The downloader's launcher cannot be put into the settings folder:
        // no download can run, for that reason.
        QTest::newRow("settings drive full, launcher not installed")
            << true << "settings full" << QStringList{"Clip 5"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 5 — no space left on the settings folder's drive")}
            << QList<int>{LocalNote};
        QTest::newRow("settings drive read-only, launcher not installed")
            << true << "settings read-only" << QStringList{"Clip 6"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 6 — the settings folder is read-only")}
            << QList<int>{LocalNote};
        // The server sends half and no length; the downloader calls it
        // finished, the check finds its header's length.
        QTest::newRow("the file came incomplete, beside a page not found")
            << true << "plain" << QStringList{"Clip 8", "Not Found"} << QStringList{"/cut/clip.mkv", "/missing/clip.mp4"}
            << QStringList{QStringLiteral("Clip 8 — the file is incomplete: it ends at 5 s of 10 s"),
                           QStringLiteral("Not Found — the page is no longer on the site")}
            << QList<int>{PageMissing, NoCause};
        // The system refuses to start the downloader's Python.
        QTest::newRow("python3 without its interpreter")
            << true << "python3 without its interpreter" << QStringList{"Clip 9"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 9 — the downloader could not be started: it is missing")}
            << QList<int>{LocalNote};
        QTest::newRow("python3 whose interpreter is a folder")
            << true << "python3 whose interpreter is a folder" << QStringList{"Clip 10"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 10 — the downloader could not be started: no permission to run it")}
            << QList<int>{LocalNote};
        QTest::newRow("python3 that is no program")
            << true << "python3 that is no program" << QStringList{"Clip 11"} << QStringList{media}
            << QStringList{QStringLiteral("Clip 11 — the downloader could not be started: it is not a program this computer can run")}
            << QList<int>{LocalNote};
    }

    void failedFilesWindowNamesTheCause()
    {
        QFETCH(bool, realDownloader);
        QFETCH(QString, folder);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, expected);
        QFETCH(QList<int>, note);

        const QString output = QDir(m_root.path()).filePath(QString::fromLatin1(QTest::currentDataTag())
                                                                .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_")));
        QString kept;
        if (kBrokenPython.contains(folder)) {
            QDir().mkpath(output);
            QVERIFY(installBrokenPython(output + QStringLiteral("_engine"), kBrokenPython.value(folder)));
            EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output));
        } else if (folder == QLatin1String("under a file")) {
            QFile file(output);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a file, not a folder");
            file.close();
            EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output + QStringLiteral("/video")));
        } else {
            if (folder != QLatin1String("plain"))
                QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
            if (folder == QLatin1String("full")) {
                QVERIFY(mountTmpfs(output, "size=256k"));
            } else if (folder == QLatin1String("room for one copy")) {
                QVERIFY(mountTmpfs(output, "size=128k"));
            } else if (folder == QLatin1String("full, filled")) {
                QVERIFY(mountFullTmpfs(output));
            } else if (folder == QLatin1String("full but a record")) {
                QVERIFY(mountFullTmpfs(output));
                QFile filler(QDir(output).filePath(QStringLiteral("filler")));
                QVERIFY(filler.resize(filler.size() - 4096));
            } else if (folder == QLatin1String("read-only")) {
                QVERIFY(mountTmpfs(output, "size=256k", MS_RDONLY));
            } else if (folder.startsWith(QLatin1String("settings"))) {
                // The output folder takes files; the engine folder of the
                // settings does not, and holds no launcher yet.
                QDir().mkpath(output);
                const QString engine = output + QStringLiteral("_settings/youtube");
                if (folder.endsWith(QLatin1String("read-only")))
                    QVERIFY(mountTmpfs(engine, "size=256k", MS_RDONLY));
                else
                    QVERIFY(mountFullTmpfs(engine));
                EngineTestEnv::setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
            } else if (folder == QLatin1String("read-only, kept data")) {
                // An earlier run's data; then the drive turned read-only.
                QVERIFY(mountTmpfs(output, "size=256k"));
                kept = QDir(output).filePath(QStringLiteral("temp_kept01"));
                QVERIFY(QDir().mkpath(kept));
                QVERIFY(TempFolderRecord::write(kept, TempFolderRecord::keyOf(kept)));
                QVERIFY(::mount(nullptr, QFile::encodeName(output).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                                nullptr) == 0);
            } else {
                QDir().mkpath(output);
            }
            EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output));
        }
        if (realDownloader)
            EngineTestEnv::useRealDownloader(m_f);
        else
            QVERIFY(EngineTestEnv::installFake(m_f, QJsonDocument::fromJson(kScript).object()));

        QString shown;
        QCOMPARE(failedEntries(titles, paths, realDownloader, kept, &shown), expected);
        const QString wrong = misread(shown, note);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // ffmpeg alone is killed (as the system's out-of-memory killer would
    // end it) while it joins the streams or makes the MP3, and yt-dlp ends
    // with its error: the window names the step as interrupted, and the
    // note says to download the file again, not to choose another format.
    // "Download all" then finishes it whole, without fetching again what
    // came.
    void interruptedStepSaysDownloadAgain_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<QString>("entry");
        QTest::newRow("the merge") << false << "Killed — joining the picture and the sound was interrupted";
        QTest::newRow("the MP3") << true << "Killed — making the MP3 was interrupted";
    }

    void interruptedStepSaysDownloadAgain()
    {
        QFETCH(bool, mp3);
        QFETCH(QString, entry);
        TW_SKIP_WITHOUT_REAL_TOOLS();
        const QString output = QDir(m_root.path()).filePath(mp3 ? QStringLiteral("killed_mp3") : QStringLiteral("killed_merge"));
        QVERIFY(QDir().mkpath(output));
        EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output));
        EngineTestEnv::setSetting(QStringLiteral("youtube/download_music"), SettingsStore::toStoredPath(output));
        const auto music = qScopeGuard([this] {
            EngineTestEnv::setSetting(QStringLiteral("youtube/download_music"), SettingsStore::toStoredPath(m_f.music));
        });
        EngineTestEnv::useRealDownloader(m_f);

        DownloaderForm page;
        DownloadItem task = PageTestEnv::task(QStringLiteral("Killed"), QStringLiteral("/dash/clip.mpd"));
        task.url = m_server.url(QStringLiteral("/dash/clip.mpd")).toString();
        task.mediaDuration = 10;
        DownloadMedia& m = task.medias.first();
        if (mp3) {
            m.formatID = QStringLiteral("1");
            m.srcExt = QStringLiteral("m4a");
            m.tarExt = QStringLiteral("mp3");
            m.isMusic = true;
            m.forgeMediaForMp3 = true;
        } else {
            m.formatID = QStringLiteral("0");
            m.attachedFormatID = QStringLiteral("1");
            m.attachedExt = QStringLiteral("m4a");
        }
        auto* r = new CNorVideoDlItem(page.downloadList(), task, true);
        page.downloadList()->insertItem(r, false, -1);
        Youtube::instance()->addDownloadingItems({r->downloadItem()});
        page.form()->stackedWidget->setCurrentIndex(1);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const auto clean = qScopeGuard([&page] {
            page.stopAllDownloads(true);
            page.clearDownloadList();
        });

        QString warning, listed;
        {
            StepKiller killer(m_root.path(), mp3 ? QStringLiteral("file:temp.mp3") : QStringLiteral("file:temp.temp.mp4"),
                              mp3 ? 1 : 2);
            DialogAnswerer answerer(kWaitMs);
            answerer.run("FileListDialog", [&](QWidget* w) {
                warning = w->findChild<QLabel*>(QStringLiteral("label_warning"))->text();
                listed = w->findChild<QTextEdit*>(QStringLiteral("fileList"))->toPlainText();
                DialogAnswerer::closeDialog(w);
            });
            QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(answerer.allAnswered(), kWaitMs);
            QVERIFY(killer.killed());
        }
        QCOMPARE(listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{entry});
        const QString wrong = misread(plainNote(warning), {Lead, DownloadAgain});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QTRY_COMPARE_WITH_TIMEOUT(page.form()->downloadStacked->currentWidget(), page.form()->page_download, kWaitMs);

        m_server.clearRequests();
        {
            DialogAnswerer none(kWaitMs);
            QTest::mouseClick(page.form()->btn_dowloadAll, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(r->isCompleted(), kWaitMs);
        }
        // What came is not fetched again.
        const QString dash = QDir(m_root.path()).filePath(QStringLiteral("dash"));
        for (const char* name : {"v.mp4", "a.m4a"})
            QVERIFY2(ServedRequests::fetchesFromTheStart(m_server, QStringLiteral("/dash/") + QLatin1String(name),
                                                         QFileInfo(QDir(dash).filePath(QLatin1String(name))).size())
                         == 0,
                     qPrintable(ServedRequests::list(m_server)));
        const QString out = QDir(output).filePath(mp3 ? QStringLiteral("Killed.mp3") : QStringLiteral("Killed.mp4"));
        const EngineTestEnv::Probe p = EngineTestEnv::ffprobe(out);
        QCOMPARE(p.codecTypes, mp3 ? QStringList{QStringLiteral("audio")}
                                   : (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
        QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        if (!mp3)
            QCOMPARE(EngineTestEnv::videoFrames(out), 250);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
    }

    // Each cause's entry in every interface language: the file came cut
    // (the scripted downloader leaves half a Matroska file and calls it
    // finished), the downloader could not be started, the settings drive
    // is full.
    void causeInEveryLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("cause");
        for (const char* code : {"en", "de", "fr", "es", "it", "pt-pt", "ja", "zh-hans", "zh-hant", "ko"})
            for (const char* cause : {"cut", "no program", "settings full"})
                QTest::newRow((QByteArray(code) + ", " + cause).constData()) << code << cause;
    }

    void causeInEveryLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, cause);
        QTranslator translator;
        QVERIFY(translator.load(qEnvironmentVariable("TW_BINARY_DIR") + QStringLiteral("/bin/translation/%1.qm").arg(code)));
        QCoreApplication::installTranslator(&translator);
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

        const QString output = QDir(m_root.path()).filePath(QStringLiteral("lang_%1_%2").arg(code, cause).replace(QLatin1Char(' '), QLatin1Char('_')));
        QDir().mkpath(output);
        EngineTestEnv::setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(output));
        const QString half = QDir(m_root.path()).filePath(QStringLiteral("half.mkv"));
        QJsonObject script;
        script.insert(QStringLiteral("default"),
                      QJsonObject{{QStringLiteral("files"),
                                   QJsonObject{{QStringLiteral("{arg:-o}"), QJsonObject{{QStringLiteral("fixture"), half}}}}},
                                  {QStringLiteral("stdout"), QStringLiteral("{T} d finished 119808 119808 NA NA NA temp.mkv\n"
                                                                            "{T} m temp.mkv\n")},
                                  {QStringLiteral("exit"), 0}});
        QVERIFY(EngineTestEnv::installFake(m_f, script));
        QString english;
        if (cause == QLatin1String("cut")) {
            english = QStringLiteral("%1 — the file is incomplete: it ends at %2 of %3");
        } else if (cause == QLatin1String("no program")) {
            QVERIFY(installBrokenPython(output + QStringLiteral("_engine"),
                                        kBrokenPython.value(QStringLiteral("python3 that is no program"))));
            english = QStringLiteral("%1 — the downloader could not be started: it is not a program this computer can run");
        } else {
            QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
            const QString engine = output + QStringLiteral("_settings/youtube");
            QVERIFY(mountFullTmpfs(engine));
            EngineTestEnv::setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(engine));
            english = QStringLiteral("%1 — no space left on the settings folder's drive");
        }
        const QString translated = QCoreApplication::translate("DownloaderForm", english.toUtf8().constData());
        if (code != QLatin1String("en"))
            QVERIFY2(translated != english, qPrintable(QStringLiteral("left in English: ") + english));
        // The title goes in as it is, the lengths as a number and "s"; the
        // window's plain text has no no-break spaces.
        const QString seconds = QCoreApplication::translate("DownloaderForm", "%1 s");
        QString expected = cause == QLatin1String("cut")
                               ? translated.arg(QStringLiteral("Clip"), seconds.arg(5), seconds.arg(10))
                               : translated.arg(QStringLiteral("Clip"));
        expected.replace(QChar::Nbsp, QLatin1Char(' '));
        QCOMPARE(failedEntries({QStringLiteral("Clip")}, {QStringLiteral("/clip.mkv")}, false), QStringList{expected});
    }

    // Every cause the engine tells, in every interface language, as the
    // failed-files window shows it: a whole sentence of that language (an
    // Asian one keeps no English word but the programs' and formats' names
    // and a tool's own words), the length in that language's seconds, a
    // failed step's tool's words on one line and cut when long.
    void everyCauseInEveryLanguage_data()
    {
        using Kind = DownloadItem::RunFailure::Kind;
        using Program = DownloadItem::RunFailure::Program;
        using Step = DownloadItem::RunFailure::Step;
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("program");
        QTest::addColumn<double>("endsAt");
        QTest::addColumn<double>("length");
        QTest::addColumn<QString>("english");   // the message, its arguments the title and lengths or words
        QTest::addColumn<QString>("lengths");   // the lengths as the entry shows them: "4 10", or none
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("words");     // the step's tool's words
        QTest::addColumn<QString>("shownWords");   // those words as the entry shows them
        QTest::addColumn<bool>("siteFile");   // the step could not read the site's damaged file
        QTest::addColumn<bool>("endedBySignal");   // a kill or a crash ended the step's tool
        struct Cause
        {
            const char* tag;
            Kind kind;
            Program program;
            double endsAt, length;
            const char* english;
            const char* lengths;
            Step step = Step::None;
            const char* words = "";
            const char* shown = "";
            bool siteFile = false;
            bool endedBySignal = false;
        };
        static const char kLongWords[] = "[mp4 @ 0x55d5c8e0a640] Could not find tag for codec h264 in stream #0, codec "
                                         "not currently supported in container";
        const Cause causes[] = {
            {"cut at 4 s of 10 s", Kind::Cut, Program::Downloader, 4.2, 10.0,
             "%1 — the file is incomplete: it ends at %2 of %3", "4 10"},
            {"cut at 1:05 of 2:05", Kind::Cut, Program::Downloader, 65.0, 125.0,
             "%1 — the file is incomplete: it ends at %2 of %3", "1:05 2:05"},
            {"cut, lengths unknown", Kind::Cut, Program::Ffmpeg, -1, -1, "%1 — the file is incomplete", ""},
            {"damaged", Kind::Damaged, Program::Downloader, -1, -1, "%1 — the file is damaged and cannot be read", ""},
            {"a part missing on the site", Kind::MissingOnSite, Program::Downloader, -1, -1,
             "%1 — a part of the video is missing on the site", ""},
            {"ffmpeg missing", Kind::ProgramMissing, Program::Ffmpeg, -1, -1,
             "%1 — ffmpeg, which joins and converts the files, could not be started: it is missing", ""},
            {"ffmpeg not permitted", Kind::ProgramNotPermitted, Program::Ffmpeg, -1, -1,
             "%1 — ffmpeg, which joins and converts the files, could not be started: no permission to run it", ""},
            {"ffmpeg not runnable", Kind::ProgramNotRunnable, Program::Ffmpeg, -1, -1,
             "%1 — ffmpeg, which joins and converts the files, could not be started: it is not a program this computer "
             "can run", ""},
            {"ffmpeg not started", Kind::ProgramNotStarted, Program::Ffmpeg, -1, -1,
             "%1 — ffmpeg, which joins and converts the files, could not be started", ""},
            {"helper missing", Kind::ProgramMissing, Program::StartHelper, -1, -1,
             "%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is missing", ""},
            {"helper not permitted", Kind::ProgramNotPermitted, Program::StartHelper, -1, -1,
             "%1 — tarnwick-exec, the helper that starts the downloader, could not be started: no permission to run it", ""},
            {"helper not runnable", Kind::ProgramNotRunnable, Program::StartHelper, -1, -1,
             "%1 — tarnwick-exec, the helper that starts the downloader, could not be started: it is not a program this "
             "computer can run", ""},
            {"helper not started", Kind::ProgramNotStarted, Program::StartHelper, -1, -1,
             "%1 — tarnwick-exec, the helper that starts the downloader, could not be started", ""},
            {"downloader not runnable", Kind::ProgramNotRunnable, Program::Downloader, -1, -1,
             "%1 — the downloader could not be started: it is not a program this computer can run", ""},
            {"the video gone from the page", Kind::EntryGone, Program::Downloader, -1, -1,
             "%1 — the video is no longer on the page", ""},
            {"the page changed so that its video cannot be told", Kind::PageChanged, Program::Downloader, -1, -1,
             "%1 — the page changed since it was analysed: analyse it again", ""},
            {"the page gone from the site", Kind::PageGone, Program::Downloader, -1, -1,
             "%1 — the page is no longer on the site", ""},
            {"the file on the site changed under a part that came", Kind::FileChanged, Program::Downloader, -1, -1,
             "%1 — the file on the site is not shown to be the one this download began with: analyse its page again", ""},
            {"the downloader ended on every attempt", Kind::DownloaderStopped, Program::Downloader, -1, -1,
             "%1 — the downloader stopped unexpectedly", ""},
            {"merge failed, ffmpeg's words", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — joining the picture and the sound failed: %2", "", Step::Merge, "Conversion failed!",
             "Conversion failed!"},
            {"merge failed, no words", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — joining the picture and the sound failed", "", Step::Merge},
            {"MP3 failed, words of two lines", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — making the MP3 failed: %2", "", Step::ExtractAudio, "Error opening output file\n  Invalid argument\r\n",
             "Error opening output file Invalid argument"},
            {"MP3 failed, no words", Kind::StepFailed, Program::Ffmpeg, -1, -1, "%1 — making the MP3 failed", "",
             Step::ExtractAudio},
            // ffmpeg's words say only that it could not read its input.
            {"merge failed on the site's damaged file", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — joining the picture and the sound failed: the site's file is damaged", "", Step::Merge,
             "Invalid data found when processing input", "", true},
            {"MP3 failed on the site's damaged file", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — making the MP3 failed: the site's file is damaged", "", Step::ExtractAudio,
             "Invalid data found when processing input", "", true},
            {"metadata failed, long words", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the metadata failed: %2", "", Step::Metadata, kLongWords,
             "[mp4 @ 0x55d5c8e0a640] Could not find tag for codec h264 in stream #0, codec not\u2026"},
            {"metadata failed, no words", Kind::StepFailed, Program::Ffmpeg, -1, -1, "%1 — adding the metadata failed",
             "", Step::Metadata},
            {"thumbnail failed", Kind::StepFailed, Program::Ffmpeg, -1, -1, "%1 — adding the thumbnail failed: %2", "",
             Step::Thumbnail, "Invalid data found when processing input", "Invalid data found when processing input"},
            {"thumbnail failed, words all blank", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the thumbnail failed", "", Step::Thumbnail, " \n\t"},
            {"subtitles failed", Kind::StepFailed, Program::Ffmpeg, -1, -1, "%1 — adding the subtitles failed: %2", "",
             Step::Subtitles, "Invalid argument", "Invalid argument"},
            {"subtitles failed, no words", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the subtitles failed", "", Step::Subtitles},
            {"another step failed", Kind::StepFailed, Program::Downloader, -1, -1,
             "%1 — a step after the download failed: %2", "", Step::Other, "Postprocessing: Error", "Postprocessing: Error"},
            {"another step failed, no words", Kind::StepFailed, Program::Downloader, -1, -1,
             "%1 — a step after the download failed", "", Step::Other},
            // The tool's last words tell nothing of the kill.
            {"merge interrupted", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — joining the picture and the sound was interrupted", "", Step::Merge,
             "Stream #1:0 -> #0:1 (copy)", "", false, true},
            {"MP3 interrupted", Kind::StepFailed, Program::Ffmpeg, -1, -1, "%1 — making the MP3 was interrupted", "",
             Step::ExtractAudio, "", "", false, true},
            {"metadata interrupted", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the metadata was interrupted", "", Step::Metadata, "", "", false, true},
            {"thumbnail interrupted", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the thumbnail was interrupted", "", Step::Thumbnail, "", "", false, true},
            {"subtitles interrupted", Kind::StepFailed, Program::Ffmpeg, -1, -1,
             "%1 — adding the subtitles was interrupted", "", Step::Subtitles, "", "", false, true},
            {"another step interrupted", Kind::StepFailed, Program::Downloader, -1, -1,
             "%1 — a step after the download was interrupted", "", Step::Other, "", "", false, true},
        };
        for (const char* code : {"en", "de", "fr", "es", "it", "pt-pt", "ja", "zh-hans", "zh-hant", "ko"})
            for (const Cause& c : causes)
                QTest::addRow("%s, %s", code, c.tag) << code << int(c.kind) << int(c.program) << c.endsAt << c.length
                                                     << QString::fromUtf8(c.english) << QString::fromLatin1(c.lengths)
                                                     << int(c.step) << QString::fromUtf8(c.words)
                                                     << QString::fromUtf8(c.shown) << c.siteFile << c.endedBySignal;
    }

    void everyCauseInEveryLanguage()
    {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(int, program);
        QFETCH(double, endsAt);
        QFETCH(double, length);
        QFETCH(QString, english);
        QFETCH(QString, lengths);
        QFETCH(int, step);
        QFETCH(QString, words);
        QFETCH(QString, shownWords);
        QFETCH(bool, siteFile);
        QFETCH(bool, endedBySignal);
        QTranslator translator;
        QVERIFY(translator.load(qEnvironmentVariable("TW_BINARY_DIR") + QStringLiteral("/bin/translation/%1.qm").arg(code)));
        QCoreApplication::installTranslator(&translator);
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

        DownloadItem::RunFailure failure;
        failure.kind = DownloadItem::RunFailure::Kind(kind);
        failure.program = DownloadItem::RunFailure::Program(program);
        failure.endsAt = endsAt;
        failure.length = length;
        failure.step = DownloadItem::RunFailure::Step(step);
        failure.words = words;
        failure.siteFile = siteFile;
        failure.endedBySignal = endedBySignal;
        QString note;
        const QStringList entries = entriesFor({QStringLiteral("Clip")}, {failure}, {}, &note);
        QCOMPARE(entries.size(), 1);
        const QString entry = entries.first();

        const QString translated = QCoreApplication::translate("DownloaderForm", english.toUtf8().constData());
        if (code != QLatin1String("en"))
            QVERIFY2(translated != english, qPrintable(QStringLiteral("left in English: ") + english));
        QString expected = translated;
        const QStringList at = lengths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString seconds = QCoreApplication::translate("DownloaderForm", "%1 s");
        if (at.size() == 2) {
            const auto shown = [&](const QString& l) { return l.contains(QLatin1Char(':')) ? l : seconds.arg(l); };
            expected = expected.arg(QStringLiteral("Clip"), shown(at.at(0)), shown(at.at(1)));
        } else if (!shownWords.isEmpty()) {
            expected = expected.arg(QStringLiteral("Clip"), shownWords);
        } else {
            expected = expected.arg(QStringLiteral("Clip"));
        }
        expected.replace(QChar::Nbsp, QLatin1Char(' '));
        QCOMPARE(entry, expected);
        // An Asian sentence keeps no English word: only the title, the
        // programs' and formats' own names and the tool's words are in
        // Latin letters.
        if (QStringList{"ja", "zh-hans", "zh-hant", "ko"}.contains(code)) {
            QString rest = entry;
            if (!shownWords.isEmpty())
                rest.remove(shownWords);
            for (const char* name : {"Clip", "ffmpeg", "tarnwick-exec", "MP3"})
                rest.remove(QLatin1String(name));
            static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
            QVERIFY2(!latin.match(rest).hasMatch(),
                     qPrintable(QStringLiteral("\"%1\" keeps \"%2\"").arg(entry, latin.match(rest).captured())));
        }
    }

    // The note under the list says what the user can do about each kind of
    // cause its entries name, and nothing untrue of any: mend what is wrong
    // on this computer; wait or take another format where a part is missing
    // on the site; analyse the page again where it no longer lists the
    // video; check the address of a page the site no longer has (what came
    // of it is kept); take another format where a step after the download failed
    // (it fails alike again, and nothing here needs mending); download
    // again where a kill or a crash of its tool ended it; try again where
    // the downloader was ended on every attempt; check the network where an
    // entry is a bare title or a file came incomplete or damaged (the
    // server may be to blame, and trying again may help). One kind alone
    // that had a note of its own keeps it; several kinds take a
    // sentence each, in a fixed order, after a lead that every entry names
    // its cause when none is a bare title or a cut or damaged file.
    void noteAgreesWithTheEntries_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QList<int>>("causes");      // a RowCause per row
        QTest::addColumn<QList<int>>("sentences");   // the note's, in order
        struct Case
        {
            const char* tag;
            QList<int> causes, sentences;
        };
        const Case cases[] = {
            {"a full drive, ffmpeg and the helper missing", {FullDrive, FfmpegMissing, HelperNotPermitted}, {LocalNote}},
            {"the downloader not runnable", {DownloaderNotRunnable}, {LocalNote}},
            {"a full drive beside a bare title", {FullDrive, BareTitle}, {OnThisComputer, NoCause}},
            {"ffmpeg missing beside a cut file", {FfmpegMissing, CutFile}, {OnThisComputer, NoCause}},
            {"a damaged file", {DamagedFile}, {NetworkNote}},
            {"every file missing a part on the site", {MissingPart, MissingPart}, {SiteNote}},
            {"a part missing on the site beside a cut file", {MissingPart, CutFile}, {PartMissing, NoCause}},
            {"a part missing on the site beside a bare title", {BareTitle, MissingPart}, {PartMissing, NoCause}},
            {"a part missing on the site beside a full drive and ffmpeg missing", {FullDrive, MissingPart, FfmpegMissing},
             {Lead, OnThisComputer, PartMissing}},
            {"a video gone from its page", {Gone}, {Lead, VideoGone}},
            {"a video gone beside a failed step and a full drive", {Gone, MergeFailed, FullDrive},
             {Lead, OnThisComputer, VideoGone, StepFailed}},
            {"a video gone beside a part missing on the site", {Gone, MissingPart}, {Lead, PartMissing, VideoGone}},
            {"a video gone beside a damaged file", {Gone, DamagedFile}, {VideoGone, NoCause}},
            {"a page changed since its analysis", {PageChanged}, {Lead, PageChangedNote}},
            {"a page changed beside a video gone and a failed merge", {MergeFailed, PageChanged, Gone},
             {Lead, VideoGone, PageChangedNote, StepFailed}},
            {"a page gone from the site", {PageNotFound}, {Lead, PageMissing}},
            {"a file changed on the site beside a page changed and a damaged file", {DamagedFile, FileChanged, PageChanged},
             {PageChangedNote, FileChangedNote, NoCause}},
            {"a page gone beside a video gone and a failed step", {MergeFailed, PageNotFound, Gone},
             {Lead, VideoGone, PageMissing, StepFailed}},
            {"a page gone beside a cut file", {PageNotFound, CutFile}, {PageMissing, NoCause}},
            {"the merge failed", {MergeFailed}, {Lead, StepFailed}},
            {"the MP3 failed", {Mp3Failed}, {Lead, StepFailed}},
            {"the merge failed on the site's damaged file", {MergeOnSiteFile}, {Lead, StepFailed}},
            {"the MP3 failed on the site's damaged file, and the merge", {Mp3OnSiteFile, MergeFailed}, {Lead, StepFailed}},
            {"a failed step beside a full drive", {Mp3Failed, FullDrive}, {Lead, OnThisComputer, StepFailed}},
            {"a failed step beside ffmpeg missing", {MergeOnSiteFile, FfmpegMissing}, {Lead, OnThisComputer, StepFailed}},
            {"a failed step beside a part missing on the site", {MergeOnSiteFile, MissingPart},
             {Lead, PartMissing, StepFailed}},
            {"a failed step beside a bare title", {BareTitle, MergeFailed}, {StepFailed, NoCause}},
            {"the downloader ended on every attempt", {DownloaderEnded}, {Lead, Stopped}},
            {"the downloader ended beside a cut file", {DownloaderEnded, CutFile}, {Stopped, NoCause}},
            {"every kind of cause",
             {BareTitle, MergeOnSiteFile, Gone, MissingPart, FullDrive, CutFile, MergeInterrupted, DownloaderEnded,
              PageNotFound},
             {OnThisComputer, PartMissing, VideoGone, PageMissing, StepFailed, DownloadAgain, Stopped, NoCause}},
            {"every kind but a bare title or a cut file",
             {Gone, Mp3OnSiteFile, MissingPart, HelperMissing, Mp3Interrupted, DownloaderEnded, PageNotFound},
             {Lead, OnThisComputer, PartMissing, VideoGone, PageMissing, StepFailed, DownloadAgain, Stopped}},
            {"the merge interrupted", {MergeInterrupted}, {Lead, DownloadAgain}},
            {"an interrupted MP3 beside a failed merge", {Mp3Interrupted, MergeFailed}, {Lead, StepFailed, DownloadAgain}},
            {"an interrupted merge beside a full drive and a cut file", {MergeInterrupted, FullDrive, CutFile},
             {OnThisComputer, DownloadAgain, NoCause}},
        };
        for (const char* code : {"en", "de", "fr", "es", "it", "pt-pt", "ja", "zh-hans", "zh-hant", "ko"})
            for (const Case& c : cases)
                QTest::addRow("%s, %s", code, c.tag) << code << c.causes << c.sentences;
    }

    void noteAgreesWithTheEntries()
    {
        QFETCH(QString, code);
        QFETCH(QList<int>, causes);
        QFETCH(QList<int>, sentences);
        QTranslator translator;
        QVERIFY(translator.load(qEnvironmentVariable("TW_BINARY_DIR") + QStringLiteral("/bin/translation/%1.qm").arg(code)));
        QCoreApplication::installTranslator(&translator);
        const auto uninstall = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });

        using Kind = DownloadItem::RunFailure::Kind;
        using Program = DownloadItem::RunFailure::Program;
        using Step = DownloadItem::RunFailure::Step;
        QStringList titles;
        QList<DownloadItem::RunFailure> failures;
        QList<FolderFault> faults;
        for (int i = 0; i < causes.size(); ++i) {
            titles << QStringLiteral("Clip %1").arg(i + 1);
            DownloadItem::RunFailure f;
            const auto fail = [&f](Kind kind, Program program, Step step = Step::None, bool siteFile = false,
                                   bool endedBySignal = false) {
                f.kind = kind;
                f.program = program;
                f.step = step;
                f.siteFile = siteFile;
                f.endedBySignal = endedBySignal;
            };
            switch (RowCause(causes.at(i))) {
            case FullDrive:   // the folder's fault alone
            case BareTitle:
                break;
            case FfmpegMissing: fail(Kind::ProgramMissing, Program::Ffmpeg); break;
            case HelperMissing: fail(Kind::ProgramMissing, Program::StartHelper); break;
            case HelperNotPermitted: fail(Kind::ProgramNotPermitted, Program::StartHelper); break;
            case DownloaderNotRunnable: fail(Kind::ProgramNotRunnable, Program::Downloader); break;
            case CutFile: fail(Kind::Cut, Program::Downloader); break;
            case DamagedFile: fail(Kind::Damaged, Program::Downloader); break;
            case MissingPart: fail(Kind::MissingOnSite, Program::Downloader); break;
            case Gone: fail(Kind::EntryGone, Program::Downloader); break;
            case PageNotFound: fail(Kind::PageGone, Program::Downloader); break;
            case MergeFailed: fail(Kind::StepFailed, Program::Ffmpeg, Step::Merge); break;
            case Mp3Failed: fail(Kind::StepFailed, Program::Ffmpeg, Step::ExtractAudio); break;
            case MergeOnSiteFile: fail(Kind::StepFailed, Program::Ffmpeg, Step::Merge, true); break;
            case Mp3OnSiteFile: fail(Kind::StepFailed, Program::Ffmpeg, Step::ExtractAudio, true); break;
            case MergeInterrupted: fail(Kind::StepFailed, Program::Ffmpeg, Step::Merge, false, true); break;
            case Mp3Interrupted: fail(Kind::StepFailed, Program::Ffmpeg, Step::ExtractAudio, false, true); break;
            case DownloaderEnded: fail(Kind::DownloaderStopped, Program::Downloader); break;
            case PageChanged: fail(Kind::PageChanged, Program::Downloader); break;
            case FileChanged: fail(Kind::FileChanged, Program::Downloader); break;
            }
            failures << f;
            faults << (causes.at(i) == FullDrive ? FolderFault::NoSpace : FolderFault::None);
        }
        QString shown;
        QCOMPARE(entriesFor(titles, failures, faults, &shown).size(), titles.size());
        for (int which : sentences)
            QVERIFY2(code == QLatin1String("en") || sentence(which) != QLatin1String(kSentences[which]),
                     qPrintable(QStringLiteral("left in English: ") + QLatin1String(kSentences[which])));
        const QString wrong = misread(shown, sentences);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Chinese and Japanese run their sentences on after a full stop of
        // their own width.
        QVERIFY2(!shown.contains(QStringLiteral("\u3002 ")), qPrintable(shown));
    }
};

int main(int argc, char** argv)
{
    // Before any thread: a thread started earlier would stay outside.
    g_privateMounts = SmallDisk::privateMounts();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstFailedCause test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_failedcause.moc"
