/*
 * Checks how a window placement is saved as text in the settings and as binary in a stream, and
 * how damaged data is treated. The strict text reader raises on bad fields, while loading from the
 * settings turns the same damage into a placement that reports itself as not stored. Null targets
 * and sources are accepted throughout and simply do nothing or give an empty placement.
 */
#include "base/Exceptions.h"
#include "foundation/PlxIniFile.h"
#include "foundation/Stream.h"
#include "foundation/WindowPlacement.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;

namespace {

// The values differ except for the two -1 fields, so nearly any mix-up of fields would show. The
// rectangle is 1280 by 800, a real size that passes the checks on loading.
TWindowPlacement samplePlacement()
{
    TWindowPlacement p;
    p.Length = 44;
    p.Flags = 2;
    p.ShowCmd = swShowMaximized;
    p.MinX = -1;
    p.MinY = -1;
    p.MaxX = -8;
    p.MaxY = -30;
    p.Left = 100;
    p.Top = 50;
    p.Right = 1380;
    p.Bottom = 850;
    return p;
}

class WindowPlacementTest : public ::testing::Test {
protected:
    zavtest::TempDir dir;
    TPlxIniFile settings{AppSettingsKey, TPlxIniFile::RegistryMode, dir.file("settings.ini")};
};

} // namespace

TEST_F(WindowPlacementTest, TextFormRoundTripsElevenIntegers)
{
    SavePlacementToIni(samplePlacement(), &settings, "WindowsInfo", "TZavFrame");
    EXPECT_EQ(settings.ReadString("WindowsInfo", "TZavFrame", ""), "44,2,3,-1,-1,-8,-30,100,50,1380,850");
    EXPECT_EQ(LoadPlacementFromIni(settings, "WindowsInfo", "TZavFrame"), samplePlacement());

    // The stored length field is not trusted; the result always says 44.
    settings.WriteString("WindowsInfo", "Other", "0,0,1,0,0,0,0,10,20,300,400");
    const TWindowPlacement p = LoadPlacementFromIni(settings, "WindowsInfo", "Other");
    EXPECT_EQ(p.Length, 44);
    EXPECT_EQ(p.Right, 300);

    SavePlacementToIni(samplePlacement(), nullptr, "WindowsInfo", "Nothing");
    EXPECT_FALSE(settings.ValueExists("WindowsInfo", "Nothing"));
}

TEST_F(WindowPlacementTest, StrictTextReaderRaisesOnMissingOrBadFields)
{
    // Empty text means nothing was saved and is no error, unlike the ten fields and the "5x"
    // below.
    EXPECT_FALSE(PlacementFromText("").IsStored());
    EXPECT_THROW(PlacementFromText("44,2,3,-1,-1,-8,-30,100,50,1380"), EConvertError);
    EXPECT_THROW(PlacementFromText("44,2,3,-1,-1,-8,-30,100,5x,1380,850"), EConvertError);
}

TEST_F(WindowPlacementTest, DamagedStoredPlacementCountsAsNone)
{
    const char *damaged[] = {
        "44,2,3,-1,-1,-8,-30,100,50,1380",      // a field short
        "44,2,3,-1,-1,-8,-30,100,50,1380,abc",  // not a number
        "garbage",                              //
        "44,0,1,0,0,0,0,500,50,100,850",        // right left of left
        "44,0,1,0,0,0,0,100,850,1380,850",      // no height
        "44,0,99,0,0,0,0,100,50,1380,850",      // unknown show command
        "44,-5,1,0,0,0,0,100,50,1380,850",      // negative flags
    };
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        // Each text replaces the one before it under the same key, so every round loads only its
        // own damage.
        settings.WriteString("WindowsInfo", "TDataEditor", text);
        EXPECT_FALSE(LoadPlacementFromIni(settings, "WindowsInfo", "TDataEditor").IsStored());
    }
    EXPECT_FALSE(LoadPlacementFromIni(settings, "WindowsInfo", "Absent").IsStored());
}

TEST_F(WindowPlacementTest, StreamFormIsTenLittleEndianInt32)
{
    TMemoryStream stream;
    WritePlacementToStream(samplePlacement(), &stream);
    const std::string &bytes = stream.Bytes();
    // Ten fields of 4 bytes. The length field, which the text form has as its eleventh, is left
    // out, so the bytes begin with the flags, 2, and the show command, 3.
    ASSERT_EQ(bytes.size(), 40u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x02\0\0\0\x03\0\0\0", 8));
    // Offset 36 is the tenth and last field, Bottom: 0x352 is 3 * 256 + 82 = 850.
    EXPECT_EQ(bytes.substr(36, 4), std::string("\x52\x03\0\0", 4)); // 850

    stream.SetPosition(0);
    EXPECT_EQ(ReadPlacementFromStream(&stream), samplePlacement());

    WritePlacementToStream(samplePlacement(), nullptr);
    const TWindowPlacement none = ReadPlacementFromStream(nullptr);
    EXPECT_EQ(none, TWindowPlacement{});

    // All 40 bytes are present, so reading succeeds and only the check of the rectangle rejects
    // it. One byte fewer, as below, is a read error instead.
    TMemoryStream damaged(std::string(40, '\0')); // an empty rectangle
    EXPECT_FALSE(ReadPlacementFromStream(&damaged).IsStored());
    TMemoryStream shortStream(bytes.substr(0, 39));
    EXPECT_THROW(ReadPlacementFromStream(&shortStream), EReadError);
}
