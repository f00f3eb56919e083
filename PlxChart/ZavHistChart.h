#pragma once

// The program's histogram chart: keeps the label type from which the graph
// builders label the angular axis.

#include "PlxChart/PlxHistChart.h"

namespace zav {

class TZavHistChart : public TPlxHistChart {
public:
    // 5 time, 6 day of week, 7 month, 8 week, 9 day of year, 10 compass;
    // other values: angles.
    uint8_t LabelType = 0;

    void SetLabelType(uint8_t v) { LabelType = v; }

    const char *ClassName() const override { return "TZavHistChart"; }

protected:
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;
};

} // namespace zav
