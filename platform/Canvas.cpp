/*
 * Converts font points to pixels and chains lines through the pen position.
 */
#include "platform/Canvas.h"

#include "base/Rounding.h"

namespace zav {

int TFont::pixelHeight() const
{
    return Round(double(size) * pixelsPerInch / 72.0);
}

void TCanvas::LineTo(int x, int y)
{
    Line(m_penPos, {x, y});
    m_penPos = {x, y};
}

} // namespace zav
