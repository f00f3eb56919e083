#include "platform/spreadsheet/WorkbookReader.h"

#include "platform/Utf8.h"
#include "foundation/StrFormat.h"
#include "platform/spreadsheet/CellText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace zav {

namespace {

std::string Utf16Text(std::string_view bytes, bool bigEndian)
{
    std::u32string points;
    points.reserve(bytes.size() / 2);
    auto unit = [&](size_t at) {
        const auto a = static_cast<uint8_t>(bytes[at]), b = static_cast<uint8_t>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        points.push_back(c);
    }
    return U32ToUtf8(points);
}

// The text as UTF-8 by its byte-order mark or its content.
std::string DecodeText(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16Text(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16Text(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(std::string(bytes));
}

// The first read of a text's head; each further one reads four times as much.
constexpr size_t HeadChunk = 1 << 16;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

class TTextSplitter {
public:
    TTextSplitter(TSheet &sheet, const TTextReadOptions &options) : m_sheet(sheet), m_options(options) {}

    // Splits the text into rows, at most maxLines of them (0: all); true
    // when it stopped for maxLines with text left over.
    bool Split(std::string_view text, const TReadProgress &progress, int32_t maxLines = 0)
    {
        const char delimiter = m_options.BlankRuns ? ' ' : m_options.Delimiter;
        size_t i = 0, nextReport = 1 << 20;
        int32_t row = 0;
        while (i < text.size()) {
            if (row == maxLines && maxLines > 0)
                return true;
            int32_t col = 0;
            bool lineEnd = false;
            if (m_options.BlankRuns)
                while (i < text.size() && IsBlank(text[i]))
                    ++i;
            while (!lineEnd) {
                std::string field;
                if (i < text.size() && text[i] == '"') {
                    for (++i; i < text.size(); ++i) {
                        if (text[i] == '"') {
                            if (i + 1 < text.size() && text[i + 1] == '"') {
                                field.push_back('"');
                                ++i;
                                continue;
                            }
                            ++i;
                            break;
                        }
                        field.push_back(text[i]);
                    }
                }
                const size_t start = i;
                while (i < text.size() && text[i] != delimiter && text[i] != '\r' && text[i] != '\n' &&
                       !(m_options.BlankRuns && IsBlank(text[i])))
                    ++i;
                field.append(text.substr(start, i - start));
                Store(row, col, field);
                ++col;
                if (m_options.BlankRuns) {
                    while (i < text.size() && IsBlank(text[i]))
                        ++i;
                    if (i < text.size() && text[i] != '\r' && text[i] != '\n')
                        continue;
                } else if (i < text.size() && text[i] == delimiter) {
                    ++i;
                    continue;
                }
                if (i < text.size() && text[i] == '\r')
                    ++i;
                if (i < text.size() && text[i] == '\n')
                    ++i;
                lineEnd = true;
            }
            ++row;
            if (row >= XlsxLimits.Rows && i < text.size())
                throw EWorkbookError("The text has more lines than a sheet can hold.");
            if (progress && i >= nextReport) {
                progress(static_cast<int>(100.0 * static_cast<double>(i) / static_cast<double>(text.size())));
                nextReport = i + (1 << 20);
            }
        }
        return false;
    }

private:
    void Store(int32_t row, int32_t col, const std::string &field)
    {
        if (field.empty())
            return;
        if (col >= XlsxLimits.Cols)
            throw EWorkbookError("A line of the text has more fields than a sheet can hold.");
        double value = 0;
        if (ParseNumberField(field, m_options.DecimalComma && m_options.Delimiter != ',', value))
            m_sheet.SetNumber(row, col, value);
        else
            m_sheet.SetText(row, col, field);
    }

    TSheet &m_sheet;
    const TTextReadOptions &m_options;
};

} // namespace

TWorkbook ParseDelimitedText(std::string_view bytes, const TTextReadOptions &options, const TReadProgress &progress)
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet("Sheet1");
    const std::string text = DecodeText(bytes);
    const auto lines = std::count(text.begin(), text.end(), '\n');
    sheet.ReserveRows(static_cast<int32_t>(std::min<std::ptrdiff_t>(lines + 1, XlsxLimits.Rows)));
    TTextSplitter(sheet, options).Split(text, progress);
    if (progress)
        progress(100);
    return workbook;
}

TWorkbook ReadDelimitedTextFile(const std::string &fileName, const TTextReadOptions &options,
                                const TReadProgress &progress)
{
    return ParseDelimitedText(ReadWholeFile(fileName), options, progress);
}

TWorkbook ReadDelimitedTextHead(const std::string &fileName, const TTextReadOptions &options, int32_t lines,
                                bool &more)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    std::string bytes;
    for (size_t wanted = HeadChunk;; wanted *= 4) {
        const size_t had = bytes.size();
        bytes.resize(wanted);
        in.read(bytes.data() + had, static_cast<std::streamsize>(wanted - had));
        bytes.resize(had + static_cast<size_t>(in.gcount()));
        if (in.bad())
            throw EWorkbookError(Format("Cannot open file %s", fileName));
        const bool whole = in.eof();
        // Only whole lines are decoded: a cut through a character would
        // spoil the UTF-8 test.
        const size_t end = whole ? bytes.size() : bytes.find_last_of('\n');
        if (end == std::string::npos)
            continue;
        TWorkbook workbook;
        TSheet &sheet = workbook.AddSheet("Sheet1");
        more = TTextSplitter(sheet, options).Split(DecodeText(std::string_view(bytes).substr(0, end)), {}, lines);
        // A quoted field may run past the last line end read: then the
        // lines are complete only once the split stopped short of it.
        if (more || whole)
            return workbook;
    }
}

std::string FirstTextLine(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::string text = DecodeText(head);
    const size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

} // namespace zav
