// The EMF and WMF writers on a small hand-made picture, read back record
// by record against the published layouts of the two formats.

#include "platform/MetafileWriters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using namespace zav;

namespace {

uint32_t u32(const std::string &b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t u16(const std::string &b, size_t at)
{
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

int16_t i16(const std::string &b, size_t at)
{
    return static_cast<int16_t>(u16(b, at));
}

// A hatched rectangle, turned text, an inverting line, a line far out of
// the 16-bit range and text outside Windows-1252.
TRecordingCanvas samplePicture()
{
    TRecordingCanvas c;
    c.Brush = {clRed, TBrushStyle::bsDiagCross};
    c.Rectangle({10, 10, 50, 40});
    c.Font.orientation = 900;
    c.Brush.style = TBrushStyle::bsClear;
    c.TextOut(100, 100, "Caf\u00e9 \u2603");
    c.Pen.mode = TPenMode::pmNot;
    c.Line({0, 0}, {100000, -100000});
    return c;
}

struct TEmfRecord {
    uint32_t type;
    size_t at;
    uint32_t size;
};

std::vector<TEmfRecord> emfRecords(const std::string &b)
{
    std::vector<TEmfRecord> records;
    for (size_t at = 0; at + 8 <= b.size();) {
        const uint32_t size = u32(b, at + 4);
        records.push_back({u32(b, at), at, size});
        if (size < 8)
            break;
        at += size;
    }
    return records;
}

} // namespace

TEST(MetafileWritersTest, EmfHeaderRecordsAndEnd)
{
    const std::string b = WriteEmf(samplePicture(), 400, 300, clWhite);
    ASSERT_GT(b.size(), 108u);
    EXPECT_EQ(b.substr(40, 4), " EMF");
    EXPECT_EQ(u32(b, 48), b.size()) << "nBytes";
    const auto records = emfRecords(b);
    size_t total = 0;
    for (const auto &r : records)
        total += r.size;
    EXPECT_EQ(total, b.size());
    EXPECT_EQ(u32(b, 52), records.size()) << "nRecords";
    EXPECT_EQ(records.front().type, 1u);
    EXPECT_EQ(records.back().type, 14u) << "EMR_EOF last";
    // Bounds in pixels, frame in 0.01 mm at 96 dpi.
    EXPECT_EQ(u32(b, 16), 399u);
    EXPECT_EQ(u32(b, 20), 299u);
    EXPECT_EQ(u32(b, 32), 10583u - 1);
    const uint32_t chars = u32(b, 60);
    const uint32_t offset = u32(b, 64);
    ASSERT_EQ(chars, 15u);
    EXPECT_EQ(b.substr(offset, 30), std::string("Z\0a\0v\0i\0n\0a\0\0\0Z\0a\0v\0i\0n\0a\0\0\0\0\0", 30));
}

TEST(MetafileWritersTest, EmfKeepsHatchesTurnedFontsTextAndTheInvertingPen)
{
    const std::string b = WriteEmf(samplePicture(), 400, 300, clWhite);
    std::map<uint32_t, std::vector<size_t>> byType;
    for (const auto &r : emfRecords(b))
        byType[r.type].push_back(r.at);
    bool hatched = false;
    for (size_t at : byType[39]) // EMR_CREATEBRUSHINDIRECT
        hatched |= u32(b, at + 12) == 2 && u32(b, at + 16) == clRed && u32(b, at + 20) == 5;
    EXPECT_TRUE(hatched) << "BS_HATCHED, HS_DIAGCROSS";
    ASSERT_EQ(byType[82].size(), 1u); // EMR_EXTCREATEFONTINDIRECTW
    EXPECT_EQ(static_cast<int32_t>(u32(b, byType[82][0] + 20)), 900) << "escapement";
    ASSERT_EQ(byType[84].size(), 1u); // EMR_EXTTEXTOUTW
    const size_t text = byType[84][0];
    EXPECT_EQ(u32(b, text + 36), 100u);
    EXPECT_EQ(u32(b, text + 44), 6u) << "six UTF-16 units";
    EXPECT_EQ(b.substr(text + u32(b, text + 48), 12), std::string("C\0a\0f\0\xE9\0 \0\x03\x26", 12));
    bool inverting = false;
    for (size_t at : byType[20]) // EMR_SETROP2
        inverting |= u32(b, at + 8) == 6;
    EXPECT_TRUE(inverting) << "R2_NOT";
}

TEST(MetafileWritersTest, WmfPlaceableHeaderClampsAndWindows1252)
{
    const std::string b = WriteWmf(samplePicture(), 400, 300, clWhite);
    ASSERT_GT(b.size(), 40u);
    EXPECT_EQ(b.substr(0, 4), "\xD7\xCD\xC6\x9A");
    uint16_t checksum = 0;
    for (size_t at = 0; at < 20; at += 2)
        checksum ^= u16(b, at);
    EXPECT_EQ(u16(b, 20), checksum);
    EXPECT_EQ(u16(b, 14), 96) << "units per inch";
    EXPECT_EQ(i16(b, 10), 400);
    EXPECT_EQ(i16(b, 12), 300);
    const uint32_t mtSize = u32(b, 22 + 6);
    EXPECT_EQ(b.size(), 22 + 2 * size_t{mtSize});
    EXPECT_EQ(b.substr(b.size() - 6), std::string("\x03\0\0\0\0\0", 6));

    bool clamped = false;
    bool text = false;
    for (size_t at = 22 + 18; at + 6 <= b.size();) {
        const uint32_t words = u32(b, at);
        const uint16_t function = u16(b, at + 4);
        if (function == 0x0213) // META_LINETO: y, x
            clamped |= i16(b, at + 6) == -32768 && i16(b, at + 8) == 32767;
        if (function == 0x0A32) // META_EXTTEXTOUT: y, x, count, options, text
            text |= u16(b, at + 10) == 6 && b.substr(at + 14, 6) == "Caf\xE9 ?";
        if (words < 3)
            break;
        at += 2 * size_t{words};
    }
    EXPECT_TRUE(clamped);
    EXPECT_TRUE(text);
}
