// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "platform/win32.h"
#include "saver/Random.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"
#include "sprite/SpriteWorld.h"

namespace {
constexpr UINT_PTR AnimationTimer = 1;
constexpr UINT TickMilliseconds = 40;

// The star field's size: the client area in logical pixels at the window's
// zoom, which the render pass then copies enlarged.
void TakeLogicalSize(HWND window, std::int32_t& width, std::int32_t& height, std::int32_t& zoom)
{
    RECT client{};
    GetClientRect(window, &client);
    zoom = WindowZoom(window);
    width = LogicalExtent(client.right, zoom);
    height = LogicalExtent(client.bottom, zoom);
}
} // namespace

LRESULT CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        std::int32_t zoom = 1;
        TakeLogicalSize(window, ClientWidth, ClientHeight, zoom);
        World.zoom = zoom;
        ReadStarCount();
        SeedRandom();
        SetupStars();
        TimerId = static_cast<std::uint16_t>(SetTimer(window, AnimationTimer, TickMilliseconds, nullptr));
        return 0;
    }
    case WM_SIZE:
    case WM_DPICHANGED: {
        // A preview parent, XScreenSaver's window or the screen changed size,
        // or the window went to a screen of another DPI: the field is set up
        // again at the new size, the generator going on, and the whole window
        // is painted black again, since the stars drawn so far belong to the
        // old field. Before creation there is no field. A full-screen saver
        // keeps its place whatever rectangle WM_DPICHANGED suggests.
        if ((message == WM_SIZE && wParam == SIZE_MINIMIZED) || !StarMotions)
            return 0;
        std::int32_t width = 0, height = 0, zoom = 1;
        TakeLogicalSize(window, width, height, zoom);
        if (width != ClientWidth || height != ClientHeight || zoom != World.zoom) {
            World.zoom = zoom;
            ResizeStars(width, height);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_DESTROY:
        if (TimerId != 0)
            KillTimer(window, TimerId);
        ReleaseStars();
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        if (wParam == AnimationTimer)
            StepStars(window);
        return 0;
    default:
        return DefSaverProc(window, message, wParam, lParam);
    }
}
