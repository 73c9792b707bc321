#pragma once

#include <QList>
#include <QSize>
#include <Qt>

class QFontMetrics;
class QLabel;
class QTextLayout;
class QWidget;

// A label or button laid out by its text's advance shows a glyph reaching
// past the advance cut off. Kept here, it is at least as wide as its text's
// ink with a free column each side, and as tall as its line and its ink
// (an underline too) with a free row each side, measured with its font as
// painted; the size follows its font and, after update(), its text.
namespace InkRoom {
// Watches w's font and applies the size now.
void keep(QWidget* w);
// A label whose lines stand against its edges (wrapped, or set against its
// top) keeps the ink past its lines (the interface font's umlauts reach
// above its line box, its descenders below) free as contents margins over
// those the form gave, so its height for a width holds its ink (and one
// that does not wrap its width, as keep() gives); watched and updated as
// keep() does.
void keepLines(QLabel* label);
// Call after changing a kept widget's text.
void update(QWidget* w);
// The size w's current text needs, its frame and margins included.
QSize neededSize(const QWidget* w);
// How far below the baseline the underlines of a laid-out line reach. Each
// face draws its own under its glyphs (a Korean fallback's lies well below
// the interface font's), where the painter puts it: its offset rounded down
// the page, kept inside the face's descent when it lies there.
qreal underlineBottom(const QTextLayout& layout);
// text, elided as mode asks until its ink in fm's font and a free column
// fit width; whole when it fits.
QString elidedToFit(const QFontMetrics& fm, const QString& text, int width, Qt::TextElideMode mode = Qt::ElideRight);
// The same, at its right end, as label paints it.
QString elidedToFit(const QLabel* label, const QString& text, int width);
// label shows text elided to fit its room, and at most designWidth design
// pixels at the interface factor when that is given; elided again whenever
// its font or size changes (a rescale sets them after the text).
void keepElided(QLabel* label, const QString& text, int designWidth = -1);
// A panel placed by its design geometry ("basePos" and base size) whose
// layout holds kept texts: it takes the height (and, when asked, the
// width) its layout needs where that is more than its design size,
// centred on its design place.
void keepPanel(QWidget* panel, Qt::Orientations grows = Qt::Vertical);
// Rows placed by their design geometry one below another in one parent:
// a row takes the height its texts need (its layout's minimum, a label's
// kept minimum) where that is more than its design height, and the rows
// below it move down by as much. The widgets of a row share its top and
// height, so their centred texts share a baseline; a hidden widget takes
// no room.
void keepColumn(const QList<QList<QWidget*>>& rows);
}
