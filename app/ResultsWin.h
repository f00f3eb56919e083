#pragma once

#include "app/ResultsExport.h"
#include "datamodel/ZavConsts.h"
#include "editor/SpreadForm.h"
#include "foundation/ui/DocumentWindows.h"
#include "foundation/GraphConsts.h"
#include "platform/spreadsheet/Workbook.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class QTabWidget;
class QTimer;

namespace zav {

class TPairTestList;
class TPairTestResult;
class TPairwiseMatrix;
class TStatsList;
class TZavBasicStats;

// What one results page is: where its next output row is, which analysis
// wrote it and the suffix of its tab caption.
class TSheetInfo {
public:
    int32_t NextRow = 1;
    TResultKind Kind = TResultKind::Unknown;
    std::string Suffix;
};

// The caption of a kind, followed by " - " and the suffix when there is one.
std::string ResultPageCaption(TResultKind kind, const std::string &suffix);

// The blocks of a statistics page, as the statistics options choose them;
// ExpMean is the expected mean of the V test as typed.
struct TStatPageOptions {
    bool MeanAng = true;
    bool LenVect = true;
    bool MedianAng = false;
    bool Conc = true;
    bool Variance = true;
    bool StdDev = true;
    bool StdErr = true;
    bool ConfInt = true;
    bool Rayl = false;
    bool RaoSpace = false;
    bool WatsonsU2 = false;
    bool Kuipers = false;
    bool ChiSq = false;
    bool VTest = false;
    std::string ExpMean = "0";
};

// Font style of one written cell (kGridFont... bits) and its alignment.
enum class TCellAlign { Left, Right };
// How WriteCell shows a text: 0 with a degree sign, 2 as a date
// ("MMDDYYYY"), 4 as it is.
enum TResultCellKind : int { rckAngle = 0, rckDate = 2, rckText = 4 };

// One page of the results window: its read-only grid and what it is.
class TResultsPage : public QWidget {
    Q_OBJECT
public:
    explicit TResultsPage(TResultKind kind, const std::string &suffix);
    TPlxSpreadDLL *Grid;
    TSheetInfo Info;
};

// The results window: one page per analysis, each a read-only grid that
// the writers fill. Pages can be renamed, deleted (and the deletion
// undone), printed, copied, exported and kept in desktop files.
class TResultsWin : public TZavSpreadForm {
    Q_OBJECT
public:
    // tag: handed on from the analysis commands (0); kind and suffix make
    // the first page.
    TResultsWin(QWidget *owner, int tag, TResultKind kind, const std::string &suffix);
    ~TResultsWin() override;

    QWidget *Panel2 = nullptr;
    QTabWidget *Notebook = nullptr;
    TPlxSpreadDLL *FirstSheet = nullptr;
    QTimer *DelayTimer = nullptr;
    QMenu *PopupMenu = nullptr;

    bool ContentChanged = false;

    // ---- pages
    // Appends (position -1) or inserts a page and makes it the active one;
    // returns its index.
    int AddPage(TResultKind kind, int position, const std::string &suffix);
    void FreePage(int index);
    // Deletes the active page as an undoable command.
    void DeletePage();
    int PageCount() const;
    bool IsEmpty() const override { return PageCount() == 0; }
    std::string GetPageCaption(int index) const;
    void SetPageCaption(int index, const std::string &caption);
    // Asks for a new caption of the active page (double click on the tabs).
    void RenameActivePage();
    TSheetInfo *ActiveSheetInfo() const;
    TSheetInfo *SheetInfo(int index) const;

    // ---- spreadsheet window
    TPlxSpreadDLL *GetActiveSheet() const override;
    int GetUndoSheetIndex() const override { return GetActiveSheetIndex(); }
    int GetActiveSheetIndex() const override;
    // Always changes the page, also while an operation runs.
    void SetActiveSheetIndex(int index) override;
    TPlxSpreadDLL *GetSheet(int index) const override;
    double GetFirstColWidth() const override { return m_firstColWidth; }
    double GetDataColWidth() const override { return m_dataColWidth; }
    void SetFirstColWidth(double width) override;
    void SetDataColWidth(double width) override;
    double CalcDataColWidth(bool skipLeftAligned) override;
    void RefreshData() override;

    // ---- base window
    bool GetModified() const override;
    void SetModified(bool value) override;
    void Save() override;
    void SaveAs() override;
    void SelectAll() override { SelectAllCells(); }
    void WriteWindowState(TStream *stream) override;
    void ReadWindowState(TStream *stream) override;
    // Whether the window may close now; asks the user when results would
    // be lost, unless everything is being closed.
    bool CloseQuery() override;
    // A close of the window waits for the running analysis: writers then
    // leave the window alone.
    bool ClosePending() const;

    // ---- export
    // filterIndex: 1 Excel 97, 2 Excel 2007, 3 tab-delimited, 4 comma-delimited text.
    void ExportResults(const std::string &fileName, int filterIndex, bool allPages);
    // textKind 0 tab-delimited, 1 comma-delimited with quoted cells.
    void SaveToFile(const std::string &fileName, int textKind, bool allPages);
    void ExportToExcel(const std::string &fileName, bool allPages, int format);
    // The pages as a workbook: one sheet per page named by its tab, each
    // cell a number or a text (ResultCellFromText), columns fitted.
    TWorkbook ResultsWorkbook(bool allPages) const;

    // ---- desktop pages (the grid in its own file form)
    void WritePage(TStream &stream, int index);
    void ReadPage(TStream &stream, int index);

    // ---- cell primitives (active page, at its next output row)
    int GetRow() const;
    void SetRow(int row);
    void WriteCell(int col, const std::string &text, std::uint8_t style, int kind, TCellAlign align);
    void WriteTextCell(int col, const std::string &text, bool advance, std::uint8_t style,
                       TCellAlign align);
    void WriteIntCell(int col, int32_t value, bool advance, std::uint8_t style);
    void WriteCellNextRow(int col, const std::string &text, std::uint8_t style, int kind,
                          TCellAlign align);
    // Writes a result value or its marker; true when a value stands struck
    // out (a marker never is), which is what brings the low-concentration
    // and means-differ footnotes.
    bool WriteValue(int col, int typeCode, bool advance, bool &notCalculated, bool &grouped,
                    std::uint8_t style, double value);
    void NextRow(int n);
    void ShowRow(int row);
    void WritePageHeader(const std::string &title);
    void FinishPage();
    void SetNumberColumnWidth();

    // ---- writers
    void WriteBasicStats(const TStatPageOptions &options, const TStatsList &list);
    void WriteTestResults(const TPairTestList &list);
    void WriteTestMatrix(const TPairTestList &list);
    // doubled: the chart counts two turns of the circle; one is listed.
    void WriteFreqTable(TPlx2dDynArrayDouble counts, const std::vector<std::string> &groupNames,
                        bool sqrtCounts, bool centred, bool doubled, bool newPage,
                        const std::string &title, int varType);

protected:
    void FormShow() override;
    // Closing while an analysis writes into the window: the question, and
    // on Yes the abort request; the window closes once the analysis has
    // returned, without a second question.
    bool ConfirmCloseWhileBusy() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TResultsPage *Page(int index) const;
    void SetupSheet(TPlxSpreadDLL *grid);
    void BindSheet(TPlxSpreadDLL *grid);
    void SheetEditError(int error);
    void SheetColWidthChange(TPlxSpreadDLL &grid, int first, int last);
    void SheetRowHeightChange(TPlxSpreadDLL &grid, int first, int last);
    void SheetKeyDown(TPlxSpreadDLL &grid, int &key);
    void ApplyFormColour();
    int Decimals3() const;
    std::string FormatValue(int typeCode, double value) const;
    std::string LongDayOrMonth(int typeCode, double angle, const TZavBasicStats &sample) const;
    std::string MeanGroupText(const TZavBasicStats &sample, double angle) const;
    void WriteGroupingWarnings(const TStatsList &list);
    void WriteFootnotes(bool notCalculated, bool grouped, bool unreliable);
    std::string WriteResultLabel(const TPairTestResult &result, int kind);

    // Pages added in a batch (a desktop's pages) come in behind the current
    // page with the page control hidden, so that its tabs are laid out once,
    // when it shows again, instead of after every page.
    class TPageBatch;

    double m_firstColWidth = 0;
    double m_dataColWidth = 0;
    TResultKind m_initialKind;
    std::string m_initialSuffix;
    bool m_destroying = false;
    bool m_closeConfirmed = false;
    // Pages added now stay behind the current page (a desktop's pages).
    bool m_addingInBackground = false;
};


} // namespace zav
