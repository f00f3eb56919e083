/*
 * Turns the current locale's day and month names into four global tab-separated lists, each
 * replaced whole when the build function runs.
 */
#include "editor/GridNameLists.h"

#include "base/Locale.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"

namespace zav {

std::string DayNameList;
std::string ShortDayNameList;
std::string MonthNameList;
std::string ShortMonthNameList;

namespace {

template <class Names>
std::string TabList(const Names &names)
{
    std::string list;
    // The tab goes before each name, so Mon and Tue give a tab, Mon, a tab, Tue; no names give an
    // empty string.
    for (const std::string &name : names)
        list += '\t' + name;
    return list;
}

} // namespace

void BuildGridNameLists()
{
    DayNameList = TabList(MondayFirstLongDayNames());
    ShortDayNameList = TabList(MondayFirstShortDayNames());
    MonthNameList = TabList(CurrentLocale().LongMonthNames);
    ShortMonthNameList = TabList(CurrentLocale().ShortMonthNames);
    if (CompassObj)
        MakeCompassTabList();
}

} // namespace zav
