/*
 * Decodes a stored colour number and paints a widget's background with it, leaving the widget
 * untouched when no plain colour results.
 */
#include "foundation/ui/ThemeColor.h"

#include "base/Exceptions.h"
#include "foundation/PlxIniFile.h"

#include <QPalette>
#include <QWidget>

namespace zav {

QColor TColorToQColor(int32_t color)
{
    if (color < 0)
        return {};
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void ApplyThemeColor(QWidget *widget)
{
    if (!AppSettings)
        return;
    int32_t stored = clBtnFace;
    try {
        stored = AppSettings->ReadInteger("", "ThemeColor", clBtnFace);
    } catch (const EConvertError &) {
        return; // a damaged value leaves the style's colour
    }
    const QColor colour = TColorToQColor(stored);
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // Without this a child widget would not fill its background with the Window colour.
    widget->setAutoFillBackground(true);
}

} // namespace zav
