// The small dialogs of the graphics window: the page label editor and the
// print dialog with its current-page choice, both answered by scripts.

#include "tests/app/AnalysisFixture.h"

#include "graphs/EditLabelDialog.h"
#include "graphs/PlxPrintDialog.h"
#include "tests/support/WidgetSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>


using namespace zav;
using namespace zavtest;

namespace {

// Exercises the label editor and the print dialog in two ways. Some tests show the real widget,
// let Qt process its events, inspect the controls and save a screenshot before rejecting the
// dialog. The others install a runner, a function that answers Execute in the user's place, so
// that no test waits for input. The runner is shared by all dialogs of its class, so each of those
// tests keeps the previous one and puts it back at the end.
class ChartDialogs : public AnalysisTest {};

TEST_F(ChartDialogs, EditLabelShowsTheTextFocusedWithoutHelp)
{
    TEditLabelDialog dialog;
    dialog.Edit1->setText(QStringLiteral("Rose diagram of Wind"));
    dialog.show();
    // Showing and focusing take effect through events, so these must run before visibility and
    // focus are checked.
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zavina Graphs"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Edit label: "));
    EXPECT_FALSE(dialog.HelpBtn()->isVisible());
    EXPECT_TRUE(dialog.OKBtn()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit1);
    EXPECT_EQ(dialog.Edit1->property("HelpContext").toInt(), 320000);
    SaveWidgetShot(dialog, QStringLiteral("edit-label-dialog"));
    dialog.reject();
}

TEST_F(ChartDialogs, EditLabelRunnerAnswersForTheUser)
{
    // The runner sees the dialog as the caller prepared it and edits it as a user would; its
    // return value decides what Execute reports.
    const auto previous = TEditLabelDialog::SetRunner([](TEditLabelDialog &dialog) {
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Old"));
        dialog.Edit1->setText(QStringLiteral("New"));
        return static_cast<int>(QDialog::Accepted);
    });
    TEditLabelDialog accepted;
    accepted.Edit1->setText(QStringLiteral("Old"));
    EXPECT_TRUE(accepted.Execute());
    EXPECT_EQ(accepted.Edit1->text(), QStringLiteral("New"));

    // The earlier runner is already kept in previous, so the value returned here can be dropped.
    TEditLabelDialog::SetRunner([](TEditLabelDialog &) { return static_cast<int>(QDialog::Rejected); });
    TEditLabelDialog cancelled;
    EXPECT_FALSE(cancelled.Execute());
    TEditLabelDialog::SetRunner(previous);
}

TEST_F(ChartDialogs, PrintDialogOffersAndPresetsTheCurrentPage)
{
    QPrinter printer;
    TPlxPrintDialog dialog(printer);
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintCurrentPage));
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    // No range has been chosen yet, so this is the dialog's own preset.
    EXPECT_TRUE(dialog.CurrentPageOnly());
    dialog.show();
    QApplication::processEvents();
    QRadioButton *current = nullptr;
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
        // Qt marks shortcut letters with an ampersand inside the button text, which would defeat
        // the comparison with the plain caption.
        const QString text = button->text().remove(QLatin1Char('&'));
        if (text == QStringLiteral("Current Page"))
            current = button;
        // Only all pages or the current one: no page numbers.
        if (text.startsWith(QStringLiteral("Pages"))) {
            EXPECT_FALSE(button->isEnabled()) << text.toStdString();
        }
    }
    // Stops the test here if no such button was found, as the next lines dereference the pointer.
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isEnabled());
    EXPECT_TRUE(current->isChecked());
    // The range choices sit behind the options button.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text().startsWith(QStringLiteral("&Options")))
            button->click();
    // Lets the opened options panel be laid out before the picture is taken.
    QApplication::processEvents();
    SaveWidgetShot(dialog, QStringLiteral("plx-print-dialog"));
    dialog.reject();
}

TEST_F(ChartDialogs, PrintRunnerChoosesRangeAndCopies)
{
    const auto previous = TPlxPrintDialog::SetRunner([](TPlxPrintDialog &dialog) {
        dialog.setPrintRange(QAbstractPrintDialog::AllPages);
        // The copy count goes through the printer, and Copies is expected to report it from there.
        dialog.printer()->setCopyCount(3);
        return static_cast<int>(QDialog::Accepted);
    });
    QPrinter printer;
    TPlxPrintDialog dialog(printer);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_FALSE(dialog.CurrentPageOnly());
    EXPECT_EQ(dialog.Copies(), 3);

    TPlxPrintDialog::SetRunner([](TPlxPrintDialog &) { return static_cast<int>(QDialog::Rejected); });
    // It shares the printer with the first dialog, but only the new runner's answer counts for
    // Execute.
    TPlxPrintDialog cancelled(printer);
    EXPECT_FALSE(cancelled.Execute());
    TPlxPrintDialog::SetRunner(previous);
}

} // namespace
