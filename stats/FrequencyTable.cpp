#include "stats/FrequencyTable.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "datamodel/CircConvert.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavMarkers.h"
#include "foundation/PlxDLib.h"

#include <algorithm>

namespace zav {

namespace {

// Group codes are the 0-based index + 1.
constexpr int64_t NoGroup = -1;
constexpr int64_t MissingGroup = int64_t(MissingInt) + 1;
constexpr int64_t ZeroValueCode = int64_t(ZeroValueGroup) + 1;

class ClassIndexer {
public:
    ClassIndexer(double width, double offset, int32_t classes)
        : m_width(width), m_offset(offset), m_classes(classes)
    {
    }

    // The class of an angle; 0 and angles of 360 or more go to class 0.
    int32_t classOf(double a) const
    {
        if (!(a > 0 && a < 360))
            return 0;
        const double p = static_cast<double>(PosMod(360, a + m_offset));
        const int32_t k = Trunc((p + m_width) / m_width) - 1;
        // Just below 360 the division can round up to one class too many
        // (or the width does not divide the circle): the last class holds it.
        return std::min(k, m_classes - 1);
    }

private:
    double m_width;
    double m_offset;
    int32_t m_classes;
};

void addCount(std::vector<double> &row, int32_t k)
{
    if (k < 0 || static_cast<size_t>(k) >= row.size())
        throw ERangeError(Format("Range check error (class %d of %d)", k, static_cast<int>(row.size())));
    row[static_cast<size_t>(k)] += 1;
}

} // namespace

void BuildFrequencyTable(int32_t groupCount, bool doubled, bool axial, double width,
                         TPlx2dDynArrayDouble &table, const TZavCircular *var,
                         std::span<const double> angles, std::span<const int32_t> groupIdx,
                         int32_t wantedGroup, double offset, bool skipZeroValues)
{
    if (groupCount < 1)
        throw ERangeError(Format("Range check error (%d groups)", groupCount));
    const int32_t circleClasses = Round(360 / width);
    const int32_t columns = doubled ? Round(720 / width) : circleClasses;
    table.assign(static_cast<size_t>(groupCount), std::vector<double>(static_cast<size_t>(columns), 0.0));

    // The variable's cases carry no groups.
    const bool fromVar = var != nullptr;
    const int32_t caseCount = fromVar ? var->GetCount() : static_cast<int32_t>(angles.size());
    const bool grouped = !fromVar && !groupIdx.empty();
    if (grouped && groupIdx.size() < angles.size())
        throw ERangeError(Format("Range check error (%d group indexes for %d angles)",
                                 static_cast<int>(groupIdx.size()), caseCount));

    const ClassIndexer indexer(width, offset, circleClasses);
    bool counted = false;
    for (int32_t i = 1; i <= caseCount; ++i) {
        double a = fromVar ? var->GetAngle(i) : angles[static_cast<size_t>(i - 1)];
        int64_t g = grouped ? int64_t(groupIdx[static_cast<size_t>(i - 1)]) + 1 : NoGroup;
        if (skipZeroValues && g == ZeroValueCode)
            continue;
        if (a == MissingValue || g == MissingGroup)
            continue;
        if (groupCount == 1 && g != wantedGroup)
            continue;
        if (axial)
            a = DoubleAxialAngle(a) / 2;
        if (g == ZeroValueCode)
            g = 1;

        int64_t row = 0;
        if (groupCount > 1)
            row = g == NoGroup ? groupCount - 1 : g - 1;
        if (row < 0 || row >= groupCount)
            throw ERangeError(Format("Range check error (group %d of %d)", static_cast<int>(row + 1),
                                     groupCount));
        std::vector<double> &cells = table[static_cast<size_t>(row)];

        const int32_t k = indexer.classOf(a);
        addCount(cells, k);
        if (doubled)
            addCount(cells, circleClasses + k);
        if (axial) {
            // The opposite direction gets its own class rather than k plus
            // half the classes: with widths that divide 360 but not 180
            // (24, 120) that sum would run past the row.
            const int32_t opposite = indexer.classOf(a + 180);
            addCount(cells, opposite);
            if (doubled)
                addCount(cells, circleClasses + opposite);
        }
        counted = true;
    }
    if (!counted)
        throw Exception("A problem has occurred creating the frequency table; all elements are 0");
}

} // namespace zav
