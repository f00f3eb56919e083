// Placeable Windows metafile records of a recorded picture.

#include "platform/GdiRecordWriter.h"
#include "platform/MetafileWriters.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zav {

namespace {

enum : uint16_t {
    MetaEof = 0x0000,
    MetaSetBkMode = 0x0102,
    MetaSetRop2 = 0x0104,
    MetaSetPolyFillMode = 0x0106,
    MetaSetTextAlign = 0x012E,
    MetaSelectObject = 0x012D,
    MetaDeleteObject = 0x01F0,
    MetaSetBkColor = 0x0201,
    MetaSetTextColor = 0x0209,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaLineTo = 0x0213,
    MetaMoveTo = 0x0214,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaEllipse = 0x0418,
    MetaRectangle = 0x041B,
    MetaRoundRect = 0x061C,
    MetaExtTextOut = 0x0A32,
};

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// Tells readers the physical size: a width of 960 units means 10 inches.
constexpr uint16_t UnitsPerInch = 96;
// Counted in 16-bit words, as sizes in this format are, so the header takes 18 bytes.
constexpr size_t MetaHeaderWords = 9;
constexpr size_t FaceNameBytes = 32;
// A record's point count and a polygon's points must fit the 16-bit count.
constexpr size_t MaxPolyPoints = std::numeric_limits<int16_t>::max();

// Values out of range stick to the nearest limit instead of wrapping: 40000 becomes 32767, not a
// negative number.
int16_t clamp16(int v)
{
    return static_cast<int16_t>(std::clamp(v, int{std::numeric_limits<int16_t>::min()},
                                           int{std::numeric_limits<int16_t>::max()}));
}

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
void put16(std::string &out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string &out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// Builds one record: parameters are chained in file order, and finish puts the size and function
// number in front. The parameters must fill whole words, because the size is given in words.
class TRecord {
public:
    explicit TRecord(uint16_t function) : m_function(function) {}

    TRecord &word(uint16_t v)
    {
        put16(m_params, v);
        return *this;
    }
    // The cast keeps the two's complement bits, so -1 is stored as FFFF.
    TRecord &coord(int v) { return word(static_cast<uint16_t>(clamp16(v))); }
    TRecord &color(TColor c)
    {
        put32(m_params, c);
        return *this;
    }
    TRecord &bytes(const std::string &b)
    {
        m_params += b;
        // An odd length gets one zero byte, so the next field or record starts on a word boundary.
        if (m_params.size() % 2 != 0)
            m_params.push_back('\0');
        return *this;
    }
    std::string finish() const
    {
        std::string out;
        // The 3 covers the size field itself (two words) and the function number. A text colour
        // record has two parameter words and so a size of 5.
        put32(out, static_cast<uint32_t>(3 + m_params.size() / 2));
        put16(out, m_function);
        return out + m_params;
    }

private:
    uint16_t m_function;
    std::string m_params;
};

// The base class plays the picture through the overrides below, and each appends records to
// m_bytes. Begin comes first and End last, since End puts the headers in front.
class TWmfWriter : public TGdiRecordWriter {
public:
    // WMF objects take the lowest free slot of the table from 0 on.
    TWmfWriter() : TGdiRecordWriter(0) {}

    std::string Bytes() const { return m_bytes; }

protected:
    void Begin(int width, int height) override
    {
        m_width = width;
        m_height = height;
        add(TRecord(MetaSetWindowOrg).word(0).word(0).finish());
        // Parameters are stored in reverse of the GDI call, so height precedes width, just as y
        // precedes x in the move and line records.
        add(TRecord(MetaSetWindowExt).coord(height).coord(width).finish());
    }

    void End() override
    {
        add(TRecord(MetaEof).finish());
        // The headers can only be made now, as they hold the total length and the largest record.
        // Both are built while m_bytes still contains nothing but records, the end record
        // included.
        m_bytes = placeableHeader() + metaHeader() + m_bytes;
    }

    // The handle is not written, because a create record names no slot: the reader gives the
    // object the lowest free one. The numbering in the base class must follow the same rule, or
    // later select records would pick wrong objects.
    void CreatePen(int, const TPen &pen) override
    {
        add(TRecord(MetaCreatePenIndirect)
                .word(static_cast<uint16_t>(gdi::PenStyle(pen.style)))
                .coord(pen.width)
                .word(0)
                .color(pen.color)
                .finish());
    }

    void CreateBrush(int, const TBrush &brush) override
    {
        add(TRecord(MetaCreateBrushIndirect)
                .word(static_cast<uint16_t>(gdi::BrushStyle(brush.style)))
                .color(brush.color)
                .word(static_cast<uint16_t>(gdi::HatchStyle(brush.style)))
                .finish());
    }

    void CreateFont(int, const TFont &font) override
    {
        // Eight single-byte font fields, which must stay in this order and number, followed by the
        // fixed-length face name.
        std::string fields;
        fields.push_back((font.style & fsItalic) ? 1 : 0);
        fields.push_back((font.style & fsUnderline) ? 1 : 0);
        fields.push_back((font.style & fsStrikeOut) ? 1 : 0);
        fields.push_back(0); // ANSI_CHARSET: the text is Windows-1252
        fields.push_back(0);
        fields.push_back(0);
        fields.push_back(3); // NONANTIALIASED_QUALITY
        fields.push_back(0);
        // Windows-1252 has one byte per character, so the cut splits none, and 31 bytes leave room
        // for the closing zero.
        std::string face = Utf8ToWindows1252(font.name).substr(0, FaceNameBytes - 1);
        face.resize(FaceNameBytes, '\0');
        add(TRecord(MetaCreateFontIndirect)
                .coord(-font.pixelHeight())
                .word(0)
                .coord(font.orientation)
                .coord(font.orientation)
                .word(gdi::FontWeight(font))
                .bytes(fields + face)
                .finish());
    }

    void SelectObject(int handle) override { addWord(MetaSelectObject, static_cast<uint16_t>(handle)); }
    void DeleteObject(int handle) override { addWord(MetaDeleteObject, static_cast<uint16_t>(handle)); }
    void SetBkMode(uint32_t mode) override { addWord(MetaSetBkMode, static_cast<uint16_t>(mode)); }
    void SetBkColor(TColor color) override { add(TRecord(MetaSetBkColor).color(color).finish()); }
    void SetTextColor(TColor color) override { add(TRecord(MetaSetTextColor).color(color).finish()); }
    void SetTextAlign(uint32_t align) override { addWord(MetaSetTextAlign, static_cast<uint16_t>(align)); }
    void SetRop2(uint32_t rop) override { addWord(MetaSetRop2, static_cast<uint16_t>(rop)); }
    void SetPolyFillMode(uint32_t mode) override { addWord(MetaSetPolyFillMode, static_cast<uint16_t>(mode)); }

    void MoveTo(TPoint p) override { add(TRecord(MetaMoveTo).coord(p.y).coord(p.x).finish()); }
    void LineTo(TPoint p) override { add(TRecord(MetaLineTo).coord(p.y).coord(p.x).finish()); }
    void Rectangle(const TRect &r) override { addRect(MetaRectangle, r); }
    void Ellipse(const TRect &r) override { addRect(MetaEllipse, r); }

    // The corner size goes first, height before width, then the rectangle from bottom to left.
    void RoundRect(const TRect &r, TSize corner) override
    {
        add(TRecord(MetaRoundRect)
                .coord(corner.cy)
                .coord(corner.cx)
                .coord(r.bottom)
                .coord(r.right)
                .coord(r.top)
                .coord(r.left)
                .finish());
    }

    void Polygon(const std::vector<TPoint> &points) override { addPoly(MetaPolygon, points); }
    void Polyline(const std::vector<TPoint> &points) override { addPoly(MetaPolyline, points); }

    void TextOut(TPoint p, const std::string &text) override
    {
        // Cut so that the length fits a signed 16-bit count.
        const std::string ansi = Utf8ToWindows1252(text).substr(0, MaxPolyPoints);
        add(TRecord(MetaExtTextOut)
                .coord(p.y)
                .coord(p.x)
                .word(static_cast<uint16_t>(ansi.size()))
                .word(0) // options: no clipping rectangle
                .bytes(ansi)
                .finish());
    }

private:
    // Every record must pass through here, because the header's largest record size is gathered on
    // the way.
    void add(const std::string &record)
    {
        m_maxRecordWords = std::max(m_maxRecordWords, record.size() / 2);
        m_bytes += record;
    }

    void addWord(uint16_t function, uint16_t value) { add(TRecord(function).word(value).finish()); }

    void addRect(uint16_t function, const TRect &r)
    {
        add(TRecord(function).coord(r.bottom).coord(r.right).coord(r.top).coord(r.left).finish());
    }

    // Unlike in the move and line records, x comes before y here. A triangle takes one count word
    // and six coordinates, giving a record of 10 words. Points beyond the limit are dropped.
    void addPoly(uint16_t function, const std::vector<TPoint> &points)
    {
        const size_t count = std::min(points.size(), MaxPolyPoints);
        TRecord r(function);
        r.word(static_cast<uint16_t>(count));
        for (size_t i = 0; i < count; ++i)
            r.coord(points[i].x).coord(points[i].y);
        add(r.finish());
    }

    std::string placeableHeader() const
    {
        std::string h;
        put32(h, PlaceableKey);
        put16(h, 0); // no handle
        // Left and top of the bounding box are zero, matching the window origin set in Begin;
        // right and bottom follow.
        put16(h, 0);
        put16(h, 0);
        put16(h, static_cast<uint16_t>(clamp16(m_width)));
        put16(h, static_cast<uint16_t>(clamp16(m_height)));
        put16(h, UnitsPerInch);
        put32(h, 0);
        // The checksum is the XOR of the ten words before it, so it has to be computed after all
        // other fields are in place. The bytes go through uint8_t, since a negative char would
        // spread its sign into the high byte.
        uint16_t checksum = 0;
        for (size_t i = 0; i < h.size(); i += 2)
            checksum ^= static_cast<uint16_t>(static_cast<uint8_t>(h[i]) | (static_cast<uint8_t>(h[i + 1]) << 8));
        put16(h, checksum);
        return h;
    }

    std::string metaHeader() const
    {
        std::string h;
        put16(h, 1); // in memory
        put16(h, MetaHeaderWords);
        put16(h, 0x0300);
        // The length counts this header and the records in words, but not the placeable header in
        // front.
        put32(h, static_cast<uint32_t>(MetaHeaderWords + m_bytes.size() / 2));
        // Readers size their object table from this number, so it must cover the highest slot in
        // use.
        put16(h, static_cast<uint16_t>(HandleCount()));
        put32(h, static_cast<uint32_t>(m_maxRecordWords));
        put16(h, 0);
        return h;
    }

    std::string m_bytes;
    // In words, the end record included.
    size_t m_maxRecordWords = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

// WritePicture drives the whole sequence, so the bytes are complete once it returns.
std::string WriteWmf(const TRecordingCanvas &picture, int width, int height, TColor background)
{
    TWmfWriter writer;
    writer.WritePicture(picture, width, height, background);
    return writer.Bytes();
}

} // namespace zav
