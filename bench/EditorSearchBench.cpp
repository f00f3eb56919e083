// Find and replace and the frequency editor on a million cases of four
// variables: a Find Next of a text that is nowhere (one whole cycle of the
// walk), a Replace All of 100,000 hits (with the undo that puts the data
// back outside the timing), and the frequency editor's fill from a column
// and its write back into the column.
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/DataEditorFind.h"
#include "editor/FindReplaceDialog.h"
#include "editor/FreqModeEdit.h"
#include "editor/GridNameLists.h"
#include "platform/grid/ui/PlxSpreadDLL.h"
#include "foundation/MessageSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// A quarter of the load per column: with one hit in forty, 1,000,000 cases give 25,000 hits in a
// column and 100,000 over the four.
constexpr int32_t kCases = 1000000;
// Every fortieth cell of the four columns holds the value replaced.
constexpr int32_t kHitEvery = 40;

class TSilentSink : public zav::MessageSink {
public:
    // Answers at once with a default-constructed reply, so a message raised in the timed code
    // cannot wait for a click.
    zav::MessageAnswer Show(const zav::MessageRequest &) override { return {}; }
};

// Runs at the head of each benchmark, before any data or editor is made. The compass and the sink
// are static because the program keeps their addresses after this function returns; a repeated
// call stores the same two pointers again.
void App()
{
    static zav::TZavCompassObj compass;
    static TSilentSink sink;
    zav::CompassObj = &compass;
    zav::SetMessageSink(&sink);
    zav::BuildGridNameLists();
}

std::unique_ptr<zav::TZav2Dat> MillionCases()
{
    auto set = std::make_unique<zav::TZav2Dat>();
    for (int v = 1; v <= 4; ++v) {
        zav::TZavVariable *variable = set->AddVariable(zav::vtAngles, "");
        variable->SetLength(kCases, kCases);
        // The other cells run from 2 to 301, so they can never equal the 1 of a hit. In variable
        // 1, case 1 gives 2 + 7932 % 300 = 134, and case 40 gives 1. The product is taken in 64
        // bits because 1,000,000 * 7919 does not fit in 32.
        for (int32_t i = 1; i <= kCases; ++i)
            variable->SetAsFloat(i, i % kHitEvery == 0 ? 1 : 2 + (int64_t{i} * 7919 + v * 13) % 300);
    }
    return set;
}

// Data must stay declared before Editor: the editor is built on the raw pointer, and members are
// destroyed in reverse order, so the data outlives it.
struct TEditorAtHand {
    std::unique_ptr<zav::TZav2Dat> Data = MillionCases();
    std::unique_ptr<zav::TDataEditor> Editor;

    TEditorAtHand() : Editor(std::make_unique<zav::TDataEditor>(Data.get()))
    {
        Editor->resize(1280, 900);
        Editor->show();
        // Handles the pending show and layout events now, so that they do not fall into the first
        // timed iteration.
        QApplication::processEvents();
    }
    // Goes through the find object belonging to this editor, the same one the benchmarks fetch
    // again with Of. The reference returned is to that object's own dialog, not a copy.
    zav::TFindReplaceDialog &Dialog(bool replacing, const char *text, const char *replacement = "")
    {
        zav::TDataEditorFind &find = zav::TDataEditorFind::Of(*Editor);
        replacing ? find.ShowReplaceDialog() : find.ShowFindDialog();
        zav::TFindReplaceDialog &dialog = replacing ? *find.ReplaceDialog1 : *find.FindDialog1;
        dialog.FindEdit->setText(QString::fromLatin1(text));
        dialog.ReplaceEdit->setText(QString::fromLatin1(replacement));
        return dialog;
    }
};

void BM_FindNextAbsent(benchmark::State &state)
{
    App();
    TEditorAtHand at;
    zav::TFindReplaceDialog &dialog = at.Dialog(false, "north");
    zav::TDataEditorFind &find = zav::TDataEditorFind::Of(*at.Editor);
    for (auto _ : state) {
        // Forgets the position of an earlier hit, so that all iterations search from the same
        // state.
        find.HitCol = find.HitRow = -1;
        benchmark::DoNotOptimize(find.FindNext(dialog, false));
    }
    state.SetItemsProcessed(state.iterations() * 4 * int64_t{kCases});
}
BENCHMARK(BM_FindNextAbsent)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll100000(benchmark::State &state)
{
    App();
    TEditorAtHand at;
    zav::TFindReplaceDialog &dialog = at.Dialog(true, "1.000", "5");
    // Needed to keep the hits at 100,000: written with three decimals, 11 is 11.000, which
    // contains the text 1.000.
    dialog.WholeWordBox->setChecked(true);
    zav::TDataEditorFind &find = zav::TDataEditorFind::Of(*at.Editor);
    for (auto _ : state) {
        find.HitCol = find.HitRow = -1;
        at.Editor->Sheet->SetActiveCell(1, 3);
        find.ReplaceDialog1Replace(dialog, true);
        // Without the undo the first pass would leave 5 in the hit cells, and later passes would
        // have nothing to replace.
        state.PauseTiming();
        at.Editor->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplaceAll100000)->Unit(benchmark::kMillisecond);

void BM_FreqEditorFill(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    for (auto _ : state) {
        // The dialog is local to the loop, so its construction and destruction are timed along
        // with the fill.
        zav::TFreqModeEdit dialog;
        dialog.SetData(*data->GetVariable(1));
        benchmark::DoNotOptimize(dialog.SS->GetMaxRows());
    }
}
BENCHMARK(BM_FreqEditorFill)->Unit(benchmark::kMillisecond);

void BM_FreqEditorApply(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    zav::TFreqModeEdit dialog;
    dialog.SetData(*data->GetVariable(1));
    // The table is read once here, which leaves just the write into the column in the timed loop.
    dialog.ReadTable();
    for (auto _ : state) {
        dialog.ApplyToData(*data, 1);
        benchmark::DoNotOptimize(data->GetVariable(1)->Count);
    }
}
BENCHMARK(BM_FreqEditorApply)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QApplication, which picks its platform plugin on construction. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
