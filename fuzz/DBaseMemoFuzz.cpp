// A dBase table with its memo file beside it, read through the conversion
// library's import. The first four bytes (little-endian) give the length
// of the table; the bytes after the table are the memo file, under the names
// of both kinds (.dbt of dBase III and IV, .fpt of FoxPro).

#include "ImportSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    if (size < 4)
        return 0;
    const std::string bytes = zavfuzz::Bytes(data + 4, size - 4);
    const std::size_t claimed = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::size_t>(data[3]) << 24);
    const std::size_t tableSize = std::min(bytes.size(), claimed);
    for (const char *memo : {"input.dbt", "input.fpt"})
        zavfuzz::WriteScratch(memo, bytes.substr(tableSize));
    zav::TImportRequest request;
    request.FileType = zav::iftDBase;
    request.FileName = zavfuzz::WriteScratch("input.dbf", bytes.substr(0, tableSize)).string();
    request.ChosenFileName = "input.dbf";
    zavfuzz::ConversionPreviewThenImport(request);
    return 0;
}
