// Excel workbooks, .xlsx (a zip container) and .xls (a compound file),
// read by the workbook layer and imported: every sheet is shown in the
// import preview, and imported into a data set where its used area allows.
// Every cell read lies in the sheet's used area.

#include "WorkbookSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    zavfuzz::Env();
    const zavfuzz::GrowthLimit limit(size);
    zavfuzz::ReadEverySheet(zavfuzz::WriteScratch("input.xls", zavfuzz::Bytes(data, size)));
    return 0;
}
