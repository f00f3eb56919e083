#include "foundation/ui/ThemeColor.h"

#include "foundation/PlxIniFile.h"

#include <QPalette>
#include <QWidget>

namespace zav {

QColor TColorToQColor(int32_t color)
{
    if (color < 0)
        return {};
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

void ApplyThemeColor(QWidget *widget)
{
    if (!AppSettings)
        return;
    const QColor colour = TColorToQColor(AppSettings->ReadInteger("", "ThemeColor", clBtnFace));
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace zav
