// SPDX-License-Identifier: MIT

// A window's surface is its buffer; shown rectangles go on the canvas.

#include "platform/host/web/Web.h"

#include <algorithm>

namespace platform::host {
namespace {

// ImageData's byte order (R, G, B, A) read as a little-endian word.
constexpr std::uint32_t CanvasFormat = 0x41424752; // "RGBA"

} // namespace

// Hands out the window's own storage, not a copy. The pointer holds until GiveSize reassigns the
// pixels or the window is destroyed, so lock again after a resize.
bool LockPixels(HostWindow* window, PixelBuffer& buffer)
{
    if (!window || window->pixels.empty())
        return false;
    buffer.pixels = reinterpret_cast<std::uint8_t*>(window->pixels.data());
    // The pitch is in bytes: a window 640 wide has rows of 2560.
    buffer.pitch = window->width * 4;
    buffer.width = window->width;
    buffer.height = window->height;
    buffer.bytesPerPixel = 4;
    buffer.format = CanvasFormat;
    return true;
}

// Nothing to release or copy back, since writes went straight into the buffer.
void UnlockPixels(HostWindow*) { }

bool SurfaceSize(HostWindow* window, int& width, int& height)
{
    if (!window || window->pixels.empty())
        return false;
    width = window->width;
    height = window->height;
    return true;
}

// Swaps red and blue and sets full alpha: 0x112233 becomes 0xFF332211.
std::uint32_t MapColour(HostWindow*, std::uint32_t rgb)
{
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// Undoes MapColour and drops the alpha, so 0xFF332211 gives 0x112233 again.
std::uint32_t ColourOfPixel(HostWindow*, std::uint32_t pixel)
{
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// Empty or inverted rectangles are dropped here, so they neither reach the canvas nor count in the
// statistics.
void AddPendingRect(HostWindow* window, const RECT& rect)
{
    if (window && rect.right > rect.left && rect.bottom > rect.top)
        window->pending.push_back(rect);
}

void ShowPending(HostWindow* window)
{
    if (!window || window->pending.empty())
        return;
    // A hidden window's rectangles are discarded, not saved up: ShowHostWindow puts the whole
    // buffer on the canvas when the window appears.
    if (window->visible) {
        for (const RECT& rect : window->pending)
            PutOnCanvas(window, rect);
        ++window->updates.updates;
        window->updates.rectangles += window->pending.size();
    }
    window->pending.clear();
}

void ShowAllPending()
{
    for (HostWindow* window : HostWindows())
        ShowPending(window);
}

// Rectangles already pending from earlier calls go out with these, as part of the same counted
// update.
void ShowRects(HostWindow* window, const RECT* rects, int count)
{
    for (int i = 0; i < count; ++i)
        AddPendingRect(window, rects[i]);
    ShowPending(window);
}

SurfaceUpdates UpdatesOf(HostWindow* window) { return window ? window->updates : SurfaceUpdates{}; }

// Leaves the pending list and the update counts alone.
void ShowSurface(HostWindow* window)
{
    if (window && window->visible)
        PutOnCanvas(window, RECT{0, 0, window->width, window->height});
}

} // namespace platform::host
