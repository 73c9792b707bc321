/*
 * Runs one subtitle listing at a time for a video and reports its end once. analyseSubtitles
 * starts the downloader program under a ChildWatch, with a private options file for its
 * credentials. The watch's finished signal, or a queued failure, reaches onProFinished, which
 * parses the output and emits doFinished with the item, the send flag and the generation it was
 * given. closeProcess posts closePro to the analyser's own thread, which stops the child and
 * reports through the same path. A set m_item marks a listing as not yet reported, and
 * onProFinished clears it, so a second end signal is ignored.
 */
#include "function/Youtube/private/Subtitle/SubtitleAnalyser.h"

#include "function/Youtube/private/DownloaderProgram.h"
#include "platform/ProcessTree.h"
#include "shell/Secrets.h"

#include <QDebug>
#include <QRegularExpression>

SubtitleAnalyser::SubtitleAnalyser(QObject* parent) : QObject(parent)
{
}

SubtitleAnalyser::~SubtitleAnalyser()
{
    m_sendOutput = false;
}

bool SubtitleAnalyser::isRunning() const
{
    return m_item != nullptr || (m_child && m_child->process().running());
}

QStringList SubtitleAnalyser::listArguments(const QString& url, const QString& optionsFile)
{
    QStringList a{QStringLiteral("--ignore-config")};
    a += DownloaderProgram::proxyArguments();
    a += DownloaderProgram::credentialArguments(optionsFile);
    a += DownloaderProgram::pluginArguments();
    a << QStringLiteral("--list-subs");
    a += DownloaderProgram::addressArguments(url);
    return a;
}

bool SubtitleAnalyser::analyseSubtitles(Youtube_Structure::Item* item, const QString& url, quint64 generation)
{
    // A null item or a listing still under way gets false. Every other call returns true, even
    // when the program cannot start, because that failure is reported through doFinished like any
    // other end.
    if (!item || isRunning())
        return false;
    m_item = item;
    m_sendOutput = true;
    m_generation = generation;
    qDebug() << "SubtitleAnalyser start";
    DownloaderProgram::ensureLauncher();
    // Watched from this thread's loop, which must not block on it. The last
    // one may be telling of its end right now (this start can follow from
    // it): it goes from the loop.
    if (m_child) {
        m_child->disconnect(this);
        // The old watch is disconnected so a late finished signal never reaches onProFinished for
        // the new listing. It is released rather than reset, so it is not destroyed while its own
        // signal may still be on the stack.
        m_child.release()->deleteLater();
    }
    m_child = std::make_unique<ChildWatch>();
    m_child->process().setEndWithParent(true);
    connect(m_child.get(), &ChildWatch::finished, this,
            [this](int exitCode, bool crashed) { onProFinished(crashed ? -1 : exitCode); });
    m_options = std::make_unique<CredentialsFile>();
    const bool written =
        m_options->writeWhereNeeded(QString(), QString(), DownloaderProgram::privateArguments(url));
    if (!written
        || !m_child->start(DownloaderProgram::program(),
                           DownloaderProgram::programArguments() + listArguments(url, m_options->path()),
                           DownloaderProgram::environment(url).toStringList(), DownloaderProgram::workingFolder())) {
        qWarning().noquote() << "subtitle listing:" << m_child->process().errorString();
        // Told from the loop, as the end of a listing that ran is.
        QMetaObject::invokeMethod(this, [this] { onProFinished(-1); }, Qt::QueuedConnection);
    }
    return true;
}

void SubtitleAnalyser::closeProcess(bool sendOutput)
{
    m_sendOutput = sendOutput;
    QMetaObject::invokeMethod(this, "closePro", Qt::QueuedConnection);
}

void SubtitleAnalyser::closePro()
{
    if (!m_child || !m_child->process().running())
        return;
    // The end is reported here at once with exit code -1. If the watch's own finished signal still
    // comes, it finds m_item cleared and is ignored.
    m_child->stop(500);
    onProFinished(-1);
}

void SubtitleAnalyser::onProFinished(int exitCode)
{
    if (!m_item)
        return;
    const QByteArray out = m_child ? m_child->process().takeOutput() : QByteArray();
    const QByteArray err = m_child ? m_child->process().takeError() : QByteArray();
    if (!err.isEmpty())
        qWarning() << "subtitle listing:" << Secrets::printedWithoutSecrets(err);
    QStringList languages;
    // Output counts when the exit is clean or anything was printed at all. For example, exit code
    // 1 with a printed table still yields its codes. With sendOutput false the list stays empty.
    if ((exitCode == 0 || !out.isEmpty()) && m_sendOutput)
        languages = parseLanguages(QString::fromUtf8(out));
    m_options.reset();
    // m_item is cleared before the emit. That way, listingEnded, which is connected directly, can
    // hand this analyser the next video from within the emit, unless its child process still runs.
    Youtube_Structure::Item* item = m_item;
    m_item = nullptr;
    emit doFinished(item, m_sendOutput, languages, m_generation);
    qDebug() << "SubtitleAnalyser end";
}

// Built before main, so it outlives the engine whose threads use it.
const QRegularExpression g_headerPattern(QStringLiteral("^\\s*language\\s+(?:name\\s+)?formats\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);

bool SubtitleAnalyser::isHeaderLine(const QString& line)
{
    return g_headerPattern.match(line).hasMatch();
}

QStringList SubtitleAnalyser::parseLanguages(const QString& output)
{
    QString text = output;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = false;
    for (const QString& l : lines)
        if (isHeaderLine(l)) {
            header = true;
            break;
        }
    QStringList codes;
    if (!header)
        return codes;
    bool inSection = false;
    // Only lines after an "Available subtitles" line count; that line may itself start with '[',
    // so it is checked first. Example: "[info] Available subtitles for v:", "Language Name
    // Formats", "en English vtt, srt", "de-DE German vtt" gives ["en", "de-DE"].
    for (const QString& l : lines) {
        if (l.contains(QLatin1String("Available subtitles"), Qt::CaseInsensitive)) {
            inSection = true;
            continue;
        }
        if (!inSection || isHeaderLine(l))
            continue;
        const QString t = l.trimmed();
        if (t.isEmpty())
            continue;
        // Any other report of the downloader ends the table (a page with
        // several videos lists one table each).
        if (t.startsWith(QLatin1Char('['))) {
            inSection = false;
            continue;
        }
        codes.append(t.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0));
    }
    return codes;
}
