#include "platform/spreadsheet/WorkbookReader.h"

#include "foundation/DateUtils.h"
#include "foundation/PlusSign.h"
#include "foundation/StrFormat.h"
#include "platform/spreadsheet/NumberFormat.h"
#include "platform/spreadsheet/XmlScanner.h"

#include <minizip/unzip.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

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

[[noreturn]] void Damaged(const std::string &what)
{
    throw EWorkbookError(Format("The workbook is damaged (%s).", what));
}

// The file's bytes as minizip's file: the workbook is read from the disk
// once, and its sheets are unpacked from memory when they are shown.
struct TMemoryFile {
    std::string_view Bytes;
    uint64_t Position = 0;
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

ZPOS64_T ZCALLBACK TellMemory(voidpf, voidpf stream)
{
    return static_cast<TMemoryFile *>(stream)->Position;
}

long ZCALLBACK SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *file = static_cast<TMemoryFile *>(stream);
    const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? file->Position
                          : origin == ZLIB_FILEFUNC_SEEK_END ? file->Bytes.size()
                                                             : 0;
    if (offset > file->Bytes.size() - std::min<uint64_t>(base, file->Bytes.size()))
        return -1;
    file->Position = base + offset;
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
        zlib_filefunc64_def functions{OpenMemory, ReadMemory,  WriteMemory,  TellMemory,
                                      SeekMemory, CloseMemory, ErrorOfMemory, &m_bytes};
        m_zip = unzOpen2_64("", &functions);
        if (!m_zip)
            throw EWorkbookError("The file is not a valid zip container of a workbook.");
        m_partCap = std::min(MaxPartSize, PartSizeFloor + PartSizeRatio * bytes.size());
    }
    ~TZip() { unzClose(m_zip); }
    TZip(const TZip &) = delete;
    TZip &operator=(const TZip &) = delete;

    bool Has(const std::string &name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }

    // Where the part's entry stands in the zip's directory: names that
    // differ (in letter case, say) may find the same entry.
    std::string EntryKey(const std::string &name)
    {
        unz64_file_pos position{};
        if (!Has(name) || unzGetFilePos64(m_zip, &position) != UNZ_OK)
            return "missing " + name;
        return std::to_string(position.pos_in_zip_directory);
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
    bool Stream(const std::string &name, const TChunkFn &take)
    {
        if (!Has(name))
            return false;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            unzOpenCurrentFile(m_zip) != UNZ_OK)
            Damaged(name);
        if (info.uncompressed_size > m_partCap)
            Damaged(name);
        std::string buffer(static_cast<size_t>(std::clamp<uint64_t>(info.uncompressed_size, 1, 1 << 20)), '\0');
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

private:
    std::string_view m_bytes;
    unzFile m_zip = nullptr;
    uint64_t m_partCap = MaxPartSize;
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

pugi::xml_document ParseXml(const std::string &bytes, const std::string &part)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size()))
        Damaged(part);
    return doc;
}

// Attribute by local name, whatever its namespace prefix.
const char *AttributeValue(const pugi::xml_node &node, std::string_view local)
{
    for (const pugi::xml_attribute &a : node.attributes()) {
        std::string_view name = a.name();
        const size_t colon = name.find(':');
        if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == local)
            return a.value();
    }
    return "";
}

std::string_view LocalNodeName(const pugi::xml_node &node)
{
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node Child(const pugi::xml_node &node, std::string_view local)
{
    for (const pugi::xml_node &c : node.children())
        if (LocalNodeName(c) == local)
            return c;
    return {};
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

TWorkbookParts ReadWorkbookParts(TZip &zip)
{
    const std::optional<std::string> workbookXml = zip.Read("xl/workbook.xml");
    if (!workbookXml)
        throw EWorkbookError("The file is a zip container but no Excel workbook.");
    std::map<std::string, std::pair<std::string, std::string>> rels; // id: type, target
    if (const std::optional<std::string> relsXml = zip.Read("xl/_rels/workbook.xml.rels")) {
        const pugi::xml_document doc = ParseXml(*relsXml, "workbook relations");
        for (const pugi::xml_node &r : Child(doc, "Relationships").children())
            rels[AttributeValue(r, "Id")] = {AttributeValue(r, "Type"), AttributeValue(r, "Target")};
    }
    TWorkbookParts parts;
    for (const auto &[id, rel] : rels) {
        if (rel.first.ends_with("/sharedStrings"))
            parts.SharedStrings = PartPath(rel.second);
        else if (rel.first.ends_with("/styles"))
            parts.Styles = PartPath(rel.second);
    }
    const pugi::xml_document doc = ParseXml(*workbookXml, "workbook");
    const pugi::xml_node workbook = Child(doc, "workbook");
    const std::string_view date1904 = AttributeValue(Child(workbook, "workbookPr"), "date1904");
    parts.Date1904 = date1904 == "1" || date1904 == "true";
    for (const pugi::xml_node &sheet : Child(workbook, "sheets").children()) {
        const auto rel = rels.find(AttributeValue(sheet, "id"));
        if (rel == rels.end() || !rel->second.first.ends_with("/worksheet"))
            continue;
        parts.Sheets.push_back({AttributeValue(sheet, "name"), PartPath(rel->second.second)});
    }
    return parts;
}

std::vector<TNumberShape> ReadStyles(TZip &zip, const std::string &part)
{
    std::vector<TNumberShape> shapes;
    const std::optional<std::string> xml = zip.Read(part);
    if (!xml)
        return shapes;
    const pugi::xml_document doc = ParseXml(*xml, "styles");
    const pugi::xml_node styleSheet = Child(doc, "styleSheet");
    std::map<unsigned, TNumberShape> custom;
    for (const pugi::xml_node &f : Child(styleSheet, "numFmts").children())
        custom[static_cast<unsigned>(std::atoi(AttributeValue(f, "numFmtId")))] =
            FormatCodeShape(AttributeValue(f, "formatCode"));
    for (const pugi::xml_node &xf : Child(styleSheet, "cellXfs").children()) {
        const auto id = static_cast<unsigned>(std::atoi(AttributeValue(xf, "numFmtId")));
        const auto found = custom.find(id);
        shapes.push_back(found != custom.end() ? found->second : BuiltinFormatShape(id));
    }
    return shapes;
}

// The texts of the shared strings: each <si> is its <t> or the <t> of its
// rich runs joined; phonetic runs (<rPh>) are left out.
std::vector<std::string> ReadSharedStrings(TZip &zip, const std::string &part)
{
    std::vector<std::string> strings;
    const std::optional<std::string> xml = zip.Read(part);
    if (!xml)
        return strings;
    TXmlScanner scan(*xml);
    std::string current;
    bool inItem = false;
    for (TXmlScanner::TToken t = scan.Next(); t != TXmlScanner::xtEof; t = scan.Next()) {
        if (t == TXmlScanner::xtStart) {
            if (scan.Name() == "si") {
                inItem = !scan.SelfClosing();
                current.clear();
                if (!inItem)
                    strings.emplace_back();
            } else if (scan.Name() == "rPh") {
                scan.SkipElement();
            } else if (scan.Name() == "t" && inItem) {
                current += scan.ElementText();
            }
        } else if (t == TXmlScanner::xtEnd && scan.Name() == "si" && inItem) {
            strings.push_back(std::move(current));
            current.clear();
            inItem = false;
        }
    }
    return strings;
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
    TSheetScanner(TSheet &sheet, const std::vector<std::string> &shared, const std::vector<TNumberShape> &shapes,
                  bool date1904)
        : m_sheet(sheet), m_shared(shared), m_sharedRef(shared.size(), UINT32_MAX), m_shapes(shapes),
          m_date1904(date1904)
    {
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
                } else if (type == "str") {
                    // A formula's text is decoded as every other text.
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
            size_t index = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), index).ec != std::errc() ||
                index >= m_shared.size())
                Damaged("a shared string that is not there");
            if (m_sharedRef[index] == UINT32_MAX)
                m_sharedRef[index] = m_sheet.AddText(m_shared[index]);
            m_sheet.SetTextRef(row, col, m_sharedRef[index]);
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
    const std::vector<std::string> &m_shared;
    std::vector<uint32_t> m_sharedRef;
    const std::vector<TNumberShape> &m_shapes;
    bool m_date1904;
    int32_t m_row = -1, m_col = -1;
};

// What every sheet of a workbook reads with: the texts and number
// shapes the sheets refer to.
struct TXlsxBook {
    std::string Bytes;
    std::unique_ptr<TZip> Zip; // over Bytes
    std::vector<std::string> Shared;
    std::vector<TNumberShape> Shapes;
    bool Date1904 = false;
    TReadProgress Progress;
};

void ReadSheetPart(const TXlsxBook &book, const std::string &path, TSheet &sheet)
{
    TZip &zip = *book.Zip;
    // The sheet is scanned in pieces that end after a row, so that no copy
    // of the whole part is kept; only the bytes new in each piece are
    // searched for the row's end.
    TSheetScanner scanner(sheet, book.Shared, book.Shapes, book.Date1904);
    std::string pending;
    const bool found = zip.Stream(path, [&](std::string_view chunk, uint64_t done, uint64_t size) {
        constexpr std::string_view rowEndTag = "</row>";
        const size_t searchFrom = pending.size() >= rowEndTag.size() ? pending.size() - rowEndTag.size() + 1 : 0;
        pending.append(chunk);
        const size_t found = std::string_view(pending).substr(searchFrom).rfind(rowEndTag);
        if (found == std::string_view::npos)
            return;
        const size_t rowEnd = searchFrom + found + rowEndTag.size();
        scanner.Scan(std::string_view(pending).substr(0, rowEnd));
        pending.erase(0, rowEnd);
        if (book.Progress && size > 0)
            book.Progress(static_cast<int>(100 * std::min(1.0, static_cast<double>(done) / static_cast<double>(size))));
    });
    if (!found)
        Damaged("a sheet is missing");
    scanner.Scan(pending);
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
