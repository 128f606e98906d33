// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Reads back what a window shows: its client area as 0xRRGGBB pixels, rows
// top first. On Windows through GetDC and BitBlt into a DIB section, natively
// from the window's SDL surface.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace testsupport {

struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// False when the window cannot be read.
bool ReadWindowPixels(HWND window, WindowPixels& result);

} // namespace testsupport
