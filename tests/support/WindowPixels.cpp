// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "support/WindowPixels.h"

#ifdef _WIN32

namespace testsupport {

// Copies a window's client area into result as rows of 32-bit pixels, top row first. On Windows it
// blits the window's DC into a DIB section and reads that memory directly; elsewhere the platform
// layer fills the same fields. The Windows version returns false for an empty client area or a
// failed copy, and then leaves result unchanged.
bool ReadWindowPixels(HWND window, WindowPixels& result)
{
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    int width = client.right, height = client.bottom;
    HDC windowDc = GetDC(window);
    if (!windowDc)
        return false;
    HDC memoryDc = CreateCompatibleDC(windowDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down, so rows come top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memoryDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memoryDc, bitmap);
        ok = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != FALSE;
        // GDI may batch drawing calls, so the blit must be finished before the bits are read
        // through the pointer.
        GdiFlush();
        if (ok) {
            const auto* source = static_cast<const std::uint32_t*>(bits);
            result.width = width;
            result.height = height;
            result.pixels.assign(source, source + static_cast<std::size_t>(width) * height);
            // The top byte of a 32-bit BI_RGB pixel carries no colour; clearing it turns
            // 0xFF102030 into 0x00102030, so equal colours compare equal.
            for (std::uint32_t& pixel : result.pixels)
                pixel &= 0xFFFFFF;
        }
        // A bitmap must not be deleted while it is selected into a DC.
        SelectObject(memoryDc, previous);
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return ok;
}

} // namespace testsupport

#else

#include "platform/user/WindowInternal.h"

namespace testsupport {

bool ReadWindowPixels(HWND window, WindowPixels& result)
{
    return platform::ReadWindowPixels(window, result.pixels, result.width, result.height);
}

} // namespace testsupport

#endif
