#pragma once

// The pages of a printed PDF as poppler's pdftoppm renders them: what the
// paper shows, drawn by a program other than ours. A test asks for the
// checker first:
//   ZAV_NEED_CHECKER(zavtest::HavePoppler(), "poppler-utils");

#include "tests/support/Checkers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zavtest {

// Both of poppler's programs the print tests read their PDF files with.
inline bool HavePoppler()
{
    return HaveProgram("pdftoppm") && HaveProgram("pdftotext");
}

// Grey pages at dpi dots per inch; no pages, and a failed test, when
// pdftoppm cannot render the file.
inline std::vector<QImage> pdfImages(const std::filesystem::path &pdf, int dpi)
{
    const std::filesystem::path dir = pdf.parent_path().empty() ? "." : pdf.parent_path();
    const std::string stem = pdf.filename().string() + "-page";
    std::vector<std::filesystem::path> old;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind(stem + "-", 0) == 0)
            old.push_back(entry.path());
    for (const auto &path : old)
        std::filesystem::remove(path);
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray -png '" + pdf.string() + "' '" +
                                (dir / stem).string() + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "pdftoppm could not render " << pdf;
        return {};
    }
    // pdftoppm numbers the pages 1, 2 ... or 01, 02 ... by the page count.
    std::vector<std::pair<int, std::filesystem::path>> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(stem + "-", 0) == 0 && entry.path().extension() == ".png")
            files.emplace_back(std::stoi(name.substr(stem.size() + 1)), entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<QImage> pages;
    for (const auto &file : files)
        pages.push_back(
            QImage(QString::fromStdString(file.second.string())).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

// Columns of the page left of x0 or right of x1 holding ink.
inline int inkOutside(const QImage &page, int x0, int x1)
{
    int columns = 0;
    for (int x = 0; x < page.width(); ++x) {
        if (x >= x0 && x <= x1)
            continue;
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 160) {
                ++columns;
                break;
            }
    }
    return columns;
}

} // namespace zavtest
