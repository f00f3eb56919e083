#pragma once

#include "datamodel/ZavConsts.h"

#include <QColor>

namespace zav {

// The program's twelve colour themes (ThemeNames): palettes of its own,
// numbered as the preferences dialog lists them. A theme colours every
// window at once through the application palette.
constexpr int ThemeCount = static_cast<int>(ThemeNames.size());

// The theme in use (0, "Office 2003 Blue", until another is applied).
int CurrentThemeIndex();

// Switches the application to a theme; an index outside 0..11 changes
// nothing.
void ApplyTheme(int index);

// The background of pages and windows under a theme ("ThemeColor").
QColor ThemePageColor(int index);

// A colour in the settings' form, 0x00BBGGRR.
int32_t QColorToTColor(const QColor &color);

} // namespace zav
