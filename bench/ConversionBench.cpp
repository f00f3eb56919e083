// A million-case data set of angles, a linear variable, dates and labels
// exported through the conversion library as dBase III and imported
// again into a data set.
#include "datamodel/ConversionExport.h"
#include "datamodel/ConversionImport.h"
#include "datamodel/ImportData.h"
#include "datamodel/Zav2Dat.h"
#include "foundation/MessageSink.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

std::unique_ptr<zav::TZav2Dat> MillionCases()
{
    auto data = std::make_unique<zav::TZav2Dat>();
    zav::TZavVariable *angles = data->AddVariable(zav::vtAngles, "Bearing");
    zav::TZavVariable *linear = data->AddVariable(zav::vtLinear, "Speed");
    zav::TZavVariable *dates = data->AddVariable(zav::vtDate, "Day");
    zav::TZavVariable *labels = data->AddVariable(zav::vtLabel, "Site");
    for (int32_t i = 1; i <= kCases; ++i) {
        angles->SetAsFloat(i, (i * 37) % 360);
        linear->SetAsFloat(i, i * 0.125);
        dates->SetAsDateTime(i, 40000 + i % 3000);
        labels->SetAsString(i, i % 2 ? "north ridge" : "south ridge");
    }
    return data;
}

std::string TableFile()
{
    return (std::filesystem::temp_directory_path() / "zavina-conversion-bench.dbf").string();
}

void BM_ExportDBase(benchmark::State &state)
{
    SilentSink sink;
    zav::ScopedMessageSink scoped(sink);
    auto data = MillionCases();
    for (auto _ : state)
        zav::ExportThroughConversion(*data, TableFile(), 6);
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_ExportDBase)->Unit(benchmark::kMillisecond);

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

} // namespace
