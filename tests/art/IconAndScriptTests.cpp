// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The icon file and the resource script that names the sheets.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace testsupport;

// Checks the icon's bytes at fixed offsets, then searches the resource script for fixed pieces of
// text. The fixture reads the icon afresh for each test, so the tests share no state and can run
// in any order. Each icon test asserts the exact file size first, because Pixel and the direct
// reads index the bytes without a bounds check; a failed ASSERT ends the test before them.
constexpr std::size_t IconImageOffset = 22;
constexpr std::size_t IconColourBytes = 16 * 4;
constexpr std::size_t IconPixelBytes = 32 * 32 / 2;
constexpr std::size_t IconMaskBytes = 32 * 4;
// 40 + 64 + 512 + 128 = 744 bytes, which makes the whole file 766.
constexpr std::size_t IconImageBytes = 40 + IconColourBytes + IconPixelBytes + IconMaskBytes;

class Icon : public ::testing::Test {
protected:
    std::vector<std::uint8_t> bytes = ReadWholeFile(ArtPath("ruvelin.ico"));

    // 4-bit pixel, rows counted from the top.
    int Pixel(int column, int row) const
    {
        // Rows are stored bottom up, 16 bytes each, with the left pixel of a pair in the high half
        // of the byte. Pixel(5, 0) reads the low half of byte 126 + 31 * 16 + 2 = 624.
        const std::size_t at =
            IconImageOffset + 40 + IconColourBytes + std::size_t(31 - row) * 16 + std::size_t(column / 2);
        return column % 2 == 0 ? bytes[at] >> 4 : bytes[at] & 0x0F;
    }
};

TEST_F(Icon, DirectoryHoldsOne32By32SixteenColourImage)
{
    ASSERT_EQ(bytes.size(), IconImageOffset + IconImageBytes);
    EXPECT_EQ(U16At(bytes, 0), 0u);
    EXPECT_EQ(U16At(bytes, 2), 1u);
    EXPECT_EQ(U16At(bytes, 4), 1u);
    EXPECT_EQ(bytes[6], 32);
    EXPECT_EQ(bytes[7], 32);
    EXPECT_EQ(bytes[8], 16);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(U16At(bytes, 10), 1u);
    EXPECT_EQ(U16At(bytes, 12), 4u);
    EXPECT_EQ(U32At(bytes, 14), IconImageBytes);
    EXPECT_EQ(U32At(bytes, 18), IconImageOffset);
}

TEST_F(Icon, ImageHeaderCoversPictureAndMask)
{
    ASSERT_EQ(bytes.size(), IconImageOffset + IconImageBytes);
    const std::size_t h = IconImageOffset;
    EXPECT_EQ(U32At(bytes, h + 0), 40u);
    EXPECT_EQ(U32At(bytes, h + 4), 32u);
    // The height field counts the picture's and the mask's rows together: 32 + 32.
    EXPECT_EQ(U32At(bytes, h + 8), 64u);
    EXPECT_EQ(U16At(bytes, h + 12), 1u);
    EXPECT_EQ(U16At(bytes, h + 14), 4u);
    EXPECT_EQ(U32At(bytes, h + 16), 0u);
}

TEST_F(Icon, PaletteIsTheStandardSixteenColours)
{
    ASSERT_EQ(bytes.size(), IconImageOffset + IconImageBytes);
    const std::uint8_t rgb[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    for (int i = 0; i < 16; ++i) {
        const std::size_t at = IconImageOffset + 40 + std::size_t(i) * 4;
        // Entries are stored blue, green, red, reserved, while the table above lists red first.
        EXPECT_EQ(bytes[at + 2], rgb[i][0]) << "entry " << i;
        EXPECT_EQ(bytes[at + 1], rgb[i][1]) << "entry " << i;
        EXPECT_EQ(bytes[at + 0], rgb[i][2]) << "entry " << i;
        EXPECT_EQ(bytes[at + 3], 0) << "entry " << i;
    }
}

TEST_F(Icon, MaskIsAllZero)
{
    ASSERT_EQ(bytes.size(), IconImageOffset + IconImageBytes);
    // A zero mask bit keeps its pixel opaque, so the black surround is drawn too.
    for (std::size_t i = bytes.size() - IconMaskBytes; i < bytes.size(); ++i)
        EXPECT_EQ(bytes[i], 0) << "mask byte " << i;
}

TEST_F(Icon, YellowStarShadedOliveLitWhiteOnBlack)
{
    ASSERT_EQ(bytes.size(), IconImageOffset + IconImageBytes);
    enum { Black = 0, Olive = 3, Yellow = 11, White = 15 };
    std::set<int> used;
    int star = 0;
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column) {
            const int p = Pixel(column, row);
            used.insert(p);
            star += p != Black;
        }
    // Equal sets mean that all four colours occur and no fifth does.
    EXPECT_EQ(used, (std::set<int>{Black, Olive, Yellow, White}));
    EXPECT_GT(star, 200);
    EXPECT_LT(star, 600);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Pixel(i, 0), Black);
        EXPECT_EQ(Pixel(i, 31), Black);
        EXPECT_EQ(Pixel(0, i), Black);
        EXPECT_EQ(Pixel(31, i), Black);
    }
    // One point straight up: the top of the star is in the middle columns.
    int top = 32;
    int topColumn = -1;
    // Going upward, the last update comes from the topmost star row, and within that row from its
    // rightmost pixel. A picture without a star leaves topColumn at -1, which fails the first
    // check below.
    for (int row = 31; row >= 0; --row)
        for (int column = 0; column < 32; ++column)
            if (Pixel(column, row) != Black && row <= top) {
                top = row;
                topColumn = column;
            }
    EXPECT_GE(topColumn, 14);
    EXPECT_LE(topColumn, 17);
}

TEST(ResourceScript, NamesTheThreeSheetsInJapanese)
{
    const auto bytes = ReadWholeFile(ArtPath("art.rc"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("#pragma code_page(65001)"), std::string::npos);
    EXPECT_NE(text.find("LANGUAGE 0x11, 0x01"), std::string::npos);
    for (const char* line :
         {"SPPAT_R0 BITMAP \"SPPAT_R0.bmp\"", "SPPAT_R1 BITMAP \"SPPAT_R1.bmp\"", "SPPAT_R2 BITMAP \"SPPAT_R2.bmp\""})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The search covers the whole text, so the capitals ICON even in a comment of the script fail
    // this.
    EXPECT_EQ(text.find("ICON"), std::string::npos) << "the icon belongs to the settings script";
}

} // namespace
