#pragma once

#include <QColor>

#include <cstdint>

class QWidget;

namespace zav {

// The system's button-face colour as settings store it.
constexpr int32_t clBtnFace = -16777201;

// A stored colour: 0x00BBGGRR for a plain colour; negative values name a
// system colour, which gives an invalid QColor (keep the style's own).
QColor TColorToQColor(int32_t color);

// Gives the widget's background the colour of "ThemeColor" in the root of
// the settings, when the settings exist and the colour is a plain one.
void ApplyThemeColor(QWidget *widget);

} // namespace zav
