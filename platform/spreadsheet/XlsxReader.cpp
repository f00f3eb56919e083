#include "platform/spreadsheet/WorkbookReader.h"

#include "base/DateUtils.h"
#include "base/PlusSign.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/spreadsheet/XmlScanner.h"
#include "platform/spreadsheet/ZipMemory.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace zav {

namespace {

// The most one part of a workbook may unpack to; a zip that claims or
// produces more is refused rather than exhausting memory.
constexpr uint64_t MaxPartSize = uint64_t{1} << 31;
// Within that, a part may unpack to a floor plus a multiple of the whole
// file: deflate packs even the most repetitive sheet of real data well
// below that ratio, while a few kilobytes that unpack to gigabytes are
// refused before they are read.
constexpr uint64_t PartSizeFloor = uint64_t{16} << 20;
constexpr uint64_t PartSizeRatio = 100;
// The shared strings and the styles are read whole before any sheet, at
// a cost of time and memory for each of their bytes, however few of them
// the sheets use: together they may unpack to the floor and a third of
// that multiple, which real workbooks, whose texts and formats differ from
// one another, stay far below, and which keeps the cost of a file made of
// nothing but empty entries within 2 s and 300 MB for each megabyte.
constexpr uint64_t KeptPartsSizeRatio = 32;
// The most bytes of a part unpacked at one call.
constexpr uint64_t UnpackBlock = uint64_t{1} << 20;

[[noreturn]] void Damaged(const std::string &what)
{
    throw EWorkbookError(Format("The workbook is damaged (%s).", what));
}

// The file's bytes as minizip's file: the workbook is read from the disk
// once, and its sheets are unpacked from memory when they are shown.
struct TMemoryFile {
    std::string_view Bytes;
    uint64_t Position = 0;
    uint64_t Size() const { return Bytes.size(); }
};

voidpf ZCALLBACK OpenMemory(voidpf opaque, const void *, int)
{
    return new TMemoryFile{*static_cast<const std::string_view *>(opaque), 0};
}

uLong ZCALLBACK ReadMemory(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *file = static_cast<TMemoryFile *>(stream);
    const uint64_t n = std::min<uint64_t>(size, file->Bytes.size() - std::min<uint64_t>(file->Position, file->Bytes.size()));
    std::memcpy(buffer, file->Bytes.data() + file->Position, static_cast<size_t>(n));
    file->Position += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK WriteMemory(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

int ZCALLBACK CloseMemory(voidpf, voidpf stream)
{
    delete static_cast<TMemoryFile *>(stream);
    return 0;
}

int ZCALLBACK ErrorOfMemory(voidpf, voidpf)
{
    return 0;
}

class TZip {
public:
    // bytes must outlive the object.
    explicit TZip(const std::string &bytes) : m_bytes(bytes)
    {
        zlib_filefunc64_def functions{OpenMemory,
                                      ReadMemory,
                                      WriteMemory,
                                      TellInMemory<TMemoryFile>,
                                      SeekInMemory<TMemoryFile>,
                                      CloseMemory,
                                      ErrorOfMemory,
                                      &m_bytes};
        m_zip = unzOpen2_64("", &functions);
        if (!m_zip)
            throw EWorkbookError("The file is not a valid zip container of a workbook.");
        m_partCap = std::min(MaxPartSize, PartSizeFloor + PartSizeRatio * bytes.size());
        m_keptPartsLeft = std::min(MaxPartSize, PartSizeFloor + KeptPartsSizeRatio * bytes.size());
        IndexEntries();
    }
    ~TZip() { unzClose(m_zip); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    bool Has(const std::string &name) const { return m_entries.contains(EntryName(name)); }

    // Where the part's entry stands in the zip's directory: names that
    // differ (in letter case, say) may find the same entry.
    std::string EntryKey(const std::string &name) const
    {
        const auto found = m_entries.find(EntryName(name));
        return found == m_entries.end() ? "missing " + name
                                        : std::to_string(found->second.Position.pos_in_zip_directory);
    }

    // The unpacked part; nothing when the zip holds no such part.
    std::optional<std::string> Read(const std::string &name)
    {
        std::string bytes;
        if (!Stream(name, [&](std::string_view chunk, uint64_t, uint64_t) { bytes.append(chunk); }))
            return std::nullopt;
        return bytes;
    }

    // The unpacked part in pieces, each given with the bytes unpacked so far
    // and the size the zip claims; false when the zip holds no such part.
    // A part that unpacks to more than the file can hold, to other bytes
    // than the zip claims, or to bytes of another checksum is damaged.
    using TChunkFn = std::function<void(std::string_view chunk, uint64_t done, uint64_t size)>;
    // How a part is read: streamed (a sheet), or kept whole before any
    // sheet is (the shared strings and the styles), which share a smaller
    // allowance.
    enum TPartUse { puStreamed, puKeptWhole };
    bool Stream(const std::string &name, const TChunkFn &take, TPartUse use = puStreamed)
    {
        const auto found = m_entries.find(EntryName(name));
        if (found == m_entries.end())
            return false;
        unz_file_info64 info{};
        if (unzGoToFilePos64(m_zip, &found->second.Position) != UNZ_OK ||
            unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(m_zip) != UNZ_OK)
            Damaged(name);
        if (info.uncompressed_size > (use == puKeptWhole ? m_keptPartsLeft : m_partCap))
            Damaged(name);
        if (use == puKeptWhole)
            m_keptPartsLeft -= info.uncompressed_size;
        std::string buffer(static_cast<size_t>(std::clamp<uint64_t>(info.uncompressed_size, 1, UnpackBlock)), '\0');
        uint64_t done = 0;
        uLong crc = crc32(0, nullptr, 0);
        int got = 0;
        while ((got = unzReadCurrentFile(m_zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
            done += static_cast<uint64_t>(got);
            if (done > info.uncompressed_size)
                Damaged(name);
            crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), static_cast<uInt>(got));
            take(std::string_view(buffer.data(), static_cast<size_t>(got)), done, info.uncompressed_size);
        }
        // The unpacker checks the checksum only when the packed data last
        // as long as the entry says, so a short part is checked here.
        const int closed = unzCloseCurrentFile(m_zip);
        if (got < 0 || closed != UNZ_OK || done != info.uncompressed_size || crc != info.crc)
            Damaged(name);
        return true;
    }

    // The part in pieces that each end just after an end marker (or just
    // before it: an element's start, for elements that may close
    // themselves and so have no end tag to cut after), the last piece
    // wherever the part ends, so that no copy of the whole part is kept;
    // only the bytes new in each piece are searched for the marker. scan
    // is also told how far the unpacking has come.
    using TPieceFn = std::function<void(std::string_view piece, uint64_t done, uint64_t size)>;
    enum TCut { ctAfterMarker, ctBeforeMarker };
    bool StreamPieces(const std::string &name, std::string_view marker, const TPieceFn &scan,
                      TCut cut = ctAfterMarker, TPartUse use = puStreamed)
    {
        const size_t kept = cut == ctAfterMarker ? marker.size() : 0;
        std::string pending;
        uint64_t done = 0, size = 0;
        const bool found = Stream(name, [&](std::string_view chunk, uint64_t doneNow, uint64_t sizeNow) {
            done = doneNow;
            size = sizeNow;
            if (pending.empty()) {
                // The usual case: the piece is scanned where it was unpacked.
                const size_t at = chunk.rfind(marker);
                if (at != std::string_view::npos) {
                    scan(chunk.substr(0, at + kept), done, size);
                    chunk.remove_prefix(at + kept);
                }
                pending.assign(chunk);
                return;
            }
            const size_t searchFrom = pending.size() >= marker.size() ? pending.size() - marker.size() + 1 : 0;
            pending.append(chunk);
            const size_t at = std::string_view(pending).substr(searchFrom).rfind(marker);
            if (at == std::string_view::npos)
                return;
            const size_t pieceEnd = searchFrom + at + kept;
            scan(std::string_view(pending).substr(0, pieceEnd), done, size);
            pending.erase(0, pieceEnd);
        }, use);
        if (found)
            scan(pending, done, size);
        return found;
    }

private:
    struct TEntry {
        unz64_file_pos Position;
        uint64_t Size;
    };

    // Names are found regardless of the case of their ASCII letters, as
    // the zip's own search finds them.
    static std::string EntryName(std::string_view name)
    {
        std::string key(name);
        for (char &c : key)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return key;
    }

    // Every entry of the directory, read once: searching the directory
    // for each part would cost a workbook of many sheets the square of
    // their number. Of entries whose names are alike the first counts.
    void IndexEntries()
    {
        std::vector<char> name(1 << 16);
        for (int at = unzGoToFirstFile(m_zip); at == UNZ_OK; at = unzGoToNextFile(m_zip)) {
            unz_file_info64 info{};
            TEntry entry{};
            if (unzGetCurrentFileInfo64(m_zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                        nullptr, 0) != UNZ_OK ||
                unzGetFilePos64(m_zip, &entry.Position) != UNZ_OK)
                break;
            entry.Size = info.uncompressed_size;
            m_entries.try_emplace(EntryName(std::string_view(name.data(), std::min<size_t>(info.size_filename,
                                                                                            name.size() - 1))),
                                  entry);
        }
    }

    std::string_view m_bytes;
    unzFile m_zip = nullptr;
    uint64_t m_partCap = MaxPartSize;
    // What the parts kept whole may still unpack to.
    uint64_t m_keptPartsLeft = MaxPartSize;
    std::unordered_map<std::string, TEntry> m_entries;
};

std::string PartPath(const std::string &target)
{
    if (!target.empty() && target[0] == '/')
        return target.substr(1);
    std::string path = "xl/" + target;
    for (size_t up; (up = path.find("/../")) != std::string::npos;) {
        const size_t start = path.rfind('/', up == 0 ? 0 : up - 1);
        path.erase(start == std::string::npos ? 0 : start + 1, up + 4 - (start == std::string::npos ? 0 : start + 1));
    }
    return path;
}

// An attribute's value with its entities decoded; empty when absent.
std::string AttributeText(const TXmlScanner &scan, std::string_view name)
{
    std::string_view raw;
    return scan.Attribute(name, raw) ? DecodeXmlEntities(raw) : std::string();
}

// A sheet's name as far as it is read (SheetNameReadLimit): a name of
// megabytes is neither decoded nor kept whole.
std::string SheetNameText(const TXmlScanner &scan)
{
    std::string_view raw;
    return scan.Attribute("name", raw) ? DecodeXmlEntities(CutUtf8Bytes(raw, SheetNameReadLimit)) : std::string();
}

struct TSheetPart {
    std::string Name;
    std::string Path;
};

struct TWorkbookParts {
    std::vector<TSheetPart> Sheets;
    std::string SharedStrings = "xl/sharedStrings.xml";
    std::string Styles = "xl/styles.xml";
    bool Date1904 = false;
};

// The workbook's relations by id: their type and target.
std::map<std::string, std::pair<std::string, std::string>> ReadRelations(TZip &zip)
{
    std::map<std::string, std::pair<std::string, std::string>> rels;
    zip.StreamPieces("xl/_rels/workbook.xml.rels", ">", [&](std::string_view xml, uint64_t, uint64_t) {
        TXmlScanner scan(xml);
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next())
            if (t == TXmlScanner::xtStart && scan.Name() == "Relationship")
                rels[AttributeText(scan, "Id")] = {AttributeText(scan, "Type"), AttributeText(scan, "Target")};
    });
    return rels;
}

TWorkbookParts ReadWorkbookParts(TZip &zip)
{
    if (!zip.Has("xl/workbook.xml"))
        throw EWorkbookError("The file is a zip container but no Excel workbook.");
    const auto rels = ReadRelations(zip);
    TWorkbookParts parts;
    for (const auto &[id, rel] : rels) {
        if (rel.first.ends_with("/sharedStrings"))
            parts.SharedStrings = PartPath(rel.second);
        else if (rel.first.ends_with("/styles"))
            parts.Styles = PartPath(rel.second);
    }
    bool inSheets = false, datePrSeen = false;
    zip.StreamPieces("xl/workbook.xml", ">", [&](std::string_view xml, uint64_t, uint64_t) {
        TXmlScanner scan(xml);
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t == TXmlScanner::xtEnd && scan.Name() == "sheets") {
                inSheets = false;
            } else if (t != TXmlScanner::xtStart) {
                continue;
            } else if (scan.Name() == "sheets") {
                inSheets = !scan.SelfClosing();
            } else if (scan.Name() == "workbookPr" && !datePrSeen) {
                datePrSeen = true;
                const std::string date1904 = AttributeText(scan, "date1904");
                parts.Date1904 = date1904 == "1" || date1904 == "true";
            } else if (scan.Name() == "sheet" && inSheets) {
                const auto rel = rels.find(AttributeText(scan, "id"));
                if (rel != rels.end() && rel->second.first.ends_with("/worksheet"))
                    parts.Sheets.push_back({SheetNameText(scan), PartPath(rel->second.second)});
            }
        }
    });
    return parts;
}

// The custom number formats that can change a cell's shape, a few bytes
// each: those that show otherwise than the built-in format of their id,
// and those that may replace one kept before them (an id not above the
// largest kept). Formats generated by the hundred thousand cost nothing,
// and of an id given more than once the last counts, as openpyxl reads it.
class TCustomFormats {
public:
    void Add(unsigned id, TNumberShape shape)
    {
        if (shape == BuiltinFormatShape(id) && (m_formats.empty() || id > m_largestId))
            return;
        m_formats.push_back({id, shape});
        m_largestId = std::max(m_largestId, id);
    }

    // The shapes of the cell formats, given by their number formats' ids.
    std::vector<TNumberShape> ShapesOf(const std::vector<unsigned> &formatIds)
    {
        OrderById();
        std::vector<TNumberShape> shapes;
        shapes.reserve(formatIds.size());
        for (const unsigned id : formatIds)
            shapes.push_back(ShapeOf(id));
        return shapes;
    }

private:
    struct TFormat {
        unsigned Id;
        TNumberShape Shape;
    };

    // The formats in order of their ids, of each id the last given.
    void OrderById()
    {
        const auto byId = [](const TFormat &a, const TFormat &b) { return a.Id < b.Id; };
        if (!std::is_sorted(m_formats.begin(), m_formats.end(), byId))
            std::stable_sort(m_formats.begin(), m_formats.end(), byId);
        size_t kept = 0;
        for (const TFormat &format : m_formats) {
            if (kept > 0 && m_formats[kept - 1].Id == format.Id)
                m_formats[kept - 1] = format;
            else
                m_formats[kept++] = format;
        }
        m_formats.resize(kept);
    }

    TNumberShape ShapeOf(unsigned id) const
    {
        const auto found = std::lower_bound(m_formats.begin(), m_formats.end(), id,
                                            [](const TFormat &format, unsigned value) { return format.Id < value; });
        return found != m_formats.end() && found->Id == id ? found->Shape : BuiltinFormatShape(id);
    }

    std::vector<TFormat> m_formats;
    unsigned m_largestId = 0;
};

// The number shape of each cell format (cellXfs), read as a stream into
// compact storage: of the custom number formats those that can change a
// shape (TCustomFormats), and of a cell format the id of its number format
// until the shapes are known; only the shapes stay.
std::vector<TNumberShape> ReadStyles(TZip &zip, const std::string &part)
{
    TCustomFormats custom;
    std::vector<unsigned> formatIds;
    // Depth of the open elements, and the depth at which the number
    // formats and the cell formats were opened (0: not open).
    int depth = 0, numFmtsAt = 0, cellXfsAt = 0;
    // A number holds no entity: its digits are read where they stand.
    auto formatId = [](const TXmlScanner &scan) {
        std::string_view raw;
        unsigned id = 0;
        if (scan.Attribute("numFmtId", raw))
            std::from_chars(raw.data(), raw.data() + raw.size(), id);
        return id;
    };
    zip.StreamPieces(part, ">", [&](std::string_view xml, uint64_t, uint64_t) {
        TXmlScanner scan(xml);
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t == TXmlScanner::xtEnd) {
                numFmtsAt = numFmtsAt == depth ? 0 : numFmtsAt;
                cellXfsAt = cellXfsAt == depth ? 0 : cellXfsAt;
                depth = std::max(0, depth - 1);
                continue;
            }
            if (t != TXmlScanner::xtStart)
                continue;
            const int at = depth + 1;
            if (numFmtsAt > 0 && at == numFmtsAt + 1)
                custom.Add(formatId(scan), FormatCodeShape(AttributeText(scan, "formatCode")));
            else if (cellXfsAt > 0 && at == cellXfsAt + 1)
                formatIds.push_back(formatId(scan));
            else if (at == 2 && scan.Name() == "numFmts" && !scan.SelfClosing())
                numFmtsAt = at;
            else if (at == 2 && scan.Name() == "cellXfs" && !scan.SelfClosing())
                cellXfsAt = at;
            if (!scan.SelfClosing())
                depth = at;
        }
    }, TZip::ctAfterMarker, TZip::puKeptWhole);
    return custom.ShapesOf(formatIds);
}

// The text of the <t> just read, kept as it stands where nothing in it
// needs decoding.
void AppendItemText(TXmlScanner &scan, TTextStore &texts)
{
    std::string_view raw;
    if (!scan.SimpleText(raw))
        texts.AppendToLast(scan.ElementText());
    else if (raw.find('_') == std::string_view::npos && IsValidUtf8(raw))
        texts.AppendToLast(raw);
    else
        texts.AppendToLast(DecodeXmlText(raw));
}

// The texts of the shared strings, read as a stream: each <si> is its <t>
// or the <t> of its rich runs joined; phonetic runs (<rPh>) are left out.
std::shared_ptr<TTextStore> ReadSharedStrings(TZip &zip, const std::string &part)
{
    auto shared = std::make_shared<TTextStore>();
    bool inItem = false;
    // Pieces end where an item begins: an item that closes itself (<si/>)
    // has no end tag, and no text holds a "<".
    zip.StreamPieces(part, "<si", [&](std::string_view xml, uint64_t, uint64_t) {
        TXmlScanner scan(xml);
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t == TXmlScanner::xtStart) {
                if (scan.Name() == "si") {
                    inItem = !scan.SelfClosing();
                    shared->Add({});
                } else if (scan.Name() == "rPh") {
                    scan.SkipElement();
                } else if (scan.Name() == "t" && inItem) {
                    AppendItemText(scan, *shared);
                }
            } else if (t == TXmlScanner::xtEnd && scan.Name() == "si") {
                inItem = false;
            }
        }
    }, TZip::ctBeforeMarker, TZip::puKeptWhole);
    return shared;
}

// "B12" into 0-based column and row; false for anything else.
bool ParseCellRef(std::string_view ref, int32_t &col, int32_t &row)
{
    size_t i = 0;
    int64_t c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        c = std::min<int64_t>(c * 26 + (ref[i++] - 'A' + 1), INT32_MAX);
    }
    int64_t r = 0;
    const size_t digits = i;
    while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9')
        r = std::min<int64_t>(r * 10 + (ref[i++] - '0'), INT32_MAX);
    if (digits == 0 || i == digits || i != ref.size() || r < 1)
        return false;
    if (c > XlsxLimits.Cols || r > XlsxLimits.Rows)
        throw EWorkbookError("A cell lies beyond the last cell a workbook can hold (XFD1048576).");
    col = static_cast<int32_t>(c - 1);
    row = static_cast<int32_t>(r - 1);
    return true;
}

bool ParseNumber(std::string_view text, double &value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    text = WithoutPlusSign(text);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// An ISO date and time ("2021-03-05T12:30:00") as days from 30 December 1899.
bool ParseIsoDate(std::string_view text, double &value)
{
    int y = 0, m = 0, d = 0, hh = 0, mm = 0;
    double ss = 0;
    auto field = [&](size_t at, size_t n, int &out) {
        return at + n <= text.size() &&
               std::from_chars(text.data() + at, text.data() + at + n, out).ptr == text.data() + at + n;
    };
    if (!field(0, 4, y) || !field(5, 2, m) || !field(8, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    if (text.size() >= 16 && (!field(11, 2, hh) || !field(14, 2, mm)))
        return false;
    if (text.size() >= 19)
        std::from_chars(text.data() + 17, text.data() + text.size(), ss);
    // Days from civil (proleptic Gregorian), shifted to 30 December 1899.
    const int yy = y - (m <= 2 ? 1 : 0);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = era * 146097.0 + doe - 719468 + 25569;
    value = days + TimeOfDayFraction(hh, mm, ss);
    return true;
}

class TSheetScanner {
public:
    TSheetScanner(TSheet &sheet, std::shared_ptr<const TTextStore> shared, const std::vector<TNumberShape> &shapes,
                  bool date1904)
        : m_sheet(sheet), m_shapes(shapes), m_date1904(date1904)
    {
        m_sheet.ShareTexts(std::move(shared));
    }

    // A piece of the sheet's XML that ends between two elements; the row
    // and column carry over to the next piece.
    void Scan(std::string_view xml)
    {
        TXmlScanner scan(xml);
        int32_t &row = m_row, &col = m_col;
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t != TXmlScanner::xtStart)
                continue;
            const std::string_view name = scan.Name();
            if (name == "row") {
                std::string_view r;
                int32_t number = 0;
                if (scan.Attribute("r", r) && std::from_chars(r.data(), r.data() + r.size(), number).ec == std::errc() &&
                    number >= 1)
                    row = number - 1;
                else
                    ++row;
                col = -1;
            } else if (name == "c") {
                ReadCell(scan, row, col);
            }
        }
    }

private:
    void ReadCell(TXmlScanner &scan, int32_t &row, int32_t &col)
    {
        std::string_view ref, type, style;
        int32_t refCol = 0, refRow = 0;
        if (scan.Attribute("r", ref) && ParseCellRef(ref, refCol, refRow)) {
            col = refCol;
            row = refRow;
        } else {
            ++col;
            row = std::max(row, 0);
        }
        scan.Attribute("t", type);
        TNumberShape shape = TNumberShape::General;
        if (scan.Attribute("s", style)) {
            size_t index = 0;
            if (std::from_chars(style.data(), style.data() + style.size(), index).ec == std::errc() &&
                index < m_shapes.size())
                shape = m_shapes[index];
        }
        if (scan.SelfClosing())
            return; // formatting alone
        std::string decoded;
        std::string_view value;
        bool hasValue = false;
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t == TXmlScanner::xtEnd && scan.Name() == "c")
                break;
            if (t != TXmlScanner::xtStart)
                continue;
            if (scan.Name() == "v") {
                if (!scan.SimpleText(value)) {
                    decoded = scan.ElementText();
                    value = decoded;
                } else if (type == "str" || type == "e" || type == "d") {
                    // A value kept as a text (a formula's text, an error
                    // code, a date that is none) is decoded as every
                    // other text.
                    decoded = DecodeXmlText(value);
                    value = decoded;
                }
                hasValue = true;
            } else if (scan.Name() == "is") {
                decoded = InlineText(scan);
                value = decoded;
                hasValue = true;
            } else {
                scan.SkipElement();
            }
        }
        if (hasValue)
            Store(row, col, type, shape, value);
    }

    static std::string InlineText(TXmlScanner &scan)
    {
        std::string text;
        if (scan.SelfClosing())
            return text;
        for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
            if (t == TXmlScanner::xtEnd && scan.Name() == "is")
                break;
            if (t == TXmlScanner::xtStart && scan.Name() == "rPh")
                scan.SkipElement();
            else if (t == TXmlScanner::xtStart && scan.Name() == "t")
                text += scan.ElementText();
        }
        return text;
    }

    void Store(int32_t row, int32_t col, std::string_view type, TNumberShape shape, std::string_view value)
    {
        double number = 0;
        if (type == "s") {
            uint32_t index = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), index).ec != std::errc())
                Damaged("a shared string that is not there");
            m_sheet.SetSharedText(row, col, index);
        } else if (type == "str" || type == "inlineStr") {
            // A formula's empty text result is no value; an empty text
            // written in the cell itself stays, as in the other readers.
            if (!value.empty() || type == "inlineStr")
                m_sheet.SetText(row, col, value);
        } else if (type == "b") {
            m_sheet.SetBoolean(row, col, value == "1" || value == "true");
        } else if (type == "e") {
            m_sheet.SetError(row, col, value);
        } else if (type == "d") {
            if (ParseIsoDate(value, number))
                m_sheet.SetNumber(row, col, number, shape == TNumberShape::General ? TNumberShape::DateTime : shape);
            else
                m_sheet.SetText(row, col, value);
        } else if (ParseNumber(value, number)) {
            if (IsDateShape(shape))
                number = m_date1904 ? number + Date1904Offset : SerialToDate(number);
            m_sheet.SetNumber(row, col, number, shape);
        } else if (!value.empty()) {
            Damaged("a number cell without a number");
        }
    }

    TSheet &m_sheet;
    const std::vector<TNumberShape> &m_shapes;
    bool m_date1904;
    int32_t m_row = -1, m_col = -1;
};

// What every sheet of a workbook reads with: the texts and number
// shapes the sheets refer to.
struct TXlsxBook {
    std::string Bytes;
    std::unique_ptr<TZip> Zip; // over Bytes
    std::shared_ptr<const TTextStore> Shared;
    std::vector<TNumberShape> Shapes;
    bool Date1904 = false;
    TReadProgress Progress;
};

void ReadSheetPart(const TXlsxBook &book, const std::string &path, TSheet &sheet)
{
    // The sheet is scanned in pieces that end after a row.
    TSheetScanner scanner(sheet, book.Shared, book.Shapes, book.Date1904);
    const bool found = book.Zip->StreamPieces(path, "</row>", [&](std::string_view xml, uint64_t done, uint64_t size) {
        scanner.Scan(xml);
        if (book.Progress && size > 0)
            book.Progress(static_cast<int>(100 * std::min(1.0, static_cast<double>(done) / static_cast<double>(size))));
    });
    if (!found)
        Damaged("a sheet is missing");
    if (book.Progress)
        book.Progress(100);
}

} // namespace

TWorkbook ReadXlsxFile(const std::string &fileName, const TReadProgress &progress)
{
    auto book = std::make_shared<TXlsxBook>();
    book->Bytes = ReadWholeFile(fileName);
    book->Progress = progress;
    book->Zip = std::make_unique<TZip>(book->Bytes);
    TZip &zip = *book->Zip;
    const TWorkbookParts parts = ReadWorkbookParts(zip);
    book->Shared = ReadSharedStrings(zip, parts.SharedStrings);
    book->Shapes = ReadStyles(zip, parts.Styles);
    book->Date1904 = parts.Date1904;
    TWorkbook workbook;
    for (const TSheetPart &part : parts.Sheets)
        workbook.AddSheetFrom(part.Name, zip.EntryKey(part.Path),
                              [book, path = part.Path](TSheet &sheet) { ReadSheetPart(*book, path, sheet); });
    if (progress)
        progress(100);
    return workbook;
}

} // namespace zav
