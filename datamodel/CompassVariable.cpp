#include "datamodel/CompassVariable.h"

#include "datamodel/CalendarConversion.h"
#include "datamodel/CompassObj.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"

namespace zav {

namespace {

const char *const CompassWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' could not be converted to valid compass "
    "directions. These have been replaced with missing values. Choose Edit|Undo if this is not acceptable. ";

const TZavCompassObj &Compass()
{
    static const TZavCompassObj defaults;
    return CompassObj ? *CompassObj : defaults;
}

std::optional<double> CompassAngleFromText(const std::string &text)
{
    const double angle = Compass().CompassStrToAngle(text);
    if (angle != MissingValue)
        return angle;
    const auto number = TextToFloat(text);
    if (number && *number >= 0 && *number <= 360)
        return RoundToCompassAngle(*number);
    return std::nullopt;
}

} // namespace

TZavCompass::TZavCompass(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavCircular(owner, capacity, name, vtCompass)
{
    GroupingAsked = 1;
}

std::string TZavCompass::GetAsString(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return Compass().AngleToAbbrev(GetDat(i));
}

std::string TZavCompass::GetCellData(int32_t i) const
{
    if (HoldsNoValue(i))
        return {};
    return std::to_string(Compass().AngleToSortedIndex(GetDat(i)));
}

void TZavCompass::SetAsString(int32_t i, const std::string &text)
{
    SetDat(i, CompassAngleFromText(text).value_or(MissingValue));
}

int32_t TZavCompass::GetAsInteger(int32_t i) const
{
    if (IsMissing(i))
        return MissingInt;
    if (IsEmpty(i))
        return EmptyInt;
    return AngleToCompass(GetDat(i));
}

void TZavCompass::SetAsInteger(int32_t i, int32_t value)
{
    if (value == MissingInt)
        SetMissingValue(i);
    else
        SetDat(i, CompassToAngle(value));
}

std::string TZavCompass::GetFilterText() const
{
    return Compass().AngleToAbbrev(FilterNumber);
}

double TZavCompass::GetGroupWidth()
{
    bool between = false; // NNE, ENE, ...: the even-numbered points
    bool diagonal = false; // NE, SE, SW, NW
    for (int32_t i = 1; i <= Count && !between; ++i) {
        if (HoldsNoValue(i))
            continue;
        const int point = AngleToCompass(GetDat(i));
        between = point % 2 == 0;
        diagonal = diagonal || point % 4 == 3;
    }
    GroupWidth = between ? 22.5 : diagonal ? 45 : 90;
    return GroupWidth;
}

void TZavCompass::ConvertFrom(const TZavVariable &source)
{
    const auto type = source.VarType;
    if (type == vtCompass) {
        RawCopy(dynamic_cast<const TZavFloat &>(source));
        return;
    }
    StartConversion(source);
    const bool lost = ConvertCases(*this, source, [&](int32_t i) -> std::optional<double> {
        if (IsCircularType(type))
            return RoundToCompassAngle(dynamic_cast<const TZavCircular &>(source).GetAngle(i));
        if (IsTextSource(source))
            return CompassAngleFromText(source.GetAsString(i));
        return NumberInRange(source.GetAsFloat(i), 0, 360);
    });
    if (lost)
        ShowConversionWarning(IsTextSource(source) ? CompassWarning : CircularRangeWarning, source.Name);
}

void TZavCompass::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] { ConvertFrom(source); });
    TZavCircular::Assign(source);
}

} // namespace zav
