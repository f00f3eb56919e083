#pragma once

// The conversion library: reads and writes Lotus, Quattro, Symphony,
// dBase and Paradox files for the import and the export. One environment
// serves one read or one write; its operations return the result codes
// of OexTypes.h and keep the message of the last failure.
//
// Reading a worksheet: OEX_SetWksReadMode, OEX_OpenInputFile, the page,
// name-row and range options, OEX_ReadDict (the column count), then rows
// by handle and cells by 0-based column. Rows are 0-based sheet rows; the
// names come from the first row of the range (row 0 without a range) and
// the cases from the rows below it, or from row 0 on when names are made
// up. Reading a table: OEX_OpenInputFile, OEX_ReadDict, then
// OEX_ReadRecord and OEX_GetVarData field by field.
//
// Writing: OEX_InitUserDict, OEX_AddUserVar for each field,
// OEX_OpenOutFile, then per record the OEX_SetVar... calls and
// OEX_WriteRecord. The file appears at OEX_CloseFiles, written to a
// temporary file and renamed over the target; until then, or after
// OEX_CancelOutput, the old file stays as it was.

#include "platform/conversion/OexDates.h"
#include "platform/conversion/OexTables.h"
#include "platform/conversion/WpsWorkbook.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

// The library lives in the program, so loading it always succeeds; the
// pair stays so that the import and export keep their order of steps.
bool LoadOpenExDll();
void FreeOpenExDll();

class TOexEnvironment {
public:
    TOexEnvironment();
    ~TOexEnvironment();
    TOexEnvironment(const TOexEnvironment &) = delete;
    TOexEnvironment &operator=(const TOexEnvironment &) = delete;

    // The last failure's text (UTF-8, at most 255 bytes).
    std::string OEX_CopyErrorMsg() const;
    // Ends reading and writing; a finished output file is put in place.
    // oexFailed when it could not be written (the old file then stays);
    // what the write-progress function raised passes on.
    int OEX_CloseFiles();

    // ---- reading ----
    // Kept for the caller's order of steps; every worksheet is read whole.
    void OEX_SetWksReadMode(int mode);
    // The format is told by the file's first bytes, not the code, within
    // the family the code names: the later worksheet formats (Lotus 1-2-3
    // releases 3 to 5, Quattro Pro for Windows) are read through libwps.
    int OEX_OpenInputFile(int fileType, const std::string &fileName);
    // The sheet read from now on (0-based; one outside the file's keeps
    // the first).
    void OEX_SetWksPage(int page);
    int OEX_GetWksNPages() const;
    std::string OEX_GetWksPageName(int page) const;
    // Mode 0: names read, from the first row of the range where one is
    // set, else from the row the rule for every reader of sheets guesses
    // (GuessNamesRow); 1: names made up ("C1", "C2", ...).
    void OEX_SetWksNameRow(int mode, int reserved);
    void OEX_SetWksRange(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Column count; oexFailed with "Error reading dictionary" when the
    // file or range holds no column.
    int OEX_ReadDict();
    int OEX_SelectAllVars();
    void OEX_InitReadOnly();
    std::string OEX_CopyVarName(int column) const;
    // The sheet row the names were read from; -1 where they are made up
    // or the file is no worksheet.
    int OEX_GetWksNamesRow() const { return IsWorksheet() ? m_namesRow : -1; }
    // okNumber, okDate, okTime or okText.
    int OEX_GetVarType(int column) const;
    // The rows below the names row up to the last used one.
    int OEX_CellGetNRowsInSheet(int page) const;
    // The cells of the page that hold a value.
    int64_t OEX_CellGetNValuesInSheet(int page) const;
    // The row's handle; negative beyond the last used row.
    int OEX_CellGetRowHandle(int page, int row) const;
    int OEX_CellGetNColsInRow(int handle) const;
    // oexOK with the cell's kind, its number (dates and times in the
    // library's days) or its text; oexAbsent for no cell.
    int OEX_CellGetData(int handle, int column, double &value, std::string &text, int &kind) const;
    int OEX_GetNCases() const;
    // oexOK, oexPassedOver (deleted record), oexEnd, or oexDamaged.
    int OEX_ReadRecord();
    // oexOK or oexMissing, with the kind and the number or text.
    int OEX_GetVarData(int column, double &value, std::string &text, int &kind) const;
    static TOexDateParts OEX_FromIDate(double value) { return DecodeOexDate(value); }
    // What the table read left out (nothing for a worksheet).
    TOexOmissions OEX_GetOmissions() const { return m_table ? m_table->Omissions() : TOexOmissions{}; }

    // ---- writing ----
    int OEX_InitUserDict(int fieldCount);
    int OEX_AddUserVar(int field, const std::string &name, int kind, int width, int decimals);
    // Field names are always written; kept for the caller's order of steps.
    void OEX_TxtWriteVnames(int on);
    int OEX_OpenOutFile(int fileType, const std::string &fileName);
    void OEX_SetVarMissing(int field);
    void OEX_SetVarDouble(int field, double value);
    void OEX_SetVarString(int field, const std::string &text);
    static double OEX_ToIDate(const TOexDateParts &parts) { return EncodeOexDate(parts); }
    int OEX_WriteRecord();
    // Drops the output: OEX_CloseFiles then leaves the old file.
    void OEX_CancelOutput();
    // Told how many records OEX_CloseFiles has made into bytes, every
    // TOexOutTable::WriteProgressStep of them; an exception it raises ends
    // the writing with the old file in place. Set after OEX_InitUserDict.
    void OEX_SetWriteProgress(std::function<void(int32_t written)> progress)
    {
        m_out.progress = std::move(progress);
    }
    // Texts cut and characters replaced by "?" while writing.
    TOexLosses WriteLosses() const { return m_losses; }

private:
    int Fail(const std::string &message);
    bool IsWorksheet() const { return !m_pages.empty(); }
    const TOexSheet &Sheet() const { return m_pages[m_page].sheet; }
    // Names row, or -1 when names are made up; settled with the
    // dictionary.
    int32_t NamesRow() const { return m_namesRow; }
    int32_t FirstDataRow() const { return NamesRow() + 1; }
    void SettleNamesRow();
    TOexValue DataCell(int32_t row, int32_t column) const;
    void ReadSheetDict();

    std::string m_error;
    // reading
    std::vector<TOexPage> m_pages;
    std::size_t m_page = 0;
    std::unique_ptr<TOexTableReader> m_table;
    int m_nameMode = 0;
    int32_t m_rangeFirstRow = -1;
    int32_t m_rangeFirstColumn = 0;
    int32_t m_namesRow = 0;
    int32_t m_firstColumn = 0;
    std::vector<TOexField> m_columns;
    std::vector<TOexValue> m_record;
    // writing
    int m_outType = -1;
    std::string m_outName;
    TOexOutTable m_out;
    std::vector<bool> m_fieldSet;
    bool m_cancelled = false;
    TOexLosses m_losses;
};

std::unique_ptr<TOexEnvironment> OEX_OpenEnvironment();
// Closing the environment ends its files; output not put in place by
// OEX_CloseFiles is dropped.
inline void OEX_CloseEnvironment(std::unique_ptr<TOexEnvironment> &environment)
{
    environment.reset();
}

} // namespace zav
