#pragma once

// Finds widgets a window shows smaller than its designer form drew them: a
// minimum size the form gives is a design size, and at the interface factor
// the widget is at least that size times the factor. A form that gives a
// minimum without the matching base size leaves it unscaled (a picture at
// its design size at 2.0, a row kept at its design height).

#include "TextFit.h"

#include <QList>
#include <QString>

class QWidget;

namespace FormSizes {

// The shown widgets under top that the form in uiFile (a path below the
// source tree) sizes and whose minimum is below that size times factor.
QList<TextFit::Finding> unscaled(QWidget* top, const QString& uiFile, double factor);

}
