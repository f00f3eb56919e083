#include "platform/spreadsheet/WorkbookReader.h"

#include "base/PlainDecimal.h"
#include "base/StrFormat.h"
#include "platform/spreadsheet/CellText.h"
#include "platform/spreadsheet/TextCoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zav {

namespace {

// The first read of a text's head; each further one reads four times as much.
constexpr size_t HeadChunk = 1 << 16;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The bytes read between two reports of a read's progress.
constexpr size_t ProgressBytes = size_t{1} << 20;

// The percentage read once the reading has come ProgressBytes further.
void ReportProgress(const TReadProgress &progress, size_t at, size_t size, size_t &nextReport)
{
    if (!progress || at < nextReport)
        return;
    progress(static_cast<int>(100.0 * static_cast<double>(at) / static_cast<double>(size)));
    nextReport = at + ProgressBytes;
}

// Splits text into the lines and fields of a sheet or of text lines, or
// only measures the area its fields would take. Lines and fields are
// counted in 64 bits: only a sheet bounds them.
class TTextSplitter {
public:
    // wholeText: the text ends where its file ends. Otherwise a quote that
    // the text does not close may close further on, and the split stops
    // before its line.
    explicit TTextSplitter(const TTextReadOptions &options, bool wholeText = true)
        : m_options(options), m_decimalComma(options.DecimalComma && options.Delimiter != ','),
          m_separator(m_decimalComma ? ',' : '.'), m_wholeText(wholeText),
          // A field between quote delimiters cannot be quoted.
          m_quoting(options.BlankRuns || options.Delimiter != '"')
    {
        for (const char c : {options.BlankRuns ? ' ' : options.Delimiter, '\r', '\n'})
            m_endsField[static_cast<unsigned char>(c)] = true;
        if (options.BlankRuns)
            m_endsField['\t'] = true;
        m_readNumbersAlong = options.WideDelimiter.empty();
        for (const char c : {'-', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', m_separator})
            m_readNumbersAlong = m_readNumbersAlong && !m_endsField[static_cast<unsigned char>(c)];
    }

    // Back to the start of the text.
    void Restart()
    {
        m_position = 0;
        m_line = 0;
    }

    // The area of the fields of the whole text, which a split would give;
    // the next split starts at the text's start.
    TTextArea Measure(std::string_view text, const TReadProgress &progress)
    {
        TTextArea area;
        Restart();
        auto store = [&area](int64_t line, int64_t col, std::string_view, const double *) { area.Add(line, col); };
#if defined(__SSE2__)
        MeasureUnquotedLines(text, progress, area, store);
#endif
        Scan(text, progress, 0, store);
        Restart();
        return area;
    }

    // Splits the text into rows of the sheet from where the last split
    // stopped, at most maxLines of them (0: all); true when it stopped for
    // maxLines with text left over. EWorkbookError for a field that lies
    // beyond the sheet.
    bool Split(TSheet &sheet, std::string_view text, const TReadProgress &progress, int64_t maxLines = 0)
    {
        return Scan(text, progress, maxLines,
                    [&](int64_t line, int64_t col, std::string_view field, const double *readAlong) {
            if (col >= XlsxLimits.Cols)
                throw EWorkbookError("A line of the text has more fields than a sheet can hold.");
            if (line >= XlsxLimits.Rows)
                throw EWorkbookError("The text has more lines than a sheet can hold.");
            const auto row = static_cast<int32_t>(line), column = static_cast<int32_t>(col);
            double value = 0;
            if (IsNumber(field, readAlong, value))
                sheet.SetNumber(row, column, value);
            else
                sheet.SetText(row, column, field);
        });
    }

    // The same into text lines, which hold any number of lines and fields.
    bool Split(TTextLines &lines, std::string_view text, const TReadProgress &progress, int64_t maxLines = 0)
    {
        return Scan(text, progress, maxLines,
                    [&](int64_t line, int64_t col, std::string_view field, const double *readAlong) {
            double value = 0;
            if (IsNumber(field, readAlong, value))
                lines.AddNumber(line, col, value);
            else
                lines.AddText(line, col, field);
        });
    }

private:
    enum class TQuotedPart { None, Closed, Open };

    // The field's value when it is a number: the one read on the way
    // (readAlong), else by the rules of a number field.
    bool IsNumber(std::string_view field, const double *readAlong, double &value) const
    {
        if (readAlong) {
            value = *readAlong;
            return true;
        }
        return ParsePlainDecimal(field, m_separator, value) || ParseNumberField(field, m_decimalComma, value);
    }

    // Hands every field that is not empty to store(line, col, field,
    // readAlong), readAlong being its value when it was read as a plain
    // decimal on the way (else none), line by line from the split
    // position, at most maxLines lines (0: all). True when it stopped for
    // maxLines with text left over.
    template <typename TStore>
    bool Scan(std::string_view text, const TReadProgress &progress, int64_t maxLines, TStore &&store)
    {
        size_t nextReport = m_position + ProgressBytes;
        for (int64_t lines = 0; m_position < text.size(); ++lines) {
            if (lines == maxLines && maxLines > 0)
                return true;
            if (!ScanLine(text, store))
                return false;
            ++m_line;
            ReportProgress(progress, m_position, text.size(), nextReport);
        }
        return false;
    }

    // The fields of the line at the split position, the position moved to
    // the next line; false, the position back at the line's start, when a
    // quote in it may close only past the end of the text read.
    template <typename TStore>
    bool ScanLine(std::string_view text, TStore &store)
    {
        const size_t lineStart = m_position;
        if (m_options.BlankRuns)
            SkipBlanks(text);
        for (int64_t col = 0;; ++col) {
            if (!ScanField(text, col, store)) {
                m_position = lineStart;
                return false;
            }
            if (!MoveToNextField(text))
                return true;
        }
    }

    // The field at the split position, the position moved to its end. A
    // quoted part is unquoted; what follows its closing quote up to the
    // field's end belongs to the field too.
    template <typename TStore>
    bool ScanField(std::string_view text, int64_t col, TStore &store)
    {
        const TQuotedPart quoted = ReadQuotedPart(text);
        if (quoted == TQuotedPart::Open)
            return false;
        const size_t start = m_position;
        double number = 0;
        const bool plain = quoted == TQuotedPart::None && ReadPlainDecimalAlong(text, number);
        m_position = UnquotedEnd(text, m_position);
        std::string_view field = text.substr(start, m_position - start);
        if (quoted == TQuotedPart::Closed) {
            m_quoted.append(field);
            field = m_quoted;
        }
        if (!field.empty())
            store(m_line, col, field, plain ? &number : nullptr);
        return true;
    }

    // A quoted part at the split position into m_quoted, the position
    // moved past its closing quote; a doubled quote in it is a quote. A
    // quote that nothing closes is a character like any other (None, the
    // position unchanged), unless the text was read only in part (Open).
    // Past such a quote every quote comes in a doubled pair, so a later
    // field beginning with one closes at the end of its run of quotes:
    // a text is searched to its end at most once.
    TQuotedPart ReadQuotedPart(std::string_view text)
    {
        if (!m_quoting || m_position >= text.size() || text[m_position] != '"')
            return TQuotedPart::None;
        size_t close = m_position + 1;
        while ((close = text.find('"', close)) != std::string_view::npos && close + 1 < text.size() &&
               text[close + 1] == '"')
            close += 2;
        if (close == std::string_view::npos)
            return m_wholeText ? TQuotedPart::None : TQuotedPart::Open;
        m_quoted.clear();
        for (size_t at = m_position + 1; at < close; ++at) {
            const size_t quote = std::min(text.find('"', at), close);
            m_quoted.append(text.substr(at, quote - at));
            if (quote < close)
                m_quoted.push_back('"');
            at = quote + 1;
        }
        m_position = close + 1;
        return TQuotedPart::Closed;
    }

    // Most fields of a number column are plain decimals, read as the
    // field's end is sought: the position moves past one that ends the
    // field.
    bool ReadPlainDecimalAlong(std::string_view text, double &number)
    {
        if (!m_readNumbersAlong)
            return false;
        const char *const end = text.data() + text.size();
        const char *const after = ReadPlainDecimal(text.data() + m_position, end, m_separator, number);
        if (!after || (after != end && !m_endsField[static_cast<unsigned char>(*after)]))
            return false;
        m_position = static_cast<size_t>(after - text.data());
        return true;
    }

    // Past the delimiter after a field (true), or past the line end (false).
    bool MoveToNextField(std::string_view text)
    {
        if (m_options.BlankRuns) {
            SkipBlanks(text);
            if (m_position < text.size() && text[m_position] != '\r' && text[m_position] != '\n')
                return true;
        } else if (const size_t length = DelimiterLength(text, m_position); length > 0) {
            m_position += length;
            return true;
        }
        if (m_position < text.size() && text[m_position] == '\r')
            ++m_position;
        if (m_position < text.size() && text[m_position] == '\n')
            ++m_position;
        return false;
    }

    void SkipBlanks(std::string_view text)
    {
        while (m_position < text.size() && IsBlank(text[m_position]))
            ++m_position;
    }

    // Where the unquoted part of a field that goes on at text[i] ends: at a
    // line end or the delimiter. The first byte of a wide delimiter that
    // is not the whole of it belongs to the field.
    size_t UnquotedEnd(std::string_view text, size_t i) const
    {
        for (;; ++i) {
            while (i < text.size() && !m_endsField[static_cast<unsigned char>(text[i])])
                ++i;
            if (m_options.WideDelimiter.empty() || i == text.size() || text[i] != m_options.Delimiter ||
                DelimiterLength(text, i) > 0)
                return i;
        }
    }

    // The bytes of the delimiter at text[i], 0 when it is not there.
    size_t DelimiterLength(std::string_view text, size_t i) const
    {
        if (i >= text.size() || text[i] != m_options.Delimiter)
            return 0;
        if (m_options.WideDelimiter.empty())
            return 1;
        return text.substr(i).starts_with(m_options.WideDelimiter) ? m_options.WideDelimiter.size() : 0;
    }

#if defined(__SSE2__)
    // The bytes of 64 in a row that are the delimiter, a quote, a carriage
    // return or a line feed, one bit each.
    struct TChunkBytes {
        uint64_t Delimiters = 0, Quotes = 0, Returns = 0, Feeds = 0;

        TChunkBytes(const char *p, char delimiter)
        {
            for (int part = 0; part < 4; ++part) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * part));
                auto mask = [&](char c) {
                    const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
                    return uint64_t{static_cast<uint16_t>(bits)} << (16 * part);
                };
                Delimiters |= mask(delimiter);
                Quotes |= mask('"');
                Returns |= mask('\r');
                Feeds |= mask('\n');
            }
        }
    };

    // Measures the lines from the split position on, 64 bytes at a time,
    // up to the text's last 64 bytes, as long as they hold no quote and
    // end in a line feed (after a carriage return or not); each line
    // adds its leftmost and rightmost field that is not empty. Lines the
    // quick way cannot take go through Scan. Leaves the split position
    // at the start of the first line not measured.
    template <typename TStore>
    void MeasureUnquotedLines(std::string_view text, const TReadProgress &progress, TTextArea &area, TStore &&store)
    {
        const char delimiter = m_options.Delimiter;
        if (m_options.BlankRuns || !m_options.WideDelimiter.empty() || delimiter == '"' || delimiter == '\r' ||
            delimiter == '\n')
            return;
        size_t lineStart = m_position;
        int64_t delimiters = 0; // in the line so far
        size_t nextReport = lineStart + ProgressBytes;
        auto endLine = [&](size_t feed) {
            size_t end = feed;
            if (end > lineStart && text[end - 1] == '\r')
                --end;
            size_t first = lineStart, last = end;
            while (first < end && text[first] == delimiter)
                ++first;
            while (last > first && text[last - 1] == delimiter)
                --last;
            if (first < last) {
                area.Add(m_line, static_cast<int64_t>(first - lineStart));
                area.Add(m_line, delimiters - static_cast<int64_t>(end - last));
            }
            ++m_line;
            lineStart = feed + 1;
            delimiters = 0;
        };
        for (size_t chunk = lineStart; chunk + 64 <= text.size();) {
            ReportProgress(progress, chunk, text.size(), nextReport);
            const TChunkBytes bytes(text.data() + chunk, delimiter);
            // A carriage return is a line end of its own unless a line feed follows.
            const bool lastIsLoneReturn =
                (bytes.Returns >> 63) != 0 && (chunk + 64 == text.size() || text[chunk + 64] != '\n');
            if (bytes.Quotes != 0 || (bytes.Returns & ~(bytes.Feeds >> 1) & ~(uint64_t{1} << 63)) != 0 ||
                lastIsLoneReturn) {
                m_position = lineStart;
                while (m_position < chunk + 64 && m_position < text.size())
                    Scan(text, {}, 1, store);
                chunk = lineStart = m_position;
                delimiters = 0;
                continue;
            }
            // The bytes of the line being measured.
            uint64_t lineBits = lineStart > chunk ? ~uint64_t{0} << (lineStart - chunk) : ~uint64_t{0};
            for (uint64_t feeds = bytes.Feeds; feeds != 0; feeds &= feeds - 1) {
                const int at = std::countr_zero(feeds);
                delimiters += std::popcount(bytes.Delimiters & lineBits & ((uint64_t{1} << at) - 1));
                endLine(chunk + static_cast<size_t>(at));
                lineBits = at == 63 ? 0 : ~uint64_t{0} << (at + 1);
            }
            delimiters += std::popcount(bytes.Delimiters & lineBits);
            chunk += 64;
        }
        m_position = lineStart;
    }
#endif

    const TTextReadOptions &m_options;
    const bool m_decimalComma;
    const char m_separator;
    const bool m_wholeText;
    const bool m_quoting;
    // No minus, digit or decimal separator ends a field, so a field that
    // begins as a plain decimal can be read as one while its end is sought.
    bool m_readNumbersAlong = false;
    std::string m_quoted;
    // The bytes that end an unquoted field.
    std::array<bool, 256> m_endsField{};
    size_t m_position = 0;
    int64_t m_line = 0;
};

// Room for the rows and cells of the whole text as its head foretells
// them, a little more rather than less: room never written costs no
// memory, while growing copies what was read.
void ReserveByHead(TSheet &sheet, std::string_view text, const TTextReadOptions &options)
{
    const std::string_view head = text.substr(0, HeadChunk);
    const auto lines = std::count(head.begin(), head.end(), '\n') + 1;
    const auto fields = lines + std::count(head.begin(), head.end(), options.BlankRuns ? ' ' : options.Delimiter);
    const double scale = 1.0625 * static_cast<double>(text.size()) / static_cast<double>(std::max<size_t>(head.size(), 1));
    sheet.ReserveRows(static_cast<int32_t>(std::min(static_cast<double>(lines) * scale + 1, double(XlsxLimits.Rows))));
    sheet.ReserveCells(static_cast<size_t>(std::min(static_cast<double>(fields) * scale + 1, static_cast<double>(text.size()) / 2 + 1)));
}

// The size of the open file, the read position back at its start.
size_t FileSizeOf(std::ifstream &in)
{
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    return size > 0 ? static_cast<size_t>(size) : 0;
}

} // namespace

TWorkbook ParseDelimitedText(std::string_view bytes, const TTextReadOptions &options, const TReadProgress &progress)
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet(DelimitedTextSheetName);
    const TDecodedText decoded(bytes, TextCodingOf(bytes));
    const std::string_view text = decoded.Text();
    ReserveByHead(sheet, text, options);
    TTextSplitter(options).Split(sheet, text, progress);
    if (progress)
        progress(100);
    return workbook;
}

TTextLines ReadDelimitedTextHead(const std::string &fileName, const TTextReadOptions &options, int32_t lines,
                                 bool &more, const TReadProgress &progress)
{
    const TTextCoding coding = TextCodingOfFile(fileName, progress);
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    // Room past the file's end costs as much as room filled; a byte more
    // than the file holds finds its end. A file that grew since is read on
    // as far as it goes.
    const size_t fileSize = FileSizeOf(in);
    std::string bytes;
    for (size_t wanted = HeadChunk;; wanted *= 4) {
        const size_t had = bytes.size();
        bytes.resize(had > fileSize ? wanted : std::min(wanted, fileSize + 1));
        in.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
        bytes.resize(had + static_cast<size_t>(in.gcount()));
        if (in.bad())
            throw EWorkbookError(Format("Cannot open file %s", fileName));
        const bool whole = in.eof();
        // Only whole lines are decoded: a cut through a character would
        // make stray bytes of it.
        size_t end = whole ? bytes.size() : bytes.find_last_of('\n');
        if (end == std::string::npos)
            continue;
        // nor through a unit of UTF-16.
        if (!whole && IsUtf16(coding) && end % 2 == 1)
            ++end;
        TTextLines head;
        const TDecodedText decoded(std::string_view(bytes).substr(0, end), coding);
        more = TTextSplitter(options, whole).Split(head, decoded.Text(), {}, lines);
        // A quote that the bytes read do not close may close further on:
        // the split then stops short of it, and the lines are complete only
        // once it stopped for the lines asked for.
        if (more || whole)
            return head;
    }
}

struct TDelimitedTextLines::TState {
    TState(const std::string &fileName, const TTextReadOptions &options, const TReadProgress &progress)
        : Options(options), Bytes(ReadLargeFile(fileName)), Decoded(WholeText(), TextCodingOf(WholeText())),
          Splitter(Options), Area(Splitter.Measure(Decoded.Text(), progress))
    {
    }

    std::string_view WholeText() const { return {Bytes.data(), Bytes.size()}; }

    const TTextReadOptions Options;
    const TLargeVector<char> Bytes;
    const TDecodedText Decoded;
    TTextSplitter Splitter;
    TTextArea Area;
};

TDelimitedTextLines::TDelimitedTextLines(const std::string &fileName, const TTextReadOptions &options,
                                         const TReadProgress &progress)
    : m_state(std::make_unique<TState>(fileName, options, progress))
{
}

TDelimitedTextLines::~TDelimitedTextLines() = default;

const TTextArea &TDelimitedTextLines::Area() const
{
    return m_state->Area;
}

bool TDelimitedTextLines::ReadLines(TTextLines &lines, int32_t count)
{
    lines.Clear();
    return m_state->Splitter.Split(lines, m_state->Decoded.Text(), {}, count);
}

void TDelimitedTextLines::Restart()
{
    m_state->Splitter.Restart();
}

std::string FirstTextLine(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    const TDecodedText decoded(head, TextCodingOf(head));
    const std::string_view text = decoded.Text();
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace zav
