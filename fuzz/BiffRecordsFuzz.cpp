// The BIFF records of an .xls workbook: the input is the workbook stream
// (globals, then the sheets the BOUNDSHEET records point at), packed in a
// compound file and read as the Workbook target reads a file, so that the
// mutations reach the records rather than the container.

#include "WorkbookSupport.h"

#include "platform/spreadsheet/CompoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    zavfuzz::ReadEverySheet(
        zavfuzz::WriteScratch("input.xls", zav::CompoundFileBytes(zavfuzz::Bytes(data, size))));
    return 0;
}
