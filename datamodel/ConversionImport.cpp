#include "datamodel/ConversionImport.h"

#include "base/DateUtils.h"
#include "base/StrFormat.h"
#include "datamodel/ConversionExport.h"
#include "datamodel/DataFileProgress.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/ImportData.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/Zav2DatEditing.h"
#include "foundation/MessageSink.h"
#include "foundation/StatusCtrls.h"
#include "platform/conversion/OpenEx.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace zav {

namespace {

constexpr const char *DBase2Text =
    "Error reading file\r\n\r\nThe file %s is in the older dBase II file format; Zavina cannot import these files.";
constexpr const char *CannotOpenText =
    "Cannot open file %s for import.\r\n\r\nThis problem is usually caused by some peculiarities in the "
    "spreadsheet. \r\n\r\nTry saving the file under another format (preferably Excel or comma/tab delimited plain "
    "text) and importing the new file.";
constexpr const char *PreviewLimitText =
    "Only %d rows of imported data will be previewed.\r\n\r\nThe whole file will be imported when the OK button "
    "on the preview dialog is pressed.";

TImportGrid::TColumnKind GridKindOf(int kind)
{
    switch (kind) {
    case okNumber:
        return TImportGrid::ckNumber;
    case okDate:
        return TImportGrid::ckDate;
    case okTime:
    case okTimeOther:
        return TImportGrid::ckTime;
    default:
        return TImportGrid::ckText;
    }
}

int VariableTypeOfKind(int kind)
{
    switch (kind) {
    case okNumber:
        return vtLinear;
    case okDate:
        return vtDate;
    case okTime:
    case okTimeOther:
        return vtTime;
    default:
        return vtLabel;
    }
}

std::string TrimBlanks(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the library left out of a table, each kind in one warning.
void WarnOmissions(const TOexOmissions &omissions, const std::string &fileName)
{
    if (!omissions.fields.empty()) {
        std::string fields;
        for (const std::string &field : omissions.fields)
            fields += (fields.empty() ? "" : ", ") + field;
        TaskMessageDlg(Format("Error reading file\r\n\r\nThe file %s holds fields of kinds that cannot be imported; "
                              "they have been left out: %s.",
                              fileName, fields),
                       mtWarning, mbOK);
    }
    if (omissions.cutMemos > 0)
        TaskMessageDlg(Format("Error reading file\r\n\r\nThe memo file %s is damaged: memos run past its end (%s of "
                              "them); they have been left empty.",
                              omissions.memoFile, std::to_string(omissions.cutMemos)),
                       mtWarning, mbOK);
}

bool IsDBaseTwo(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    char first = 0;
    return in.get(first) && first == 2;
}

void ShowImportedCase(int32_t n)
{
    if (StatusCtrls)
        StatusCtrls->ReplaceStatus(Format("Importing data, case %d", n));
}

// One import: the environment, the names-row offset and where the values go.
class TConversionReader {
public:
    TConversionReader(const TImportRequest &request, TImportResult &result)
        : m_options(request), m_target(request.Target), m_view(request.Grid), m_counts(result),
          m_sheet(IsSpreadsheetKind(request.FileType))
    {
    }

    void Run()
    {
        if (!m_target)
            m_view->ResetGrid();
        ShowImportedCase(0);
        LoadOpenExDll();
        m_env = OEX_OpenEnvironment();
        OpenInput();
        SetUpColumns();
        if (m_sheet)
            ReadRows();
        else
            ReadRecords();
        // The messages that follow stand over the count reached, not over
        // the last one the status bar's pace let through.
        ShowImportedCase(m_counts.RowCount);
    }

    ~TConversionReader()
    {
        if (m_env)
            m_env->OEX_CloseFiles();
        OEX_CloseEnvironment(m_env);
        FreeOpenExDll();
    }

    TConversionReader(const TConversionReader &) = delete;
    TConversionReader &operator=(const TConversionReader &) = delete;

    // The warnings of what the data set could not keep as the file gave it.
    void WarnChangedValues(const std::string &fileName) const
    {
        m_impossible.Warn(fileName);
        if (m_target) {
            m_quotes.Warn(*m_target);
            WarnOmissions(m_env->OEX_GetOmissions(), fileName);
        }
    }

    // -1 names made up, else the 0-based row of the names: the one chosen,
    // or, guessing, the one the library found by the rule for every
    // reader of sheets.
    int NamesOffset() const
    {
        if (m_options.MakeUpNames)
            return -1;
        if (m_options.NamesChoice == cnNamesAtRow)
            return std::max(0, m_options.NamesRow - 1);
        return m_sheet && m_env ? std::max(0, m_env->OEX_GetWksNamesRow()) : 0;
    }

private:
    bool Previewing() const { return m_target == nullptr; }

    const std::string &ShownFileName() const
    {
        return m_options.ChosenFileName.empty() ? m_options.FileName : m_options.ChosenFileName;
    }

    void OpenInput()
    {
        if ((m_options.FileType == oftDBase2 || m_options.FileType == oftDBase) && IsDBaseTwo(m_options.FileName))
            ErrorMsg(Format(DBase2Text, m_options.ChosenFileName), 0, true);
        int result = 0;
        try {
            if (m_sheet)
                m_env->OEX_SetWksReadMode(1);
            result = m_env->OEX_OpenInputFile(m_options.FileType, m_options.FileName);
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &) {
            ErrorMsg(Format(CannotOpenText, m_options.ChosenFileName), 0, true);
        }
        if (result < 0)
            ErrorMsg(m_env->OEX_CopyErrorMsg(), 0, true);
        SetOptions();
        const int columns = m_env->OEX_ReadDict();
        if (columns < 0) {
            const std::string message = m_env->OEX_CopyErrorMsg();
            ErrorMsg(message == "Error reading dictionary" ? NoDataFoundMessage : message, 0, true);
        }
        m_counts.ColCount = columns;
        if (m_env->OEX_SelectAllVars() < 0)
            throw Exception(m_env->OEX_CopyErrorMsg());
        m_env->OEX_InitReadOnly();
    }

    void SetOptions()
    {
        if (!m_sheet) {
            m_counts.NamesChoiceEnabled = false;
            return;
        }
        m_page = std::max(0, m_options.Page);
        m_env->OEX_SetWksPage(m_page);
        m_counts.PageNames.clear();
        for (int i = 0; i < m_env->OEX_GetWksNPages(); ++i)
            m_counts.PageNames.push_back(m_env->OEX_GetWksPageName(i));
        m_env->OEX_SetWksNameRow(m_options.MakeUpNames ? 1 : 0, 0);
        if (!m_options.MakeUpNames && m_options.NamesChoice == cnNamesAtRow)
            m_env->OEX_SetWksRange(NamesOffset(), 0, 2147483647, 2147483647);
    }

    void SetUpColumns()
    {
        const int32_t columns = m_counts.ColCount;
        if (Previewing()) {
            m_view->SetGridSize(columns, 1);
            WriteGridHeaders();
            return;
        }
        m_target->ClearVariables();
        for (int32_t c = 0; c < columns; ++c) {
            TZavVariable *variable = m_target->AddVariable(VariableTypeOfKind(m_env->OEX_GetVarType(c)), " ");
            const std::string name = ColumnName(c);
            variable->SetName(name);
            m_quotes.Note(*m_target, c + 1, name, true);
        }
    }

    void WriteGridHeaders()
    {
        for (int32_t c = 0; c < m_counts.ColCount; ++c) {
            m_view->SetColumnKind(c + 1, GridKindOf(m_env->OEX_GetVarType(c)));
            m_view->SetGridText(c + 1, 0, ColumnName(c));
        }
    }

    // The name of the 0-based column: a names cell holding a date or a
    // time names it by the text a workbook's cell gives (DateCellText),
    // not by its day number.
    std::string ColumnName(int32_t c) const
    {
        const int namesRow = m_env->OEX_GetWksNamesRow();
        double value = 0;
        std::string text;
        int kind = okText;
        if (namesRow >= 0 && m_env->OEX_CellGetData(namesRow, c, value, text, kind) == oexOK &&
            (kind == okDate || kind == okTime || kind == okTimeOther))
            return DateCellText(value, kind != okDate);
        return m_env->OEX_CopyVarName(c);
    }

    // The preview has shown MaxPreview rows: say so once, and stop.
    bool PreviewFull(int32_t rowsRead, int32_t rowsInFile)
    {
        if (!Previewing() || rowsRead < m_options.MaxPreview || rowsRead >= rowsInFile)
            return false;
        ShowImportedCase(rowsRead);
        DontShowAgainDlg(Format(PreviewLimitText, m_options.MaxPreview), "MaxPreview", mtWarning, mbOK);
        return true;
    }

    // Every 100th case, when an update is due.
    void ShowProgress(int32_t n)
    {
        if (n % 100 == 0 && StatusCtrls && StatusCtrls->UpdateDue())
            ShowImportedCase(n);
    }

    void PrepareRows(int32_t rows)
    {
        if (Previewing()) {
            m_view->SetGridSize(m_counts.ColCount, std::min(rows, m_options.MaxPreview));
            WriteGridHeaders();
        } else if (rows > 0) {
            // The count comes from the file's header: past the data set's
            // limits it is refused before anything is allocated.
            CheckDataSetGrowth(*m_target, rows, m_counts.ColCount);
            // A sheet's cells may stand far apart, as in a workbook: it is
            // held to the workbooks' bound of values to cells.
            if (m_sheet)
                CheckSparseTable(rows, m_counts.ColCount, m_env->OEX_CellGetNValuesInSheet(m_page), ShownFileName());
            else
                CheckCellsInFile(rows, m_counts.ColCount, m_options.FileName);
            InsertCases(*m_target, 1, rows);
        }
    }

    void ReadRows()
    {
        const int rows = m_env->OEX_CellGetNRowsInSheet(m_page);
        if (rows == oexDamaged)
            ErrorMsg(Format(CannotOpenText, m_options.ChosenFileName), 0, true);
        PrepareRows(rows);
        int32_t n = 0;
        while (n < rows && !PreviewFull(n, rows)) {
            const int handle = m_env->OEX_CellGetRowHandle(m_page, n + 1 + NamesOffset());
            if (handle < 0)
                break;
            ++n;
            ShowProgress(n);
            const int cells = m_env->OEX_CellGetNColsInRow(handle);
            WidenTarget(cells);
            for (int c = 1; c <= cells; ++c) {
                double value = 0;
                std::string text;
                int kind = okText;
                const bool present = m_env->OEX_CellGetData(handle, c - 1, value, text, kind) != oexAbsent;
                Store(c, n, present, kind, value, text);
            }
        }
        m_counts.RowCount = n;
    }

    void ReadRecords()
    {
        const int32_t records = m_env->OEX_GetNCases();
        PrepareRows(std::max(0, records));
        int32_t n = 0;
        while (!PreviewFull(n, records)) {
            const int result = m_env->OEX_ReadRecord();
            if (result == oexDamaged)
                throw Exception(m_env->OEX_CopyErrorMsg());
            if (result > 0)
                continue;
            if (result < 0)
                break;
            ++n;
            ShowProgress(n);
            if (Previewing() && n > m_view->GridRows())
                m_view->SetGridSize(m_counts.ColCount, n);
            else if (!Previewing() && n > m_target->GetCaseCount())
                InsertCases(*m_target, m_target->GetCaseCount() + 1, 1);
            for (int c = 1; c <= m_counts.ColCount; ++c) {
                double value = 0;
                std::string text;
                int kind = okText;
                const bool present = m_env->OEX_GetVarData(c - 1, value, text, kind) != oexMissing;
                Store(c, n, present, kind, value, text);
            }
        }
        // Deleted records are counted in the header but give no case, and
        // no row of the preview.
        if (Previewing() && m_view->GridRows() > n)
            m_view->SetGridSize(m_counts.ColCount, n);
        else if (!Previewing() && m_target->GetCaseCount() > n)
            DeleteCases(*m_target, n + 1, m_target->GetCaseCount() - n);
        m_counts.RowCount = n;
    }

    // A row with more cells than variables gets label variables for the
    // rest, sized to the cases with every case missing.
    void WidenTarget(int cells)
    {
        if (Previewing() || cells <= m_target->GetVariableCount())
            return;
        m_target->AddVariables(vtLabel, -1, cells - m_target->GetVariableCount());
    }

    // Where a cell is, for the warning about dates no calendar has.
    std::string Place(int column, int32_t n) const
    {
        if (m_sheet)
            return SheetCellPlace(m_page < static_cast<int>(m_counts.PageNames.size())
                                      ? m_counts.PageNames[static_cast<std::size_t>(m_page)]
                                      : std::to_string(m_page + 1),
                                  column - 1, n + NamesOffset());
        return Format("Record %d, field %s", n, m_env->OEX_CopyVarName(column - 1));
    }

    void Store(int column, int32_t n, bool present, int kind, double value, std::string text)
    {
        if (present && (kind == okDate || kind == okTime || kind == okTimeOther) && !IsCalendarDate(value)) {
            if (!Previewing())
                m_impossible.Add(Place(column, n), value);
            kind = okNumber; // the preview shows the number; a data set takes none
            present = Previewing();
        }
        if (Previewing()) {
            if (present && column <= m_counts.ColCount)
                m_view->SetGridText(column, n, GridText(kind, value, TrimBlanks(text)));
            return;
        }
        TZavVariable *variable = m_target->GetVariable(column);
        if (!present) {
            variable->SetMissing(n);
            return;
        }
        text = TrimBlanks(text);
        const bool dateOrTime = kind == okDate || kind == okTime || kind == okTimeOther;
        if (dateOrTime && (variable->VarType == vtDate || variable->VarType == vtTime))
            variable->SetAsDateTime(n, variable->VarType == vtTime ? value - std::floor(value) : value);
        else if (kind == okNumber && variable->VarType != vtLabel)
            variable->SetAsVariant(n, TVariant(value));
        else
            variable->SetAsString(n, GridText(kind, value, text));
        m_quotes.Note(*m_target, column, text, false);
    }

    // The text the preview shows, and a label takes: numbers with "%g",
    // dates as month/day/year, times as hh:mm:ss.
    static std::string GridText(int kind, double value, const std::string &text)
    {
        switch (kind) {
        case okNumber:
            return Format("%g", value);
        case okDate: {
            const TOexDateParts parts = TOexEnvironment::OEX_FromIDate(value);
            return Format("%2.2d/%2.2d/%d", parts.month0 + 1, parts.day, parts.year);
        }
        case okTime:
        case okTimeOther: {
            const TOexDateParts parts = TOexEnvironment::OEX_FromIDate(value);
            return Format("%2.2d:%2.2d:%2.2d", parts.hour, parts.minute, parts.second);
        }
        default:
            return text;
        }
    }

    const TImportRequest &m_options;
    TZav2Dat *m_target;
    TImportGrid *m_view;
    TImportResult &m_counts;
    bool m_sheet;
    int m_page = 0;
    std::unique_ptr<TOexEnvironment> m_env;
    TImpossibleDates m_impossible;
    TQuotesReplaced m_quotes;
};

} // namespace

void ReadThroughConversion(const TImportRequest &request, TImportResult &result)
{
    result.RowCount = result.ColCount = 0;
    result.NamesChoiceEnabled = true;
    TFileProgress progress("Preparing to import data, please wait...");
    int32_t namesRow = 0;
    {
        TConversionReader reader(request, result);
        reader.Run();
        namesRow = std::max(0, reader.NamesOffset());
        reader.WarnChangedValues(request.ChosenFileName.empty() ? request.FileName : request.ChosenFileName);
    }
    result.FirstRow = namesRow;
    result.LastRow = result.FirstRow + result.RowCount;
    if (request.Target)
        SuggestVariableTypes(*request.Target);
    if (result.RowCount == 0)
        ErrorMsg(NoDataFoundMessage, 0, true);
}

void InstallConversionLibrary()
{
    SetConversionImportReader(ReadThroughConversion);
    SetConversionExport(ExportThroughConversion);
}

} // namespace zav
