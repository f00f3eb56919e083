/*
 * Builds cell type descriptions for the grid and assigns them to one cell or a block. The public
 * functions come mostly in pairs, one for a cell and one for a range; both build the type with the
 * same local builder or factory call and pass it to Apply, so a cell and a block get identical
 * types. Nothing is kept between calls: decimals, limits and the seconds option come from the
 * caller each time.
 */
#include "editor/SpreadFormCellTypes.h"

#include "datamodel/CompassObj.h"
#include "datamodel/ZavVarType.h"
#include "editor/GridNameLists.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <algorithm>

namespace zav {

namespace {

constexpr std::uint32_t AutoScroll = 0x80;
constexpr std::uint32_t NumberStyle = 2;   // right-aligned
constexpr std::uint32_t ListStyle = 0x100000;
constexpr int ComboTextLength = 40;
constexpr int ListAutoSearch = 2;

// One place where a type reaches a cell or a block, so that every helper
// ignores a missing grid the same way.
void Apply(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, const TGridCellType &type)
{
    if (!grid)
        return;
    // Equal corners take the single-cell call. This includes -1, -1, with which the spreadsheet
    // window addresses a whole sheet.
    if (col == col2 && row == row2)
        grid->SetCellType(col, row, type);
    else
        grid->SetCellTypeRange(col, row, col2, row2, type);
}

TGridCellType EditType(std::uint32_t style, int maxLen)
{
    // Automatic scrolling is added to whatever style the caller passes.
    return TGridCellType::Edit(maxLen, style | AutoScroll, 1);
}

TGridCellType NumberType(int decimals, double min, double max)
{
    // Decimals outside 0 to 255 are limited, not refused: -1 becomes 0 and 300 becomes 255.
    TGridCellType type = TGridCellType::Number(std::clamp(decimals, 0, 255), min, max, false);
    type.Style = NumberStyle;
    return type;
}

TGridCellType ComboType(const std::vector<std::string> &strings, bool editable)
{
    std::string items;
    // The tab goes before each string, so the list starts with an empty entry that lets the user
    // clear the cell. "A" and "B" give an empty entry, A and B, which is why the row count is the
    // size plus one, here 3. An empty vector leaves just the empty entry.
    for (const std::string &s : strings)
        items += '\t' + s;
    TGridCellType type = TGridCellType::ComboBox(items, editable,
                                                 static_cast<int>(strings.size()) + 1, ComboTextLength);
    type.Style = editable ? std::uint32_t{kGridComboEditable} : 0u;
    return type;
}

// The drop-downs of fixed lists: picked, never typed.
TGridCellType ListType(const std::string &tabItems, int rows)
{
    TGridCellType type = TGridCellType::ComboBox(tabItems, false, rows, ComboTextLength);
    type.Style = ListStyle;
    type.AutoSearch = ListAutoSearch;
    return type;
}

// A list that takes only whole item texts: any other entry goes to the
// host, which reads it by the variable's own reader (the first day or
// month name that a start matches, a compass point's full name).
TGridCellType WholeEntryList(const std::string &tabItems, int rows)
{
    TGridCellType type = ListType(tabItems, rows);
    // Added to the style ListType has set, so the list style must not be overwritten here.
    type.Style |= kGridComboWholeEntries;
    return type;
}

// Compass points are named by an abbreviation or a full name, never by
// the start of one: "ws" is no point, though only WSW begins with it.
TGridCellType CompassList()
{
    return WholeEntryList(CompassTabList, 17);
}

// Names follow the order of the type codes from vtAngles to vtSubgroup. The first gets no tab, so
// unlike ComboType this list has no empty entry.
TGridCellType VarTypeList()
{
    std::string items;
    for (int code = vtAngles; code <= vtSubgroup; ++code)
        items += (code == vtAngles ? "" : "\t") + std::string(VarTypeNames[static_cast<std::size_t>(code)]);
    // The row count equals the number of names as long as vtAngles is 1; a type added inside the
    // range also needs its name in VarTypeNames.
    return ListType(items, vtSubgroup);
}

TGridCellType DateType()
{
    TGridCellType type = TGridCellType::Date();
    // Replaces the style the factory gave; TimeType does the same.
    type.Style = 0x400044;
    return type;
}

TGridCellType TimeType(bool showSeconds)
{
    TGridCellType type = TGridCellType::Time(showSeconds);
    type.Style = 0x404000;
    return type;
}

} // namespace

void SetCellTypeEdit(TPlxSpreadDLL *grid, int col, int row, std::uint32_t style, int maxLen)
{
    Apply(grid, col, row, col, row, EditType(style, maxLen));
}

void SetRangeTypeEdit(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                      std::uint32_t style, int maxLen)
{
    Apply(grid, col, row, col2, row2, EditType(style, maxLen));
}

void SetCellTypeNumber(TPlxSpreadDLL *grid, int col, int row, int decimals)
{
    // The limits lie just inside the range of a double, about 1.8e308, so ordinary values of
    // either sign are accepted.
    Apply(grid, col, row, col, row, NumberType(decimals, -1e306, 1e306));
}

void SetRangeTypeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, int decimals)
{
    Apply(grid, col, row, col2, row2, NumberType(decimals, -1e306, 1e306));
}

void SetRangeTypeWholeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    // Zero up to the largest signed 32-bit number, without decimals.
    Apply(grid, col, row, col2, row2, NumberType(0, 0, 2147483647.0));
}

void SetCellTypeCombo(TPlxSpreadDLL *grid, int col, int row, const std::vector<std::string> &strings,
                      bool editable)
{
    Apply(grid, col, row, col, row, ComboType(strings, editable));
}

void SetRangeTypeCombo(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                       const std::vector<std::string> &strings, bool editable)
{
    Apply(grid, col, row, col2, row2, ComboType(strings, editable));
}

// The lower limit is fixed at 0 and the caller gives the upper one in the unit of the variable; a
// max of 360 accepts 0 to 360.
void SetCellTypeCircular(TPlxSpreadDLL *grid, int col, int row, int decimals, double max)
{
    Apply(grid, col, row, col, row, NumberType(decimals, 0, max));
}

void SetRangeTypeCircular(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, int decimals,
                          double max)
{
    Apply(grid, col, row, col2, row2, NumberType(decimals, 0, max));
}

void SetCellTypeVarType(TPlxSpreadDLL *grid, int col, int row)
{
    Apply(grid, col, row, col, row, VarTypeList());
}

void SetCellTypeDate(TPlxSpreadDLL *grid, int col, int row)
{
    Apply(grid, col, row, col, row, DateType());
}

void SetRangeTypeDate(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, DateType());
}

void SetCellTypeTime(TPlxSpreadDLL *grid, int col, int row, bool showSeconds)
{
    Apply(grid, col, row, col, row, TimeType(showSeconds));
}

void SetRangeTypeTime(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, bool showSeconds)
{
    Apply(grid, col, row, col2, row2, TimeType(showSeconds));
}

void SetCellTypeDayOfWeek(TPlxSpreadDLL *grid, int col, int row)
{
    // The row count is passed by hand and must be kept in step with the list: 8 for the seven
    // days, 13 for the twelve months below, one more than the names in each case.
    Apply(grid, col, row, col, row, WholeEntryList(DayNameList, 8));
}

void SetRangeTypeDayOfWeek(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, WholeEntryList(DayNameList, 8));
}

void SetCellTypeMonth(TPlxSpreadDLL *grid, int col, int row)
{
    Apply(grid, col, row, col, row, WholeEntryList(MonthNameList, 13));
}

void SetRangeTypeMonth(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, WholeEntryList(MonthNameList, 13));
}

void SetCellTypeCompass(TPlxSpreadDLL *grid, int col, int row)
{
    Apply(grid, col, row, col, row, CompassList());
}

void SetRangeTypeCompass(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, CompassList());
}

void SetCellTypeWeek(TPlxSpreadDLL *grid, int col, int row)
{
    // A year can run into a 53rd week, so 52 would be too low a limit.
    Apply(grid, col, row, col, row, TGridCellType::Integer(1, 53));
}

void SetRangeTypeWeek(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, TGridCellType::Integer(1, 53));
}

void SetCellTypeDayOfYear(TPlxSpreadDLL *grid, int col, int row)
{
    // 366 admits the last day of a leap year; whether a given year has that day is not checked
    // here.
    Apply(grid, col, row, col, row, TGridCellType::Integer(1, 366));
}

void SetRangeTypeDayOfYear(TPlxSpreadDLL *grid, int col, int row, int col2, int row2)
{
    Apply(grid, col, row, col2, row2, TGridCellType::Integer(1, 366));
}

} // namespace zav
