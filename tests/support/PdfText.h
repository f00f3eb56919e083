#pragma once

// The text of a printed PDF as poppler's pdftotext lays it out, one string
// per page: what a reader of the paper would see, measured by a program
// other than ours. A test asks for the checker first:
//   ZAV_NEED_CHECKER(zavtest::HaveProgram("pdftotext"), "pdftotext (poppler-utils)");

#include "tests/support/Checkers.h"
#include "tests/support/TestSupport.h"

#include <QPageSize>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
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

// No pages, and a failed test, when pdftotext cannot read the file.
inline std::vector<std::string> pdfPages(const std::filesystem::path &pdf)
{
    std::filesystem::path txt = pdf;
    txt += ".txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdftotext could not read " << pdf;
        return {};
    }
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

// The "Page size:" line poppler's pdfinfo gives for the file's first
// page, such as "Page size:      595.276 x 419.528 pts (A5)"; empty, and a
// failed test, when pdfinfo cannot read the file.
inline std::string pdfPageSize(const std::filesystem::path &pdf)
{
    std::filesystem::path info = pdf;
    info += ".info";
    const std::string command = "pdfinfo '" + pdf.string() + "' > '" + info.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdfinfo could not read " << pdf;
        return {};
    }
    const std::string text = readFileBytes(info);
    const auto at = text.find("Page size:");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

} // namespace zavtest
