/*
 * Stores circular data as degrees from 0 to 360, whatever unit the user sees, and converts other
 * variables into that form. Assign runs one conversion and then hands on to the base class;
 * proportions and percentages try ConvertUserUnits first and leave what it declines to
 * ConvertToAngles. Numbers that fit no angle become missing, with one warning per conversion.
 * Grouping rests on GroupWidth and GroupingAsked: FindGroupWidth derives a width from the distinct
 * values, and DetectGrouping adopts it unless a width or an answer already exists.
 */
#include "datamodel/ZavCircular.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/NumberText.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace zav {

namespace {

// Returned for the linear mean and standard deviation, which do not suit angles: the arithmetic
// mean of 350 and 10 degrees is 180, the opposite direction.
constexpr double NotCalculated = -999;

const char *const ProportionWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' are outside the range (0-1) allowed for "
    "proportional circular data. These have been replaced with missing values. Choose Edit|Undo if this is "
    "not acceptable. ";

const char *const PercentageWarning =
    "Error converting data\r\n\r\nSome data in variable '%s' are outside the range (0-100) allowed for "
    "percentage circular data. These have been replaced with missing values. Choose Edit|Undo if this is "
    "not acceptable. ";

// The tolerance is relative to the marker, a few units in the last place of a double, so a marker
// with a trace of rounding error is still recognized.
bool SameMarker(double x, double marker)
{
    return std::fabs(x - marker) <= std::fabs(marker) * 1e-15;
}

} // namespace

TZavCircular::TZavCircular(TZavVarOwner *owner, int32_t capacity, const std::string &name, TZavVarType type)
    : TZavFloat(owner, capacity, name, type)
{
    // The upper limit in the user's units, which ConvertUserUnits checks; the scaled types replace
    // it in their own constructors.
    ValidMax = 360;
}

bool TZavCircular::IsInvalidAngle(double x)
{
    // Markers are let through first, so that cells without a value can be stored by SetDat.
    if (SameMarker(x, MissingValue) || SameMarker(x, EmptyValue) || SameMarker(x, MissingInt) ||
        SameMarker(x, EmptyInt))
        return false;
    // Both 0 and 360 are accepted. Written as a negation, the test also rejects NaN, for which
    // each comparison is false.
    return !(x >= 0 && x <= 360);
}

void TZavCircular::SetDat(int32_t i, double value)
{
    if (IsInvalidAngle(value))
        throw EConvertError(Format("An invalid angle (%g) was encountered in procedure %s", value, "SetDat"));
    TZavFloat::SetDat(i, value);
}

double TZavCircular::GetMean() const
{
    return NotCalculated;
}

double TZavCircular::GetStdDev() const
{
    return NotCalculated;
}

void TZavCircular::SetAsString(int32_t i, const std::string &text)
{
    // Text that is no number, or a number outside 0..360, makes the cell missing instead of
    // raising an error.
    const auto value = TextToFloat(text);
    if (!value || *value < 0 || *value > 360)
        SetMissingValue(i);
    else
        SetDat(i, ToStored(*value));
}

double TZavCircular::GetAsDateTime(int32_t i) const
{
    return AngleToDayFraction(GetDat(i));
}

void TZavCircular::SetAsDateTime(int32_t i, double value)
{
    SetDat(i, TimeToAngle(value));
}

void TZavCircular::SaveToStream(TStream &stream) const
{
    TZavFloat::SaveToStream(stream);
    stream.WriteDouble(GroupWidth);
}

void TZavCircular::LoadFromStream(TStream &stream)
{
    TZavFloat::LoadFromStream(stream);
    // The width follows the base data, in the order SaveToStream writes them; changing one side
    // alone would break reading.
    const double width = stream.ReadDouble();
    // A class is wider than nothing and no wider than the circle.
    if (width != 0 && !(width > 0 && width <= 360))
        throw EReadError();
    GroupWidth = width;
    // A stored width counts as settled. Without one the question stays open, so DetectGrouping may
    // still look at the data.
    GroupingAsked = GroupWidth != 0 ? 1 : 0;
}

int32_t TZavCircular::GetGroupCount()
{
    if (!IsGrouped())
        return 0;
    // Axial data repeat after half a circle: a width of 10 makes 18 classes there and 36
    // otherwise.
    return Round((Axial ? 180.0 : 360.0) / GetGroupWidth());
}

bool TZavCircular::DetectGrouping()
{
    if (IsGrouped() || GroupingAsked)
        return false;
    const double width = FindGroupWidth();
    if (width <= 0)
        return false;
    GroupWidth = width;
    return true;
}

// Returns the smallest gap between distinct values if the other gaps are multiples of it, else 0.
// Values 5, 35, 95 have gaps 30 and 60 and give 30; 0, 30, 75 have gaps 30 and 45 and give 0.
// Since gaps are compared, the classes need not start at 0.
double TZavCircular::FindGroupWidth() const
{
    if (!IsGroupableType(VarType))
        return 0;
    std::vector<double> values;
    for (int32_t i = 1; i <= Count; ++i) {
        if (HoldsNoValue(i))
            continue;
        const double value = GetDat(i);
        // The linear search stays short, because the list is given up as soon as it would exceed
        // GroupDetectMaxValues.
        if (std::find(values.begin(), values.end(), value) != values.end())
            continue;
        if (static_cast<int32_t>(values.size()) == GroupDetectMaxValues)
            return 0;
        values.push_back(value);
    }
    if (values.size() < 2)
        return 0;
    std::sort(values.begin(), values.end());
    double smallest = values[1] - values[0];
    for (std::size_t k = 2; k < values.size(); ++k)
        smallest = std::min(smallest, values[k] - values[k - 1]);
    for (std::size_t k = 1; k < values.size(); ++k)
        if (PosModFloat(values[k] - values[k - 1], smallest) != 0)
            return 0;
    // A regular step below 10 degrees is not reported as grouping.
    return smallest < 10 ? 0 : smallest;
}

bool TZavCircular::MisfitsGroupWidth(double width)
{
    // -1 asks about the variable's own width.
    if (width == -1)
        width = GetGroupWidth();
    if (width == 0 || Count < 2)
        return false;
    for (int32_t i = 1; i < Count; ++i) {
        if (IsMissing(i) || IsMissing(i + 1))
            continue;
        // Differences between neighbouring cases are tested, not the values, so classes centred on
        // 5, 35 and 65 fit a width of 30.
        if (PosModFloat(std::fabs(GetDat(i + 1) - GetDat(i)), width) != 0)
            return true;
    }
    return false;
}

namespace {

// A number as an angle: -180..0 turns once, anything else outside 0..360
// (or a marker) becomes missing.
double NumberAsAngle(double value, bool &lost)
{
    // For example -90 becomes 270, while -200 is left alone and fails the range test below.
    if (value >= -180 && value < 0)
        value += 360;
    if (value == MissingValue || value == InvalidValue || !(value >= 0 && value <= 360)) {
        // A value that was missing already is no loss and causes no warning.
        lost = lost || value != MissingValue;
        return MissingValue;
    }
    return value;
}

} // namespace

bool TZavCircular::ConvertLinearToAngles(const TZavFloat &source)
{
    // One pass over the raw cells: a million cases must not cost a few
    // calls each.
    const int32_t cells = source.GetCapacity();
    Data.SetCount(cells);
    const double *in = source.Data.Data();
    double *out = Data.Data();
    bool lost = false;
    // A linear variable stores the user's numbers as they are (no scale).
    for (int32_t i = 0; i < source.Count; ++i) {
        const double value = in[i];
        // An empty cell within Count becomes missing, again without counting as lost.
        const bool noValue = value == MissingValue || value == MissingInt || value == EmptyValue;
        out[i] = noValue ? MissingValue : NumberAsAngle(value, lost);
    }
    // The spare cells behind Count are marked empty, as SetCount has sized the array to the
    // source's whole capacity.
    std::fill(out + source.Count, out + cells, EmptyValue);
    Count = source.Count;
    return lost;
}

void TZavCircular::ConvertToAngles(const TZavVariable &source)
{
    const auto *circular = dynamic_cast<const TZavCircular *>(&source);
    const auto type = source.VarType;
    bool lost = false;
    // Circular cells already hold degrees and can be copied raw, except weeks and days of the
    // year, which go through GetAngle below.
    if (circular && type != vtWeekOfYear && type != vtDayOfYear) {
        // No range check is needed on this route, and lost stays false.
        RawCopy(*circular);
    } else if (typeid(source) == typeid(TZavFloat)) {
        // The exact class is compared, because a class derived from TZavFloat may store its cells
        // in another form than the raw pass expects.
        lost = ConvertLinearToAngles(static_cast<const TZavFloat &>(source));
    } else {
        StartConversion(source);
        for (int32_t i = 1; i <= source.Count; ++i) {
            if (CopyMissing(source, i))
                continue;
            // The number is fitted first, since SetDat throws on an angle out of range and would
            // end the whole conversion.
            SetDat(i, NumberAsAngle(circular ? circular->GetAngle(i) : source.GetAsFloat(i), lost));
        }
        Count = source.Count;
    }
    if (circular && IsGroupableType(VarType)) {
        GroupWidth = circular->GroupWidth;
        GroupingAsked = circular->GroupingAsked;
    }
    if (lost)
        WarnConversion(CircularRangeWarning, source);
}

bool TZavCircular::ConvertUserUnits(const TZavVariable &source, const char *warning)
{
    const auto type = source.VarType;
    // Returning false before StartConversion leaves this variable untouched for the next
    // conversion.
    if (type != vtLinear && type != vtLabel && type != vtSubgroup)
        return false;
    StartConversion(source);
    bool lost = false;
    for (int32_t i = 1; i <= source.Count; ++i) {
        if (CopyMissing(source, i))
            continue;
        const double value = source.GetAsFloat(i);
        // The limits are in the user's units, before scaling. A negative number is not turned by a
        // full circle here, unlike in NumberAsAngle.
        if (value == MissingValue || value == InvalidValue || !(value >= 0 && value <= ValidMax)) {
            lost = lost || value != MissingValue;
            SetMissingValue(i);
        } else {
            // A proportion of 0.25 times 360 and a percentage of 25 times 3.6 are both stored as
            // 90 degrees.
            SetDat(i, value * Scale);
        }
    }
    Count = source.Count;
    if (lost)
        WarnConversion(warning, source);
    return true;
}

void TZavCircular::Assign(const TZavVariable &source)
{
    ConvertOnce(*this, [&] { ConvertToAngles(source); });
    TZavFloat::Assign(source);
}

TZavAxial::TZavAxial(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavAngles(owner, capacity, name, vtAxial)
{
    // Makes GetGroupCount divide half a circle into classes.
    Axial = 1;
}

TZavCircProport::TZavCircProport(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavAngles(owner, capacity, name, vtCircProport)
{
    Scaled = 1;
    Scale = 360;
    // Set after the base constructor, which has put 360 here.
    ValidMax = 1;
}

void TZavCircProport::Assign(const TZavVariable &source)
{
    // False: not in the user's units, the circular conversion takes it.
    ConvertOnce(*this, [&] { return ConvertUserUnits(source, ProportionWarning); });
    TZavAngles::Assign(source);
}

TZavCircPercent::TZavCircPercent(TZavVarOwner *owner, int32_t capacity, const std::string &name)
    : TZavAngles(owner, capacity, name, vtCircPercent)
{
    Scaled = 1;
    Scale = 3.6;
    ValidMax = 100;
}

void TZavCircPercent::Assign(const TZavVariable &source)
{
    // False: not in the user's units, the circular conversion takes it.
    ConvertOnce(*this, [&] { return ConvertUserUnits(source, PercentageWarning); });
    TZavAngles::Assign(source);
}

} // namespace zav
