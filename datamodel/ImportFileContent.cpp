#include "datamodel/ImportFileContent.h"

#include "datamodel/ImportData.h"
#include "platform/conversion/DbfFile.h"
#include "platform/conversion/ParadoxFile.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/WorkbookReader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>

namespace zav {

namespace {

// Enough of the file to tell its kind; text is judged by this much too.
constexpr std::size_t HeadBytes = 4096;

bool IsExcelKind(int code)
{
    return code == iftExcel || code == iftExcel2007 || code == iftExcel2007Macro;
}

bool IsWorksheetKind(int code)
{
    return code == iftLotus12 || code == iftLotus35 || code == iftQuattro || code == iftSymphony;
}

uint16_t U16At(std::string_view bytes, std::size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The version of the opening record of a Lotus-family worksheet.
std::optional<uint16_t> WorksheetVersion(std::string_view head)
{
    constexpr uint16_t Wks = 0x0404, Symphony = 0x0405, Wk1 = 0x0406, Quattro = 0x5120;
    if (head.size() < 6 || U16At(head, 0) != 0 || U16At(head, 2) < 2)
        return std::nullopt;
    const uint16_t version = U16At(head, 4);
    const bool later = version >= 0x1000 && version <= 0x10FF;
    if (version == Wks || version == Symphony || version == Wk1 || version == Quattro || later)
        return version;
    return std::nullopt;
}

int WorksheetType(uint16_t version)
{
    if (version >= 0x1000 && version <= 0x10FF)
        return iftLotus35;
    if (version == 0x5120)
        return iftQuattro;
    return version == 0x0405 ? iftSymphony : iftLotus12;
}

// Text holds no control character but the line and page breaks, tabs and
// an old end-of-file mark, unless it is UTF-16 with its byte-order mark.
// Binary bytes of any kind hold some of the others within a few dozen.
bool IsText(std::string_view head)
{
    const auto control = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && (u < '\t' || u > '\r') && u != 0x1A;
    };
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") ||
           std::none_of(head.begin(), head.end(), control);
}

} // namespace

int ImportTypeForContent(int chosenType, const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return chosenType;
    std::string head(HeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));

    if (head.starts_with("PK\x03\x04"))
        return IsExcelKind(chosenType) ? chosenType : iftExcel;
    // Quattro Pro keeps its later notebooks in compound files as well: the
    // streams in the file tell a workbook from them.
    if (IsCompoundFile(head)) {
        if (IsExcelKind(chosenType))
            return chosenType;
        return IsWorksheetKind(chosenType) && !HoldsWorkbookStream(ReadWholeFile(fileName)) ? chosenType : iftExcel;
    }
    if (const std::optional<uint16_t> version = WorksheetVersion(head))
        return IsWorksheetKind(chosenType) ? chosenType : WorksheetType(*version);
    if (IsText(head))
        return IsTextKind(chosenType) ? chosenType : iftCommaText;
    if (IsDbfTable(fileName))
        return chosenType == iftDBase2 || chosenType == iftDBase ? chosenType : iftDBase;
    // Its reader tells the user that such a table cannot be read.
    if (IsDBase2Table(head))
        return chosenType == iftDBase2 || chosenType == iftDBase ? chosenType : iftDBase2;
    if (IsParadoxTable(fileName))
        return iftParadox;
    return chosenType;
}

} // namespace zav
