// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// An 8-bit device-independent bitmap held as a packed DIB in one block, with
// the logical palette made from it: the canvas, the sprite sheets and every
// save-under are surfaces of this kind.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

// Pixels of value KeyIndex are left out by DrawTransparent.
inline constexpr BYTE KeyIndex = 10;

// Every block has a 40-byte header and 256 colour-table entries before its pixels.
inline constexpr int DibHeaderSize = 40;
inline constexpr int DibColorCount = 256;
inline constexpr int DibPixelOffset = DibHeaderSize + DibColorCount * 4;

class DibSurface {
public:
    DibSurface() = default;
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    bool IsEmpty() const { return block == nullptr; }

    // Address of pixel (x, y), y counted from the top; null outside the surface.
    BYTE* PixelAt(std::int32_t x, std::int32_t y) const;

    // A new zero-filled surface of that size; empty when no memory is to be had.
    void CreateBlank(std::int32_t newWidth, std::int32_t newHeight);
    // The bitmap of that name (a file, else the program's resource); empty when none fits.
    void Load(const char* name);

    // Takes a block in the surface layout that the surface does not own (a
    // resource, used in place), or none.
    void Adopt(BYTE* unownedBlock);

    // Copies this surface's size of `other` at (x, y), clipped to `other`, to this
    // surface's top-left corner.
    void SaveFrom(const DibSurface& other, std::int32_t x, std::int32_t y);
    // Writes back what SaveFrom with the same arguments took.
    void RestoreTo(DibSurface& other, std::int32_t x, std::int32_t y) const;
    // Copies the w x h block at (sourceX, sourceY) of this surface into `destination`
    // at (x, y), clipped to the destination, leaving out pixels of the key index.
    void DrawTransparent(DibSurface& destination, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                         std::int32_t sourceX, std::int32_t sourceY) const;

    // Colour table: the system palette's static entries and `source`'s entries 10..245.
    void MergeColorTable(const DibSurface& source);
    // A logical palette of the static colours and this surface's entries 10..245.
    void CreatePalette();
    // Selects the palette into the context as a foreground palette.
    void SelectPalette(HDC dc) const;

    // The colour table, biSize bytes into the block; null for an empty surface.
    RGBQUAD* ColorTable() const;

    HPALETTE palette = nullptr;
    BYTE* block = nullptr;
    BYTE* bits = nullptr;
    BITMAPINFOHEADER* header = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;

private:
    void Release();

    // The global memory behind `block` when the surface owns it; null for a
    // resource, which is used in place and never freed.
    HGLOBAL ownedMemory = nullptr;
};

// A locked, zero-filled packed DIB of that size, or null.
BYTE* CreateDib(std::int32_t bitCount, std::int32_t width, std::int32_t height);

// The packed DIB of that name: from a file of that name when one opens, else from
// the program's bitmap resources, used in place. Null when there is none, or when
// it does not have the layout every surface relies on.
BYTE* LoadDib(const char* name);

// Realizes an all-black palette on the screen and drops it again.
void ClearSystemPalette();

// True when `size` bytes at `block` hold the layout the surface operations rely
// on: a 40-byte header, 8 bits per pixel, BI_RGB, positive width and height, 256
// colour entries (pixels at 1064) and at least stride x height pixel bytes.
bool FitsSurfaceLayout(const BYTE* block, std::size_t size);
