// The grid's sheet file, and text pasted into a grid. A sheet that loads
// saves to bytes that load again and save the same; its text forms cover
// only the cells it holds.

#include "FuzzSupport.h"

#include "base/Exceptions.h"
#include "platform/grid/GridStore.h"

#include <cstring>

namespace {

constexpr char Signature[] = "ZVGRID";
// The text forms hold every cell of the filled area, so their size is the
// area's by definition; larger areas are not asked for them here.
constexpr std::int64_t MaxTextArea = 1 << 20;

void TextForms(const zav::TGridStore &sheet)
{
    const zav::TGridCellPos extent = sheet.DataExtent();
    FUZZ_CHECK(extent.Col <= sheet.MaxCols() && extent.Row <= sheet.MaxRows());
    if (static_cast<std::int64_t>(extent.Col) * extent.Row > MaxTextArea)
        return;
    const std::string tabs = sheet.TabText();
    FUZZ_CHECK(tabs == sheet.CopyText(zav::TGridRect{}) || extent.Row == 0);
    sheet.QuotedText();
}

void SheetFile(const std::string &bytes)
{
    zav::TGridStore sheet;
    sheet.SetData(1, 1, "before");
    try {
        sheet.LoadFromBytes(bytes);
    } catch (const zav::Exception &) {
        FUZZ_CHECK(sheet.GetData(1, 1) == "before");
        return;
    }
    const std::string saved = sheet.SaveToBytes();
    zav::TGridStore again;
    again.LoadFromBytes(saved);
    FUZZ_CHECK(again.SaveToBytes() == saved);
    TextForms(sheet);
}

void PastedText(const std::string &text)
{
    zav::TGridStore sheet;
    sheet.SetMaxCols(64);
    sheet.SetMaxRows(1024);
    sheet.PasteText(2, 2, text);
    TextForms(sheet);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    const std::string bytes = zavfuzz::Bytes(data, size);
    try {
        if (bytes.compare(0, std::strlen(Signature), Signature) == 0)
            SheetFile(bytes);
        else
            PastedText(bytes);
    } catch (const zav::Exception &) {
    }
    return 0;
}
