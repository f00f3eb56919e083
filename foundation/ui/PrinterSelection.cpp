/*
 * Holds one program-wide printer choice: an index into a replaceable list of printer names, and
 * the QPrinter built for it. Selecting or resetting builds a new QPrinter; installing another list
 * drops it, and CurrentPrinter builds one when next asked. A reference from CurrentPrinter is
 * therefore good only until the next of those calls. The list is asked anew for each query, so a
 * stored index is checked against the present count before use. ChooseDefaultPrinterOrPdf works on
 * the caller's printer and leaves this choice alone.
 */
#include "foundation/ui/PrinterSelection.h"

#include "foundation/PlxIniFile.h"
#include "foundation/ui/PlxFileDialogs.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>

namespace zav {

namespace {

class SystemPrinterList : public TPrinterList {
public:
    std::vector<std::string> PrinterNames() const override
    {
        std::vector<std::string> names;
        for (const QString &name : QPrinterInfo::availablePrinterNames())
            names.push_back(name.toStdString());
        return names;
    }
    int DefaultIndex() const override
    {
        const std::vector<std::string> names = PrinterNames();
        const auto found = std::find(names.begin(), names.end(), QPrinterInfo::defaultPrinterName().toStdString());
        // A default name missing from the list falls back to the first printer; only an empty list
        // gives -1.
        if (found != names.end())
            return static_cast<int>(found - names.begin());
        return names.empty() ? -1 : 0;
    }
};

struct Selection {
    SystemPrinterList system;
    TPrinterList *list = &system;
    int index = -1; // the default printer
    std::unique_ptr<QPrinter> printer;
};

Selection &selection()
{
    static Selection state;
    return state;
}

// Paper, orientation and other settings made on the old QPrinter go with it. With no printer to
// name, the new one stays as constructed.
void preparePrinter()
{
    Selection &state = selection();
    state.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::string name = SelectedPrinterName();
    if (!name.empty())
        state.printer->setPrinterName(QString::fromStdString(name));
}

} // namespace

TPrinterList *SetPrinterList(TPrinterList *list)
{
    Selection &state = selection();
    // The system's list is reported as nullptr, so handing the result back to SetPrinterList
    // restores it.
    TPrinterList *previous = state.list == &state.system ? nullptr : state.list;
    state.list = list ? list : &state.system;
    state.index = -1;
    state.printer.reset();
    return previous;
}

std::vector<std::string> InstalledPrinters()
{
    return selection().list->PrinterNames();
}

bool PrintersInstalled()
{
    return !InstalledPrinters().empty();
}

int SelectedPrinterIndex()
{
    Selection &state = selection();
    const int count = static_cast<int>(InstalledPrinters().size());
    // An index that no longer fits gives the default without being overwritten: a stored 2 with
    // two printers left yields DefaultIndex().
    if (state.index < 0 || state.index >= count)
        return count == 0 ? -1 : state.list->DefaultIndex();
    return state.index;
}

std::string SelectedPrinterName()
{
    const int index = SelectedPrinterIndex();
    return index < 0 ? std::string() : InstalledPrinters()[static_cast<std::size_t>(index)];
}

void SelectPrinter(int index)
{
    Selection &state = selection();
    const int count = static_cast<int>(InstalledPrinters().size());
    // The default is stored as a plain index: with three printers and default 1, SelectPrinter(5)
    // stores 1.
    state.index = index < 0 || index >= count ? state.list->DefaultIndex() : index;
    preparePrinter();
}

int FindPrinter(const std::string &name)
{
    const std::vector<std::string> names = InstalledPrinters();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (QString::fromStdString(names[i]).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void ResetPrinterMode()
{
    preparePrinter();
}

QPrinter &CurrentPrinter()
{
    if (!selection().printer)
        preparePrinter();
    return *selection().printer;
}

QSizeF PrintablePageInches()
{
    const QRectF page = CurrentPrinter().pageRect(QPrinter::Inch);
    return page.size();
}

bool ChooseDefaultPrinterOrPdf(QPrinter &printer, QWidget *parent)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        printer.setPrinterName(defaultPrinter.printerName());
        // Set explicitly in case the caller's printer was left on PDF output by an earlier call.
        printer.setOutputFormat(QPrinter::NativeFormat);
        return true;
    }
    TSavePlxFileDialog dialog(parent);
    dialog.RegistryRoot = AppSettings ? AppSettings->GetFileName() : std::string();
    dialog.TextFileMode = true;
    dialog.setWindowTitle(QObject::tr("Print to PDF File"));
    dialog.SetFilter("PDF files (*.pdf)|*.pdf");
    if (!dialog.Execute())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dialog.FileName()));
    return true;
}

} // namespace zav
