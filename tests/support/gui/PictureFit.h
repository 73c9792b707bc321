#pragma once

// Finds pictures a window does not show as drawn: an icon or a button's
// image (its style sheet's border-image) that reaches past its parents or
// that the painted window shows cut or stretched out of its design
// proportions. The painted
// picture is what differs between the window grabbed with it and without
// it; its ink's bounds are compared with the image's own ink brought to the
// picture's design size at the interface factor.

#include "TextFit.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace PictureFit {

struct Expected
{
    QWidget* widget = nullptr;
    // The picture's size in design pixels.
    QSize design;
    // A text button's image widens with its text: only its height is kept.
    bool widens = false;
};

// The shown pictures among expected that top does not paint whole, at
// their design size times factor.
QList<TextFit::Finding> misdrawn(QWidget* top, const QList<Expected>& expected, double factor);
// The bounds of what differs between two pictures of one place within area:
// what was painted in one and not the other.
QRect paintedInk(const QImage& with, const QImage& without, const QRect& area);

}
