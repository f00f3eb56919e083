#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// Colours are 0x00RRGGBB; kGridNoColor means "use the grid's default".
using TGridColor = std::uint32_t;
inline constexpr TGridColor kGridNoColor = 0xFFFFFFFFu;

// A block of cells. -1 in a column means every column (whole rows), -1 in a
// row every row (whole columns); both -1 is the whole sheet. A -1 range
// covers the data cells (index 1 and above), never the headers at index 0.
struct TGridRect {
    int Col = -1;
    int Row = -1;
    int Col2 = -1;
    int Row2 = -1;

    static TGridRect Cell(int col, int row) { return {col, row, col, row}; }
    static TGridRect Block(int col, int row, int col2, int row2);

    bool AllCols() const { return Col == -1; }
    bool AllRows() const { return Row == -1; }
    bool IsWholeSheet() const { return AllCols() && AllRows(); }
    bool IsSingleCell() const { return !AllCols() && !AllRows() && Col == Col2 && Row == Row2; }
    bool Contains(int col, int row) const;
    bool Covers(const TGridRect &other) const;
    bool operator==(const TGridRect &) const = default;
};

inline TGridRect TGridRect::Block(int col, int row, int col2, int row2)
{
    TGridRect r;
    if (col != -1 && col2 != -1) {
        r.Col = col < col2 ? col : col2;
        r.Col2 = col < col2 ? col2 : col;
    }
    if (row != -1 && row2 != -1) {
        r.Row = row < row2 ? row : row2;
        r.Row2 = row < row2 ? row2 : row;
    }
    return r;
}

inline bool TGridRect::Contains(int col, int row) const
{
    const bool colIn = AllCols() ? col >= 1 : (col >= Col && col <= Col2);
    const bool rowIn = AllRows() ? row >= 1 : (row >= Row && row <= Row2);
    return colIn && rowIn;
}

inline bool TGridRect::Covers(const TGridRect &o) const
{
    const bool cols = AllCols() || (!o.AllCols() && o.Col >= Col && o.Col2 <= Col2);
    const bool rows = AllRows() || (!o.AllRows() && o.Row >= Row && o.Row2 <= Row2);
    return cols && rows;
}

// Font style bits, as the program's font streams store them.
enum : std::uint8_t {
    kGridFontBold = 1,
    kGridFontItalic = 2,
    kGridFontUnderline = 4,
    kGridFontStrikeOut = 8,
};

// A cell font: empty family and size 0 keep the sheet's font.
struct TGridFont {
    std::string Family;
    int PointSize = 0;
    std::uint8_t Style = 0;
    bool operator==(const TGridFont &) const = default;
};

enum class TGridAlign : std::uint8_t { Default = 0, Left = 1, Right = 2, Centre = 3 };

// Border edges of SetBorderRange; Outline draws only the block's outer edges.
enum : std::uint16_t {
    kGridBorderLeft = 1,
    kGridBorderRight = 2,
    kGridBorderTop = 4,
    kGridBorderBottom = 8,
    kGridBorderOutline = 16,
};

struct TGridBorder {
    std::uint16_t Type = 0;
    std::uint16_t Style = 0;
    TGridColor Color = 0;
    TGridRect Area;     // the block the border was set for (for the outline)
    bool operator==(const TGridBorder &) const = default;

    // Edge bits that apply to one cell of Area.
    std::uint16_t EdgesAt(int col, int row) const;
};

// Separators and names the grid formats and parses with. A new grid takes
// them from the current locale (GridLocaleFromCurrent); a grid may be given
// others.
struct TGridLocaleSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    std::string ShortDateFormat = "MM/dd/yyyy";  // d, M, y letters
    std::string LongTimeFormat = "HH:mm:ss";     // h (12-hour with AP), H, m, s, AP
    char TimeSeparator = ':';
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::vector<std::string> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::vector<std::string> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
    std::vector<std::string> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<std::string> LongMonthNames{"January", "February", "March", "April", "May",
                                            "June", "July", "August", "September",
                                            "October", "November", "December"};
    std::string OkText = "OK";
    std::string CancelText = "Cancel";
};

TGridLocaleSettings GridLocaleFromCurrent();

} // namespace zav
