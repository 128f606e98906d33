// SPDX-License-Identifier: MIT

// Host windows: the registry of them, and what is done to one, handed to the
// backend whose windows make it up.

#include "platform/host/Backend.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace platform::host {
namespace {

// The key under which Register stores the HostWindow pointer on each SDL window; HostWindowFromId
// reads it back, so both must use the same one.
constexpr const char* HostWindowKey = "platform.window";

std::vector<HostWindow*>& AllHostWindows()
{
    // Allocated once and never deleted, so the list stays usable even while other statics are
    // destroyed at exit.
    static auto* windows = new std::vector<HostWindow*>();
    return *windows;
}

} // namespace

SDL_Rect ToSdl(const RECT& r)
{
    // SDL wants a size where RECT holds edges: {10, 20, 110, 70} becomes x 10, y 20, w 100, h 50.
    return SDL_Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                    static_cast<int>(r.bottom - r.top)};
}

std::string& WindowFailureText()
{
    static auto* text = new std::string();
    return *text;
}

// The window must have at least one output, since front() on an empty list is undefined. From here
// on the registry holds the pointer until DestroyHostWindow takes it out.
HostWindow* Register(HostWindow* window)
{
    for (Output& output : window->outputs) {
        if (output.sdl)
            SDL_SetWindowData(output.sdl, HostWindowKey, window);
    }
    window->sdl = window->outputs.front().sdl;
    AllHostWindows().push_back(window);
    return window;
}

void FreeOutputs(HostWindow& window)
{
    // The presenter lets go first, while the SDL windows it may draw to still exist.
    if (window.presenter)
        window.presenter->Release(window);
    for (Output& output : window.outputs) {
        if (output.sdl)
            SDL_DestroyWindow(output.sdl);
    }
    window.outputs.clear();
}

void FreeHostWindow(HostWindow* window)
{
    FreeOutputs(*window);
    if (window->buffer)
        SDL_FreeSurface(window->buffer);
    delete window;
}

// The displays a rectangle covers part of, in SDL's order.
std::vector<int> DisplaysUnder(const RECT& rect)
{
    std::vector<int> displays;
    const SDL_Rect area = ToSdl(rect);
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, part{};
        // A shared edge is not an overlap: with displays at x 0 to 1920 and 1920 to 3840, a
        // rectangle from 1900 to 2000 gives both, one from 1920 to 2000 only the second. If SDL
        // fails to count the displays, the result is empty.
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&bounds, &area, &part))
            displays.push_back(i);
    }
    return displays;
}

// Finds the host window through the pointer Register left on the SDL window, then the output that
// owns the id. `origin` gets that output's offset within the host window and `part` its index;
// both are optional, and are zeroed even when null is returned.
HostWindow* HostWindowFromId(Uint32 windowId, SDL_Point* origin, int* part)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    auto* window = sdl ? static_cast<HostWindow*>(SDL_GetWindowData(sdl, HostWindowKey)) : nullptr;
    if (origin)
        *origin = SDL_Point{0, 0};
    if (part)
        *part = 0;
    if (!window)
        return nullptr;
    for (std::size_t i = 0; i < window->outputs.size(); ++i) {
        if (window->outputs[i].sdl != sdl)
            continue;
        if (origin)
            *origin = SDL_Point{window->outputs[i].area.x, window->outputs[i].area.y};
        if (part)
            *part = static_cast<int>(i);
    }
    return window;
}

std::string WindowFailure() { return WindowFailureText(); }

const std::vector<HostWindow*>& HostWindows() { return AllHostWindows(); }

HostWindow* CreateHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    // Cleared first, so that text left by an earlier failure is not taken for this attempt's.
    WindowFailureText().clear();
    return TheBackend().createWindow(title, rect, options);
}

void DestroyHostWindow(HostWindow* window)
{
    if (!window)
        return;
    // The backend hears of it while the window is still whole and registered; the pointer then
    // leaves the list before it is deleted, so HostWindows never yields a freed window.
    if (TheBackend().windowDestroyed)
        TheBackend().windowDestroyed(window);
    auto& all = AllHostWindows();
    all.erase(std::remove(all.begin(), all.end(), window), all.end());
    FreeHostWindow(window);
}

void ShowHostWindow(HostWindow* window, bool show)
{
    if (!window || window->foreign)
        return;
    if (!window->presenter)
        return;
    const Backend& backend = TheBackend();
    // Hiding is announced before the presenter acts, showing only after it; the presenter's Shown
    // comes last of all.
    if (!show && backend.windowShown)
        backend.windowShown(window, false);
    window->presenter->Show(*window, show);
    if (show && backend.windowShown)
        backend.windowShown(window, true);
    if (show)
        window->presenter->Shown(*window);
}

void PlaceHostWindow(HostWindow* window, const RECT& rect, bool move, bool resize)
{
    if (!window || window->foreign || (!move && !resize))
        return;
    // The presenter has first say, and true means it has done the placing; otherwise SDL places a
    // window that does not span outputs.
    if (window->presenter && window->presenter->Place(*window, rect, move, resize))
        return;
    if (!window->sdl || window->spanning)
        return;
    if (move)
        SDL_SetWindowPosition(window->sdl, rect.left, rect.top);
    // SDL rejects sizes below 1, so an empty or inverted rectangle becomes 1 by 1.
    if (resize)
        SDL_SetWindowSize(window->sdl, std::max<int>(1, rect.right - rect.left),
                          std::max<int>(1, rect.bottom - rect.top));
}

void SetHostWindowTitle(HostWindow* window, const char* title)
{
    if (!window || window->foreign)
        return;
    // Stored before Retitle, which is passed only the window. A null title counts as empty here,
    // but the backend's titleChanged gets it as null.
    window->title = title ? title : "";
    for (Output& output : window->outputs) {
        if (output.sdl)
            SDL_SetWindowTitle(output.sdl, title ? title : "");
    }
    if (window->presenter)
        window->presenter->Retitle(*window);
    if (TheBackend().titleChanged)
        TheBackend().titleChanged(window, title);
}

void TagWindowClass(HostWindow* window, const char* className)
{
    if (window && className && TheBackend().tagClass)
        TheBackend().tagClass(window, className);
}

void RaiseHostWindow(HostWindow* window, bool topmost)
{
    if (!window || window->foreign)
        return;
    for (Output& output : window->outputs) {
        if (!output.sdl)
            continue;
        // Only ever switched on: a call with `topmost` false leaves an earlier setting alone.
        if (topmost)
            SDL_SetWindowAlwaysOnTop(output.sdl, SDL_TRUE);
        SDL_RaiseWindow(output.sdl);
    }
}

POINT HostWindowPosition(HostWindow* window)
{
    int x = 0, y = 0;
    if (!window || window->outputs.empty())
        return POINT{x, y};
    if (window->sdl) {
        SDL_GetWindowPosition(window->sdl, &x, &y);
    } else {
        x = window->outputs.front().display.x;
        y = window->outputs.front().display.y;
    }
    // The position so far is the first output's, so its offset within the window is taken off to
    // get the whole window's corner: an output at (100, 50) with area offset (100, 0) gives (0,
    // 50).
    if (window->spanning || !window->sdl) {
        x -= window->outputs.front().area.x;
        y -= window->outputs.front().area.y;
    }
    return POINT{x, y};
}

} // namespace platform::host
