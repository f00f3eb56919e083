// Speed of the data filter and of blank-row removal on a million cases of
// four variables (angles, linear, label, subgroup): one compaction pass
// however many cases go.
#include "datamodel/DataPreparation.h"
#include "datamodel/Zav2Dat.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kCases = 1000000;

std::unique_ptr<zav::TZav2Dat> MillionCases()
{
    auto data = std::make_unique<zav::TZav2Dat>();
    auto *angles = data->AddVariable(zav::vtAngles, "Bearing");
    auto *linear = data->AddVariable(zav::vtLinear, "Length");
    auto *label = data->AddVariable(zav::vtLabel, "Note");
    auto *group = data->AddVariable(zav::vtSubgroup, "Site");
    for (auto *variable : {angles, linear, label, group})
        variable->SetCapacity(kCases);
    const std::string sites[] = {"north", "south", "east", "west"};
    for (int i = 1; i <= kCases; ++i) {
        angles->SetAsFloat(i, (i * 37) % 36000 / 100.0);
        linear->SetAsFloat(i, i * 0.001);
        label->SetAsString(i, "case" + std::to_string(i % 1000));
        group->SetAsString(i, sites[i % 4]);
    }
    return data;
}

// Keeps the angles above 180 degrees: about half of the cases go.
void BM_FilterMillionCases(benchmark::State &state)
{
    const auto data = MillionCases();
    data->GetVariable(1)->FilterRelation = zav::frGreater;
    data->GetVariable(1)->SetFilterValue(zav::TVariant(180.0));
    data->SetFilterVar(1);
    zav::TZav2Dat filtered;
    for (auto _ : state) {
        state.PauseTiming();
        filtered.Assign(*data);
        state.ResumeTiming();
        zav::ApplyFilter(filtered);
    }
    state.counters["kept"] = static_cast<double>(filtered.GetCaseCount());
}
BENCHMARK(BM_FilterMillionCases)->Unit(benchmark::kMillisecond);

// Every other row blank in all four variables.
void BM_RemoveBlankRowsMillionCases(benchmark::State &state)
{
    const auto data = MillionCases();
    for (int i = 2; i <= kCases; i += 2)
        for (int v = 1; v <= 4; ++v)
            data->GetVariable(v)->SetMissingValue(i);
    zav::TZav2Dat copy;
    for (auto _ : state) {
        state.PauseTiming();
        copy.Assign(*data);
        state.ResumeTiming();
        zav::RemoveBlankRows(copy);
    }
    state.counters["kept"] = static_cast<double>(copy.GetCaseCount());
}
BENCHMARK(BM_RemoveBlankRowsMillionCases)->Unit(benchmark::kMillisecond);

} // namespace
