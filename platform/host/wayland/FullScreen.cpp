// SPDX-License-Identifier: MIT

// A full-screen window on Wayland: no SDL window at all, but one toplevel of
// our own for each output it covers, each showing its part of memory of our
// own, made anew over the outputs there are when the window is moved or
// resized.

#include "platform/host/wayland/Connection.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform::host {
namespace {

// A display that a toplevel of our own shows on: its bounds, and its index
// among SDL's displays, or among the connection's outputs for the
// background of a lock screen, which has no displays of SDL's.
struct OwnDisplay {
    SDL_Rect bounds{};
    int index = 0;
};

std::vector<OwnDisplay> OwnDisplaysUnder(const RECT& rect)
{
    std::vector<OwnDisplay> displays;
    if (shell && shell->background) {
        const SDL_Rect area = ToSdl(rect);
        for (std::size_t i = 0; i < shell->outputs.size(); ++i) {
            const ShellOutput& output = shell->outputs[i];
            const SDL_Rect bounds{output.x, output.y, output.width, output.height};
            SDL_Rect part{};
            if (output.described && SDL_IntersectRect(&bounds, &area, &part))
                displays.push_back(OwnDisplay{bounds, static_cast<int>(i)});
        }
        return displays;
    }
    for (int index : DisplaysUnder(rect)) {
        OwnDisplay display;
        display.index = index;
        SDL_GetDisplayBounds(index, &display.bounds);
        displays.push_back(display);
    }
    return displays;
}

// Gives a full-screen window on Wayland toplevels of our own covering
// `rect`, one for each display it covers, each showing that display's part
// of new pixels at the rectangle's size; false (and none) when they cannot
// be had.
bool MakeOwnToplevels(HostWindow* window, const RECT& rect)
{
    const std::vector<OwnDisplay> displays = OwnDisplaysUnder(rect);
    if (displays.empty())
        return false;
    const int width = std::max<int>(1, rect.right - rect.left);
    const int height = std::max<int>(1, rect.bottom - rect.top);
    window->spanning = displays.size() > 1;
    for (const OwnDisplay& display : displays) {
        Output output;
        output.display = display.bounds;
        const SDL_Rect part{output.display.x - static_cast<int>(rect.left),
                            output.display.y - static_cast<int>(rect.top), output.display.w, output.display.h};
        const SDL_Rect pixels{0, 0, width, height};
        if (!SDL_IntersectRect(&part, &pixels, &output.area))
            continue;
        output.toplevel =
            CreateWaylandToplevel(window, output.display, display.index, SDL_Point{output.area.x, output.area.y});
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
    // Shown while the first has its role, though the compositor may have
    // closed it with its output.
    const bool shown = WaylandToplevelShown(window->outputs.front().toplevel);
    SyncWaylandToplevels();
    RemakeOwnToplevels(window, placed, shown);
}

bool OwnToplevelsFollowOutputs(const HostWindow* window, const RECT& rect)
{
    const std::vector<OwnDisplay> displays = OwnDisplaysUnder(rect);
    if (displays.size() != window->outputs.size() || !shell)
        return false;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const Output& output = window->outputs[i];
        const auto index = static_cast<std::size_t>(displays[i].index);
        if (!output.toplevel || index >= shell->outputs.size() ||
            output.toplevel->target != shell->outputs[index].output ||
            !SDL_RectEquals(&output.display, &displays[i].bounds))
            return false;
    }
    return true;
}

void RemakeOwnToplevels(HostWindow* window, const RECT& rect, bool shown)
{
    // New toplevels for the displays under the rectangle, shown if the old
    // ones were. The pixels start black; the program repaints after a new
    // size.
    for (Output& output : window->outputs)
        FreeOutput(output);
    window->outputs.clear();
    SDL_FreeSurface(window->buffer);
    window->buffer = nullptr;
    window->pending.clear();
    if (!MakeOwnToplevels(window, rect))
        return;
    if (shown) {
        for (Output& output : window->outputs)
            MapWaylandToplevel(output.toplevel, true);
        ShowSurface(window);
    }
}

} // namespace platform::host
