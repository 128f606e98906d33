// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The zoom: how many device pixels across one pixel of the star field is. The
// field runs on a logical window of the client size divided by the zoom
// (rounded up), and every copy to the window enlarges it that many times, so
// the stars keep the size they were drawn for on a screen of more dots per inch.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <optional>

inline constexpr std::int32_t MaxZoom = 8;

// The zoom for this run from the command line (the Linux entry's --zoom N, 1 to
// MaxZoom); none: each window's own, from its dots per inch.
extern std::optional<std::int32_t> ZoomForRun;

// The zoom for a number of dots per inch: dpi / 96 rounded to the nearest
// whole number, halves up, kept within 1..MaxZoom.
std::int32_t ZoomOfDpi(long long dpi);

// The window's zoom: ZoomForRun when set, else ZoomOfDpi of the window's DPI
// (GetDpiForWindow where the system has it, else the screen's LOGPIXELSX).
std::int32_t WindowZoom(HWND window);

// The logical extent of `device` pixels at `zoom`: device / zoom, rounded up.
std::int32_t LogicalExtent(std::int32_t device, std::int32_t zoom);
