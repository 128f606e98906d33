// SPDX-License-Identifier: MIT

// Painting: the update region (InvalidateRect, UpdateWindow, BeginPaint and
// EndPaint), device contexts of windows, and showing a window surface's
// pixels on the screen.

#include "WindowDeviceContext.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/host/Host.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Marks the window and, recursively, its child windows for a full repaint. Visibility is not
// tested here but when WM_PAINT is handed out.
void InvalidateTree(Window* window, bool erase)
{
    window->needsPaint = true;
    // A pending erase is kept even when this call does not ask for one.
    window->needsErase = window->needsErase || erase;
    // Replaces the earlier rectangle without a union, as the whole client area already covers it.
    window->updateRect = RECT{0, 0, window->Width(), window->Height()};
    for (HWND child : window->children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild())
            InvalidateTree(record, erase);
    }
}

// The area is in the parent's client coordinates, as are the children's rectangles. The child
// given as except is passed over.
void InvalidateChildrenIn(const Window* parent, const RECT& area, bool erase, const Window* except)
{
    for (HWND child : parent->children) {
        Window* record = FindWindowRecord(child);
        RECT overlap{};
        if (record && record != except && record->IsChild() && IntersectRect(&overlap, &record->rect, &area)) {
            // Moves the overlap into the child's own coordinates. A child at {100,50,200,150} and
            // an area {0,0,120,80} overlap in {100,50,120,80}, which becomes {0,0,20,30}.
            OffsetRect(&overlap, -record->rect.left, -record->rect.top);
            // Going through InvalidateRect merges the part with what the child already has pending
            // and carries it on to the child's own children.
            InvalidateRect(child, &overlap, erase ? TRUE : FALSE);
        }
    }
}

// Erases ahead of WM_PAINT. needsPaint and the update rectangle stay as they are, so the window is
// still painted later, but BeginPaint does not erase a second time.
void EraseNow(Window* window)
{
    if (!window->visible || !window->needsPaint || !window->needsErase)
        return;
    HWND handle = HandleOf(window);
    HDC dc = MakeWindowContext(handle, &window->updateRect);
    const LRESULT erased = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    FreeWindowContext(dc);
    // The procedure may have destroyed the window, so the handle is looked up again before the
    // record is written to. A result of 0 leaves the erase pending for BeginPaint.
    if (erased && FindWindowRecord(handle))
        window->needsErase = false;
}

HWND SurfaceOwnerOf(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    // Climbs from child to parent until a window has a host window of its own. The climb ends
    // without a result at a window that is not a child and has none.
    while (window && !window->hostWindow && window->IsChild())
        window = FindWindowRecord(window->parent);
    return window && window->hostWindow ? HandleOf(window) : nullptr;
}

host::HostWindow* HostWindowOf(HWND handle)
{
    Window* owner = FindWindowRecord(SurfaceOwnerOf(handle));
    return owner ? owner->hostWindow : nullptr;
}

// The outputs are written only on success. The pixels are locked just long enough to read the
// buffer's measures.
bool WindowSurfaceFormat(HWND window, int& width, int& height, int& bytesPerPixel)
{
    host::HostWindow* hostWindow = HostWindowOf(window);
    host::PixelBuffer buffer;
    if (!hostWindow || !host::LockPixels(hostWindow, buffer))
        return false;
    width = buffer.width;
    height = buffer.height;
    bytesPerPixel = buffer.bytesPerPixel;
    host::UnlockPixels(hostWindow);
    return true;
}

bool ReadWindowPixels(HWND window, std::vector<std::uint32_t>& pixels, int& width, int& height)
{
    RECT client{};
    if (!IsOwnWindow(window) || !GetClientRect(window, &client))
        return false;
    host::HostWindow* hostWindow = HostWindowOf(window);
    host::PixelBuffer buffer;
    if (!hostWindow || !host::LockPixels(hostWindow, buffer))
        return false;
    width = client.right;
    height = client.bottom;
    // Starts with zeros, so parts of the client area that lie outside the surface read as 0.
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const POINT origin = SurfaceOrigin(window);
    RECT area = SurfaceRectOf(window);
    const RECT surface{0, 0, buffer.width, buffer.height};
    // Cuts the area to the buffer, so that the loops below read only inside it. With no overlap
    // the rectangle becomes empty and the loops do not run.
    IntersectRect(&area, &area, &surface);
    for (LONG sy = area.top; sy < area.bottom; ++sy) {
        const std::uint8_t* row = buffer.pixels + static_cast<std::ptrdiff_t>(sy) * buffer.pitch;
        for (LONG sx = area.left; sx < area.right; ++sx) {
            // Reset for each pixel, as the copy fills only as many bytes as a pixel has and the
            // others must be zero.
            std::uint32_t value = 0;
            std::memcpy(&value, row + static_cast<std::ptrdiff_t>(sx) * buffer.bytesPerPixel,
                        static_cast<std::size_t>(buffer.bytesPerPixel));
            // Turns surface coordinates into the window's own. With the origin at (10,20) and a
            // width of 100, surface pixel (12,25) becomes (2,5) and goes to index 502.
            const auto x = static_cast<std::size_t>(sx - origin.x);
            const auto y = static_cast<std::size_t>(sy - origin.y);
            pixels[y * static_cast<std::size_t>(width) + x] = host::ColourOfPixel(hostWindow, value);
        }
    }
    host::UnlockPixels(hostWindow);
    return true;
}

} // namespace platform

using platform::FindWindowRecord;
using platform::Window;

BOOL WINAPI UpdateWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // Handles are collected first, because a paint procedure may create or destroy windows while
    // the messages are being sent.
    std::vector<HWND> pending;
    for (Window* record : platform::AllWindows()) {
        if (record->needsPaint && record->visible && platform::IsDescendant(window, HandleOf(record)))
            pending.push_back(HandleOf(record));
    }
    for (HWND target : pending) {
        Window* record = FindWindowRecord(target);
        // An earlier WM_PAINT in this loop may have destroyed this window or already painted it.
        if (record && record->needsPaint)
            SendMessageA(target, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    // A null handle invalidates all windows, and with an erase whatever the caller passed.
    if (!handle) {
        for (Window* window : platform::AllWindows())
            platform::InvalidateTree(window, true);
        return TRUE;
    }
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    if (!rect) {
        platform::InvalidateTree(window, erase != FALSE);
        return TRUE;
    }
    const RECT client{0, 0, window->Width(), window->Height()};
    RECT area{};
    // An area wholly outside the client area counts as success and changes nothing.
    if (!IntersectRect(&area, rect, &client))
        return TRUE;
    // The update region is one rectangle, so a union may cover more than both parts: {0,0,10,10}
    // and {50,50,60,60} give {0,0,60,60}. With no paint pending the stored rectangle is out of
    // date and is replaced.
    if (window->needsPaint)
        UnionRect(&window->updateRect, &window->updateRect, &area);
    else
        window->updateRect = area;
    window->needsPaint = true;
    window->needsErase = window->needsErase || erase;
    // Each child gets the part of the area that lies on it.
    platform::InvalidateChildrenIn(window, area, erase != FALSE);
    return TRUE;
}

HDC WINAPI GetDC(HWND window)
{
    // A null window is let through, while a handle that is not one of our own windows gets no
    // context.
    if (window && !platform::IsOwnWindow(window))
        return nullptr;
    return platform::MakeWindowContext(window, nullptr);
}

// The context alone says what to free; the window argument is not used.
int WINAPI ReleaseDC(HWND, HDC dc) { return platform::FreeWindowContext(dc) ? 1 : 0; }

HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    Window* record = FindWindowRecord(window);
    if (!record || !paint)
        return nullptr;
    // Called with no paint pending, it still returns a context, but with an empty area.
    RECT area = record->needsPaint ? record->updateRect : RECT{0, 0, 0, 0};
    bool erase = record->needsPaint && record->needsErase;
    // Cleared before WM_ERASEBKGND is sent, so that an invalidation made by the window procedure
    // during the erase stays pending and is not lost.
    record->needsPaint = false;
    record->needsErase = false;
    *paint = PAINTSTRUCT{};
    paint->hdc = platform::MakeWindowContext(window, &area);
    paint->rcPaint = area;
    // fErase is TRUE only when an erase was due and the procedure returned 0, which leaves the
    // background to the caller.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
    return paint->hdc;
}

// Only frees the context made by BeginPaint; the pending state was already cleared there, so
// anything invalidated in between brings another WM_PAINT.
BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint)
        platform::FreeWindowContext(paint->hdc);
    return TRUE;
}
