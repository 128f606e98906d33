// SPDX-License-Identifier: MIT

// Device contexts of windows, for user/'s GetDC, ReleaseDC and BeginPaint.
#pragma once

#include "platform/win32.h"

namespace platform {

// A device context drawing on `window`'s client area (the screen when null),
// clipped to `clip` (client coordinates) when given.
HDC MakeContext(HWND window, const RECT* clip);

// Frees a device context; false when `dc` is not one.
bool FreeContext(HDC dc);

} // namespace platform
