// The inverse von Mises distribution function at the plotting positions of
// a distribution plot of a million angles: all of them at once, as the
// plot asks, and one by one on every thousandth position, the road the
// plot took before (multiply by 1000 to compare).
#include "stats/VonMises.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

namespace {

constexpr size_t Million = 1000000;
constexpr long double Mu = std::numbers::pi;

std::vector<double> PlottingPositions(size_t every)
{
    std::vector<double> p;
    for (size_t j = 0; j < Million; j += every)
        p.push_back(double(j + 1) / double(Million + 1));
    return p;
}

void BM_InverseOfAMillionProbabilities(benchmark::State &state)
{
    const std::vector<double> p = PlottingPositions(1);
    const long double kappa = static_cast<long double>(state.range(0)) / 10;
    for (auto _ : state)
        benchmark::DoNotOptimize(zav::VonMisesInvCDFs(p, Mu, kappa));
    state.SetItemsProcessed(state.iterations() * int64_t(p.size()));
}
BENCHMARK(BM_InverseOfAMillionProbabilities)->Arg(15)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_InverseOneByOneOfEveryThousandth(benchmark::State &state)
{
    const std::vector<double> p = PlottingPositions(1000);
    const long double kappa = static_cast<long double>(state.range(0)) / 10;
    for (auto _ : state)
        for (double v : p)
            benchmark::DoNotOptimize(zav::VonMisesInvCDF(v, Mu, kappa));
    state.SetItemsProcessed(state.iterations() * int64_t(p.size()));
}
BENCHMARK(BM_InverseOneByOneOfEveryThousandth)->Arg(15)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
