// SPDX-License-Identifier: MIT

// Device contexts of windows, for GetDC, ReleaseDC, BeginPaint and the
// erasing of the background: each hands gdi/ the window's part of its
// surface owner's surface as the place to draw.
#pragma once

#include "platform/win32.h"

namespace platform {

// A device context drawing on `window`'s client area (nowhere when null, as
// for the screen), clipped to `clip` (client coordinates) when given.
HDC MakeWindowContext(HWND window, const RECT* clip);

// Shows what was drawn through a window's device context (unless `show` is
// false: the drawing then waits for the window's next update) and frees it;
// false when `dc` is not a device context.
bool FreeWindowContext(HDC dc, bool show = true);

} // namespace platform
