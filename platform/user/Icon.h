// SPDX-License-Identifier: MIT

// Icons of the program's resources as pixels, for the dialog's icon controls.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, rows top first; alpha 0 or 255
};

// The image of icon group `groupId` closest to `size` x `size` pixels (the
// deepest one among equals), decoded from its bitmap; false when the group or
// its image is missing or malformed.
bool LoadIconPixels(WORD groupId, int size, IconPixels& icon);

// Decodes one RT_ICON image (a DIB of twice the icon's height: the colour
// bitmap, then the 1-bit mask); false for anything malformed or unsupported.
bool DecodeIconImage(const unsigned char* data, std::size_t size, IconPixels& icon);

// The handle of the system's arrow cursor (every system cursor is the arrow),
// and the one shared handle of an icon or cursor group of the program's
// resources (null when there is none).
HCURSOR SystemArrowCursor();
HICON LoadResourceImage(HINSTANCE instance, LPCSTR name, LPCSTR groupType);

} // namespace platform
