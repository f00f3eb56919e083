// Multisample tests on ten samples of 100,000 angles and the jackknife of
// the circular-circular correlation on 100,000 pairs. The samples are built
// outside the timing (and a fixed number of times, since building them
// costs far more than the Watson-Williams test): only the tests are measured.
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "stats/Correlations.h"
#include "stats/CorrelationMath.h"
#include "stats/MultisampleTests.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace zav;

namespace {

constexpr int32_t SampleSize = 100000;
constexpr int SampleCount = 10;

// Ten von-Mises-like samples with shifted means.
struct TenSamples {
    TZav2Dat data;
    std::vector<TZavCircular *> vars;

    TenSamples()
    {
        std::mt19937_64 random(42);
        std::normal_distribution<double> spread(0, 40);
        for (int g = 0; g < SampleCount; ++g) {
            auto *var = static_cast<TZavCircular *>(data.AddVariable(vtAngles, "s" + std::to_string(g)));
            var->SetLength(SampleSize, SampleSize);
            for (int32_t i = 1; i <= SampleSize; ++i)
                var->SetDat(i, std::fmod(std::fmod(g * 3 + spread(random), 360) + 360, 360));
            vars.push_back(var);
        }
    }

    std::unique_ptr<TStatsList> samples() const
    {
        auto list = std::make_unique<TStatsList>();
        for (const TZavCircular *var : vars)
            list->Add(std::make_unique<TZavBasicStats>(*var, nullptr, "", 0, tdUniform, nullptr, false));
        return list;
    }
};

const TenSamples &tenSamples()
{
    static const TenSamples samples;
    return samples;
}

template <typename Result>
void runOnTenSamples(benchmark::State &state)
{
    const TenSamples &ten = tenSamples();
    for (auto _ : state) {
        state.PauseTiming();
        auto samples = ten.samples();
        state.ResumeTiming();
        auto result = std::make_unique<Result>(std::move(samples));
        benchmark::DoNotOptimize(result->P);
        // Freeing the samples is no part of the test.
        state.PauseTiming();
        result.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * SampleSize * SampleCount);
}

void BM_WatsonWilliams(benchmark::State &state)
{
    runOnTenSamples<TFTestResult>(state);
}
BENCHMARK(BM_WatsonWilliams)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_MardiaWatsonWheeler(benchmark::State &state)
{
    runOnTenSamples<TMWWTestResult>(state);
}
BENCHMARK(BM_MardiaWatsonWheeler)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CircCircJackknife(benchmark::State &state)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> angle(0, 2 * 3.141592653589793);
    std::normal_distribution<double> noise(0, 0.5);
    std::vector<double> a(SampleSize), b(SampleSize);
    for (int32_t i = 0; i < SampleSize; ++i) {
        a[i] = angle(random);
        b[i] = a[i] + noise(random);
    }
    for (auto _ : state) {
        const double rho = CircCircRho(a, b);
        benchmark::DoNotOptimize(CircCircJackknife(a, b, rho));
    }
    state.SetItemsProcessed(state.iterations() * SampleSize);
}
BENCHMARK(BM_CircCircJackknife)->Unit(benchmark::kMillisecond);

} // namespace
