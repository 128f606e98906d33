// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The sheets as files: the bitmap file header, the packed DIB's header and
// byte count, the shared colour table and the range of the pixel values.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using namespace testsupport;

// Checks three sheets byte by byte against a table of expected sizes, then checks the colour table
// they share. The SheetFormat tests run once per SheetCase, and the fixture loads the sheet that
// the case names. The SheetPalette tests read the table from SPPAT_R0 alone; their results hold
// for the other sheets because ColourTableEqualsSheetZerosEntryForEntry ties those tables to it.
// Size or completeness is asserted before bytes, table entries or pixels are read.
struct SheetCase {
    const char* name;
    int height;
    int frames;
    std::size_t dibBytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the sheet's name in messages
// instead of a raw byte dump of the struct.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

// Each row must agree with itself: the height is 64 times the frame count, and dibBytes is 40 for
// the header, 1024 for the colour table and 64 per pixel row. For SPPAT_R1 that is 6 * 64 = 384
// rows and 1064 + 384 * 64 = 25640 bytes.
const SheetCase SheetCount[] = {
    {"SPPAT_R0", 2048, 32, 132136},
    {"SPPAT_R1", 384, 6, 25640},
    {"SPPAT_R2", 640, 10, 42024},
};

class SheetFormat : public ::testing::TestWithParam<SheetCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // this initialiser.
    SheetFile sheet{GetParam().name};
};

TEST_P(SheetFormat, FileHeaderFramesThePackedDib)
{
    const auto& b = sheet.Bytes();
    ASSERT_EQ(b.size(), FileHeaderSize + GetParam().dibBytes);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32At(b, 2), b.size());
    EXPECT_EQ(U16At(b, 6), 0u);
    EXPECT_EQ(U16At(b, 8), 0u);
    EXPECT_EQ(U32At(b, 10), FileHeaderSize + PixelOffsetInDib);
}

TEST_P(SheetFormat, InfoHeaderHasTheSheetValues)
{
    ASSERT_TRUE(sheet.Complete());
    EXPECT_EQ(sheet.DibU32(0), 40u);
    EXPECT_EQ(sheet.DibU32(4), 64u);
    // A positive height means that the rows are stored bottom up.
    EXPECT_EQ(sheet.DibU32(8), std::uint32_t(GetParam().height));
    EXPECT_EQ(sheet.DibU16(12), 1u);
    EXPECT_EQ(sheet.DibU16(14), 8u);
    EXPECT_EQ(sheet.DibU32(16), 0u);
    EXPECT_EQ(sheet.DibU32(20), 0u);
    EXPECT_EQ(sheet.DibU32(24), 0u);
    EXPECT_EQ(sheet.DibU32(28), 0u);
    // Zero colours used stands for the full 256 entries at 8 bits per pixel.
    EXPECT_EQ(sheet.DibU32(32), 0u);
    EXPECT_EQ(sheet.DibU32(36), 0u);
    EXPECT_EQ(sheet.FrameCount(), GetParam().frames);
}

TEST_P(SheetFormat, ColourTableEqualsSheetZerosEntryForEntry)
{
    const SheetFile first("SPPAT_R0");
    // Without the size check, two empty tables would compare equal and pass.
    ASSERT_EQ(sheet.ColourTable().size(), 1024u);
    EXPECT_EQ(sheet.ColourTable(), first.ColourTable());
}

TEST_P(SheetFormat, EveryPixelIsTheKeyOrAYellow)
{
    ASSERT_TRUE(sheet.Complete());
    for (int k = 0; k < sheet.FrameCount(); ++k)
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column) {
                const int p = sheet.Pixel(k, column, row);
                // ASSERT rather than EXPECT stops at the first wrong pixel, since a bad sheet
                // could otherwise print thousands of messages.
                ASSERT_TRUE(p == KeyIndex || (p >= 11 && p <= 117))
                    << "frame " << k << " (" << column << ", " << row << ") holds " << p;
            }
}

TEST_P(SheetFormat, OutermostRowsAndColumnsOfEveryFrameAreKey)
{
    ASSERT_TRUE(sheet.Complete());
    for (int k = 0; k < sheet.FrameCount(); ++k)
        for (int i = 0; i < FrameSize; ++i) {
            EXPECT_EQ(sheet.Pixel(k, i, 0), KeyIndex) << "frame " << k << " top, column " << i;
            EXPECT_EQ(sheet.Pixel(k, i, FrameSize - 1), KeyIndex) << "frame " << k << " bottom, column " << i;
            EXPECT_EQ(sheet.Pixel(k, 0, i), KeyIndex) << "frame " << k << " left, row " << i;
            EXPECT_EQ(sheet.Pixel(k, FrameSize - 1, i), KeyIndex) << "frame " << k << " right, row " << i;
        }
}

TEST_P(SheetFormat, EveryFrameShowsAStarWithLitAndShadedSides)
{
    ASSERT_TRUE(sheet.Complete());
    const auto table = sheet.ColourTable();
    for (int k = 0; k < sheet.FrameCount(); ++k) {
        std::set<int> shades;
        // The limits start crossed over, so a frame with nothing but key pixels gives 0 - 255 and
        // fails the contrast check too.
        int darkest = 255;
        int brightest = 0;
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column) {
                const int p = sheet.Pixel(k, column, row);
                if (p == KeyIndex)
                    continue;
                shades.insert(p);
                // Red serves as the brightness because red and green are equal in the yellows, as
                // ElevenTo117Are107DistinctYellows checks. Entries are stored blue first, so red
                // is the third byte.
                const int red = table[std::size_t(p) * 4 + 2];
                darkest = red < darkest ? red : darkest;
                brightest = red > brightest ? red : brightest;
            }
        EXPECT_GE(sheet.FrameOutline(k).Count(), 500) << "frame " << k;
        EXPECT_GE(shades.size(), 4u) << "frame " << k;
        EXPECT_GE(brightest - darkest, 60) << "frame " << k;
    }
}

// The generator ends each test's name with the sheet's name instead of an index. GoogleTest
// accepts only letters, digits and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Sheets, SheetFormat, ::testing::ValuesIn(SheetCount),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

struct Colour {
    int red, green, blue;
};

Colour EntryOf(const std::vector<std::uint8_t>& table, int i)
{
    return {table[std::size_t(i) * 4 + 2], table[std::size_t(i) * 4 + 1], table[std::size_t(i) * 4]};
}

TEST(SheetPalette, StaticColoursKeyAndFreeRoomAreAsListed)
{
    const auto table = SheetFile("SPPAT_R0").ColourTable();
    ASSERT_EQ(table.size(), 1024u);
    const Colour expected[20] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {240, 200, 164},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    for (int i = 0; i < 20; ++i) {
        // The twenty static colours sit ten at each end of the table: i = 9 is entry 9, i = 10 is
        // entry 246 and i = 19 is entry 255.
        const int index = i < 10 ? i : 236 + i;
        const Colour c = EntryOf(table, index);
        EXPECT_EQ(c.red, expected[i].red) << "entry " << index;
        EXPECT_EQ(c.green, expected[i].green) << "entry " << index;
        EXPECT_EQ(c.blue, expected[i].blue) << "entry " << index;
    }
    auto expectBlack = [&](int index) {
        const Colour c = EntryOf(table, index);
        // The channels come from unsigned bytes, so the sum is zero only when all three are.
        EXPECT_EQ(c.red + c.green + c.blue, 0) << "entry " << index;
    };
    expectBlack(KeyIndex);
    for (int index = 118; index <= 245; ++index)
        expectBlack(index);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[std::size_t(i) * 4 + 3], 0) << "reserved byte of entry " << i;
}

TEST(SheetPalette, ElevenTo117Are107DistinctYellows)
{
    const auto table = SheetFile("SPPAT_R0").ColourTable();
    ASSERT_EQ(table.size(), 1024u);
    std::set<std::tuple<int, int, int>> distinct;
    for (int i = 11; i <= 117; ++i) {
        const Colour c = EntryOf(table, i);
        EXPECT_EQ(c.red, c.green) << "entry " << i;
        EXPECT_GE(c.red, 114) << "entry " << i;
        EXPECT_LE(c.blue, 133) << "entry " << i;
        // The darker yellows have no blue; from red 186 upward, blue may rise to 133.
        if (c.red < 186) {
            EXPECT_EQ(c.blue, 0) << "entry " << i;
        }
        distinct.insert({c.red, c.green, c.blue});
    }
    // 117 - 11 + 1 = 107 entries went in, and the set drops repeats, so a smaller size means that
    // two entries share a colour.
    EXPECT_EQ(distinct.size(), 107u);
}

} // namespace
