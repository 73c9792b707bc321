#pragma once

class QWidget;

// The one-widget step shared by the rescaling tree walks of UIBaseData and
// BaseWidget: base size (truncated), "basePos" and "baseIconSize" (half
// up), "baseFontSize" (truncated, at least 1). Only the BaseWidget walk
// honours "baseFontWeight".
namespace WidgetRescale {
void applyDesignProperties(QWidget* w, double factor, bool applyFontWeight);
// Where the base size gives a dimension, a finite maximum the form gives
// there is a design size too (the first walk keeps it in "baseMaximumSize").
// Left unscaled below the scaled minimum, a layout would place the widget
// by the smaller size and it would hang out of its row. Call after the
// minimum is set.
void scaleDesignMaximum(QWidget* w, double factor);
}
