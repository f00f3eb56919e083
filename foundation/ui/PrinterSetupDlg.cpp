#include "foundation/ui/PrinterSetupDlg.h"

#include "foundation/ui/PrinterSelection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace zav {

namespace {

// One runner serves all dialogs of this class; while it is empty, Execute shows the real dialog.
TPrinterSetupDlg::TRunner &Runner()
{
    static TPrinterSetupDlg::TRunner runner;
    return runner;
}

// The papers offered besides the printer's own: those most printers take.
constexpr QPageSize::PageSizeId CommonPapers[] = {QPageSize::A3,     QPageSize::A4,     QPageSize::A5,
                                                  QPageSize::B5,     QPageSize::Letter, QPageSize::Legal,
                                                  QPageSize::Executive, QPageSize::Tabloid};

} // namespace

TPrinterSetupDlg::TPrinterSetupDlg(QWidget *parent) : TBaseBBDialog(QStringLiteral("PrinterSetupDlg"), parent)
{
    setWindowTitle(tr("Printer Setup"));

    // The controls are made without a parent; adding them to the layouts below gives them one,
    // which then owns them.
    PrinterName = new QComboBox;
    PrinterName->setObjectName(QStringLiteral("PrinterName"));
    auto *printerBox = new QGroupBox(tr("Printer"));
    auto *printerForm = new QFormLayout(printerBox);
    printerForm->addRow(tr("&Name:"), PrinterName);

    PaperSize = new QComboBox;
    PaperSize->setObjectName(QStringLiteral("PaperSize"));
    auto *paperBox = new QGroupBox(tr("Paper"));
    auto *paperForm = new QFormLayout(paperBox);
    paperForm->addRow(tr("Si&ze:"), PaperSize);

    Portrait = new QRadioButton(tr("P&ortrait"));
    Portrait->setObjectName(QStringLiteral("Portrait"));
    Landscape = new QRadioButton(tr("&Landscape"));
    Landscape->setObjectName(QStringLiteral("Landscape"));
    auto *orientationBox = new QGroupBox(tr("Orientation"));
    auto *orientation = new QVBoxLayout(orientationBox);
    orientation->addWidget(Portrait);
    orientation->addWidget(Landscape);

    auto *lower = new QHBoxLayout;
    lower->addWidget(paperBox, 1);
    lower->addWidget(orientationBox);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(printerBox);
    layout->addLayout(lower);

    // The combo boxes must exist by now, and both fill methods also preselect the current choice.
    fillPrinters();
    fillPaperSizes();
    const bool landscape = CurrentPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? Landscape : Portrait)->setChecked(true);
}

// Returns the runner that was set before, so a test can put it back; an empty one brings back
// exec().
TPrinterSetupDlg::TRunner TPrinterSetupDlg::SetRunner(TRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

bool TPrinterSetupDlg::Execute()
{
    // The runner's value is read like that of exec(): 1 (QDialog::Accepted) applies the choices, 0
    // cancels.
    const int result = Runner() ? Runner()(*this) : exec();
    if (result != QDialog::Accepted)
        return false;
    applyToPrinter();
    return true;
}

// Without an installed printer the program prints to PDF files.
void TPrinterSetupDlg::fillPrinters()
{
    // Rows are added in list order, so a row number is also the printer's index for SelectPrinter.
    const std::vector<std::string> printers = InstalledPrinters();
    for (const std::string &name : printers)
        PrinterName->addItem(QString::fromStdString(name));
    if (printers.empty())
        PrinterName->addItem(tr("PDF file"));
    // The disabled box also tells applyToPrinter that its row is the placeholder and no printer to
    // select.
    PrinterName->setEnabled(!printers.empty());
    // With no printer the index is -1, and the maximum with 0 shows the placeholder row.
    PrinterName->setCurrentIndex(std::max(0, SelectedPrinterIndex()));
}

void TPrinterSetupDlg::fillPaperSizes()
{
    const QPageSize current = CurrentPrinter().pageLayout().pageSize();
    for (const QPageSize::PageSizeId id : CommonPapers)
        PaperSize->addItem(QPageSize::name(id), QVariant::fromValue(static_cast<int>(id)));
    // A current paper outside the eight common ones is appended as row 8 and selected, so that
    // pressing OK without a change does not switch the paper.
    int index = PaperSize->findData(static_cast<int>(current.id()));
    if (index < 0) {
        PaperSize->addItem(current.name(), QVariant::fromValue(static_cast<int>(current.id())));
        index = PaperSize->count() - 1;
    }
    PaperSize->setCurrentIndex(index);
}

// A printer chosen anew starts from its own settings; the paper and the
// orientation chosen here then go on it.
void TPrinterSetupDlg::applyToPrinter() const
{
    // Selecting builds a new QPrinter, so an unchanged printer is not selected again and keeps its
    // other settings.
    if (PrinterName->isEnabled() && PrinterName->currentIndex() != SelectedPrinterIndex())
        SelectPrinter(PrinterName->currentIndex());
    // Fetched only after the selection, which destroys the previous printer object.
    QPrinter &printer = CurrentPrinter();
    const auto paper = static_cast<QPageSize::PageSizeId>(PaperSize->currentData().toInt());
    // The Custom id carries no dimensions to build a page size from, so the printer keeps the
    // paper it has.
    if (paper != QPageSize::Custom)
        printer.setPageSize(QPageSize(paper));
    printer.setPageOrientation(Landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace zav
