#pragma once

// The segments of the second variable of a two-variable histogram: each
// segment is one series of the stacked histogram, from its lower bound up
// to the next one.

#include "PlxChart/ChartAxis.h"
#include "graphs/GraphOptions.h"

#include <cstdint>
#include <vector>

namespace zav {

class TZavFloat;

// Lower bound of the segment that gathers the cases whose second value is
// missing.
inline constexpr double MissingSegmentBound = 3.4e38 - 1;

// The range the segments cover. Days of the week and months have a fixed
// frame of their own; other variables get a nice division of their range.
struct TSegmentFrame {
    double Start = 0;
    double Width = 0;
    double End = 0;
    int32_t Count = 0;   // segments
    int32_t Classes = 0; // classes of the nice division (Count + 1), for the axis
    bool Fixed = false;
};

struct TSegments {
    std::vector<double> Bounds; // ascending lower bounds
    bool Unique = false;        // one segment per distinct value
    bool Named = false;         // day or month names
    bool HasMissing = false;    // the last segment gathers the missing values

    int32_t Count() const { return static_cast<int32_t>(Bounds.size()); }
    // The segment of a value: the last bound it lies above (or on, for
    // distinct values); ZeroValueGroup for exactly 0. A missing value
    // opens the missing segment the first time.
    int32_t IndexOf(double value);
};

// The frame of the second variable; a variable without values gets 0 to 1.
TSegmentFrame SegmentFrame(const TZavFloat &second, int numSegs);

// The bounds the options ask for within the frame: manual bounds, powers
// of ten, distinct values or equal widths. Log segments of a range that
// starts below 0 show the log-scale message and end the command (the
// silent abort).
TSegments MakeSegments(const TSegmentFrame &frame, const THistOptions &options, const TZavFloat &second);

// One series name per segment: the day or month names, the distinct
// values, or the ranges "a - b", ">b - c", ... ">z"; then "Missing data".
TStringList SegmentNames(const TSegments &segments, const TZavFloat &second);

} // namespace zav
