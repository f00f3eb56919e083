#pragma once

#include <cstdint>
#include <string>

namespace zav {

class TZav2Dat;

// A cell of the data editor's grid: column = variable, row = case + 2.
struct TSearchCell {
    int Col = -1;
    int Row = -1;
    bool operator==(const TSearchCell &) const = default;
};

// The marker of a search that found nothing, and of one that came back to
// the cell where the search began after at least one hit.
inline constexpr TSearchCell NotFoundCell{-1, -1};
inline constexpr TSearchCell SearchedAllCell{-2, -2};

// The grid block a search walks, in grid rows (the first case row is 3).
// Each column's part ends at its last case, so the walk never reads past
// the data.
struct TSearchArea {
    int Col1 = 1, Row1 = 3, Col2 = 1, Row2 = 3;
};

struct TSearchOptions {
    std::string Text;
    bool MatchCase = false;
    bool WholeWord = false;
    bool Up = false;
};

// What the user sees of a case in the editor matches the text: contains it,
// or with WholeWord equals it; with MatchCase in exact case, else ignoring case.
bool CellTextMatches(const std::string &cellText, const TSearchOptions &options);

// Every occurrence of the find text replaced (WholeWord: the whole text
// when it equals the find text); with MatchCase only occurrences in
// exact case, else in any case.
std::string ReplaceMatches(const std::string &cellText, const std::string &replacement,
                           const TSearchOptions &options);

// The walk over an area of a data set, column by column (Down: top to
// bottom, left to right; Up: the reverse), wrapping round at the ends.
class TDataSearch {
public:
    TDataSearch(const TZav2Dat &data, const TSearchArea &area, const TSearchOptions &options);

    // One search step from start: examines start itself first when
    // examineStart is set, else the next cell. Stops on a match (the cell),
    // on reaching stop after a hit was found before (SearchedAllCell,
    // with searchedAll set) or when the walk comes back to where it began
    // (NotFoundCell); a match takes precedence over both markers. A start
    // or stop cell outside the walk counts as the next cell of the walk.
    // At most one full cycle is walked.
    TSearchCell Search(TSearchCell start, bool examineStart, TSearchCell stop, bool hadHit, bool &searchedAll) const;

    // The cell itself when it lies on the walk, else the next cell of the
    // walk in its direction; NotFoundCell when the walk is empty.
    TSearchCell OnWalk(TSearchCell cell) const;
    TSearchCell Next(TSearchCell cell) const;
    int64_t CellCount() const;
    bool Matches(TSearchCell cell) const;

private:
    // The last grid row of a column's part (below Row1 when it is empty).
    int Bottom(int col) const;
    TSearchCell FirstOf(int col) const;
    TSearchCell LastOf(int col) const;
    // The first cell of the first non-empty column from col on (wrapping).
    TSearchCell FirstFrom(int col) const;
    TSearchCell LastFrom(int col) const;

    const TZav2Dat &m_data;
    TSearchArea m_area;
    TSearchOptions m_options;
};

} // namespace zav
