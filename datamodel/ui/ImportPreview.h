#pragma once

#include "datamodel/ImportData.h"
#include "foundation/ui/BaseDialog.h"
#include "foundation/ui/TabSet.h"

#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace zav {

class TPlxSpreadDLL;
class TRadioGroup;
class TZav2Dat;

// The import preview: shows the first rows of a workbook or text file in
// a grid, lets the user say where the names are and, for text, what
// separates the fields, and on OK the file is read into a new data set
// with the options then shown. The workbook of an Excel file is read once
// per dialog; text is read afresh each time. The readers of the workbook
// layer serve the Excel and text codes, the conversion library's reader
// (SetConversionImportReader) every other code.
class TImportPreview : public TBaseBBDialog, private TImportGrid {
    Q_OBJECT
public:
    TImportPreview(int fileType, const std::string &fileName, QWidget *owner = nullptr);
    ~TImportPreview() override;

    // Reads the file into the preview grid (target none) or into the data
    // set target; page is a sheet index, or -1 for the sheet of the
    // selected tab. RowCount, ColCount and the three labels are set
    // afterwards, also when the read fails.
    void ImportData(TZav2Dat *target, int page);

    // The preview read before the dialog shows (with the stored options),
    // so that a file that cannot be read, or that holds no data, opens no
    // empty dialog: the failure is raised, and showing reads no more.
    void ReadFirstPreview();

    // The file read (the file chosen: other programs' locks do not stop
    // reading here) and the file the user chose.
    std::string FileName;
    std::string ChosenFileName;
    int FileType;
    TZav2Dat *Target = nullptr;
    int32_t FirstRow = 0;
    int32_t LastRow = 0;
    int32_t NamesRowIndex = 0;
    int32_t ColCount = 0;
    int32_t RowCount = 0;
    bool GuessNames = true;

    QTabWidget *PageControl;
    TRadioGroup *ColumnNamesChoice;
    QSpinBox *NamesRow;
    TRadioGroup *TextColumnNamesChoice;
    QSpinBox *MaxPreview;
    QPushButton *UpdatePrevBtn;
    QPushButton *Button1;
    TRadioGroup *FieldDelim;
    QLineEdit *OtherDelim;
    TPlxSpreadDLL *DataGrid2;
    TTabSet *TabSet1;
    QGroupBox *StatsGroup;
    QLabel *RowsLabel;
    QLabel *ColsLabel;
    QLabel *FileTypeLabel;

public slots:
    void RefillGrid();
    void TabSet1Change(int index);
    void OtherDelimChange();
    void ColumnNamesChoiceClick();

protected:
    void FormShow() override;

private:
    // TImportGrid
    void ResetGrid() override;
    void SetGridSize(int32_t cols, int32_t rows) override;
    int32_t GridRows() const override;
    void SetGridText(int32_t col, int32_t row, const std::string &text) override;
    void SetColumnKind(int32_t col, TColumnKind kind) override;

    void BuildControls();
    void GuessDelimiter();
    // The controls of the file's kind (spreadsheet or text), the caption
    // and the grid's read-only cells.
    void ShowFileKind();
    TImportRequest Request(TZav2Dat *target, int page);
    void ShowLabels();
    void ShowPages(const TImportResult &result);
    // The preview read of a handler: a failure is shown, not passed on.
    void Preview();

    // Columns as wide as the longest text put in them.
    void FitColumns();

    std::unique_ptr<TSpreadsheetImport> m_import;
    std::vector<size_t> m_widths;
    // The height of a row of one line, from the grid as built.
    double m_lineHeight = 0;
    bool m_previewRead = false;
};

// The import command's road through the preview: the first preview read,
// then the dialog shown modally; on OK a new data set read from the file
// and prepared for analysis, marked modified. None when the user
// cancelled. A first read that fails, or finds no data, is raised before
// any dialog shows.
std::unique_ptr<TZav2Dat> ImportWithPreview(int fileType, const std::string &fileName, QWidget *owner);

} // namespace zav
