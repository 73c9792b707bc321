#pragma once

// The faces that paint a text in a font: the font's own where it has the
// glyphs, else the fallback fontconfig and the locale choose (a CJK face
// for Chinese, Japanese or Korean).

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

namespace PaintingFaces {

inline QStringList of(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        if (!faces.contains(run.rawFont().familyName()))
            faces << run.rawFont().familyName();
    return faces;
}

}
