// The XML parts of an .xlsx workbook: the input is the parts' texts, each
// ended by a NUL, in the order workbook, relations, first sheet, shared
// strings, styles, second sheet (parts not given are left out). They are
// packed in a zip and read as the Workbook target reads a file, so that
// the mutations reach the XML rather than the zip.

#include "WorkbookSupport.h"

#include <minizip/zip.h>

namespace {

constexpr const char *PartNames[] = {"xl/workbook.xml",       "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                                     "xl/sharedStrings.xml", "xl/styles.xml",              "xl/worksheets/sheet2.xml"};

void WriteParts(const std::filesystem::path &file, std::string_view input)
{
    zipFile zip = zipOpen(file.c_str(), APPEND_STATUS_CREATE);
    FUZZ_CHECK(zip != nullptr);
    for (const char *name : PartNames) {
        if (input.empty())
            break;
        const std::string_view part = input.substr(0, input.find('\0'));
        input.remove_prefix(std::min(input.size(), part.size() + 1));
        zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0);
        zipWriteInFileInZip(zip, part.data(), static_cast<unsigned>(part.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    const std::filesystem::path file = zavfuzz::Env().Folder.File("input.xlsx");
    std::filesystem::remove(file);
    WriteParts(file, std::string_view(reinterpret_cast<const char *>(data), size));
    zavfuzz::ReadEverySheet(file);
    return 0;
}
