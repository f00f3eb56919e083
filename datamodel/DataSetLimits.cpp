#include "datamodel/DataSetLimits.h"

#include "foundation/Exceptions.h"
#include "foundation/StrFormat.h"

#include <algorithm>

namespace zav {

void CheckDataSetSize(int64_t cases, int64_t variables)
{
    if (cases <= MaxDataCases && variables <= MaxDataVariables && cases * variables <= MaxDataCells)
        return;
    throw Exception(Format("The data set would become too large (%s cases of %s variables); it may hold at most "
                           "%s cases, %s variables and %s values. Nothing has been changed.",
                           std::to_string(cases), std::to_string(variables), std::to_string(MaxDataCases),
                           std::to_string(MaxDataVariables), std::to_string(MaxDataCells)));
}

void CheckDataSetGrowth(const TZav2Dat &data, int64_t cases, int64_t variables)
{
    const int64_t currentCases = data.GetVariableCount() > 0 ? data.GetCaseCount() : 0;
    CheckDataSetSize(std::max(cases, currentCases), std::max<int64_t>(variables, data.GetVariableCount()));
}

} // namespace zav
