#pragma once

// The rows of a printed sheet as pdftotext lays them out: each line that
// holds values, with the label a reader finds beside them. A label wrapped
// onto several lines stands on lines of its own above and below its
// values' line, so the lines without values of a block (lines between
// blank ones) go to the nearest line with values, and their text joins
// that row's label.

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zavtest {

struct PrintedRow {
    std::string Label;   // words joined by single spaces
    std::vector<std::string> Values;
};

inline std::string JoinedWords(const std::string &text)
{
    std::istringstream words(text);
    std::string joined;
    for (std::string word; words >> word;)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

inline std::vector<PrintedRow> PrintedRows(const std::string &sheet, const std::regex &value)
{
    std::vector<std::string> lines;
    std::istringstream in(sheet);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<PrintedRow> rows;
    for (std::size_t start = 0; start < lines.size();) {
        std::size_t end = start;
        while (end < lines.size() && !JoinedWords(lines[end]).empty())
            ++end;
        // The block start..end: its lines with values, and what stands left of them.
        std::vector<std::size_t> valueLines;
        std::vector<std::string> left(end - start);
        for (std::size_t i = start; i < end; ++i) {
            std::smatch first;
            if (std::regex_search(lines[i], first, value)) {
                valueLines.push_back(i);
                left[i - start] = lines[i].substr(0, static_cast<std::size_t>(first.position()));
            } else {
                left[i - start] = lines[i];
            }
        }
        std::vector<std::vector<std::string>> labelParts(valueLines.size());
        for (std::size_t i = start; i < end && !valueLines.empty(); ++i) {
            std::size_t nearest = 0;
            for (std::size_t v = 1; v < valueLines.size(); ++v)
                if (std::labs(static_cast<long>(valueLines[v]) - static_cast<long>(i)) <
                    std::labs(static_cast<long>(valueLines[nearest]) - static_cast<long>(i)))
                    nearest = v;
            labelParts[nearest].push_back(left[i - start]);
        }
        for (std::size_t v = 0; v < valueLines.size(); ++v) {
            PrintedRow row;
            std::string label;
            for (const std::string &part : labelParts[v])
                label += part + " ";
            row.Label = JoinedWords(label);
            const std::string &line = lines[valueLines[v]];
            for (std::sregex_iterator it(line.begin(), line.end(), value), stop; it != stop; ++it)
                row.Values.push_back(it->str());
            rows.push_back(row);
        }
        start = end + 1;
    }
    return rows;
}

} // namespace zavtest
