// SPDX-License-Identifier: MIT

// A full-screen window on Wayland: no SDL window at all, but one toplevel of
// our own for each output it covers, each showing its part of memory of our
// own, made anew over the outputs there are when the window is moved or
// resized.

#include "platform/host/wayland/Wayland.h"

#include <algorithm>
#include <vector>

namespace platform::host {
namespace {

// Gives a full-screen window on Wayland toplevels of our own covering
// `rect`, one for each display it covers, each showing that display's part
// of new pixels at the rectangle's size; false (and none) when they cannot
// be had.
bool MakeOwnToplevels(HostWindow* window, const RECT& rect)
{
    const std::vector<int> displays = DisplaysUnder(rect);
    if (displays.empty())
        return false;
    const int width = std::max<int>(1, rect.right - rect.left);
    const int height = std::max<int>(1, rect.bottom - rect.top);
    window->spanning = displays.size() > 1;
    for (int display : displays) {
        Output output;
        SDL_GetDisplayBounds(display, &output.display);
        const SDL_Rect part{output.display.x - static_cast<int>(rect.left),
                            output.display.y - static_cast<int>(rect.top), output.display.w, output.display.h};
        const SDL_Rect pixels{0, 0, width, height};
        if (!SDL_IntersectRect(&part, &pixels, &output.area))
            continue;
        output.toplevel =
            CreateWaylandToplevel(window, output.display, display, SDL_Point{output.area.x, output.area.y});
        if (!output.toplevel)
            break;
        window->outputs.push_back(output);
    }
    if (window->outputs.size() == displays.size())
        window->buffer = MakeBuffer(width, height, OwnPixelFormat);
    if (!window->buffer) {
        for (Output& output : window->outputs)
            FreeOutput(output);
        window->outputs.clear();
        return false;
    }
    return true;
}

// The screen rectangle a window of toplevels of our own covers.
RECT OwnToplevelsRect(const HostWindow* window)
{
    const Output& first = window->outputs.front();
    const int x = first.display.x - first.area.x;
    const int y = first.display.y - first.area.y;
    return RECT{x, y, x + window->buffer->w, y + window->buffer->h};
}

} // namespace

HostWindow* CreateOwnToplevels(const char* title, const RECT& rect)
{
    auto* window = new HostWindow();
    window->fullScreen = true;
    window->title = title ? title : "";
    if (!MakeOwnToplevels(window, rect)) {
        delete window;
        return nullptr;
    }
    return Register(window);
}

bool OwnToplevels(const HostWindow* window)
{
    return !window->outputs.empty() && !window->outputs.front().sdl && window->outputs.front().toplevel;
}

void PlaceOwnToplevels(HostWindow* window, const RECT& rect, bool move, bool resize)
{
    RECT placed = OwnToplevelsRect(window);
    if (move)
        OffsetRect(&placed, rect.left - placed.left, rect.top - placed.top);
    if (resize) {
        placed.right = placed.left + std::max<int>(1, rect.right - rect.left);
        placed.bottom = placed.top + std::max<int>(1, rect.bottom - rect.top);
    }
    // New toplevels for the displays under the new rectangle, shown if the
    // old ones were. The pixels start black; the program repaints after the
    // new size.
    const bool shown = WaylandToplevelMapped(window->outputs.front().toplevel);
    SyncWaylandToplevels();
    for (Output& output : window->outputs)
        FreeOutput(output);
    window->outputs.clear();
    SDL_FreeSurface(window->buffer);
    window->buffer = nullptr;
    window->pending.clear();
    if (!MakeOwnToplevels(window, placed))
        return;
    if (shown) {
        for (Output& output : window->outputs)
            MapWaylandToplevel(output.toplevel, true);
        ShowSurface(window);
    }
}

} // namespace platform::host
