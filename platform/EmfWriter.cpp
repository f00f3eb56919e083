// Enhanced metafile records of a recorded picture.

#include "platform/GdiRecordWriter.h"
#include "platform/MetafileWriters.h"

#include "base/Rounding.h"
#include "base/Utf8.h"

namespace zav {

namespace {

// The format's own type numbers, written as the first field of a record; a player picks the
// drawing call by them, so the values are fixed.
enum : uint32_t {
    EmrHeader = 1,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrEof = 14,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetRop2 = 20,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrMoveToEx = 27,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrLineTo = 54,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutW = 84,
};

constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr uint32_t MmText = 1;
constexpr uint32_t GmCompatible = 1;
constexpr int LogFontFaceChars = 32;
// A LOGFONTW followed by the full name, style and script fields that a
// LogFontPanose record carries; left empty.
constexpr size_t LogFontPanoseBytes = 320;
// The reference device: 96 pixels per inch, sizes that convert exactly.
constexpr int32_t DevicePixelsX = 1920;
constexpr int32_t DevicePixelsY = 1440;
// 508 mm are 20 inches and 381 mm are 15, so 1920 / 20 and 1440 / 15 both give 96.
constexpr int32_t DeviceMillimetresX = 508;
constexpr int32_t DeviceMillimetresY = 381;

// Creator, NUL, title, NUL, NUL: 15 UTF-16 units.
const std::u16string Description(u"Zavina\0Zavina\0\0", 15);

// One record under construction: type, size, then the payload in the order of the put calls. The
// size is unknown at the start, so the constructor leaves a zero at bytes 4 to 7 for finish() to
// fill in.
class TRecord {
public:
    explicit TRecord(uint32_t type) { put32(type), put32(0); }

    // Shifts the lowest byte out first, so the file is little-endian on any host: EmfSignature
    // 0x464D4520 becomes the bytes 20 45 4D 46.
    void put32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void putInt(int32_t v) { put32(static_cast<uint32_t>(v)); }
    void put16(uint16_t v)
    {
        m_bytes.push_back(static_cast<char>(v & 0xFF));
        m_bytes.push_back(static_cast<char>(v >> 8));
    }
    void put8(uint8_t v) { m_bytes.push_back(static_cast<char>(v)); }
    void putRect(const TRect &r)
    {
        putInt(r.left);
        putInt(r.top);
        putInt(r.right);
        putInt(r.bottom);
    }
    void putPoint(TPoint p)
    {
        putInt(p.x);
        putInt(p.y);
    }
    void padTo4()
    {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back('\0');
    }
    size_t size() const { return m_bytes.size(); }
    // Pads before measuring, because the size field must count the padding and be a multiple of 4:
    // 86 bytes of content become a record of 88. The buffer is moved out, so a record is finished
    // once and not used afterwards.
    std::string finish()
    {
        padTo4();
        const auto n = static_cast<uint32_t>(m_bytes.size());
        for (int i = 0; i < 4; ++i)
            m_bytes[static_cast<size_t>(4 + i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return std::move(m_bytes);
    }

private:
    std::string m_bytes;
};

std::u16string toUtf16(const std::string &text)
{
    std::u16string result;
    for (char32_t c : Utf8ToU32(text)) {
        // Characters beyond the 16-bit range become a surrogate pair: U+1F600 less 0x10000 is
        // 0xF600, which gives 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(c));
        }
    }
    return result;
}

// The smallest rectangle holding the points, with right and bottom on the outermost points rather
// than past them: (3,5) and (1,9) give 1, 5, 3, 9. No points give all zeros.
TRect boundsOf(const std::vector<TPoint> &points)
{
    TRect r{points.empty() ? 0 : points[0].x, points.empty() ? 0 : points[0].y, 0, 0};
    r.right = r.left;
    r.bottom = r.top;
    for (TPoint p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

// Turns the drawing calls of the base class into records appended to one string. The header has to
// come first but states totals known only at the end, so Begin reserves its place and End replaces
// it.
class TEmfWriter : public TGdiRecordWriter {
public:
    // EMF object handle 0 stands for the metafile itself.
    TEmfWriter() : TGdiRecordWriter(1) {}

    // Complete only after WritePicture has returned; until then the string starts with the
    // placeholder header.
    std::string Bytes() const { return m_bytes; }

protected:
    void Begin(int width, int height) override
    {
        m_width = width;
        m_height = height;
        add(TRecord(EmrHeader).finish()); // rewritten by End
        // In this mode one logical unit is one pixel and y grows downwards, so canvas coordinates
        // are written unconverted.
        TRecord mapMode(EmrSetMapMode);
        mapMode.put32(MmText);
        add(mapMode.finish());
    }

    void End() override
    {
        TRecord eof(EmrEof);
        eof.put32(0);  // no palette
        eof.put32(16); // where it would start
        eof.put32(20); // this record's size
        add(eof.finish());
        // Cuts off the placeholder and builds the real header from the length of what follows.
        // This comes after the end record is added, so that its bytes and its count are included;
        // the placeholder was already counted as the header, so the count stays right.
        const std::string rest = m_bytes.substr(m_headerSize);
        m_bytes = header(rest.size()) + rest;
    }

    void CreatePen(int handle, const TPen &pen) override
    {
        TRecord r(EmrCreatePen);
        r.put32(static_cast<uint32_t>(handle));
        r.put32(gdi::PenStyle(pen.style));
        r.putInt(pen.width);
        // The width is stored as a point, of which GDI uses only x.
        r.putInt(0);
        r.put32(pen.color);
        add(r.finish());
    }

    void CreateBrush(int handle, const TBrush &brush) override
    {
        TRecord r(EmrCreateBrushIndirect);
        r.put32(static_cast<uint32_t>(handle));
        r.put32(gdi::BrushStyle(brush.style));
        r.put32(brush.color);
        r.put32(gdi::HatchStyle(brush.style));
        add(r.finish());
    }

    void CreateFont(int handle, const TFont &font) override
    {
        TRecord r(EmrExtCreateFontIndirectW);
        r.put32(static_cast<uint32_t>(handle));
        const size_t logFontStart = r.size();
        // A negative height asks GDI for the character height without internal leading; a positive
        // one would mean the whole cell. 8 points at 96 pixels per inch are 10.67, written as -11.
        // The zero width after it lets the font's own proportions decide.
        r.putInt(-font.pixelHeight());
        r.putInt(0);
        r.putInt(font.orientation); // escapement
        // Compatible graphics mode expects escapement and orientation to be equal, so the one
        // canvas angle fills both.
        r.putInt(font.orientation);
        r.putInt(gdi::FontWeight(font));
        r.put8((font.style & fsItalic) ? 1 : 0);
        r.put8((font.style & fsUnderline) ? 1 : 0);
        r.put8((font.style & fsStrikeOut) ? 1 : 0);
        r.put8(1); // DEFAULT_CHARSET
        r.put8(0);
        r.put8(0);
        r.put8(3); // NONANTIALIASED_QUALITY, as the raster export draws
        r.put8(0);
        // The face name field has a fixed length: at most 31 units of the name are kept, so that
        // at least one NUL ends it.
        std::u16string face = toUtf16(font.name).substr(0, LogFontFaceChars - 1);
        face.resize(LogFontFaceChars, u'\0');
        for (char16_t c : face)
            r.put16(c);
        // The fields so far take 92 bytes (five of 4 bytes, eight single bytes, 32 units of 2
        // bytes), so 228 zeros follow.
        while (r.size() - logFontStart < LogFontPanoseBytes)
            r.put8(0);
        add(r.finish());
    }

    void SelectObject(int handle) override { addValue(EmrSelectObject, static_cast<uint32_t>(handle)); }
    void DeleteObject(int handle) override { addValue(EmrDeleteObject, static_cast<uint32_t>(handle)); }
    void SetBkMode(uint32_t mode) override { addValue(EmrSetBkMode, mode); }
    void SetBkColor(TColor color) override { addValue(EmrSetBkColor, color); }
    void SetTextColor(TColor color) override { addValue(EmrSetTextColor, color); }
    void SetTextAlign(uint32_t align) override { addValue(EmrSetTextAlign, align); }
    void SetRop2(uint32_t rop) override { addValue(EmrSetRop2, rop); }
    void SetPolyFillMode(uint32_t mode) override { addValue(EmrSetPolyFillMode, mode); }

    void MoveTo(TPoint p) override { addPoint(EmrMoveToEx, p); }
    void LineTo(TPoint p) override { addPoint(EmrLineTo, p); }
    void Rectangle(const TRect &r) override { addRect(EmrRectangle, r); }
    void Ellipse(const TRect &r) override { addRect(EmrEllipse, r); }

    void RoundRect(const TRect &rect, TSize corner) override
    {
        TRecord r(EmrRoundRect);
        r.putRect(rect);
        // GDI takes these as width and height of the whole corner ellipse, not as its radii.
        r.putInt(corner.cx);
        r.putInt(corner.cy);
        add(r.finish());
    }

    void Polygon(const std::vector<TPoint> &points) override { addPoly(EmrPolygon, points); }
    void Polyline(const std::vector<TPoint> &points) override { addPoly(EmrPolyline, points); }

    void TextOut(TPoint p, const std::string &text) override
    {
        const std::u16string units = toUtf16(text);
        // The string starts right behind the fixed fields, counted from the start of the record: 8
        // bytes of type and size and 68 of the fields below. A field added or removed here must
        // change this number.
        constexpr uint32_t StringOffset = 76;
        TRecord r(EmrExtTextOutW);
        r.putRect({0, 0, -1, -1}); // bounds: not computed
        r.put32(GmCompatible);
        r.put32(0); // x and y scales, unused in compatible mode
        r.put32(0);
        r.putPoint(p);
        // Counts UTF-16 units, not characters or UTF-8 bytes; a surrogate pair counts as two. The
        // padding added by finish() is not included.
        r.put32(static_cast<uint32_t>(units.size()));
        r.put32(StringOffset);
        r.put32(0); // options
        r.putRect({0, 0, -1, -1});
        r.put32(0); // no spacing array
        for (char16_t c : units)
            r.put16(c);
        add(r.finish());
    }

private:
    // Every record passes through here, the header first: the length of the first one is what End
    // later cuts off, so nothing may be added before Begin has written the placeholder.
    void add(const std::string &record)
    {
        if (m_records == 0)
            m_headerSize = record.size();
        m_bytes += record;
        ++m_records;
    }

    void addValue(uint32_t type, uint32_t value)
    {
        TRecord r(type);
        r.put32(value);
        add(r.finish());
    }

    void addPoint(uint32_t type, TPoint p)
    {
        TRecord r(type);
        r.putPoint(p);
        add(r.finish());
    }

    void addRect(uint32_t type, const TRect &rect)
    {
        TRecord r(type);
        r.putRect(rect);
        add(r.finish());
    }

    // Both polygon records share this layout: 28 bytes up to the point count, then 8 for each
    // point, so a triangle takes 52.
    void addPoly(uint32_t type, const std::vector<TPoint> &points)
    {
        TRecord r(type);
        r.putRect(boundsOf(points));
        r.put32(static_cast<uint32_t>(points.size()));
        for (TPoint p : points)
            r.putPoint(p);
        add(r.finish());
    }

    std::string header(size_t restSize) const
    {
        TRecord r(EmrHeader);
        // Bounds in pixels with the last pixel included: a width of 640 gives a right edge of 639.
        r.putRect({0, 0, m_width - 1, m_height - 1});
        // The same area in hundredths of a millimetre, 2540 to the inch: 960 pixels are 10 inches,
        // 25400 units, so the right edge is 25399.
        r.putRect({0, 0, Round(m_width * 2540.0 / 96) - 1, Round(m_height * 2540.0 / 96) - 1});
        r.put32(EmfSignature);
        r.put32(0x10000);
        const size_t descriptionOffset = 108;
        // The header's own size has to be known before it is finished, so the rounding of finish()
        // is repeated here: 108 + 15 * 2 = 138 becomes 140. The fields written in this method must
        // add up to 108 bytes for the description to lie at its offset.
        const size_t headerBytes = (descriptionOffset + Description.size() * 2 + 3) & ~size_t{3};
        r.put32(static_cast<uint32_t>(headerBytes + restSize));
        r.put32(static_cast<uint32_t>(m_records));
        r.put16(static_cast<uint16_t>(HandleCount()));
        r.put16(0);
        r.put32(static_cast<uint32_t>(Description.size()));
        r.put32(static_cast<uint32_t>(descriptionOffset));
        r.put32(0); // palette entries
        r.putInt(DevicePixelsX);
        r.putInt(DevicePixelsY);
        r.putInt(DeviceMillimetresX);
        r.putInt(DeviceMillimetresY);
        r.put32(0); // no pixel format
        r.put32(0);
        r.put32(0); // not OpenGL
        // The device size once more, in micrometres.
        r.putInt(DeviceMillimetresX * 1000);
        r.putInt(DeviceMillimetresY * 1000);
        for (char16_t c : Description)
            r.put16(c);
        return r.finish();
    }

    std::string m_bytes;
    size_t m_headerSize = 0;
    size_t m_records = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

// Uses a new writer for each picture, since the bytes, the record count and the selected objects
// build up in it.
std::string WriteEmf(const TRecordingCanvas &picture, int width, int height, TColor background)
{
    TEmfWriter writer;
    writer.WritePicture(picture, width, height, background);
    return writer.Bytes();
}

} // namespace zav
