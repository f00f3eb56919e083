#include "foundation/GraphConsts.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(GraphConsts, NameTables)
{
    EXPECT_STREQ(BoxStyleNames[plxboxRDropShadow], "Rounded Drop Shadow");
    EXPECT_STREQ(PositionNames[6], "Top Left");
    EXPECT_STREQ(SymbolNames[11], "Arrowhead");
    EXPECT_EQ(ImageFileExtIndex(".emf"), 0);
    EXPECT_EQ(ImageFileExtIndex(".GIF"), 5);
    EXPECT_EQ(ImageFileExtIndex(".svg"), -1);
}

TEST(GraphConsts, ArrayStreamForms)
{
    TMemoryStream s;
    WriteDoubleArray(s, {1.5});
    WriteIntArray(s, {7, -1});
    Write2dDoubleArray(s, {{1, 2, 3}, {4, 5, 6}});
    Write2dDoubleArray(s, {});
    const std::string d15("\0\0\0\0\0\0\xF8\x3F", 8);
    EXPECT_EQ(s.Bytes().substr(0, 12), std::string("\x01\0\0\0", 4) + d15);
    EXPECT_EQ(s.Bytes().substr(12, 12), std::string("\x02\0\0\0\x07\0\0\0\xFF\xFF\xFF\xFF", 12));
    EXPECT_EQ(s.Bytes().substr(24, 8), std::string("\x02\0\0\0\x03\0\0\0", 8));
    EXPECT_EQ(s.Bytes().size(), 24u + 8 + 48 + 8);
    EXPECT_EQ(s.Bytes().substr(80), std::string(8, '\0'));

    s.SetPosition(0);
    TPlxDynArrayDouble doubles{9, 9};
    TPlxDynArrayInt ints;
    TPlx2dDynArrayDouble grid;
    ReadDoubleArray(s, doubles);
    ReadIntArray(s, ints);
    Read2dDoubleArray(s, grid);
    EXPECT_EQ(doubles, TPlxDynArrayDouble{1.5});
    EXPECT_EQ(ints, (TPlxDynArrayInt{7, -1}));
    EXPECT_EQ(grid, (TPlx2dDynArrayDouble{{1, 2, 3}, {4, 5, 6}}));
    Read2dDoubleArray(s, grid);
    EXPECT_TRUE(grid.empty());
}

// Only rectangular arrays are written; a ragged one would not read back.
TEST(GraphConsts, RaggedOrDamagedArraysAreRefused)
{
    TMemoryStream s;
    EXPECT_THROW(Write2dDoubleArray(s, {{1, 2}, {3}}), ERangeError);
    EXPECT_EQ(s.Size(), 0);

    TMemoryStream huge(std::string("\xFF\xFF\x00\x00\xFF\xFF\x00\x00", 8));
    TPlx2dDynArrayDouble grid;
    EXPECT_THROW(Read2dDoubleArray(huge, grid), EReadError);
    // Row and column counts whose byte product overflows 64 bits.
    TMemoryStream overflowing(std::string("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
    EXPECT_THROW(Read2dDoubleArray(overflowing, grid), EReadError);
    // No rows but a damaged length: an empty array, nothing allocated.
    TMemoryStream noRows(std::string("\x00\x00\x00\x00\xFF\xFF\xFF\x7F", 8));
    grid = {{1}};
    Read2dDoubleArray(noRows, grid);
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(noRows.Remaining(), 0);
    // Nor does a damaged row count without columns allocate its rows.
    TMemoryStream noColumns(std::string("\xFF\xFF\xFF\x7F\x00\x00\x00\x00", 8));
    grid = {{1}};
    Read2dDoubleArray(noColumns, grid);
    EXPECT_TRUE(grid.empty());
    EXPECT_EQ(noColumns.Remaining(), 0);
    TMemoryStream negative(std::string("\xFF\xFF\xFF\xFF", 4));
    TPlxDynArrayDouble doubles;
    EXPECT_THROW(ReadDoubleArray(negative, doubles), EReadError);
}

TEST(GraphConsts, PolarToScreen)
{
    EXPECT_EQ(PolarToXY(90, 10), (TPoint{10, 0}));
    EXPECT_EQ(PolarToXY(0, 10), (TPoint{0, 10}));
    EXPECT_EQ(PolarToXY(180, 10), (TPoint{0, -10}));
    EXPECT_EQ(PolarToXY(225, 100), (TPoint{-71, -71}));
    EXPECT_THROW(PolarX(90, 1e12), ERangeError);
}

TEST(GraphConsts, NiceClassIntervals)
{
    TNiceClasses c = NiceClassIntervals(11, 1, 0, 95);
    EXPECT_EQ(c.Fault, 0);
    EXPECT_EQ(c.Classes, 11);
    EXPECT_EQ(c.Width, 10);
    EXPECT_EQ(c.Start, 0);
    EXPECT_EQ(c.Exponent, -1);

    c = NiceClassIntervals(11, 1, 5, 5);
    EXPECT_EQ(c.Fault, -1);
    EXPECT_EQ(c.Start, 0); // the range became 0..5
    EXPECT_GT(c.Start + c.Width * 11, 5);

    // Start steps below a negative minimum that is not on a boundary.
    c = NiceClassIntervals(21, 2, -3.3, 7.9);
    EXPECT_EQ(c.Fault, 0);
    EXPECT_LE(c.Start, -3.3);
    EXPECT_GT(c.Start + c.Width * 10.5, 7.9);

    EXPECT_EQ(NiceClassIntervals(1, 1, 0, 1).Fault, 2 + 4);
    EXPECT_EQ(NiceClassIntervals(10, 10, 1, 0).Fault, 1 + 4);
    EXPECT_EQ(NiceClassIntervals(20001, 0, 0, 1).Fault, 2 + 4);
    // A range that overflows a double is refused rather than scaled forever.
    EXPECT_EQ(NiceClassIntervals(11, 1, -1e308, 1e308).Fault, 1);
    // So is one whose class width lies below the normal doubles, which
    // would never scale up to 10..100 or come out as a width of zero.
    EXPECT_EQ(NiceClassIntervals(11, 1, 0, 5e-324).Fault, 1);
    EXPECT_EQ(NiceClassIntervals(11, 1, 0, 1e-310).Fault, 1);
    // Tiny but normal ranges still get classes.
    c = NiceClassIntervals(11, 1, 0, 95e-300);
    EXPECT_EQ(c.Fault, 0);
    EXPECT_DOUBLE_EQ(c.Width, 10e-300);
    EXPECT_EQ(c.Exponent, 299);
}
