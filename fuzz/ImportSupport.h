#pragma once

// What the import targets share: the import preview's grid with nothing
// behind it, and the import of a read file into a data set, asked for
// only where the file's used area fits the fuzzer's memory or lies beyond
// the data-set limits (which the import must refuse before it allocates).

#include "FuzzSupport.h"

#include "datamodel/ConversionImport.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/ImportData.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/Exceptions.h"

namespace zavfuzz {

// Holds the grid's size only; every text set lies inside it.
class NullImportGrid : public zav::TImportGrid {
public:
    void ResetGrid() override { SetGridSize(20, 20); }
    void SetGridSize(int32_t cols, int32_t rows) override
    {
        FUZZ_CHECK(cols >= 0 && rows >= 0);
        m_cols = cols;
        m_rows = rows;
    }
    int32_t GridRows() const override { return m_rows; }
    void SetGridText(int32_t col, int32_t row, const std::string &) override
    {
        FUZZ_CHECK(col >= 1 && col <= m_cols && row >= 0 && row <= m_rows);
    }
    void SetColumnKind(int32_t col, TColumnKind) override { FUZZ_CHECK(col >= 1 && col <= m_cols); }

private:
    int32_t m_cols = 0;
    int32_t m_rows = 0;
};

// Areas this large are imported in the fuzzer's memory in good time.
constexpr int64_t MaxImportedCells = 1 << 18;

// Small areas, and areas the import must refuse before it allocates:
// beyond the data-set limits or beyond what the file's bytes can hold.
inline bool WorthImporting(int64_t rows, int64_t cols, const std::string &fileName)
{
    std::error_code error;
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(fileName, error));
    return rows * cols <= MaxImportedCells || rows > zav::MaxDataCases || cols > zav::MaxDataVariables ||
           rows * cols > zav::MaxDataCells ||
           (!error && rows * cols > zav::FileCellsFloor + zav::FileCellsPerByte * bytes);
}

// Every variable of an imported data set holds every case.
inline void CheckImported(const zav::TZav2Dat &data)
{
    for (int32_t v = 2; v <= data.GetVariableCount(); ++v)
        FUZZ_CHECK(data.GetVariable(v)->Count == data.GetVariable(1)->Count);
}

// Reads the file as the import preview does and then, where its used area
// of rows x cols is worth it, into a data set whose variables are checked.
inline void PreviewThenImport(zav::TSpreadsheetImport &reader, zav::TImportRequest request, int64_t rows, int64_t cols)
{
    NullImportGrid grid;
    request.Grid = &grid;
    zav::TImportResult result;
    try {
        reader.Read(request, result);
    } catch (const zav::Exception &) {
    }
    if (rows <= 0 || cols <= 0 || !WorthImporting(rows, cols, request.FileName))
        return;
    zav::TZav2Dat data;
    request.Grid = nullptr;
    request.Target = &data;
    try {
        reader.Read(request, result);
    } catch (const zav::Exception &) {
    }
    CheckImported(data);
}

// Reads a file of the conversion library's formats into the preview with
// no row limit and then, where the rows and columns found allow, into a
// data set whose variables are checked.
inline void ConversionPreviewThenImport(zav::TImportRequest request)
{
    request.MaxPreview = INT32_MAX;
    NullImportGrid grid;
    request.Grid = &grid;
    zav::TImportResult found;
    try {
        zav::ReadThroughConversion(request, found);
    } catch (const zav::Exception &) {
        return;
    }
    if (!WorthImporting(found.RowCount, found.ColCount, request.FileName))
        return;
    zav::TZav2Dat target;
    request.Grid = nullptr;
    request.Target = &target;
    zav::TImportResult imported;
    try {
        zav::ReadThroughConversion(request, imported);
    } catch (const zav::Exception &) {
    }
    CheckImported(target);
}

} // namespace zavfuzz
