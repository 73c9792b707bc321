// What came stays the user's, with Debian's yt-dlp and ffmpeg against media
// the test makes and serves on 127.0.0.1:
// - a merge whose downloader was killed and run again is judged against
//   the streams it read, each once, and delivered; nothing that came is
//   fetched again;
// - a hard end of the program while the merged output is checked leaves it
//   to be checked: the next start delivers it without the server;
// - the site's damaged file, served whole or in fragments that all came, is
//   fetched once more at most and then delivered with every step that can
//   read it; the one more fetch takes that stream alone;
// - a stream whose resume lands on damaged kept bytes goes alone; the
//   stream that came whole and read stays;
// - a step's output the check refused, kept as the only copy of what came,
//   is never delivered at a later start; one the next start's check
//   refuses is set aside as well, unless what the step read lies beside it.
// The program's hard end runs the engine in a child of this binary
// ("--whatcame-child"). ffmpeg is put in place of itself, ending its merge
// or extraction early, in a mount namespace of the test's own.

#include "EngineTestEnv.h"
#include "LocalHttpServer.h"
#include "Waits.h"
#include "RealRuns.h"
#include "ServedRequests.h"
#include "SmallDisk.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "function/Youtube/private/Downloader/DownloadCommand.h"
#include "function/Youtube/private/Downloader/DownloadThread.h"
#include "function/Youtube/private/Downloader/StreamMarks.h"

#include <QCoreApplication>
#include <QMutex>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include <sys/mount.h>

namespace {

bool g_privateMounts = false;

const int kWaitMs = Waits::ms(60000);
const char kChildFlag[] = "--whatcame-child";

std::unique_ptr<DownloadItem> makeJob(const QString& title, const QString& url, const QString& format,
                                      const QString& ext)
{
    auto j = std::make_unique<DownloadItem>();
    j->title = title;
    j->url = url;
    DownloadMedia m;
    m.formatID = format;
    m.srcExt = ext;
    m.tarExt = ext;
    m.fileSize = QStringLiteral("900.00KB");
    j->medias.append(m);
    j->setChosenMediaIndex(0);
    return j;
}

void makeMerge(DownloadItem& j)
{
    j.medias.first().attachedFormatID = QStringLiteral("1");
    j.medias.first().attachedExt = QStringLiteral("m4a");
}

// The engine of the killed program: downloads the merge at its address with
// the held ffprobe (and the launcher in place when told "pack"), and tells
// its temp folder and the folder's key.
int runChild(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QLatin1String(kChildFlag));
    const QString root = args.value(at + 1);
    const EngineTestEnv::Folders f = EngineTestEnv::setUp(root);
    // A pack's launcher, which the test put in place, stays.
    if (args.value(at + 5) != QLatin1String("pack"))
        EngineTestEnv::useRealDownloader(f);
    if (!DownloaderProgram::ensureLauncher())
        return 3;
    DownloadCommand::setFfprobeForTesting(args.value(at + 2));
    const bool merge = args.value(at + 4) == QLatin1String("merge");
    auto j = makeJob(QStringLiteral("holdme"), args.value(at + 3), merge ? QStringLiteral("0") : QStringLiteral("mp4"),
                     QStringLiteral("mp4"));
    if (merge)
        makeMerge(*j);
    j->mediaDuration = 10;
    DownloadThread dt;
    if (!dt.add({j.get()}))
        return 4;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const QString temp = j->tempFilePathSafe();
        if (temp.isEmpty())
            return;
        printf("%s\n%s\n", qPrintable(temp), qPrintable(j->tempFolderKey));
        fflush(stdout);
        poll.stop();
    });
    poll.start(20);
    return app.exec();
}

} // namespace

class TstWhatCameE2E : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    EngineTestEnv::Folders m_f;
    QString m_media;
    QString m_control;
    QString m_probe;
    QString m_lastPicturePart;   // the damaged last fragment of the picture
    LocalHttpServer m_server;

    QString url(const QString& path) const { return m_server.url(path).toString(); }

    // Requests for path that fetch it from its first byte.
    int fetchesFromTheStart(const QString& path) const
    {
        // A path below "/media/" is that file of the media folder (a DASH
        // fragment), or one served under another folder by its name.
        const QString below = path.section(QLatin1Char('/'), 2, -1);
        const QString name = QFileInfo::exists(QDir(m_media).filePath(below)) ? below : QFileInfo(path).fileName();
        return ServedRequests::fetchesFromTheStart(m_server, path, size(name));
    }

    QString requestList() const { return ServedRequests::list(m_server); }

    // Whether path was asked for again only from where what came of it
    // ends (at least kept bytes).
    bool askedFromWhereItWas(const QString& path, qint64 kept) const
    {
        return ServedRequests::askedFromWhereItWas(m_server, path, size(QFileInfo(path).fileName()), kept);
    }

    // Serves file at path with ranges, at bytesPerSecond (0: at once);
    // asked runs on the server's thread before each answer.
    void serveFile(const QString& path, const QString& file, qint64 bytesPerSecond,
                   const std::function<void()>& asked = {})
    {
        m_server.addHandler(path, [file, bytesPerSecond, asked](const LocalHttpServer::Request&) {
            if (asked)
                asked();
            LocalHttpServer::Route r;
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            r.body = f.readAll();
            r.acceptRanges = true;
            r.bytesPerSecond = bytesPerSecond;
            const QByteArray type = file.endsWith(QLatin1String(".m4a"))   ? "audio/mp4"
                                    : file.endsWith(QLatin1String(".mpd")) ? "application/dash+xml"
                                                                           : "video/mp4";
            r.headers.append(LocalHttpServer::Header("Content-Type", type));
            return r;
        });
    }

    qint64 size(const QString& name) const { return QFileInfo(QDir(m_media).filePath(name)).size(); }

    // Puts in ffmpeg's place one that ends the merge's or the extraction's
    // output after seconds, and ends well (as a step whose copy met a full
    // drive may): the real ffmpeg, run from a copy, with "-t" before that
    // output. Undone with the guard it returns.
    bool cutSteps(int seconds)
    {
        const QString real = QDir(m_root.path()).filePath(QStringLiteral("real-ffmpeg"));
        const QString cutter = QDir(m_root.path()).filePath(QStringLiteral("cutting-ffmpeg"));
        if (!QFileInfo::exists(real) && !QFile::copy(QStringLiteral("/usr/bin/ffmpeg"), real))
            return false;
        QFile f(cutter);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write("#!/usr/bin/python3\n"
                "import os, sys\n"
                "real = '" + real.toUtf8() + "'\n"
                "args = sys.argv[1:]\n"
                "if args and args[-1] in ('file:temp.temp.mp4', 'file:temp.mp3'):\n"
                "    args[-1:-1] = ['-t', '" + QByteArray::number(seconds) + "']\n"
                "os.execv(real, [real] + args)\n");
        f.close();
        const auto run = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        return QFile::setPermissions(real, run) && f.setPermissions(run)
               && ::mount(QFile::encodeName(cutter).constData(), "/usr/bin/ffmpeg", nullptr, MS_BIND, nullptr) == 0;
    }

    static void uncutSteps() { ::umount2("/usr/bin/ffmpeg", MNT_DETACH); }

    // The media files a folder holds and their lengths as ffprobe reads them.
    static QStringList mediaLengths(const QString& folder)
    {
        QStringList found;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            if (!name.endsWith(QLatin1String(".json")))
                found << QStringLiteral("%1 %2").arg(name).arg(qRound(EngineTestEnv::ffprobe(QDir(folder).filePath(name)).duration));
        return found;
    }

private slots:
    void initTestCase()
    {
        TW_SKIP_WITHOUT_REAL_TOOLS();
        for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(v);
        QVERIFY(m_root.isValid());
        m_f = EngineTestEnv::setUp(m_root.path());
        EngineTestEnv::useRealDownloader(m_f);
        QVERIFY(DownloaderProgram::ensureLauncher());
        m_media = QDir(m_root.path()).filePath(QStringLiteral("media"));
        m_control = QDir(m_root.path()).filePath(QStringLiteral("control"));
        QVERIFY(QDir().mkpath(m_media));
        QVERIFY(QDir().mkpath(m_control));

        // Ten seconds at 25 frames a second: the picture alone and the sound
        // alone, as a site's DASH streams; and the whole clip.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i",
                                       "sine=frequency=440", "-t", "10", "-c:v", "libx264", "-preset", "ultrafast",
                                       "-g", "25", "-c:a", "aac", "-b:a", "192k", "-movflags", "+faststart", "clip.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "clip.mp4", "-map", "0:v", "-c", "copy", "-movflags", "+faststart", "v.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "clip.mp4", "-map", "0:a", "-c", "copy", "-movflags", "+faststart", "a.m4a"},
                                      m_media));
        QVERIFY(QFile::copy(QDir(m_media).filePath(QStringLiteral("clip.mp4")),
                            QDir(m_media).filePath(QStringLiteral("holdme.mp4"))));
        // The site's damaged files: whole as served, their last 40 % zero
        // bytes.
        // A sound whose damage its container shows (mp4 reads zero bytes as
        // packets without a word).
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "10", "-c:a", "libopus", "-b:a",
                                       "64k", "a.webm"},
                                      m_media));
        for (const char* name : {"clip.mp4", "v.mp4", "a.webm"}) {
            QFile in(QDir(m_media).filePath(QLatin1String(name)));
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray data = in.readAll();
            const int from = int(data.size() * 0.6);
            data.replace(from, data.size() - from, QByteArray(data.size() - from, '\0'));
            QFile out(QDir(m_media).filePath(QStringLiteral("damaged-") + QLatin1String(name)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(data);
        }
        // The clip as a site's DASH fragments, two seconds each, whose
        // picture's last fragment is damaged as above.
        const QString fragments = QDir(m_media).filePath(QStringLiteral("fragments"));
        QVERIFY(QDir().mkpath(fragments));
        QVERIFY(EngineTestEnv::ffmpeg({"-i", "../clip.mp4", "-map", "0:v", "-map", "0:a", "-c", "copy", "-f", "dash",
                                       "-seg_duration", "2", "-use_template", "1", "-use_timeline", "0", "out.mpd"},
                                      fragments));
        const QStringList pictureParts =
            QDir(fragments).entryList({QStringLiteral("chunk-stream0-*")}, QDir::Files, QDir::Name);
        QVERIFY(pictureParts.size() > 2);
        {
            QFile last(QDir(fragments).filePath(pictureParts.last()));
            QVERIFY(last.open(QIODevice::ReadWrite));
            QByteArray data = last.readAll();
            const int from = int(data.size() * 0.6);
            data.replace(from, data.size() - from, QByteArray(data.size() - from, '\0'));
            QVERIFY(last.seek(0));
            last.write(data);
            m_lastPicturePart = QStringLiteral("/media/fragments/") + pictureParts.last();
        }
        using Manifest = std::tuple<const char*, const char*, const char*>;
        for (const auto& [mpd, picture, sound] : {Manifest{"slow.mpd", "slow/v.mp4", "slow/a.m4a"},
                                                  Manifest{"holdme.mpd", "v.mp4", "a.m4a"},
                                                  Manifest{"damaged.mpd", "damaged-v.mp4", "a.m4a"},
                                                  Manifest{"resume.mpd", "resume/v.mp4", "resume/a.m4a"}}) {
            QFile f(QDir(m_media).filePath(QLatin1String(mpd)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EngineTestEnv::dashManifest(QLatin1String(picture), QLatin1String(sound), 10));
        }
        QFile both(QDir(m_media).filePath(QStringLiteral("both-damaged.mpd")));
        QVERIFY(both.open(QIODevice::WriteOnly));
        both.write(EngineTestEnv::dashManifest(QStringLiteral("damaged-v.mp4"), QStringLiteral("damaged-a.webm"), 10)
                       .replace("audio/mp4", "audio/webm")
                       .replace("mp4a.40.2", "opus"));
        both.close();
        // A minute, as the site's two streams.
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "60", "-c:v", "libx264",
                                       "-preset", "ultrafast", "-g", "25", "-movflags", "+faststart", "v60.mp4"},
                                      m_media));
        QVERIFY(EngineTestEnv::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440", "-t", "60", "-c:a", "aac", "-b:a",
                                       "64k", "-movflags", "+faststart", "a60.m4a"},
                                      m_media));
        QFile minute(QDir(m_media).filePath(QStringLiteral("minute.mpd")));
        QVERIFY(minute.open(QIODevice::WriteOnly));
        minute.write(EngineTestEnv::dashManifest(QStringLiteral("v60.mp4"), QStringLiteral("a60.m4a"), 60));
        minute.close();

        m_probe = QDir(m_root.path()).filePath(QStringLiteral("ffprobe"));
        QVERIFY(RealRuns::writeHeldProbe(m_probe, m_control));

        QVERIFY(m_server.start(true));
        m_server.serveFolder(QStringLiteral("/media"), m_media);
        serveFile(QStringLiteral("/media/slow/v.mp4"), QDir(m_media).filePath(QStringLiteral("v.mp4")), 250000);
        serveFile(QStringLiteral("/media/slow/a.m4a"), QDir(m_media).filePath(QStringLiteral("a.m4a")), 120000);
    }

    void cleanup()
    {
        DownloadCommand::setFfprobeForTesting(QString());
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        QFile::remove(QDir(m_control).filePath(QStringLiteral("held")));
        QTRY_VERIFY2_WITH_TIMEOUT(EngineTestEnv::leftoverProcesses({m_root.path()}).isEmpty(),
                                  qPrintable(EngineTestEnv::leftoverProcesses({m_root.path()}).join(QLatin1Char('\n'))),
                                  Waits::events());
    }

    // yt-dlp (and what it runs) killed at a moment drawn anew each round,
    // while the streams of a merge come or are merged: the worker's next
    // attempt goes on from what came, and the merge, judged against the
    // streams it read, each once, is delivered. Nothing that came is asked
    // for again.
    void killedDownloaderGoesOn()
    {
        for (int round = 0; round < 10; ++round) {
            const QString title = QStringLiteral("Merged %1").arg(round);
            auto j = makeJob(title, url(QStringLiteral("/media/slow.mpd")), QStringLiteral("0"), QStringLiteral("mp4"));
            makeMerge(*j);
            j->mediaDuration = 10;
            m_server.clearRequests();
            DownloadThread dt;
            QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
            QVERIFY(dt.add({j.get()}));
            QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/media/slow/v.mp4")) > 0, kWaitMs);
            QTest::qWait(QRandomGenerator::global()->bounded(4500));
            const QString temp = j->tempFilePathSafe();
            // What came before the kill (more may come until it lands) of a
            // stream the program has seen begin: one killed before that is
            // of a kind not known yet, and fetched again.
            const auto came = [&temp](const QString& name) {
                return StreamMarks::read(temp, name).state == StreamMarks::State::Unknown
                           ? 0
                           : QFileInfo(QDir(temp).filePath(name)).size();
            };
            const qint64 picture = came(QStringLiteral("temp.f0.mp4"));
            const qint64 sound = came(QStringLiteral("temp.f1.m4a"));
            const QList<qint64> killed = EngineTestEnv::workingIn(temp);
            for (const qint64 pid : killed)
                ::kill(pid_t(pid), SIGKILL);
            QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, kWaitMs);
            QVERIFY2(j->resultSafe() == 0, qPrintable(QStringLiteral("round %1: result %2, %3 killed")
                                                          .arg(round)
                                                          .arg(j->resultSafe())
                                                          .arg(killed.size())));
            const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
            QCOMPARE(RealRuns::streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
            QCOMPARE(EngineTestEnv::videoFrames(out), 250);
            QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
            QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
            // What came is not asked for again.
            const QString asked = QStringLiteral("round %1: %2 and %3 bytes had come; %4")
                                      .arg(round)
                                      .arg(picture)
                                      .arg(sound)
                                      .arg(requestList());
            QVERIFY2(askedFromWhereItWas(QStringLiteral("/media/slow/v.mp4"), picture), qPrintable(asked));
            QVERIFY2(askedFromWhereItWas(QStringLiteral("/media/slow/a.m4a"), sound), qPrintable(asked));
            QFile::remove(out);
        }
    }

    // The program ends hard (SIGKILL) during each kind of check: the next
    // start checks again what was checked and delivers it; nothing that
    // came is fetched again, and an output checked after its steps is
    // delivered without a request.
    void killedDuringACheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("held");       // the file whose check is held; empty: the titled output
        QTest::addColumn<bool>("noRequest");
        QTest::newRow("the merged output") << "/media/holdme.mpd" << true << "" << true;
        QTest::newRow("a stream of a merge as it arrives") << "/media/holdme.mpd" << true << "temp.f1.m4a" << false;
        QTest::newRow("a file after its metadata step") << "/media/holdme.mp4" << false << "" << true;
    }

    void killedDuringACheck()
    {
        QFETCH(QString, address);
        QFETCH(bool, merge);
        QFETCH(QString, held);
        QFETCH(bool, noRequest);
        QFile hold(QDir(m_control).filePath(QStringLiteral("hold")));
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.write(held.toUtf8());
        hold.close();
        m_server.clearRequests();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildFlag, m_root.path(), m_probe, url(address), merge ? QStringLiteral("merge") : QString()});
        QVERIFY(child.waitForStarted(Waits::child()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(m_control).filePath(QStringLiteral("held"))), kWaitMs);
        const QString temp = QString::fromUtf8(child.readLine()).trimmed();
        const QString key = QString::fromUtf8(child.readLine()).trimmed();
        QVERIFY(QFileInfo(temp).isDir());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(Waits::child()));
        QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);
        const int asked = m_server.requestCount();

        // The next start: the listed job, as the list gives it back.
        auto next = makeJob(QStringLiteral("holdme"), url(address), merge ? QStringLiteral("0") : QStringLiteral("mp4"),
                            QStringLiteral("mp4"));
        if (merge)
            makeMerge(*next);
        next->mediaDuration = 10;
        next->tempFilePath = temp;
        next->tempFolderKey = key;
        QCOMPARE(RealRuns::runToEnd(next.get(), kWaitMs), 0);
        if (noRequest)
            QCOMPARE(m_server.requestCount(), asked);
        // Both streams had come whole before the kill.
        for (const char* path : {"/media/v.mp4", "/media/a.m4a"})
            QVERIFY2(askedFromWhereItWas(QLatin1String(path), size(QFileInfo(QLatin1String(path)).fileName())),
                     qPrintable(requestList()));
        const QString out = QDir(m_f.video).filePath(QStringLiteral("holdme.mp4"));
        QCOMPARE(RealRuns::streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
        QCOMPARE(EngineTestEnv::videoFrames(out), 250);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
    }

    // The site serves a file whose last 40 % are zero bytes, whole, with its
    // length, or a picture whose last fragment is so, every fragment coming:
    // it is fetched once more, then delivered as the site serves it with
    // every step that reads it: the metadata added, the MP3 made, the merge
    // made with its sound.
    void siteDamagedFileWithItsSteps_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("with its metadata") << "metadata";
        QTest::newRow("as an MP3") << "mp3";
        QTest::newRow("the picture of a merge") << "merge";
        QTest::newRow("the picture of a merge, in fragments") << "fragments";
    }

    void siteDamagedFileWithItsSteps()
    {
        QFETCH(QString, how);
        const QString title = QStringLiteral("Damaged ") + how;
        std::unique_ptr<DownloadItem> j;
        QString served;
        const bool merge = how == QLatin1String("merge") || how == QLatin1String("fragments");
        if (how == QLatin1String("merge")) {
            j = makeJob(title, url(QStringLiteral("/media/damaged.mpd")), QStringLiteral("0"), QStringLiteral("mp4"));
            makeMerge(*j);
            served = QStringLiteral("/media/damaged-v.mp4");
        } else if (how == QLatin1String("fragments")) {
            j = makeJob(title, url(QStringLiteral("/media/fragments/out.mpd")), QStringLiteral("0"), QStringLiteral("mp4"));
            makeMerge(*j);
            served = m_lastPicturePart;
        } else {
            j = makeJob(title, url(QStringLiteral("/media/damaged-clip.mp4")), QStringLiteral("mp4"),
                        QStringLiteral("mp4"));
            served = QStringLiteral("/media/damaged-clip.mp4");
            if (how == QLatin1String("mp3")) {
                DownloadMedia& m = j->medias.first();
                m.isMusic = true;
                m.forgeMediaForMp3 = true;
                m.tarExt = QStringLiteral("mp3");
            }
        }
        j->mediaDuration = 10;
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        // One fetch, and one more (yt-dlp looks at the head of a plain
        // address before each attempt).
        QCOMPARE(fetchesFromTheStart(served), merge ? 2 : 4);
        const QString out = QDir(how == QLatin1String("mp3") ? m_f.music : m_f.video)
                                .filePath(title + (how == QLatin1String("mp3") ? QStringLiteral(".mp3")
                                                                               : QStringLiteral(".mp4")));
        QVERIFY2(QFileInfo(out).size() > 0, qPrintable(out));
        if (how == QLatin1String("metadata")) {
            QVERIFY(!RealRuns::titleTag(out).isEmpty());
        } else if (how == QLatin1String("mp3")) {
            QCOMPARE(RealRuns::streams(out), QStringList{QStringLiteral("audio")});
            QVERIFY(EngineTestEnv::soundEnd(out) > 1);
        } else {
            QCOMPARE(RealRuns::streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
            QVERIFY(m_server.requestCount(how == QLatin1String("merge") ? QStringLiteral("/media/a.m4a")
                                                                       : QStringLiteral("/media/fragments/out.mpd"))
                    > 0);
            QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        }
        QFile::remove(out);
    }

    // The one more fetch of the site's damaged stream takes that stream
    // alone: a sound that came before it, whole and read, stays; where
    // both streams are damaged, each is fetched twice and no more. What
    // came is delivered with both streams.
    void oneMoreFetchTakesTheDoubtedStreamAlone_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("first");       // the format fetched first
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("pictureFetches");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<int>("soundFetches");
        QTest::addColumn<QString>("ext");         // the merge's container
        QTest::newRow("the sound first and whole, the picture damaged")
            << "/media/damaged.mpd" << "1" << "0" << "/media/damaged-v.mp4" << 2 << "/media/a.m4a" << 1 << "mp4";
        QTest::newRow("both damaged") << "/media/both-damaged.mpd" << "0" << "1" << "/media/damaged-v.mp4" << 2
                                      << "/media/damaged-a.webm" << 2 << "mkv";
    }

    void oneMoreFetchTakesTheDoubtedStreamAlone()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, picture);
        QFETCH(int, pictureFetches);
        QFETCH(QString, sound);
        QFETCH(int, soundFetches);
        QFETCH(QString, ext);
        const QString title = QStringLiteral("Doubted ") + QString::fromLatin1(QTest::currentDataTag()).left(8);
        auto j = makeJob(title, url(manifest), first, ext);
        j->medias.first().attachedFormatID = second;
        j->medias.first().attachedExt = QFileInfo(second == QLatin1String("1") ? sound : picture).suffix();
        j->mediaDuration = 10;
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        QCOMPARE(fetchesFromTheStart(picture), pictureFetches);
        QVERIFY2(fetchesFromTheStart(sound) == soundFetches, qPrintable(requestList()));
        const QString out = QDir(m_f.video).filePath(title + QLatin1Char('.') + ext);
        QStringList streams = RealRuns::streams(out);
        std::sort(streams.begin(), streams.end());
        QCOMPARE(streams, (QStringList{QStringLiteral("audio"), QStringLiteral("video")}));
        if (soundFetches == 1)
            QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QFile::remove(out);
    }

    // A merge stopped while one stream comes, after the other came whole and
    // read; the kept bytes of the one are damaged at its head before the
    // next start (the bytes before where it ends are still the site's), so
    // its resume brings every stated byte and it does not read. Which side
    // of the resume holds the fault nothing tells: it is cut back to where
    // the resume began. The next start's resume brings the same bytes,
    // which do not read again: that stream alone goes, to be fetched from
    // its first byte at the start after; the one that came whole stays and
    // is never fetched again.
    void damagedResumeTakesThatStreamAlone_data()
    {
        QTest::addColumn<QString>("first");       // the format fetched first
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("whole");       // the stream that came whole, and its address
        QTest::addColumn<QString>("wholePath");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("damagedPath");
        QTest::newRow("the sound whole, the picture resumed")
            << "1" << "0" << "temp.f1.m4a" << "/media/resume/a.m4a" << "temp.f0.mp4" << "/media/resume/v.mp4";
        QTest::newRow("the picture whole, the sound resumed")
            << "0" << "1" << "temp.f0.mp4" << "/media/resume/v.mp4" << "temp.f1.m4a" << "/media/resume/a.m4a";
    }

    void damagedResumeTakesThatStreamAlone()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, whole);
        QFETCH(QString, wholePath);
        QFETCH(QString, damaged);
        QFETCH(QString, damagedPath);
        const auto file = [this](const QString& path) { return QDir(m_media).filePath(QFileInfo(path).fileName()); };
        serveFile(wholePath, file(wholePath), 0);
        serveFile(damagedPath, file(damagedPath), 40000);
        const QString title =
            QStringLiteral("Resumed ") + QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 1, 1);
        auto j = makeJob(title, url(QStringLiteral("/media/resume.mpd")), first, QStringLiteral("mp4"));
        j->medias.first().attachedFormatID = second;
        j->medias.first().attachedExt = second == QLatin1String("1") ? QStringLiteral("m4a") : QStringLiteral("mp4");
        j->mediaDuration = 10;
        m_server.clearRequests();
        DownloadThread dt;
        QueuedSpy report(&dt, &DownloadThread::doDownloadFinished);
        QVERIFY(dt.add({j.get()}));
        QTRY_VERIFY_WITH_TIMEOUT(!j->tempFilePathSafe().isEmpty(), kWaitMs);
        const QString temp = j->tempFilePathSafe();
        // Past the stretch a resume compares.
        const qint64 enough = 2 * KeptBytes::kResumeOverlap;
        QTRY_VERIFY_WITH_TIMEOUT(StreamMarks::read(temp, whole).state == StreamMarks::State::Whole
                                     && QFileInfo(QDir(temp).filePath(damaged)).size() >= enough,
                                 kWaitMs);
        dt.stop(j.get(), false);
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 1, kWaitMs);
        QCOMPARE(j->resultSafe(), int(DownloadItem::DownloadStopped));
        QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);
        {
            QFile kept(QDir(temp).filePath(damaged));
            QVERIFY(kept.open(QIODevice::ReadWrite));
            QCOMPARE(kept.write(QByteArray(4096, '\0')), qint64(4096));
        }

        const qint64 came = QFileInfo(QDir(temp).filePath(damaged)).size();
        serveFile(damagedPath, file(damagedPath), 0);
        QVERIFY(dt.add({j.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 2, kWaitMs);
        QCOMPARE(j->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(j->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::Damaged));
        QVERIFY2(askedFromWhereItWas(damagedPath, came), qPrintable(requestList()));
        QCOMPARE(QFileInfo(QDir(temp).filePath(damaged)).size(), came);
        QCOMPARE(int(StreamMarks::read(temp, whole).state), int(StreamMarks::State::Whole));

        QVERIFY(dt.add({j.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 3, kWaitMs);
        QCOMPARE(j->resultSafe(), int(DownloadItem::DownloadInterrupted));
        QCOMPARE(int(j->runFailureSafe().kind), int(DownloadItem::RunFailure::Kind::Damaged));
        const QStringList left = QDir(temp).entryList(QDir::Files);
        QVERIFY2(left.contains(whole) && !left.contains(damaged) && left.filter(QStringLiteral(".ytdl")).isEmpty(),
                 qPrintable(left.join(QStringLiteral(", "))));
        QCOMPARE(int(StreamMarks::read(temp, whole).state), int(StreamMarks::State::Whole));
        QCOMPARE(int(StreamMarks::read(temp, damaged).state), int(StreamMarks::State::Unknown));

        QVERIFY(dt.add({j.get()}));
        QTRY_COMPARE_WITH_TIMEOUT(report.count(), 4, kWaitMs);
        QCOMPARE(j->resultSafe(), 0);
        QVERIFY2(fetchesFromTheStart(wholePath) == 1, qPrintable(requestList()));
        QVERIFY2(fetchesFromTheStart(damagedPath) == 2, qPrintable(requestList()));
        const QString out = QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        QStringList streams = RealRuns::streams(out);
        std::sort(streams.begin(), streams.end());
        QCOMPARE(streams, (QStringList{QStringLiteral("audio"), QStringLiteral("video")}));
        QCOMPARE(EngineTestEnv::videoFrames(out), 250);
        QVERIFY2(EngineTestEnv::soundEnd(out) > 9.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QFile::remove(out);
        m_server.removeRoute(wholePath);
        m_server.removeRoute(damagedPath);
    }

    // The merge's, the extraction's or the metadata's ffmpeg ends well after
    // 20 s of a minute, and the downloader then removes or replaces what the
    // step read: the check refuses the output, which stays, the only copy of
    // what came.
    // The next start, with ffmpeg whole again and whatever the page gave
    // of the length, fetches the video again and delivers it whole; the
    // refused file is never delivered.
    void refusedOutputIsNeverDelivered_data()
    {
        QTest::addColumn<QString>("how");         // the step whose output is cut: "merge", "mp3", "metadata"
        QTest::addColumn<int>("pageLength");      // 0: the analysis gave none (a DASH manifest gives none)
        QTest::newRow("merge, no length from the page") << "merge" << 0;
        QTest::newRow("MP3, no length from the page") << "mp3" << 0;
        QTest::newRow("merge, the page's length") << "merge" << 60;
        // A step in place replaced the file it read with its cut copy.
        QTest::newRow("metadata in place, no length from the page") << "metadata" << 0;
    }

    void refusedOutputIsNeverDelivered()
    {
        QFETCH(QString, how);
        QFETCH(int, pageLength);
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        const bool mp3 = how == QLatin1String("mp3");
        const bool inPlace = how == QLatin1String("metadata");
        const QString title = QStringLiteral("Refused ") + QString::fromLatin1(QTest::currentDataTag()).left(12).trimmed();
        auto j = inPlace ? makeJob(title, url(QStringLiteral("/media/v60.mp4")), QStringLiteral("mp4"), QStringLiteral("mp4"))
                         : makeJob(title, url(QStringLiteral("/media/minute.mpd")),
                                   mp3 ? QStringLiteral("1") : QStringLiteral("0"),
                                   mp3 ? QStringLiteral("m4a") : QStringLiteral("mp4"));
        if (mp3) {
            DownloadMedia& m = j->medias.first();
            m.isMusic = true;
            m.forgeMediaForMp3 = true;
            m.tarExt = QStringLiteral("mp3");
        } else if (!inPlace) {
            makeMerge(*j);
        }
        j->mediaDuration = pageLength;
        {
            QVERIFY(cutSteps(20));
            const auto uncut = qScopeGuard(&uncutSteps);
            QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), int(DownloadItem::DownloadInterrupted));
        }
        const DownloadItem::RunFailure failure = j->runFailureSafe();
        QCOMPARE(int(failure.kind), int(DownloadItem::RunFailure::Kind::Cut));
        QVERIFY2(qAbs(failure.endsAt - 20) < 1 && qAbs(failure.length - 60) < 1,
                 qPrintable(QStringLiteral("%1 of %2").arg(failure.endsAt).arg(failure.length)));
        // What came stays: the step removed or replaced what it read.
        const QString temp = j->tempFilePathSafe();
        const QStringList kept = mediaLengths(temp);
        QVERIFY2(kept.filter(QRegularExpression(QStringLiteral(" 20$"))).size() == 1, qPrintable(kept.join(", ")));

        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(j.get(), kWaitMs), 0);
        QCOMPARE(fetchesFromTheStart(QStringLiteral("/media/a60.m4a")), inPlace ? 0 : 1);
        // One fetch (yt-dlp looks at the head of a plain address first).
        QCOMPARE(fetchesFromTheStart(QStringLiteral("/media/v60.mp4")), mp3 ? 0 : inPlace ? 2 : 1);
        const QString out = mp3 ? QDir(m_f.music).filePath(title + QStringLiteral(".mp3"))
                                : QDir(m_f.video).filePath(title + QStringLiteral(".mp4"));
        const QStringList streams = mp3 ? QStringList{QStringLiteral("audio")}
                                    : inPlace ? QStringList{QStringLiteral("video")}
                                              : QStringList{QStringLiteral("video"), QStringLiteral("audio")};
        QCOMPARE(RealRuns::streams(out), streams);
        if (!inPlace)
            QVERIFY2(EngineTestEnv::soundEnd(out) > 59.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        if (!mp3)
            QCOMPARE(EngineTestEnv::videoFrames(out), 1500);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QVERIFY2(!QFileInfo::exists(temp), qPrintable(mediaLengths(temp).join(", ")));
        QFile::remove(out);
    }

    // The program ends hard while it checks a merge whose ffmpeg ended well
    // after 20 s of a minute. The next start's own check refuses the kept
    // output: while what the merge read lies beside it (a pack's launcher,
    // which the program does not know as its own, keeps it) it goes and is
    // made again from that; otherwise it is the only copy of what came and
    // is set aside, marked, as the site is asked again. So is a merge's
    // output left alone without its mark (as a hard end between the merge
    // and its check leaves it) that is clearly shorter than the page says.
    // The refused file is never delivered.
    void refusedAtTheNextStart_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<bool>("markLost");
        QTest::addColumn<int>("pageLength");
        QTest::addColumn<bool>("aside");          // else made again from what the merge read
        QTest::newRow("marked to be checked, what it read gone") << false << false << 0 << true;
        QTest::newRow("marked to be checked, what it read beside it") << true << false << 0 << false;
        QTest::newRow("left alone unmarked, the page's length") << false << true << 60 << true;
    }

    void refusedAtTheNextStart()
    {
        QFETCH(bool, pack);
        QFETCH(bool, markLost);
        QFETCH(int, pageLength);
        QFETCH(bool, aside);
        QVERIFY2(g_privateMounts, SmallDisk::refusal().constData());
        if (pack) {
            QFile launcher(EngineTestEnv::launcher(m_f));
            QVERIFY(launcher.open(QIODevice::WriteOnly | QIODevice::Truncate));
            launcher.write("# A pack's own launcher.\n" + DownloaderProgram::launcherScript());
        }
        const auto ours = qScopeGuard([this] {
            EngineTestEnv::useRealDownloader(m_f);
            DownloaderProgram::ensureLauncher();
        });
        QFile hold(QDir(m_control).filePath(QStringLiteral("hold")));
        QVERIFY(hold.open(QIODevice::WriteOnly));
        hold.write("temp.mp4");
        hold.close();
        QString temp, key;
        {
            QVERIFY(cutSteps(20));
            const auto uncut = qScopeGuard(&uncutSteps);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {kChildFlag, m_root.path(), m_probe, url(QStringLiteral("/media/minute.mpd")),
                         QStringLiteral("merge"), pack ? QStringLiteral("pack") : QString()});
            QVERIFY(child.waitForStarted(Waits::child()));
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(m_control).filePath(QStringLiteral("held"))), kWaitMs);
            temp = QString::fromUtf8(child.readLine()).trimmed();
            key = QString::fromUtf8(child.readLine()).trimmed();
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(Waits::child()));
            QFile::remove(QDir(m_control).filePath(QStringLiteral("hold")));
            QTRY_VERIFY_WITH_TIMEOUT(EngineTestEnv::workingIn(temp).isEmpty(), kWaitMs);
        }
        const QString output = QDir(temp).filePath(QStringLiteral("temp.mp4"));
        const qint64 cut = QFileInfo(output).size();
        const QStringList kept = mediaLengths(temp);
        QVERIFY2(kept.contains(QStringLiteral("temp.mp4 20")) && kept.size() == (pack ? 3 : 1),
                 qPrintable(kept.join(", ")));
        QCOMPARE(StreamMarks::readFinished(temp).name, QStringLiteral("temp.mp4"));
        QCOMPARE(StreamMarks::readFinished(temp).checked, false);
        if (markLost)
            StreamMarks::forgetFinished(temp);

        // What the folder holds when the next start asks for the page, its
        // own check done.
        auto found = std::make_shared<QStringList>();
        auto lock = std::make_shared<QMutex>();
        serveFile(QStringLiteral("/media/minute.mpd"), QDir(m_media).filePath(QStringLiteral("minute.mpd")), 0,
                  [temp, found, lock] {
                      QMutexLocker l(lock.get());
                      if (!found->isEmpty())
                          return;
                      for (const QFileInfo& f : QDir(temp).entryInfoList(QDir::Files))
                          if (f.suffix() != QLatin1String("json"))
                              *found << QStringLiteral("%1 %2").arg(f.fileName()).arg(f.size());
                      *found << QStringLiteral("marked refused: ") + StreamMarks::refusedName(temp);
                  });
        const auto served = qScopeGuard([this] { m_server.removeRoute(QStringLiteral("/media/minute.mpd")); });
        auto next = makeJob(QStringLiteral("holdme"), url(QStringLiteral("/media/minute.mpd")), QStringLiteral("0"),
                            QStringLiteral("mp4"));
        makeMerge(*next);
        next->mediaDuration = pageLength;
        next->tempFilePath = temp;
        next->tempFolderKey = key;
        m_server.clearRequests();
        QCOMPARE(RealRuns::runToEnd(next.get(), kWaitMs), 0);
        const QString seen = [&] {
            QMutexLocker l(lock.get());
            return found->join(QStringLiteral(", "));
        }();
        QStringList expected;
        if (aside)
            expected << QStringLiteral("refused.mp4 %1").arg(cut) << QStringLiteral("marked refused: refused.mp4");
        else
            expected << QStringLiteral("temp.f0.mp4 %1").arg(size(QStringLiteral("v60.mp4")))
                     << QStringLiteral("temp.f1.m4a %1").arg(size(QStringLiteral("a60.m4a")))
                     << QStringLiteral("marked refused: ");
        QCOMPARE(seen, expected.join(QStringLiteral(", ")));
        QCOMPARE(fetchesFromTheStart(QStringLiteral("/media/v60.mp4")), aside ? 1 : 0);
        QCOMPARE(fetchesFromTheStart(QStringLiteral("/media/a60.m4a")), aside ? 1 : 0);
        const QString out = QDir(m_f.video).filePath(QStringLiteral("holdme.mp4"));
        QCOMPARE(RealRuns::streams(out), (QStringList{QStringLiteral("video"), QStringLiteral("audio")}));
        QVERIFY2(EngineTestEnv::soundEnd(out) > 59.8, qPrintable(QString::number(EngineTestEnv::soundEnd(out))));
        QCOMPARE(EngineTestEnv::videoFrames(out), 1500);
        QCOMPARE(EngineTestEnv::decodeErrors(out), QByteArray());
        QVERIFY2(!QFileInfo::exists(temp), qPrintable(mediaLengths(temp).join(", ")));
        QFile::remove(out);
    }
};

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], kChildFlag) == 0)
            return runChild(argc, argv);
    // Before any thread: a thread started earlier would stay outside.
    g_privateMounts = SmallDisk::privateMounts();
    QCoreApplication app(argc, argv);
    TstWhatCameE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_whatcame_e2e.moc"
