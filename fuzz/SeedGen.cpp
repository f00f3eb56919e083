// Writes the binary seeds of the fuzz corpus and the binary regression
// inputs (sheet files and snapshots), so that they follow the formats as
// the program writes them; the desktops are saved by the program's own
// windows (offscreen). Run by hand from the source folder:
//   build/fuzz_seedgen fuzz

#include "DesktopSupport.h"

#include "PlxChart/ChartStream.h"
#include "app/DesktopHeader.h"
#include "app/Notepad.h"
#include "app/ResultsWin.h"
#include "base/Clock.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ZavGroup.h"
#include "editor/DataEditor.h"
#include "foundation/HugeArray.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "graphs/GraphicsWin.h"
#include "platform/conversion/OpenEx.h"
#include "platform/grid/GridStore.h"
#include "platform/spreadsheet/WorkbookWriter.h"
#include "stats/BasicStats.h"
#include "stats/StatsList.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <QFont>
#include <QPlainTextEdit>

using namespace zav;
namespace fs = std::filesystem;

namespace {

// An existing file is truncated first, so running the generator again replaces a seed instead of
// adding to it.
void Write(const fs::path &file, const std::string &bytes)
{
    fs::create_directories(file.parent_path());
    // Binary mode keeps line-end bytes as they are. The stream is a temporary, so the file is
    // flushed and closed when this statement ends, before the caller goes on.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Serializes through memory, so the caller can save the same data set, alter it and save it again
// as a second file.
std::string Snapshot(const TZav2Dat &data)
{
    TMemoryStream stream;
    SaveToStream(data, stream);
    return stream.Bytes();
}

void Sheets(const fs::path &root)
{
    // Cell positions are given column first, then row. The header goes into column 0, while the
    // other two cells lie within columns 1 to 4 and rows 1 to 3.
    TGridStore sheet;
    sheet.SetMaxCols(4);
    sheet.SetMaxRows(3);
    sheet.SetData(1, 1, "12.5");
    sheet.SetData(2, 3, "text");
    sheet.SetData(0, 1, "Header");
    sheet.SetCellType({2, -1, 2, -1}, TGridCellType::ComboBox("\ta\tb", false));
    sheet.SetColWidth(2, 14);
    sheet.SetFreeze(1, 1);
    const std::string bytes = sheet.SaveToBytes();
    Write(root / "corpus/GridSheet/small-sheet.grid", bytes);

    // Sheet size 2^31-1 and a cell stored far beyond the sheet's columns.
    TGridStore one;
    // The sheet is 2 by 3 and holds a single cell in its last corner, so exactly one cell key has
    // to be replaced below.
    one.SetMaxCols(2);
    one.SetMaxRows(3);
    one.SetData(2, 3, "x");
    std::string beyond = one.SaveToBytes();
    const std::int32_t huge = INT_MAX;
    // The saved bytes are patched in place: bytes 10 to 13 and 14 to 17 each receive 2147483647.
    // These offsets follow the layout SaveToBytes writes, so a change of that layout must be
    // carried over here. Copying with memcpy also avoids a misaligned 32-bit write at offset 10.
    std::memcpy(beyond.data() + 10, &huge, sizeof huge);
    std::memcpy(beyond.data() + 14, &huge, sizeof huge);
    const std::uint64_t key = TGridStore::Key(2, 3);
    const std::uint64_t far = TGridStore::Key(INT_MAX, 3);
    // The cell's key is located by its own eight bytes, in the byte order of the machine. The
    // replacement has the same width, so nothing after it moves and only the column the key names
    // changes, from 2 to 2147483647.
    const auto at = beyond.find(std::string(reinterpret_cast<const char *>(&key), sizeof key));
    std::memcpy(beyond.data() + at, &far, sizeof far);
    Write(root / "regressions/GridSheet/cell-beyond-sheet.grid", beyond);
}

void Snapshots(const fs::path &root)
{
    // Two cases are created, and both the number and the subgroup fill them. The label sets only
    // case 1 and the date only case 2, so the snapshot also carries cases nobody assigned.
    auto data = TZav2Dat::CreateWithVariable(vtLinear, "Len", 2);
    data->Title = "Snap";
    data->GetVariable(1)->SetAsString(1, "1.5");
    data->GetVariable(1)->SetAsString(2, "2");
    auto *group = static_cast<TZavGroup *>(data->AddVariable(vtSubgroup, "Site"));
    group->SetAsString(1, "north");
    group->SetAsString(2, "south");
    data->AddVariable(vtLabel, "Note")->SetAsString(1, "a");
    data->AddVariable(vtDate, "When")->SetAsString(2, "01/02/2021");
    Write(root / "corpus/Snapshot/four-variables.snap", Snapshot(*data));

    // A label index beyond the label list in the last variable's cases.
    group->Data.SetItem(2, INT32_MAX);
    // Dropping the two variables after the subgroup makes it the last one, so its altered case
    // stands at the end of the variables. The intact snapshot was written before the index was
    // changed; the order of these steps matters.
    data->DeleteVariables(3, 2);
    Write(root / "regressions/Snapshot/label-index-beyond-list.snap", Snapshot(*data));
}

void HugeArrays(const fs::path &root)
{
    // Puts the kind byte in front of the array's stream, as the fuzz target expects. The target
    // takes bytes below 0x80 as array kinds and picks the type by the remainder of 6: 0 gives
    // doubles, 4 the PChar texts and 5 the strings. A wrong kind would have the stream read as
    // another array type.
    const auto save = [&](const std::string &name, char kind, const THugeArray &array) {
        TMemoryStream stream;
        array.SaveToStream(stream);
        Write(root / "corpus/HugeArray" / name, std::string(1, kind) + stream.Bytes());
    };
    THugeDoubleArray doubles;
    // Only item 2 of three is assigned; the others keep what SetCount gave them. Items count from
    // 1.
    doubles.SetCount(3);
    doubles.SetItem(2, 2.5);
    save("doubles", 0, doubles);
    THugeStringArray strings;
    strings.SetCount(2);
    strings.SetItem(1, "abc");
    save("strings", 5, strings);
    THugePCharArray texts;
    texts.SetCount(2);
    texts.SetItem(2, "xyz");
    save("pchars", 4, texts);
}

void Charts(const fs::path &root)
{
    // Each class name serves both to create the chart and to name its seed file, which has no
    // extension.
    for (const char *name : {"TPlxHistChart", "TPlxUniformChart", "TZavScatterChart", "TPlxScatterChart",
                             "TPlxScatter2Plot", "TZavHistChart"}) {
        auto chart = CreateChartByClassName(name);
        chart->Title = "Chart";
        chart->XData = {10, 20, 200};
        chart->YData = {1, 2, 3};
        TMemoryStream stream;
        WriteChartToStream(stream, *chart);
        // The stream version goes first as a single byte, before the bytes of the chart itself.
        Write(root / "corpus/ChartStream" / name, std::string(1, static_cast<char>(ChartStreamVersion)) + stream.Bytes());
    }
}

// A desktop without window sections, and one whose status window section
// follows the data file's name, both made by hand.
void HandMadeDesktops(const fs::path &root)
{
    TDesktopHeader header;
    TMemoryStream plain;
    const std::string headerBytes = header.ToBytes();
    // The header's bytes go in raw, without a length before them, and the strings, the string list
    // and the number follow in a fixed order that a reader must repeat.
    plain.WriteBuffer(headerBytes.data(), static_cast<int64_t>(headerBytes.size()));
    WriteStrToStream(plain, "/home/user/angles.zav");
    WriteStringsToStream(plain, {"Notes", "of the session"});
    WriteStrToStream(plain, "TDataEditor");
    WriteStrToStream(plain, "TStatusWin");
    plain.WriteDouble(45000.5);
    Write(root / "corpus/Desktop/no-sections.zdk", plain.Bytes());

    // The flag and the count are set together: one section marked, one counted. The header is then
    // turned into bytes again, because headerBytes still holds the state without sections.
    header.Sections[dsStatusWin] = true;
    header.SectionCount = 1;
    TMemoryStream withStatus;
    const std::string statusHeader = header.ToBytes();
    withStatus.WriteBuffer(statusHeader.data(), static_cast<int64_t>(statusHeader.size()));
    WriteStrToStream(withStatus, "angles.zav");
    Write(root / "corpus/Desktop/status-section.zdk", withStatus.Bytes());
}

// Desktops saved by the program over the data file of the desktop target:
// every window with its section, placements normal, minimized and
// maximized, a printer, decimals, fonts, results pages of two kinds, graph
// groups holding pages of different charts (and an empty group), notes.
std::unique_ptr<TZavBasicStats> Sample(int32_t variable)
{
    // Needs a data file opened beforehand, since it reads CurrentData. The cast to a reference
    // throws std::bad_cast if the variable is not circular.
    const auto &circular = dynamic_cast<const TZavCircular &>(*CurrentData->GetVariable(variable));
    return std::make_unique<TZavBasicStats>(circular, nullptr, "", 0, tdUniform, nullptr, false);
}

TZavFloat &Linear(int32_t variable)
{
    // Throws in the same way for a variable that is not a TZavFloat. The reference points into the
    // current data set, so it must not be kept past that data set's closing.
    return dynamic_cast<TZavFloat &>(*CurrentData->GetVariable(variable));
}

void StatisticsPage(TResultsWin &results)
{
    TStatsList list;
    // The list takes over the sample and ends with this function, after the page is written.
    list.Add(Sample(1));
    results.WriteBasicStats(TStatPageOptions{}, list);
}

void FrequencyPage(TResultsWin &results)
{
    // The page is added before the table is written. The four frequencies are fixed numbers and do
    // not come from the data file.
    results.AddPage(TResultKind::FrequencyTable, -1, "Rose diagram");
    results.WriteFreqTable(TPlx2dDynArrayDouble(1, {3, 5, 8, 4}), {"All"}, false, false, false, true, "Rose diagram",
                           vtAngles);
}

TResultsWin &Results()
{
    auto *results = new TResultsWin(nullptr, 0, TResultKind::Statistics, "");
    results->show();
    results->setGeometry(30, 20, 420, 300);
    return *results;
}

TGraphicsWin &Graphs()
{
    auto *graphs = new TGraphicsWin;
    graphs->show();
    graphs->setGeometry(60, 40, 500, 380);
    return *graphs;
}

void Notes(const char *text)
{
    TNotepad *notepad = ShowNotepad(MainMdiArea());
    // The font's last argument makes it italic, so family, size and style all differ from a plain
    // default.
    notepad->Memo1->setPlainText(text);
    notepad->Memo1->setFont(QFont("DejaVu Serif", 13, QFont::Normal, true));
    notepad->setGeometry(90, 60, 300, 200);
}

void SaveSeed(const fs::path &folder, const fs::path &seed)
{
    const fs::path saved = folder / seed.filename();
    // A failed save throws, so an older seed cannot pass for a fresh one. The exception is not
    // caught in main and ends the run.
    if (!zavfuzz::DesktopProgram::Save(saved.string()))
        throw std::runtime_error("the seed " + seed.string() + " was not saved");
    // Everything is closed before the next desktop is built, so that windows of one seed do not
    // turn up in the next. The saved file is already on disk and can be read afterwards.
    zavfuzz::DesktopProgram::CloseEverything();
    Write(seed, zavfuzz::ReadScratch(saved));
}

void ProgramDesktops(const fs::path &root)
{
    // Comes before any window is made, since Qt widgets need an application object.
    zavfuzz::Program();
    // The date the results pages name.
    const TScopedClock clock(46000.5);
    // A fixed folder, so that the data file's name in the seeds stays the same.
    const fs::path folder = fs::temp_directory_path() / "zav-seed-desktops";
    // The folder's name is fixed, so a run that stopped halfway may have left files in it; they
    // are cleared before the data file is written anew.
    fs::remove_all(folder);
    fs::create_directories(folder);
    zavfuzz::WriteDesktopDataFile(folder);
    const std::string dataFile = (folder / zavfuzz::DesktopDataFile).string();
    const fs::path corpus = root / "corpus/Desktop";
    // Called again at the start of each desktop, because SaveSeed closes everything and the
    // samples below are taken from the current data set.
    const auto open = [&] { zavfuzz::DesktopProgram::Run([&] { ZavFrame->OpenFileByName(dataFile); }); };

    open();
    DataEditExecute();
    Notes("Wind at the pier\nmeasured at noon");
    TGraphicsWin &graphs = Graphs();
    graphs.PrinterName = "Office laser";
    graphs.AddGroup("Rose diagrams", -1, false);
    // The sample is a temporary that lives until the end of this statement.
    graphs.BuildHistogram(*Sample(1), THistOptions{});
    TScatterOptions qq;
    qq.GraphType = 1;
    graphs.AddGroup("Q-Q plots", -1, false);
    graphs.BuildQQPlot(*Sample(1), *Sample(2), qq);
    TResultsWin &results = Results();
    results.SetDecimals(4);
    results.ChangeFont(QFont("DejaVu Sans", 9, QFont::Bold));
    StatisticsPage(results);
    // Between them the desktops cover the three placements: the data editor is minimized here, the
    // notepad is maximized in the next desktop, and the other windows keep their set geometry.
    DataEditor->showMinimized();
    SaveSeed(folder, corpus / "every-window.zdk");

    open();
    Notes("Graphs of the wind");
    Notepad->showMaximized();
    TGraphicsWin &groups = Graphs();
    groups.AddGroup("Histograms", -1, false);
    THistOptions linear;
    // Rose is cleared for both histograms, so that they differ from the rose diagram the default
    // options gave in the first desktop.
    linear.Rose = false;
    linear.Linear = true;
    groups.BuildHistogram(*Sample(2), linear);
    THistOptions arrows;
    arrows.Rose = false;
    arrows.Arrow = true;
    groups.BuildHistogram(*Sample(1), arrows);
    // Nothing is built before the next group is added, which keeps this one empty; a chart built
    // in between would undo that.
    groups.AddGroup("Empty", -1, false);
    groups.AddGroup("Distributions", -1, false);
    groups.BuildDistributionPlot(*Sample(1), TDistOptions{});
    groups.AddGroup("Scatterplots", -1, false);
    // Variables 3 and 4 of the data file must be linear and 1 and 2 circular, or the casts throw.
    groups.BuildScatterplot(Linear(3), Linear(4), TScatterOptions{}, "");
    // Chosen after the last chart is built, so the saved active page does not depend on the
    // building order.
    groups.SetActivePageIndex(1);
    SaveSeed(folder, corpus / "graph-groups.zdk");

    open();
    TResultsWin &pages = Results();
    FrequencyPage(pages);
    pages.SetActiveSheetIndex(0);
    SaveSeed(folder, corpus / "results-pages.zdk");
    fs::remove_all(folder);
}

void Desktops(const fs::path &root)
{
    HandMadeDesktops(root);
    ProgramDesktops(root);
}

TWorkbook SmallWorkbook()
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet("Angles");
    sheet.SetText(0, 0, "Angle");
    sheet.SetText(0, 1, "Site");
    sheet.SetText(0, 2, "When");
    for (int32_t row = 1; row <= 3; ++row) {
        // Rows and columns count from 0, with the names in row 0. Rows 1 to 3 hold 45.5, 91 and
        // 136.5, the sites north, south and north, and the date numbers 44001 to 44003.
        sheet.SetNumber(row, 0, 45.5 * row);
        sheet.SetText(row, 1, row % 2 ? "north" : "south");
        sheet.SetNumber(row, 2, 44000 + row, TNumberShape::Date);
    }
    // Row 4 mixes a boolean and an error into the text and date columns and leaves the number
    // column without a cell.
    sheet.SetBoolean(4, 1, true);
    sheet.SetError(4, 2, "#DIV/0!");
    // The reference to the first sheet is not used after this point, so it does not matter whether
    // adding a sheet moves it.
    workbook.AddSheet("Empty");
    return workbook;
}

void Workbooks(const fs::path &root)
{
    const TWorkbook workbook = SmallWorkbook();
    Write(root / "corpus/Workbook/small.xls", XlsBytes(workbook));
    Write(root / "corpus/Workbook/small.xlsx", XlsxBytes(workbook));
}

// The conversion target's first byte: the place of the file type in its
// list (Lotus 1-2, Lotus 3-5, dBase, Paradox, Quattro, Symphony).
void ConversionFile(const fs::path &root, const std::string &name, int fileType, char choice)
{
    // The writer takes a file name, not a buffer, so the table goes through a temporary file.
    const fs::path scratch = fs::temp_directory_path() / ("zav-seed-" + name);
    auto env = OEX_OpenEnvironment();
    // The dictionary holds three variables with places 0 to 2, which the calls that set values use
    // again. It is complete before the output file is opened.
    env->OEX_InitUserDict(3);
    env->OEX_AddUserVar(0, "Angle", okNumber, 8, 2);
    env->OEX_AddUserVar(1, "Site", okText, 10, 0);
    env->OEX_AddUserVar(2, "When", okDate, 8, 0);
    env->OEX_TxtWriteVnames(1);
    env->OEX_OpenOutFile(fileType, scratch.string());
    for (int record = 1; record <= 3; ++record) {
        env->OEX_SetVarDouble(0, 45.5 * record);
        // Record 2 sets no site, while the angle and the date are set in every record.
        if (record != 2)
            env->OEX_SetVarString(1, record % 2 ? "north" : "south");
        env->OEX_SetVarDouble(2, 44000 + record);
        env->OEX_WriteRecord();
    }
    // The files are closed before they are read back, so that no record is still waiting in a
    // buffer.
    env->OEX_CloseFiles();
    std::ifstream in(scratch, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(scratch);
    Write(root / "corpus/Conversion" / name, std::string(1, choice) + bytes);
}

void ConversionFiles(const fs::path &root)
{
    // The two numbers are separate: the oft constant tells the writer which format to produce, the
    // last argument tells the fuzz target which reader to use. Place 1 gets no seed here.
    ConversionFile(root, "lotus.wk1", oftLotus12, 0);
    ConversionFile(root, "table.dbf", oftDBase, 2);
    ConversionFile(root, "table.db", oftParadox, 3);
    ConversionFile(root, "quattro.wq1", oftQuattro, 4);
    ConversionFile(root, "symphony.wr1", oftSymphony, 5);
}

} // namespace

int main(int argc, char **argv)
{
    // Without an argument the path is relative to the working folder.
    const fs::path root = argc > 1 ? argv[1] : "fuzz";
    Sheets(root);
    Snapshots(root);
    HugeArrays(root);
    Charts(root);
    Desktops(root);
    Workbooks(root);
    ConversionFiles(root);
    return 0;
}
