#include "platform/spreadsheet/WorkbookReader.h"

#include "base/StrFormat.h"
#include "platform/spreadsheet/CompoundFile.h"

#include <fstream>
#include <iterator>

namespace zav {

namespace {

template <typename Bytes>
Bytes ReadFileBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    Bytes bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size > 0) {
        // Sized at once; a file that changes meanwhile reads what it holds.
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    if (in.bad())
        throw EWorkbookError(Format("Cannot open file %s", fileName));
    return bytes;
}

} // namespace

std::string ReadWholeFile(const std::string &fileName)
{
    return ReadFileBytes<std::string>(fileName);
}

TLargeVector<char> ReadLargeFile(const std::string &fileName)
{
    return ReadFileBytes<TLargeVector<char>>(fileName);
}

TWorkbook ReadWorkbookFile(const std::string &fileName, const TReadProgress &progress)
{
    char head[8] = {};
    {
        std::ifstream in(fileName, std::ios::binary);
        if (!in)
            throw EWorkbookError(Format("Cannot open file %s", fileName));
        in.read(head, sizeof head);
    }
    const std::string_view magic(head, sizeof head);
    if (magic.starts_with("PK\x03\x04"))
        return ReadXlsxFile(fileName, progress);
    if (IsCompoundFile(magic))
        return ReadXlsBytes(ReadWholeFile(fileName), progress);
    throw EWorkbookError(Format("The file %s is not an Excel workbook.", fileName));
}

} // namespace zav
