// Statistics and tests of one sample of a million angles. Each benchmark
// builds the whole sample (copy, selection, sort, sums, concentration) and
// adds one optional result, so the difference to BM_Descriptive is that
// result's cost.
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "stats/BasicStats.h"
#include "stats/CircularMedian.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

using namespace zav;

namespace {

constexpr int32_t Million = 1000000;

// The angles of the file named by ZAV_BENCH_ANGLES (one a line), so that
// other programs can be timed on the same sample; empty without one.
std::vector<double> anglesFromFile()
{
    std::vector<double> angles;
    if (const char *file = std::getenv("ZAV_BENCH_ANGLES")) {
        std::ifstream in(file);
        for (double a; angles.size() < size_t(Million) && in >> a;)
            angles.push_back(a);
        angles.resize(Million, 0.0);
    }
    return angles;
}

// Angles spread about 100 degrees (kappa near 2), so that the von Mises
// tests have a concentration to work with; whole thousandths of a degree
// give repeated values as real data have.
std::vector<double> millionAngles()
{
    if (std::vector<double> given = anglesFromFile(); !given.empty())
        return given;
    std::mt19937_64 random(42);
    std::normal_distribution<double> spread(100, 45);
    std::vector<double> angles(Million);
    for (double &a : angles) {
        const double wrapped = std::fmod(std::fmod(spread(random), 360) + 360, 360);
        a = std::round(wrapped * 1000) / 1000;
        if (a >= 360)
            a = 0;
    }
    return angles;
}

class TMillionAngles {
public:
    explicit TMillionAngles(int type = vtAngles, double groupWidth = 0)
    {
        m_angles = dynamic_cast<TZavCircular *>(m_data.AddVariable(type, "Angles"));
        m_angles->SetLength(Million, Million);
        const std::vector<double> values = millionAngles();
        double *cells = m_angles->Data.Data();
        for (int32_t i = 0; i < Million; ++i)
            cells[i] = groupWidth > 0 ? std::fmod(std::floor(values[size_t(i)] / groupWidth) * groupWidth, 360)
                                      : values[size_t(i)];
        m_angles->GroupWidth = groupWidth;
    }
    const TZavCircular &Angles() const { return *m_angles; }

private:
    TZav2Dat m_data;
    TZavCircular *m_angles;
};

const TMillionAngles &plainSample()
{
    static const TMillionAngles sample;
    return sample;
}

void runStats(benchmark::State &state, const TMillionAngles &sample, TStatOptions options,
              TTestDist dist = tdUniform)
{
    for (auto _ : state) {
        TZavBasicStats stats(sample.Angles(), nullptr, "", 90, dist, &options, false);
        benchmark::DoNotOptimize(stats.GetR());
    }
    state.SetItemsProcessed(state.iterations() * Million);
}

void BM_Descriptive(benchmark::State &state)
{
    runStats(state, plainSample(), {});
}
BENCHMARK(BM_Descriptive)->Unit(benchmark::kMillisecond);

void BM_Median(benchmark::State &state)
{
    TStatOptions options;
    options.MedianAng = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_Median)->Unit(benchmark::kMillisecond);

void BM_Rayleigh(benchmark::State &state)
{
    TStatOptions options;
    options.Rayl = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_Rayleigh)->Unit(benchmark::kMillisecond);

void BM_VTest(benchmark::State &state)
{
    TStatOptions options;
    options.VTest = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_VTest)->Unit(benchmark::kMillisecond);

void BM_RaoSpacing(benchmark::State &state)
{
    TStatOptions options;
    options.RaoSpace = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_RaoSpacing)->Unit(benchmark::kMillisecond);

void BM_WatsonUniform(benchmark::State &state)
{
    TStatOptions options;
    options.WatsonsU2 = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_WatsonUniform)->Unit(benchmark::kMillisecond);

void BM_WatsonVonMises(benchmark::State &state)
{
    TStatOptions options;
    options.WatsonsU2 = true;
    runStats(state, plainSample(), options, tdVonMises);
}
BENCHMARK(BM_WatsonVonMises)->Unit(benchmark::kMillisecond);

void BM_KuiperUniform(benchmark::State &state)
{
    TStatOptions options;
    options.Kuipers = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_KuiperUniform)->Unit(benchmark::kMillisecond);

void BM_KuiperVonMises(benchmark::State &state)
{
    TStatOptions options;
    options.Kuipers = true;
    runStats(state, plainSample(), options, tdVonMises);
}
BENCHMARK(BM_KuiperVonMises)->Unit(benchmark::kMillisecond);

void BM_ChiSquaredGrouped(benchmark::State &state)
{
    static const TMillionAngles grouped(vtAngles, 30);
    TStatOptions options;
    options.ChiSq = true;
    runStats(state, grouped, options);
}
BENCHMARK(BM_ChiSquaredGrouped)->Unit(benchmark::kMillisecond);

void BM_EverythingAxial(benchmark::State &state)
{
    static const TMillionAngles axial(vtAxial);
    runStats(state, axial, {true, true, true, true, true, true, true}, tdVonMises);
}
BENCHMARK(BM_EverythingAxial)->Unit(benchmark::kMillisecond);

// Descriptive statistics with the Rayleigh, Rao spacing, Watson U2 and
// Kuiper tests: the results bench/compare.sh asks of R's circular package.
void BM_UniformityTests(benchmark::State &state)
{
    TStatOptions options;
    options.Rayl = true;
    options.RaoSpace = true;
    options.WatsonsU2 = true;
    options.Kuipers = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_UniformityTests)->Unit(benchmark::kMillisecond);

// The same once, as the first analysis of a process: bench/compare.sh runs
// it alone in fresh processes, so that nothing has warmed up the memory
// and the tables it uses.
void BM_UniformityTestsFirstCall(benchmark::State &state)
{
    BM_UniformityTests(state);
}
BENCHMARK(BM_UniformityTestsFirstCall)->Unit(benchmark::kMillisecond)->Iterations(1);

// Descriptive statistics with the median and every test of uniformity on
// one million angles: what a full one-sample analysis costs.
void BM_UniformityTestsAndMedian(benchmark::State &state)
{
    TStatOptions options;
    options.MedianAng = true;
    options.Rayl = true;
    options.VTest = true;
    options.RaoSpace = true;
    options.WatsonsU2 = true;
    options.Kuipers = true;
    runStats(state, plainSample(), options);
}
BENCHMARK(BM_UniformityTestsAndMedian)->Unit(benchmark::kMillisecond);

// The median's sweep alone, on angles already sorted.
void BM_MedianSweep(benchmark::State &state)
{
    std::vector<double> angles = millionAngles();
    std::sort(angles.begin(), angles.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(CircularMedian(angles, false));
    state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_MedianSweep)->Unit(benchmark::kMillisecond);

} // namespace
