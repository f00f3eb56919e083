/*
 * Turns grid cells into values for the data by variable type. Times, dates and numbers are parsed
 * from the raw value, and the named types go through the position of the chosen item.
 */
#include "editor/CellEntry.h"

#include "base/DateUtils.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CompassObj.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "datamodel/ZavVarType.h"
#include "foundation/StrToInt.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

namespace zav {

namespace {

double TimeAngleOfRaw(const std::string &raw)
{
    const auto time = GridParseRawTime(raw);
    if (!time)
        return MissingValue;
    return TimeToAngle(TimeOfDayFraction(time->Hour, time->Minute, time->Second));
}

double DateOfRaw(const std::string &raw)
{
    const auto date = GridParseRawDate(raw);
    if (!date)
        return MissingValue;
    return EncodeDateParts(static_cast<uint16_t>(date->Year), static_cast<uint16_t>(date->Month),
                           static_cast<uint16_t>(date->Day));
}

} // namespace

int EnteredItem(const TPlxSpreadDLL &grid, int col, int row)
{
    // Text that is no integer counts as 0, the same as the empty first item.
    const auto value = TextToInteger(grid.GetValue(col, row));
    return value ? *value : 0;
}

double EnteredValue(const TPlxSpreadDLL &grid, int col, int row, int varType)
{
    const std::string raw = grid.GetValue(col, row);
    // Only spaces count as blank. The named types need this test because EnteredItem gives 0 for a
    // blank cell, which would otherwise be converted to an angle.
    const bool blank = grid.GetData(col, row).find_first_not_of(' ') == std::string::npos;
    switch (varType) {
    case vtTime: return TimeAngleOfRaw(raw);
    case vtDate: return DateOfRaw(raw);
    case vtDayOfWeek: return blank ? MissingValue : DayOfWeekToAngle(EnteredItem(grid, col, row));
    case vtMonthOfYear: return blank ? MissingValue : MonthToAngle(EnteredItem(grid, col, row));
    case vtCompass:
        // Without a CompassObj there is nothing to turn the position into an angle, so the value
        // is missing.
        return blank || !CompassObj ? MissingValue : CompassObj->SortedIndexToAngle(EnteredItem(grid, col, row));
    case vtLabel:
    case vtSubgroup: return EmptyValue;
    default: {
        const auto number = GridParseDouble(raw);
        return number ? *number : MissingValue;
    }
    }
}

} // namespace zav
