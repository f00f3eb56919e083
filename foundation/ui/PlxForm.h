#pragma once

#include "foundation/UndoStack.h"
#include "foundation/WindowPlacement.h"
#include "foundation/ui/DocumentWindows.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zav {

class TPageSetupDlg;
class TStream;

// True while a desktop file is read (windows take their layout from it, not
// from the settings) and while one is written. Set by the desktop reader
// and writer only.
extern bool DesktopLoading;
extern bool DesktopSaving;

// Base of every document window in the main window's document area. Each
// window class keeps its own settings in "WindowsInfo", prefixed by its
// ClassKey (placement, decimals "_Deci", printer "_Printer", margins
// "PageMarg", border "PrintBorder", font "_Font"), has its own undo stack,
// writes its window part first into desktop files, and offers the
// operations through which the main window's menus act on it.
//
// Closing: a close asked for while an operation runs follows the one
// pending-close rule (foundation/ui/PendingClose.h): it only asks for the
// abort and is carried out after the command has returned. Otherwise the
// window asks CloseQuery (CloseRequested for a window that does more).
class TPlxForm : public QMdiSubWindow {
    Q_OBJECT
public:
    // classKey: the window's class name ("TResultsWin"), at most 80 characters.
    explicit TPlxForm(const std::string &classKey, QWidget *parent = nullptr);
    ~TPlxForm() override;

    TWindowPlacement WindowPlacement; // last applied; Length 0 = none
    uint16_t Decimals = 3;
    double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0; // inches
    bool PrintBorder = false;
    std::unique_ptr<TUndoStack> UndoStack;
    std::string FileName;
    const std::string ClassKey;
    int32_t PrinterIndex = -1; // -1: the default printer
    std::string PrinterName;

    // File > Page Setup: the page-setup dialog for this window.
    void PageSetup();
    void FillPageSetup(TPageSetupDlg &dialog) const;
    void TakePageSetup(const TPageSetupDlg &dialog);
    void ResetPrinterMode();

    // Where the window sits now, and putting it somewhere.
    TWindowPlacement CurrentPlacement() const;
    void ApplyPlacement(const TWindowPlacement &placement);
    // A minimised window shown again as it was before: maximised or normal.
    void ShowAsBeforeMinimized();

    virtual bool GetModified() const { return false; }
    virtual void SetModified(bool /*value*/) {}
    virtual void SetDecimals(uint16_t value);
    virtual void Save() {}
    virtual void SaveAs() {}
    virtual void PrintContents() {}
    virtual void ChooseFont() {}
    virtual void PrinterChanged();
    virtual void CutToClipboard() {}
    virtual void CopyToClipboard() {}
    virtual void PasteFromClipboard() {}
    virtual void DeleteSelection() {}
    virtual void SelectAll() {}
    virtual void SavePrinterSetting();
    virtual void LoadPrintSettings();
    virtual void WritePrinterToStream(TStream *stream);
    virtual void ReadPrinterFromStream(TStream *stream);
    virtual void SaveFontSetting(const QFont &font);
    virtual void LoadFontSetting(QFont &font);
    virtual void SaveWindowSettings();
    virtual void LoadWindowSettings();
    virtual void WriteWindowState(TStream *stream);
    virtual void ReadWindowState(TStream *stream);
    virtual void ShowModifiedState();
    virtual void Undo();
    virtual void Redo();
    virtual void ChooseFormat() {}

    // Whether the window may close now: save questions and the like. May
    // raise the silent abort, which then reaches whoever asked (the desktop
    // manager's CloseAll, for one); a close of the window itself treats it
    // as a refusal.
    virtual bool CloseQuery() { return true; }
    // Closes the window without asking CloseQuery again, for callers that
    // asked it already; false when the window stayed open.
    bool CloseApproved();

    // What the main window's actions ask of the active window: a window
    // with nothing to print, copy or delete is empty; a text selection
    // enables Cut and Copy where the kind asks for one.
    virtual bool IsEmpty() const { return true; }
    virtual bool HasSelection() const { return false; }

protected:
    // Makes this window the one of its kind: slot (StatusWin, DataEditor,
    // ...) points at it until it is destroyed. Called by the kind's
    // constructor, where T is the complete class.
    template <class T>
    void OccupySlot(TActiveWindowKind kind, T *&slot)
    {
        slot = static_cast<T *>(this);
        m_slotKind = kind;
        m_leaveSlot = [&slot, self = static_cast<T *>(this)] {
            if (slot == self)
                slot = nullptr;
        };
        detail::SetDocumentWindow(kind, this);
    }

    // The user asked to close the window and no operation runs. The
    // default asks CloseQuery; true lets the window close.
    virtual bool CloseRequested();
    // The question asked when the user closes the window while an
    // operation runs; true when the user wants the operation aborted (and
    // the abort is then requested). The default is the status controller's
    // "Cancel current operation?".
    virtual bool ConfirmCloseWhileBusy();

    // The window's events; descendants that override them call these first.
    virtual void FormShow();
    virtual void FormResize();
    virtual void FormClose();
    virtual void FormActivate();
    virtual void FormKeyDown(QKeyEvent * /*event*/) {}
    virtual void FormKeyPress(int key);

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::string key(const char *suffix) const { return ClassKey + suffix; }
    void storePlacementWhileNormal();
    void loadMarginsAndBorder();
    void loadPrinterChoice();
    void applyStoredState(const TWindowPlacement &placement);

    QRect m_normalGeometry;
    bool m_maximizedBeforeMinimized = false;
    bool m_shown = false;
    bool m_closeApproved = false;
    TActiveWindowKind m_slotKind = awNone;
    std::function<void()> m_leaveSlot;
};

// The normal rectangle of a placement, moved and shrunk as needed to lie
// within the bounding box of the screens: a placement from a settings file
// or a desktop file may hold any four numbers.
QRect PlacementRectOnScreens(const TWindowPlacement &placement);

} // namespace zav
