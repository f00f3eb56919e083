/*
 * Drives the import dialog: the controls hold the options, Request turns them into one
 * TImportRequest, and ImportData hands that to a reader. For a preview the reader writes cells
 * back through the private TImportGrid methods; for a target data set it gets no grid. Counts and
 * sheet names return in a TImportResult, from which the labels and tabs are refreshed.
 * ImportWithPreview sets the order: the first read, the modal dialog, then a second read into a
 * new data set with the options as they stand at OK.
 */
#include "datamodel/ui/ImportPreview.h"

#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ui/RadioGroup.h"
#include "foundation/MessageSink.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zav {

namespace {

constexpr int ImportPreviewHelp = 34000;
constexpr int MaxPreviewLimit = 134217727;

// The values are the button positions of FieldDelim and, up to diSpace, the indexes of the
// delimiter table in Request, so the three must keep the same order.
enum TDelimiterItem { diTab, diSemicolon, diComma, diSpace, diOther };

QSpinBox *SpinEdit(const char *name, int low, int high, int value, int helpContext)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    // The range comes before the value because a spin box clamps to the range it has: with the
    // default upper bound of 99, a start value of 500 would become 99.
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setProperty("HelpContext", helpContext);
    return spin;
}

QPushButton *UpdateButton(const char *name)
{
    auto *button = new QPushButton(QObject::tr("Update Preview"));
    button->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then refresh the
    // preview instead of accepting the dialog.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TImportPreview::TImportPreview(int fileType, const std::string &fileName, QWidget *owner)
    : TBaseBBDialog(QStringLiteral("TImportPreview"), owner), FileName(fileName), ChosenFileName(fileName),
      FileType(fileType), m_import(std::make_unique<TSpreadsheetImport>())
{
    SetHelpContext(ImportPreviewHelp);
    setWindowTitle(tr("Import preview"));
    BuildControls();
    // FormCreate: the ranges are set in BuildControls; the delimiter of a
    // text file is guessed from its first line.
    if (IsTextKind(FileType))
        GuessDelimiter();
    PageControl->setCurrentIndex(0);
    GuessNames = true;
    // These calls need the controls built and named. FieldDelim is not among them, so the
    // delimiter guessed for this file is not registered here to be replaced by a remembered one.
    StoreOption(OtherDelim, QStringLiteral("Text"), "text");
    StoreOption(MaxPreview, QStringLiteral("Value"), "value");
    StoreOption(ColumnNamesChoice, QStringLiteral("ItemIndex"), "ItemIndex");
    StoreOption(NamesRow, QStringLiteral("Value"), "value");
    StoreOption(TextColumnNamesChoice, QStringLiteral("ItemIndex"), "ItemIndex");
    resize(720, 540);
}

TImportPreview::~TImportPreview() = default;

void TImportPreview::BuildControls()
{
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    top->addWidget(PageControl, 1);

    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("OptionsPage"));
    auto *optionsLayout = new QGridLayout(options);
    ColumnNamesChoice =
        new TRadioGroup(tr("Column names"), {tr("&Guess names"), tr("&Names at row:"), tr("&Make up names")});
    ColumnNamesChoice->setObjectName(QStringLiteral("ColumnNamesChoice"));
    ColumnNamesChoice->setProperty("HelpContext", 2053);
    ColumnNamesChoice->SetItemIndex(cnGuessNames);
    NamesRow = SpinEdit("NamesRow", 1, INT_MAX, 1, 198000);
    // Item i of a one-column group sits at grid row i, so cell (1, 1) puts the spin box beside
    // "Names at row".
    ColumnNamesChoice->Grid()->addWidget(NamesRow, 1, 1);
    TextColumnNamesChoice = new TRadioGroup(tr("Column names"), {tr("&Names at row 1"), tr("&Make up names")});
    TextColumnNamesChoice->setObjectName(QStringLiteral("TextColumnNamesChoice"));
    TextColumnNamesChoice->setProperty("HelpContext", 2053);
    TextColumnNamesChoice->SetItemIndex(0);
    TextColumnNamesChoice->hide();
    // Both name groups share the same cells of the page; ShowFileKind makes just one of them
    // visible, according to the file type.
    optionsLayout->addWidget(ColumnNamesChoice, 0, 0, 3, 1);
    optionsLayout->addWidget(TextColumnNamesChoice, 0, 0, 3, 1);
    auto *maxLabel = new QLabel(tr("Ma&x. preview rows:"));
    maxLabel->setObjectName(QStringLiteral("MaxPreviewLabel"));
    MaxPreview = SpinEdit("MaxPreview", 1, MaxPreviewLimit, 500, 199000);
    maxLabel->setBuddy(MaxPreview);
    optionsLayout->addWidget(maxLabel, 0, 1);
    optionsLayout->addWidget(MaxPreview, 1, 1);
    UpdatePrevBtn = UpdateButton("UpdatePrevBtn");
    UpdatePrevBtn->setProperty("HelpContext", 331000);
    optionsLayout->addWidget(UpdatePrevBtn, 2, 1);
    optionsLayout->setColumnStretch(2, 1);
    PageControl->addTab(options, tr("Options"));

    auto *textOptions = new QWidget;
    textOptions->setObjectName(QStringLiteral("TextOptionsPage"));
    auto *textLayout = new QGridLayout(textOptions);
    FieldDelim = new TRadioGroup(tr("Field delimiter"),
                                 {tr("&Tab"), tr("&Semicolon"), tr("&Comma"), tr("S&pace"), tr("&Other:")}, 3);
    FieldDelim->setObjectName(QStringLiteral("FieldDelim"));
    FieldDelim->setProperty("HelpContext", 2058);
    FieldDelim->SetItemIndex(diTab);
    OtherDelim = new QLineEdit;
    OtherDelim->setObjectName(QStringLiteral("OtherDelim"));
    OtherDelim->setMaxLength(1);
    OtherDelim->setMaximumWidth(40);
    OtherDelim->setProperty("HelpContext", 196000);
    // Five items in three columns make two rows, which puts "Other" at row 0, column 2; the cell
    // below it is the one left free for the edit field.
    FieldDelim->Grid()->addWidget(OtherDelim, 1, 2);
    textLayout->addWidget(FieldDelim, 0, 0, 2, 1);
    Button1 = UpdateButton("Button1");
    textLayout->addWidget(Button1, 1, 1);
    textLayout->setColumnStretch(2, 1);
    PageControl->addTab(textOptions, tr("Text Options"));

    StatsGroup = new QGroupBox(tr("Import statistics"));
    StatsGroup->setObjectName(QStringLiteral("StatsGroup"));
    auto *stats = new QVBoxLayout(StatsGroup);
    RowsLabel = new QLabel;
    RowsLabel->setObjectName(QStringLiteral("RowsLabel"));
    ColsLabel = new QLabel;
    ColsLabel->setObjectName(QStringLiteral("ColsLabel"));
    FileTypeLabel = new QLabel;
    FileTypeLabel->setObjectName(QStringLiteral("FileTypeLabel"));
    for (QLabel *label : {RowsLabel, ColsLabel, FileTypeLabel})
        stats->addWidget(label);
    stats->addStretch();
    StatsGroup->setMinimumWidth(190);
    top->addWidget(StatsGroup);

    DataGrid2 = new TPlxSpreadDLL;
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    // Measured before any text has stretched a row. SetGridText multiplies this height for cells
    // of several lines, and ResetGrid returns the rows to it.
    m_lineHeight = DataGrid2->Store().RowHeight(1);
    DataGrid2->setProperty("HelpContext", 195000);
    layout->addWidget(DataGrid2, 1);
    TabSet1 = new TTabSet;
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    layout->addWidget(TabSet1);

    // Connected only once the controls exist: the item index set on ColumnNamesChoice above would
    // otherwise run its slot before NamesRow is created.
    connect(UpdatePrevBtn, &QPushButton::clicked, this, &TImportPreview::RefillGrid);
    connect(Button1, &QPushButton::clicked, this, &TImportPreview::RefillGrid);
    connect(TabSet1, &TTabSet::currentChanged, this, &TImportPreview::TabSet1Change);
    // textEdited is emitted for the user's typing but not for setText, so filling the field from
    // the program does not switch the delimiter to "Other".
    connect(OtherDelim, &QLineEdit::textEdited, this, &TImportPreview::OtherDelimChange);
    connect(ColumnNamesChoice, &TRadioGroup::ItemIndexChanged, this, &TImportPreview::ColumnNamesChoiceClick);
}

// The first delimiter found in the order tab, semicolon, comma, space wins, however often the
// others occur. A line "Wind speed;Gust, max" gives the semicolon. Space comes last because names
// separated by something else may well contain spaces.
void TImportPreview::GuessDelimiter()
{
    std::string line;
    // A file whose first line cannot be read leaves line empty, which ends in the comma fallback
    // below; the constructor does not fail for it.
    try {
        line = FirstTextLine(FileName);
    } catch (const Exception &) {
    }
    const std::pair<char, int> tests[] = {{'\t', diTab}, {';', diSemicolon}, {',', diComma}, {' ', diSpace}};
    for (const auto &[c, item] : tests)
        if (line.find(c) != std::string::npos) {
            FieldDelim->SetItemIndex(item);
            return;
        }
    FieldDelim->SetItemIndex(diComma);
}

void TImportPreview::ReadFirstPreview()
{
    // The stored options must be in the controls before ImportData, because Request reads them
    // from there.
    RestoreStoredSettings();
    ShowFileKind();
    ImportData(nullptr, -1);
    // Reached only when the read did not throw; FormShow then skips its own read.
    m_previewRead = true;
    // One empty sheet has nothing to show; with more, another may hold data.
    if (ColCount == 0 && TabSet1->count() <= 1)
        throw Exception(NoDataFoundMessage);
}

// Without an earlier ReadFirstPreview the first read happens here, and a failure ends in a message
// while the dialog stays open.
void TImportPreview::FormShow()
{
    // A preview read before showing has set the controls for its file,
    // the names choice of a database table among them.
    if (m_previewRead)
        return;
    ShowFileKind();
    Preview();
}

void TImportPreview::ShowFileKind()
{
    const bool text = IsTextKind(FileType);
    ColumnNamesChoice->setEnabled(!text);
    ColumnNamesChoice->setVisible(!text);
    NamesRow->setVisible(!text);
    TextColumnNamesChoice->setVisible(text);
    FieldDelim->setEnabled(text);
    OtherDelim->setEnabled(text);
    Button1->setEnabled(text);
    // Has to follow the enabling above, since the state of NamesRow depends on whether the group
    // is enabled.
    ColumnNamesChoiceClick();
    setWindowTitle(tr("Import preview") + QStringLiteral(" - ") + QString::fromStdString(ChosenFileName));
    DataGrid2->SetProtect(true);
    DataGrid2->SetLock(-1, -1, true);
    DataGrid2->SetCellTypeRange(-1, -1, -1, -1, TGridCellType::Edit(255));
}

// Besides answering the group's signal, this is called directly after the group is enabled or
// disabled, as that changes no item and so emits nothing.
void TImportPreview::ColumnNamesChoiceClick()
{
    NamesRow->setEnabled(ColumnNamesChoice->isEnabled() && ColumnNamesChoice->ItemIndex() == cnNamesAtRow);
    GuessNames = ColumnNamesChoice->ItemIndex() == cnGuessNames;
}

void TImportPreview::OtherDelimChange()
{
    FieldDelim->SetItemIndex(diOther);
}

void TImportPreview::RefillGrid()
{
    Preview();
}

// The index is not needed: a page of -1 makes Request take the current tab itself.
void TImportPreview::TabSet1Change(int)
{
    Preview();
}

void TImportPreview::Preview()
{
    // EAbort ends the read quietly and therefore has to be caught ahead of std::exception, whose
    // text is shown to the user.
    try {
        ImportData(nullptr, -1);
    } catch (const EAbort &) {
    } catch (const std::exception &error) {
        ErrorMsg(error.what());
    }
}

// Reads the controls anew at each call, so options changed since the last preview count even if
// Update Preview was not pressed. It also sets NamesRowIndex as a side effect.
TImportRequest TImportPreview::Request(TZav2Dat *target, int page)
{
    TImportRequest request;
    request.FileType = FileType;
    request.FileName = FileName;
    request.ChosenFileName = ChosenFileName;
    // ItemIndex is -1 when no button is checked; that is taken as the first item.
    request.NamesChoice = static_cast<TColumnNamesChoice>(std::max(0, ColumnNamesChoice->ItemIndex()));
    request.MakeUpNames = IsTextKind(FileType) ? TextColumnNamesChoice->ItemIndex() == 1
                                               : ColumnNamesChoice->ItemIndex() == cnMakeUpNames;
    request.NamesRow = NamesRow->value();
    request.MaxPreview = MaxPreview->value();
    const char *const delimiters[] = {"\t", ";", ",", " "};
    // Items 0 to 3 index the table, so Comma, item 2, gives ",". "Other" uses the typed character,
    // or a comma when the field is empty.
    const int item = FieldDelim->ItemIndex();
    if (item >= diTab && item <= diSpace)
        request.Delimiter = delimiters[item];
    else
        request.Delimiter = OtherDelim->text().isEmpty() ? "," : OtherDelim->text().toStdString();
    // Set for the Space item alone; a space typed under "Other" leaves it off.
    request.BlankRuns = item == diSpace;
    // An explicit page wins over the tab. With no current tab the negative index becomes page 0.
    request.Page = page >= 0 ? page : std::max(0, TabSet1->currentIndex());
    request.Target = target;
    // A read into a data set gets no grid, so its rows are not written to the preview as well.
    request.Grid = target ? nullptr : static_cast<TImportGrid *>(this);
    // The spin box counts rows from 1, the index from 0: row 1 becomes 0.
    NamesRowIndex = request.NamesRow - 1;
    return request;
}

// The grid is held in an update for the whole read, and both the normal and the failing path must
// call EndUpdate to match BeginUpdate.
void TImportPreview::ImportData(TZav2Dat *target, int page)
{
    Target = target;
    RowCount = ColCount = 0;
    const TImportRequest request = Request(target, page);
    TImportResult result;
    DataGrid2->BeginUpdate();
    try {
        // The workbook reader is a member and so lives on between reads, while the conversion
        // reader is a registered function that may not be set. In that case the throw passes
        // through the handler below, with both counts still 0.
        if (IsWorkbookLayerKind(FileType)) {
            m_import->Read(request, result);
        } else {
            if (!ConversionImportReader())
                throw Exception(Format("Files of the type %s cannot be imported here.", ImportFileTypeName(FileType)));
            ConversionImportReader()(request, result);
        }
    } catch (...) {
        // The counts show how far the reader got before it failed; the exception then goes on to
        // the caller, which decides whether to show it.
        RowCount = result.RowCount;
        ColCount = result.ColCount;
        DataGrid2->EndUpdate();
        DataGrid2->LayoutChanged();
        ShowLabels();
        throw;
    }
    RowCount = result.RowCount;
    ColCount = result.ColCount;
    FirstRow = result.FirstRow;
    LastRow = result.LastRow;
    FitColumns();
    DataGrid2->EndUpdate();
    DataGrid2->LayoutChanged();
    ShowPages(result);
    ShowLabels();
    Target = nullptr;
}

void TImportPreview::ShowPages(const TImportResult &result)
{
    // The reader can switch the names choice off for its file, and for text files this group stays
    // disabled whatever the result says.
    const bool names = result.NamesChoiceEnabled && !IsTextKind(FileType);
    ColumnNamesChoice->setEnabled(names);
    ColumnNamesChoiceClick();
    // A result without sheet names leaves the existing tabs alone.
    if (result.PageNames.empty())
        return;
    // Taken before the tabs are replaced, so the selection follows the sheet's name and not its
    // position. If the name is gone, indexOf gives -1 and the first tab is selected.
    const QString selected = TabSet1->tabText(TabSet1->currentIndex());
    QStringList pages;
    pages.reserve(static_cast<qsizetype>(result.PageNames.size()));
    for (const std::string &name : result.PageNames)
        pages.push_back(QString::fromStdString(name));
    TabSet1->SetTabs(pages, std::max<int>(0, static_cast<int>(pages.indexOf(selected))));
}

void TImportPreview::ShowLabels()
{
    const int maxPreview = MaxPreview->value();
    // With a maximum of 500, 499 rows show as "Rows: 499", while 500 or more show as "Rows: 500
    // (max.preview)".
    RowsLabel->setText(RowCount < maxPreview ? tr("Rows: %1").arg(RowCount)
                                             : tr("Rows: %1").arg(maxPreview) + QStringLiteral(" (max.preview)"));
    ColsLabel->setText(tr("Columns: %1").arg(ColCount));
    FileTypeLabel->setText(tr("File type: %1").arg(QString::fromUtf8(ImportFileTypeName(FileType))));
}

void TImportPreview::ResetGrid()
{
    // The header cells in row 0 are cleared first, while the grid still has its old column count;
    // after the cut to 20 columns the loop would not reach the headers beyond them.
    for (int col = 1; col <= DataGrid2->GetMaxCols(); ++col)
        DataGrid2->Store().Clear(col, 0);
    DataGrid2->Store().ClearData(-1, -1);
    DataGrid2->Store().SetRowHeight(-1, m_lineHeight);
    DataGrid2->Store().SetMaxCols(20);
    DataGrid2->Store().SetMaxRows(20);
    // Undoes the alignment that SetColumnKind gave to columns of the previous read.
    DataGrid2->Store().SetCellType(TGridRect{-1, -1, -1, -1}, TGridCellType::Edit(255));
}

void TImportPreview::SetGridSize(int32_t cols, int32_t rows)
{
    // The grid keeps at least one column and one row, even for an empty sheet.
    DataGrid2->Store().SetMaxCols(std::max(cols, 1));
    DataGrid2->Store().SetMaxRows(std::max(rows, 1));
}

int32_t TImportPreview::GridRows() const
{
    return DataGrid2->Store().MaxRows();
}

// Adds rows as they are needed but not columns, which come from SetGridSize. The column must not
// be negative, as it indexes m_widths. Two line breaks in a text make three lines and a row of at
// least three line heights; a row already taller keeps its height.
void TImportPreview::SetGridText(int32_t col, int32_t row, const std::string &text)
{
    if (row > DataGrid2->Store().MaxRows())
        DataGrid2->Store().SetMaxRows(row);
    DataGrid2->Store().SetData(col, row, text);
    // A text of several lines shows them all: its row grows to hold them.
    if (const auto lines = std::count(text.begin(), text.end(), '\n') + 1; lines > 1)
        DataGrid2->Store().SetRowHeight(
            row, std::max(DataGrid2->Store().RowHeight(row), static_cast<double>(lines) * m_lineHeight));
    if (col >= static_cast<int32_t>(m_widths.size()))
        m_widths.resize(static_cast<size_t>(col) + 1, 0);
    m_widths[static_cast<size_t>(col)] = std::max(m_widths[static_cast<size_t>(col)], Utf8Length(text));
}

// Adds 1.5 to the longest text and keeps the result between 8 and 40: length 3 gives 4.5 and so 8,
// length 20 gives 21.5, length 60 gives 40. Index 0 is skipped because data columns start at 1.
// Clearing the widths lets the next read measure afresh.
void TImportPreview::FitColumns()
{
    constexpr double MinWidth = 8, MaxWidth = 40;
    for (size_t col = 1; col < m_widths.size(); ++col)
        DataGrid2->Store().SetColWidth(static_cast<int>(col),
                                       std::clamp(static_cast<double>(m_widths[col]) + 1.5, MinWidth, MaxWidth));
    m_widths.clear();
}

void TImportPreview::SetColumnKind(int32_t col, TColumnKind kind)
{
    const std::uint32_t style = kind == ckText ? 0u : static_cast<std::uint32_t>(kGridAlignRight);
    // Starts at row 1, so the header in row 0 keeps its own cell type.
    DataGrid2->Store().SetCellType(TGridRect{col, 1, col, -1}, TGridCellType::Edit(255, style));
}

std::unique_ptr<TZav2Dat> ImportWithPreview(int fileType, const std::string &fileName, QWidget *owner)
{
    TImportPreview dialog(fileType, fileName, owner);
    dialog.ReadFirstPreview();
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    auto data = std::make_unique<TZav2Dat>();
    // The dialog object outlives exec, so its controls still hold the accepted options and tab. A
    // failure here is thrown to the caller, and the half-filled data set is released with its
    // pointer.
    dialog.ImportData(data.get(), -1);
    PrepareForAnalysis(*data);
    data->SetModified(true);
    return data;
}

} // namespace zav
