// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The indexed surface: addressing, blank and loaded blocks, the clipped copies,
// the transparent copy and the canvas colours.
#include "sprite/DibSurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Neighbours differ by 7 across and 13 down, modulo 256, so a copy that is off by one pixel or one
// row shows.
BYTE Pattern(int x, int y) { return static_cast<BYTE>(x * 7 + y * 13 + 1); }

// Writing through PixelAt leaves the padding at the row ends alone and relies on the addressing
// tested below. A surface with a height of 0 or less is left as it is, as the loop does not run.
void Fill(DibSurface& surface, BYTE (*value)(int, int))
{
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            *surface.PixelAt(x, y) = value(x, y);
}

void FillWith(DibSurface& surface, BYTE value)
{
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            *surface.PixelAt(x, y) = value;
}

// Pixels from the top row down without the row padding, so two snapshots compare equal when the
// visible pictures do. An empty or negative-height surface gives an empty vector.
std::vector<BYTE> Snapshot(const DibSurface& surface)
{
    std::vector<BYTE> pixels;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            pixels.push_back(*surface.PixelAt(x, y));
    return pixels;
}

} // namespace

TEST(DibSurfacePixelAt, AddressesRowsBottomUpWithPaddedStride)
{
    DibSurface surface;
    surface.CreateBlank(61, 10);
    ASSERT_FALSE(surface.IsEmpty());
    // A width of 61 makes a stride of 64. The top row is stored last, so (0, 0) lies at 9 * 64 =
    // 576, while the bottom row, y = 9, starts at bits.
    EXPECT_EQ(surface.PixelAt(0, 0), surface.bits + 576);
    EXPECT_EQ(surface.PixelAt(60, 9), surface.bits + 60);
    EXPECT_EQ(surface.PixelAt(1, 8), surface.bits + 64 + 1);
    // Column 61 does exist in memory as padding, but it is not a pixel. PixelAt has to test
    // against the width, not the stride.
    EXPECT_EQ(surface.PixelAt(61, 0), nullptr);
    EXPECT_EQ(surface.PixelAt(-1, 0), nullptr);
    EXPECT_EQ(surface.PixelAt(0, 10), nullptr);
    EXPECT_EQ(surface.PixelAt(0, -1), nullptr);
}

TEST(DibSurfacePixelAt, EmptyAndNegativeHeightSurfacesHaveNoPixels)
{
    DibSurface empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.PixelAt(0, 0), nullptr);

    DibSurface upsideDown;
    // A negative height still gets a block, so IsEmpty is false. Code that walks rows can't take a
    // non-empty surface to mean one with pixels.
    upsideDown.CreateBlank(8, -4);
    ASSERT_FALSE(upsideDown.IsEmpty());
    EXPECT_EQ(upsideDown.height, -4);
    // The range reaches past both ends of -4 to 4, so neither reading of the sign may yield an
    // address.
    for (int y = -5; y < 5; ++y)
        EXPECT_EQ(upsideDown.PixelAt(0, y), nullptr) << y;
}

TEST(DibSurfaceCreateBlank, ZeroFilledBlockWithHeader)
{
    DibSurface surface;
    surface.CreateBlank(64, 64);
    ASSERT_NE(surface.block, nullptr);
    // 1064 is the 40-byte header plus 256 colour entries of four bytes. Pixels start there even
    // though biClrUsed is 0, which at 8 bits stands for the full table.
    EXPECT_EQ(surface.bits, surface.block + 1064);
    EXPECT_EQ(static_cast<void*>(surface.header), static_cast<void*>(surface.block));
    EXPECT_EQ(surface.width, 64);
    EXPECT_EQ(surface.height, 64);
    EXPECT_EQ(surface.palette, nullptr);
    EXPECT_GE(GlobalSize(GlobalHandle(surface.block)), SIZE_T{1064 + 64 * 64});

    const BITMAPINFOHEADER& header = *surface.header;
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 64);
    EXPECT_EQ(header.biHeight, 64);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biCompression, 0u);
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 0);
    EXPECT_EQ(header.biYPelsPerMeter, 0);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);
    // Starting behind the header, this covers the colour table as well as the 4096 pixel bytes: a
    // blank surface is black until colours are merged in.
    for (int i = 40; i < 1064 + 64 * 64; ++i)
        ASSERT_EQ(surface.block[i], 0) << i;
}

TEST(CreateDib, RowsRoundUpToFourBytes)
{
    // The widths sit around the rounding steps: 1 becomes 4, 61 and 64 become 64, and 65 becomes
    // 68, so the last block needs 1064 + 204 bytes.
    for (int width : {1, 61, 64, 65}) {
        BYTE* block = CreateDib(8, width, 3);
        ASSERT_NE(block, nullptr);
        const SIZE_T expected = 1064 + ((width + 3) & ~3) * 3;
        EXPECT_GE(GlobalSize(GlobalHandle(block)), expected) << width;
        // CreateDib hands over a locked global block, and no surface owns this one. The handle is
        // looked up while the pointer is still locked, then the block is unlocked and freed.
        HGLOBAL memory = GlobalHandle(block);
        GlobalUnlock(memory);
        GlobalFree(memory);
    }
}

TEST(DibSurfaceLoad, SheetResourceIsUsedInPlace)
{
    DibSurface sheet;
    // A file of this name in the current directory would take the resource's place, so this test
    // and the ones below that load sheets count on there being none.
    sheet.Load("SPPAT_R0");
    ASSERT_FALSE(sheet.IsEmpty());
    EXPECT_EQ(sheet.width, 64);
    EXPECT_EQ(sheet.height, 2048);
    EXPECT_EQ(sheet.bits, sheet.block + 1064);

    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, "SPPAT_R0", RT_BITMAP);
    ASSERT_NE(resource, nullptr);
    // The same address means the pixels were not copied: the surface points into the module's own
    // resource.
    EXPECT_EQ(static_cast<void*>(sheet.block), LockResource(LoadResource(module, resource)));
}

TEST(DibSurfaceLoad, SheetSizes)
{
    const struct {
        const char* name;
        // Heights are whole frames of 64 rows: 32, 6 and 10 of them.
        int height;
    } sheets[] = {{"SPPAT_R0", 2048}, {"SPPAT_R1", 384}, {"SPPAT_R2", 640}};
    for (const auto& expected : sheets) {
        DibSurface sheet;
        sheet.Load(expected.name);
        EXPECT_EQ(sheet.width, 64) << expected.name;
        EXPECT_EQ(sheet.height, expected.height) << expected.name;
    }
}

TEST(DibSurfaceLoad, MissingOrUnfitBitmapLeavesSurfaceEmpty)
{
    for (const char* name : {"SPPAT_R3", "NO_SUCH_BITMAP", "SHORT_PIXELS", "FOUR_BIT", "FEW_COLOURS"}) {
        DibSurface surface;
        surface.Load(name);
        EXPECT_TRUE(surface.IsEmpty()) << name;
        // LoadDib must refuse the same names by returning null, so that Load has no half-usable
        // block to take over.
        EXPECT_EQ(LoadDib(name), nullptr) << name;
    }
}

TEST(DibSurfaceLoad, ReplacesABlankBlock)
{
    DibSurface surface;
    surface.CreateBlank(10, 10);
    surface.Load("SPPAT_R1");
    EXPECT_EQ(surface.height, 384);
    // A failed load also drops what was there before. Keeping the old sheet would leave the caller
    // with a picture it did not ask for.
    surface.Load("NO_SUCH_BITMAP");
    EXPECT_TRUE(surface.IsEmpty());
}

TEST(FitsSurfaceLayout, AcceptsOnlyTheSurfaceLayout)
{
    // One change to a good header. Each case overwrites a single field, so the answer depends on
    // that field or on the size alone.
    struct Case {
        const char* what;
        int offset;
        std::uint32_t value;
        // Bit count is two bytes wide at offset 14. Writing four would spill into the compression
        // field at 16 and blur which one was refused.
        int bytes; // size of the field written
        // Added to goodSize in unsigned arithmetic, so the -1 case wraps round to 1088 - 1 = 1087.
        std::size_t sizeChange;
        bool fits;
    };
    constexpr std::size_t goodSize = 1064 + 8 * 3; // 5 x 3 pixels, stride 8
    // The first case writes back the value already there. In the last, 8 * 0x7fffffff is -8 in 32
    // bits, so a size check done in 32 bits would find that the rows fit.
    const Case cases[] = {
        {"the layout itself", 0, 40, 4, 0, true},
        {"more bytes than needed", 0, 40, 4, 100, true},
        {"256 colours named", 32, 256, 4, 0, true},
        {"one pixel byte short", 0, 40, 4, static_cast<std::size_t>(-1), false},
        {"core header size", 0, 12, 4, 0, false},
        {"larger header", 0, 124, 4, 0, false},
        {"4 bits per pixel", 14, 4, 2, 0, false},
        {"24 bits per pixel", 14, 24, 2, 0, false},
        {"RLE8", 16, 1, 4, 0, false},
        {"16 colours", 32, 16, 4, 0, false},
        {"width 0", 4, 0, 4, 0, false},
        {"negative width", 4, static_cast<std::uint32_t>(-5), 4, 0, false},
        {"height 0", 8, 0, 4, 0, false},
        {"top-down rows", 8, static_cast<std::uint32_t>(-3), 4, 0, false},
        {"huge height", 8, 0x7fffffff, 4, 0, false},
    };
    for (const Case& c : cases) {
        // The buffer is larger than any size passed below, at most 1188 of 1288 bytes, so the size
        // argument decides the answer and not where the memory ends.
        std::vector<BYTE> block(goodSize + 200, 0);
        BITMAPINFOHEADER header{};
        header.biSize = 40;
        header.biWidth = 5;
        header.biHeight = 3;
        header.biPlanes = 1;
        header.biBitCount = 8;
        std::memcpy(block.data(), &header, sizeof header);
        // Low byte first, as the header stores it: 256 at offset 32 becomes 0, 1, 0, 0.
        for (int i = 0; i < c.bytes; ++i)
            block[static_cast<std::size_t>(c.offset + i)] = static_cast<BYTE>(c.value >> (8 * i));
        EXPECT_EQ(FitsSurfaceLayout(block.data(), goodSize + c.sizeChange), c.fits) << c.what;
    }
    EXPECT_FALSE(FitsSurfaceLayout(nullptr, 5000));
    // One byte less than the header, so no field may be relied on.
    std::vector<BYTE> tiny(39, 0);
    EXPECT_FALSE(FitsSurfaceLayout(tiny.data(), tiny.size()));
}

// SaveFrom of a 64 x 64 save-under from a 640 x 480 canvas, and RestoreTo back.
struct ClipCase {
    // Where the save-under's top left corner lies on the canvas. It may be negative or far
    // outside.
    int x, y;
    int columns, rows;    // the part that lies in the canvas
    int canvasX, canvasY; // where that part starts in the canvas
};

class SaveRestore : public ::testing::TestWithParam<ClipCase> { };

TEST_P(SaveRestore, CopiesOnlyThePartInsideTheCanvas)
{
    const ClipCase c = GetParam();
    DibSurface canvas;
    canvas.CreateBlank(640, 480);
    Fill(canvas, Pattern);
    DibSurface saveUnder;
    saveUnder.CreateBlank(64, 64);
    // A marker for pixels that SaveFrom must leave alone.
    FillWith(saveUnder, 0xEE);

    saveUnder.SaveFrom(canvas, c.x, c.y);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The part inside the canvas goes to the top left corner of the save-under, not to its
            // place within the 64 x 64 block. At (-10, -20), canvas pixel (0, 0) lands at (0, 0)
            // and not at (10, 20).
            const bool copied = x < c.columns && y < c.rows;
            const BYTE expected = copied ? Pattern(c.canvasX + x, c.canvasY + y) : 0xEE;
            ASSERT_EQ(*saveUnder.PixelAt(x, y), expected) << x << "," << y;
        }

    // Put the saved pixels into a cleared canvas: exactly the places they came from.
    FillWith(canvas, 0);
    // The position must be the one given to SaveFrom. RestoreTo works out the same clipped part
    // from it, which is how the pixels packed into the corner find their way back, and why the
    // 0xEE left over is not written.
    saveUnder.RestoreTo(canvas, c.x, c.y);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= c.canvasX && x < c.canvasX + c.columns && y >= c.canvasY && y < c.canvasY + c.rows;
            ASSERT_EQ(*canvas.PixelAt(x, y), inside ? Pattern(x, y) : 0) << x << "," << y;
        }
}

// (576, 416) just fits, as 576 + 64 = 640 and 416 + 64 = 480. (-63, -63) leaves a single pixel,
// and 640, 480 or -64 are the first positions with nothing to copy.
INSTANTIATE_TEST_SUITE_P(Clipping, SaveRestore,
                         ::testing::Values(ClipCase{100, 100, 64, 64, 100, 100}, ClipCase{-10, -20, 54, 44, 0, 0},
                                           ClipCase{600, 450, 40, 30, 600, 450}, ClipCase{576, 416, 64, 64, 576, 416},
                                           ClipCase{640, 0, 0, 0, 0, 0}, ClipCase{-64, 0, 0, 0, 0, 0},
                                           ClipCase{0, 480, 0, 0, 0, 0}, ClipCase{0, -64, 0, 0, 0, 0},
                                           ClipCase{-63, -63, 1, 1, 0, 0}, ClipCase{5000, -5000, 0, 0, 0, 0}));

// DrawTransparent of a block of a 64 x 256 sheet into a 640 x 480 canvas.
struct DrawCase {
    // The block's corner on the canvas, its size, and its corner in the sheet, all before
    // clipping.
    int x, y, w, h, sourceX, sourceY;
    // False when the canvas must stay untouched as a whole.
    bool draws;
};

class Transparent : public ::testing::TestWithParam<DrawCase> { };

BYTE SheetPixel(int x, int y)
{
    // Plenty of key pixels, and the values next to the key.
    static const BYTE values[] = {10, 0, 9, 11, 255, 10, 37, 10, 200};
    // The index moves by 3 along a row and by 5 down a column, modulo 9. The top row repeats 10,
    // 11, 37, and the other rows bring in the remaining values.
    return values[(x * 3 + y * 5) % 9];
}

TEST_P(Transparent, DrawsTheClippedBlockLeavingOutTheKey)
{
    const DrawCase c = GetParam();
    DibSurface sheet;
    sheet.CreateBlank(64, 256);
    Fill(sheet, SheetPixel);
    DibSurface canvas;
    canvas.CreateBlank(640, 480);
    // 199 is not among the sheet's values, so a pixel that was drawn can't be mistaken for one
    // left alone.
    FillWith(canvas, 200 - 1);

    sheet.DrawTransparent(canvas, c.x, c.y, c.w, c.h, c.sourceX, c.sourceY);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            BYTE expected = 199;
            const bool inBlock = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            if (c.draws && inBlock) {
                // The offset is taken from the unclipped corner. For the block at (-30, -40) with
                // source (1, 1), canvas pixel (0, 0) must show sheet pixel (31, 41).
                const BYTE value = SheetPixel(c.sourceX + x - c.x, c.sourceY + y - c.y);
                if (value != KeyIndex)
                    expected = value;
            }
            ASSERT_EQ(*canvas.PixelAt(x, y), expected) << x << "," << y;
        }
}

// The source is checked after clipping. At x = -5 with source -5, five columns fall away and the
// source starts at 0, so it draws. A block that still leaves the sheet is dropped whole, not
// trimmed: 193 + 64 = 257 is one row past 256.
INSTANTIATE_TEST_SUITE_P(Clipping, Transparent,
                         ::testing::Values(DrawCase{100, 50, 64, 64, 0, 128, true},
                                           DrawCase{-10, 5, 64, 64, 0, 128, true}, DrawCase{5, -10, 64, 64, 0, 0, true},
                                           DrawCase{600, 450, 64, 64, 0, 64, true},
                                           DrawCase{-30, -40, 62, 62, 1, 1, true},
                                           DrawCase{640, 0, 64, 64, 0, 0, false}, DrawCase{-64, 0, 64, 64, 0, 0, false},
                                           DrawCase{0, 480, 64, 64, 0, 0, false}, DrawCase{0, -64, 64, 64, 0, 0, false},
                                           // Source corner outside the sheet: left, right, below the bottom row.
                                           DrawCase{0, 0, 64, 64, -1, 0, false}, DrawCase{0, 0, 64, 64, 64, 0, false},
                                           DrawCase{0, 0, 64, 64, 0, 193, false},
                                           // The block reaching past the sheet's right edge or above its top.
                                           DrawCase{0, 0, 64, 64, 10, 0, false}, DrawCase{0, 0, 64, 64, 0, -10, false},
                                           // Clipping at the left brings a source corner back inside.
                                           DrawCase{-5, 0, 64, 64, -5, 0, true}));

TEST(DibSurfaceCopies, KeyIndexLeavesTheDestination)
{
    DibSurface source;
    source.CreateBlank(5, 1);
    // Only 10 is left out. 0 is an ordinary colour here, and 9 and 11 catch a comparison that is
    // off by one.
    const BYTE values[] = {10, 0, 9, 11, 255};
    for (int x = 0; x < 5; ++x)
        *source.PixelAt(x, 0) = values[x];
    DibSurface destination;
    destination.CreateBlank(5, 1);
    FillWith(destination, 200);
    source.DrawTransparent(destination, 0, 0, 5, 1, 0, 0);
    const BYTE expected[] = {200, 0, 9, 11, 255};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(*destination.PixelAt(x, 0), expected[x]) << x;
}

TEST(DibSurfaceCopies, EmptyOrNegativeHeightSurfacesChangeNothing)
{
    DibSurface canvas;
    canvas.CreateBlank(64, 64);
    Fill(canvas, Pattern);
    const std::vector<BYTE> before = Snapshot(canvas);

    DibSurface empty;
    DibSurface upsideDown;
    // This surface has a block, so a test for emptiness alone would let it through to the row
    // arithmetic.
    upsideDown.CreateBlank(64, -64);
    // Each one serves both as source and as destination of all three copies, and the canvas must
    // come out the same.
    for (DibSurface* other : {&empty, &upsideDown}) {
        other->SaveFrom(canvas, 0, 0);
        other->RestoreTo(canvas, 0, 0);
        other->DrawTransparent(canvas, 0, 0, 64, 64, 0, 0);
        canvas.DrawTransparent(*other, 0, 0, 64, 64, 0, 0);
        canvas.SaveFrom(*other, 0, 0);
        canvas.RestoreTo(*other, 0, 0);
        EXPECT_EQ(Snapshot(canvas), before);
    }
}

namespace {

// Fills entries 0 to 9 and 246 to 255 at their own indexes and leaves the rest as the caller set
// them, so the array must have 256 elements. The colours are asked from the screen because they
// belong to the system.
void ReadSystemStatics(PALETTEENTRY* entries)
{
    HDC screen = GetDC(nullptr);
    GetSystemPaletteEntries(screen, 0, 10, entries);
    GetSystemPaletteEntries(screen, 246, 10, entries + 246);
    ReleaseDC(nullptr, screen);
}

bool IsStatic(int i) { return i < 10 || i > 245; }

} // namespace

TEST(DibSurfaceColours, MergeTakesStaticColoursAndSheetRegion)
{
    DibSurface sheet;
    sheet.CreateBlank(4, 4);
    // RGBQUAD lists blue, green, red, reserved, so entry 100 is blue 100, green 155 and red 50.
    // The 0x55 in the reserved byte must not reach the canvas.
    for (int i = 0; i < 256; ++i)
        sheet.ColorTable()[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2),
                                        static_cast<BYTE>(0x55)};
    DibSurface canvas;
    canvas.CreateBlank(16, 16);
    canvas.MergeColorTable(sheet);

    PALETTEENTRY system[256] = {};
    ReadSystemStatics(system);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& entry = canvas.ColorTable()[i];
        // PALETTEENTRY starts with red and RGBQUAD with blue, so the entries are compared by field
        // and not as bytes.
        if (IsStatic(i)) {
            EXPECT_EQ(entry.rgbRed, system[i].peRed) << i;
            EXPECT_EQ(entry.rgbGreen, system[i].peGreen) << i;
            EXPECT_EQ(entry.rgbBlue, system[i].peBlue) << i;
        } else {
            EXPECT_EQ(entry.rgbBlue, i) << i;
            EXPECT_EQ(entry.rgbGreen, 255 - i) << i;
            EXPECT_EQ(entry.rgbRed, i / 2) << i;
        }
        EXPECT_EQ(entry.rgbReserved, 0) << i;
    }
}

TEST(DibSurfaceColours, MergeWithAnEmptySideDoesNothing)
{
    DibSurface emptySheet;
    DibSurface canvas;
    canvas.CreateBlank(16, 16);
    canvas.MergeColorTable(emptySheet);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& entry = canvas.ColorTable()[i];
        // Even the system colours stay out when there is no sheet to merge: the table is still the
        // zeros of CreateBlank.
        EXPECT_EQ(entry.rgbRed | entry.rgbGreen | entry.rgbBlue | entry.rgbReserved, 0) << i;
    }
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    DibSurface emptyCanvas;
    emptyCanvas.MergeColorTable(sheet);
    EXPECT_TRUE(emptyCanvas.IsEmpty());
}

TEST(DibSurfaceColours, PaletteAgreesWithColourTable)
{
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    ASSERT_FALSE(sheet.IsEmpty());
    DibSurface canvas;
    canvas.CreateBlank(16, 16);
    canvas.MergeColorTable(sheet);
    // The palette takes its colours from the table as it stands, so the merge has to come first.
    canvas.CreatePalette();
    ASSERT_NE(canvas.palette, nullptr);

    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(canvas.palette, 0, 256, entries), 256u);
    PALETTEENTRY system[256] = {};
    ReadSystemStatics(system);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& colour = canvas.ColorTable()[i];
        EXPECT_EQ(entries[i].peRed, colour.rgbRed) << i;
        EXPECT_EQ(entries[i].peGreen, colour.rgbGreen) << i;
        EXPECT_EQ(entries[i].peBlue, colour.rgbBlue) << i;
        // System entries have flags 0 and so may map onto the colours already in the system
        // palette. PC_NOCOLLAPSE on the others asks for an entry of their own while unused ones
        // remain, even where a similar colour exists.
        if (IsStatic(i)) {
            EXPECT_EQ(entries[i].peRed, system[i].peRed) << i;
            EXPECT_EQ(entries[i].peFlags, 0) << i;
        } else {
            EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE) << i;
        }
    }
    // The key index takes sheet 0's entry 10.
    EXPECT_EQ(canvas.ColorTable()[10].rgbRed, sheet.ColorTable()[10].rgbRed);

    DibSurface empty;
    empty.CreatePalette();
    EXPECT_EQ(empty.palette, nullptr);
}
