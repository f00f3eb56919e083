#pragma once

// The drawing half of the graphics constants: point symbols, the frames of
// text boxes, turned text and colour names.

#include "foundation/GraphConsts.h"
#include "platform/Canvas.h"

#include <string>

namespace zav {

// Draws point symbol 0..11 (see SymbolNames) of Size pixels centred on
// Centre and turned by Angle degrees anticlockwise; other numbers draw
// nothing. The pen's width and colour are restored afterwards; its style is
// left clear when pen and brush colours are equal (no outline), else solid.
void DrawSymbol(TCanvas &canvas, TPoint centre, int size, double angle, int symbol);

// Draws the frame of a text box in one of the box styles around outer,
// filled with the current brush, and returns the rectangle the box's
// contents go in (for drop shadows, the shadow's rectangle).
TRect DrawBox(TCanvas &canvas, TPlxBoxStyle style, const TRect &outer);

// Draws text at (x, y) in a copy of the canvas font turned by angle degrees;
// the canvas font is restored afterwards.
void AngledTextOut(TCanvas &canvas, const std::string &text, int x, int y, double angle);

// "clRed" for a named colour, else "$" and eight hex digits.
std::string ColorToString(TColor color);
// The colour name without its "cl" prefix, for colour lists.
std::string ColorToShortName(TColor color);

} // namespace zav
