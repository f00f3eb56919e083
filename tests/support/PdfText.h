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

// What a poppler tool writes to its output for the file (the command line
// being tool, the file, then arguments), kept beside it in the file plus
// suffix; nothing, and a failed test, when the tool cannot read the file.
inline std::string popplerOutput(const std::string &tool, const std::filesystem::path &pdf,
                                 const std::string &arguments, const char *suffix)
{
    std::filesystem::path out = pdf;
    out += suffix;
    const std::string command = tool + " '" + pdf.string() + "' " + arguments + " > '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << tool << " could not read " << pdf;
        return {};
    }
    return readFileBytes(out);
}

// No pages, and a failed test, when pdftotext cannot read the file.
inline std::vector<std::string> pdfPages(const std::filesystem::path &pdf)
{
    const std::string text = popplerOutput("pdftotext -layout", pdf, "-", ".txt");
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
    const std::string text = popplerOutput("pdfinfo", pdf, "", ".info");
    const auto at = text.find("Page size:");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

} // namespace zavtest
