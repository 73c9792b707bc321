#pragma once

// What the download and subtitle tests share: a private engine folder and
// output folders in the settings, the scripted fake downloader installed as
// the launcher (or the real one), and a look for child processes left over.

#include "shell/SettingsStore.h"
#include "Waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace EngineTestEnv {

inline QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("TW_SOURCE_DIR"));
}

inline QString fixture(const QString& relative)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/") + relative);
}

inline void setSetting(const QString& key, const QString& value)
{
    SettingsStore::instance()->setValue(key, value);
}

// The user's cookie file, in the form yt-dlp reads, holding one cookie
// ("session") for 127.0.0.1, and the settings naming it.
inline bool useCookie(const QString& path, const QByteArray& value)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write("# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t2145916800\tsession\t" + value + "\n") < 0)
        return false;
    setSetting(QStringLiteral("youtube/cookies"), path);
    return true;
}

// Engine folder, video and music output folders inside root.
struct Folders
{
    QString engine;
    QString video;
    QString music;
};

inline Folders setUp(const QString& root)
{
    Folders f;
    f.engine = QDir(root).filePath(QStringLiteral("engine"));
    f.video = QDir(root).filePath(QStringLiteral("video"));
    f.music = QDir(root).filePath(QStringLiteral("music"));
    QDir().mkpath(f.engine + QStringLiteral("/downloader-dlp"));
    QDir().mkpath(f.video);
    QDir().mkpath(f.music);
    setSetting(QStringLiteral("youtube/path"), SettingsStore::toStoredPath(f.engine));
    setSetting(QStringLiteral("youtube/download"), SettingsStore::toStoredPath(f.video));
    setSetting(QStringLiteral("youtube/download_music"), SettingsStore::toStoredPath(f.music));
    setSetting(QStringLiteral("proxy/enabled"), QStringLiteral("false"));
    setSetting(QStringLiteral("youtube/cookies"), QString());
    return f;
}

inline QString launcher(const Folders& f)
{
    return f.engine + QStringLiteral("/downloader-dlp/downloader");
}

// The fake downloader as the launcher, playing script (written beside it).
inline bool installFake(const Folders& f, const QJsonObject& script)
{
    // Replaced in one step: a download already running may start its next
    // run at any moment and must find a launcher, the old or the new.
    QFile fake(fixture(QStringLiteral("fake_downloader.py")));
    if (!fake.open(QIODevice::ReadOnly))
        return false;
    QSaveFile installed(launcher(f));
    if (!installed.open(QIODevice::WriteOnly) || installed.write(fake.readAll()) < 0 || !installed.commit())
        return false;
    const QString scriptPath = f.engine + QStringLiteral("/fake_script.json");
    QFile s(scriptPath);
    if (!s.open(QIODevice::WriteOnly))
        return false;
    s.write(QJsonDocument(script).toJson());
    s.close();
    qputenv("TW_FAKE_SCRIPT", scriptPath.toLocal8Bit());
    qputenv("TW_FAKE_LOG", (f.engine + QStringLiteral("/fake_log.jsonl")).toLocal8Bit());
    return true;
}

// The runs the fake logged, oldest first.
inline QList<QJsonObject> fakeRuns(const Folders& f)
{
    QList<QJsonObject> runs;
    QFile log(f.engine + QStringLiteral("/fake_log.jsonl"));
    if (!log.open(QIODevice::ReadOnly))
        return runs;
    for (const QByteArray& line : log.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            runs.append(QJsonDocument::fromJson(line).object());
    return runs;
}

inline QStringList fakeArgv(const QJsonObject& run)
{
    QStringList a;
    for (const QJsonValue& v : run.value(QStringLiteral("argv")).toArray())
        a.append(v.toString());
    return a;
}

// The real launcher: the program installs it when it is missing.
inline void useRealDownloader(const Folders& f)
{
    QFile::remove(launcher(f));
}

// The real downloader in an engine of its own in root, for a test against
// local servers: no proxy of the machine's environment.
inline Folders setUpRealDownloader(const QString& root)
{
    for (const char* v : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        qunsetenv(v);
    const Folders f = setUp(root);
    useRealDownloader(f);
    return f;
}

// Live processes (not zombies) other than this one whose command line or
// working folder mentions one of markers.
inline QStringList leftoverProcesses(const QStringList& markers)
{
    QStringList found;
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        e.toLongLong(&ok);
        if (!ok || e == self)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(e));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray st = stat.readAll();
        const int close = st.lastIndexOf(')');
        if (close < 0 || st.mid(close + 2, 1) == "Z")
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(e));
        QString cmdline;
        if (cmd.open(QIODevice::ReadOnly))
            cmdline = QString::fromLocal8Bit(cmd.readAll().replace('\0', ' '));
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(e)).symLinkTarget();
        for (const QString& m : markers)
            if (!m.isEmpty() && (cmdline.contains(m) || cwd.startsWith(m))) {
                found.append(e + QLatin1Char(' ') + cmdline);
                break;
            }
    }
    return found;
}

inline bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray st = stat.readAll();
    const int close = st.lastIndexOf(')');
    return close >= 0 && st.mid(close + 2, 1) != "Z";
}

// Quits the child as a desktop's quit does (SIGTERM) and waits up to
// limitMs; one still running then is killed. The time it took, or -1.
inline qint64 quitChild(QProcess& child, int limitMs)
{
    QElapsedTimer took;
    took.start();
    ::kill(pid_t(child.processId()), SIGTERM);
    if (child.waitForFinished(limitMs))
        return took.elapsed();
    child.kill();
    child.waitForFinished(Waits::child());
    return -1;
}

// ffmpeg run by the test to make media; true when it exited 0.
inline bool ffmpeg(const QStringList& args, const QString& cwd)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(QStringLiteral("/usr/bin/ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                           QStringLiteral("error"), QStringLiteral("-y")} + args);
    if (!p.waitForFinished(Waits::ms(60000)))
        return false;
    if (p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One second of a small H.264 picture, made as "clip.mp4" in folder; its
// bytes, empty when ffmpeg failed.
inline QByteArray secondOfVideo(const QString& folder)
{
    if (!ffmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=15", "-t", "1", "-c:v", "libx264", "-preset",
                 "ultrafast", "-pix_fmt", "yuv420p", "clip.mp4"},
                folder))
        return QByteArray();
    QFile clip(QDir(folder).filePath(QStringLiteral("clip.mp4")));
    return clip.open(QIODevice::ReadOnly) ? clip.readAll() : QByteArray();
}

// ffprobe's streams of a file: codec types in order, the height of the
// first video stream (0 without one), and the duration.
struct Probe
{
    QStringList codecTypes;
    int videoHeight = 0;
    double duration = 0;
    bool ok = false;
};

inline Probe ffprobe(const QString& file)
{
    Probe r;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
             QStringLiteral("-show_streams"), QStringLiteral("-show_format"), file});
    if (!p.waitForFinished(Waits::ms(30000)) || p.exitCode() != 0)
        return r;
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue& s : o.value(QStringLiteral("streams")).toArray()) {
        const QString type = s.toObject().value(QStringLiteral("codec_type")).toString();
        if (type == QLatin1String("video") && r.videoHeight == 0)
            r.videoHeight = s.toObject().value(QStringLiteral("height")).toInt();
        r.codecTypes.append(type);
    }
    r.duration = o.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    r.ok = true;
    return r;
}

// A copy of a media file whose header states twice its length: the
// duration of an mp4's mvhd box (version 0) or of a Matroska segment (an
// eight-byte float, as ffmpeg writes it). Empty when neither is found.
inline QByteArray doubledHeader(QByteArray data)
{
    int at = data.indexOf("mvhd");
    if (at >= 0) {
        at += 4 + 4 + 8 + 4;      // version and flags, two times, the time scale
        qToBigEndian<quint32>(qFromBigEndian<quint32>(data.constData() + at) * 2, data.data() + at);
        return data;
    }
    at = data.indexOf(QByteArray::fromHex("448988"));
    if (at < 0)
        return QByteArray();
    at += 3;
    const quint64 bits = qFromBigEndian<quint64>(data.constData() + at);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    d *= 2;
    quint64 doubled = 0;
    std::memcpy(&doubled, &d, sizeof d);
    qToBigEndian<quint64>(doubled, data.data() + at);
    return data;
}

// 1 MiB of a container's own padding at the end of a file's bytes: an mp4
// `free` box ("free"), or a Matroska Void element after the Segment
// ("void-after") or as its last child ("void-in", the Segment's size grown
// to hold it). Empty when the Segment's size cannot be grown.
inline QByteArray padded(QByteArray data, const QByteArray& how)
{
    constexpr quint32 kBytes = 1024 * 1024;
    QByteArray pad(kBytes, '\0');
    if (how == "free") {
        qToBigEndian<quint32>(kBytes, pad.data());
        pad.replace(4, 4, "free");
        return data + pad;
    }
    // ID, then the size as an eight-byte vint: 0x01 and seven size bytes.
    pad[0] = char(0xEC);
    pad[1] = char(0x01);
    for (int i = 0; i < 7; ++i)
        pad[2 + i] = char(((kBytes - 9) >> (8 * (6 - i))) & 0xFF);
    if (how == "void-in") {
        const int at = data.indexOf(QByteArray::fromHex("18538067"));
        if (at < 0 || quint8(data.at(at + 4)) != 0x01)
            return QByteArray();
        quint64 size = 0;
        for (int i = 0; i < 7; ++i)
            size = (size << 8) | quint8(data.at(at + 5 + i));
        if (size != quint64(data.size() - at - 12))
            return QByteArray();
        size += kBytes;
        for (int i = 0; i < 7; ++i)
            data[at + 5 + i] = char((size >> (8 * (6 - i))) & 0xFF);
    }
    return data + pad;
}

// A DASH manifest of a picture file and a sound file served apart.
inline QByteArray dashManifest(const QString& picture, const QString& sound, int seconds)
{
    return "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
           "mediaPresentationDuration=\"PT" + QByteArray::number(seconds) + "S\" minBufferTime=\"PT2S\" "
           "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period>"
           "<AdaptationSet mimeType=\"video/mp4\"><Representation id=\"0\" codecs=\"avc1.42c00b\" "
           "bandwidth=\"200000\" width=\"160\" height=\"120\"><BaseURL>" + picture.toUtf8()
           + "</BaseURL></Representation></AdaptationSet><AdaptationSet mimeType=\"audio/mp4\"><Representation "
             "id=\"1\" codecs=\"mp4a.40.2\" bandwidth=\"64000\" audioSamplingRate=\"44100\"><BaseURL>"
           + sound.toUtf8() + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n";
}

// Where the last packet of a file's sound ends, in seconds; -1 when it
// cannot be read.
inline double soundEnd(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
             QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time,duration_time"), QStringLiteral("-of"),
             QStringLiteral("csv=p=0"), file});
    if (!p.waitForFinished(Waits::ms(60000)) || p.exitCode() != 0)
        return -1;
    double end = -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> v = line.split(',');
        if (v.size() >= 2)
            end = qMax(end, v.at(0).toDouble() + v.at(1).toDouble());
    }
    return end;
}

// Every packet of the file reads, up to the length its header gives, with
// no word of data that stops early on the way. Reads the whole file.
inline bool readsToTheEnd(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("warning"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration:packet=pts_time,duration_time"), QStringLiteral("-of"),
             QStringLiteral("compact"), file});
    if (!p.waitForFinished(Waits::ms(60000)) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    const QByteArray err = p.readAllStandardError();
    if (err.contains("partial file") || err.contains("ended prematurely"))
        return false;
    double duration = -1, reached = -1;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        double pts = -1, length = 0;
        for (const QByteArray& field : line.split('|')) {
            if (field.startsWith("duration="))
                duration = field.mid(9).toDouble();
            else if (field.startsWith("pts_time="))
                pts = field.mid(9).toDouble();
            else if (field.startsWith("duration_time="))
                length = field.mid(14).toDouble();
        }
        if (line.startsWith("packet|") && pts >= 0)
            reached = qMax(reached, pts + length);
    }
    return duration > 0 && reached > duration - 0.5;
}

// What a full decode of a file complains of (empty: nothing).
inline QByteArray decodeErrors(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffmpeg"), {"-v", "error", "-i", file, "-f", "null", "-"});
    if (!p.waitForFinished(Waits::ms(60000)))
        return "ffmpeg did not end";
    return p.readAllStandardError();
}

// The processes of this user that work in folder (a downloader and what it
// runs), this one aside.
inline QList<qint64> workingIn(const QString& folder)
{
    QList<qint64> found;
    const QString self = QString::number(::getpid());
    for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = e.toLongLong(&ok);
        if (ok && e != self
            && QFileInfo(QStringLiteral("/proc/%1/cwd").arg(e)).symLinkTarget() == QFileInfo(folder).canonicalFilePath())
            found.append(pid);
    }
    return found;
}

// The picture frames of a file, each read (its first video stream's
// packets counted); -1 when it cannot be read.
inline int videoFrames(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
             QStringLiteral("-count_packets"), QStringLiteral("-show_entries"), QStringLiteral("stream=nb_read_packets"),
             QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    if (!p.waitForFinished(Waits::ms(60000)) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const int n = p.readAllStandardOutput().trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Why the real downloader and ffmpeg cannot run here; empty when they can.
inline QString missingRealTools()
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/ffmpeg")) || !QFileInfo::exists(QStringLiteral("/usr/bin/ffprobe")))
        return QStringLiteral("ffmpeg is not installed");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import yt_dlp")});
    if (!p.waitForFinished(Waits::ms(60000)) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("yt-dlp is not installed");
    return QString();
}

} // namespace EngineTestEnv

// Skips the test function where the real downloader and ffmpeg are not on
// this machine.
#define TW_SKIP_WITHOUT_REAL_TOOLS()                                                                                    \
    do {                                                                                                               \
        const QString missing_ = EngineTestEnv::missingRealTools();                                                    \
        if (!missing_.isEmpty())                                                                                       \
            QSKIP(qPrintable(missing_));                                                                               \
    } while (false)
