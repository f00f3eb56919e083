/*
 * Turns the calls of the import and export into work for the worksheet, dBase and Paradox readers
 * and writers. Opening an input fills either m_pages or m_table, and that choice decides which
 * reading operations have anything to give. OEX_ReadDict then builds m_columns, on which names,
 * kinds and cell access depend. Output gathers in memory in m_out, one slot per column for the
 * record being filled, and becomes bytes when OEX_CloseFiles runs. Library failures turn into a
 * result code, with their text kept in m_error.
 */
#include "platform/conversion/OpenEx.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/conversion/DbfFile.h"
#include "platform/conversion/LotusFile.h"
#include "platform/conversion/ParadoxFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zav {

namespace {

constexpr const char *DictionaryError = "Error reading dictionary";
constexpr const char *LimitPattern = "%s files hold at most %d cases and %d variables.";

bool IsWorksheetType(int fileType)
{
    return fileType == oftLotus12 || fileType == oftLotus35 || fileType == oftQuattro || fileType == oftSymphony;
}

// Numbers as a worksheet shows them in general format, for names and for
// a number read as text.
std::string GeneralText(double value)
{
    // "%g" keeps six significant digits: 1999 gives "1999", but 1234567 gives "1.23457e+06".
    return Format("%g", value);
}

// The common kind of a column's cells: numbers, dates (times among dates
// too) or times when all cells agree, otherwise text.
int CombineKinds(int sofar, int kind)
{
    // okAbsent is the starting value, so the first cell sets the kind. Date, time, date gives
    // date; a number after that gives text, and text then stays text whatever follows.
    if (sofar == okAbsent || sofar == kind)
        return kind;
    if ((sofar == okDate && kind == okTime) || (sofar == okTime && kind == okDate))
        return okDate;
    return okText;
}

} // namespace

bool LoadOpenExDll()
{
    return true;
}

void FreeOpenExDll() {}

std::unique_ptr<TOexEnvironment> OEX_OpenEnvironment()
{
    return std::make_unique<TOexEnvironment>();
}

TOexEnvironment::TOexEnvironment() = default;
TOexEnvironment::~TOexEnvironment() = default;

int TOexEnvironment::Fail(const std::string &message)
{
    // Returns oexFailed so that callers can end with "return Fail(...)"; OEX_ReadRecord uses it
    // for the message alone and returns its own code.
    m_error = CutUtf8Bytes(message, OexMaxTextBytes);
    return oexFailed;
}

std::string TOexEnvironment::OEX_CopyErrorMsg() const
{
    return m_error;
}

int TOexEnvironment::OEX_CloseFiles()
{
    m_pages.clear();
    m_page = 0;
    m_table.reset();
    m_columns.clear();
    // The type is taken and reset before the writing starts, so a second close, even after a
    // failed one, finds no output and does not write again.
    const int outType = m_outType;
    m_outType = -1;
    if (outType < 0 || m_cancelled)
        return oexOK;
    try {
        // The writer makes the complete file in memory before WriteFileAtomically is entered, so
        // an exception from the writer leaves the target untouched. Paradox also gets the bare
        // file name, which its header stores as the table name.
        if (outType == oftDBase)
            WriteFileAtomically(m_outName, WriteDbfTable(m_out, m_losses), false);
        else if (outType == oftParadox)
            WriteFileAtomically(m_outName,
                                WriteParadoxTable(m_out, std::filesystem::path(m_outName).filename().string(), m_losses),
                                false);
        else
            WriteFileAtomically(m_outName, WriteLotusSheet(m_out, outType, m_losses), false);
    } catch (const EAbort &) {
        // Caught ahead of the general handler, which would turn the stop into an ordinary
        // oexFailed.
        throw; // the user stopped the writing
    } catch (const Exception &e) {
        return Fail(e.what());
    }
    return oexOK;
}

// ---- reading ----

void TOexEnvironment::OEX_SetWksReadMode(int) {}

int TOexEnvironment::OEX_OpenInputFile(int fileType, const std::string &fileName)
{
    // What an earlier open left is dropped first, so m_pages and m_table are never both filled.
    // The name-row and range options are kept.
    m_pages.clear();
    m_page = 0;
    m_table.reset();
    m_columns.clear();
    try {
        // The later formats are tested first because they may bring several pages; the older ones
        // give one sheet, stored as page "A".
        if (IsWorksheetType(fileType) && IsLaterWorksheetFile(fileName))
            m_pages = ReadLaterWorksheet(fileName);
        else if (IsWorksheetType(fileType))
            m_pages.push_back({"A", ReadLotusSheet(fileName)});
        else if (fileType == oftDBase || fileType == oftDBase2)
            m_table = OpenDbfTable(fileName);
        else if (fileType == oftParadox)
            m_table = OpenParadoxTable(fileName);
        else
            return Fail(Format("File type %d cannot be read.", fileType));
    } catch (const Exception &e) {
        return Fail(e.what());
    } catch (const std::bad_alloc &) {
        return Fail(Format("The file %s is too large to read.", fileName));
    }
    return oexOK;
}

void TOexEnvironment::OEX_SetWksPage(int page)
{
    // The columns are not rebuilt here: m_columns, m_namesRow and m_firstColumn describe the page
    // current at OEX_ReadDict, so the page must be chosen before that call.
    m_page = page >= 0 && static_cast<std::size_t>(page) < m_pages.size() ? static_cast<std::size_t>(page) : 0;
}

int TOexEnvironment::OEX_GetWksNPages() const
{
    return std::max<int>(1, static_cast<int>(m_pages.size()));
}

std::string TOexEnvironment::OEX_GetWksPageName(int page) const
{
    if (page < 0 || static_cast<std::size_t>(page) >= m_pages.size())
        return "A";
    return CutUtf8Bytes(m_pages[static_cast<std::size_t>(page)].name, OexMaxTextBytes);
}

void TOexEnvironment::OEX_SetWksNameRow(int mode, int)
{
    m_nameMode = mode;
}

void TOexEnvironment::OEX_SetWksRange(int firstRow, int firstColumn, int, int)
{
    // Just the upper left corner is kept. After this call m_rangeFirstRow is no longer negative,
    // so SettleNamesRow stops guessing, even for a range starting at row 0.
    m_rangeFirstRow = std::max(0, firstRow);
    m_rangeFirstColumn = std::max(0, firstColumn);
}

void TOexEnvironment::SettleNamesRow()
{
    // The -1 makes FirstDataRow() 0, so made-up names take no row from the data. With a range
    // starting at row 4, read names come from row 4 and data begins at row 5.
    if (m_nameMode == 1)
        m_namesRow = -1;
    else if (m_rangeFirstRow >= 0)
        m_namesRow = m_rangeFirstRow;
    else
        m_namesRow = std::max(0, Sheet().GuessedNamesRow());
}

TOexValue TOexEnvironment::DataCell(int32_t row, int32_t column) const
{
    // Rows are sheet rows, but columns count from m_firstColumn: with 2 there, column 0 is sheet
    // column 2.
    return Sheet().Cell(row, m_firstColumn + column);
}

// Names and kinds from one pass over the cells: a sheet whose rows hold
// a cell far to the right costs its cells, not its width times its rows.
void TOexEnvironment::ReadSheetDict()
{
    m_columns.clear();
    SettleNamesRow();
    // Leaving m_columns empty is how a sheet without cells makes OEX_ReadDict fail.
    if (Sheet().LastColumn() < 0)
        return;
    // Empty columns at the left are skipped. A range from column 1 on a sheet using columns 3 to 6
    // starts at 3 and gives four columns.
    m_firstColumn = std::max(m_rangeFirstColumn, Sheet().FirstColumn());
    const int32_t count = Sheet().LastColumn() - m_firstColumn + 1;
    // A range starting right of the last used column gives zero or less, which must not reach the
    // unsigned resize below.
    if (count <= 0)
        return;
    m_columns.resize(static_cast<std::size_t>(count));
    // These names stay where the names row has no cell.
    for (int32_t c = 0; c < count; ++c)
        m_columns[static_cast<std::size_t>(c)].name = Format("C%d", c + 1);
    std::vector<int> kinds(m_columns.size(), okAbsent);
    Sheet().ForEachCell([&](int32_t row, int32_t column, const TOexValue &cell) {
        const int32_t c = column - m_firstColumn;
        // Rows above the names row, such as titles, must not affect the kinds. With made-up names
        // NamesRow() is -1, which leaves every row as data.
        if (c < 0 || (row != NamesRow() && row < FirstDataRow()))
            return;
        const auto i = static_cast<std::size_t>(c);
        if (row == NamesRow())
            m_columns[i].name = cell.kind == okText ? cell.text : GeneralText(cell.number);
        else
            kinds[i] = CombineKinds(kinds[i], cell.kind);
    });
    // A column with a name but no data cells counts as numeric.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].kind = kinds[i] == okAbsent ? okNumber : kinds[i];
}

int TOexEnvironment::OEX_ReadDict()
{
    if (IsWorksheet())
        ReadSheetDict();
    else if (m_table)
        m_columns = m_table->Fields();
    if (m_columns.empty())
        return Fail(DictionaryError);
    return static_cast<int>(m_columns.size());
}

int TOexEnvironment::OEX_SelectAllVars()
{
    // There is no selection to make; this just confirms that a dictionary has been read.
    return m_columns.empty() ? Fail(DictionaryError) : oexOK;
}

void TOexEnvironment::OEX_InitReadOnly() {}

std::string TOexEnvironment::OEX_CopyVarName(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    return CutUtf8Bytes(m_columns[static_cast<std::size_t>(column)].name, OexMaxTextBytes);
}

int TOexEnvironment::OEX_GetVarType(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return okText;
    return m_columns[static_cast<std::size_t>(column)].kind;
}

int TOexEnvironment::OEX_CellGetNRowsInSheet(int) const
{
    if (!IsWorksheet())
        return oexDamaged;
    // A count, not a bound for row numbers: ten sheet rows with names in row 0 give 9, and those
    // cases lie in rows 1 to 9. The result is 0 when the names row lies at or below the last used
    // row.
    return std::max(0, Sheet().RowCount() - FirstDataRow());
}

int64_t TOexEnvironment::OEX_CellGetNValuesInSheet(int) const
{
    return IsWorksheet() ? Sheet().ValueCount() : 0;
}

int TOexEnvironment::OEX_CellGetRowHandle(int, int row) const
{
    // The handle is the sheet row itself, so the names row and rows above it are accepted too.
    if (!IsWorksheet() || row < 0 || row >= Sheet().RowCount())
        return oexFailed;
    return row;
}

int TOexEnvironment::OEX_CellGetNColsInRow(int handle) const
{
    if (!IsWorksheet())
        return 0;
    // Converts the row's width to dictionary columns: width 5 with m_firstColumn 2 gives 3. A row
    // ending left of the first column gives 0.
    return std::clamp(Sheet().RowWidth(handle) - m_firstColumn, 0, static_cast<int32_t>(m_columns.size()));
}

int TOexEnvironment::OEX_CellGetData(int handle, int column, double &value, std::string &text, int &kind) const
{
    if (!IsWorksheet() || column < 0 || column >= static_cast<int>(m_columns.size()))
        return oexAbsent;
    const TOexValue cell = DataCell(handle, column);
    // The caller's variables stay unchanged when there is no cell, so they may still hold the
    // previous one.
    if (cell.kind == okAbsent)
        return oexAbsent;
    kind = cell.kind;
    value = cell.number;
    text = CutUtf8Bytes(cell.text, OexMaxTextBytes);
    return oexOK;
}

int TOexEnvironment::OEX_GetNCases() const
{
    return m_table ? m_table->RecordCount() : 0;
}

int TOexEnvironment::OEX_ReadRecord()
{
    if (!m_table) {
        Fail("No table is open.");
        return oexDamaged;
    }
    try {
        // The reader's own code is passed on. At oexEnd the Paradox reader leaves m_record as it
        // was, so fields should be fetched only after oexOK.
        return m_table->ReadRecord(m_record);
    } catch (const Exception &e) {
        Fail(e.what());
        return oexDamaged;
    }
}

int TOexEnvironment::OEX_GetVarData(int column, double &value, std::string &text, int &kind) const
{
    // Before the first record m_record is empty, so every column reads as missing.
    if (column < 0 || column >= static_cast<int>(m_record.size()))
        return oexMissing;
    const TOexValue &field = m_record[static_cast<std::size_t>(column)];
    if (field.kind == okAbsent)
        return oexMissing;
    kind = field.kind;
    value = field.number;
    text = CutUtf8Bytes(field.text, OexMaxTextBytes);
    return oexOK;
}

// ---- writing ----

int TOexEnvironment::OEX_InitUserDict(int fieldCount)
{
    if (fieldCount < 1)
        return Fail("There are no variables to write.");
    // Replacing m_out also discards its progress function, which is why that one is set after this
    // call.
    m_out = TOexOutTable{};
    m_out.columns.resize(static_cast<std::size_t>(fieldCount));
    m_fieldSet.assign(static_cast<std::size_t>(fieldCount), false);
    m_cancelled = false;
    m_losses = {};
    return oexOK;
}

int TOexEnvironment::OEX_AddUserVar(int field, const std::string &name, int kind, int width, int decimals)
{
    if (field < 0 || field >= static_cast<int>(m_out.columns.size()))
        return Fail(Format("Field %d lies outside the dictionary.", field));
    // okTimeOther is refused here, so a caller must pass okTime for times.
    if (kind != okNumber && kind != okText && kind != okDate && kind != okTime)
        return Fail(Format("Field %s has an unknown kind (%d).", name, kind));
    // Fields may come in any order, and giving one again replaces it; m_fieldSet lets
    // OEX_OpenOutFile find those never given.
    m_out.columns[static_cast<std::size_t>(field)].field = {name, kind, width, decimals};
    m_fieldSet[static_cast<std::size_t>(field)] = true;
    return oexOK;
}

void TOexEnvironment::OEX_TxtWriteVnames(int) {}

int TOexEnvironment::OEX_OpenOutFile(int fileType, const std::string &fileName)
{
    const TOexLimits limits = OexFormatLimits(fileType);
    if (limits.formatName == nullptr)
        return Fail(Format("File type %d cannot be written.", fileType));
    if (m_out.columns.empty() || std::find(m_fieldSet.begin(), m_fieldSet.end(), false) != m_fieldSet.end())
        return Fail("The fields to write have not all been given.");
    if (static_cast<int32_t>(m_out.columns.size()) > limits.maxFields)
        return Fail(Format(LimitPattern, limits.formatName, limits.maxCases, limits.maxFields));
    // From here m_outType marks the output as open, which the value setters and OEX_WriteRecord
    // test. Nothing is written to disk yet.
    m_outType = fileType;
    m_outName = fileName;
    m_cancelled = false;
    // Makes the slot for the first record, which the setters index without resizing. It needs the
    // final field kinds, since they decide between texts and numbers.
    OEX_SetVarMissing(-1);
    return oexOK;
}

void TOexEnvironment::OEX_SetVarMissing(int field)
{
    // Field -1 starts a new record: every field missing.
    for (std::size_t i = 0; i < m_out.columns.size(); ++i) {
        if (field >= 0 && static_cast<std::size_t>(field) != i)
            continue;
        auto &column = m_out.columns[i];
        // The slot being filled lies just past the finished records: after three OEX_WriteRecord
        // calls, records is 3 and the arrays hold four entries, the last still pending.
        const auto r = static_cast<std::size_t>(m_out.records);
        if (column.field.kind == okText) {
            column.texts.resize(r + 1);
            column.texts[r].clear();
        } else {
            column.numbers.resize(r + 1);
            column.numbers[r] = OexMissingNumber;
        }
    }
}

void TOexEnvironment::OEX_SetVarDouble(int field, double value)
{
    // Without an open output there may be no slot to write to, so the value is dropped.
    if (field < 0 || field >= static_cast<int>(m_out.columns.size()) || m_outType < 0)
        return;
    auto &column = m_out.columns[static_cast<std::size_t>(field)];
    const auto r = static_cast<std::size_t>(m_out.records);
    // A number for a text field is stored as its general text; for other fields, infinity and NaN
    // become missing.
    if (column.field.kind == okText)
        column.texts[r] = GeneralText(value);
    else
        column.numbers[r] = std::isfinite(value) ? value : OexMissingNumber;
}

void TOexEnvironment::OEX_SetVarString(int field, const std::string &text)
{
    if (field < 0 || field >= static_cast<int>(m_out.columns.size()) || m_outType < 0)
        return;
    auto &column = m_out.columns[static_cast<std::size_t>(field)];
    // Text for a field of another kind is ignored, and the slot keeps what it held.
    if (column.field.kind == okText)
        column.texts[static_cast<std::size_t>(m_out.records)] = text;
}

int TOexEnvironment::OEX_WriteRecord()
{
    if (m_outType < 0)
        return Fail("No output file is open.");
    const TOexLimits limits = OexFormatLimits(m_outType);
    // Tested before counting: with a limit of 100, the hundredth record passes at 99 and the next
    // is refused.
    if (m_out.records >= limits.maxCases)
        return Fail(Format(LimitPattern, limits.formatName, limits.maxCases, limits.maxFields));
    // Counting the record is what finishes it. The next slot then starts as missing, so a field
    // the caller skips does not repeat the previous record's value.
    ++m_out.records;
    OEX_SetVarMissing(-1);
    return oexOK;
}

void TOexEnvironment::OEX_CancelOutput()
{
    // Sets just the flag: records are still accepted, and OEX_CloseFiles leaves them unwritten.
    // Opening another output clears it.
    m_cancelled = true;
}

} // namespace zav
