// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Loads any bytes as the sheet file SPPAT_R0 and draws frames of it over a
// canvas: shared by the fuzzer and the test that replays its corpus.
#pragma once

#include "sprite/DibSurface.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace testsupport {

// Writes `size` bytes as the file SPPAT_R0 in the current directory. False
// when the file could not be written.
inline bool WriteSheetFile(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen("SPPAT_R0", "wb");
    if (!file)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Loads SPPAT_R0 from the current directory and, when it gives a picture,
// saves, draws and restores a 64 x 64 frame of it at a few places of a
// 640 x 480 canvas, from corners of the sheet that reach its edges. True when
// every restore gives back the canvas exactly as it was (all zero).
inline bool LoadAndDrawSheet(const std::uint8_t* data, std::size_t size)
{
    if (!WriteSheetFile(data, size))
        return false;
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    if (sheet.IsEmpty())
        return true;

    static DibSurface canvas;
    static DibSurface saveUnder;
    if (canvas.IsEmpty()) {
        canvas.CreateBlank(640, 480);
        saveUnder.CreateBlank(64, 64);
    }
    if (canvas.IsEmpty() || saveUnder.IsEmpty())
        return false;

    // Every colour entry must be there to be read.
    unsigned colourSum = 0;
    const RGBQUAD* table = sheet.ColorTable();
    for (int i = 0; i < DibColorCount; ++i)
        colourSum += table[i].rgbRed + table[i].rgbGreen + table[i].rgbBlue;

    const std::int32_t sources[][2] = {
        {0, 0},
        {0, sheet.height - 64},
        {sheet.width - 64, sheet.height / 2},
        {sheet.width - 1, sheet.height - 1},
        {sheet.width / 2, 0},
    };
    const std::int32_t places[][2] = {{-32, -32}, {0, 0}, {288, 208}, {600, 450}, {620, 470}};
    bool restored = true;
    for (const auto& source : sources) {
        for (const auto& place : places) {
            saveUnder.SaveFrom(canvas, place[0], place[1]);
            sheet.DrawTransparent(canvas, place[0], place[1], 64, 64, source[0], source[1]);
            saveUnder.RestoreTo(canvas, place[0], place[1]);
        }
    }
    // Row by row with memcmp: a byte loop here would outweigh the load itself.
    static const BYTE blackRow[640] = {};
    for (std::int32_t y = 0; y < 480; ++y) {
        BYTE* row = canvas.PixelAt(0, y);
        if (std::memcmp(row, blackRow, sizeof blackRow) != 0) {
            restored = false;
            std::memset(row, 0, sizeof blackRow);
        }
    }
    return restored && colourSum <= 256u * 3 * 255;
}

} // namespace testsupport
