#pragma once

// What the import targets share: the import preview's grid with nothing
// behind it, and the import of a read file into a data set, asked for
// only where the file's used area fits the fuzzer's memory or lies beyond
// the data-set limits (which the import must refuse before it allocates).

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/ImportData.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavVariable.h"
#include "platform/CodePages.h"
#include "platform/conversion/DbfFile.h"
#include "platform/conversion/OexTables.h"
#include "platform/conversion/ParadoxFile.h"
#include "platform/spreadsheet/CellText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zavfuzz {

// Holds the grid's size and its header (the names) only; every text set
// lies inside it.
class NullImportGrid : public zav::TImportGrid {
public:
    void ResetGrid() override { SetGridSize(20, 20); }
    void SetGridSize(int32_t cols, int32_t rows) override
    {
        FUZZ_CHECK(cols >= 0 && rows >= 0);
        m_cols = cols;
        m_rows = rows;
        m_names.assign(static_cast<std::size_t>(cols), std::string());
    }
    int32_t GridRows() const override { return m_rows; }
    void SetGridText(int32_t col, int32_t row, const std::string &text) override
    {
        FUZZ_CHECK(col >= 1 && col <= m_cols && row >= 0 && row <= m_rows);
        if (row == 0)
            m_names[static_cast<std::size_t>(col - 1)] = text;
    }
    void SetColumnKind(int32_t col, TColumnKind) override { FUZZ_CHECK(col >= 1 && col <= m_cols); }
    // The header of column col, from 1, as a variable's name keeps it.
    std::string Name(int32_t col) const
    {
        std::string name = m_names[static_cast<std::size_t>(col - 1)];
        std::replace(name.begin(), name.end(), '"', '\'');
        return name;
    }

private:
    int32_t m_cols = 0;
    int32_t m_rows = 0;
    std::vector<std::string> m_names;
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

// The import of what the preview showed takes its columns under the names
// it showed. Only the later lines of a text, which the preview does not
// read (wholeInPreview false), may add columns around them, which the
// import tells of; made-up names then count from the first column added.
inline void CheckImportAsPreviewed(const NullImportGrid &grid, const zav::TImportResult &shown,
                                   const zav::TZav2Dat &data, const zav::TImportResult &imported, bool madeUpNames,
                                   bool wholeInPreview)
{
    FUZZ_CHECK(data.GetVariableCount() == imported.ColCount);
    if (wholeInPreview)
        FUZZ_CHECK(imported.ColCount == shown.ColCount && imported.FirstCol == shown.FirstCol);
    if (shown.ColCount == 0)
        return;
    const int32_t offset = shown.FirstCol - imported.FirstCol;
    FUZZ_CHECK(offset >= 0 && offset + shown.ColCount <= imported.ColCount);
    if (madeUpNames && offset != 0)
        return;
    for (int32_t col = 1; col <= shown.ColCount; ++col)
        FUZZ_CHECK(data.GetVariable(offset + col)->Name == grid.Name(col));
}

// Reads the file as the import preview does and then, where its used area
// of rows x cols is worth it, into a data set whose variables are checked,
// and checked against what the preview showed where both reads succeed.
inline void PreviewThenImport(zav::TSpreadsheetImport &reader, zav::TImportRequest request, int64_t rows, int64_t cols,
                              bool wholeInPreview = true)
{
    NullImportGrid grid;
    request.Grid = &grid;
    zav::TImportResult shown;
    bool previewed = false;
    try {
        reader.Read(request, shown);
        previewed = true;
    } catch (const zav::Exception &) {
    }
    if (rows <= 0 || cols <= 0 || !WorthImporting(rows, cols, request.FileName))
        return;
    zav::TZav2Dat data;
    request.Grid = nullptr;
    request.Target = &data;
    zav::TImportResult imported;
    try {
        reader.Read(request, imported);
    } catch (const zav::Exception &) {
        CheckImported(data);
        return;
    }
    CheckImported(data);
    if (previewed)
        CheckImportAsPreviewed(grid, shown, data, imported, request.MakeUpNames, wholeInPreview);
}

// The text as the conversion library's files keep it: characters their
// code page lacks become "?", and a text longer than its field is cut
// (dBase pads texts to the field with blanks, so it also loses trailing
// blanks, which the cut covers).
inline bool KeptText(const std::string &text, const std::string &kept)
{
    std::size_t i = 0, k = 0;
    while (i < text.size() && k < kept.size()) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        if (text.compare(i, length, kept, k, length) == 0)
            k += length;
        else if (kept[k] == '?')
            ++k;
        else
            return false;
        i += length;
    }
    return k == kept.size();
}

inline bool ExportedAsNumber(int type)
{
    return (type >= zav::vtAngles && type <= zav::vtCircPercent) || type == zav::vtLinear;
}

// Days of the week, months, weeks and days of the year.
inline bool IsNumberCoded(int type)
{
    return type >= zav::vtDayOfWeek && type <= zav::vtDayOfYear;
}

// Proportions and percentages keep their cases as angles: a number read
// into one comes back as number * scale / scale, within a few units in
// its last place.
inline double ScalingSlack(const zav::TZavVariable &v, double value)
{
    const bool scaled = v.VarType == zav::vtCircProport || v.VarType == zav::vtCircPercent;
    return scaled ? 4 * std::numeric_limits<double>::epsilon() * std::fabs(value) : 0;
}

// The export writes a date with its time of day to the nearest second, so
// a date a fraction of a second before midnight is written as the next day.
inline double DayOfNearestSecond(double when)
{
    return std::floor(std::round(when * 86400) / 86400);
}

// The case as the export wrote it and the import read it back. Numbers are
// kept exactly as doubles, except in dBase, whose number fields hold at
// most 20 characters: a column mixing large and small values is rounded to
// the decimals its field holds (the export warns of it), and in the scaled
// types above. A number read back as a day, month or week is that unit's
// number. Times are kept to the second, dates to the day of their nearest
// second; every other type goes as its display text.
inline bool SameCase(const zav::TZavVariable &a, const zav::TZavVariable &b, int32_t i, double numberSlack)
{
    const bool blank = a.IsMissing(i) || a.IsEmpty(i);
    if (blank != (b.IsMissing(i) || b.IsEmpty(i)))
        return false;
    if (blank)
        return true;
    if (ExportedAsNumber(a.VarType) && IsNumberCoded(b.VarType))
        return std::fabs(a.GetAsFloat(i) - b.GetAsInteger(i)) <= numberSlack;
    if (ExportedAsNumber(a.VarType) && !ExportedAsNumber(b.VarType))
        return false;
    if (ExportedAsNumber(a.VarType)) {
        const double written = a.GetAsFloat(i);
        const double read = b.GetAsFloat(i);
        const double slack = numberSlack + ScalingSlack(a, written) + ScalingSlack(b, read);
        return std::fabs(written - read) <= slack;
    }
    if (ExportedAsNumber(b.VarType)) {
        double number = 0;
        return zav::ParseNumberField(a.GetAsString(i), false, number) && number == b.GetAsFloat(i);
    }
    if (a.VarType == zav::vtTime) {
        const double seconds = std::fabs(std::remainder((a.GetAsDateTime(i) - b.GetAsDateTime(i)) * 86400, 86400));
        return seconds <= 1;
    }
    if (a.VarType == zav::vtDate)
        return DayOfNearestSecond(a.GetAsDateTime(i)) == std::floor(b.GetAsDateTime(i));
    return KeptText(a.GetAsString(i), b.GetAsString(i));
}

// The files keep a kind for each column (number, date, time or text), not
// the variable's type: the import suggests the type again from the values
// read back, and may take a circular number for another circular scale
// (by the default answer to its question) or a number for a linear one.
// Types written as their display texts (weeks, days of the year, ...)
// come back as numbers where those texts are numbers, and numbers of 1 to
// 7, 12 or 53 as days, months or weeks by the default answer to the
// import's question.
inline int KindOf(int type)
{
    if (ExportedAsNumber(type))
        return zav::okNumber;
    if (type == zav::vtTime)
        return zav::okTime;
    return type == zav::vtDate ? zav::okDate : zav::okText;
}

// A worksheet column of a name alone carries no kind at all: a variable
// without values may come back of any type.
inline bool HasValues(const zav::TZavVariable &v)
{
    for (int32_t i = 1; i <= v.Count; ++i)
        if (!v.IsMissing(i) && !v.IsEmpty(i))
            return true;
    return false;
}

// The largest difference a number of the variable may come back with.
inline double NumberSlack(const zav::TZavVariable &v, bool dBase)
{
    if (!dBase || !ExportedAsNumber(v.VarType))
        return 0;
    double largest = 1;
    for (int32_t i = 1; i <= v.Count; ++i)
        if (!v.IsMissing(i) && !v.IsEmpty(i))
            largest = std::max(largest, std::fabs(v.GetAsFloat(i)));
    return largest * 1e-13;
}

// dBase number fields hold at most 19 characters: a value whose whole
// part alone needs more (a long run of digits read from a memo, say) no
// field holds, and the export refuses it, naming it.
inline bool FitsDBaseNumberFields(const zav::TZav2Dat &data)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        const zav::TZavVariable &variable = *data.GetVariable(v);
        if (!ExportedAsNumber(variable.VarType))
            continue;
        for (int32_t i = 1; i <= variable.Count; ++i) {
            char whole[400];
            if (!variable.IsMissing(i) && !variable.IsEmpty(i) &&
                std::snprintf(whole, sizeof whole, "%.0f", variable.GetAsFloat(i)) > 19)
                return false;
        }
    }
    return true;
}

// The names the export gives the fields: dBase names are capitals, digits
// and "_" of at most ten characters, Paradox names at most 25 characters,
// both made unique; a worksheet keeps the names in its first row (an
// empty one is made up on reading).
inline std::vector<std::string> FieldNames(const zav::TZav2Dat &data, int code)
{
    std::vector<std::string> names;
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v)
        names.push_back(data.GetVariable(v)->Name);
    if (code == zav::iftDBase)
        return zav::DbfFieldNames(names);
    if (code != zav::iftParadox)
        return names;
    std::vector<std::string> kept;
    for (const std::string &name : zav::ParadoxFieldNames(names))
        kept.push_back(zav::CodePageToUtf8(name, zav::cpWindows1252));
    return kept;
}

// A worksheet keeps no row of blank cells: the cases after the last one
// holding a value (missing in every variable) are not kept, and a data
// set of none gives a file of names alone, which the import refuses with
// its message.
inline int32_t CasesUpToLastValue(const zav::TZav2Dat &data)
{
    int32_t last = 0;
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        const zav::TZavVariable &variable = *data.GetVariable(v);
        for (int32_t i = variable.Count; i > last; --i)
            if (!variable.IsMissing(i) && !variable.IsEmpty(i)) {
                last = i;
                break;
            }
    }
    return last;
}

// Files up to this size are round-tripped, which reads them twice more;
// the larger inputs are the regressions of amplifications, whose time the
// reading alone shows.
constexpr int64_t MaxBytesRoundTripped = 1 << 16;

inline int64_t FileBytes(const std::string &fileName)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(fileName, error);
    return error ? 0 : static_cast<int64_t>(bytes);
}

// The data set imported from a file of the conversion library's formats,
// written by the export in the same format (the later Lotus releases as
// Lotus 1), reads back to the same variables and cases. The export must
// write every data set the import read, except one beyond the limits of
// the format written (a later Lotus release's sheet may hold more than a
// Lotus 1 sheet), which is passed over.
inline void ConversionRoundTrip(zav::TZav2Dat &data, const zav::TImportRequest &read)
{
    [[maybe_unused]] static const bool installed = (zav::InstallConversionLibrary(), true);
    const int code = read.FileType == zav::iftLotus35 ? zav::iftLotus12 : read.FileType;
    const bool dBase = code == zav::iftDBase;
    const bool table = dBase || code == zav::iftParadox;
    // The export prepares the data set (blank rows go); the import then
    // suggests types from the cases it reads. So the data set compared is
    // the prepared one with the types the import would suggest for it.
    zav::PrepareForAnalysis(data);
    zav::SuggestVariableTypes(data);
    const int32_t cases = table ? data.GetCaseCount() : CasesUpToLastValue(data);
    if (data.GetVariableCount() == 0 || cases == 0 || FileBytes(read.FileName) > MaxBytesRoundTripped)
        return;
    const zav::TOexLimits limits = zav::OexFormatLimits(code);
    if (data.GetCaseCount() > limits.maxCases || data.GetVariableCount() > limits.maxFields)
        return;
    zav::TImportRequest again;
    again.FileType = static_cast<zav::TImportFileType>(code);
    again.FileName = Env().Folder.File(dBase ? "roundtrip.dbf" : table ? "roundtrip.db" : "roundtrip.wks").string();
    again.ChosenFileName = "roundtrip";
    again.NamesChoice = zav::cnNamesAtRow;
    again.NamesRow = 1;
    if (dBase && !FitsDBaseNumberFields(data)) {
        try {
            zav::ExportDataFile(data, again.FileName, code);
        } catch (const zav::Exception &) {
            return;
        }
        FUZZ_CHECK(!"the export refuses a number no dBase field holds");
    }
    try {
        zav::ExportDataFile(data, again.FileName, code);
    } catch (const zav::Exception &refused) {
        std::fprintf(stderr, "the export refused: %s\n", refused.what());
        FUZZ_CHECK(!"the export writes what the import read");
    }
    zav::TZav2Dat back;
    again.Target = &back;
    zav::TImportResult imported;
    try {
        zav::ReadThroughConversion(again, imported);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(!"a file the export wrote reads again");
    }
    FUZZ_CHECK(back.GetVariableCount() == data.GetVariableCount());
    FUZZ_CHECK(back.GetCaseCount() == cases);
    const std::vector<std::string> names = FieldNames(data, code);
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        const zav::TZavVariable &a = *data.GetVariable(v);
        const zav::TZavVariable &b = *back.GetVariable(v);
        const std::string &name = names[static_cast<std::size_t>(v - 1)];
        FUZZ_CHECK(name.empty() ? !b.Name.empty() : KeptText(name, b.Name));
        FUZZ_CHECK(KindOf(a.VarType) == KindOf(b.VarType) || !HasValues(a) ||
                   (KindOf(a.VarType) == zav::okText && ExportedAsNumber(b.VarType)) ||
                   (ExportedAsNumber(a.VarType) && IsNumberCoded(b.VarType)));
        const double slack = NumberSlack(a, dBase);
        for (int32_t i = 1; i <= cases; ++i)
            FUZZ_CHECK(SameCase(a, b, i, slack));
    }
}

// Reads a file of the conversion library's formats into the preview with
// no row limit and then, where the rows and columns found allow, into a
// data set whose variables are checked, which then goes through the
// export and the import again.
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
        CheckImported(target);
        return;
    }
    CheckImported(target);
    ConversionRoundTrip(target, request);
}

} // namespace zavfuzz
