/*
 * Sizes the parallel arrays of a pairwise table and guards access to their cells.
 */
#include "stats/PairwiseMatrix.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

namespace zav {

namespace {

template <typename T>
void sizeCube(std::vector<std::vector<std::vector<T>>> &cube, int32_t rows, int32_t cols, int32_t layers)
{
    cube.assign(rows, std::vector<std::vector<T>>(cols, std::vector<T>(layers)));
}

} // namespace

// Resizing discards the former contents, since the arrays are assigned anew.
void TPairwiseMatrix::SetSize(int32_t rows, int32_t cols, int32_t layers)
{
    // This must come before the sign check, which would reject -1: SetSize(3, -1, 1) gives 3 x 3 x
    // 1.
    if (cols == -1)
        cols = rows;
    if (rows < 0 || cols < 0 || layers < 0)
        throw ERangeError(Format("Invalid matrix size %d x %d x %d", rows, cols, layers));
    sizeCube(Values, rows, cols, layers);
    sizeCube(Texts, rows, cols, layers);
    sizeCube(Flags, rows, cols, layers);
    RowNames.assign(rows, {});
    ColNames.assign(cols, {});
    LayerNames.assign(layers, {});
    Rows = rows;
    Cols = cols;
    Layers = layers;
}

void TPairwiseMatrix::CheckCell(int32_t row, int32_t col, int32_t layer) const
{
    // The sizes start at 0, so a matrix that was not yet sized refuses every cell.
    if (row < 0 || row >= Rows || col < 0 || col >= Cols || layer < 0 || layer >= Layers)
        throw ERangeError(Format("Matrix cell (%d, %d, %d) is outside %d x %d x %d", row, col, layer, Rows,
                                 Cols, Layers));
}

} // namespace zav
