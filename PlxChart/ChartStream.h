#pragma once

// Charts kept in binary streams by class name: a desktop file's graph
// pages and the graph window's undo steps store each chart as its class
// name (a string) followed by its chart stream with data.
//
// The stream of one chart is TPlxBaseChart::SaveToStream and
// LoadFromStream; this unit adds the class name around it.

#include "PlxChart/PlxBaseChart.h"

#include <memory>
#include <string>

namespace zav {

// A new chart of one of the six stored classes ("TPlxHistChart",
// "TPlxUniformChart", "TZavScatterChart", "TPlxScatterChart",
// "TPlxScatter2Plot", "TZavHistChart"); null for any other name.
std::unique_ptr<TPlxBaseChart> CreateChartByClassName(const std::string &className);

// The class name, then the chart stream with data in the current layout.
void WriteChartToStream(TStream &stream, const TPlxBaseChart &chart);
// Reads what WriteChartToStream wrote, in the given layout version. An
// unknown class name or a damaged stream raises EReadError. The chart is
// not yet valid: a quantile chart recomputes its points (CalcQuantiles),
// then the caller calls SetValid(true).
std::unique_ptr<TPlxBaseChart> ReadChartFromStream(TStream &stream, uint16_t version);
// The same with the version a TVersionFileStream carries; any other stream
// is read as ChartStreamVersion.
std::unique_ptr<TPlxBaseChart> ReadChartFromStream(TStream &stream);

} // namespace zav
