// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "scrnsave/Zoom.h"

std::optional<std::int32_t> ZoomForRun;

namespace {

// The window's dots per inch. GetDpiForWindow came with Windows 10 (1607), so
// it is looked up; before it, the screen's LOGPIXELSX is the one DPI there is.
UINT WindowDpi(HWND window)
{
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = [] {
        const HMODULE user = GetModuleHandleA("user32.dll");
        return user ? reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")))
                    : nullptr;
    }();
    if (getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(window))
            return dpi;
    const HDC dc = GetDC(window);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    if (dc)
        ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

} // namespace

std::int32_t ZoomOfDpi(long long dpi)
{
    if (dpi < 96 + 48)
        return 1;
    const long long zoom = (dpi + 48) / 96;
    return zoom > MaxZoom ? MaxZoom : static_cast<std::int32_t>(zoom);
}

std::int32_t WindowZoom(HWND window)
{
    if (ZoomForRun && *ZoomForRun >= 1 && *ZoomForRun <= MaxZoom)
        return *ZoomForRun;
    return ZoomOfDpi(WindowDpi(window));
}

std::int32_t LogicalExtent(std::int32_t device, std::int32_t zoom)
{
    if (device <= 0)
        return 0;
    if (zoom <= 1)
        return device;
    return static_cast<std::int32_t>((static_cast<long long>(device) + zoom - 1) / zoom);
}
