// SPDX-License-Identifier: MIT

// The layer's own drawing through a device context, for the controls that
// user/ paints: clipped, and added to the pending rectangles, as FillRect is.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace platform {

namespace host {
struct Font;
}

// Fills `rect` (the context's coordinates) with a 0xRRGGBB colour; an empty
// or inverted rectangle fills nothing.
void FillColour(HDC dc, const RECT& rect, std::uint32_t colour);

// A line of UTF-8 text in a 0xRRGGBB colour with its top-left corner at
// (x, y), clipped to `clip` (the context's coordinates) as well.
void DrawTextLine(HDC dc, const host::Font* font, int x, int y, const std::string& text, std::uint32_t colour,
                  const RECT& clip);

} // namespace platform
