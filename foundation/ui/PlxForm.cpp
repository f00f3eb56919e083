/*
 * Keeps an MDI child window's placement, printer, margins, border, decimals and font in the
 * settings, and lets a desktop stream carry the placement, printer and decimals instead. The first
 * showing loads the settings through FormShow, moves and resizes store the placement at once, and
 * an accepted close writes placement, printer and decimals. The printer selection is shared by the
 * whole program, so activation puts this window's choice back. Closing runs through a
 * pending-close rule and then CloseQuery, unless it was approved beforehand. DesktopLoading must
 * be set while a desktop is read, or the windows it opens would overwrite the stored placements.
 */
#include "foundation/ui/PlxForm.h"

#include "base/Exceptions.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ScopedFlag.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "foundation/ui/FontHelpers.h"
#include "foundation/ui/PageSetupDlg.h"
#include "foundation/ui/PendingClose.h"
#include "foundation/ui/PrinterSelection.h"
#include "foundation/ui/ThemeColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace zav {

// While this is true, windows neither apply nor store a placement from the settings, and a printer
// replaced during loading is not written back. SetDecimals still writes.
bool DesktopLoading = false;
bool DesktopSaving = false;

namespace {

constexpr const char *Section = "WindowsInfo";
// Longer class keys are cut in the constructor, so two keys that agree in their first 80
// characters share one stored placement.
constexpr std::size_t MaxClassKeyLength = 80;

// Three codes lead to a minimized window when a placement is applied, though CurrentPlacement
// itself writes only swShowMinimized.
bool showsMinimized(int32_t showCmd)
{
    return showCmd == 2 || showCmd == 6 || showCmd == 7;
}

// A stored value must fit 16 bits: 70000 or -1 gives 3 instead of being cut to some other number
// by the cast.
uint16_t readDecimals(const std::string &ident)
{
    const int32_t value = ReadIntegerOrDefault(Section, ident, 3);
    return value >= 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 3;
}

} // namespace

TPlxForm::TPlxForm(const std::string &classKey, QWidget *parent)
    : QMdiSubWindow(parent), UndoStack(std::make_unique<TUndoStack>(TUndoStack::MaxCapacity)),
      ClassKey(classKey.substr(0, MaxClassKeyLength))
{
    setObjectName(QString::fromStdString(ClassKey));
    setAttribute(Qt::WA_DeleteOnClose);
    Decimals = readDecimals(key("_Deci"));
    ApplyThemeColor(this);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { FormActivate(); });
    // Sees the keys before the window's controls do, so that Esc always
    // reaches the abort question.
    qApp->installEventFilter(this);
}

// The filter sits on the application object, which outlives the window.
TPlxForm::~TPlxForm()
{
    qApp->removeEventFilter(this);
    // The slot is cleared only if it still names this window, so a successor that has already
    // taken it stays registered.
    if (m_leaveSlot) {
        m_leaveSlot();
        if (DocumentWindow(m_slotKind) == this)
            detail::SetDocumentWindow(m_slotKind, nullptr);
    }
}

// ---- placement ----

TWindowPlacement TPlxForm::CurrentPlacement() const
{
    TWindowPlacement placement;
    placement.Length = TWindowPlacement::StoredLength;
    placement.ShowCmd = isMinimized() ? swShowMinimized : isMaximized() ? swShowMaximized : swShowNormal;
    placement.MinX = placement.MinY = placement.MaxX = placement.MaxY = -1;
    // While minimized or maximized, geometry() is not the rectangle to return to, so the last
    // normal one is stored together with the state.
    const QRect normal = isMinimized() || isMaximized() ? m_normalGeometry : geometry();
    placement.Left = normal.left();
    placement.Top = normal.top();
    // Right and Bottom lie one past the last pixel, unlike QRect::right(). Left 10 with width 200
    // gives 210, and PlacementRectOnScreens gets 200 back by subtraction.
    placement.Right = normal.left() + normal.width();
    placement.Bottom = normal.top() + normal.height();
    return placement;
}

// The order matters: first back to normal, then the normal rectangle, and last the minimized or
// maximized state. m_normalGeometry is then already right when CurrentPlacement is asked about a
// window that is not in its normal state.
void TPlxForm::ApplyPlacement(const TWindowPlacement &placement)
{
    WindowPlacement = placement;
    if (isMinimized() || isMaximized())
        showNormal();
    m_normalGeometry = PlacementRectOnScreens(placement);
    setGeometry(m_normalGeometry);
    applyStoredState(placement);
}

// Fits a stored rectangle into the rectangle enclosing all screens, for instance after a monitor
// was removed. With no screen known, 640 by 480 is assumed.
QRect PlacementRectOnScreens(const TWindowPlacement &placement)
{
    QRect bounds;
    for (const QScreen *screen : QGuiApplication::screens())
        bounds |= screen->geometry();
    if (bounds.isEmpty())
        bounds = QRect(0, 0, 640, 480);
    // The size is limited before the position, so the upper limit of the position never falls
    // below the lower one. With bounds 0 to 1920, a span from 1800 to 2200 keeps its width of 400
    // and moves to 1520. A reversed span gets size 1, and 64-bit values keep the subtraction from
    // overflowing.
    const auto fit = [](int64_t from, int64_t to, int64_t boundsFrom, int64_t boundsSize) {
        const int64_t size = std::clamp<int64_t>(to - from, 1, boundsSize);
        return std::pair<int, int>(int(std::clamp<int64_t>(from, boundsFrom, boundsFrom + boundsSize - size)),
                                   int(size));
    };
    const auto [left, width] = fit(placement.Left, placement.Right, bounds.left(), bounds.width());
    const auto [top, height] = fit(placement.Top, placement.Bottom, bounds.top(), bounds.height());
    return QRect(left, top, width, height);
}

// Relies on changeEvent having noted whether the window was maximized when it became minimized.
void TPlxForm::ShowAsBeforeMinimized()
{
    if (!isMinimized())
        return;
    if (m_maximizedBeforeMinimized)
        showMaximized();
    else
        showNormal();
}

void TPlxForm::applyStoredState(const TWindowPlacement &placement)
{
    if (showsMinimized(placement.ShowCmd))
        showMinimized();
    else if (placement.ShowCmd == swShowMaximized)
        showMaximized();
}

// The normal rectangle is remembered even when hidden or during desktop loading, but it goes to
// the settings only for a visible window in its normal state.
void TPlxForm::storePlacementWhileNormal()
{
    if (!isMinimized() && !isMaximized())
        m_normalGeometry = geometry();
    if (DesktopLoading || !isVisible() || isMinimized() || isMaximized())
        return;
    SavePlacementToIni(CurrentPlacement(), AppSettings.get(), Section, ClassKey);
}

// ---- events ----

void TPlxForm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // The flag is set before FormShow because applying a placement can show the window again,
    // which must not load the settings a second time. Spontaneous events come from the window
    // system and do not count as a first showing.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TPlxForm::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    FormResize();
}

void TPlxForm::moveEvent(QMoveEvent *event)
{
    QMdiSubWindow::moveEvent(event);
    storePlacementWhileNormal();
}

// The pending-close rule is asked first, and CloseRequested only if it says to proceed. An EAbort
// thrown there counts as a refusal. FormClose runs only after the base class has accepted the
// event, so a refused close stores nothing.
void TPlxForm::closeEvent(QCloseEvent *event)
{
    if (!m_closeApproved) {
        const TCloseDecision decision = ApplyPendingCloseRule(this, [this] { return ConfirmCloseWhileBusy(); });
        bool mayClose = decision == TCloseDecision::Proceed;
        if (mayClose) {
            try {
                mayClose = CloseRequested();
            } catch (const EAbort &) {
                mayClose = false;
            }
        }
        if (!mayClose) {
            event->ignore();
            return;
        }
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}

void TPlxForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        // Only the step into the minimized state counts. A later change while still minimized
        // would otherwise replace the remembered answer with false.
        if (!(before & Qt::WindowMinimized))
            m_maximizedBeforeMinimized = before & Qt::WindowMaximized;
    }
    QMdiSubWindow::changeEvent(event);
}

// Closes without asking again, for callers that already have the answer. The flag is kept only if
// the window really closed, so a refused close leaves later ones with their questions. The members
// can still be used after close(), because Qt's delete-on-close is deferred to the event loop.
bool TPlxForm::CloseApproved()
{
    TScopedFlag approved(m_closeApproved);
    const bool closed = close();
    if (closed)
        approved.Keep();
    return closed;
}

bool TPlxForm::CloseRequested()
{
    return CloseQuery();
}

bool TPlxForm::ConfirmCloseWhileBusy()
{
    return ConfirmAbortOfOperation();
}

bool TPlxForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // The filter sees keys for the whole application, so those of other windows are passed
        // over. isAncestorOf stops at window borders, which also leaves out dialogs opened from
        // this window.
        if (widget == this || isAncestorOf(widget)) {
            auto *keyEvent = static_cast<QKeyEvent *>(event);
            FormKeyDown(keyEvent);
            if (keyEvent->key() == Qt::Key_Escape)
                FormKeyPress(27);
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

// While a desktop loads, the window still takes its print settings and
// the rest of its class's settings; the desktop file then gives it its
// placement and whatever else it holds.
void TPlxForm::FormShow()
{
    LoadWindowSettings();
}

void TPlxForm::FormResize()
{
    storePlacementWhileNormal();
}

// A window closed during desktop loading leaves the stored settings as they were.
void TPlxForm::FormClose()
{
    if (!DesktopLoading)
        SaveWindowSettings();
}

// Another window may have selected its own printer since, so the shared selection is set again
// before anything is printed from here.
void TPlxForm::FormActivate()
{
    if (PrintersInstalled()) {
        SelectPrinter(PrinterIndex);
        ResetPrinterMode();
    }
    ShowModifiedState();
}

void TPlxForm::FormKeyPress(int key)
{
    if (key == 27 && StatusCtrls && StatusCtrls->Busy())
        StatusCtrls->RequestAbort();
}

// ---- settings ----

void TPlxForm::SetDecimals(uint16_t value)
{
    Decimals = value;
    if (AppSettings)
        AppSettings->WriteInteger(Section, key("_Deci"), value);
}

// The index comes first, as in "2,Name", so that reading can split at the first comma and a name
// may itself contain commas.
void TPlxForm::SavePrinterSetting()
{
    if (AppSettings)
        AppSettings->WriteString(Section, key("_Printer"), std::to_string(PrinterIndex) + "," + PrinterName);
}

// Needs AppSettings to be present, which both callers check. The order is left, right, top,
// bottom, as TakePageSetup writes it. A missing field is read as an empty text, not past the end
// of the list.
void TPlxForm::loadMarginsAndBorder()
{
    const QStringList fields =
        QString::fromStdString(AppSettings->ReadString(Section, key("PageMarg"), "1,1,1,1")).split(QLatin1Char(','));
    double *margins[] = {&LeftMargin, &RightMargin, &TopMargin, &BottomMargin};
    for (int i = 0; i < 4; ++i)
        *margins[i] = StrToFloatDefault(fields.value(i).toStdString(), 1);
    PrintBorder = ReadBoolOrDefault(Section, key("PrintBorder"), false);
}

void TPlxForm::LoadPrintSettings()
{
    if (!AppSettings)
        return;
    // Without a printer the window still prints to PDF files, within its margins.
    if (PrintersInstalled())
        loadPrinterChoice();
    loadMarginsAndBorder();
}

// The index is trusted only if the name at that place matches. If "2,A" is stored but A now stands
// at 0, FindPrinter yields 0, and PrinterChanged then takes over and stores the new index. A
// missing value or an index that is no number becomes -1, which also clears the name.
void TPlxForm::loadPrinterChoice()
{
    const std::vector<std::string> printers = InstalledPrinters();
    const std::string stored = AppSettings->ReadString(Section, key("_Printer"), "");
    if (AppSettings->ValueExists(Section, key("_Printer"))) {
        const auto comma = stored.find(',');
        bool isNumber = false;
        const int index = QString::fromStdString(stored.substr(0, comma)).trimmed().toInt(&isNumber);
        PrinterIndex = isNumber ? index : -1;
        PrinterName = comma == std::string::npos ? std::string() : stored.substr(comma + 1);
    } else {
        PrinterIndex = -1;
    }
    if (PrinterIndex == -1) {
        SelectPrinter(-1);
        PrinterName.clear();
    } else {
        if (PrinterIndex < 0 || PrinterIndex >= static_cast<int>(printers.size())) {
            SelectPrinter(-1);
        } else if (printers[static_cast<std::size_t>(PrinterIndex)] == PrinterName) {
            SelectPrinter(PrinterIndex);
        } else {
            SelectPrinter(-1);
            const int found = FindPrinter(PrinterName);
            if (found >= 0) {
                SelectPrinter(found);
                PrinterName = printers[static_cast<std::size_t>(found)];
            }
        }
        ResetPrinterMode();
        PrinterChanged();
    }
}

// Brings the window's index and name in line with the shared selection. Equal indexes mean nothing
// to do, which also avoids a needless write.
void TPlxForm::PrinterChanged()
{
    if (!PrintersInstalled() || SelectedPrinterIndex() == PrinterIndex)
        return;
    PrinterName = SelectedPrinterName();
    PrinterIndex = SelectedPrinterIndex();
    if (!DesktopLoading)
        SavePrinterSetting();
}

void TPlxForm::ResetPrinterMode()
{
    // The qualifier is needed: without it the method would call itself.
    zav::ResetPrinterMode();
}

// Only the name is written, since an index means nothing on a machine with other printers.
// ReadPrinterFromStream looks the index up again.
void TPlxForm::WritePrinterToStream(TStream *stream)
{
    if (stream)
        WriteStrToStream(*stream, PrinterName);
}

void TPlxForm::ReadPrinterFromStream(TStream *stream)
{
    if (!stream)
        return;
    PrinterName = ReadStrFromStream(*stream);
    if (PrintersInstalled()) {
        SelectPrinter(-1);
        const int found = FindPrinter(PrinterName);
        if (found >= 0) {
            SelectPrinter(found);
            PrinterName = InstalledPrinters()[static_cast<std::size_t>(found)];
        }
        ResetPrinterMode();
        PrinterChanged();
    }
    // Without a printer the window prints to PDF files, within its margins.
    if (AppSettings)
        loadMarginsAndBorder();
}

void TPlxForm::SaveFontSetting(const QFont &font)
{
    if (AppSettings)
        AppSettings->WriteString(Section, key("_Font"), FontToSettingText(font));
}

void TPlxForm::LoadFontSetting(QFont &font)
{
    if (AppSettings)
        ApplyFontSettingText(font, AppSettings->ReadString(Section, key("_Font"), ""));
}

void TPlxForm::SaveWindowSettings()
{
    if (!AppSettings)
        return;
    SavePlacementToIni(CurrentPlacement(), AppSettings.get(), Section, ClassKey);
    SavePrinterSetting();
    AppSettings->WriteInteger(Section, key("_Deci"), Decimals);
}

// Print settings and decimals are loaded before the desktop check, so only the placement is left
// to the desktop. Without a stored placement the current one is applied, which still fits the
// window onto the screens.
void TPlxForm::LoadWindowSettings()
{
    LoadPrintSettings();
    Decimals = readDecimals(key("_Deci"));
    if (DesktopLoading || !AppSettings)
        return;
    const TWindowPlacement current = CurrentPlacement();
    const TWindowPlacement stored = LoadPlacementFromIni(*AppSettings, Section, ClassKey);
    ApplyPlacement(stored.IsStored() ? stored : current);
}

void TPlxForm::WriteWindowState(TStream *stream)
{
    if (!stream)
        return;
    WritePlacementToStream(CurrentPlacement(), stream);
    WritePrinterToStream(stream);
    stream->WriteUInt16(Decimals);
}

// Must read in the order WriteWindowState writes: placement, printer name, decimals. A different
// order would shift all that follows in the stream.
void TPlxForm::ReadWindowState(TStream *stream)
{
    const TWindowPlacement current = CurrentPlacement();
    const TWindowPlacement stored = ReadPlacementFromStream(stream);
    ApplyPlacement(stored.IsStored() ? stored : current);
    if (!stream)
        return;
    ReadPrinterFromStream(stream);
    Decimals = stream->ReadUInt16();
}

void TPlxForm::ShowModifiedState()
{
    if (StatusCtrls)
        StatusCtrls->SetModifiedText(GetModified() ? "Modified" : "");
}

void TPlxForm::Undo()
{
    UndoStack->Undo(1);
}

void TPlxForm::Redo()
{
    UndoStack->Redo(1);
}

// ---- page setup ----

void TPlxForm::FillPageSetup(TPageSetupDlg &dialog) const
{
    dialog.SetMargins({LeftMargin, RightMargin, TopMargin, BottomMargin});
    const QSizeF page = PrintablePageInches();
    dialog.SetPageSize(page.width(), page.height());
    dialog.PrintBorderChoice->setChecked(PrintBorder);
}

// The fields are set before the settings check, so the choice holds for this window even when
// nothing can be stored.
void TPlxForm::TakePageSetup(const TPageSetupDlg &dialog)
{
    const TPageSetupDlg::Margins margins = dialog.GetMargins();
    LeftMargin = margins.Left;
    RightMargin = margins.Right;
    TopMargin = margins.Top;
    BottomMargin = margins.Bottom;
    PrintBorder = dialog.PrintBorderChoice->isChecked();
    if (!AppSettings)
        return;
    // The numbers must not contain a comma themselves, because loadMarginsAndBorder splits the
    // text at commas.
    AppSettings->WriteString(Section, key("PageMarg"),
                             FloatToPlainStr(2, LeftMargin) + "," + FloatToPlainStr(2, RightMargin) + "," +
                                 FloatToPlainStr(2, TopMargin) + "," + FloatToPlainStr(2, BottomMargin));
    AppSettings->WriteBool(Section, key("PrintBorder"), PrintBorder);
}

// Cancelling leaves margins, border and settings untouched, since the dialog works on its own
// copies of the values.
void TPlxForm::PageSetup()
{
    TPageSetupDlg dialog(this);
    FillPageSetup(dialog);
    if (dialog.exec() == QDialog::Accepted)
        TakePageSetup(dialog);
}

} // namespace zav
