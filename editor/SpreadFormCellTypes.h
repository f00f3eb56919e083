#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

class TPlxSpreadDLL;

// Cell types of the spreadsheet windows. Each helper takes the grid first
// and does nothing without one; the single-cell form addresses (col, row),
// the range form the block from (col, row) to (col2, row2); -1 in a
// co-ordinate means every column or row.

// Text cell of at most maxLen characters, scrolling while typed.
void SetCellTypeEdit(TPlxSpreadDLL *grid, int col, int row, std::uint32_t style, int maxLen);
void SetRangeTypeEdit(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                      std::uint32_t style, int maxLen);

// Right-aligned number cell with decimals places (at most 255), -1e306 to 1e306.
void SetCellTypeNumber(TPlxSpreadDLL *grid, int col, int row, int decimals);
void SetRangeTypeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, int decimals);

// Whole number 0 to 2147483647 with the locale's separators (frequency column).
void SetRangeTypeWholeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);

// Drop-down of the strings after an empty first item; editable ones also take typed text.
void SetCellTypeCombo(TPlxSpreadDLL *grid, int col, int row, const std::vector<std::string> &strings,
                      bool editable);
void SetRangeTypeCombo(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                       const std::vector<std::string> &strings, bool editable);

// Number cell 0 to max, the variable's circle (360, 1 or 100).
void SetCellTypeCircular(TPlxSpreadDLL *grid, int col, int row, int decimals, double max);
void SetRangeTypeCircular(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, int decimals,
                          double max);

// Drop-down of the 14 variable type names; item i is type i + 1.
void SetCellTypeVarType(TPlxSpreadDLL *grid, int col, int row);

void SetCellTypeDate(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeDate(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);

// Time of day, with seconds exactly when showSeconds is set.
void SetCellTypeTime(TPlxSpreadDLL *grid, int col, int row, bool showSeconds);
void SetRangeTypeTime(TPlxSpreadDLL *grid, int col, int row, int col2, int row2, bool showSeconds);

// Drop-downs of DayNameList, MonthNameList and CompassTabList.
void SetCellTypeDayOfWeek(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeDayOfWeek(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);
void SetCellTypeMonth(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeMonth(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);
void SetCellTypeCompass(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeCompass(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);

// Whole numbers 1 to 53 and 1 to 366.
void SetCellTypeWeek(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeWeek(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);
void SetCellTypeDayOfYear(TPlxSpreadDLL *grid, int col, int row);
void SetRangeTypeDayOfYear(TPlxSpreadDLL *grid, int col, int row, int col2, int row2);

} // namespace zav
