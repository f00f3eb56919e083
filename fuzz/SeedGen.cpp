// Writes the binary seeds of the fuzz corpus and the binary regression
// inputs (sheet files and snapshots), so that they follow the formats as
// the program writes them. Run by hand from the source folder:
//   build/fuzz_seedgen fuzz

#include "PlxChart/ChartStream.h"
#include "app/DesktopHeader.h"
#include "datamodel/DataSnapshot.h"
#include "datamodel/ZavGroup.h"
#include "foundation/HugeArray.h"
#include "foundation/Stream.h"
#include "foundation/StreamHelpers.h"
#include "platform/conversion/OpenEx.h"
#include "platform/grid/GridStore.h"
#include "platform/spreadsheet/WorkbookWriter.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace zav;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path &file, const std::string &bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Snapshot(const TZav2Dat &data)
{
    TMemoryStream stream;
    SaveToStream(data, stream);
    return stream.Bytes();
}

void Sheets(const fs::path &root)
{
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
    one.SetMaxCols(2);
    one.SetMaxRows(3);
    one.SetData(2, 3, "x");
    std::string beyond = one.SaveToBytes();
    const std::int32_t huge = INT_MAX;
    std::memcpy(beyond.data() + 10, &huge, sizeof huge);
    std::memcpy(beyond.data() + 14, &huge, sizeof huge);
    const std::uint64_t key = TGridStore::Key(2, 3);
    const std::uint64_t far = TGridStore::Key(INT_MAX, 3);
    const auto at = beyond.find(std::string(reinterpret_cast<const char *>(&key), sizeof key));
    std::memcpy(beyond.data() + at, &far, sizeof far);
    Write(root / "regressions/GridSheet/cell-beyond-sheet.grid", beyond);
}

void Snapshots(const fs::path &root)
{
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
    data->DeleteVariables(3, 2);
    Write(root / "regressions/Snapshot/label-index-beyond-list.snap", Snapshot(*data));
}

void HugeArrays(const fs::path &root)
{
    const auto save = [&](const std::string &name, char kind, const THugeArray &array) {
        TMemoryStream stream;
        array.SaveToStream(stream);
        Write(root / "corpus/HugeArray" / name, std::string(1, kind) + stream.Bytes());
    };
    THugeDoubleArray doubles;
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
    for (const char *name : {"TPlxHistChart", "TPlxUniformChart", "TZavScatterChart", "TPlxScatterChart",
                             "TPlxScatter2Plot", "TZavHistChart"}) {
        auto chart = CreateChartByClassName(name);
        chart->Title = "Chart";
        chart->XData = {10, 20, 200};
        chart->YData = {1, 2, 3};
        TMemoryStream stream;
        WriteChartToStream(stream, *chart);
        Write(root / "corpus/ChartStream" / name, std::string(1, static_cast<char>(ChartStreamVersion)) + stream.Bytes());
    }
}

// A desktop without window sections, and one whose status window section
// follows the data file's name.
void Desktops(const fs::path &root)
{
    TDesktopHeader header;
    TMemoryStream plain;
    const std::string headerBytes = header.ToBytes();
    plain.WriteBuffer(headerBytes.data(), static_cast<int64_t>(headerBytes.size()));
    WriteStrToStream(plain, "/home/user/angles.zav");
    WriteStringsToStream(plain, {"Notes", "of the session"});
    WriteStrToStream(plain, "TDataEditor");
    WriteStrToStream(plain, "TStatusWin");
    plain.WriteDouble(45000.5);
    Write(root / "corpus/Desktop/no-sections.zdk", plain.Bytes());

    header.Sections[dsStatusWin] = true;
    header.SectionCount = 1;
    TMemoryStream withStatus;
    const std::string statusHeader = header.ToBytes();
    withStatus.WriteBuffer(statusHeader.data(), static_cast<int64_t>(statusHeader.size()));
    WriteStrToStream(withStatus, "angles.zav");
    Write(root / "corpus/Desktop/status-section.zdk", withStatus.Bytes());
}

TWorkbook SmallWorkbook()
{
    TWorkbook workbook;
    TSheet &sheet = workbook.AddSheet("Angles");
    sheet.SetText(0, 0, "Angle");
    sheet.SetText(0, 1, "Site");
    sheet.SetText(0, 2, "When");
    for (int32_t row = 1; row <= 3; ++row) {
        sheet.SetNumber(row, 0, 45.5 * row);
        sheet.SetText(row, 1, row % 2 ? "north" : "south");
        sheet.SetNumber(row, 2, 44000 + row, TNumberShape::Date);
    }
    sheet.SetBoolean(4, 1, true);
    sheet.SetError(4, 2, "#DIV/0!");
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
    const fs::path scratch = fs::temp_directory_path() / ("zav-seed-" + name);
    auto env = OEX_OpenEnvironment();
    env->OEX_InitUserDict(3);
    env->OEX_AddUserVar(0, "Angle", okNumber, 8, 2);
    env->OEX_AddUserVar(1, "Site", okText, 10, 0);
    env->OEX_AddUserVar(2, "When", okDate, 8, 0);
    env->OEX_TxtWriteVnames(1);
    env->OEX_OpenOutFile(fileType, scratch.string());
    for (int record = 1; record <= 3; ++record) {
        env->OEX_SetVarDouble(0, 45.5 * record);
        if (record != 2)
            env->OEX_SetVarString(1, record % 2 ? "north" : "south");
        env->OEX_SetVarDouble(2, 44000 + record);
        env->OEX_WriteRecord();
    }
    env->OEX_CloseFiles();
    std::ifstream in(scratch, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(scratch);
    Write(root / "corpus/Conversion" / name, std::string(1, choice) + bytes);
}

void ConversionFiles(const fs::path &root)
{
    ConversionFile(root, "lotus.wk1", oftLotus12, 0);
    ConversionFile(root, "table.dbf", oftDBase, 2);
    ConversionFile(root, "table.db", oftParadox, 3);
    ConversionFile(root, "quattro.wq1", oftQuattro, 4);
    ConversionFile(root, "symphony.wr1", oftSymphony, 5);
}

} // namespace

int main(int argc, char **argv)
{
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
