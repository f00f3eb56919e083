#include "platform/conversion/ParadoxFile.h"

#include "base/StrFormat.h"
#include "platform/conversion/ByteReader.h"
#include "platform/CodePages.h"
#include "platform/spreadsheet/ByteOrder.h"

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace zav {

namespace {

namespace fs = std::filesystem;

// Days from 1 January 1 (day 1) to 30 December 1899.
constexpr double ParadoxDayZero = 693594;
constexpr double MsPerDay = 86400000.0;
constexpr std::size_t MaxNameLength = 25;
constexpr int MaxAlphaWidth = 255;

std::string DamagedText(const std::string &fileName)
{
    return Format("The file %s is damaged or is no Paradox table.", fs::path(fileName).filename().string());
}

// The header's first encryption field holds this when the second one,
// in the header of version 4 and later tables, has the value.
constexpr uint32_t EncryptionInDataHeader = 0xFF00FF00;

// pxlib reports through a handler; the last message is kept for the
// failure that follows it.
void RecordError(pxdoc_t *, int, const char *message, void *data)
{
    if (data != nullptr && message != nullptr)
        *static_cast<std::string *>(data) = message;
}

// The data blocks form a chain from the first block on; a chain that
// leaves the file or comes back to a block would send pxlib past the end
// or round for ever.
void CheckBlockChain(std::ifstream &in, const TByteReader &r, uint16_t first, uint16_t fileBlocks,
                     uint16_t headerSize, uint64_t blockSize)
{
    std::vector<bool> seen(static_cast<std::size_t>(fileBlocks) + 1, false);
    for (uint16_t block = first; block != 0;) {
        if (block > fileBlocks || seen[block])
            r.Damaged();
        seen[block] = true;
        unsigned char next[2] = {};
        in.clear();
        in.seekg(static_cast<std::streamoff>(headerSize + (block - 1) * blockSize));
        if (!in.read(reinterpret_cast<char *>(next), 2))
            r.Damaged();
        block = static_cast<uint16_t>(next[0] | (next[1] << 8));
    }
}

// The table's own header, checked before pxlib reads it, so that counts
// and sizes from a damaged file never steer pxlib past the end: a damaged
// header raises EOexError. True when a password protects the table.
bool CheckedHeaderHasPassword(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EOexError(Format("Cannot open file %s.", fileName));
    std::string header(0x800, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<uint64_t>(in.tellg());
    TByteReader r(header, DamagedText(fileName));
    const uint16_t recordSize = r.U16();
    const uint16_t headerSize = r.U16();
    const uint8_t fileType = r.U8();
    const uint8_t blockKb = r.U8();
    const uint32_t records = r.U32();
    r.Seek(0x0C);
    const uint16_t fileBlocks = r.U16();
    r.Seek(0x21);
    const uint16_t fieldCount = r.U16();
    r.Seek(0x39);
    const uint8_t version = r.U8();
    const std::size_t fieldInfo = (fileType == 0 || fileType == 2) && version >= 5 ? 0x78 : 0x58;
    const bool blockSizeKnown = blockKb == 1 || blockKb == 2 || blockKb == 3 || blockKb == 4 || blockKb == 8 ||
                                blockKb == 16 || blockKb == 32;
    // Tables are of versions 3.0 (code 3) to 7 (code 12); pxlib reads the
    // header of another code differently, its encryption field included.
    const bool versionKnown = version >= 3 && version <= 12;
    if ((fileType != 0 && fileType != 2) || !blockSizeKnown || !versionKnown || recordSize == 0 || fieldCount == 0 ||
        fieldCount > 255 || headerSize > fileSize || fieldInfo + 2u * fieldCount > headerSize)
        r.Damaged();
    r.Seek(fieldInfo);
    unsigned sum = 0;
    for (unsigned i = 0; i < fieldCount; ++i) {
        r.U8();
        sum += r.U8();
    }
    const uint64_t blockSize = blockKb * 1024u;
    const uint64_t perBlock = (blockSize - 6) / recordSize;
    if (sum != recordSize || headerSize + fileBlocks * blockSize > fileSize || records > fileBlocks * perBlock)
        r.Damaged();
    r.Seek(0x0E);
    CheckBlockChain(in, r, r.U16(), fileBlocks, headerSize, blockSize);
    // pxlib reads the blocks of a password-protected table through its
    // decryption, so the chain checked above is not the one it follows.
    r.Seek(0x25);
    uint32_t encryption = r.U32();
    if (encryption == EncryptionInDataHeader && fieldInfo == 0x78) {
        r.Seek(0x5C);
        encryption = r.U32();
    }
    return encryption != 0;
}

uint32_t Big32(const unsigned char *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool AllZero(const unsigned char *p, std::size_t n)
{
    return std::all_of(p, p + n, [](unsigned char b) { return b == 0; });
}

// Integers keep their sign bit flipped, so that the bytes sort as the
// numbers do.
int32_t FlippedLong(const unsigned char *p)
{
    return static_cast<int32_t>(Big32(p) ^ 0x80000000u);
}

double FlippedDouble(const unsigned char *p)
{
    uint64_t bits = (static_cast<uint64_t>(Big32(p)) << 32) | Big32(p + 4);
    bits = (bits & 0x8000000000000000ull) != 0 ? bits & ~0x8000000000000000ull : ~bits;
    return std::bit_cast<double>(bits);
}

void PutFlippedLong(unsigned char *p, int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value) ^ 0x80000000u;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
}

void PutFlippedDouble(unsigned char *p, double value)
{
    uint64_t bits = std::bit_cast<uint64_t>(value);
    bits = (bits & 0x8000000000000000ull) != 0 ? ~bits : bits | 0x8000000000000000ull;
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
}

int KindOfType(char type)
{
    switch (type) {
    case pxfAlpha:
    case pxfLogical:
        return okText;
    case pxfDate:
    case pxfTimestamp:
        return okDate;
    case pxfTime:
        return okTime;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfCurrency:
    case pxfNumber:
        return okNumber;
    default:
        return okAbsent;
    }
}

struct TPxColumn {
    char type = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

struct TPxDocClose {
    void operator()(pxdoc_t *doc) const
    {
        PX_close(doc);
        PX_delete(doc);
    }
};

class TParadoxReader : public TOexTableReader {
public:
    explicit TParadoxReader(const std::string &fileName)
    {
        if (CheckedHeaderHasPassword(fileName))
            throw EOexError(Format("The file %s is protected by a password and cannot be read.",
                                   fs::path(fileName).filename().string()));
        m_doc.reset(PX_new3(RecordError, nullptr, nullptr, nullptr, &m_error));
        if (!m_doc || PX_open_file(m_doc.get(), fileName.c_str()) < 0)
            throw EOexError(DamagedText(fileName));
        m_damaged = DamagedText(fileName);
        m_page = m_doc->px_head->px_doscodepage;
        m_count = std::max(0, PX_get_num_records(m_doc.get()));
        const int fieldCount = PX_get_num_fields(m_doc.get());
        const pxfield_t *fields = PX_get_fields(m_doc.get());
        std::size_t offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            const pxfield_t &f = fields[i];
            const int kind = KindOfType(f.px_ftype);
            if (kind != okAbsent) {
                m_columns.push_back({f.px_ftype, offset, static_cast<std::size_t>(f.px_flen)});
                const std::string name = f.px_fname != nullptr ? f.px_fname : "";
                m_fields.push_back({CodePageToUtf8(name, m_page), kind, f.px_flen, f.px_fdc});
            }
            offset += static_cast<std::size_t>(f.px_flen);
        }
        m_record.resize(std::max<std::size_t>(offset, static_cast<std::size_t>(PX_get_recordsize(m_doc.get()))));
    }

    TParadoxReader(const TParadoxReader &) = delete;
    TParadoxReader &operator=(const TParadoxReader &) = delete;

    int32_t RecordCount() const override { return m_count; }

    int ReadRecord(std::vector<TOexValue> &values) override
    {
        if (m_next >= m_count)
            return oexEnd;
        if (PX_get_record(m_doc.get(), m_next++, m_record.data()) == nullptr)
            throw EOexError(m_damaged);
        values.assign(m_columns.size(), TOexValue{});
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            values[i] = FieldValue(m_columns[i]);
        return oexOK;
    }

private:
    TOexValue FieldValue(const TPxColumn &column) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_record.data() + column.offset);
        if (AllZero(p, column.length))
            return {};
        switch (column.type) {
        case pxfAlpha: {
            const std::string bytes(reinterpret_cast<const char *>(p), column.length);
            return {okText, 0, CodePageToUtf8(bytes.substr(0, bytes.find('\0')), m_page)};
        }
        case pxfLogical:
            return {okText, 0, TruthText(p[0] == 0x81)};
        case pxfShort:
            return {okNumber, static_cast<double>(static_cast<int16_t>(((p[0] << 8) | p[1]) ^ 0x8000)), {}};
        case pxfLong:
        case pxfAutoInc:
            return {okNumber, static_cast<double>(FlippedLong(p)), {}};
        case pxfDate:
            return {okDate, FlippedLong(p) - ParadoxDayZero, {}};
        case pxfTime:
            return {okTime, FlippedLong(p) / MsPerDay, {}};
        case pxfTimestamp:
            return FiniteValue(okDate, FlippedDouble(p) / MsPerDay - ParadoxDayZero);
        default:
            return FiniteValue(okNumber, FlippedDouble(p));
        }
    }

    // A damaged number field may hold the bits of no number (infinity or
    // NaN): it is read as missing, as no case can hold it.
    static TOexValue FiniteValue(int kind, double value)
    {
        if (!std::isfinite(value))
            return {};
        return {kind, value, {}};
    }

    std::string m_error;
    // Closed and freed also when the constructor fails once pxlib made it.
    std::unique_ptr<pxdoc_t, TPxDocClose> m_doc;
    std::string m_damaged;
    TCodePage m_page = cpWindows1252;
    int32_t m_count = 0;
    int32_t m_next = 0;
    std::vector<TPxColumn> m_columns;
    std::string m_record;
};

// ---- writing ----

struct TPxOutField {
    char type;
    int length;
};

// Dates with a time of day go into a timestamp field, which keeps it.
TPxOutField OutField(const TOexOutColumn &column, int32_t records)
{
    const TOexField &field = column.field;
    switch (field.kind) {
    case okDate:
        return ColumnHoldsTimes(column, records) ? TPxOutField{pxfTimestamp, 8} : TPxOutField{pxfDate, 4};
    case okTime:
        return {pxfTime, 4};
    case okNumber:
        return {pxfNumber, 8};
    default:
        return {pxfAlpha, std::clamp(field.width, 1, MaxAlphaWidth)};
    }
}

void PutValue(unsigned char *p, const TOexOutColumn &column, const TPxOutField &field, int32_t r, TOexLosses &losses)
{
    const auto i = static_cast<std::size_t>(r);
    if (field.type == pxfAlpha) {
        const std::string bytes = FittedText(column.texts[i], cpWindows1252, static_cast<std::size_t>(field.length),
                                             column.field.name, losses);
        std::memcpy(p, bytes.data(), bytes.size());
        return;
    }
    const double value = column.numbers[i];
    if (IsMissingNumber(value))
        return;
    switch (field.type) {
    case pxfDate:
        PutFlippedLong(p, static_cast<int32_t>(std::floor(value) + ParadoxDayZero));
        break;
    case pxfTime:
        PutFlippedLong(p, static_cast<int32_t>(std::lround((value - std::floor(value)) * MsPerDay)));
        break;
    case pxfTimestamp:
        PutFlippedDouble(p, std::round((value + ParadoxDayZero) * MsPerDay));
        break;
    default:
        PutFlippedDouble(p, value);
        break;
    }
}

// How the records lie in blocks: a block holds a header of six bytes and
// as many whole records as fit; the block numbers of the file and of its
// chain are 16 bits wide.
struct TPxLayout {
    std::size_t recordSize = 0;
    std::size_t blockSize = 0;
    std::size_t perBlock = 0;
    uint32_t blocks = 0;
};

constexpr std::size_t BlockHeaderSize = 6;
constexpr uint32_t MaxBlocks = 0xFFFF;
constexpr std::size_t MaxBlockKb = 32;

// Small blocks for small records, as Paradox itself makes them, larger
// ones where a record or the table would not fit.
TPxLayout LayoutOf(const std::vector<TPxOutField> &fields, int32_t records)
{
    TPxLayout layout;
    for (const auto &field : fields)
        layout.recordSize += static_cast<std::size_t>(field.length);
    if (layout.recordSize > MaxBlockKb * 1024 - BlockHeaderSize)
        throw EOexError(Format("A Paradox record holds at most %d bytes; these fields need %d.",
                               static_cast<int>(MaxBlockKb * 1024 - BlockHeaderSize),
                               static_cast<int>(layout.recordSize)));
    std::size_t kb = layout.recordSize < 30 ? 2 : layout.recordSize < 120 ? 3 : 16;
    for (;; kb = kb == 3 ? 4 : kb * 2) {
        layout.blockSize = kb * 1024;
        layout.perBlock = (layout.blockSize - BlockHeaderSize) / layout.recordSize;
        const auto blocks = (static_cast<uint64_t>(records) + layout.perBlock - 1) / std::max<std::size_t>(layout.perBlock, 1);
        if (layout.perBlock > 0 && blocks <= MaxBlocks) {
            layout.blocks = static_cast<uint32_t>(blocks);
            return layout;
        }
        if (kb >= MaxBlockKb)
            throw EOexError(Format("A Paradox table of these fields holds at most %lld cases.",
                                   static_cast<long long>(MaxBlocks * layout.perBlock)));
    }
}

// The header of a Paradox 7 table without a key: the common part (0x58
// bytes), the data header (to 0x78), each field's type and size, the
// pointers an older reader expects (here the places of what they point
// at), the table's name in 261 bytes, the field names, the field numbers
// and the sort order, padded to whole units of 2 KB.
std::string ParadoxHeader(const std::vector<TPxOutField> &fields, const std::vector<std::string> &names,
                          const std::string &tableName, int32_t records, const TPxLayout &layout)
{
    constexpr std::size_t FieldInfoStart = 0x78;
    constexpr std::size_t TableNameSize = 261;
    constexpr std::string_view SortOrder{"ANSIINTL\0", 9};
    const auto n = static_cast<uint32_t>(fields.size());
    std::size_t namesSize = 0;
    for (const auto &name : names)
        namesSize += name.size() + 1;
    const std::size_t tableNameAt = FieldInfoStart + n * 6 + 4;
    const std::size_t used = tableNameAt + TableNameSize + namesSize + n * 2 + SortOrder.size();
    const std::size_t headerSize = (used / 0x800 + 1) * 0x800;
    const uint32_t blocks = layout.blocks;

    std::string h;
    h.reserve(headerSize);
    Put16(h, static_cast<unsigned>(layout.recordSize));
    Put16(h, static_cast<unsigned>(headerSize));
    Put8(h, 2); // a table without a primary key
    Put8(h, static_cast<unsigned>(layout.blockSize / 1024));
    Put32(h, static_cast<uint32_t>(records));
    Put16(h, blocks); // next block to use
    Put16(h, blocks); // blocks in the file
    Put16(h, blocks > 0 ? 1 : 0); // first block
    Put16(h, blocks); // last block
    h.resize(0x21, '\0'); // no index, no key
    Put16(h, n);
    Put16(h, 0); // key fields
    Put32(h, EncryptionInDataHeader);
    Put8(h, 0x62); // sort order
    Put8(h, 0);
    Put16(h, 0);
    Put8(h, 2); // change counts
    Put8(h, 1);
    Put8(h, 0);
    Put32(h, static_cast<uint32_t>(FieldInfoStart + n * 2)); // where the table name's pointer is
    Put32(h, static_cast<uint32_t>(FieldInfoStart));
    Put8(h, 0); // not write-protected
    Put8(h, 0x0C); // Paradox 7
    Put16(h, blocks);
    Put16(h, 0);
    Put8(h, 0x1F);
    Put8(h, 0x0F);
    h.resize(0x51, '\0'); // no password, no auto-increment, no free block
    Put16(h, static_cast<unsigned>(used));
    h.resize(0x56, '\0');
    Put8(h, 0x20);
    Put8(h, 0);
    // The data header.
    Put16(h, 0x010C);
    Put16(h, 0x010C);
    Put32(h, 0); // no password
    Put32(h, static_cast<uint32_t>(std::time(nullptr)));
    Put16(h, n + 1); // the next field number
    Put16(h, static_cast<unsigned>(0x20 + n * 6 + 4 + TableNameSize + namesSize));
    Put16(h, 0);
    Put16(h, 1252); // code page
    Put8(h, 1);
    Put8(h, 1);
    Put16(h, static_cast<unsigned>(0x18 + n * 8 + 4 + TableNameSize + namesSize + SortOrder.size() - 1));
    h.resize(FieldInfoStart, '\0');
    for (const auto &field : fields) {
        Put8(h, static_cast<unsigned char>(field.type));
        Put8(h, static_cast<unsigned>(field.length));
    }
    Put32(h, static_cast<uint32_t>(tableNameAt));
    std::size_t nameAt = tableNameAt + TableNameSize;
    for (const auto &name : names) {
        Put32(h, static_cast<uint32_t>(nameAt));
        nameAt += name.size() + 1;
    }
    int64_t ignored = 0;
    h += Utf8ToCodePage(tableName, cpWindows1252, ignored).substr(0, TableNameSize - 1);
    h.resize(tableNameAt + TableNameSize, '\0');
    for (const auto &name : names) {
        h += name;
        h.push_back('\0');
    }
    for (uint32_t i = 1; i <= n; ++i)
        Put16(h, i);
    h += SortOrder;
    h.resize(headerSize, '\0');
    return h;
}

} // namespace

std::unique_ptr<TOexTableReader> OpenParadoxTable(const std::string &fileName)
{
    return std::make_unique<TParadoxReader>(fileName);
}

bool IsParadoxTable(const std::string &fileName)
{
    try {
        CheckedHeaderHasPassword(fileName);
        return true;
    } catch (const EOexError &) {
        return false;
    }
}

std::vector<std::string> ParadoxFieldNames(const std::vector<std::string> &names)
{
    std::vector<std::string> result;
    std::set<std::string> taken;
    int64_t ignored = 0;
    for (const auto &name : names) {
        std::string base = Utf8ToCodePage(name, cpWindows1252, ignored).substr(0, MaxNameLength);
        if (base.empty())
            base = "Field";
        std::string candidate = base;
        for (int n = 2; taken.count(candidate) != 0; ++n) {
            const std::string suffix = Format("_%d", n);
            candidate = base.substr(0, MaxNameLength - suffix.size()) + suffix;
        }
        taken.insert(candidate);
        result.push_back(candidate);
    }
    return result;
}

std::string WriteParadoxTable(const TOexOutTable &table, const std::string &tableName, TOexLosses &losses)
{
    std::vector<std::string> names;
    for (const auto &column : table.columns)
        names.push_back(column.field.name);
    const std::vector<std::string> pxNames = ParadoxFieldNames(names);
    std::vector<TPxOutField> fields;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        fields.push_back(OutField(table.columns[i], table.records));
        const std::string written = CodePageToUtf8(pxNames[i], cpWindows1252);
        if (written != names[i])
            losses.renamed.emplace_back(names[i], written);
    }
    const TPxLayout layout = LayoutOf(fields, table.records);
    std::string bytes = ParadoxHeader(fields, pxNames, tableName, table.records, layout);
    bytes.reserve(bytes.size() + static_cast<std::size_t>(layout.blocks) * layout.blockSize);
    std::string record(layout.recordSize, '\0');
    int32_t r = 0;
    for (uint32_t block = 1; block <= layout.blocks; ++block) {
        const int32_t count = std::min<int32_t>(table.records - r, static_cast<int32_t>(layout.perBlock));
        const std::size_t blockStart = bytes.size();
        Put16(bytes, block < layout.blocks ? block + 1 : 0);
        Put16(bytes, block - 1);
        // The bytes of the block's records beyond the first one.
        Put16(bytes, static_cast<uint16_t>((count - 1) * static_cast<int32_t>(layout.recordSize)));
        for (const int32_t last = r + count; r < last; ++r) {
            std::fill(record.begin(), record.end(), '\0');
            auto *p = reinterpret_cast<unsigned char *>(record.data());
            for (std::size_t i = 0; i < fields.size(); ++i) {
                PutValue(p, table.columns[i], fields[i], r, losses);
                p += fields[i].length;
            }
            bytes += record;
            table.RecordWritten(r + 1);
        }
        bytes.resize(blockStart + layout.blockSize, '\0');
    }
    return bytes;
}

} // namespace zav
