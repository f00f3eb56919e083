#pragma once

// Files of the conversion library's formats built byte by byte, in the
// shapes that once cost a reader far more than their size: worksheets
// whose rows each hold one number far to the right, and dBase tables of
// one memo field. The tests read them; the benchmarks time them.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zavtest {

inline std::string LittleEndian(uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

inline std::string WorksheetRecord(uint16_t type, const std::string &body)
{
    return LittleEndian(type, 2) + LittleEndian(body.size(), 2) + body;
}

// A positive number as the 10-byte real of Lotus 1-2-3 release 3.
inline std::string LotusExtended(double value)
{
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent);
    return LittleEndian(static_cast<uint64_t>(std::ldexp(mantissa, 64)), 8) +
           LittleEndian(static_cast<uint64_t>(exponent - 1 + 16383), 2);
}

// Lotus 1-2-3 release 2 (.wk1), release 3 (.wk3, read through libwps)
// and Quattro Pro for Windows (.wb1, read through libwps).
enum WorksheetFamily { wfLotus2, wfLotus3, wfQuattroPro };

// Rows 0 to rows - 1, each holding the number row % 1000 + 1 in the
// given column and nothing else.
inline std::string OneColumnSheet(WorksheetFamily family, int rows, uint16_t column)
{
    std::string out;
    for (int r = 0; r < rows; ++r) {
        const auto row = static_cast<uint64_t>(r);
        const int value = r % 1000 + 1;
        switch (family) {
        case wfLotus2:
            out += WorksheetRecord(0x0D, LittleEndian(0xFF, 1) + LittleEndian(column, 2) + LittleEndian(row, 2) +
                                             LittleEndian(static_cast<uint64_t>(value), 2));
            break;
        case wfLotus3:
            out += WorksheetRecord(0x17, LittleEndian(row, 2) + LittleEndian(0, 1) + LittleEndian(column, 1) +
                                             LotusExtended(value));
            break;
        case wfQuattroPro:
            out += WorksheetRecord(0x0D, LittleEndian(column, 1) + LittleEndian(0, 1) + LittleEndian(row, 2) +
                                             LittleEndian(0, 2) + LittleEndian(static_cast<uint64_t>(value), 2));
            break;
        }
    }
    const std::string first[] = {
        WorksheetRecord(0x00, LittleEndian(0x0406, 2)),
        WorksheetRecord(0x00, LittleEndian(0x1000, 2) + std::string(8, '\0') + LittleEndian(1, 1) +
                                  std::string(15, '\0')),
        WorksheetRecord(0x00, LittleEndian(0x1001, 2)),
    };
    return first[family] + out + WorksheetRecord(0x01, {});
}

// A dBase table of one memo field NOTE whose records name the given
// blocks; version 0x83 is dBase III with memos, 0x8B dBase IV.
inline std::string MemoTable(uint8_t version, const std::vector<uint64_t> &blocks)
{
    std::string dbf = LittleEndian(version, 1) + LittleEndian(0x7B0101, 3) + LittleEndian(blocks.size(), 4) +
                      LittleEndian(32 + 32 + 1, 2) + LittleEndian(1 + 10, 2) + std::string(20, '\0');
    dbf += "NOTE" + std::string(7, '\0') + "M" + std::string(4, '\0') + "\x0A" + std::string(15, '\0') + "\x0D";
    for (const uint64_t block : blocks) {
        const std::string number = std::to_string(block);
        dbf += " " + std::string(10 - number.size(), ' ') + number;
    }
    return dbf + "\x1A";
}

// The header of a dBase IV memo file giving the block size.
inline std::string DBaseFourMemoHeader(uint16_t blockSize)
{
    return std::string(20, '\0') + LittleEndian(blockSize, 2);
}

} // namespace zavtest
