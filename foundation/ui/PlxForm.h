#pragma once

#include "foundation/UndoStack.h"
#include "foundation/WindowPlacement.h"

#include <QMdiSubWindow>

#include <cstdint>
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

protected:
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::string key(const char *suffix) const { return ClassKey + suffix; }
    void storePlacementWhileNormal();
    void loadMarginsAndBorder();
    void loadPrinterChoice();
    void applyStoredState(const TWindowPlacement &placement);

    QRect m_normalGeometry;
    bool m_shown = false;
};

} // namespace zav
