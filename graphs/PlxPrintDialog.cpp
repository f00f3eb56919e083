/*
 * Offers printing of the whole output or the current page, and keeps the choices in the caller's
 * QPrinter. Execute runs either the modal loop or an installed runner, after which CurrentPageOnly
 * and Copies read the printer.
 */
#include "graphs/PlxPrintDialog.h"

#include <QPrinter>
#include <QRadioButton>

#include <utility>

namespace zav {

namespace {

// One runner is shared by all dialogs; as a function-local static it is created on first use.
TPlxPrintDialog::TRunner &Runner()
{
    static TPlxPrintDialog::TRunner runner;
    return runner;
}

} // namespace

TPlxPrintDialog::TPlxPrintDialog(QPrinter &printer, QWidget *parent) : QPrintDialog(&printer, parent)
{
    setObjectName(QStringLiteral("PlxPrintDialog"));
    setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    setOption(QAbstractPrintDialog::PrintPageRange, false);
    setOption(QAbstractPrintDialog::PrintSelection, false);
    setPrintRange(QAbstractPrintDialog::CurrentPage);
}

TPlxPrintDialog::TRunner TPlxPrintDialog::SetRunner(TRunner runner)
{
    return std::exchange(Runner(), std::move(runner));
}

bool TPlxPrintDialog::Execute()
{
    // An empty std::function tests false, so without a runner exec() is called.
    const int result = Runner() ? Runner()(*this) : exec();
    return result == QDialog::Accepted;
}

bool TPlxPrintDialog::CurrentPageOnly() const
{
    return printer()->printRange() == QPrinter::CurrentPage;
}

int TPlxPrintDialog::Copies() const
{
    return printer()->copyCount();
}

// The platform dialog offers page numbers whatever its options say; the
// graphs print all pages or the current one only.
void TPlxPrintDialog::showEvent(QShowEvent *event)
{
    QPrintDialog::showEvent(event);
    // The loop runs after the base handler; a button this platform's dialog lacks is skipped, as
    // findChild returns null.
    for (const char *name : {"printRange", "pagesRadioButton"})
        if (auto *button = findChild<QRadioButton *>(QLatin1String(name)))
            button->setEnabled(false);
}

} // namespace zav
