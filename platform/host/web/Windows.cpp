// SPDX-License-Identifier: MIT

// Host windows on the canvas: rectangles with buffers of their own. The
// canvas itself is the foreign window CanvasWindowId, which a preview fills.

#include "platform/host/web/Web.h"

#include <algorithm>

namespace platform::host {
namespace {

// Keeps the list of host windows and gives each a position and a pixel buffer. Creating or
// adopting a window sizes its buffer through GiveSize and appends it to the list, whose order is
// the stacking order. Ordinary windows change through PlaceHostWindow; full-screen and adopted
// ones take their size from the canvas in FollowCanvas. A size change always replaces the buffer's
// contents, so the program has to paint again.
void GiveSize(HostWindow* window, int width, int height)
{
    // Negative sizes become 0, which leaves the buffer empty; LockPixels and DrawText then refuse
    // the window.
    window->width = std::max(width, 0);
    window->height = std::max(height, 0);
    // Opaque black, as a new window's surface is elsewhere.
    window->pixels.assign(static_cast<std::size_t>(window->width) * window->height, 0xFF000000u);
    // The old rectangles were measured against the previous size and may lie outside the new
    // buffer.
    window->pending.clear();
}

} // namespace

std::vector<HostWindow*>& HostWindows()
{
    static std::vector<HostWindow*> windows;
    return windows;
}

// The window starts hidden, and a full-screen one ignores the given rectangle in favour of the
// display's bounds.
HostWindow* CreateHostWindow(const char*, const RECT& rect, const HostWindowOptions& options)
{
    auto* window = new HostWindow;
    window->rect = rect;
    window->fullScreen = options.fullScreen;
    if (options.fullScreen)
        window->rect = DisplayBounds(0);
    GiveSize(window, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top);
    HostWindows().push_back(window);
    return window;
}

HostWindow* AdoptForeignWindow(unsigned long xid)
{
    if (xid != CanvasWindowId)
        return nullptr;
    auto* window = new HostWindow;
    window->canvas = true;
    window->rect = DisplayBounds(0);
    // DisplayBounds starts at 0, 0, so right and bottom are the width and height.
    GiveSize(window, window->rect.right, window->rect.bottom);
    HostWindows().push_back(window);
    return window;
}

// Leaving the list before deletion matters: queued focus events look there to learn whether their
// window still exists.
void DestroyHostWindow(HostWindow* window)
{
    auto& windows = HostWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    delete window;
}

std::string WindowFailure() { return {}; }

void ShowHostWindow(HostWindow* window, bool show)
{
    if (!window || window->visible == show)
        return;
    window->visible = show;
    if (show) {
        ShowSurface(window);
        // Focus is reported later, from the event queue, so the sink is not called from inside
        // this function. The window may be destroyed by then, hence the search before its pointer
        // is passed on.
        QueueEvent([window](EventSink& sink) {
            if (std::find(HostWindows().begin(), HostWindows().end(), window) != HostWindows().end())
                sink.FocusGained(window, 0);
        });
    }
}

void PlaceHostWindow(HostWindow* window, const RECT& rect, bool move, bool resize)
{
    // These windows follow the canvas, so requests to place them are ignored.
    if (!window || window->canvas || window->fullScreen)
        return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (move) {
        // Right and bottom shift first because the distance is taken from the old left and top:
        // moving left from 10 to 30 takes right from 110 to 130.
        window->rect.right += rect.left - window->rect.left;
        window->rect.bottom += rect.top - window->rect.top;
        window->rect.left = rect.left;
        window->rect.top = rect.top;
    }
    // An unchanged size keeps the buffer, and with it the picture.
    if (resize && (width != window->width || height != window->height)) {
        window->rect.right = window->rect.left + width;
        window->rect.bottom = window->rect.top + height;
        GiveSize(window, width, height);
    }
}

void SetHostWindowTitle(HostWindow*, const char*) { }
// The rotation moves the window to the end, which is the top, and keeps the others in order: A B C
// with A raised becomes B C A.
void RaiseHostWindow(HostWindow* window, bool)
{
    auto& windows = HostWindows();
    const auto found = std::find(windows.begin(), windows.end(), window);
    if (found != windows.end())
        std::rotate(found, found + 1, windows.end());
}

POINT HostWindowPosition(HostWindow* window) { return window ? POINT{window->rect.left, window->rect.top} : POINT{}; }

void TagWindowClass(HostWindow*, const char*) { }

void FollowCanvas(EventSink& sink)
{
    int width = 0, height = 0;
    CanvasSize(width, height);
    // Iterates over a copy, so the loop's iterators stay valid if the sink's Resized handler adds
    // or raises windows.
    for (HostWindow* window : std::vector<HostWindow*>(HostWindows())) {
        if (!window->canvas && !window->fullScreen)
            continue;
        // Skipping windows that already fit spares their pixels from being cleared.
        if (window->width == width && window->height == height)
            continue;
        window->rect = RECT{0, 0, width, height};
        GiveSize(window, width, height);
        sink.Resized(window, width, height);
    }
    // Sent once per call, after the windows have their new sizes, even if none changed.
    sink.DisplaysChanged();
}

bool ForeignWindowExists(unsigned long xid) { return xid == CanvasWindowId; }

// Client and screen rectangles come out equal because the canvas is itself the screen, with its
// origin at 0, 0.
bool ForeignWindowGeometry(unsigned long xid, RECT& client, RECT& screen)
{
    if (xid != CanvasWindowId)
        return false;
    screen = DisplayBounds(0);
    client = RECT{0, 0, screen.right, screen.bottom};
    return true;
}

unsigned long FindForeignWindowByClass(const char*) { return 0; }
bool RaiseForeignWindow(unsigned long xid) { return xid == CanvasWindowId; }

} // namespace platform::host
