#pragma once

// The text of a printed PDF as poppler's pdftotext lays it out, one string
// per page: what a reader of the paper would see, measured by a program
// other than ours.

#include "tests/support/TestSupport.h"

#include <QPageSize>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zavtest {

// Points the printer at an A4 PDF file.
inline void printToA4Pdf(QPrinter &printer, const std::filesystem::path &pdf)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
}

// Empty when pdftotext is not installed.
inline std::optional<std::vector<std::string>> pdfPages(const std::filesystem::path &pdf)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        return std::nullopt;
    std::filesystem::path txt = pdf;
    txt += ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    const std::string text = readFileBytes(txt);
    std::vector<std::string> pages(1);
    for (char c : text) {
        if (c == '\f')
            pages.emplace_back();
        else
            pages.back() += c;
    }
    if (pages.back().find_first_not_of(" \n") == std::string::npos)
        pages.pop_back();
    return pages;
}

} // namespace zavtest
