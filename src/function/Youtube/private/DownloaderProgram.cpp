/*
 * Finds, installs and runs the outside downloader through a Python interpreter and a launcher
 * script, and turns what each run prints into the engine's status codes. The path pieces
 * (engineFolder, launcherPath, pluginFolder, program) feed ensureLauncher, which writes the
 * embedded launcher under a mutex before a run. analysisArguments assembles options from the
 * settings store, the proxy and a CredentialsFile that keeps account data off the command line.
 * DownloaderRun::runProgram spawns the child with environment() in the temporary folder, polls the
 * stop function and collects both outputs; pageRun, playlistRun and videoRun then classify them
 * through the outcome tables. videoRun shares accountRetryCount across runs, and
 * resetAccountRetryCount sets it back to 0.
 */
#include "function/Youtube/private/DownloaderProgram.h"

#include "function/Youtube/Youtube.h"
#include "platform/PrivateRunFolder.h"
#include "platform/ProcessTree.h"
#include "shell/AtomicWrite.h"
#include "shell/ProxySetting.h"
#include "shell/Secrets.h"
#include "shell/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryFile>

// The macro declares and calls an extern function, so it sits at file scope outside the
// namespaces. launcherScript calls this wrapper every time before it opens ":/engine/downloader".
static void initLauncherResource()
{
    Q_INIT_RESOURCE(engine_launcher);
}

namespace DownloaderProgram {

namespace {

// Every call goes through the store singleton; callers treat an empty result as the option being
// unset.
QString setting(const char* key)
{
    return SettingsStore::instance()->value(QLatin1String(key));
}

// Substrings searched in a page run's error text by hasLoginText, where any one match counts. The
// list differs from kVideoLoginTexts only in its first entry: "playlist is private" here, "video
// is private" there.
const char* const kLoginTexts[] = {
    "This playlist is private",
    "Unable to extract user hash",
    "Unable to log",
    "No login info available",
    "ERROR: This video is only available for registered users",
};

const char* const kVideoLoginTexts[] = {
    "This video is private",
    "Unable to extract user hash",
    "Unable to log",
    "No login info available",
    "ERROR: This video is only available for registered users",
};

} // namespace

QString engineFolder()
{
    // cleanPath drops a trailing slash and doubled separators, so the "%1/%2" joins below get
    // exactly one slash: "/opt/eng/" becomes "/opt/eng".
    return QDir::cleanPath(SettingsStore::fromStoredPath(setting("youtube/path")));
}

QString launcherPath()
{
    return QStringLiteral("%1/%2").arg(engineFolder(), QStringLiteral("downloader-dlp/downloader"));
}

QString pluginFolder()
{
    return QStringLiteral("%1/%2").arg(engineFolder(), QStringLiteral("downloader-dlp/"));
}

QString program()
{
    // The bundled interpreter must be a regular file with the executable bit; a directory or a
    // non-executable file there falls back to the system interpreter.
    const QFileInfo bundled(QDir(engineFolder()).filePath(QStringLiteral("python/bin/python3")));
    if (bundled.isFile() && bundled.isExecutable())
        return bundled.absoluteFilePath();
    return QStringLiteral("/usr/bin/python3");
}

QStringList programArguments()
{
    // "-I" is Python's isolated mode: PYTHON* variables and the user site folder are ignored, and
    // neither the script's folder nor the working folder joins sys.path.
    return {QStringLiteral("-I"), launcherPath()};
}

QByteArray launcherScript()
{
    initLauncherResource();
    // A resource that cannot be opened gives an empty array. ensureLauncher reports that as
    // "launcher text missing", and launcherIsOurs answers false.
    QFile f(QStringLiteral(":/engine/downloader"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

namespace {

// Serializes the check and the write in ensureLauncher, so two workers never write the same
// launcher file at once.
QMutex g_launcherLock;

// Whether the file at the launcher's place must be written. Ours (it begins
// with our first line, or is cut within it, or is empty: a write that a full
// disk cut short) is replaced unless it is today's text; a launcher that a
// pack brought is the pack's and stays.
bool launcherNeedsWriting(const QString& path, const QByteArray& script)
{
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return true;
    // Reads one byte more than the script, so a file that holds the script followed by extra text
    // does not compare equal.
    const QByteArray text = f.read(qint64(script.size()) + 1);
    if (text == script)
        return false;
    // firstLine keeps its newline. With script "#!x\nnew" and file "#!x\nold", text starts with
    // firstLine, so the file is rewritten. A cut file "#!" or an empty one is a prefix of
    // firstLine, so it is rewritten too. A pack's launcher with another first line gives false and
    // stays. A script without a newline gives an empty firstLine, which makes every file count as
    // ours.
    const QByteArray firstLine = script.left(script.indexOf('\n') + 1);
    return text.startsWith(firstLine) || firstLine.startsWith(text);
}

} // namespace

bool ensureLauncher(QString* error)
{
    const QString path = launcherPath();
    const QByteArray script = launcherScript();
    // Every worker calls this before its run; one of them writes.
    QMutexLocker locker(&g_launcherLock);
    // The fast path needs a loaded script; an empty one falls through to the failure branch below.
    if (!script.isEmpty() && !launcherNeedsWriting(path, script))
        return true;
    QString why;
    if (script.isEmpty())
        why = QStringLiteral("launcher text missing");
    else if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        why = QStringLiteral("cannot make %1").arg(QFileInfo(path).absolutePath());
    else
        AtomicWrite::writeFile(path, script, &why,
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!why.isEmpty()) {
        qWarning() << "cannot install the downloader launcher:" << why;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool launcherIsOurs()
{
    const QByteArray script = launcherScript();
    QFile f(launcherPath());
    // Short-circuits: an empty script answers false before the file is opened.
    return !script.isEmpty() && f.open(QIODevice::ReadOnly) && f.read(qint64(script.size()) + 1) == script;
}

FolderFault launcherFault()
{
    // A failed install still counts as no fault when a non-empty file is in place, for example an
    // older launcher that could not be replaced.
    if (ensureLauncher())
        return FolderFault::None;
    const QFileInfo launcher(launcherPath());
    if (launcher.isFile() && launcher.size() > 0)
        return FolderFault::None;
    // A folder that could not be made is judged by the one it was to go in.
    QString folder = launcher.absolutePath();
    // Walks up to the nearest existing folder. A non-folder on the way yields Missing, and
    // reaching the root, whose absolutePath is itself, ends the walk. For example, with /a/b/c and
    // /a/b absent and /a present, /a is probed.
    while (!QFileInfo(folder).isDir()) {
        if (QFileInfo::exists(folder))
            return FolderFault::Missing;      // a file stands in its place
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return FolderFault::Missing;
        folder = up;
    }
    return FolderFaults::probe(folder);
}

bool packBroken()
{
    const QDir folder(pluginFolder());
    // Neither yt_dlp/__init__.py nor a yt-dlp file means no pack lies there, so nothing is broken.
    if (!QFileInfo(folder.filePath(QStringLiteral("yt_dlp/__init__.py"))).isFile()
        && !QFileInfo(folder.filePath(QStringLiteral("yt-dlp"))).isFile())
        return false;
    // Without an installed launcher there is nothing to ask, so the pack counts as not broken.
    if (!ensureLauncher())
        return false;
    // The launcher's own judgement, so that the two never disagree; a pack's
    // own launcher that has none answers nothing and counts as whole.
    static const char kAsk[] =
        "import importlib.machinery, importlib.util, sys\n"
        "loader = importlib.machinery.SourceFileLoader('tarnwick_launcher', sys.argv[1])\n"
        "module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))\n"
        "loader.exec_module(module)\n"
        "print(module.use_pack())\n";
    const DownloaderRun::Result r = DownloaderRun::runProgram(
        program(), {QStringLiteral("-I"), QStringLiteral("-c"), QString::fromLatin1(kAsk), launcherPath()});
    // Only the last printed line is judged, so earlier prints do no harm. Splitting an empty
    // output still gives one empty element, so last() is valid. A non-zero exit, such as a
    // launcher lacking use_pack, counts as whole.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    const bool broken = r.exitCode == 0 && lines.last().trimmed() == "broken";
    if (broken)
        qWarning() << "the engine pack in" << pluginFolder() << "does not import; the system's downloader runs instead";
    return broken;
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Debian's interpreter aborts with a foreign PYTHONHOME.
    env.remove(QStringLiteral("PYTHONHOME"));
    // An empty PATH element means the working folder.
    QStringList parts = env.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An unset PATH, or one made only of empty elements, gets a fixed default.
    if (parts.isEmpty())
        parts = QStringList{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
    env.insert(QStringLiteral("PATH"), parts.join(QLatin1Char(':')));
    // The launcher compares its parent with this, to see whether this
    // program ended before it could ask to be told of that end.
    env.insert(QStringLiteral("TARNWICK_PID"), QString::number(QCoreApplication::applicationPid()));
    return env;
}

QProcessEnvironment environment(const QString& page)
{
    QProcessEnvironment env = environment();
    // An empty page gives the plain environment, and nothing is registered with Secrets.
    if (!page.isEmpty()) {
        // What the run prints may hold its login in any form.
        Secrets::rememberLoginOf(page);
        env.insert(QStringLiteral("TARNWICK_PAGE"), page);
    }
    return env;
}

QString workingFolder()
{
    // Also the working folder of every runProgram child.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QStringList proxyArguments()
{
    // With its scheme: a bare host:port would be taken for an HTTP proxy.
    const QString address = ProxySetting::read().address();
    // Without a proxy address no option is added, and the downloader's default connection applies.
    if (address.isEmpty())
        return {};
    return {QStringLiteral("--proxy"), address};
}

QStringList credentialArguments(const QString& credentialsFile)
{
    if (credentialsFile.isEmpty())
        return {};
    // The downloader reads further options from this file, which is how the account and private
    // addresses reach it.
    return {QStringLiteral("--config-locations"), credentialsFile};
}

QStringList pluginArguments()
{
    return {QStringLiteral("--plugin-dirs"), pluginFolder()};
}

QStringList cookieArguments()
{
    const QString cookies = setting("youtube/cookies");
    if (cookies.isEmpty())
        return {};
    return {QStringLiteral("--cookies"), cookies};
}

// This and privateArguments test the same userInfoOf, so for any address exactly one of the two is
// non-empty. An address holding a login never reaches the command line.
QStringList addressArguments(const QString& address)
{
    if (!Secrets::userInfoOf(address).isEmpty())
        return {};
    return {QStringLiteral("--"), address};
}

QStringList privateArguments(const QString& address)
{
    if (Secrets::userInfoOf(address).isEmpty())
        return {};
    return {address};
}

QStringList analysisArguments(RunKind kind, const QString& address, const QString& credentialsFile)
{
    // "--ignore-config" skips the downloader's usual config files, so only these options and the
    // --config-locations file apply. "-i" keeps going past per-entry errors, and "-J" prints one
    // JSON document.
    QStringList a{QStringLiteral("-i"), QStringLiteral("--ignore-config")};
    a += proxyArguments();
    a += credentialArguments(credentialsFile);
    // Only the exact text "false" turns the full list off; an unset or other value keeps it.
    if (kind == PageRun && setting("youtube/downloadFullList") == QLatin1String("false"))
        a << QStringLiteral("--no-playlist");
    a += pluginArguments();
    if (kind != VideoRun)
        a << QStringLiteral("--flat-playlist");
    a << QStringLiteral("-J");
    a += cookieArguments();
    // Added last so that "--" ends the options.
    a += addressArguments(address);
    return a;
}

bool outputUsable(const QByteArray& out)
{
    QByteArray text = out;
    // Removes every CR and LF, not just those at the ends, so "\nnull\n" becomes "null" and is
    // judged unusable.
    text.replace('\r', QByteArray()).replace('\n', QByteArray());
    return !text.isEmpty() && !text.startsWith("null");
}

bool describesMedia(const QJsonObject& top)
{
    // Any one of the four keys is enough.
    for (const char* key : {"id", "url", "formats", "entries"})
        if (top.contains(QLatin1String(key)))
            return true;
    return false;
}

bool analysisOutputUsable(const QByteArray& out)
{
    if (!outputUsable(out))
        return false;
    // Parses the unstripped output; malformed or cut-off JSON gives a null document, whose
    // isObject() is false.
    const QJsonDocument doc = QJsonDocument::fromJson(out);
    return doc.isObject() && describesMedia(doc.object());
}

bool hasLoginText(const QByteArray& err)
{
    for (const char* t : kLoginTexts)
        if (err.contains(t))
            return true;
    return false;
}

bool formatUnavailable(const QByteArray& text)
{
    // Lowering the text makes both wordings match in any case.
    const QByteArray lower = text.toLower();
    return lower.contains("requested format not available") || lower.contains("requested format is not available");
}

int pageOutcome(bool usable, bool built, const QByteArray& err)
{
    // Order matters: the login texts win over "Unsupported URL", and the https hint counts only
    // with unusable output. Usable output that build rejected, with an empty err, gives
    // YtbAnalyseFailed.
    if (usable && built)
        return YtbNoError;
    if (hasLoginText(err))
        return YtbPrivateList;
    if (err.contains("ERROR: Unsupported URL"))
        return YtbUnsupportedUrl;
    if (!usable && err.contains("try replacing \"https:\" with \"http:\""))
        return YtbHttpsFailed;
    return YtbAnalyseFailed;
}

int playlistOutcome(bool stopped, bool usable, const QByteArray& err)
{
    // A stop wins even over usable output.
    if (stopped)
        return YtbCancelled;
    if (usable)
        return YtbNoError;
    if (err.contains("removed by the user"))
        return YtbVideoRemoved;
    if (err.contains("is private"))
        return YtbPrivateVideo;
    return YtbAnalyseFailed;
}

VideoError videoErrorKind(const QByteArray& err)
{
    // Removal is checked before the login texts and the cookie check last, so an error text
    // matching several takes the first.
    if (err.contains("This video has been removed by the user"))
        return VideoRemoved;
    for (const char* t : kVideoLoginTexts)
        if (err.contains(t))
            return VideoNeedsLogin;
    if (err.contains("check_cookie_url"))
        return VideoCookieCheck;
    return VideoOtherError;
}

QAtomicInt& accountRetryCount()
{
    // A function-local static: one counter shared by every thread. 0 and up counts login failures;
    // -1 marks that no account helps.
    static QAtomicInt count(0);
    return count;
}

void resetAccountRetryCount()
{
    accountRetryCount().storeRelease(0);
}

} // namespace DownloaderProgram

// ---------------------------------------------------------------------------

CredentialsFile::CredentialsFile() = default;

CredentialsFile::~CredentialsFile()
{
    // Removes the file from disk before unique_ptr deletes the object.
    if (m_file)
        m_file->remove();
}

QString CredentialsFile::quote(const QString& value)
{
    QString v = value;
    // Ends the quote, adds a double-quoted quote, and reopens it: it's becomes 'it'"'"'s'.
    v.replace(QLatin1Char('\''), QLatin1String("'\"'\"'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

QByteArray CredentialsFile::contents(const QString& user, const QString& password, const QStringList& arguments)
{
    // The declaration makes the downloader read the file as UTF-8 whatever
    // the locale says.
    QString text = QStringLiteral("# coding: utf-8\n");
    // Either value given writes both lines, an empty one as ''. writeWhereNeeded passes both empty
    // unless both are given.
    if (!user.isEmpty() || !password.isEmpty()) {
        text += QStringLiteral("-u ") + quote(user) + QLatin1Char('\n');
        text += QStringLiteral("-p ") + quote(password) + QLatin1Char('\n');
    }
    for (const QString& a : arguments)
        text += quote(a) + QLatin1Char('\n');
    return text.toUtf8();
}

bool CredentialsFile::writeWhereNeeded(const QString& user, const QString& password, const QStringList& arguments)
{
    // A user without a password, or the reverse, counts as no account, and both are dropped. With
    // no arguments either, no file is made and the result is true.
    const bool account = !user.isEmpty() && !password.isEmpty();
    if (!account && arguments.isEmpty())
        return true;
    return write(account ? user : QString(), account ? password : QString(), arguments);
}

bool CredentialsFile::write(const QString& user, const QString& password, const QStringList& arguments)
{
    // Each private argument is registered with Secrets, as environment(page) does for the page
    // address.
    for (const QString& a : arguments)
        Secrets::rememberLoginOf(a);
    // A second write replaces the file: the old one is removed before a new name is made.
    if (m_file)
        m_file->remove();
    m_file.reset();
    // In the program's own user-only folder, which a start empties of what
    // a killed run left there.
    const QString folder = PrivateRunFolder::path();
    if (folder.isEmpty()) {
        qWarning() << "no folder of the user's alone for the account options file";
        return false;
    }
    // QTemporaryFile replaces XXXXXX with unique characters when it opens the file.
    m_file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("tarnwick-account-XXXXXX.conf")));
    // QTemporaryFile makes the file with mode 0600; say so all the same.
    const QByteArray data = contents(user, password, arguments);
    // A failed open, chmod, short write or failed flush removes the file and leaves path() empty.
    if (!m_file->open()
        || !m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || m_file->write(data) != data.size() || !m_file->flush()) {
        qWarning() << "cannot write the account options file";
        m_file->remove();
        m_file.reset();
        return false;
    }
    // Closed so the downloader can read it. The name and the file stay until remove or
    // destruction.
    m_file->close();
    return true;
}

QString CredentialsFile::path() const
{
    // Empty when no file exists, and credentialArguments then adds nothing.
    return m_file ? m_file->fileName() : QString();
}

// ---------------------------------------------------------------------------

DownloaderRun::Result DownloaderRun::runProgram(const QString& prog, const QStringList& arguments,
                                                const StopFn& stop, int waitAfterCloseMs,
                                                const QProcessEnvironment* env)
{
    Result r;
    SpawnedProcess p;
    // A null env means a fresh environment() for this run.
    r.started = p.start(prog, arguments, (env ? *env : DownloaderProgram::environment()).toStringList(),
                        DownloaderProgram::workingFolder());
    // A failed start returns with started false and exitCode still -1.
    if (!r.started) {
        r.errorString = p.errorString();
        r.startError = p.startError();
        return r;
    }
    // Both pipes are drained while waiting, so a child that prints a lot
    // never blocks on a full pipe.
    SpawnedProcess::Watch watch;
    watch.stepMs = kStopPollMs;
    watch.stop = stop;
    // The grace is capped at 250 ms whatever the caller passes: 5000 becomes 250.
    watch.graceMs = qMin(waitAfterCloseMs, 250);
    // Any ending other than the child exiting by itself counts as stopped.
    r.stopped = p.run(watch) != SpawnedProcess::Ending::Itself;
    r.out = p.takeOutput();
    r.err = p.takeError();
    // Checked again after the wait, so a stop raised as the child ended still marks the run
    // stopped.
    if (stop && stop())
        r.stopped = true;
    // A crash reports exitCode -1 and CrashExit; otherwise the child's own code with an empty
    // errorString.
    r.exitCode = p.crashed() ? -1 : p.exitCode();
    r.exitStatus = p.crashed() ? QProcess::CrashExit : QProcess::NormalExit;
    r.errorString = p.crashed() ? QStringLiteral("Process crashed") : QString();
    return r;
}

DownloaderRun::Result DownloaderRun::run(const QStringList& options, const StopFn& stop, int waitAfterCloseMs,
                                         const QProcessEnvironment* env)
{
    // The options follow "-I <launcher>", so the interpreter runs the launcher with them as its
    // arguments.
    return runProgram(DownloaderProgram::program(), DownloaderProgram::programArguments() + options, stop,
                      waitAfterCloseMs, env);
}

int DownloaderRun::pageRun(const QString& url, const QString& user, const QString& password,
                           const StopFn& stop, const std::function<bool(const QByteArray&)>& build)
{
    using namespace DownloaderProgram;
    qDebug() << "-start analyse playlists-";
    CredentialsFile creds;
    // A credentials file that cannot be written fails the analysis before any run.
    if (!creds.writeWhereNeeded(user, password, privateArguments(url)))
        return YtbAnalyseFailed;
    const QStringList args = analysisArguments(PageRun, url, creds.path());
    // The options are logged only when no account was given.
    if (user.isEmpty() && password.isEmpty())
        qDebug() << program() << "ytb lists:" << args;
    // The install result is not checked. A missing interpreter or launcher is only logged, and the
    // run still goes ahead.
    ensureLauncher();
    if (!QFileInfo::exists(program()) || !QFileInfo::exists(launcherPath()))
        qWarning() << "ytb program does not exist.";
    const QProcessEnvironment env = environment(url);
    const Result r = run(args, stop, 5000, &env);
    if (r.exitCode != 0 || !r.started)
        qWarning() << "ytb program went wrong:" << r.exitCode << r.errorString;
    qDebug() << "-playlists analyse finished-";
    // A stop gives YtbAnalyseFailed here, unlike the playlist and video runs, which give
    // YtbCancelled.
    if (r.stopped || (stop && stop()))
        return YtbAnalyseFailed;

    Youtube* engine = Youtube::instance();
    // The last error is cleared on each run. It is set again only when stderr is non-empty and the
    // site setting is neither of the two values.
    engine->setLastError(QString());
    if (!r.err.isEmpty()) {
        qDebug() << "ytb analyse url:" << url;
        qDebug() << "ytb analyse error:" << Secrets::printedWithoutSecrets(r.err);
        qDebug() << "ytb analyse output:" << Secrets::printedWithoutSecrets(r.out);
        const QString site = SettingsStore::instance()->value(QStringLiteral("base/site")).toLower();
        if (site != QLatin1String("qorvdvd") && site != QLatin1String("pelodvd"))
            engine->setLastError(QCoreApplication::translate(
                "AnalyseThread", "Failed to analyze the input video link? Check possible causes and solutions >"));
    }
    const bool usable = outputUsable(r.out);
    // build runs only on usable output; a missing build leaves built false, so the result is never
    // YtbNoError.
    const bool built = usable && build && build(r.out);
    const int error = pageOutcome(usable, built, r.err);
    if (error == YtbNoError)
        qDebug() << "ytb playlists analyse success";
    return error;
}

int DownloaderRun::playlistRun(const QString& url, const QString& user, const QString& password,
                               const StopFn& stop, const std::function<void(const QByteArray&)>& parse)
{
    using namespace DownloaderProgram;
    CredentialsFile creds;
    if (!creds.writeWhereNeeded(user, password, privateArguments(url)))
        return YtbAnalyseFailed;
    const QStringList args = analysisArguments(PlaylistRun, url, creds.path());
    if (user.isEmpty() && password.isEmpty())
        qDebug() << "-start analyse playlist:" << args;
    ensureLauncher();
    const QProcessEnvironment env = environment(url);
    const Result r = run(args, stop, 5000, &env);
    // Checked again after the run, as pageRun does.
    const bool stopped = r.stopped || (stop && stop());
    const bool usable = analysisOutputUsable(r.out);
    // Only the removal case is logged here.
    if (!stopped && !usable && r.err.contains("removed by the user"))
        qDebug() << "ytb analyse error:" << Secrets::printedWithoutSecrets(r.err);
    const int status = playlistOutcome(stopped, usable, r.err);
    if (status == YtbNoError && parse)
        parse(r.out);
    return status;
}

int DownloaderRun::videoRun(const QString& url, QString& user, QString& password, const StopFn& stop,
                            const std::function<void(const QByteArray&)>& parse)
{
    using namespace DownloaderProgram;
    QAtomicInt& retry = accountRetryCount();
    // After more than four login failures across the analysis, the account is fetched before the
    // first run. A count of -1 never passes this test.
    if (retry.loadAcquire() > 4)
        Youtube::instance()->accountInfoFor(url, user, password);
    ensureLauncher();

    // One attempt to start with. A found account adds exactly one more, and that retry has user
    // set, so it cannot add another: at most two runs.
    int attempts = 1;
    int status = YtbAnalyseFailed;
    while (attempts > 0) {
        --attempts;
        const bool account = !user.isEmpty() && !password.isEmpty();
        CredentialsFile creds;
        if (!creds.writeWhereNeeded(user, password, privateArguments(url)))
            return YtbAnalyseFailed;
        const QStringList args = analysisArguments(VideoRun, url, creds.path());
        if (!account)
            qDebug() << "-start analyse item: " << args;
        const QProcessEnvironment env = environment(url);
        const Result r = run(args, stop, 5000, &env);
        if (!r.err.isEmpty()) {
            qDebug() << "ytb item analyse url:" << url;
            qDebug() << "ytb item analyse error:" << Secrets::printedWithoutSecrets(r.err);
            qDebug() << "ytb item analyse output:" << Secrets::printedWithoutSecrets(r.out);
        }
        if (r.stopped || (stop && stop()))
            return YtbCancelled;
        if (analysisOutputUsable(r.out)) {
            if (parse)
                parse(r.out);
            qDebug() << "ytb item analyse success";
            return YtbNoError;
        }
        // Unusable output with an empty stderr has no text to classify. With no attempts left, the
        // loop ends with YtbAnalyseFailed.
        if (r.err.isEmpty()) {
            status = YtbAnalyseFailed;
            continue;               // one attempt used; repeat while any remain
        }
        qWarning() << "ytb analyse error:" << Secrets::printedWithoutSecrets(r.err);
        switch (videoErrorKind(r.err)) {
        case VideoRemoved:
            return YtbVideoRemoved;
        case VideoNeedsLogin: {
            if (user.isEmpty() && password.isEmpty()) {
                // Raise the shared count unless it is known that no account helps.
                int c = retry.loadAcquire();
                // Compare-and-swap loop: adds one unless another run has set -1 meanwhile.
                while (c != -1 && !retry.testAndSetOrdered(c, c + 1))
                    c = retry.loadAcquire();
                if (c != -1) {
                    QString u, p;
                    // The found account goes into the caller's user and password, and the loop
                    // runs once more with it.
                    if (Youtube::instance()->accountInfoFor(url, u, p)) {
                        user = u;
                        password = p;
                        ++attempts;
                        continue;
                    }
                    // An account of another site says nothing about whether
                    // one helps the entries of its own.
                    if (!Youtube::instance()->accountInfo(u, p))
                        retry.storeRelease(-1);
                }
            }
            return YtbPrivateVideo;
        }
        case VideoCookieCheck: {
            int c = retry.loadAcquire();
            // Turns a positive count into -1; a count of 0 or -1 stays as it is.
            while (c > 0 && !retry.testAndSetOrdered(c, -1))
                c = retry.loadAcquire();
            return YtbAuthError;
        }
        case VideoOtherError:
            return YtbAnalyseFailed;
        }
    }
    // Reached only when the attempts run out without a classified error.
    return status;
}
