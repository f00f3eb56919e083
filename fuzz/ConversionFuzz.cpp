// The conversion library's formats (Lotus, Quattro, Symphony, dBase and
// Paradox files) read through the import: first into the preview with no
// row limit, then into a data set where the rows and columns found allow.
// The first byte picks the file type and the names choice, the rest is
// the file.

#include "ImportSupport.h"

#include "datamodel/ConversionImport.h"

namespace {

constexpr zav::TImportFileType FileTypes[] = {zav::iftLotus12, zav::iftLotus35, zav::iftDBase,
                                              zav::iftParadox, zav::iftQuattro, zav::iftSymphony};

zav::TImportRequest RequestOf(std::uint8_t choice, const std::filesystem::path &file)
{
    zav::TImportRequest request;
    request.FileType = FileTypes[choice % std::size(FileTypes)];
    request.FileName = file.string();
    request.ChosenFileName = "input";
    request.MakeUpNames = (choice & 0x08) != 0;
    request.NamesChoice = (choice & 0x10) != 0 ? zav::cnNamesAtRow : zav::cnGuessNames;
    request.NamesRow = 1 + ((choice >> 5) & 0x03);
    return request;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    if (size == 0)
        return 0;
    const auto file = zavfuzz::WriteScratch("input.dat", zavfuzz::Bytes(data + 1, size - 1));
    zav::TImportRequest request = RequestOf(data[0], file);
    request.MaxPreview = INT32_MAX;
    zavfuzz::NullImportGrid grid;
    request.Grid = &grid;
    zav::TImportResult found;
    try {
        zav::ReadThroughConversion(request, found);
    } catch (const zav::Exception &) {
        return 0;
    }
    if (!zavfuzz::WorthImporting(found.RowCount, found.ColCount))
        return 0;
    zav::TZav2Dat target;
    request.Grid = nullptr;
    request.Target = &target;
    zav::TImportResult imported;
    try {
        zav::ReadThroughConversion(request, imported);
    } catch (const zav::Exception &) {
    }
    zavfuzz::CheckImported(target);
    return 0;
}
