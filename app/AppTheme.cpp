/*
 * Turns an index into a fixed table of page and highlight colours into a QPalette and installs it
 * for the whole application. The index last applied sits in one file-wide integer, which changes
 * only after a range check. A theme supplies just two colours: the button and alternate-row shades
 * are derived from the page colour, and the rest are the same for every theme.
 */
#include "app/AppTheme.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace zav {

namespace {

// Both values are 0xRRGGBB without alpha; QColor's QRgb constructor ignores the alpha byte and
// makes them opaque.
struct TTheme {
    QRgb Page;
    QRgb Highlight;
};

// Page and highlight colours, in the order of ThemeNames.
// Page and highlight colours, in the order of ThemeNames.
constexpr std::array<TTheme, ThemeCount> Themes{{
    {0xD5E4F2, 0x316AC5},
    {0xE3E3EB, 0x6E6E8E},
    {0xE4E8D1, 0x6F8440},
    {0xD4D0C8, 0x0A246A},
    {0xD7E5F6, 0x3D6FB5},
    {0xC9CCD1, 0x3A3A3A},
    {0xE6E9ED, 0x5E6C80},
    {0xCFDDEE, 0x2A5F9E},
    {0xE9EDF1, 0x56657A},
    {0xB4B4B4, 0x262626},
    {0xECE9D8, 0x316AC5},
    {0xF0EFE7, 0x3169C6},
}};

int g_current = 0;

QPalette paletteOf(const TTheme &theme)
{
    const QColor page(theme.Page);
    QPalette palette;
    palette.setColor(QPalette::Window, page);
    palette.setColor(QPalette::Button, page.lighter(106));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, page.lighter(110));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(theme.Highlight));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFFFFE1));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // These must follow the plain setColor calls: without a group, setColor writes all colour
    // groups, disabled included, and would overwrite the grey.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return palette;
}

} // namespace

int CurrentThemeIndex()
{
    return g_current;
}

void ApplyTheme(int index)
{
    if (index < 0 || index >= ThemeCount)
        return;
    g_current = index;
    QApplication::setPalette(paletteOf(Themes[static_cast<std::size_t>(index)]));
}

QColor ThemePageColor(int index)
{
    if (index < 0 || index >= ThemeCount)
        return QApplication::palette().color(QPalette::Window);
    return QColor(Themes[static_cast<std::size_t>(index)].Page);
}

int32_t QColorToTColor(const QColor &color)
{
    // Red goes into the low byte: 0xD5E4F2 becomes 0x00F2E4D5.
    return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
                                static_cast<uint32_t>(color.blue()) << 16);
}

} // namespace zav
