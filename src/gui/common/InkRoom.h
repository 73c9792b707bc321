#pragma once

class QWidget;

// A label or button laid out by its text's advance shows a glyph reaching
// past the advance cut off. Kept here, it is at least as wide as its text's
// ink with a free column each side, measured with its font as painted;
// the width follows its font and, after update(), its text.
namespace InkRoom {
// Watches w's font and applies the width now.
void keep(QWidget* w);
// Call after changing a kept widget's text.
void update(QWidget* w);
// The width w's current text needs, its frame and margins included.
int neededWidth(const QWidget* w);
}
