// Delimited text read by the workbook layer and imported. The first byte
// picks the delimiter, blank runs and the decimal comma, made-up names
// (bit 5) and a preview of two rows (bit 6); the rest is the text. The sheet read holds the fields in its used area, which the
// import's measure of the text finds too; a sheet refuses a text only
// where that area passes it. The text file is shown in the import preview
// and imported into a data set where its area allows, also where no sheet
// holds it. The sheet read is written as the export writes comma- and
// tab-delimited text and reads back to the same values. The lines the
// preview reads first hold the fields the whole text gives them: both
// decode the text alike. Bit 7 of the first byte pads the text at its
// first NUL (PaddedText), so that a small input reaches past the bytes the
// preview reads first; a padded text is only read and compared, its round
// trips would take longer than they tell. The import takes the columns
// and names the preview showed; only lines past those the preview shows
// may add columns.

#include "ImportSupport.h"

#include "platform/spreadsheet/CellText.h"
#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <algorithm>
#include <span>

namespace {

// The delimiters the import preview offers, and one typed by the user.
constexpr char Delimiters[] = {',', '\t', ';', ' ', '|', '/'};

zav::TTextReadOptions OptionsOf(std::uint8_t choice)
{
    zav::TTextReadOptions options;
    options.Delimiter = Delimiters[choice % sizeof Delimiters];
    options.BlankRuns = (choice & 0x08) != 0;
    options.DecimalComma = (choice & 0x10) != 0;
    return options;
}

void CheckSheet(const zav::TWorkbook &workbook, const zav::TTextArea &measured)
{
    FUZZ_CHECK(workbook.SheetCount() == 1);
    const zav::TSheet &sheet = workbook.Sheet(0);
    FUZZ_CHECK(measured.FirstLine == sheet.FirstRow() && measured.LastLine == sheet.LastRow() &&
               measured.FirstCol == sheet.FirstCol() && measured.LastCol == sheet.LastCol());
    for (int32_t row = 0; row < sheet.RowSpan(); ++row)
        for (const zav::TCell &cell : sheet.RowCells(row)) {
            FUZZ_CHECK(row <= sheet.LastRow() && cell.Col <= sheet.LastCol());
            FUZZ_CHECK(cell.Kind == zav::TCellKind::Number || cell.Kind == zav::TCellKind::Text);
            FUZZ_CHECK(cell.Kind != zav::TCellKind::Text || !sheet.TextOf(cell).empty());
        }
}

// The cell as text written and read again keeps it. Text carries no kind:
// a text that reads as a number (one read with the decimal comma, or a
// quoted number) comes back as that number.
zav::TCellValue Kept(const zav::TSheet &sheet, const zav::TCell &cell)
{
    zav::TCellValue value = sheet.ValueOf(cell);
    if (double number = 0; value.Kind == zav::TCellKind::Text && zav::ParseNumberField(value.Text, false, number)) {
        value.Kind = zav::TCellKind::Number;
        value.Number = number;
        value.Text = {};
    }
    return value;
}

// Written by the export's text writer with the delimiter and read back
// with it, the sheet has the same cells at the same places.
void RoundTrip(const zav::TSheet &sheet, char delimiter)
{
    zav::TTextReadOptions options;
    options.Delimiter = delimiter;
    const zav::TWorkbook back = zav::ParseDelimitedText(zav::DelimitedTextBytes(sheet, delimiter), options);
    const zav::TSheet &read = back.Sheet(0);
    FUZZ_CHECK(read.IsEmpty() == sheet.IsEmpty());
    if (sheet.IsEmpty())
        return;
    FUZZ_CHECK(read.LastRow() == sheet.LastRow() && read.LastCol() == sheet.LastCol());
    for (int32_t row = 0; row <= sheet.LastRow(); ++row) {
        const auto cells = sheet.RowCells(row);
        const auto readCells = read.RowCells(row);
        FUZZ_CHECK(cells.size() == readCells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const zav::TCellValue expected = Kept(sheet, cells[i]);
            const zav::TCellValue got = read.ValueOf(readCells[i]);
            FUZZ_CHECK(readCells[i].Col == cells[i].Col && got.Kind == expected.Kind);
            FUZZ_CHECK(got.Text == expected.Text && got.Number == expected.Number);
        }
    }
}

// As many lines as the import preview shows.
const int32_t PreviewLines = zav::TImportRequest{}.MaxPreview;
// More than the bytes the preview reads first.
constexpr std::size_t PaddingLetters = 1 << 16;

// The text up to its first NUL, as many lines of a letter as the preview
// shows lines, a line of letters past the bytes the preview reads first,
// and the rest of the text: the preview's lines come from the first part
// and the short lines alone.
std::string PaddedText(std::string text)
{
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::string padded;
    padded.reserve(text.size() + 2 * static_cast<std::size_t>(PreviewLines) + PaddingLetters);
    padded.append(text, 0, end);
    for (int32_t line = 0; line < PreviewLines; ++line)
        padded += "x\n";
    padded.append(PaddingLetters, 'x');
    return padded.append(text, std::min(end + 1, text.size()));
}

bool SameFields(const zav::TTextLines &head, std::span<const zav::TTextLines::TField> fields,
                const zav::TSheet &whole, std::span<const zav::TCell> cells)
{
    if (fields.size() != cells.size())
        return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const zav::TCellValue x = head.ValueOf(fields[i]), y = whole.ValueOf(cells[i]);
        if (fields[i].Col != cells[i].Col || x.Kind != y.Kind || x.Number != y.Number || x.Text != y.Text)
            return false;
    }
    return true;
}

// The preview reads the first lines of the file, the import the whole
// text: the lines the preview shows have the same fields in both.
void CheckPreviewReadsAsImport(const std::filesystem::path &file, const zav::TTextReadOptions &options,
                               const zav::TSheet &whole)
{
    bool more = false;
    zav::TTextLines head;
    try {
        head = zav::ReadDelimitedTextHead(file.string(), options, PreviewLines, more);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(!"the preview reads the lines of a text the import reads");
    }
    std::size_t index = 0;
    for (int32_t row = 0; row < PreviewLines; ++row) {
        const bool held = index < head.LineCount() && head.LineAt(index) == row;
        const auto fields = held ? head.FieldsAt(index++) : std::span<const zav::TTextLines::TField>();
        FUZZ_CHECK(SameFields(head, fields, whole, whole.RowCells(row)));
    }
}

void Import(const std::filesystem::path &file, std::uint8_t choice, const zav::TTextReadOptions &options,
            const zav::TTextArea &area)
{
    zav::TImportRequest request;
    request.FileType = options.Delimiter == '\t' ? zav::iftTabText : zav::iftCommaText;
    request.FileName = file.string();
    request.Delimiter = options.Delimiter;
    request.BlankRuns = options.BlankRuns;
    request.MakeUpNames = (choice & 0x20) != 0;
    if ((choice & 0x40) != 0)
        request.MaxPreview = 2;
    const int64_t shownLines = (request.MakeUpNames ? 0 : 1) + request.MaxPreview;
    zav::TSpreadsheetImport reader;
    const bool empty = area.IsEmpty();
    zavfuzz::PreviewThenImport(reader, request, empty ? 0 : area.LastLine + 1, empty ? 0 : area.LastCol + 1,
                               area.LastLine < shownLines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    if (size == 0)
        return 0;
    const zav::TTextReadOptions options = OptionsOf(data[0]);
    const bool padded = (data[0] & 0x80) != 0;
    std::string text = zavfuzz::Bytes(data + 1, size - 1);
    if (padded)
        text = PaddedText(std::move(text));
    const std::filesystem::path file = zavfuzz::WriteScratch("input.txt", text);
    const zav::TTextArea area = zav::TDelimitedTextLines(file.string(), options).Area();
    zav::TWorkbook workbook;
    try {
        workbook = zav::ParseDelimitedText(text, options);
    } catch (const zav::EWorkbookError &) {
        FUZZ_CHECK(area.LastLine >= zav::XlsxLimits.Rows || area.LastCol >= zav::XlsxLimits.Cols);
    }
    if (workbook.SheetCount() > 0) {
        CheckSheet(workbook, area);
        CheckPreviewReadsAsImport(file, options, workbook.Sheet(0));
        if (padded)
            return 0;
        RoundTrip(workbook.Sheet(0), ',');
        RoundTrip(workbook.Sheet(0), '\t');
    }
    if (!padded)
        Import(file, data[0], options, area);
    return 0;
}
