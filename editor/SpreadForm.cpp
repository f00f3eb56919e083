/*
 * Carries out the font, format, clipboard, print and settings commands of windows that show grid
 * sheets. Most commands fetch the active sheet first and do nothing without one. Font and format
 * changes are not applied directly but wrapped in undo items and handed to the undo stack through
 * DoUndoAction. Window state is written to and read from a stream in a fixed order, base class
 * first, so each writer and its reader must change together. The derived form adds one setting,
 * the seconds in time cells, to the same paths.
 */
#include "editor/SpreadForm.h"

#include "editor/DataFormat.h"
#include "editor/SpreadFormCellTypes.h"
#include "editor/SpreadFormUndo.h"
#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/ui/FontHelpers.h"
#include "foundation/ui/PrinterSelection.h"
#include "foundation/ui/ThemeColor.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>

#include <climits>
#include <cmath>

namespace zav {

namespace {

constexpr const char *Section = "WindowsInfo";
constexpr int MaxHeadingLength = 255;
constexpr double MinRowHeight = 6;

// The stored theme colour, or the palette's button colour when there are no settings, the stored
// text does not convert to a number, or the result is no valid colour.
QColor ThemeHeaderColour()
{
    const QColor button = QApplication::palette().color(QPalette::Button);
    if (!AppSettings)
        return button;
    QColor stored;
    try {
        stored = TColorToQColor(AppSettings->ReadInteger("", "ThemeColor", clBtnFace));
    } catch (const EConvertError &) {
        return button;
    }
    return stored.isValid() ? stored : button;
}

TGridFont GridFontOf(const QFont &font)
{
    // Qt reports a point size of -1 for a font sized in pixels; it is stored as 0.
    return {font.family().toStdString(), std::max(0, font.pointSize()), FontStyleByte(font)};
}

// Cut at 255 characters (not bytes, so that no character is split).
QString HeadingText(const std::string &text)
{
    return QString::fromStdString(text).left(MaxHeadingLength);
}

} // namespace

// The scope pairs the two calls, so EndUpdate also runs on an early return or an exception.
// Copying is deleted because a copy would end the same update twice.
TGridUpdate::TGridUpdate(TPlxSpreadDLL *grid) : m_grid(grid)
{
    if (m_grid)
        m_grid->BeginUpdate();
}

TGridUpdate::~TGridUpdate()
{
    if (m_grid)
        m_grid->EndUpdate();
}

// ---- TSpreadForm ----

TSpreadForm::TSpreadForm(const std::string &classKey, QWidget *parent)
    : TPlxForm(classKey, parent), HeaderFont(font()), CellStyleFont(font()), DataFont(font())
{
}

void TSpreadForm::FormShow()
{
    TPlxForm::FormShow();
    // The height of row 1 stands for the default height of the sheet.
    if (TPlxSpreadDLL *sheet = GetActiveSheet())
        DefRowHeight = sheet->GetRowHeight(1);
}

bool TSpreadForm::SpreadKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return false;
    // The keypad flag is dropped so that Shift with the keypad's Insert pastes as well. Any other
    // modifier held with Shift, such as Ctrl, makes the comparison fail and the key passes on.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Insert && held == Qt::ShiftModifier) {
        PasteFromClipboard();
        return true;
    }
    if (key == Qt::Key_F2) {
        sheet->SetEditMode(true);
        return true;
    }
    return false;
}

// Looks at key presses aimed at this form or a widget inside it, so that keys of other windows
// pass through. Returning true stops the event, and the focused widget does not see a key that
// SpreadKeyDown has taken. The widget type test makes the cast below valid.
bool TSpreadForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if ((widget == this || isAncestorOf(widget)) &&
            SpreadKeyDown(keyEvent->key(), keyEvent->modifiers()))
            return true;
    }
    return TPlxForm::eventFilter(watched, event);
}

void GetShownCellColors(const TPlxSpreadDLL &grid, int col, int row, QColor &back, QColor &fore)
{
    // The grid leaves a colour invalid where the cell has none of its own; each of the two is
    // replaced separately.
    grid.GetCellColor(col, row, back, fore);
    if (!back.isValid())
        back = grid.CellBackColor;
    if (!fore.isValid())
        fore = grid.palette().color(QPalette::Text);
}

void TSpreadForm::InitSheet(TPlxSpreadDLL *grid)
{
    if (!grid)
        return;
    // The zav:: prefix is needed: inside the class the member of the same name hides the free
    // helper that takes the decimals. Column and row -1 address the whole sheet.
    zav::SetCellTypeNumber(grid, -1, -1, Decimals);
    const QPalette palette = QApplication::palette();
    grid->SetShadowColors(ThemeHeaderColour(), palette.color(QPalette::ButtonText),
                          palette.color(QPalette::Dark), {});
    grid->SetAllowMultiBlocks(false);
}

void TSpreadForm::AssignDataFont(const QFont &font)
{
    DataFont = font;
    CellStyleFont = font;
}

// Sets the cell font first, then gives the headers their own font again, and fits the column width
// last, because the width depends on the new font. The update guard lasts until the return, so all
// these steps fall inside one update.
void TSpreadForm::ApplySheetFont(TPlxSpreadDLL *grid, const QFont &font)
{
    if (!grid)
        return;
    THourGlass hourGlass;
    TGridUpdate update(grid);
    grid->setFont(font);
    AssignDataFont(font);
    // Styled cells keep only their style bits, so they follow the sheet's
    // font; the headers keep a font of their own.
    grid->Store().SetFont({-1, 0, -1, 0}, GridFontOf(HeaderFont));
    grid->Store().SetFont({0, -1, 0, -1}, GridFontOf(HeaderFont));
    grid->LayoutChanged();
    SetDataColWidth(CalcDataColWidth(false));
}

void TSpreadForm::SetCellFontStyle(int col, int row, std::uint8_t style)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    SetFontStyleByte(CellStyleFont, style);
    // The empty family and size 0 mean that just the style is stored, so the cell goes on
    // following the sheet's family and size when ApplySheetFont changes them.
    sheet->Store().SetFont(TGridRect::Cell(col, row), {std::string(), 0, style});
    sheet->Changed();
}

void TSpreadForm::SetGridLines(bool value)
{
    for (TPlxSpreadDLL *grid : findChildren<TPlxSpreadDLL *>()) {
        // Vertical and horizontal lines are switched together, so the vertical flag stands for
        // both, and a grid already in the wanted state is left alone.
        if (grid->GetGridShowVert() == value)
            continue;
        TGridUpdate update(grid);
        grid->SetGridShowVert(value);
        grid->SetGridShowHoriz(value);
    }
}

bool TSpreadForm::ColsSelected() const
{
    const TPlxSpreadDLL *sheet = GetActiveSheet();
    // A block whose row is -1 covers whole columns; RowsSelected makes the same test on the
    // column.
    return sheet && sheet->IsBlockSelected() && sheet->GetSelBlockRow() == -1;
}

bool TSpreadForm::RowsSelected() const
{
    const TPlxSpreadDLL *sheet = GetActiveSheet();
    return sheet && sheet->IsBlockSelected() && sheet->GetSelBlockCol() == -1;
}

void TSpreadForm::SelectAllCells()
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    sheet->setFocus();
    // Starts at 1, 1, so the header row and column at 0 stay outside the block.
    sheet->SetSelectBlock(1, 1, sheet->GetMaxCols(), sheet->GetMaxRows());
}

void TSpreadForm::SetDefRowHeight(double height)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    THourGlass hourGlass;
    TGridUpdate update(sheet);
    if (!(height >= MinRowHeight))   // also a height that is no number
        height = MinRowHeight;
    sheet->SetRowHeight(-1, height);
    // Keeps the height after the limit was applied: a request for 4 stores 6.
    DefRowHeight = height;
}

void TSpreadForm::SetCellTypeNumber(TPlxSpreadDLL *grid, int col, int row) const
{
    zav::SetCellTypeNumber(grid, col, row, Decimals);
}

void TSpreadForm::SetRangeTypeNumber(TPlxSpreadDLL *grid, int col, int row, int col2, int row2) const
{
    zav::SetRangeTypeNumber(grid, col, row, col2, row2, Decimals);
}

void TSpreadForm::SetCellTypeCircular(TPlxSpreadDLL *grid, int col, int row, double max) const
{
    zav::SetCellTypeCircular(grid, col, row, Decimals, max);
}

void TSpreadForm::SetRangeTypeCircular(TPlxSpreadDLL *grid, int col, int row, int col2, int row2,
                                       double max) const
{
    zav::SetRangeTypeCircular(grid, col, row, col2, row2, Decimals, max);
}

void TSpreadForm::DoUndoAction(std::unique_ptr<TUndoItem> item)
{
    // The stack takes ownership of the item, so a caller must not use it afterwards.
    if (!UndoStack->DoAction(std::move(item), false))
        ShowInfoMsg(UndoStack->FullStackMessage());
}

// ---- printing ----

void TSpreadForm::PrintContents()
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    // The dialog works on the shared printer object itself, so the options and page range are
    // preset before it runs and the user's choices are read from the same object after it.
    QPrinter &printer = CurrentPrinter();
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, sheet->IsBlockSelected());
    dialog.setMinMax(1, INT_MAX);
    printer.setFromTo(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrinterChanged();
    // The range starts as everything; the two branches below narrow it, and any other print range
    // leaves it so.
    TSheetPrintRange range;
    if (printer.printRange() == QPrinter::Selection) {
        range.Kind = TSheetPrintRange::TKind::Selection;
    } else if (printer.printRange() == QPrinter::PageRange) {
        range.Kind = TSheetPrintRange::TKind::Pages;
        range.From = printer.fromPage();
        range.To = printer.toPage();
    }
    PrintSheetTo(printer, range);
}

void TSpreadForm::PrintSheetTo(QPrinter &printer, const TSheetPrintRange &range)
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    TGridPrintOptions options;
    options.Border = PrintBorder;
    options.FitColumnsToText = PrintFitsColumnsToText;
    options.GridLines = sheet->GetGridShowVert();
    options.DataExtent = !sheet->GetVirtualMode();
    options.MarginLeft = LeftMargin;
    options.MarginTop = TopMargin;
    options.MarginRight = RightMargin;
    options.MarginBottom = BottomMargin;
    // A selection request without a selected block matches neither branch and prints with the
    // default range.
    if (range.Kind == TSheetPrintRange::TKind::Selection && sheet->IsBlockSelected()) {
        options.Range = TGridPrintOptions::TRange::Cells;
        options.Cells = TGridRect::Block(sheet->GetSelBlockCol(), sheet->GetSelBlockRow(),
                                         sheet->GetSelBlockCol2(), sheet->GetSelBlockRow2());
    } else if (range.Kind == TSheetPrintRange::TKind::Pages) {
        options.Range = TGridPrintOptions::TRange::Pages;
        options.FromPage = range.From;
        options.ToPage = range.To;
        // For chosen pages the data extent set above is switched off again.
        options.DataExtent = false;
    }

    TGridUpdate update(sheet);
    const TBusyStatusScope busy("Printing...");
    // The grid calls back for the header and footer of the pages. When it reports failure, the
    // exception leaves through the update guard and the busy status, which both end properly.
    const bool printed =
        sheet->PrintSheet(printer, PrintJobName, options, [this](QPainter &p, int command, int page, const QRect &area) {
            return PrintCallback(p, command, page, area);
        });
    if (!printed)
        throw EPrinter("Invalid printer");
}

// Answers the grid's requests in units of one text line. With a line height of 15 the header takes
// 45: title at 0, subtitle at 15, and a blank line before the cells. The footer takes 30, with the
// page number at 15 below a blank line. A change to one of these heights must go with the matching
// paint positions.
int TSpreadForm::PrintCallback(QPainter &painter, int command, int page, const QRect &area)
{
    // Measured on the painter's own device, since a printer's resolution differs from the
    // screen's.
    const int h = QFontMetrics(painter.font(), painter.device()).height();
    // A line wider than the paper ends in "…" at its edge.
    const auto centred = [&](int y, const QString &text) {
        const QString shown = QFontMetrics(painter.font(), painter.device()).elidedText(text, Qt::ElideRight,
                                                                                         area.width());
        painter.drawText(QRect(0, y, area.width(), h), Qt::AlignHCenter | Qt::AlignTop, shown);
    };
    switch (command) {
    case 0:
        return 3 * h;
    case 1:
        return 2 * h;
    case 2:
        centred(0, HeadingText(PrintTitle));
        centred(h, HeadingText(PrintSubtitle));
        return 0;
    case 3:
        centred(h, QString::number(page));
        if (StatusCtrls)
            StatusCtrls->ReplaceStatus("Printing - Page " + std::to_string(page));
        return 0;
    default:
        return 0;
    }
}

// ---- commands ----

void TSpreadForm::ChooseFont()
{
    if (!GetActiveSheet())
        return;
    bool ok = false;
    // Opens with the current data font; after a cancel ok is false and no undo item is made.
    const QFont font = QFontDialog::getFont(&ok, DataFont, this);
    if (ok)
        ChangeFont(font);
}

void TSpreadForm::ChangeFont(const QFont &font)
{
    // The item receives the form and the new font, and the change runs through the undo stack
    // instead of being made here.
    DoUndoAction(std::make_unique<TSSFontChangeUndoItem>(GetUndoSheetIndex(), font, 0, 0, this));
}

void TSpreadForm::CutToClipboard()
{
    if (TPlxSpreadDLL *sheet = GetActiveSheet())
        sheet->ClipboardCut();
}

void TSpreadForm::CopyToClipboard()
{
    if (TPlxSpreadDLL *sheet = GetActiveSheet())
        sheet->ClipboardCopy();
}

void TSpreadForm::PasteFromClipboard()
{
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    THourGlass hourGlass;
    TGridUpdate update(sheet);
    // Destroyed before the update guard, as it is declared after it: Pasting is false again by the
    // time EndUpdate runs, even if the paste throws.
    const TScopedFlag pasting(Pasting);
    sheet->ClipboardPaste();
}

void TSpreadForm::ChooseFormat()
{
    if (!GetActiveSheet())
        return;
    TDataFormat dialog(this);
    dialog.DecimalEdit->setValue(Decimals);
    if (dialog.exec() == QDialog::Accepted)
        ChangeDecimals(dialog.DecimalEdit->value());
}

void TSpreadForm::ChangeDecimals(int decimals)
{
    // The value is narrowed to 16 bits, so callers must pass 0 to 65535; the number cell helpers
    // later limit it to 255.
    DoUndoAction(std::make_unique<TSSFormatChangeUndoItem>(
        GetUndoSheetIndex(), static_cast<uint16_t>(decimals), 0, 0, this));
}

// ---- settings and desktop ----

void TSpreadForm::SaveWindowSettings()
{
    TPlxForm::SaveWindowSettings();
    // The font comes from the sheet itself, and without a sheet no font is saved.
    if (TPlxSpreadDLL *sheet = GetActiveSheet())
        SaveFontSetting(sheet->font());
}

void TSpreadForm::LoadWindowSettings()
{
    TPlxForm::LoadWindowSettings();
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (!sheet)
        return;
    // The header font must be taken before ApplySheetFont replaces the sheet's font, or the
    // headers would get the data font. DataFont starts from the same font and is then handed to
    // LoadFontSetting.
    HeaderFont = sheet->font();
    DataFont = sheet->font();
    LoadFontSetting(DataFont);
    ApplySheetFont(sheet, DataFont);
}

void TSpreadForm::WriteWindowState(TStream *stream)
{
    TPlxForm::WriteWindowState(stream);
    if (!stream)
        return;
    const TPlxSpreadDLL *sheet = GetActiveSheet();
    // A font is written even without a sheet, because ReadWindowState expects one at this place in
    // the stream.
    WriteFontToStream(*stream, FontToDesc(sheet ? sheet->font() : DataFont));
}

void TSpreadForm::ReadWindowState(TStream *stream)
{
    TPlxForm::ReadWindowState(stream);
    if (!stream)
        return;
    TFontDesc desc;
    // Read before the sheet is looked up, so the stream moves past the font in either case.
    // Without a sheet DataFont is still set, while ApplySheetFont does nothing.
    ReadFontFromStream(*stream, desc);
    TPlxSpreadDLL *sheet = GetActiveSheet();
    if (sheet)
        HeaderFont = sheet->font();
    DataFont = DescToFont(desc);
    ApplySheetFont(sheet, DataFont);
}

// ---- TZavSpreadForm ----

TZavSpreadForm::TZavSpreadForm(const std::string &classKey, QWidget *parent)
    : TSpreadForm(classKey, parent)
{
    // The key starts with ClassKey, so windows with different class keys keep separate settings.
    ShowSeconds = ReadBoolOrDefault(Section, ClassKey + "ShowSeconds", false);
}

void TZavSpreadForm::SetShowSeconds(bool value)
{
    ShowSeconds = value;
    if (AppSettings)
        AppSettings->WriteBool(Section, ClassKey + "ShowSeconds", value);
}

void TZavSpreadForm::SetCellTypeTime(TPlxSpreadDLL *grid, int col, int row) const
{
    zav::SetCellTypeTime(grid, col, row, ShowSeconds);
}

void TZavSpreadForm::SetRangeTypeTime(TPlxSpreadDLL *grid, int col, int row, int col2, int row2) const
{
    zav::SetRangeTypeTime(grid, col, row, col2, row2, ShowSeconds);
}

// Replaces the base command to offer the seconds option as well; both values go to ChangeFormat
// together.
void TZavSpreadForm::ChooseFormat()
{
    if (!GetActiveSheet())
        return;
    TDataFormat dialog(this);
    dialog.DecimalEdit->setValue(Decimals);
    dialog.InclSeconds->setChecked(ShowSeconds);
    if (dialog.exec() == QDialog::Accepted)
        ChangeFormat(dialog.DecimalEdit->value(), dialog.InclSeconds->isChecked());
}

void TZavSpreadForm::ChangeFormat(int decimals, bool showSeconds)
{
    // One item carries both settings, so decimals and seconds form a single entry on the undo
    // stack.
    DoUndoAction(std::make_unique<TSSZavFormatChangeUndoItem>(
        GetUndoSheetIndex(), showSeconds, static_cast<uint16_t>(decimals), 0, 0, this));
}

void TZavSpreadForm::SaveWindowSettings()
{
    TSpreadForm::SaveWindowSettings();
    if (AppSettings)
        AppSettings->WriteBool(Section, ClassKey + "ShowSeconds", ShowSeconds);
}

void TZavSpreadForm::LoadWindowSettings()
{
    TSpreadForm::LoadWindowSettings();
    // Sets just the flag; time cells that already exist are not given a new type here.
    ShowSeconds = ReadBoolOrDefault(Section, ClassKey + "ShowSeconds", false);
}

void TZavSpreadForm::WriteWindowState(TStream *stream)
{
    TSpreadForm::WriteWindowState(stream);
    // One byte directly after the base class data; ReadWindowState must read it at the same place,
    // and takes any value but 0 as true.
    if (stream)
        stream->WriteByte(ShowSeconds ? 1 : 0);
}

void TZavSpreadForm::ReadWindowState(TStream *stream)
{
    TSpreadForm::ReadWindowState(stream);
    if (stream)
        ShowSeconds = stream->ReadByte() != 0;
}

} // namespace zav
