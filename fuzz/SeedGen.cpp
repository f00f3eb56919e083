// Writes the binary seeds of the fuzz corpus and the binary regression
// inputs (sheet files and snapshots), so that they follow the formats as
// the program writes them. Run by hand from the source folder:
//   build/fuzz_seedgen fuzz

#include "datamodel/DataSnapshot.h"
#include "datamodel/ZavGroup.h"
#include "foundation/HugeArray.h"
#include "foundation/Stream.h"
#include "platform/grid/GridStore.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>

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
    std::string beyond = bytes;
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

} // namespace

int main(int argc, char **argv)
{
    const fs::path root = argc > 1 ? argv[1] : "fuzz";
    Sheets(root);
    Snapshots(root);
    HugeArrays(root);
    return 0;
}
