#pragma once

#include "foundation/GraphConsts.h"

#include <cstdint>

namespace zav {

// The sample-by-sample store of a pairwise table: per cell a value, a text
// (the probability or verdict) and a flag (the result is unreliable), and
// one layer per subgroup when the table is made once for each. Indexes are
// 0-based, [row][column][layer].
class TPairwiseMatrix {
public:
    TPlx3dDynArrayDouble Values;
    TPlx3dDynArrayStr Texts;
    TPlxDynArrayStr RowNames;
    TPlxDynArrayStr ColNames;
    TPlxDynArrayStr LayerNames;
    TPlx3dDynArrayBool Flags;
    int32_t Layers = 0;
    int32_t Rows = 0;
    int32_t Cols = 0;
    // A store at (row, column) also fills (column, row).
    bool Symmetric = true;

    // cols -1 means as many columns as rows.
    void SetSize(int32_t rows, int32_t cols, int32_t layers);
    // Raises ERangeError unless the cell lies inside the sizes.
    void CheckCell(int32_t row, int32_t col, int32_t layer) const;
};

} // namespace zav
