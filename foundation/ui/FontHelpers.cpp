/*
 * Converts fonts between Qt's object, a plain descriptor and a comma-separated settings text,
 * carrying the four style flags in one byte. Writing goes through the descriptor, while reading a
 * settings text changes an existing font in place.
 */
#include "foundation/ui/FontHelpers.h"

#include <QString>
#include <QStringList>

namespace zav {

uint8_t FontStyleByte(const QFont &font)
{
    return static_cast<uint8_t>((font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                                (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0));
}

void SetFontStyleByte(QFont &font, uint8_t style)
{
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
}

TFontDesc FontToDesc(const QFont &font)
{
    // A font sized in pixels reports a point size of -1, so it is kept as 10 points.
    return {font.family().toStdString(), font.pointSize() > 0 ? font.pointSize() : 10, FontStyleByte(font)};
}

QFont DescToFont(const TFontDesc &desc)
{
    QFont font(QString::fromStdString(desc.Name));
    if (desc.Size > 0)
        font.setPointSize(desc.Size);
    SetFontStyleByte(font, desc.Style);
    return font;
}

std::string FontToSettingText(const QFont &font)
{
    const TFontDesc desc = FontToDesc(font);
    return desc.Name + "," + std::to_string(desc.Size) + "," + std::to_string(desc.Style);
}

void ApplyFontSettingText(QFont &font, const std::string &text)
{
    if (text.empty())
        return;
    const QStringList fields = QString::fromStdString(text).split(QLatin1Char(','));
    // value() gives an empty string for a missing field, so "Arial" alone yields 10 points and no
    // style.
    bool isNumber = false;
    int size = fields.value(1).trimmed().toInt(&isNumber);
    if (!isNumber || size <= 0)
        size = 10;
    int style = fields.value(2).trimmed().toInt(&isNumber);
    // The range check keeps the cast below from wrapping: 257 would otherwise turn into style 1.
    if (!isNumber || style < 0 || style > 255)
        style = 0;
    font.setFamily(fields.value(0));
    font.setPointSize(size);
    SetFontStyleByte(font, static_cast<uint8_t>(style));
}

} // namespace zav
