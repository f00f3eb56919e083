/*
 * Divides the range of a histogram's second variable into segments, assigns values to them and
 * names them. SegmentFrame first finds the range, MakeSegments turns it and the options into lower
 * bounds, and IndexOf then looks up the segment of a value. IndexOf can itself add a segment for
 * missing values, so SegmentNames has to run after the last lookup or its list comes out one name
 * short.
 */
#include "graphs/GraphBuilderSegments.h"

#include "base/Locale.h"
#include "base/Rounding.h"
#include "datamodel/CircText.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/GraphConsts.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "graphs/GraphBuilderSupport.h"

#include <algorithm>
#include <cmath>

namespace zav {

namespace {

// Ranges need a lower and an upper bound to be named.
constexpr int32_t MinSegments = 2;

// A full circle in equal parts: 7 gives a width of about 51.43 degrees, 7 segments and 8 classes.
TSegmentFrame FixedFrame(int32_t count)
{
    const double width = 360.0 / count;
    return {0, width, 360, count, count + 1, true};
}

std::vector<double> EqualBounds(double start, double width, int32_t count)
{
    std::vector<double> bounds;
    for (int32_t i = 0; i < count; ++i)
        bounds.push_back(start + i * width);
    return bounds;
}

// The entries must not be empty. The frame's start is put in front when it lies below the first
// entry: start 0 with entries 10 and 20 gives 0, 10, 20.
std::vector<double> ManualBounds(const TSegmentFrame &frame, const std::vector<double> &entries)
{
    std::vector<double> bounds;
    if (frame.Start < entries.front())
        bounds.push_back(frame.Start);
    bounds.insert(bounds.end(), entries.begin(), entries.end());
    return bounds;
}

// 0, then 1, 10, 100, ... up to the power of ten that holds the end.
std::vector<double> LogBounds(const TSegmentFrame &frame, const TZavFloat &second)
{
    if (frame.Start < 0)
        ErrorMsg(LogScaleMessage(second.Name), 0, true);
    const double start = 0;
    // Adding just under one half makes Round act as a ceiling that leaves exact powers alone: ends
    // of 500 and 1000 both give 3, 1001 gives 4. The floor of 1e-300 keeps the logarithm finite
    // for an end of 0.
    const int e = Round(std::log10(std::max(frame.End, 1e-300)) + 0.499999);
    const int32_t count = std::max(e, MinSegments);
    std::vector<double> bounds{start};
    for (int32_t i = 1; i < count; ++i)
        bounds.push_back(static_cast<double>(PowerOfTen(i - 1)) + start);
    return bounds;
}

// Bounds as the "0.##" pattern writes them.
std::string BoundText(double bound)
{
    return FloatToGeneralStr(RoundToDecimals(2, bound));
}

} // namespace

int32_t TSegments::IndexOf(double value)
{
    // Zero is tested first, so it gets its own code even where a range or a distinct value would
    // match it.
    if (value == 0.0)
        return ZeroValueGroup;
    if (IsMarkerValue(value)) {
        if (!HasMissing) {
            Bounds.push_back(MissingSegmentBound);
            HasMissing = true;
        }
        // The missing segment is appended last and nothing is added after it, so its index is the
        // last one.
        return Count() - 1;
    }
    int32_t index = 0;
    // The missing segment's bound is no range limit and is left out of the search.
    const int32_t ranges = HasMissing ? Count() - 1 : Count();
    for (int32_t j = 1; j < ranges; ++j) {
        const double bound = Bounds[static_cast<size_t>(j)];
        // With bounds 0, 10, 20 a value of 10 belongs to segment 0 and 10.5 to segment 1. Distinct
        // values 3 and 7 put 7 into segment 1. A value below the first bound stays in segment 0.
        if (Unique ? value >= bound : value > bound)
            index = j;
    }
    return index;
}

TSegmentFrame SegmentFrame(const TZavFloat &second, int numSegs)
{
    if (second.VarType == vtDayOfWeek)
        return FixedFrame(7);
    if (second.VarType == vtMonthOfYear)
        return FixedFrame(12);
    const TNiceClasses nice = NiceClassIntervals(numSegs + 1, 1, second.GetMinValue(), second.GetMaxValue());
    // Without a usable division the frame is 0 to 1 in two halves.
    if (nice.Fault > 0 || nice.Classes < 1)
        return {0, 0.5, 1, MinSegments, MinSegments + 1, false};
    TSegmentFrame frame;
    frame.Start = nice.Start;
    frame.Width = nice.Width;
    frame.Classes = nice.Classes;
    frame.End = nice.Classes * nice.Width + nice.Start;
    // One segment fewer than classes, but at least two. Start 0, width 10 and 6 classes give an
    // end of 60 and 5 segments, the last one open above 40.
    frame.Count = std::max(nice.Classes - 1, MinSegments);
    return frame;
}

TSegments MakeSegments(const TSegmentFrame &frame, const THistOptions &options, const TZavFloat &second)
{
    TSegments segments;
    segments.Named = frame.Fixed;
    if (frame.Fixed) {
        // The day and month names fit only their own classes.
        segments.Bounds = EqualBounds(frame.Start, frame.Width, frame.Count);
    } else if (options.ManualSeg && options.Bounds.size() > 1) {
        segments.Bounds = ManualBounds(frame, options.Bounds);
    } else if (options.LogSegments) {
        segments.Bounds = LogBounds(frame, second);
    } else if (options.UniqueSegments) {
        second.GetUniqueValues(segments.Bounds);
        segments.Unique = true;
    } else {
        segments.Bounds = EqualBounds(frame.Start, frame.Width, frame.Count);
    }
    return segments;
}

TStringList SegmentNames(const TSegments &segments, const TZavFloat &second)
{
    TStringList names;
    const size_t ranges = segments.Bounds.size() - (segments.HasMissing ? 1 : 0);
    const auto &b = segments.Bounds;
    if (segments.Named && second.VarType == vtDayOfWeek) {
        const auto days = MondayFirstLongDayNames();
        names.assign(days.begin(), days.end());
    } else if (segments.Named) {
        const auto &months = CurrentLocale().LongMonthNames;
        names.assign(months.begin(), months.end());
    } else if (segments.Unique) {
        for (size_t i = 0; i < ranges; ++i)
            names.push_back(FloatToGeneralStr(b[i]));
    } else {
        for (size_t i = 0; i < ranges; ++i) {
            // The last range has no upper bound. Bounds 0, 10, 20 give "0 - 10", ">10 - 20" and
            // ">20"; a single bound is written without the sign.
            if (i + 1 == ranges)
                names.push_back(i == 0 ? BoundText(b[i]) : ">" + BoundText(b[i]));
            else
                names.push_back((i == 0 ? "" : ">") + BoundText(b[i]) + " - " + BoundText(b[i + 1]));
        }
    }
    if (segments.HasMissing)
        names.push_back("Missing data");
    return names;
}

} // namespace zav
