// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

#include "Palette.h"

#include <cstdint>
#include <vector>

namespace ruvelin::art {

// One 8-bit picture, row by row from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// A Windows bitmap file: the 14-byte file header, then the packed DIB (the
// 40-byte header with biSizeImage and biClrUsed 0, 256 colours, rows bottom
// first). Width must be a multiple of 4, so that rows need no fill.
std::vector<std::uint8_t> EncodeBitmapFile(const IndexedImage& image, const Palette& palette);

// A Windows icon file with one 4-bit image in the standard 16-colour
// palette and an all-zero mask. Pixels are indices 0 to 15; the size must be
// a multiple of 8.
std::vector<std::uint8_t> EncodeIconFile(const IndexedImage& image);

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // three bytes a pixel, row by row from the top
};

// A PNG file of 8-bit RGB, written by libpng; empty when libpng fails.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);

// The standard 16-colour Windows palette, in index order.
const PaletteEntry* StandardSixteenColours();

} // namespace ruvelin::art
