#pragma once

#include <QImage>
#include <QRunnable>
#include <QString>

// Makes a title usable as a file name, in place: drops control characters
// and direction controls (isDirectionControl), working by code point,
// replaces each of < > / \ | : " * ? by the replacement (which may be empty
// or longer than one character), trims white space at both ends, cuts the
// name to kMaxFileNameBytes of UTF-8 on a character boundary, and turns a
// name that ends up empty or made only of dots into "_".
QString& toValidFileName(QString& name, const QString& replacement);

// U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069 and U+FEFF:
// in a file name they reorder what is shown ("gnp.exe" read as "exe.png").
// The joiners (emoji sequences, Persian and Indic words) and the tag
// characters (flags) are not among them.
bool isDirectionControl(char32_t c);
// text without the direction controls, taken out by code point so that no
// character above U+FFFF is split.
QString withoutDirectionControls(const QString& text);

// Room for the endings added to a name ("_part1_2", an extension) under the
// 255-byte limit of a file name.
constexpr int kMaxFileNameBytes = 200;

// Multiplies every number written right before "px" by factor, cutting the
// fraction off; a factor within 0.000001 of 1 returns the text unchanged.
QString scaleStyleSheetPx(const QString& styleSheet, float factor);

// Removes what killed atomic saves of filePath left beside it: files named
// "<name>.XXXXXX" (six letters or digits), and nothing else. Returns how many
// were removed. Only safe while no other instance can be saving.
int removeSaveLeftovers(const QString& filePath);

// Writes an image with an opacity as a PNG, as a job for the global thread
// pool (auto-deleted). Jobs for one path may overlap: each writes through a
// QSaveFile, so the file is never half written, and a job whose path a newer
// job also targets gives way, so the file ends as the latest request. A null
// image writes nothing.
class TransImageAlpha : public QRunnable
{
public:
    TransImageAlpha(const QImage& image, const QString& path, int alpha);
    void run() override;

    // An ARGB32 copy of source painted with opacity alpha / 255 over a
    // transparent fill: 255 gives a plain copy, 0 a fully transparent image.
    static QImage applyAlpha(const QImage& source, int alpha);

private:
    QImage m_image;
    QString m_path;
    int m_alpha;
    quint64 m_serial;
};
