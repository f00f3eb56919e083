/*
 * Prints numbered lines to a PDF file through TLinePrinter and compares two independent page
 * counts, one from the printer's new-page callback and one from the finished file. On each new
 * page the progress dialog must already show the same number.
 */
#include "foundation/LinePrinter.h"
#include "foundation/ui/PrntProgDlg.h"
#include "platform/ui/QtPrinterDevice.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zav;

namespace {

// Counts the page objects by their type entry. The lookahead leaves out "/Type /Pages", which
// marks a node of the page tree and would make the count too high.
int pdfPageCount(const std::filesystem::path &file)
{
    const QByteArray pdf = QByteArray::fromStdString(zavtest::readFileBytes(file));
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

// Prints the lines to a PDF file; returns the number of pages the printer
// started.
int printToPdf(const std::filesystem::path &file, int lineCount)
{
    QPrinter qprinter;
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(QString::fromStdString(file.string()));
    TQtPrinterDevice device(qprinter);
    TLinePrinter printer(&device);
    printer.SetTitle("Notes");
    printer.Footer = "{$PAGE}";
    printer.FooterFormat = "^" + std::to_string(printer.PrintWidth());
    printer.SetMarginBottom(1);
    printer.ShowProgress = true;
    UsePrintProgressDialog(printer);
    int pages = 0;
    // The callback runs for the first page as well, so ten short lines give a count of 1.
    printer.OnNewPage = [&] {
        ++pages;
        QLabel *label = nullptr;
        // The progress dialog is not handed to the caller, so its label is searched for by name in
        // the open windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *found = w->findChild<QLabel *>("lblPageNumber"))
                label = found;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toInt(), pages);
    };
    for (int i = 1; i <= lineCount; ++i)
        printer.Lines.push_back("Line " + std::to_string(i) + "\twith a tab");
    printer.BeginDoc();
    printer.PrintLines(false);
    printer.EndDoc();
    return pages;
}

} // namespace

TEST(LinePrinterPdfTest, PrintsEveryPageToAPdfFile)
{
    zavtest::TempDir dir;
    EXPECT_EQ(printToPdf(dir.file("short.pdf"), 10), 1);
    EXPECT_EQ(pdfPageCount(dir.file("short.pdf")), 1);

    const int pages = printToPdf(dir.file("long.pdf"), 250);
    EXPECT_GE(pages, 3);
    EXPECT_EQ(pdfPageCount(dir.file("long.pdf")), pages);
}
