// The conversion library's formats (Lotus, Quattro, Symphony, dBase and
// Paradox files) read through the import: first into the preview with no
// row limit, then into a data set where the rows and columns found allow.
// The first byte picks the file type and the names choice, the rest is
// the file.

#include "ImportSupport.h"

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
    const zavfuzz::GrowthLimit limit(size);
    if (size == 0)
        return 0;
    const auto file = zavfuzz::WriteScratch("input.dat", zavfuzz::Bytes(data + 1, size - 1));
    zavfuzz::ConversionPreviewThenImport(RequestOf(data[0], file));
    return 0;
}
