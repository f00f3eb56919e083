#pragma once

namespace zav {

class TPlxSpreadDLL;

// The editor's one road from a grid cell back to a stored value.
//
// A cell shows its value rounded to the decimals and the time format of
// its type, so what a cell shows is never read back into the data: values
// travel from the data to the grid and, for what a user typed or pasted
// into a cell, from the cell's raw value to the data. The raw value keeps
// every digit and every second the user entered, whatever the cell shows.

// The value the user entered in (col, row), as a variable of varType
// takes it through SetAsVariant: times as angles, dates as day numbers,
// the named days, months and compass points as angles, numbers as typed.
// MissingValue for a blank cell or one that holds no value of the type;
// EmptyValue for label and subgroup cells, whose entry is their text.
double EnteredValue(const TPlxSpreadDLL &grid, int col, int row, int varType);

// The position of the item chosen in a drop-down cell (0: the empty
// first item).
int EnteredItem(const TPlxSpreadDLL &grid, int col, int row);

} // namespace zav
