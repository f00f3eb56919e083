// The data editor on a million cases of four variables: opening the
// window, jumping to the last case, a cell edit with its undo and redo, and
// a sort with its undo (the one command that snapshots the whole data set
// to disk).
#include "datamodel/CompassObj.h"
#include "datamodel/Zav2Dat.h"
#include "editor/DataEditor.h"
#include "editor/DataEditorCellUndo.h"
#include "editor/DataEditorSnapshotUndo.h"
#include "editor/GridNameLists.h"
#include "platform/grid/ui/PlxSpreadDLL.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kCases = 1000000;

// The names the editor's drop-down cells list (main makes the application).
void App()
{
    // Static because the global CompassObj still points at it after this function returns; a
    // further call sets the same pointer again.
    static zav::TZavCompassObj compass;
    zav::CompassObj = &compass;
    zav::BuildGridNameLists();
}

std::unique_ptr<zav::TZav2Dat> MillionCases()
{
    auto set = std::make_unique<zav::TZav2Dat>();
    for (int v = 1; v <= 4; ++v) {
        // Variables 1 to 3 hold angles, the fourth is linear.
        zav::TZavVariable *variable = set->AddVariable(v == 4 ? zav::vtLinear : zav::vtAngles, "");
        variable->SetLength(kCases, kCases);
        // Cases count from 1. The product reaches 7,919,000,000, beyond 32 bits, hence the
        // int64_t. As 7919 is one less than 22 * 360, values fall by one per case: variable 1
        // starts at 7932 % 360 = 12, then 11, and goes from 0 to 359.
        for (int32_t i = 1; i <= kCases; ++i)
            variable->SetAsFloat(i, static_cast<double>((int64_t{i} * 7919 + v * 13) % 360));
    }
    return set;
}

// The caller deletes the editor, and does so while the data set it was given still exists.
// Processing events here handles the pending show and paint work, so opening pays for it rather
// than the first timed step of the other benchmarks.
zav::TDataEditor *OpenEditor(zav::TZav2Dat &data)
{
    auto *editor = new zav::TDataEditor(&data);
    editor->resize(1280, 900);
    editor->show();
    QApplication::processEvents();
    return editor;
}

void BM_OpenEditor(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    for (auto _ : state) {
        zav::TDataEditor *editor = OpenEditor(*data);
        benchmark::DoNotOptimize(editor->RowCount());
        // Inside the loop, so closing is timed too and only one editor exists at a time.
        delete editor;
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

void BM_JumpToLastCase(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    zav::TDataEditor *editor = OpenEditor(*data);
    bool atEnd = false;
    for (auto _ : state) {
        // Odd passes go to the last row and even ones back to row 3, so each pass has to move; the
        // time is an average over both directions.
        atEnd = !atEnd;
        editor->GotoCell(1, atEnd ? editor->RowCount() : 3);
        QApplication::processEvents();
    }
    delete editor;
}
BENCHMARK(BM_JumpToLastCase)->Unit(benchmark::kMillisecond);

void BM_EditCellUndoRedo(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    zav::TDataEditor *editor = OpenEditor(*data);
    const int row = editor->RowCount() - 1;
    editor->GotoCell(1, row);
    for (auto _ : state) {
        // The new text is in the sheet before the undo item for that cell is handed over; the pass
        // ends with the edit redone.
        editor->Sheet->SetData(1, row, "123");
        editor->DoUndoAction(std::make_unique<zav::TSSChangeCellUndoItem>(-1, 1, row, editor));
        editor->Undo();
        editor->Redo();
    }
    delete editor;
}
BENCHMARK(BM_EditCellUndoRedo)->Unit(benchmark::kMillisecond);

void BM_SortWithUndo(benchmark::State &state)
{
    App();
    auto data = MillionCases();
    zav::TDataEditor *editor = OpenEditor(*data);
    for (auto _ : state) {
        editor->DoUndoAction(std::make_unique<zav::TSSSortDataUndoItem>(-1, true, true, 0, 1, 1, 3, editor));
        // Undoing the sort lets the next pass sort unsorted data again; clearing the stack then
        // keeps items from piling up across passes.
        editor->Undo();
        editor->UndoStack->Clear();
    }
    delete editor;
}
BENCHMARK(BM_SortWithUndo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Made after the platform is chosen and before any benchmark opens a window. Qt takes its own
    // options out of argv first, leaving the rest to the benchmark library.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
