// SPDX-License-Identifier: MIT

// Video in a browser: the canvas is the one display, and always there.

#include "platform/host/web/Web.h"

#include <chrono>
#include <cmath>

namespace platform::host {
namespace {

bool started = false;
std::chrono::steady_clock::time_point startTime;

} // namespace

bool EnsureVideo()
{
    if (!started) {
        started = true;
        startTime = std::chrono::steady_clock::now();
        RefreshCanvas();
        StartEvents();
    }
    return true;
}

bool VideoReady() { return started; }

const std::string& VideoError()
{
    static const std::string none;
    return none;
}

// The canvas stands for the foreign window of a preview.
bool HostsForeignWindows() { return true; }
// The page has no X server to miss.
bool X11DisplayMissing(std::string& reason)
{
    reason.clear();
    return false;
}
std::string DisplayName() { return {}; }
bool VideoIsHeadless() { return false; }

void ScreenSize(int& width, int& height) { CanvasSize(width, height); }

int DisplayCount() { return 1; }

RECT DisplayBounds(int)
{
    int width = 0, height = 0;
    CanvasSize(width, height);
    return RECT{0, 0, width, height};
}

RECT VirtualScreenBounds() { return DisplayBounds(0); }

DWORD Ticks()
{
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startTime).count());
}

int HostWindowDpi(HostWindow*) { return static_cast<int>(std::lround(96 * PixelRatio())); }

int XftDpi() { return 0; }
unsigned long RootWindowId() { return 0; }

} // namespace platform::host
