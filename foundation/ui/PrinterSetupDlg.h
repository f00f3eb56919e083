#pragma once

#include "foundation/ui/BaseDialog.h"

#include <functional>

class QComboBox;
class QRadioButton;

namespace zav {

// File > Printer Setup: the printer the program prints with, its paper and
// its orientation. OK sets them on that printer (PrinterSelection.h), so
// that the next print comes out as chosen; without an installed printer
// the choices go to the PDF files the program prints to.
class TPrinterSetupDlg : public TBaseBBDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDlg(QWidget *parent = nullptr);

    // Shows the dialog (or the runner in its place) and, on OK, sets the
    // choices on the printer. False when cancelled.
    bool Execute();
    // Tests answer the dialog through a runner that returns its result.
    using TRunner = std::function<int(TPrinterSetupDlg &dialog)>;
    static TRunner SetRunner(TRunner runner);

    QComboBox *PrinterName = nullptr;
    QComboBox *PaperSize = nullptr;
    QRadioButton *Portrait = nullptr;
    QRadioButton *Landscape = nullptr;

private:
    void fillPrinters();
    void fillPaperSizes();
    void applyToPrinter() const;
};

} // namespace zav
