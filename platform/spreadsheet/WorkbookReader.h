#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zav {

// Told now and then how far a read has come, 0..100. It may raise to stop
// the read (the user's abort).
using TReadProgress = std::function<void(int percent)>;

// Reads an Excel workbook, choosing the reader by the file's content: a
// zip container is an .xlsx or .xlsm workbook, a compound file an .xls
// workbook (BIFF5 or BIFF8). Other programs' locks do not stop the read.
// Date and time numbers of a workbook in the 1904 date system are moved to
// the 1900 system. Raises EWorkbookError for a file that cannot be opened,
// is protected, is of another kind or is damaged.
TWorkbook ReadWorkbookFile(const std::string &fileName, const TReadProgress &progress = {});

TWorkbook ReadXlsxFile(const std::string &fileName, const TReadProgress &progress = {});
TWorkbook ReadXlsBytes(std::string_view bytes, const TReadProgress &progress = {});

// How delimited text is split into fields.
struct TTextReadOptions {
    // The field delimiter, one character. One beyond ASCII is matched as
    // the whole of its UTF-8 form, WideDelimiter, whose first byte is
    // Delimiter, so that it splits neither other characters nor columns.
    char Delimiter = ',';
    std::string WideDelimiter;
    // A run of blanks is one delimiter, and blanks at either end of a line
    // are no fields ("S&pace").
    bool BlankRuns = false;
    // A decimal comma makes a number too, unless the comma delimits.
    bool DecimalComma = false;

    // The delimiter given as a character in UTF-8 (a comma when empty).
    void SetDelimiter(std::string_view character)
    {
        Delimiter = character.empty() ? ',' : character[0];
        WideDelimiter = character.size() > 1 ? std::string(character) : std::string();
    }
};

// The name of the one sheet of delimited text.
inline constexpr const char *DelimitedTextSheetName = "Sheet1";

// Reads delimited text into a sheet named "Sheet1": fields in double
// quotes may hold delimiters and line ends, a doubled quote is a quote;
// lines end in CR LF, LF or CR. The text is decoded as TextCodingOf
// (TextCoding.h) decides for the whole of it: UTF-16 by its byte-order
// mark, UTF-8 when it is UTF-8 but for a few stray bytes (each read as its
// Windows-1252 character), else Windows-1252. A field that is wholly a
// number is a number cell, any other non-empty field a text cell.
TWorkbook ParseDelimitedText(std::string_view bytes, const TTextReadOptions &options,
                             const TReadProgress &progress = {});
// The first lines of a delimited text file read the same way: the whole
// file is passed through once for the decision on its coding, which the
// lines share with the whole text (telling the progress of that pass), and
// read no further than the lines need; more tells whether the text goes on.
TWorkbook ReadDelimitedTextHead(const std::string &fileName, const TTextReadOptions &options, int32_t lines,
                                bool &more, const TReadProgress &progress = {});

// A delimited text file read as ParseDelimitedText reads it, a number of
// lines at a time, so that a reader need not keep the cells of the whole text.
class TDelimitedTextLines {
public:
    // Reads the file and measures the area its cells take, telling the
    // progress of the measuring.
    TDelimitedTextLines(const std::string &fileName, const TTextReadOptions &options,
                        const TReadProgress &progress = {});
    ~TDelimitedTextLines();
    TDelimitedTextLines(const TDelimitedTextLines &) = delete;
    TDelimitedTextLines &operator=(const TDelimitedTextLines &) = delete;

    // The used area of the sheet that ParseDelimitedText would give.
    const TUsedArea &Area() const;
    // The next lines, at most `lines` of them, into the sheet in place of
    // its cells; each keeps its row. False once the text has ended.
    bool ReadLines(TSheet &sheet, int32_t lines);
    // Back to the first line.
    void Restart();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

// The first line of a text file as UTF-8 (the delimiter guess).
std::string FirstTextLine(const std::string &fileName);

// The whole file; EWorkbookError "Cannot open file %s" when it cannot be read.
std::string ReadWholeFile(const std::string &fileName);
// The same in large blocks, for a file that may be big.
TLargeVector<char> ReadLargeFile(const std::string &fileName);

} // namespace zav
