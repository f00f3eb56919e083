// Sorting and streaming the arrays that hold a million cases.
#include "foundation/HugeArray.h"
#include "foundation/PlxDLib.h"
#include "foundation/Stream.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace zav;

namespace {

constexpr int32_t Million = 1000000;

// The generator is seeded anew on each call, so each fill gives the same unsorted sequence and
// both sorts work on equal input. Data() is indexed from 0, unlike SetItem and the bounds of
// MergeSort, which start at 1.
void fillRandom(THugeDoubleArray &a)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> angle(0, 360);
    double *data = a.Data();
    for (int32_t i = 0; i < a.Count(); ++i)
        data[i] = angle(random);
}

void BM_MergeSortWithIndex(benchmark::State &state)
{
    THugeDoubleArray a(Million);
    THugeLongIntArray index(Million);
    for (auto _ : state) {
        state.PauseTiming();
        // The sort works in place, so without a new fill the later iterations would be sorting
        // sorted data.
        fillRandom(a);
        state.ResumeTiming();
        a.MergeSort(&index, 1, Million, true, true, false);
    }
    state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_MergeSortWithIndex)->Unit(benchmark::kMillisecond);

void BM_QuickSortWithIndex(benchmark::State &state)
{
    THugeDoubleArray a(Million);
    THugeLongIntArray index(Million);
    for (auto _ : state) {
        state.PauseTiming();
        fillRandom(a);
        state.ResumeTiming();
        a.QuickSort(&index, true);
    }
    state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_QuickSortWithIndex)->Unit(benchmark::kMillisecond);

void BM_StreamThroughFile(benchmark::State &state)
{
    THugeDoubleArray a(Million);
    fillRandom(a);
    THugeDoubleArray back;
    TTempFile file;
    for (auto _ : state) {
        {
            // The inner block closes the written file before it is opened again for reading.
            TFileStream out(file.FileName(), fmCreate);
            a.SaveToStream(out);
            out.Flush();
        }
        TFileStream in(file.FileName(), fmOpenRead);
        back.LoadFromStream(in);
    }
    // Counts both directions: 2 * 1,000,000 values * 8 bytes is 16,000,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(Million) * 8);
}
BENCHMARK(BM_StreamThroughFile)->Unit(benchmark::kMillisecond);

void BM_StringArrayStream(benchmark::State &state)
{
    THugeStringArray a(Million);
    for (int32_t i = 1; i <= Million; ++i)
        a.SetItem(i, "Group " + std::to_string(i % 97));
    THugeStringArray back;
    for (auto _ : state) {
        TMemoryStream s;
        a.SaveToStream(s);
        // Saving leaves the position at the end, so the stream is rewound before loading.
        s.SetPosition(0);
        back.LoadFromStream(s);
    }
    state.SetItemsProcessed(state.iterations() * Million);
}
BENCHMARK(BM_StringArrayStream)->Unit(benchmark::kMillisecond);

} // namespace
