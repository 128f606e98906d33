// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/DibSurface.h"

#include "sprite/BitmapFile.h"
#include "sprite/TransparentRows.h"

#include "platform/ByteReader.h"

#include <cstring>
#include <limits>

namespace {

// A LOGPALETTE with room for all 256 entries.
struct FullLogPalette {
    // These members repeat LOGPALETTE's types and order, since the struct is cast to a LOGPALETTE
    // pointer for ::CreatePalette. Only the array length differs: LOGPALETTE declares a single
    // entry.
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[DibColorCount];
};

// The 256 entries split into 0..9 and 246..255, which come from the screen, and 10..245, which
// come from a sheet's colour table. The four constants must keep covering the range without gap or
// overlap.
constexpr int StaticLowCount = 10;   // entries 0..9
constexpr int StaticHighFirst = 246; // entries 246..255
constexpr int SheetFirst = 10;
constexpr int SheetLast = 245;

// DIB rows are padded to four bytes: a width of 5 gives a stride of 8, and a width of 8 stays 8.
std::int64_t StrideOf(std::int64_t width) { return (width + 3) & ~std::int64_t{3}; }

// Reads the screen's static colours 0..9 and 246..255 into the same places of
// `entries`; entries the call does not fill keep their value.
void ReadStaticColors(PALETTEENTRY* entries)
{
    HDC screen = GetDC(nullptr);
    GetSystemPaletteEntries(screen, 0, StaticLowCount, entries);
    // The high run is as long as the low one, so StaticLowCount serves for both: 246 + 10 ends
    // exactly at 256. Both callers pass zeroed entries, so one that is not filled stays black.
    GetSystemPaletteEntries(screen, StaticHighFirst, StaticLowCount, entries + StaticHighFirst);
    ReleaseDC(nullptr, screen);
}

void FreeGlobal(HGLOBAL memory)
{
    if (memory) {
        GlobalUnlock(memory);
        GlobalFree(memory);
    }
}

// LoadDib with the owner of the block: the global memory of a block read from a
// file, null for a resource used in place.
BYTE* TakeDib(const char* name, HGLOBAL* owned)
{
    *owned = nullptr;
    if (!name)
        return nullptr;

    BYTE* fileBlock = nullptr;
    if (LoadDibFromFile(name, &fileBlock)) {
        // A file that was found but gives no picture ends the load here. The built-in resource is
        // used only when LoadDibFromFile returns false.
        if (!fileBlock)
            return nullptr;
        HGLOBAL memory = GlobalHandle(fileBlock);
        if (!memory || !FitsSurfaceLayout(fileBlock, GlobalSize(memory))) {
            FreeGlobal(memory);
            return nullptr;
        }
        *owned = memory;
        return fileBlock;
    }

    // The resource is used in place: read-only, and never freed.
    return const_cast<BYTE*>(BuiltInDib(name));
}

} // namespace

// Checks the header fields that the rest of the surface code takes for granted: 8 bits,
// uncompressed, both dimensions positive, and a 256-entry table directly before the pixels. A
// colour count of 0 passes because it means the full 256 at this depth.
bool FitsSurfaceLayout(const BYTE* block, std::size_t size)
{
    if (!block || size < static_cast<std::size_t>(DibPixelOffset))
        return false;
    platform::ByteReader fields(block, size);
    const std::uint32_t headerSize = fields.U32At(0);
    const std::int32_t width = fields.I32At(4);
    const std::int32_t height = fields.I32At(8);
    const std::uint16_t bitCount = fields.U16At(14);
    const std::uint32_t compression = fields.U32At(16);
    const std::uint32_t colorsUsed = fields.U32At(32);
    if (headerSize != DibHeaderSize || bitCount != 8 || compression != BI_RGB)
        return false;
    if (colorsUsed != 0 && colorsUsed != DibColorCount)
        return false;
    if (width <= 0 || height <= 0)
        return false;
    const std::uint64_t pixelBytes = static_cast<std::uint64_t>(StrideOf(width)) * static_cast<std::uint64_t>(height);
    // The size test at the top keeps this subtraction from wrapping below zero. The product is
    // formed in 64 bits, where even the largest 32-bit width and height fit.
    return pixelBytes <= size - DibPixelOffset;
}

// Gives a locked, movable block whose owner can get the handle back through GlobalHandle. Pixels
// and colour table start as zero, so every index is black until a table is merged in. At 8 bits
// the row size equals StrideOf: a width of 5 gives (40 / 8 + 3) & ~3 = 8.
BYTE* CreateDib(std::int32_t bitCount, std::int32_t width, std::int32_t height)
{
    const std::int64_t rowSize = (std::int64_t{bitCount} * width / 8 + 3) & ~std::int64_t{3};
    std::int64_t pixelBytes = rowSize * height;
    // A negative width or height has no pixels, but the header and colour table
    // must still fit.
    if (pixelBytes < 0)
        pixelBytes = 0;
    const std::int64_t blockSize = pixelBytes + DibPixelOffset;
    if (blockSize > std::numeric_limits<std::int32_t>::max())
        return nullptr;

    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(blockSize));
    if (!memory)
        return nullptr;
    auto* block = static_cast<BYTE*>(GlobalLock(memory));
    if (!block) {
        GlobalFree(memory);
        return nullptr;
    }
    BITMAPINFOHEADER header{};
    header.biSize = DibHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    std::memcpy(block, &header, sizeof header);
    return block;
}

BYTE* LoadDib(const char* name)
{
    // The owner handle is dropped here. A surface that is to free a file's block goes through
    // DibSurface::Load, which keeps it.
    HGLOBAL owned = nullptr;
    return TakeDib(name, &owned);
}

void ClearSystemPalette()
{
    FullLogPalette black{};
    black.palVersion = 0x300;
    black.palNumEntries = DibColorCount;
    // PC_NOCOLLAPSE asks for a system entry of its own for each black. Without it the 256 equal
    // colours would all be matched to one existing black, and the other entries would keep their
    // old colours.
    for (PALETTEENTRY& entry : black.palPalEntry)
        entry.peFlags = PC_NOCOLLAPSE;

    HDC screen = GetDC(nullptr);
    HPALETTE palette = ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&black));
    if (palette) {
        HPALETTE previous = ::SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
        // The previous palette goes back in first, so that the black one is no longer selected
        // into the screen DC when it is deleted.
        HPALETTE selectedBlack = ::SelectPalette(screen, previous, FALSE);
        DeleteObject(selectedBlack);
    }
    ReleaseDC(nullptr, screen);
}

DibSurface::~DibSurface()
{
    if (palette)
        DeleteObject(palette);
    Release();
}

// Frees only memory the surface owns: for an adopted block or a resource, ownedMemory is null and
// the pointers are merely forgotten. The palette is left alone, so it outlives a new Load or
// CreateBlank and goes in the destructor.
void DibSurface::Release()
{
    FreeGlobal(ownedMemory);
    ownedMemory = nullptr;
    block = nullptr;
    bits = nullptr;
    header = nullptr;
    width = 0;
    height = 0;
}

BYTE* DibSurface::PixelAt(std::int32_t x, std::int32_t y) const
{
    if (!block || x < 0 || x >= width || y < 0 || y >= height)
        return nullptr;
    const std::int64_t stride = StrideOf(header->biWidth);
    // y counts from the top, but rows are stored bottom first. With height 4 and stride 8, y = 0
    // is 24 bytes into the pixels and y = 3 is at their start.
    return bits + stride * (std::int64_t{height} - 1 - y) + x;
}

void DibSurface::CreateBlank(std::int32_t newWidth, std::int32_t newHeight)
{
    // The old block goes before the new one is made, so a failed allocation leaves an empty
    // surface, which the drawing methods ignore.
    Release();
    block = CreateDib(8, newWidth, newHeight);
    if (block) {
        ownedMemory = GlobalHandle(block);
        width = newWidth;
        height = newHeight;
        bits = block + DibPixelOffset;
        header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    }
}

void DibSurface::Load(const char* name)
{
    HGLOBAL owned = nullptr;
    BYTE* loaded = TakeDib(name, &owned);
    Adopt(loaded);
    // Must come after Adopt, which calls Release: set earlier, the handle would be freed along
    // with the old block and the surface would point into freed memory.
    ownedMemory = owned;
}

// The caller keeps ownership and must keep the block alive while the surface uses it. Nothing is
// checked here, so the block must already have the layout FitsSurfaceLayout tests for.
void DibSurface::Adopt(BYTE* unownedBlock)
{
    Release();
    block = unownedBlock;
    if (block) {
        header = reinterpret_cast<BITMAPINFOHEADER*>(block);
        width = header->biWidth;
        height = header->biHeight;
        bits = block + DibPixelOffset;
    }
}

namespace {

// The rows that a save-under of `saveUnder`'s size at (x, y) covers in `canvas`,
// clipped to the canvas: SaveFrom takes exactly these and RestoreTo puts them back.
struct SaveUnderRows {
    // Both pointers start at the bottom row of the clipped area, its lowest address, so adding a
    // stride moves one row up the picture.
    BYTE* inCanvas;
    BYTE* inSaveUnder;
    std::int64_t width, height, canvasStride, saveUnderStride;
};

bool ClipSaveUnder(const DibSurface& saveUnder, const DibSurface& canvas, std::int32_t x, std::int32_t y,
                   SaveUnderRows& rows)
{
    if (!saveUnder.block || !canvas.block)
        return false;
    // The sums are done in 64 bits, so a position near the 32-bit limits cannot overflow.
    std::int64_t w = saveUnder.width, h = saveUnder.height, sx = x, sy = y;
    if (sx < 0) {
        w += sx;
        sx = 0;
    }
    if (sx + w > canvas.width)
        w = canvas.width - sx;
    if (w <= 0)
        return false;
    if (sy < 0) {
        h += sy;
        sy = 0;
    }
    if (sy + h > canvas.height)
        h = canvas.height - sy;
    if (h <= 0)
        return false;
    rows.inCanvas = canvas.PixelAt(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy + h - 1));
    // The clipped area always sits in the save-under's top-left corner, whichever edge cut it. A
    // 64-wide save-under at x = -10 keeps canvas columns 0..53 in its own columns 0..53, not
    // 10..63. RestoreTo therefore needs the same x and y as the SaveFrom before it.
    rows.inSaveUnder = saveUnder.PixelAt(0, static_cast<std::int32_t>(h - 1));
    if (!rows.inCanvas || !rows.inSaveUnder)
        return false;
    rows.width = w;
    rows.height = h;
    rows.canvasStride = StrideOf(canvas.header->biWidth);
    rows.saveUnderStride = StrideOf(saveUnder.header->biWidth);
    return true;
}

// Copies `height` rows of `width` bytes. A save-under's rows are short, and a call
// into the C library for each would cost more than the copy itself: those are
// copied 16 bytes at a time, the last 16 bytes of the row laid over the ones
// before when the width is not a multiple of 16.
void CopyRows(BYTE* to, std::int64_t toStride, const BYTE* from, std::int64_t fromStride, std::int64_t width,
              std::int64_t height)
{
    constexpr std::int64_t Chunk = 16;
    const auto count = static_cast<std::size_t>(width);
    // The overlapping tail below needs at least 16 bytes in the row; rows above 256 bytes are left
    // to memcpy.
    if (width < Chunk || width > 16 * Chunk) {
        for (std::int64_t row = 0; row < height; ++row, to += toStride, from += fromStride)
            std::memcpy(to, from, count);
        return;
    }
    for (std::int64_t row = 0; row < height; ++row, to += toStride, from += fromStride) {
        BYTE chunk[Chunk];
        for (std::int64_t i = 0; i + Chunk <= width; i += Chunk) {
            std::memcpy(chunk, from + i, Chunk);
            std::memcpy(to + i, chunk, Chunk);
        }
        // For a width of 40 the loop copies bytes 0..31 and this step 24..39; bytes 24..31 are
        // written twice with the same values.
        std::memcpy(chunk, from + width - Chunk, Chunk);
        std::memcpy(to + width - Chunk, chunk, Chunk);
    }
}

} // namespace

void DibSurface::SaveFrom(const DibSurface& other, std::int32_t x, std::int32_t y)
{
    SaveUnderRows rows;
    if (!ClipSaveUnder(*this, other, x, y, rows))
        return;
    CopyRows(rows.inSaveUnder, rows.saveUnderStride, rows.inCanvas, rows.canvasStride, rows.width, rows.height);
}

void DibSurface::RestoreTo(DibSurface& other, std::int32_t x, std::int32_t y) const
{
    SaveUnderRows rows;
    if (!ClipSaveUnder(*this, other, x, y, rows))
        return;
    CopyRows(rows.inCanvas, rows.canvasStride, rows.inSaveUnder, rows.saveUnderStride, rows.width, rows.height);
}

void DibSurface::DrawTransparent(DibSurface& destination, std::int32_t x, std::int32_t y, std::int32_t w,
                                 std::int32_t h, std::int32_t sourceX, std::int32_t sourceY) const
{
    if (!block || !destination.block)
        return;
    // Only the destination clips. Cutting the left or top edge moves the source start by the same
    // amount: x = -5, w = 20, sourceX = 64 becomes dx = 0, cw = 15, sx = 69. A block that still
    // reaches outside the source is not drawn at all.
    std::int64_t dx = x, dy = y, cw = w, ch = h, sx = sourceX, sy = sourceY;
    if (dx < 0) {
        cw += dx;
        sx -= dx;
        dx = 0;
    }
    if (dx + cw > destination.width)
        cw = destination.width - dx;
    if (cw <= 0)
        return;
    if (dy < 0) {
        ch += dy;
        sy -= dy;
        dy = 0;
    }
    if (dy + ch > destination.height)
        ch = destination.height - dy;
    if (ch <= 0)
        return;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // Clipping can push the source position past 32 bits, and the casts for PixelAt would then
    // wrap to a different, possibly valid, pixel.
    if (sx < lowest || sx > highest || sy < lowest || sy + ch - 1 > highest)
        return;
    // Both walks begin at the bottom row and go up by adding strides. This bottom-left pixel and
    // the top-right one tested below are opposite corners, so together they prove the whole
    // rectangle lies inside.
    const BYTE* source = PixelAt(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy + ch - 1));
    BYTE* target = destination.PixelAt(static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy + ch - 1));
    if (!source || !target)
        return;
    // The block must lie wholly inside the source: its top-right pixel as well.
    if (sx + cw - 1 > highest || !PixelAt(static_cast<std::int32_t>(sx + cw - 1), static_cast<std::int32_t>(sy)))
        return;
    const std::int64_t sourceStride = StrideOf(header->biWidth);
    const std::int64_t targetStride = StrideOf(destination.header->biWidth);
    if (block != destination.block) {
        DrawTransparentRows(target, targetStride, source, sourceStride, static_cast<std::size_t>(cw), ch);
        return;
    }
    // Within one block the rows may overlap; pixel by pixel keeps the order
    // in which an earlier write is read again.
    for (std::int64_t row = 0; row < ch; ++row) {
        for (std::int64_t i = 0; i < cw; ++i) {
            const BYTE value = source[i];
            if (value != KeyIndex)
                target[i] = value;
        }
        source += sourceStride;
        target += targetStride;
    }
}

RGBQUAD* DibSurface::ColorTable() const { return block ? reinterpret_cast<RGBQUAD*>(block + header->biSize) : nullptr; }

// Writes into this surface's own block, which must therefore be writable, not a resource used in
// place. The source is only read.
void DibSurface::MergeColorTable(const DibSurface& source)
{
    if (!block || !source.block)
        return;
    PALETTEENTRY entries[DibColorCount] = {};
    ClearSystemPalette();
    ReadStaticColors(entries);

    RGBQUAD* table = ColorTable();
    for (int i = 0; i < DibColorCount; ++i) {
        if (i >= SheetFirst && i <= SheetLast)
            continue;
        // Copied by member because the layouts differ: PALETTEENTRY starts with red, RGBQUAD with
        // blue.
        table[i].rgbRed = entries[i].peRed;
        table[i].rgbGreen = entries[i].peGreen;
        table[i].rgbBlue = entries[i].peBlue;
    }
    const RGBQUAD* sheet = source.ColorTable();
    for (int i = SheetFirst; i <= SheetLast; ++i) {
        table[i].rgbBlue = sheet[i].rgbBlue;
        table[i].rgbGreen = sheet[i].rgbGreen;
        table[i].rgbRed = sheet[i].rgbRed;
    }
}

void DibSurface::CreatePalette()
{
    if (!block)
        return;
    FullLogPalette logical{};
    logical.palVersion = 0x300;
    logical.palNumEntries = DibColorCount;
    ClearSystemPalette();
    ReadStaticColors(logical.palPalEntry);
    for (int i = 0; i < StaticLowCount; ++i) {
        // Without flags, the static colours can match the equal ones the system palette already
        // holds. The sheet's entries below get PC_NOCOLLAPSE, so that similar colours are not
        // merged into one entry.
        logical.palPalEntry[i].peFlags = 0;
        logical.palPalEntry[StaticHighFirst + i].peFlags = 0;
    }
    const RGBQUAD* table = ColorTable();
    for (int i = SheetFirst; i <= SheetLast; ++i) {
        logical.palPalEntry[i].peRed = table[i].rgbRed;
        logical.palPalEntry[i].peGreen = table[i].rgbGreen;
        logical.palPalEntry[i].peBlue = table[i].rgbBlue;
        logical.palPalEntry[i].peFlags = PC_NOCOLLAPSE;
    }
    // The old palette is deleted even when creating the new one fails; the surface then has none.
    HPALETTE replaced = palette;
    palette = ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
    if (replaced)
        DeleteObject(replaced);
}

// Selects without realizing: the caller has to call RealizePalette for the colours to take effect.
// The leading :: reaches the Win32 function instead of this method.
void DibSurface::SelectPalette(HDC dc) const { ::SelectPalette(dc, palette, FALSE); }
