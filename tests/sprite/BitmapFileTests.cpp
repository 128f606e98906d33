// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Loading sheets from bitmap files: what Load makes of each kind of file.

#include "BitmapFileTestSupport.h"

#include "sprite/BitmapFile.h"
#include "sprite/DibSurface.h"
#include "sprite/SpriteWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>

namespace {

using testsupport::BuildFile;
using testsupport::FileShape;
using testsupport::Header;

// One row of the table: the file to build and what Load must make of it. Rows that must be refused
// leave the fields after loads at their defaults, since the test returns before it looks at them.
// The width and height are those of the loaded surface, so a file of height -10 expects 10.
struct FileCase {
    const char* name;
    FileShape shape;
    bool loads;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Expected in the loaded header, not in the file: stride times rows, so 61 x 10 pixels give 64
    // * 10 = 640 even where the file says 0.
    DWORD sizeImage = 0;
    int fileColours = 0;          // entries taken from the file; the rest are black
    std::int64_t pixelBytes = -1; // pixel bytes the file holds; -1: all of them
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of FileCase.
// Without it a failure would print the bytes of the struct.
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// Starts from the default shape, a valid 61 x 10 file, so each row states just what differs from
// it. A plain function pointer is enough because the lambdas capture nothing.
FileShape With(void (*change)(FileShape&))
{
    FileShape shape;
    change(shape);
    return shape;
}

const FileCase FileCases[] = {
    {"Sheet256", FileShape{}, true, 61, 10, 640, 256},
    {"NoFileHeader", With([](FileShape& s) { s.fileHeader = false; }), true, 61, 10, 640, 256},
    {"OffBitsZero", With([](FileShape& s) { s.offBitsGiven = false; }), true, 61, 10, 640, 256},
    {"OffBitsPastGap", With([](FileShape& s) { s.gap = 12; }), true, 61, 10, 640, 256},
    {"CoreHeader256Triples", With([](FileShape& s) {
         // Core colour entries take three bytes, so the table ends at 14 + 12 + 768 = 794 and the
         // gap moves the pixels to 800. A loader that ignored the offset in the file header would
         // read six 0xCC bytes as pixels.
         s.header = Header::Core;
         s.gap = 6;
     }),
     true, 61, 10, 640, 256},
    {"CoreHeaderNoFileHeader", With([](FileShape& s) {
         // With no file header there is no offset to follow: the pixels have to be found at 12 +
         // 256 * 3 = 780 from the header and entry sizes.
         s.header = Header::Core;
         s.fileHeader = false;
     }),
     true, 61, 10, 640, 256},
    {"LongerInfoHeader", With([](FileShape& s) { s.header = Header::V5; }), true, 61, 10, 640, 256},
    {"SizeImageGiven", With([](FileShape& s) { s.sizeImage = 640; }), true, 61, 10, 640, 256},
    {"SixteenColours", With([](FileShape& s) {
         // The short table puts the pixels at 14 + 40 + 64 = 118. The surface still gets 256
         // entries, and those from 16 on must be black.
         s.clrUsed = 16;
         s.colours = 16;
     }),
     true, 61, 10, 640, 16},
    {"TopDown", With([](FileShape& s) { s.height = -10; }), true, 61, 10, 640, 256},
    {"TopDownSixteenColoursNoFileHeader", With([](FileShape& s) {
         s.height = -10;
         s.clrUsed = 16;
         s.colours = 16;
         s.fileHeader = false;
     }),
     true, 61, 10, 640, 16},
    {"ShortPixelData", With([](FileShape& s) { s.keep = 14 + 40 + 1024 + 540; }), true, 61, 10, 640, 256, 540},
    {"ShortColourTable", With([](FileShape& s) {
         // The cut falls after colour entry 99, so entries 100 to 255 must be black and, with no
         // pixel bytes left, all 16 pixels must be 0. Missing data is no reason to refuse the
         // file.
         s.width = 4;
         s.height = 4;
         s.keep = 14 + 40 + 4 * 100;
     }),
     true, 4, 4, 16, 100, 0},
    {"FewerThan40Bytes", With([](FileShape& s) {
         s.fileHeader = false;
         s.keep = 39;
     }),
     false},
    {"BMFewerThan54Bytes", With([](FileShape& s) { s.keep = 53; }), false},
    {"EmptyFile", With([](FileShape& s) { s.keep = 0; }), false},
    {"Depth24", With([](FileShape& s) {
         // The file is complete, with 184 bytes per row, so the depth is the only ground for
         // refusing it.
         s.bitCount = 24;
         s.colours = 0;
     }),
     false},
    {"Depth4", With([](FileShape& s) {
         s.bitCount = 4;
         s.colours = 16;
     }),
     false},
    {"Rle8", With([](FileShape& s) { s.compression = BI_RLE8; }), false},
    {"Rle4", With([](FileShape& s) {
         s.bitCount = 4;
         s.colours = 16;
         s.compression = BI_RLE4;
     }),
     false},
    // The largest sheet, 32 frames of 64 x 64, and one row or one stride more.
    {"LargestSheet", With([](FileShape& s) {
         s.width = 64;
         s.height = 2048;
     }),
     true, 64, 2048, 131072, 256},
    {"TallerThanAnySheet", With([](FileShape& s) {
         // BuildFile writes pictures up to 1 MiB whole, so this file and the next are not cut
         // short: they must fail on size alone, 131136 and 68 * 2048 = 139264 bytes against
         // 131072.
         s.width = 64;
         s.height = 2049;
     }),
     false},
    {"WiderThanAnySheet", With([](FileShape& s) {
         s.width = 65;
         s.height = 2048;
     }),
     false},
    // Pixel data past the rows, which the file holds, is read only up to the largest sheet.
    {"SizeImagePastTheLargestSheet", With([](FileShape& s) {
         s.width = 64;
         s.height = 2048;
         s.sizeImage = 131072 + 1024;
     }),
     true, 64, 2048, 131072, 256},
    {"SizeImageBeyondFile", With([](FileShape& s) { s.sizeImage = 0x7FFFFFF0; }), false},
    {"SizeImageHuge", With([](FileShape& s) { s.sizeImage = 0xFFFFFFFF; }), false},
    {"RowsBeyondFile", With([](FileShape& s) {
         // The 900000000 pixel bytes still fit a signed 32-bit number, so this case is about the
         // size itself. BuildFile leaves the pixels out.
         s.width = 30000;
         s.height = 30000;
     }),
     false},
    {"RowsOverflow", With([](FileShape& s) {
         // Rounding this width up to a multiple of four already overflows 32 bits, before the rows
         // are multiplied in.
         s.width = INT_MAX;
         s.height = INT_MAX;
     }),
     false},
    {"TopDownRowsOverflow", With([](FileShape& s) {
         // INT_MIN has no positive counterpart in 32 bits, so turning the height round must be
         // done in a wider type or refused first.
         s.width = INT_MAX;
         s.height = INT_MIN;
     }),
     false},
    {"CoreRowsBeyondFile", With([](FileShape& s) {
         // Both are the largest values a 16-bit field holds. 65536 * 65535 is 4294901760, which as
         // a signed 32-bit number would be -65536 and slip under an upper limit.
         s.header = Header::Core;
         s.width = 65535;
         s.height = 65535;
     }),
     false},
    {"NegativeWidth", With([](FileShape& s) { s.width = -61; }), false},
    {"ZeroHeight", With([](FileShape& s) { s.height = 0; }), false},
    {"ClrUsed257", With([](FileShape& s) { s.clrUsed = 257; }), false},
    {"ClrUsedHuge", With([](FileShape& s) { s.clrUsed = 0x40000001; }), false},
    {"OddHeaderSize", With([](FileShape& s) { s.header = Header::Odd; }), false},
};

class BitmapFileLoad : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.Ready());
        // NextFileHandle opens this file by name, so it must exist before the first call.
        testsupport::WriteFile("probe", {});
        builtIn = BuiltInDib("SPPAT_R0");
        ASSERT_NE(builtIn, nullptr) << "the program's SPPAT_R0 resource is missing";
    }

    testsupport::PrivateDirectory directory;
    const BYTE* builtIn = nullptr;
};

TEST_P(BitmapFileLoad, GivesTheFilesPictureOrNothing)
{
    const FileCase& c = GetParam();
    testsupport::WriteFile("SPPAT_R0", BuildFile(c.shape));

    const HFILE handleBefore = testsupport::NextFileHandle();
    // Two failed probes would compare equal and hide an open file, so the first has to succeed.
    ASSERT_NE(handleBefore, HFILE_ERROR);
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    EXPECT_EQ(testsupport::NextFileHandle(), handleBefore) << "the file was left open";

    // The file takes the resource's place whether or not it can be read.
    EXPECT_NE(sheet.block, builtIn);
    if (!c.loads) {
        EXPECT_TRUE(sheet.IsEmpty());
        return;
    }
    ASSERT_FALSE(sheet.IsEmpty());
    EXPECT_EQ(sheet.width, c.width);
    EXPECT_EQ(sheet.height, c.height);
    EXPECT_EQ(sheet.bits, sheet.block + DibPixelOffset);
    EXPECT_EQ(static_cast<void*>(sheet.header), static_cast<void*>(sheet.block));
    // GlobalSize gives the size of the real allocation, so this also shows that the block holds
    // all the rows its header names: 1704 bytes for 61 x 10.
    EXPECT_TRUE(FitsSurfaceLayout(sheet.block, GlobalSize(GlobalHandle(sheet.block))));
    EXPECT_LE(GlobalSize(GlobalHandle(sheet.block)), static_cast<SIZE_T>(DibPixelOffset + MaxSheetPixelBytes));

    const BITMAPINFOHEADER& header = *sheet.header;
    // Whatever header the file had, the surface carries the 40-byte one with bottom-up rows and a
    // full colour table.
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biSizeImage, c.sizeImage);
    EXPECT_EQ(header.biClrUsed, 256u);

    const RGBQUAD* table = sheet.ColorTable();
    for (int i = 0; i < DibColorCount; ++i) {
        const RGBQUAD expected = i < c.fileColours ? testsupport::ColourPattern(i) : RGBQUAD{0, 0, 0, 0};
        // Comparing whole entries covers the fourth byte too, which core files do not store and
        // which must be 0.
        ASSERT_EQ(std::memcmp(&table[i], &expected, sizeof expected), 0) << "colour entry " << i;
    }
    for (std::int32_t y = 0; y < c.height; ++y) {
        for (std::int32_t x = 0; x < c.width; ++x) {
            // The index follows the file's row order. With 540 bytes of 64-byte rows, eight rows
            // and 28 bytes are there: bottom-up, that is y = 9 to 2 and the first 28 pixels of y =
            // 1. PixelPattern gives 1 to 251, so a 0 can't pass for a pixel that was read.
            const bool inFile = c.pixelBytes < 0 || testsupport::StreamIndex(c.shape, x, y) < c.pixelBytes;
            const BYTE expected = inFile ? testsupport::PixelPattern(x, y) : 0;
            ASSERT_EQ(*sheet.PixelAt(x, y), expected) << "pixel (" << x << ", " << y << ")";
        }
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(BitmapFiles, BitmapFileLoad, ::testing::ValuesIn(FileCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

class BitmapFileWorld : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory.Ready()); }
    testsupport::PrivateDirectory directory;
};

TEST_F(BitmapFileWorld, WithoutAFileTheResourceIsUsedInPlace)
{
    const BYTE* builtIn = BuiltInDib("SPPAT_R0");
    ASSERT_NE(builtIn, nullptr);
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    EXPECT_EQ(sheet.block, builtIn);
    EXPECT_EQ(sheet.width, 64);
    EXPECT_EQ(sheet.height, 2048);
}

TEST_F(BitmapFileWorld, AnUnreadableSheetZeroLeavesTheCanvasTheBuiltInColours)
{
    FileShape deep;
    deep.bitCount = 24;
    deep.colours = 0;
    testsupport::WriteFile("SPPAT_R0", BuildFile(deep));
    const BYTE* builtIn = BuiltInDib("SPPAT_R0");
    ASSERT_NE(builtIn, nullptr);

    SpriteWorld world;
    world.Create(1, 48, 3, 64, 64);
    ASSERT_EQ(world.sheetCount, 3);
    EXPECT_TRUE(world.sheets[0].IsEmpty());
    EXPECT_FALSE(world.sheets[1].IsEmpty());
    ASSERT_FALSE(world.canvas.IsEmpty());
    const auto* expected = reinterpret_cast<const RGBQUAD*>(builtIn + DibHeaderSize);
    const RGBQUAD* table = world.canvas.ColorTable();
    // Entries outside 10 to 245 come from the system palette. The channels are compared one by one
    // because the merge clears the fourth byte, which the resource may have set.
    for (int i = 10; i <= 245; ++i) {
        ASSERT_TRUE(table[i].rgbRed == expected[i].rgbRed && table[i].rgbGreen == expected[i].rgbGreen &&
                    table[i].rgbBlue == expected[i].rgbBlue)
            << "canvas colour entry " << i;
    }
}

TEST_F(BitmapFileWorld, AReplacementSheetOneIsDrawnFromTheFile)
{
    // Sheet 1 replaced by a one-frame sheet whose every pixel is entry 20.
    FileShape shape;
    shape.width = 64;
    shape.height = 64;
    std::vector<BYTE> bytes = BuildFile(shape);
    // The stride equals the width here and nothing follows the pixels, so they are the last 4096
    // bytes of the file.
    std::memset(bytes.data() + bytes.size() - 64 * 64, 20, 64 * 64);
    testsupport::WriteFile("SPPAT_R1", bytes);

    SpriteWorld world;
    world.Create(1, 48, 3, 128, 128);
    ASSERT_FALSE(world.sheets[1].IsEmpty());
    EXPECT_EQ(world.sheets[1].height, 64);
    EXPECT_EQ(*world.sheets[1].PixelAt(32, 32), 20);
    EXPECT_EQ(world.sheets[0].height, 2048);
}

} // namespace
