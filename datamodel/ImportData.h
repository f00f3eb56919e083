#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

class TZav2Dat;
class TSheet;
class TWorkbook;

// File-type codes of the import (the conversion library's numbering).
enum TImportFileType : int {
    iftLotus12 = 0,
    iftLotus35 = 1,
    iftDBase2 = 5,
    iftDBase = 6,
    iftExcel = 7,
    iftParadox = 10,
    iftQuattro = 11,
    iftSymphony = 15,
    iftCommaText = 18,
    iftTabText = 19,
    iftExcel2007 = 21,
    iftExcel2007Macro = 22,
};

// "Lotus v. 1-2", "Excel", "Text", ... "Unknown" (shown as "File type: %s").
const char *ImportFileTypeName(int code);
// Several sheets and a choice of the names row: 0, 1, 7, 11, 15, 21, 22.
bool IsSpreadsheetKind(int code);
// 18 and 19.
bool IsTextKind(int code);
// Names from the file's field names: 5, 6, 10.
bool IsDatabaseKind(int code);
// Read through the workbook layer (7, 18, 19, 21, 22); the others go to the
// conversion library's reader.
bool IsWorkbookLayerKind(int code);

// The import preview's choice of column names.
enum TColumnNamesChoice : int { cnGuessNames = 0, cnNamesAtRow = 1, cnMakeUpNames = 2 };

// The preview grid as the import readers fill it; the import preview
// implements it over its grid. Columns and rows count from 1; row 0 holds
// the column headers (the names).
class TImportGrid {
public:
    enum TColumnKind { ckText, ckNumber, ckDate, ckTime };

    virtual ~TImportGrid() = default;
    // 20 columns and 20 rows of empty cells.
    virtual void ResetGrid() = 0;
    virtual void SetGridSize(int32_t cols, int32_t rows) = 0;
    virtual int32_t GridRows() const = 0;
    virtual void SetGridText(int32_t col, int32_t row, const std::string &text) = 0;
    // How the column's cells show their values (the conversion library's
    // readers set it; the workbook layer's reader leaves text cells).
    virtual void SetColumnKind(int32_t col, TColumnKind kind) = 0;
};

// One read of the import preview: the dialog's choices, resolved.
struct TImportRequest {
    int FileType = iftExcel;
    // The file read, and the file the user chose (for messages).
    std::string FileName;
    std::string ChosenFileName;
    TColumnNamesChoice NamesChoice = cnGuessNames;
    // "Make up names" holds (for text kinds the text files' own choice).
    bool MakeUpNames = false;
    // The names row of "&Names at row:", from 1.
    int32_t NamesRow = 1;
    int32_t MaxPreview = 500;
    // Text kinds: the field delimiter (one character, in UTF-8), or runs
    // of blanks.
    std::string Delimiter = "\t";
    bool BlankRuns = false;
    // The sheet (page) index to read.
    int Page = 0;
    // The data set to fill, or none: then Grid, the preview.
    TZav2Dat *Target = nullptr;
    TImportGrid *Grid = nullptr;
};

// What a read found, for the dialog's labels and tabs.
struct TImportResult {
    // Data rows (cases) and columns found.
    int32_t RowCount = 0;
    int32_t ColCount = 0;
    // The 0-based sheet column of the first column read.
    int32_t FirstCol = 0;
    // 0-based sheet rows from the names row (or first data row) to the last row read.
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    // Filled when the sheets were learnt anew: the dialog's tabs then
    // become these names.
    std::vector<std::string> PageNames;
    // False for the database kinds, whose names come from their fields.
    bool NamesChoiceEnabled = true;
};

// A reader of the import preview. Failures are exceptions; messages that
// end the import are shown and end it with the silent abort. A reader
// that fills a data set ends with SuggestVariableTypes.
using TImportReader = std::function<void(const TImportRequest &request, TImportResult &result)>;

// The reader of the conversion library's formats (Lotus, Quattro,
// Symphony, dBase, Paradox), installed by that library; none until then.
void SetConversionImportReader(TImportReader reader);
const TImportReader &ConversionImportReader();

// The workbook layer's reader of the import preview: Excel workbooks are
// read once per object (the dialog keeps one), delimited text afresh on
// each read, as many lines and fields as the data set holds (a text that
// passes its limits, even in the lines a preview reads, is refused as too
// large). The sheet's used area gives the columns; the names row is
// guessed (GuessNamesRow), chosen or made up. A text's names are at its
// first line or made up, and the lines the preview shows decide its
// columns: the import makes the fields of later lines outside them
// columns of their own, each typed by its first ten values, and says so
// once. A preview stops after MaxPreview rows with the "MaxPreview"
// warning. Into a data set every column becomes a
// variable: linear at first, a date or time once one of its first ten
// cases is a date or time cell, a label once one is a text or truth
// value. Number cells store their values, labels the cells' text;
// cells that the variable's type cannot hold become missing, with one
// "TypeConvMissing" warning at the end.
class TSpreadsheetImport {
public:
    TSpreadsheetImport();
    ~TSpreadsheetImport();
    TSpreadsheetImport(const TSpreadsheetImport &) = delete;
    TSpreadsheetImport &operator=(const TSpreadsheetImport &) = delete;

    void Read(const TImportRequest &request, TImportResult &result);

private:
    const TWorkbook &Workbook(const TImportRequest &request, TImportResult &result);
    // The sheet of request.Page, read now if it has not been; an empty
    // sheet for a page the workbook lacks.
    const TSheet &Sheet(const TImportRequest &request, TImportResult &result);

    std::unique_ptr<TWorkbook> m_workbook;
};

// The final pass over imported variables: linear variables whose values
// look like proportions, percentages, days, months or weeks are offered
// those types ("SuggestVarType" questions), whole numbers from 0 and values
// above 1 within 0..360 become angles; label variables whose texts are all
// numbers, angles, day names, month names or compass points take that type.
void SuggestVariableTypes(TZav2Dat &data);

// The date cells of an import whose day lies outside the years 1 to 9999:
// each becomes missing, and one warning afterwards names the file and the
// first of them ("Sheet Data, cell B7", "Record 3, field SEEN") with its
// value.
struct TImpossibleDates {
    std::string FirstPlace;
    double FirstValue = 0;
    int64_t Count = 0;

    void Add(const std::string &place, double value);
    void Warn(const std::string &fileName) const;
};

// Labels and names never hold a double quote, as a data file writes them
// between double quotes: one that arrives becomes an apostrophe, and the
// columns where that happened are named in one warning after the import.
class TQuotesReplaced {
public:
    // Text went into the name or a case of variable s of the data set.
    void Note(const TZav2Dat &data, int32_t s, std::string_view text, bool isName);
    void Warn(const TZav2Dat &data) const;

private:
    std::vector<bool> m_columns;
};

// A date cell's text (a time cell's with timeOfDay), as the preview shows
// it and as it names a column from the names row: the locale's short date
// or long time form; a day no calendar has as its number.
std::string DateCellText(double value, bool timeOfDay);

// "Sheet Data, cell B7" for the 0-based column and row.
std::string SheetCellPlace(const std::string &sheet, int32_t col, int32_t row);

// "Error reading file\r\n\r\nNo data found in selected file or page."
extern const char *const NoDataFoundMessage;

} // namespace zav
