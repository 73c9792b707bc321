/*
 * Turns titles into file names, scales px numbers in style sheets, clears leftovers of interrupted
 * atomic saves, and runs TransImageAlpha jobs that write a faded copy of an image as a PNG. Name
 * cleaning drops control and direction-control code points, replaces reserved characters, trims
 * white space, and cuts the name to a UTF-8 byte budget on code-point boundaries. The jobs share
 * one mutex-guarded table holding the newest serial per path. Each constructor stamps a new serial
 * into it, and run writes only while its serial is still the newest.
 */
#include "shell/Utils.h"

#include "shell/AtomicWrite.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QHash>
#include <QMutex>
#include <QSaveFile>

#include <cmath>

namespace {

// Also true for the empty string, since the loop then finds no other character, so toValidFileName
// turns an empty name into "_" too.
bool onlyDots(const QString& name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// UTF-8 length of the code point starting at i (a surrogate pair counts as
// one code point of four bytes; a lone surrogate becomes U+FFFD, three).
int utf8Length(const QString& s, int i, int* units)
{
    const QChar c = s.at(i);
    *units = 1;
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return 4;
    }
    const ushort u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    return 3;
}

// Keeps the longest prefix whose UTF-8 size fits maxBytes and stops before the first code point
// that would overflow, so a surrogate pair is never split; e.g. "aéé" (1+2+2 bytes) stays whole at
// 5 and becomes "aé" at 4.
void cutToUtf8Bytes(QString& name, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < name.size()) {
        int units = 1;
        const int len = utf8Length(name, i, &units);
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        i += units;
    }
    name.truncate(i);
}

} // namespace

bool isDirectionControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)
           || c == 0xFEFF;
}

namespace {

// text by code point, without those for which drop is true.
template <typename F>
QString withoutCodePoints(const QString& text, F drop)
{
    QString kept;
    kept.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid pair is tested as one code point and kept or dropped whole; a lone surrogate
        // falls to the else branch and is tested as its own 16-bit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!drop(QChar::surrogateToUcs4(c, text.at(i + 1))))
                kept.append(c).append(text.at(i + 1));
            ++i;
        } else if (!drop(c.unicode())) {
            kept.append(c);
        }
    }
    return kept;
}

} // namespace

QString withoutDirectionControls(const QString& text)
{
    return withoutCodePoints(text, [](uint c) { return isDirectionControl(c); });
}

QString& toValidFileName(QString& name, const QString& replacement)
{
    // Control characters (line breaks, tabs, escapes) are never wanted in a
    // file name and some file managers cannot show them.
    name = withoutCodePoints(name, [](uint c) {
        return QChar::category(c) == QChar::Other_Control || isDirectionControl(c);
    });

    static const char forbidden[] = {'<', '>', '/', '\\', '|', ':', '"', '*', '?'};
    for (const char c : forbidden)
        name.replace(QLatin1Char(c), replacement);

    int start = 0;
    while (start < name.size() && name.at(start).isSpace())
        ++start;
    int end = name.size();
    while (end > start && name.at(end - 1).isSpace())
        --end;
    name = name.mid(start, end - start);

    cutToUtf8Bytes(name, kMaxFileNameBytes);
    // The cut can end inside a run of inner spaces, so trailing spaces are trimmed again; that
    // only shortens the name, so the byte limit still holds.
    while (!name.isEmpty() && name.at(name.size() - 1).isSpace())
        name.chop(1);

    // "", "." and ".." name no file of their own.
    if (onlyDots(name))
        name = QStringLiteral("_");
    return name;
}

QString scaleStyleSheetPx(const QString& styleSheet, float factor)
{
    if (std::fabs(double(factor) - 1.0) < 0.000001)
        return styleSheet;

    // The pattern has no word boundary, so "1.5px" matches only "5px"; copied marks where the last
    // replacement ended, text up to the next match is copied unchanged, and the tail follows the
    // loop.
    static const QRegularExpression pattern(QStringLiteral("(\\d+px)"));
    QString result;
    result.reserve(styleSheet.size());
    int copied = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(styleSheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString number = match.captured(1).chopped(2);
        bool ok = false;
        const qlonglong value = number.toLongLong(&ok);
        result += styleSheet.midRef(copied, match.capturedStart(1) - copied);
        // E.g. 10px at factor 1.25 gives 12.5, truncated to "12px"; the value passes through float
        // on the way.
        const double scaled = ok ? std::trunc(double(float(value) * factor)) : 0.0;
        // Beyond the range of a whole number the conversion is undefined.
        if (ok && std::fabs(scaled) < 9.0e18) {
            result += QStringLiteral("%1px").arg(qlonglong(scaled));
        } else {
            // Digits of another script or a number too long to read: leave it.
            result += match.captured(1);
        }
        copied = match.capturedEnd(1);
    }
    result += styleSheet.midRef(copied);
    return result;
}

namespace {
// The newest job per path; guarded by jobMutex, which also keeps two commits
// of one path apart so that an older one can never land after a newer one.
QMutex jobMutex;
QHash<QString, quint64> newestJob;
quint64 jobCounter = 0;
} // namespace

// The serial is taken at construction rather than in run, so the order of requests, not the order
// the pool starts jobs, decides which write wins.
TransImageAlpha::TransImageAlpha(const QImage& image, const QString& path, int alpha)
    : m_image(image), m_path(path), m_alpha(qBound(0, alpha, 255))
{
    setAutoDelete(true);
    QMutexLocker lock(&jobMutex);
    m_serial = ++jobCounter;
    newestJob.insert(m_path, m_serial);
}

// The painting runs outside the lock so other jobs can proceed; the check is then repeated, since
// a newer request may have come meanwhile, and the lock is kept through save and commit, so saves
// happen one at a time.
void TransImageAlpha::run()
{
    auto superseded = [this] { return newestJob.value(m_path) != m_serial; };
    {
        QMutexLocker lock(&jobMutex);
        if (superseded() || m_image.isNull() || m_path.isEmpty())
            return;
    }
    const QImage image = applyAlpha(m_image, m_alpha);
    QMutexLocker lock(&jobMutex);
    if (superseded())
        return;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !AtomicWrite::commit(file))
        qWarning() << "could not write" << m_path << file.errorString();
}

QImage TransImageAlpha::applyAlpha(const QImage& source, int alpha)
{
    if (source.isNull())
        return QImage();
    QImage image(source.size(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(source.devicePixelRatio());
    QPainter painter(&image);
    // Source mode makes the transparent fill replace the uninitialised pixels of the new image
    // instead of blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), Qt::transparent);
    painter.setOpacity(alpha / 255.0);
    // DestinationOver puts the source under the fully transparent destination, which leaves it
    // drawn with the set opacity.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    painter.drawImage(0, 0, source);
    painter.end();
    return image;
}

int removeSaveLeftovers(const QString& filePath)
{
    const QFileInfo target(filePath);
    const QDir folder = target.absoluteDir();
    if (target.fileName().isEmpty() || !folder.exists())
        return 0;
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QString prefix = target.fileName();
    int removed = 0;
    // The wildcard ? matches any character, so each hit is checked again: exact name first, then a
    // dot and six ASCII letters or digits; a file that cannot be removed is not counted.
    const QStringList names = folder.entryList({prefix + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !suffix.match(name.mid(prefix.size())).hasMatch())
            continue;
        if (QFile::remove(folder.filePath(name))) {
            qInfo() << "removed the leftover of an interrupted save:" << name;
            ++removed;
        }
    }
    return removed;
}
