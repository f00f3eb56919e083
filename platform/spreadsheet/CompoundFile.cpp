/*
 * Wraps a workbook stream in a compound file and gets it back out of one. The writer lays the file
 * out in a fixed order: header, stream, one directory sector, allocation table (FAT), then the
 * sectors that list further FAT sectors (DIFAT). The reader trusts no such order: it loads the FAT
 * through the header, follows sector chains to the directory and looks there for the workbook's
 * entry. Offsets, counts and chains are checked before use, and a mismatch raises EWorkbookError.
 */
#include "platform/spreadsheet/CompoundFile.h"

#include "base/Utf8.h"
#include "platform/spreadsheet/ByteOrder.h"
#include "platform/spreadsheet/Workbook.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zav {

namespace {

// The array also holds a terminating null, so its users give the length 8 themselves.
constexpr char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr uint32_t FreeSect = 0xFFFFFFFF;
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t FatSect = 0xFFFFFFFD;
constexpr uint32_t DifSect = 0xFFFFFFFC;
constexpr uint32_t NoStream = 0xFFFFFFFF;
// Fixed for the writer; the reader takes the size from the header instead.
constexpr size_t SectorSize = 512;
constexpr size_t IdsPerSector = SectorSize / 4;
// The list begins at offset 76, and 109 entries of 4 bytes end exactly at 512, the end of the
// header.
constexpr size_t HeaderDifatCount = 109;
// Streams shorter than this live in 64-byte pieces of a shared mini stream.
constexpr size_t MiniStreamCutoff = 4096;
constexpr size_t DirEntrySize = 128;

[[noreturn]] void Damaged()
{
    throw EWorkbookError("The workbook's compound file is damaged.");
}

// Division rounded up: 4097 bytes in sectors of 512 give 9, and 0 bytes give 0.
size_t CeilDiv(size_t a, size_t b)
{
    return (a + b - 1) / b;
}

// Appends exactly 128 bytes. The name must have at most 31 units, since its field is 64 bytes with
// the terminator. The reader relies on the resulting offsets: name length at 64, type at 66, start
// at 116 and size at 120.
void PutDirEntry(std::string &out, const std::u16string &name, uint8_t type, uint32_t child, uint32_t start,
                 uint32_t size)
{
    const size_t begin = out.size();
    for (const char16_t c : name)
        Put16(out, c);
    if (!name.empty())
        Put16(out, 0);
    out.resize(begin + 64, '\0');
    // The length is in bytes and includes the terminator: "Workbook" gives 18.
    Put16(out, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    Put8(out, type);
    Put8(out, 1); // black
    Put32(out, NoStream);
    Put32(out, NoStream);
    Put32(out, child);
    out.resize(out.size() + 16 + 4 + 16, '\0'); // class id, state bits, times
    Put32(out, start);
    Put32(out, size);
    Put32(out, 0);
}

} // namespace

std::string CompoundFileBytes(std::string stream)
{
    // Padding up to the cutoff keeps the stream in ordinary sectors, so no mini stream has to be
    // written. The zeros become part of the stream, as its recorded size is taken afterwards.
    if (stream.size() < MiniStreamCutoff)
        stream.resize(MiniStreamCutoff, '\0');
    if (stream.size() > 0x7FFFFFFF)
        throw EWorkbookError("The workbook is too large for an Excel 97 file.");
    const size_t streamSectors = CeilDiv(stream.size(), SectorSize);
    const size_t dirSectors = 1;
    size_t fatSectors = 0, difatSectors = 0;
    // The FAT needs an entry for its own sectors too, so the counts are raised until they stop
    // changing. A stream of 100000 bytes takes 196 sectors; with the directory that is 197,
    // needing 2 FAT sectors, and the resulting 199 still fit in 2.
    for (;;) {
        const size_t total = streamSectors + dirSectors + fatSectors + difatSectors;
        const size_t fat = CeilDiv(total, IdsPerSector);
        // The header lists 109 FAT sectors; beyond that, each DIFAT sector lists 127 and keeps its
        // last slot for the link to the next.
        const size_t difat = fat > HeaderDifatCount ? CeilDiv(fat - HeaderDifatCount, IdsPerSector - 1) : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const auto dirStart = static_cast<uint32_t>(streamSectors);
    const uint32_t fatStart = dirStart + dirSectors;
    const auto difatStart = static_cast<uint32_t>(fatStart + fatSectors);

    std::vector<uint32_t> fat(fatSectors * IdsPerSector, FreeSect);
    // The stream lies in consecutive sectors, so each entry names the next: with 8 sectors, 0
    // leads to 1 and so on, and 7 ends the chain.
    for (size_t s = 0; s < streamSectors; ++s)
        fat[s] = s + 1 < streamSectors ? static_cast<uint32_t>(s + 1) : EndOfChain;
    fat[dirStart] = EndOfChain;
    for (size_t s = 0; s < fatSectors; ++s)
        fat[fatStart + s] = FatSect;
    for (size_t s = 0; s < difatSectors; ++s)
        fat[difatStart + s] = DifSect;

    // The order of the calls fixes the header's offsets, which the reader uses: sector shift at
    // 30, FAT count at 44, directory start at 48, cutoff at 56, DIFAT start at 68. Inserting or
    // dropping a field shifts all that follow.
    std::string out;
    out.reserve((1 + streamSectors + dirSectors + fatSectors + difatSectors) * SectorSize);
    out.append(Signature, 8);
    out.append(16, '\0');
    Put16(out, 0x003E);
    Put16(out, 0x0003);
    Put16(out, 0xFFFE);
    Put16(out, 9);
    Put16(out, 6);
    out.append(6, '\0');
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(fatSectors));
    Put32(out, dirStart);
    Put32(out, 0);
    Put32(out, MiniStreamCutoff);
    Put32(out, EndOfChain);
    Put32(out, 0);
    Put32(out, difatSectors ? difatStart : EndOfChain);
    Put32(out, static_cast<uint32_t>(difatSectors));
    for (size_t i = 0; i < HeaderDifatCount; ++i)
        Put32(out, i < fatSectors ? static_cast<uint32_t>(fatStart + i) : FreeSect);

    out += stream;
    // Fills the last stream sector with zeros so that the directory begins on a sector boundary.
    out.resize(SectorSize * (1 + streamSectors), '\0');

    // Four entries of 128 bytes fill the single directory sector. The root's child is 1, the index
    // of the workbook entry, and its own chain is empty because there is no mini stream.
    PutDirEntry(out, u"Root Entry", 5, 1, EndOfChain, 0);
    PutDirEntry(out, u"Workbook", 2, NoStream, 0, static_cast<uint32_t>(stream.size()));
    PutDirEntry(out, u"", 0, NoStream, 0, 0);
    PutDirEntry(out, u"", 0, NoStream, 0, 0);

    for (const uint32_t id : fat)
        Put32(out, id);

    // Continues where the header's list stopped; slots past the last FAT sector are marked free.
    size_t next = HeaderDifatCount;
    for (size_t d = 0; d < difatSectors; ++d) {
        for (size_t i = 0; i < IdsPerSector - 1; ++i, ++next)
            Put32(out, next < fatSectors ? static_cast<uint32_t>(fatStart + next) : FreeSect);
        Put32(out, d + 1 < difatSectors ? static_cast<uint32_t>(difatStart + d + 1) : EndOfChain);
    }
    return out;
}

// Compares the signature alone; a true result does not mean that the rest can be read.
bool IsCompoundFile(std::string_view bytes)
{
    return bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view(Signature, 8);
}

namespace {

// Parses the tables on construction and then answers questions about the directory. It keeps a
// view of the file, so the bytes must outlive the reader.
class TCompoundReader {
public:
    explicit TCompoundReader(std::string_view file) : m_file(file)
    {
        // The header is read up to offset 512, so a shorter file is refused before any field is
        // fetched.
        if (file.size() < 512 || !IsCompoundFile(file))
            Damaged();
        const uint16_t shift = Get16(file, 30);
        if (shift != 9 && shift != 12)
            Damaged();
        m_sectorSize = size_t{1} << shift;
        const uint16_t miniShift = Get16(file, 32);
        if (miniShift != 6)
            Damaged();
        // The header takes up one sector, and an incomplete last sector is not counted: 5000 bytes
        // with sectors of 512 give 8.
        m_sectorCount = file.size() > m_sectorSize ? (file.size() - m_sectorSize) / m_sectorSize : 0;
        m_miniCutoff = Get32(file, 56);
        // The order matters: chains cannot be followed until the FAT is loaded, and both the mini
        // FAT and the directory are reached through chains.
        ReadFat(Get32(file, 44), Get32(file, 68), Get32(file, 72));
        m_miniFat = ReadIds(Chain(Get32(file, 60)), Get32(file, 64));
        // SIZE_MAX asks for the whole chain.
        m_directory = StreamBytes(Get32(file, 48), SIZE_MAX);
    }

    // Takes the first matching stream in directory order. An encrypted package met on the way ends
    // the search with its own message.
    std::string WorkbookStream()
    {
        for (size_t at = FirstStreamEntry(0); at < m_directory.size(); at = FirstStreamEntry(at + DirEntrySize)) {
            const std::string_view entry(m_directory.data() + at, DirEntrySize);
            const std::string name = EntryName(entry);
            if (name == "EncryptedPackage")
                throw EWorkbookError("The workbook is protected by a password and cannot be read.");
            if (!IsWorkbookStreamName(name))
                continue;
            const std::string_view root(m_directory.data(), DirEntrySize);
            const uint32_t start = Get32(entry, 116);
            const uint64_t size = Get32(entry, 120);
            // The size decides where start points: below the cutoff it counts 64-byte pieces of
            // the mini stream, otherwise sectors of the file.
            if (size < m_miniCutoff)
                return MiniStreamBytes(root, start, size);
            return StreamBytes(start, size);
        }
        throw EWorkbookError("The file holds no Excel workbook.");
    }

    // An encrypted package counts as a workbook too; ReadWorkbookStream then reports the password.
    bool NamesWorkbook()
    {
        for (size_t at = FirstStreamEntry(0); at < m_directory.size(); at = FirstStreamEntry(at + DirEntrySize)) {
            const std::string name = EntryName(std::string_view(m_directory.data() + at, DirEntrySize));
            if (name == "EncryptedPackage" || IsWorkbookStreamName(name))
                return true;
        }
        return false;
    }

private:
    static bool IsWorkbookStreamName(const std::string &name)
    {
        return SameTextIgnoreCase(name, "Workbook") || SameTextIgnoreCase(name, "Book");
    }

    // The place of the first stream's entry in the directory from `from`
    // on, or the directory's size; the directory opens with its root.
    size_t FirstStreamEntry(size_t from) const
    {
        if (m_directory.size() < DirEntrySize || static_cast<uint8_t>(m_directory[66]) != 5)
            Damaged();
        // Steps over entries that are not streams, such as storages and empty slots; the tree
        // links between entries are not followed.
        for (size_t at = from; at + DirEntrySize <= m_directory.size(); at += DirEntrySize)
            if (static_cast<uint8_t>(m_directory[at + 66]) == 2)
                return at;
        return m_directory.size();
    }

    std::string_view Sector(uint32_t id) const
    {
        if (id >= m_sectorCount)
            Damaged();
        // Sector 0 begins after the header, hence the added 1: with sectors of 512, sector 2
        // starts at 1536.
        return m_file.substr((static_cast<size_t>(id) + 1) * m_sectorSize, m_sectorSize);
    }

    // Collects the FAT's sector numbers, first from the header and then from the DIFAT chain, and
    // joins those sectors in that order. The order must be kept, since m_fat is indexed by sector
    // number.
    void ReadFat(uint32_t fatCount, uint32_t difatStart, uint32_t difatCount)
    {
        if (fatCount > m_sectorCount)
            Damaged();
        std::vector<uint32_t> fatSectors;
        for (size_t i = 0; i < HeaderDifatCount && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Get32(m_file, 76 + 4 * i));
        const size_t perDifat = m_sectorSize / 4 - 1;
        uint32_t next = difatStart;
        for (uint32_t d = 0; fatSectors.size() < fatCount; ++d) {
            // Bounds the walk, so DIFAT sectors that link back to each other cannot loop forever.
            if (d >= difatCount || d > m_sectorCount)
                Damaged();
            const std::string_view sector = Sector(next);
            for (size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(Get32(sector, 4 * i));
            next = Get32(sector, 4 * perDifat);
        }
        m_fat.reserve(fatSectors.size() * (m_sectorSize / 4));
        for (const uint32_t id : fatSectors) {
            const std::string_view sector = Sector(id);
            for (size_t i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(Get32(sector, 4 * i));
        }
    }

    // The sectors of a chain, each visited once.
    std::vector<uint32_t> Chain(uint32_t start) const { return ChainIn(start, m_fat, m_sectorCount); }

    // Follows table from start until EndOfChain; starting there gives an empty chain. A chain
    // longer than limit must repeat itself: with the table {1, 0} and limit 2, the third step is
    // refused.
    static std::vector<uint32_t> ChainIn(uint32_t start, const std::vector<uint32_t> &table, size_t limit)
    {
        std::vector<uint32_t> chain;
        for (uint32_t id = start; id != EndOfChain; id = table[id]) {
            if (id >= table.size() || id >= limit || chain.size() >= limit)
                Damaged();
            chain.push_back(id);
        }
        return chain;
    }

    // Joins the numbers of a chain's sectors into one table. The chain may be longer than count,
    // and is then read whole, but not shorter.
    std::vector<uint32_t> ReadIds(const std::vector<uint32_t> &chain, uint32_t count) const
    {
        if (count > chain.size())
            Damaged();
        std::vector<uint32_t> ids;
        ids.reserve(chain.size() * (m_sectorSize / 4));
        for (const uint32_t s : chain) {
            const std::string_view sector = Sector(s);
            for (size_t i = 0; i < m_sectorSize / 4; ++i)
                ids.push_back(Get32(sector, 4 * i));
        }
        return ids;
    }

    // Joins a chain's sectors and cuts the result to size: 5000 bytes from 10 sectors of 512 drop
    // the last 120. A size beyond the chain is refused, as resize would fill the gap with zeros.
    std::string StreamBytes(uint32_t start, uint64_t size) const
    {
        const std::vector<uint32_t> chain = Chain(start);
        if (size != SIZE_MAX && size > chain.size() * m_sectorSize)
            Damaged();
        std::string bytes;
        bytes.reserve(chain.size() * m_sectorSize);
        for (const uint32_t s : chain)
            bytes += Sector(s);
        if (size != SIZE_MAX)
            bytes.resize(size);
        return bytes;
    }

    // The root entry locates the mini stream, which is read first; the chain then picks pieces
    // from it. A chain of 3 and 7 with size 100 takes the 64 bytes at 192, then 36 of those at
    // 448.
    std::string MiniStreamBytes(std::string_view root, uint32_t start, uint64_t size) const
    {
        const std::string mini = StreamBytes(Get32(root, 116), Get32(root, 120));
        const size_t miniSectors = mini.size() / 64;
        const std::vector<uint32_t> chain = ChainIn(start, m_miniFat, miniSectors);
        if (size > chain.size() * 64)
            Damaged();
        std::string bytes;
        for (const uint32_t s : chain)
            bytes.append(mini, static_cast<size_t>(s) * 64, 64);
        bytes.resize(size);
        return bytes;
    }

    static std::string EntryName(std::string_view entry)
    {
        // The stored length is capped at the 64 bytes of the name field, so a wrong value cannot
        // lead into the fields behind it.
        const size_t length = std::min<size_t>(Get16(entry, 64), 64);
        std::u32string name;
        for (size_t i = 0; i + 1 < length; i += 2)
            if (const char16_t c = Get16(entry, i))
                name.push_back(c);
        return U32ToUtf8(name);
    }

    std::string_view m_file;
    size_t m_sectorSize = 512;
    size_t m_sectorCount = 0;
    uint32_t m_miniCutoff = MiniStreamCutoff;
    std::vector<uint32_t> m_fat;
    // Indexed by mini sector, and used together with the mini stream in MiniStreamBytes.
    std::vector<uint32_t> m_miniFat;
    std::string m_directory;
};

} // namespace

// Throws EWorkbookError when the file is damaged, encrypted or without a workbook.
std::string ReadWorkbookStream(std::string_view file)
{
    return TCompoundReader(file).WorkbookStream();
}

// Looks at names without reading the workbook stream, so a true result does not promise that
// ReadWorkbookStream succeeds. Damage found on the way counts as false.
bool HoldsWorkbookStream(std::string_view file)
{
    try {
        return TCompoundReader(file).NamesWorkbook();
    } catch (const EWorkbookError &) {
        return false;
    }
}

} // namespace zav
