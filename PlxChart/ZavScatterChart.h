#pragma once

// The program's two-sample scatterplot: keeps the variable types and
// periods from which the graphics window labels its axes.

#include "PlxChart/PlxScatterChart.h"

namespace zav {

class TZavScatterChart : public TPlxScatterChart {
public:
    bool Scale360 = false;
    int32_t XPeriod = 0;
    uint8_t XType = 0;
    uint8_t YType = 0;
    int32_t YPeriod = 0;

    void SetScale360(bool v) { Scale360 = v; }
    void SetXPeriod(int32_t v) { XPeriod = v; }
    void SetYPeriod(int32_t v) { YPeriod = v; }
    void SetXType(uint8_t v) { XType = v; }
    void SetYType(uint8_t v) { YType = v; }

    const char *ClassName() const override { return "TZavScatterChart"; }

protected:
    void WriteFields(TStream &stream, bool withData) const override;
    void ReadFields(TStream &stream, bool withData, uint16_t version) override;
};

} // namespace zav
