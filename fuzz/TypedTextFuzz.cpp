// Text typed into cells or read from files: numbers, times, dates, day and
// month names, compass names and every variable type's text entry. Each
// reader either takes the text or refuses it with the program's own
// error; a value taken shows as a text that is taken again as the same
// value.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "datamodel/CircConvert.h"
#include "datamodel/CircText.h"
#include "datamodel/CompassObj.h"
#include "datamodel/EntryValidation.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/StrToInt.h"

using namespace zav;

namespace {

void Readers(const std::string &text)
{
    const bool checks[] = {IsDateStr(text),      IsTimeStr(text),    IsIntegerStr(text),    IsFloatStr(text),
                           IsAngleStr(text),     IsProportionStr(text), IsPercentageStr(text), IsCompassStr(text),
                           IsDayNameStr(text),   IsMonthNameStr(text), IsDayOfYearStr(text), IsWeekStr(text)};
    (void)checks;
    zav::TextToFloat(text);
    zav::TextToInteger(text);
    zav::StrToTimeValue(text);
    zav::DateStrToValue(text);
    zav::NormalizeTimeStr(text);
    zav::MonthEntryToName(text);
    zav::DayEntryToName(text);
    zav::CompassObj->CompassStrToAngle(text);
    for (auto reader : {&zav::ParseTimeToAngle, &zav::TimeStrToAngle, &zav::StrToShortDate}) {
        try {
            reader(text);
        } catch (const zav::Exception &) {
        }
    }
}

// Every type's entry: a text taken shows again as a text that is taken
// as the same cell.
void Entries(const std::string &text)
{
    zav::TZav2Dat data;
    for (int type = zav::vtAngles; type <= zav::vtSubgroup; ++type) {
        zav::TZavVariable &variable = *data.AddVariable(type, "v");
        try {
            variable.SetAsString(1, text);
        } catch (const zav::Exception &) {
            continue;
        }
        const std::string shown = variable.GetAsString(1);
        variable.SetAsString(2, shown);
        FUZZ_CHECK(variable.GetAsString(2) == shown);
        variable.GetFileText(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    static zav::TZavCompassObj compass;
    zav::CompassObj = &compass;
    const std::string text = zavfuzz::Bytes(data, size);
    try {
        Readers(text);
        Entries(text);
    } catch (const zav::Exception &) {
    }
    return 0;
}
