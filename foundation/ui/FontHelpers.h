#pragma once

#include "base/FontDesc.h"

#include <QFont>

#include <string>

namespace zav {

// The style bits of a font (fsBold, fsItalic, fsUnderline, fsStrikeOut).
uint8_t FontStyleByte(const QFont &font);
void SetFontStyleByte(QFont &font, uint8_t style);

// A font as files keep it, and back.
TFontDesc FontToDesc(const QFont &font);
QFont DescToFont(const TFontDesc &desc);

// The settings text of a window's font: name, size in points and style
// byte, comma-separated ("Arial,10,1").
std::string FontToSettingText(const QFont &font);
// Applies such a text; an empty text changes nothing, a size that is no
// number gives 10 and a style that is no number 0.
void ApplyFontSettingText(QFont &font, const std::string &text);

} // namespace zav
