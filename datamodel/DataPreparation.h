#pragma once

#include "datamodel/Zav2Dat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zav {

// Deletes every case that the filter variable rejects, in one pass. Meant
// for the filtered working copy; a filter variable that does not exist
// keeps every case. When no case is
// left: "No data left after filtering" and a silent abort.
void ApplyFilter(TZav2Dat &data);

// The "Confirm Grouped Data" dialog: shows the variable's name with the
// detected width in its box and returns false when cancelled; on OK the
// width holds the box's value and grouped the "Data Are &Grouped" tick.
using TGroupedDataDialog = std::function<bool(const std::string &variableName, double &width, bool &grouped)>;
// Installs the program's dialog (none: every question counts as cancelled)
// and returns the one it replaces.
TGroupedDataDialog SetGroupedDataDialog(TGroupedDataDialog dialog);

// Deletes the rows missing in every variable, in one pass. Runs of blank
// rows anywhere go; a data set whose rows are all blank keeps them.
// Returns the number of rows deleted.
int32_t RemoveBlankRows(TZav2Dat &data);

// What a preparation for analysis took out of a data set behind the data
// editor's back: the blank rows and the subgroup labels no case used.
// Enough to put both back where they were, and to take them out again.
struct TPreparedRemovals {
    const TZav2Dat *Data = nullptr;
    // Per case before the preparation: 1 kept, 0 removed; empty when no
    // row went.
    std::vector<uint8_t> KeptRows;
    // Subgroup variables (by index) whose unused labels went, with their
    // labels before.
    std::vector<std::pair<int32_t, std::vector<std::string>>> LabelsBefore;

    bool Empty() const { return KeptRows.empty() && LabelsBefore.empty(); }
};

// The data set as it was before the removals (the rows come back missing).
void PutBackRemovals(TZav2Dat &data, const TPreparedRemovals &removals);
// The same removals again, from the data set as it was before them.
void RemoveAgain(TZav2Dat &data, const TPreparedRemovals &removals);

// Settles whether circular data are grouped (the dialog), drops unused
// subgroup labels, removes blank rows, rebuilds the subgrouping and tells
// the open windows to reload, handing them what it removed. Does nothing
// while Prepared is set.
void PrepareForAnalysis(TZav2Dat &data);

// The data set of one analysis or graph command. Construction prepares
// CurrentData, rebuilds FilteredData when the filter is on and stale and
// makes it current, and sets the subgrouping chosen (variable index, 0 for
// none) on the data set in use and on the unfiltered one, or clears it on
// both. Destruction makes the unfiltered data set current again.
class TAnalysisData {
public:
    TAnalysisData(int32_t groupingVar, TZavDateSummary summary);
    ~TAnalysisData();
    TAnalysisData(const TAnalysisData &) = delete;
    TAnalysisData &operator=(const TAnalysisData &) = delete;

    // The data set to analyse (CurrentData while the object lives).
    TZav2Dat &Data() const { return *CurrentData; }
    TZav2Dat &Unfiltered() const { return *m_unfiltered; }

private:
    TZav2Dat *m_unfiltered;
};

} // namespace zav
