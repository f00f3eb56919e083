#pragma once

#include <string>

namespace zav {

// Item lists of the grid's drop-down cells, after the locale's names: a
// tab first (an empty item, so that a cell can be cleared), then the names
// joined by tabs. Days run Monday to Sunday.
extern std::string DayNameList;
extern std::string ShortDayNameList;
extern std::string MonthNameList;
extern std::string ShortMonthNameList;

// Builds the four lists from the current locale and, with a compass
// object, CompassTabList. Run at start-up and when the regional settings change.
void BuildGridNameLists();

} // namespace zav
