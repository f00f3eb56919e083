/*
 * Sorts number formats into general, date, time or date-time, from a built-in id by fixed ranges
 * or from a custom code by one pass over its characters. The pass only collects flags; they are
 * weighed after the loop, because an m can be a month or minutes depending on letters that come
 * later.
 */
#include "platform/spreadsheet/NumberFormat.h"

namespace zav {

TNumberShape BuiltinFormatShape(unsigned id)
{
    if (id >= 14 && id <= 17)
        return TNumberShape::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return TNumberShape::Time;
    if (id == 22)
        return TNumberShape::DateTime;
    return TNumberShape::General;
}

TNumberShape FormatCodeShape(std::string_view code)
{
    bool date = false, time = false, month = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break; // the first section decides
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // An m counts here only when the brackets hold nothing but m, so [mm] is a time while
            // [Magenta] sets no flag.
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 's' || inside[0] == 'S' ||
                                    ((inside[0] == 'm' || inside[0] == 'M') && inside.find_first_not_of("mM") == std::string_view::npos)))
                time = true; // elapsed time: [h], [mm], [ss]
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The next character belongs to this one and is skipped, so \d sets no date flag.
            ++i;
        } else {
            switch (c) {
            case 'y': case 'Y': case 'd': case 'D':
                date = true;
                break;
            case 'h': case 'H': case 's': case 'S':
                time = true;
                break;
            case 'm': case 'M':
                month = true;
                break;
            default:
                break;
            }
        }
    }
    // With h or s present an m adds nothing: "mm:ss" is a time, "mmm" alone a date.
    if (month && !time)
        date = true;
    if (date && time)
        return TNumberShape::DateTime;
    if (date)
        return TNumberShape::Date;
    return time ? TNumberShape::Time : TNumberShape::General;
}

} // namespace zav
