#include "function/Youtube/private/Downloader/DownloadCommand.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "shell/ProxySetting.h"
#include "shell/Secrets.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace DownloadCommand {

QString ffmpegProgram()
{
    return QStringLiteral("/usr/bin/ffmpeg");
}

namespace {
QString& ffprobeForTesting()
{
    static QString program;
    return program;
}

QString& downloaderFfmpegFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void setDownloaderFfmpegFolderForTesting(const QString& folder)
{
    downloaderFfmpegFolder() = folder;
}

QString ffprobeProgram()
{
    const QString& replaced = ffprobeForTesting();
    return replaced.isEmpty() ? QDir(ffmpegFolder()).filePath(QStringLiteral("ffprobe")) : replaced;
}

void setFfprobeForTesting(const QString& program)
{
    ffprobeForTesting() = program;
}

QString ffmpegFolder()
{
    return QFileInfo(ffmpegProgram()).absolutePath();
}

QString formatArgument(const DownloadMedia& entry, bool* pair)
{
    const bool two = !entry.attachedFormatID.isEmpty();
    if (pair)
        *pair = two;
    if (!two)
        return entry.formatID;
    if (entry.formatID.isEmpty())
        return QString();      // a second stream alone is no format
    return QStringLiteral("%1+%2").arg(entry.formatID, entry.attachedFormatID);
}

QString subtitleLanguages(const QStringList& subtitles)
{
    return subtitles.join(QLatin1Char(','));
}

int containerGroup(const QString& ext)
{
    const QString e = ext.toLower();
    if (e == QLatin1String("mp4") || e == QLatin1String("m4a"))
        return 1000;
    if (e == QLatin1String("webm"))
        return 2000;
    return 0;
}

bool isPlainExtension(const QString& ext)
{
    if (ext.isEmpty() || ext.size() > 8)
        return false;
    for (const QChar c : ext)
        if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('z'))))
            return false;
    return true;
}

bool isNoMetadataSite(const QString& url)
{
    // The site's pages carry metadata the downloader cannot embed cleanly.
    static const char* const hosts[] = {"bilibili.com/", "b23.tv/"};
    for (const char* h : hosts)
        if (url.contains(QLatin1String(h), Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList factArguments(const QString& token, bool live)
{
    QStringList a{QStringLiteral("--quiet"), QStringLiteral("--progress"), QStringLiteral("--newline"),
                  QStringLiteral("--no-simulate"), QStringLiteral("--progress-template"),
                  QStringLiteral("download:%1 d %(progress.status)s %(progress.downloaded_bytes)s "
                                 "%(progress.total_bytes)s %(progress.total_bytes_estimate)s "
                                 "%(progress.fragment_index)s %(progress.fragment_count)s %(progress.filename)s")
                      .arg(token),
                  QStringLiteral("--progress-template"),
                  QStringLiteral("postprocess:%1 p %(progress.status)s %(progress.postprocessor)s;").arg(token),
                  QStringLiteral("--print"), QStringLiteral("after_move:%1 m %(filepath)s").arg(token)};
    if (live)
        a << QStringLiteral("--downloader-args") << QStringLiteral("ffmpeg:-nostats -progress pipe:1");
    else
        a << QStringLiteral("--abort-on-unavailable-fragments");
    return a;
}

namespace {
QStringList addingSteps(const DownloadItem& job, const DownloadMedia& entry)
{
    const bool gigabytes = entry.fileSize.contains(QLatin1String("GB"));
    const QString tar = entry.tarExt.toLower();
    QStringList steps;
    if (!subtitleLanguages(job.subtitles).isEmpty() && !entry.isMusic && !job.isLiveStream)
        steps << QStringLiteral("EmbedSubtitle");
    if (!isNoMetadataSite(job.url) && !gigabytes)
        steps << QStringLiteral("Metadata");
    if ((tar == QLatin1String("mp4") || tar == QLatin1String("m4a") || tar == QLatin1String("mp3")) && !job.isLiveStream
        && !gigabytes)
        steps << QStringLiteral("EmbedThumbnail");
    return steps;
}

QString condition(const QString& field, const QString& op, const QString& value)
{
    // The value's regular expression stops at a line break, and an argument
    // ends at a NUL: such a value cannot be said.
    if (value.isEmpty() || value.contains(QLatin1Char('\n')) || value.contains(QChar(0)))
        return QString();
    // Quoted, yt-dlp reads "\'" as a quote and "\&" as "&" (a bare one
    // joins two conditions); every other character, a backslash too, as itself.
    QString quoted = value;
    quoted.replace(QLatin1Char('&'), QLatin1String("\\&")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return field + op + QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
} // namespace

QString entryFilter(const QString& id)
{
    return condition(QStringLiteral("id"), QStringLiteral("="), id);
}

const QString kPageEntryFile = QStringLiteral("page-entry.json");

bool fromPageLook(const DownloadItem& job)
{
    return job.playlistIndex > 0 && !job.useFfmpeg
           && (!job.entryAddresses.isEmpty() || !job.entryUrlPattern.isEmpty() || !job.entryUrl.isEmpty());
}

namespace {
// How a run picks the job's video out of its page: by its id, where the
// page lists videos by their own ids; empty for the other ways.
QString idFilter(const DownloadItem& job)
{
    return job.playlistIndex > 0 && !fromPageLook(job) ? entryFilter(job.id) : QString();
}

bool holdsLogin(const DownloadItem& job)
{
    return !Secrets::userInfoOf(job.url).isEmpty();
}
} // namespace

QStringList privateArguments(const DownloadItem& job)
{
    // yt-dlp draws a page's ids from its address, a user and password with
    // it: the filter that names one goes with the address.
    if (fromPageLook(job) || !holdsLogin(job))
        return {};
    QStringList a;
    const QString byId = idFilter(job);
    if (!byId.isEmpty())
        a << QStringLiteral("--match-filters") << byId;
    return a + DownloaderProgram::privateArguments(job.url);
}

QString downloadName(const DownloadMedia& entry)
{
    return QStringLiteral("temp.") + entry.srcExt;
}

Options downloadOptions(const DownloadItem& job, DownloadMedia entry, const QString& credentialsFile,
                        const QString& token, bool keepStepInputs)
{
    Options o;
    bool pair = false;
    const QString format = formatArgument(entry, &pair);
    if (format.isEmpty())
        return o;
    QStringList& a = o.arguments;
    a << QStringLiteral("--ignore-config");
    a += DownloaderProgram::proxyArguments();
    a += DownloaderProgram::credentialArguments(credentialsFile);
    a << QStringLiteral("-i");

    bool ok = false;
    const double height = entry.heightText.toDouble(&ok);
    if (!entry.fullCode.isEmpty() && entry.fullCode != QLatin1String("Auto") && format.contains(QLatin1Char('+'))) {
        // A chosen audio language: the video with that language's stream.
        a << QStringLiteral("-f") << format.section(QLatin1Char('+'), 0, 0) + QLatin1Char('+') + entry.attachedFormatID;
        if (containerGroup(entry.srcExt) != containerGroup(entry.attachedExt)) {
            entry.srcExt = QStringLiteral("mkv");
            entry.tarExt = QStringLiteral("mkv");
            o.containerExt = QStringLiteral("mkv");
        }
    } else if (ok && height >= 1 && !pair && containerGroup(entry.srcExt) == 1000) {
        a << QStringLiteral("--format-sort") << QStringLiteral("+vcodec:avc,+acodec:m4a") << QStringLiteral("-S")
          << QStringLiteral("res:") + entry.heightText;
    } else if (ok && height >= 1 && !pair && isPlainExtension(entry.srcExt)) {
        // The sort above would take MP4 streams into a file named after
        // another container; here the streams must be of the chosen one.
        a << QStringLiteral("-f") << QStringLiteral("bv*[ext=%1]+ba[ext=%1]/b[ext=%1]").arg(entry.srcExt.toLower())
          << QStringLiteral("-S") << QStringLiteral("res:") + entry.heightText;
    } else {
        a << QStringLiteral("-f") << format;
    }

    o.addingSteps = addingSteps(job, entry);
    const QStringList& adding = o.addingSteps;
    if (adding.contains(QLatin1String("Metadata"))) {
        a << QStringLiteral("--embed-metadata") << QStringLiteral("--xattrs");
        // The page's address goes into the file's tags and attributes; a
        // password the user gave with it stays out of the file.
        if (holdsLogin(job))
            a << QStringLiteral("--replace-in-metadata") << QStringLiteral("webpage_url")
              << QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://)[^/?#]*@") << QStringLiteral("\\1");
    }
    if (job.isLiveStream) {
        a << QStringLiteral("--downloader") << QStringLiteral("ffmpeg");
        o.refusal = ffmpegProxyRefusal();
    }
    a += DownloaderProgram::pluginArguments();
    const QString tools = downloaderFfmpegFolder().isEmpty() ? ffmpegFolder() : downloaderFfmpegFolder();
    a << QStringLiteral("--ffmpeg-location") << tools << QStringLiteral("--hls-use-mpegts")
      << QStringLiteral("--no-part") << QStringLiteral("--rm-cache-dir") << QStringLiteral("--retries")
      << QStringLiteral("infinite");
    // Without a launcher that waits while each stream that arrived is read,
    // what a merge or an extraction read stays beside its output, so that
    // the output is judged against each stream it took.
    if (keepStepInputs)
        a << QStringLiteral("--keep-video");
    if (!token.isEmpty())
        a += factArguments(token, job.isLiveStream);
    // Endless retries without a pause would ask a failing server a thousand
    // times a second: wait 1 s, 2 s, 4 s ... up to 30 s between them.
    a << QStringLiteral("--retry-sleep") << QStringLiteral("exp=1:30") << QStringLiteral("--retry-sleep")
      << QStringLiteral("fragment:exp=1:30");
    a << QStringLiteral("--rm-cache-dir");
    // A video of a page comes from its entry, as the analysis listed it or
    // as a fresh look at the page gives it: a filter would be held against
    // every entry of a new load, after a format was chosen for each. A row of a list whose videos have ids of
    // their own is taken by its id wherever the list now has it; one listed
    // without, by its place. "--no-playlist" would not keep such a list
    // from being fetched whole. The options' own names: the launcher passes
    // on only the names yt-dlp defines, not the shortened forms its parser
    // would take.
    const bool look = fromPageLook(job);
    const QString byId = idFilter(job);
    if (look)
        a << QStringLiteral("--load-info-json") << kPageEntryFile;
    else if (!byId.isEmpty()) {
        if (!holdsLogin(job))   // else in the private options file
            a << QStringLiteral("--match-filters") << byId;
    } else if (job.playlistIndex > 0)
        a << QStringLiteral("--playlist-items") << QString::number(job.playlistIndex);
    else
        a << QStringLiteral("--no-playlist");
    if (adding.contains(QLatin1String("EmbedThumbnail")))
        a << QStringLiteral("--embed-thumbnail");
    if (!entry.attachedFormatID.isEmpty())
        a << QStringLiteral("--merge-output-format") << entry.tarExt;
    // The downloader embeds only WebVTT into WebM: it leaves out any other
    // subtitle with a warning and ends well.
    const QString subFormat =
        entry.tarExt.toLower() == QLatin1String("webm") ? QStringLiteral("vtt") : QStringLiteral("srt");
    if (adding.contains(QLatin1String("EmbedSubtitle")))
        a << QStringLiteral("--write-subs") << QStringLiteral("--sub-langs") << subtitleLanguages(job.subtitles)
          << QStringLiteral("--convert-subs") << subFormat << QStringLiteral("--embed-subs");
    if (entry.forgeMediaForMp3)
        a << QStringLiteral("-x") << QStringLiteral("--audio-format") << QStringLiteral("mp3");
    a += DownloaderProgram::cookieArguments();
    a << QStringLiteral("-o") << downloadName(entry);
    // yt-dlp reads no address beside an entry given whole.
    if (!look)
        a += DownloaderProgram::addressArguments(job.url);
    return o;
}

namespace {
const char kLiveUserAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/69.0.3497.38 "
    "Safari/537.36";

// A live recording whose input is given by inputArguments.
QStringList recording(const QStringList& inputArguments, const QString& tarExt)
{
    // Its time comes on its own output, where nothing of the stream's
    // (tags, titles) is written; the statistics on the error stream would
    // stand among them.
    return QStringList{QStringLiteral("-y"), QStringLiteral("-nostats"), QStringLiteral("-progress"),
                       QStringLiteral("pipe:1")}
           + inputArguments
           + QStringList{QStringLiteral("-c"), QStringLiteral("copy"),
                         // Each packet reaches the file at once, so a recording that has
                         // to be broken off keeps everything it received.
                         QStringLiteral("-flush_packets"), QStringLiteral("1"), QStringLiteral("-f"),
                         QStringLiteral("mpegts"), QStringLiteral("file:%1.%2").arg(QStringLiteral("temp"), tarExt)};
}

// A value in a concat list: in single quotes, a quote inside as '\''.
QString listQuoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}
} // namespace

QString liveHeaderBlock()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Accept-Language: en-us,en;q=0.5") + crlf
           + QString(15, QLatin1Char(' ')) + QStringLiteral("Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7") + crlf
           + QString(12, QLatin1Char(' '))
           + QStringLiteral("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8") + crlf
           + QString(8, QLatin1Char(' ')) + QStringLiteral("User-Agent: ") + QLatin1String(kLiveUserAgent)
           + crlf + QString(8, QLatin1Char(' ')) + QStringLiteral("Accept-Encoding: gzip, deflate") + crlf
           + QString(8, QLatin1Char(' ')) + crlf;
}

QStringList ffmpegArguments(const QString& input, const QString& tarExt)
{
    return recording({QStringLiteral("-headers"), liveHeaderBlock(), QStringLiteral("-i"), input}, tarExt);
}

QByteArray ffmpegInputList(const QString& input)
{
    return (QStringLiteral("ffconcat version 1.0\nfile ") + listQuoted(input) + QStringLiteral("\noption user_agent ")
            + listQuoted(QLatin1String(kLiveUserAgent)) + QLatin1Char('\n'))
        .toUtf8();
}

QStringList ffmpegListedArguments(const QString& list, const QString& tarExt)
{
    // The list is a local file: what it names is opened only by the
    // protocols allowed here.
    return recording({QStringLiteral("-f"), QStringLiteral("concat"), QStringLiteral("-safe"), QStringLiteral("0"),
                      QStringLiteral("-protocol_whitelist"), QStringLiteral("file,http,https,tcp,tls,crypto"),
                      QStringLiteral("-i"), list},
                     tarExt);
}

QString ffmpegInput(const DownloadItem& job, const DownloadMedia& entry)
{
    const QString input = entry.streamUrl.isEmpty() ? job.url : entry.streamUrl;
    const QString scheme = QUrl(input).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QString();
    return input;
}

QString ffmpegProxyRefusal()
{
    if (ProxySetting::read().kind != ProxySetting::Socks5)
        return QString();
    return QStringLiteral("ffmpeg cannot reach the web through a SOCKS5 proxy; the live stream is not recorded "
                          "without the proxy");
}

QStringList ffmpegProxyVariables()
{
    const ProxySetting proxy = ProxySetting::read();
    if (proxy.kind != ProxySetting::Http)
        return {};
    const QString address = proxy.address();
    return {QStringLiteral("http_proxy"), address, QStringLiteral("https_proxy"), address};
}

} // namespace DownloadCommand
