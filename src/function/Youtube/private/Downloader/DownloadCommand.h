#pragma once

#include "data_structure/DownloadItem/DownloadItem.h"

#include <QString>
#include <QStringList>

// The command lines of a download: the downloader program's options for an
// ordinary job and ffmpeg's for a live recording. Built from the same pieces
// as every other run of the downloader (DownloaderProgram), so the
// interpreter, launcher, environment and shared options are never repeated
// here. Pure functions of the job and the settings.
namespace DownloadCommand {

// Debian's ffmpeg; ffprobe sits beside it.
QString ffmpegProgram();
QString ffprobeProgram();
// Tests: the finished files' check runs this ffprobe (empty: Debian's).
// Set before any download runs.
void setFfprobeForTesting(const QString& program);
// The folder "--ffmpeg-location" names: the one holding ffmpeg and ffprobe.
QString ffmpegFolder();
// Tests: the downloader is told to find ffmpeg and ffprobe in this folder
// (empty: Debian's). Set before any download runs.
void setDownloaderFfmpegFolderForTesting(const QString& folder);

// The chosen entry's format id, or "<id>+<attached id>" for two streams
// (pair then set).
QString formatArgument(const DownloadMedia& entry, bool* pair = nullptr);
// The job's subtitle codes joined with ",".
QString subtitleLanguages(const QStringList& subtitles);
// Mp4 and m4a share a container, webm has its own, anything else none.
int containerGroup(const QString& ext);
// A file extension of letters and digits only, fit for a format filter.
bool isPlainExtension(const QString& ext);
// True for an address of the site whose pages get no metadata or xattrs.
bool isNoMetadataSite(const QString& url);

// The "--match-filters" value that passes the video whose id is id and no
// other; empty when no filter can say id (empty, or with a line break).
QString entryFilter(const QString& id);

// A video of a page that shares its address with others, which the
// analysis knew by its formats' addresses: it is fetched from its entry as
// the analysis listed it, or as a fresh look at the page gives it where the
// site refuses that (PageLooks), which the run finds in its temp folder
// under this name.
bool fromPageLook(const DownloadItem& job);
extern const QString kPageEntryFile;

struct Options
{
    QStringList arguments;   // the options, "--" and the address last
    // Set when the two streams of a language pair cannot share the chosen
    // container: the job's temp extension becomes this ("mkv").
    QString containerExt;
    // Set when the job cannot keep to the proxy: the run must not start.
    QString refusal;
    // The steps that only add to the file that the options ask for, by the
    // downloader's names: the subtitles "EmbedSubtitle", the title
    // information "Metadata", the cover "EmbedThumbnail".
    QStringList addingSteps;
};

// The file the downloader fetches entry into ("temp.<ext>"); a merge's
// streams and an extraction's output share its stem.
QString downloadName(const DownloadMedia& entry);

// What of the job's options goes into its run's private options file
// (CredentialsFile), not onto the command line every user of the machine
// reads: for a page whose address holds a user and password, the address
// and the filter that picks the job's video by an id yt-dlp drew from it.
QStringList privateArguments(const DownloadItem& job);

// The downloader options of one job, without the interpreter's own
// arguments: all but privateArguments. entry is the chosen entry (a copy; it
// may be changed to the merge container). credentialsFile is the private
// options file holding the account and privateArguments, empty without
// either. token: the run's facts are asked for, each line beginning with it
// (factArguments); keepStepInputs: what a merge or an extraction read stays
// beside its output. Empty arguments when the entry has no format.
Options downloadOptions(const DownloadItem& job, DownloadMedia entry, const QString& credentialsFile,
                        const QString& token = QString(), bool keepStepInputs = true);

// The downloader quiet, and on lines of their own that begin with token
// (no title reaches its output; a line break in one forges nothing): each
// transfer's state ("<token> d <status> <bytes> <total> <estimate>
// <fragment> <fragments> <file>", "NA" where unknown), each step ("<token>
// p <status> <step>;", written on the error stream without a line end),
// and the file a video ended in ("<token> m <path>"). A fragment that
// cannot be had ends the run, but for a live stream, whose recording goes
// on past a gap; ffmpeg, recording one, tells its time on its own output
// ("out_time_us=").
QStringList factArguments(const QString& token, bool live);

// The fixed request headers ffmpeg sends for a live stream.
QString liveHeaderBlock();
// ffmpeg's arguments for a live recording of input into temp.<tarExt>.
QStringList ffmpegArguments(const QString& input, const QString& tarExt);
// An input whose address holds a user and password (ffmpeg logs in with
// them) is not given on the command line, which every user of the machine
// reads: ffmpeg reads it from list, a private file of ffmpegInputList's
// text. The fixed headers are then the user agent alone: a list cannot
// hold a header block.
QStringList ffmpegListedArguments(const QString& list, const QString& tarExt);
QByteArray ffmpegInputList(const QString& input);
// ffmpeg's input: the entry's stream address when set, else the page
// address. Empty when that is not an http(s) address.
QString ffmpegInput(const DownloadItem& job, const DownloadMedia& entry);
// The proxy variables for ffmpeg's environment, when an HTTP proxy is set.
QStringList ffmpegProxyVariables();
// Why ffmpeg may not run under the settings' proxy: its http protocol knows
// no SOCKS and would go straight to the site. Empty when it may.
QString ffmpegProxyRefusal();

} // namespace DownloadCommand
