#include "platform/conversion/ParadoxFile.h"

#include "base/StrFormat.h"
#include "platform/conversion/ByteReader.h"
#include "platform/CodePages.h"

// pxlib declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

void WriteParadoxTable(const TOexOutTable &table, const std::string &fileName, TOexLosses &losses)
{
    std::string error;
    pxdoc_t *doc = PX_new3(RecordError, nullptr, nullptr, nullptr, &error);
    if (doc == nullptr)
        throw EOexError("Cannot create a Paradox table.");
    std::vector<std::string> names;
    for (const auto &column : table.columns)
        names.push_back(column.field.name);
    const std::vector<std::string> pxNames = ParadoxFieldNames(names);
    const auto n = static_cast<int>(table.columns.size());
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * static_cast<std::size_t>(n), "fields"));
    std::vector<TPxOutField> out;
    std::size_t recordSize = 0;
    for (int i = 0; i < n; ++i) {
        out.push_back(OutField(table.columns[static_cast<std::size_t>(i)], table.records));
        fields[i].px_fname = PX_strdup(doc, pxNames[static_cast<std::size_t>(i)].c_str());
        fields[i].px_ftype = out.back().type;
        fields[i].px_flen = out.back().length;
        fields[i].px_fdc = 0;
        recordSize += static_cast<std::size_t>(out.back().length);
        const std::string written = CodePageToUtf8(pxNames[static_cast<std::size_t>(i)], cpWindows1252);
        if (written != names[static_cast<std::size_t>(i)])
            losses.renamed.emplace_back(names[static_cast<std::size_t>(i)], written);
    }
    const auto fail = [&](const std::string &message) {
        PX_delete(doc);
        throw EOexError(message.empty() ? Format("Cannot write file %s.", fileName) : message);
    };
    if (PX_create_file(doc, fields, n, fileName.c_str(), pxfFileTypNonIndexDB) < 0)
        fail(error);
    PX_set_value(doc, "codepage", 1252);
    std::string record(recordSize, '\0');
    for (int32_t r = 0; r < table.records; ++r) {
        std::fill(record.begin(), record.end(), '\0');
        auto *p = reinterpret_cast<unsigned char *>(record.data());
        for (int i = 0; i < n; ++i) {
            PutValue(p, table.columns[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(i)], r, losses);
            p += out[static_cast<std::size_t>(i)].length;
        }
        if (PX_put_record(doc, record.data()) < 0) {
            PX_close(doc);
            fail(error);
        }
    }
    PX_close(doc);
    PX_delete(doc);
}

} // namespace zav
