// Speed of the workbook layer: a 250,000 x 4 .xlsx (written by our own
// writer) imported into a data set, sheets of a few values far apart
// imported, the .xlsx written, a million-line comma-delimited text read
// into a sheet (in UTF-8 and in Windows-1252), and a 1,000,000 x 4
// comma-separated file (the one ZAV_BENCH_CSV names, else one made here)
// previewed and imported into a data set as the import dialog does; the
// same with two million lines (more than a sheet holds), a 20 MB file with
// one quote that nothing closes, and one case of 16,384 columns; the
// import's last pass over a million month names.
#include "base/Exceptions.h"
#include "datamodel/CompassObj.h"
#include "datamodel/ImportData.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "platform/spreadsheet/WorkbookReader.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string BenchFile(const std::string &extension)
{
    return (fs::temp_directory_path() / ("zav-bench-" + std::to_string(::getpid()) + extension)).string();
}

// Names over 250,000 rows of an angle, a time, a linear value and a label.
zav::TWorkbook QuarterMillion()
{
    zav::TWorkbook book;
    zav::TSheet &sheet = book.AddSheet("Data");
    const char *names[] = {"Bearing", "Clock", "Length", "Site"};
    for (int c = 0; c < 4; ++c)
        sheet.SetText(0, c, names[c]);
    sheet.ReserveRows(250001);
    for (int r = 1; r <= 250000; ++r) {
        sheet.SetNumber(r, 0, (r * 37) % 36000 / 100.0);
        sheet.SetNumber(r, 1, (r % 1440) / 1440.0, zav::TNumberShape::Time);
        sheet.SetNumber(r, 2, r * 0.001);
        sheet.SetText(r, 3, r % 3 ? "upper" : "lower");
    }
    return book;
}

// Answers every question No, so that no type changes on the way.
class TQuietSink : public zav::MessageSink {
public:
    zav::MessageAnswer Show(const zav::MessageRequest &) override { return {zav::mrNo, false}; }
};

// Imports the workbook into a data set as the preview's OK does; a
// workbook that is refused (refused) is timed to its message.
void TimeXlsxImport(benchmark::State &state, const zav::TWorkbook &book, bool refused = false)
{
    const std::string file = BenchFile(".xlsx");
    zav::WriteWorkbook(book, file, zav::TWorkbookFormat::Xlsx);
    TQuietSink sink;
    zav::ScopedMessageSink scoped(sink);
    zav::TZavCompassObj compass;
    zav::CompassObj = &compass;
    for (auto _ : state) {
        zav::TSpreadsheetImport import;
        zav::TZav2Dat data;
        zav::TImportRequest request;
        request.FileName = file;
        request.Target = &data;
        zav::TImportResult result;
        try {
            import.Read(request, result);
        } catch (const zav::Exception &) {
            if (!refused)
                throw;
        }
        benchmark::DoNotOptimize(data.GetCaseCount());
    }
    zav::CompassObj = nullptr;
    fs::remove(file);
}

void BM_XlsxImportIntoDataSet(benchmark::State &state)
{
    TimeXlsxImport(state, QuarterMillion());
}
BENCHMARK(BM_XlsxImportIntoDataSet)->Unit(benchmark::kMillisecond);

// Rows of values under two names, and one cell far from them.
zav::TWorkbook SparseSheet(int32_t rows, int32_t farRow, int32_t farCol)
{
    zav::TWorkbook book;
    zav::TSheet &sheet = book.AddSheet("Sparse");
    sheet.SetText(0, 0, "A");
    sheet.SetText(0, 1, "B");
    for (int32_t r = 1; r <= rows; ++r)
        sheet.SetNumber(r, 0, 1000 + r);
    sheet.SetText(farRow, farCol, "far");
    return book;
}

// A note in the last row: the rows between make no cases.
void BM_XlsxImportNoteFarBelow(benchmark::State &state)
{
    TimeXlsxImport(state, SparseSheet(20, zav::XlsxLimits.Rows - 1, 0));
}
BENCHMARK(BM_XlsxImportNoteFarBelow)->Unit(benchmark::kMillisecond);

// A name in the last column over 4,000 rows: too sparse, refused before
// 65 million cells are made.
void BM_XlsxImportNameInTheLastColumn(benchmark::State &state)
{
    TimeXlsxImport(state, SparseSheet(4000, 0, zav::XlsxLimits.Cols - 1), true);
}
BENCHMARK(BM_XlsxImportNameInTheLastColumn)->Unit(benchmark::kMillisecond);

void BM_XlsxReadWorkbook(benchmark::State &state)
{
    const std::string file = BenchFile(".xlsx");
    zav::WriteWorkbook(QuarterMillion(), file, zav::TWorkbookFormat::Xlsx);
    for (auto _ : state) {
        const zav::TWorkbook book = zav::ReadWorkbookFile(file);
        benchmark::DoNotOptimize(book.Sheet(0).LastRow());
    }
    fs::remove(file);
}
BENCHMARK(BM_XlsxReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_XlsxWrite(benchmark::State &state)
{
    const std::string file = BenchFile(".xlsx");
    const zav::TWorkbook book = QuarterMillion();
    for (auto _ : state)
        zav::WriteWorkbook(book, file, zav::TWorkbookFormat::Xlsx);
    fs::remove(file);
}
BENCHMARK(BM_XlsxWrite)->Unit(benchmark::kMillisecond);

// A million lines of a bearing, a length and one of two sites.
void TimeMillionLines(benchmark::State &state, const std::string &site, const std::string &otherSite)
{
    std::string text = "Bearing,Length,Site\r\n";
    for (int r = 1; r <= 1000000; ++r)
        text += std::to_string((r * 37) % 360) + "," + std::to_string(r * 0.001) + "," +
                (r % 3 ? site : otherSite) + "\r\n";
    const zav::TTextReadOptions options;
    for (auto _ : state) {
        const zav::TWorkbook book = zav::ParseDelimitedText(text, options);
        benchmark::DoNotOptimize(book.Sheet(0).LastRow());
    }
}

void BM_CsvMillionLines(benchmark::State &state)
{
    TimeMillionLines(state, "upper", "lower");
}
BENCHMARK(BM_CsvMillionLines)->Unit(benchmark::kMillisecond);

// The same in Windows-1252, whose accented letters the whole text is
// decoded for.
void BM_CsvMillionLinesWindows1252(benchmark::State &state)
{
    TimeMillionLines(state, "Z\xFCrich", "Gen\xE8ve");
}
BENCHMARK(BM_CsvMillionLinesWindows1252)->Unit(benchmark::kMillisecond);

// Lines of the four numbers of bench/compare.sh's file, without names.
std::string ByFourCsv(int lines)
{
    const std::string file = BenchFile(".csv");
    std::ofstream out(file, std::ios::binary);
    char line[128];
    for (int i = 1; i <= lines; ++i) {
        std::snprintf(line, sizeof line, "%.2f,%.3f,%.3f,%d\r\n", (i * 37) % 36000 / 100.0,
                      (i * 11) % 86400 / 240.0, i * 0.001, 36526 + i % 9000);
        out << line;
    }
    return file;
}

// The 1,000,000 x 4 numbers of bench/compare.sh's file.
std::string MillionByFourCsv()
{
    if (const char *given = std::getenv("ZAV_BENCH_CSV"))
        return given;
    return ByFourCsv(1000000);
}

// 20 MB of three columns with a quote that nothing closes in the fifth
// line, a common slip.
std::string StrayQuoteCsv()
{
    const std::string file = BenchFile(".csv");
    std::ofstream out(file, std::ios::binary);
    char line[128];
    for (int i = 1; out.tellp() < (20 << 20); ++i) {
        std::snprintf(line, sizeof line, i == 5 ? "%d,\"%.3f,%s\r\n" : "%d,%.3f,%s\r\n", (i * 37) % 360, i * 0.001,
                      i % 3 ? "upper" : "lower");
        out << line;
    }
    return file;
}

// Names and one case in the columns, the value of each the function's.
std::string OneCaseOfColumnsCsv(int columns, int (*value)(int col))
{
    const std::string file = BenchFile(".csv");
    std::ofstream out(file, std::ios::binary);
    for (int col = 1; col <= columns; ++col)
        out << "V" << col << (col < columns ? "," : "\r\n");
    for (int col = 1; col <= columns; ++col)
        out << value(col) << (col < columns ? "," : "\r\n");
    return file;
}

// One case in 16,384 columns, each a type change of the import.
std::string OneCaseOfManyColumnsCsv()
{
    return OneCaseOfColumnsCsv(16384, [](int col) { return (col * 7) % 360 + 100; });
}

class TNoGrid : public zav::TImportGrid {
public:
    void ResetGrid() override {}
    void SetGridSize(int32_t, int32_t rows) override { m_rows = rows; }
    int32_t GridRows() const override { return m_rows; }
    void SetGridText(int32_t, int32_t, const std::string &text) override { benchmark::DoNotOptimize(text.data()); }
    void SetColumnKind(int32_t, TColumnKind) override {}

private:
    int32_t m_rows = 0;
};

// Previews or imports the file as the import dialog does, with names made
// up unless its first line holds them; the file goes afterwards unless
// ZAV_BENCH_CSV named it.
void TimeCsvImport(benchmark::State &state, const std::string &file, bool preview, bool namesInFile = false)
{
    TQuietSink sink;
    zav::ScopedMessageSink scoped(sink);
    zav::TZavCompassObj compass;
    zav::CompassObj = &compass;
    TNoGrid grid;
    for (auto _ : state) {
        zav::TSpreadsheetImport import;
        zav::TZav2Dat data;
        zav::TImportRequest request;
        request.FileType = zav::iftCommaText;
        request.FileName = file;
        request.Delimiter = ',';
        request.MakeUpNames = !namesInFile;
        request.NamesChoice = namesInFile ? zav::cnGuessNames : zav::cnMakeUpNames;
        if (preview)
            request.Grid = &grid;
        else
            request.Target = &data;
        zav::TImportResult result;
        import.Read(request, result);
        benchmark::DoNotOptimize(result.RowCount);
    }
    zav::CompassObj = nullptr;
    const char *given = std::getenv("ZAV_BENCH_CSV");
    if (!given || file != given)
        fs::remove(file);
}

void BM_CsvPreview(benchmark::State &state)
{
    TimeCsvImport(state, MillionByFourCsv(), true);
}
BENCHMARK(BM_CsvPreview)->Unit(benchmark::kMillisecond);

void BM_CsvImportIntoDataSet(benchmark::State &state)
{
    TimeCsvImport(state, MillionByFourCsv(), false);
}
BENCHMARK(BM_CsvImportIntoDataSet)->Unit(benchmark::kMillisecond);

void BM_CsvImportTwoMillionLines(benchmark::State &state)
{
    TimeCsvImport(state, ByFourCsv(2000000), false);
}
BENCHMARK(BM_CsvImportTwoMillionLines)->Unit(benchmark::kMillisecond);

void BM_CsvStrayQuotePreview(benchmark::State &state)
{
    TimeCsvImport(state, StrayQuoteCsv(), true, true);
}
BENCHMARK(BM_CsvStrayQuotePreview)->Unit(benchmark::kMillisecond);

void BM_CsvStrayQuoteImport(benchmark::State &state)
{
    TimeCsvImport(state, StrayQuoteCsv(), false, true);
}
BENCHMARK(BM_CsvStrayQuoteImport)->Unit(benchmark::kMillisecond);

void BM_CsvOneCaseOfManyColumns(benchmark::State &state)
{
    TimeCsvImport(state, OneCaseOfManyColumnsCsv(), false, true);
}
BENCHMARK(BM_CsvOneCaseOfManyColumns)->Unit(benchmark::kMillisecond);

// 100,000 columns of days of the week: one question for all of them.
void BM_CsvColumnsOfOneRange(benchmark::State &state)
{
    TimeCsvImport(state, OneCaseOfColumnsCsv(100000, [](int col) { return col % 7 + 1; }), false, true);
}
BENCHMARK(BM_CsvColumnsOfOneRange)->Unit(benchmark::kMillisecond);

// The last pass of an import over a million labels that are all month
// names, which makes the column months of the year.
void BM_SuggestTypesOfMonthNames(benchmark::State &state)
{
    const char *names[] = {"January", "february", "MAR", "April", "may", "Jun",
                           "July", "aug", "September", "Oct", "November", "dec"};
    TQuietSink sink;
    zav::ScopedMessageSink scoped(sink);
    for (auto _ : state) {
        state.PauseTiming();
        zav::TZav2Dat data;
        zav::TZavVariable *months = data.AddVariable(zav::vtLabel, "Month");
        for (int32_t i = 1; i <= 1000000; ++i)
            months->SetAsString(i, names[i % 12]);
        state.ResumeTiming();
        zav::SuggestVariableTypes(data);
        benchmark::DoNotOptimize(data.GetVariable(1)->VarType);
    }
}
BENCHMARK(BM_SuggestTypesOfMonthNames)->Unit(benchmark::kMillisecond);

} // namespace
