/*
 * Turns the ticked items of the analysis model into download jobs. selectedTasks walks every list
 * and item, keeps those isSelected accepts, and has fillTask copy the item's fields and convert
 * each format it can offer into a DownloadMedia. For a format without audio fillTask asks
 * audioPartner which audio-only format to merge with it, and it marks as chosen the format of the
 * item's explicit choice or, when there is none, of FormatChoice::pick. The model is only read.
 */
#include "function/Youtube/private/SelectionToTasks.h"

#include "function/Youtube/Youtube.h"
#include "function/Youtube/private/FormatChoice.h"
#include "shell/Utils.h"

#include <QHash>
#include <QRegularExpression>

namespace SelectionToTasks {

namespace {

// Letters are stripped and the rest read as a whole number: "128k" gives 128, but "44.1kHz" leaves
// "44.1", which fails to parse and gives 0, as does any space or other sign.
qint64 digitsValue(const QString& text)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    QString t = text;
    t.remove(letters);
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : 0;
}

double sizeOf(const Youtube_Structure::Media& m)
{
    bool ok = false;
    const double v = m.filesize.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

int audioPartner(const Youtube_Structure::Media& f, const Youtube_Structure::Item& item)
{
    // No partner is sought when the item has fewer than two formats, when the format is "best", or
    // when it already carries audio.
    if (item.medias.size() < 2 || f.formatId == QLatin1String("best") || f.hasAudio())
        return -1;

    QHash<QString, qint64> weights;
    QString label;
    const QString ext = f.targetExt.toLower();
    // Only mp4 and webm videos give container weights, favouring audio of their own family; ismv
    // gets a label but no weights, and other containers neither.
    if (ext == QLatin1String("mp4")) {
        weights = {{QStringLiteral("m4a"), 2000000}, {QStringLiteral("mp4"), 2000000}, {QStringLiteral("webm"), 1000000}};
        label = QStringLiteral("m4a");
    } else if (ext == QLatin1String("webm")) {
        weights = {{QStringLiteral("m4a"), 1000000}, {QStringLiteral("mp4"), 1000000}, {QStringLiteral("webm"), 2000000}};
        label = QStringLiteral("webm");
    } else if (ext == QLatin1String("ismv")) {
        label = QStringLiteral("ismv");
    }

    // The same rule as FormatChoice::pick: language index 0 never filters, another index keeps
    // only audio in that language.
    const bool byLanguage = item.audioLanIndex > 0 && item.audioLanIndex < item.audioLans.size();
    const QString language = byLanguage ? item.audioLans.at(item.audioLanIndex).language : QString();
    int partner = -1;
    qint64 best = 0;
    for (int i = 0; i < item.medias.size(); ++i) {
        const Youtube_Structure::Media& c = item.medias.at(i);
        if (c.hasVideo() || !c.hasAudio())
            continue;
        if (byLanguage && c.language != language)
            continue;
        if (label == QLatin1String("m4a") && c.acodec == QLatin1String("opus"))
            continue;
        // For an mp4 video and an m4a audio with abr "128k" and asr "44100": 128 + 44100000 +
        // 2000000 = 46100128. The sample rate outweighs the bit rate, and since >= is used, a
        // later candidate wins a tie.
        const qint64 score = digitsValue(c.abr) + digitsValue(c.asr) * 1000 + weights.value(c.ext, 0);
        if (score >= best) {
            best = score;
            partner = i;
        }
    }
    // The fallback ignores language and the opus rule: the first audio-only format in the list.
    if (partner >= 0)
        return partner;
    for (int i = 0; i < item.medias.size(); ++i) {
        const Youtube_Structure::Media& c = item.medias.at(i);
        if (!c.hasVideo() && c.hasAudio())
            return i;
    }
    return -1;
}

void fillTask(const Youtube_Structure::Item& item, DownloadItem& task)
{
    const bool music = Youtube::instance()->isMusicMode();
    // The same rule as FormatChoice::chosen: an explicit choice, else the pick under the current
    // preference.
    const int chosen = item.chosenMediaIndex != -1 ? item.chosenMediaIndex : FormatChoice::pick(item);

    QString title = item.title;
    // The name is cleaned on a copy of the title, with "_" as the replacement.
    task.title = toValidFileName(title, QStringLiteral("_"));
    task.preview = item.preview;
    task.thumbnail = item.thumbnail;
    task.url = item.url;
    task.playlistIndex = item.playlistIndex;
    task.entryUrl = item.entryUrl;
    task.entryUrlPattern = item.entryUrlPattern;
    task.entryAddresses = item.entryAddresses;
    task.entryJson = item.entryJson;
    task.pageEntries = item.pageEntries;
    task.pageEntryAt = item.pageEntryAt;
    task.id = item.id;
    task.mediaDuration = item.duration;
    task.duration = item.duration;
    task.isLiveStream = item.isLive;
    task.useFfmpeg = item.isM3u8;
    task.listFolder = item.listFolder;
    task.accountUser = item.accountUser;
    task.accountPassword = item.accountPassword;
    task.subscribeListId = item.subscribeListId;
    task.subscribeListUrl = item.subscribeListUrl;
    task.subscribeExtractor = item.subscribeExtractor;
    for (const SubLang& s : item.subLangs)
        if (s.checked)
            task.subtitles.append(s.name);

    // Position 0 holds the first format in the item's stored order, which after
    // FormatChoice::prepare is the best-ranked one.
    const bool firstHasAudio = !item.medias.isEmpty() && item.medias.first().hasAudio();
    for (int k = 0; k < item.medias.size(); ++k) {
        const Youtube_Structure::Media& f = item.medias.at(k);
        // The same filter as FormatChoice::pickOrder, so the chosen format is never one that is
        // skipped here.
        if (music ? f.hasVideo() : f.forgeMediaForMp3)
            continue;
        const int p = audioPartner(f, item);
        const Youtube_Structure::Media* partner = p >= 0 ? &item.medias.at(p) : nullptr;

        DownloadMedia m;
        m.streamUrl = f.url;
        m.format = f.targetExt.isEmpty() ? Youtube_Structure::notAvailable() : f.targetExt;
        m.resolution = Youtube_Structure::resolutionText(f.width, f.height);
        m.forgeMediaForMp3 = f.forgeMediaForMp3;
        const double size = sizeOf(f);
        // The size is rendered with six significant digits and then scaled; a missing size reads
        // as 0, stays "0" and is shown as not available.
        const QString sizeText = FormatChoice::sizeText(QString::number(size, 'g', 6));
        m.fileSize = sizeText == QLatin1String("0") ? Youtube_Structure::notAvailable() : sizeText;
        m.isMusic = !f.hasVideo();
        m.videoPartCount = f.videoPartCount;
        m.formatID = f.formatId;
        m.acodec = f.acodec;
        m.widthText = f.width;
        m.heightText = f.height;
        m.isM3u8Native = f.isM3u8Native;
        if (partner) {
            m.attachedFormatID = partner->formatId;
            m.attachedExt = partner->ext;
            // The partner's language name is sent for any index in range, 0 included; otherwise
            // the literal "null" is sent.
            m.fullCode = item.audioLanIndex >= 0 && item.audioLanIndex < item.audioLans.size()
                             ? item.audioLans.at(item.audioLanIndex).name
                             : QStringLiteral("null");
            // For addresses containing "facebook" the found partner's id is replaced by the
            // selector "ba/b".
            if (item.url.contains(QLatin1String("facebook")))
                m.attachedFormatID = QStringLiteral("ba/b");
        } else if (!f.hasAudio() && !f.isM3u8Native && firstHasAudio) {
            m.attachedFormatID = QStringLiteral("ba/b");
        }
        m.srcExt = f.ext;
        m.tarExt = f.targetExt;
        m.videoSizeRatio = 1.0;
        // A 30000000-byte video with a 10000000-byte partner gives 0.75; without a partner, or
        // with a partner of unknown size, it is 1.0, and an unknown video size keeps 1.0.
        if (size > 0)
            m.videoSizeRatio = size / (size + (partner ? sizeOf(*partner) : 0.0));
        task.medias.append(m);
        // Skipped formats make positions in task.medias differ from those in item.medias, so the
        // chosen one is marked by its new position.
        if (k == chosen)
            task.setChosenMediaIndex(task.medias.size() - 1);
    }
}

bool isSelected(const Youtube_Structure::Item& item)
{
    // checkState 2 is the ticked state; an item with no formats, not analysed, or with an error is
    // never a job.
    return item.checkState == 2 && !item.medias.isEmpty() && item.analysed && item.status == YtbNoError;
}

bool anySelected(const Youtube_Structure::Lists* lists)
{
    // An absent model has no selection; the walk stops at the first selected item.
    if (!lists)
        return false;
    for (const Youtube_Structure::List& list : *lists)
        for (const Youtube_Structure::Item& item : list.items)
            if (isSelected(item))
                return true;
    return false;
}

QList<DownloadItem> selectedTasks(const Youtube_Structure::Lists* lists)
{
    QList<DownloadItem> tasks;
    if (!lists)
        return tasks;
    for (const Youtube_Structure::List& list : *lists) {
        for (const Youtube_Structure::Item& item : list.items) {
            if (!isSelected(item))
                continue;
            DownloadItem task;
            fillTask(item, task);
            tasks.append(task);
        }
    }
    return tasks;
}

} // namespace SelectionToTasks
