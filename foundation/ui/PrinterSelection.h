#pragma once

#include <QSizeF>

#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace zav {

// The installed printers as the system reports them. Replaceable, so that
// tests can pretend printers are (or are not) installed.
class TPrinterList {
public:
    virtual ~TPrinterList() = default;
    virtual std::vector<std::string> PrinterNames() const = 0;
    // Index of the default printer in PrinterNames(); -1 when none.
    virtual int DefaultIndex() const = 0;
};

// Installs a printer list (nullptr: the system's) and returns the previous one.
TPrinterList *SetPrinterList(TPrinterList *list);

// The program-wide printer selection that document windows switch
// between as they become active.
std::vector<std::string> InstalledPrinters();
bool PrintersInstalled();
// Index of the selected printer in InstalledPrinters(); -1 when none.
int SelectedPrinterIndex();
std::string SelectedPrinterName();
// -1 (or an index beyond the list) selects the default printer.
void SelectPrinter(int index);
// Index of the printer with that name (case ignored), or -1.
int FindPrinter(const std::string &name);
// Gives the selected printer back its own default settings.
void ResetPrinterMode();
// The printer object set up for the selected printer.
QPrinter &CurrentPrinter();
// The printable page of the selected printer in inches.
QSizeF PrintablePageInches();

// Points the printer at the default printer or, when none is installed, at
// a PDF file the user names in the program's save dialog. False when the
// user cancels.
bool ChooseDefaultPrinterOrPdf(QPrinter &printer, QWidget *parent);

} // namespace zav
