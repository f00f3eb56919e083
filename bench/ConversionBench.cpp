// A million-case data set of angles, a linear variable, dates and labels
// exported as dBase III, as a Paradox table and, for the yardstick, as an
// Excel 97 workbook, and imported from dBase again into a data set; and files whose shape once cost far more than
// their size: worksheets whose every row holds one number in the last
// column (.wk1, .wk3, .wb1), and a dBase IV table whose memo file
// has blocks of one byte.
#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/ImportData.h"
#include "datamodel/SpreadsheetExport.h"
#include "platform/conversion/OexTypes.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"
#include "tests/platform/conversion/ShapedFiles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

constexpr int32_t kCases = 1000000;

// Questions of the type suggestions answered at once.
class SilentSink : public zav::MessageSink {
public:
    zav::MessageAnswer Show(const zav::MessageRequest &request) override
    {
        return {zav::DefaultButtonResult(request.buttons), false};
    }
};

std::unique_ptr<zav::TZav2Dat> MillionCases(int32_t cases = kCases)
{
    auto data = std::make_unique<zav::TZav2Dat>();
    zav::TZavVariable *angles = data->AddVariable(zav::vtAngles, "Bearing");
    zav::TZavVariable *linear = data->AddVariable(zav::vtLinear, "Speed");
    zav::TZavVariable *dates = data->AddVariable(zav::vtDate, "Day");
    zav::TZavVariable *labels = data->AddVariable(zav::vtLabel, "Site");
    for (int32_t i = 1; i <= cases; ++i) {
        angles->SetAsFloat(i, (i * 37) % 360);
        linear->SetAsFloat(i, i * 0.125);
        dates->SetAsDateTime(i, 40000 + i % 3000);
        labels->SetAsString(i, i % 2 ? "north ridge" : "south ridge");
    }
    return data;
}

std::string TableFile(const char *extension = ".dbf")
{
    return (std::filesystem::temp_directory_path() / (std::string("zavina-conversion-bench") + extension)).string();
}

void BM_ExportDBase(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    auto data = MillionCases();
    for (auto _ : state)
        zav::ExportThroughConversion(*data, TableFile(), zav::oftDBase);
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_ExportDBase)->Unit(benchmark::kMillisecond);

void BM_ExportParadox(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    auto data = MillionCases();
    for (auto _ : state)
        zav::ExportThroughConversion(*data, TableFile(".db"), zav::oftParadox);
    state.SetItemsProcessed(state.iterations() * kCases);
    std::filesystem::remove(TableFile(".db"));
}
BENCHMARK(BM_ExportParadox)->Unit(benchmark::kMillisecond);

// The Excel 97 export of as many of the cases as a sheet holds (65,535):
// the other two keep within three times its time per case.
void BM_ExportXls(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    auto data = MillionCases(65535);
    for (auto _ : state)
        zav::ExportSpreadsheet(*data, TableFile(".xls"), zav::secExcel97);
    state.SetItemsProcessed(state.iterations() * data->GetCaseCount());
    std::filesystem::remove(TableFile(".xls"));
}
BENCHMARK(BM_ExportXls)->Unit(benchmark::kMillisecond);

void BM_ImportDBase(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    zav::ExportThroughConversion(*MillionCases(), TableFile(), 6);
    for (auto _ : state) {
        zav::TZav2Dat data;
        zav::TImportRequest request;
        request.FileType = zav::iftDBase;
        request.FileName = request.ChosenFileName = TableFile();
        request.Target = &data;
        zav::TImportResult result;
        zav::ReadThroughConversion(request, result);
        benchmark::DoNotOptimize(result.RowCount);
    }
    state.SetItemsProcessed(state.iterations() * kCases);
    std::filesystem::remove(TableFile());
}
BENCHMARK(BM_ImportDBase)->Unit(benchmark::kMillisecond);

std::string ShapeFile(const char *name)
{
    return (std::filesystem::temp_directory_path() / (std::string("zavina-shape-") + name)).string();
}

void WriteBytes(const std::string &file, const std::string &bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

zav::TImportResult ImportInto(zav::TZav2Dat &data, int fileType, const std::string &file)
{
    zav::TImportRequest request;
    request.FileType = fileType;
    request.FileName = request.ChosenFileName = file;
    request.Target = &data;
    zav::TImportResult result;
    zav::ReadThroughConversion(request, result);
    return result;
}

void BM_ImportLastColumnSheet(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    const auto family = static_cast<zavtest::WorksheetFamily>(state.range(0));
    const char *names[] = {"iv.wk1", "iv.wk3", "iv.wb1"};
    const std::string file = ShapeFile(names[family]);
    // Quattro Pro numbers its rows in 16 bits with a sign.
    const std::string bytes = zavtest::OneColumnSheet(family, family == zavtest::wfQuattroPro ? 32768 : 65536, 255);
    WriteBytes(file, bytes);
    for (auto _ : state) {
        zav::TZav2Dat data;
        benchmark::DoNotOptimize(ImportInto(data, zav::iftLotus12, file).RowCount);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    std::filesystem::remove(file);
}
BENCHMARK(BM_ImportLastColumnSheet)->Arg(zavtest::wfLotus2)->Arg(zavtest::wfLotus3)->Arg(zavtest::wfQuattroPro)->Unit(benchmark::kMillisecond);

// 1,000 records of one memo field, each naming its own memo, in a memo
// file of 48 MB whose header gives blocks of one byte.
void BM_ImportMemosOfOneByteBlocks(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    constexpr std::size_t memoBytes = std::size_t{48} << 20;
    const std::string table = ShapeFile("blocks.dbf");
    std::string memo = zavtest::DBaseFourMemoHeader(1);
    memo.resize(memoBytes, 'x');
    std::vector<uint64_t> blocks;
    for (uint64_t block = 512; block + 512 < memoBytes; block += memoBytes / 1000) {
        blocks.push_back(block);
        memo.replace(block + 20, 2, "\x1A\x1A");
    }
    WriteBytes(table, zavtest::MemoTable(0x8B, blocks));
    WriteBytes(std::filesystem::path(table).replace_extension(".dbt").string(), memo);
    for (auto _ : state) {
        zav::TZav2Dat data;
        benchmark::DoNotOptimize(ImportInto(data, zav::iftDBase, table).RowCount);
    }
    std::filesystem::remove(table);
    std::filesystem::remove(std::filesystem::path(table).replace_extension(".dbt"));
}
BENCHMARK(BM_ImportMemosOfOneByteBlocks)->Unit(benchmark::kMillisecond);

} // namespace
