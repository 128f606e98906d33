// SPDX-License-Identifier: MIT

// Host windows made of SDL's windows: one SDL window behind an ordinary
// window, one full-screen SDL window per display behind a window spanning
// several (each showing its part of memory of our own), and SDL's window
// over a foreign X11 window.
//
// Where SDL has a plain framebuffer (X11 with SDL_FRAMEBUFFER_ACCELERATION 0,
// the dummy driver) the layer draws into SDL's window surface and shows it
// with SDL_UpdateWindowSurfaceRects. On Wayland SDL's window surface lives in
// a texture and every update uploads the span enclosing its rectangles and
// presents the whole window; there the layer keeps the pixels in memory of
// its own and hands each batch to wl_shm buffers of its own
// (wayland/SdlBuffers.cpp). Where that cannot be had, each changed rectangle
// goes alone into a streaming texture of the layer's own renderer, copied and
// presented once per batch (Present.cpp).

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Wayland.h"
#include "platform/host/x11/X11.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace platform::host {
namespace {

// Whether SDL gives the window a surface to draw into. It gives none where
// it has no pixel format for the display's visual (an 8-bit X display):
// such a window would stay black for ever.
bool HasWindowSurface(HostWindow* window)
{
    // An indexed surface (a foreign window of an 8-bit visual) would need the
    // display's colour map, which nothing here sets up: the same case.
    const SDL_Surface* surface = SDL_GetWindowSurface(window->outputs.front().sdl);
    if (surface && surface->format->BytesPerPixel >= 2)
        return true;
    const char* error = surface ? "an indexed pixel format" : SDL_GetError();
    WindowFailureText() = std::string("no window surface on this display") +
                          (error && *error ? std::string(" (") + error + ")" : std::string()) +
                          "; it needs a display of at least 15 bits a pixel";
    return false;
}

// Memory of our own shown through wl_shm buffers of our own on every SDL
// window of the host window, else through a renderer and a streaming texture
// of each; null when neither can be had.
std::unique_ptr<Presenter> OwnMemoryPresenter(HostWindow& window)
{
    if (std::unique_ptr<Presenter> buffers = MakeShmPresenter(window))
        return buffers;
    return MakeRendererPresenter(window);
}

} // namespace

bool DisplaysCover(const RECT& rect)
{
    const SDL_Rect area = ToSdl(rect);
    long long covered = 0;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, part{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&bounds, &area, &part))
            covered += static_cast<long long>(part.w) * part.h;
    }
    return covered >= static_cast<long long>(area.w) * area.h;
}

HostWindow* CreateSdlHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    const Backend& backend = TheBackend();
    // A full-screen window that covers the screen itself, taking the input.
    const bool grabbing = options.fullScreen && backend.grabsFullScreen && backend.grabsFullScreen(rect);
    if (grabbing)
        flags |= SDL_WINDOW_BORDERLESS;
    else if (options.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (options.utility)
        flags |= SDL_WINDOW_UTILITY;
    const int width = std::max<int>(1, rect.right - rect.left);
    const int height = std::max<int>(1, rect.bottom - rect.top);
    const bool wayland = backend.ownMemory;
    flags |= backend.sdlWindowFlags;

    // The displays a full-screen window covers; more than one makes it span.
    std::vector<int> displays;
    if (options.fullScreen && !grabbing)
        displays = DisplaysUnder(RECT{rect.left, rect.top, rect.left + width, rect.top + height});

    auto window = new HostWindow();
    window->fullScreen = options.fullScreen;
    if (displays.size() > 1) {
        window->spanning = true;
        for (int display : displays) {
            SDL_Rect bounds{};
            SDL_GetDisplayBounds(display, &bounds);
            Output output;
            output.display = bounds;
            output.sdl = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
                                          SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), bounds.w, bounds.h, flags);
            if (!output.sdl)
                continue;
            // The display's part of the window's pixels (a display may reach
            // beyond the window).
            const SDL_Rect part{bounds.x - static_cast<int>(rect.left), bounds.y - static_cast<int>(rect.top), bounds.w,
                                bounds.h};
            const SDL_Rect pixels{0, 0, width, height};
            if (!SDL_IntersectRect(&part, &pixels, &output.area)) {
                SDL_DestroyWindow(output.sdl);
                continue;
            }
            window->outputs.push_back(output);
        }
        if (window->outputs.empty()) {
            delete window;
            return nullptr;
        }
        window->presenter = wayland ? OwnMemoryPresenter(*window) : nullptr;
        Uint32 format = OwnPixelFormat;
        if (!window->presenter) {
            window->presenter = MakeBlitPresenter();
            SDL_Surface* first = SDL_GetWindowSurface(window->outputs.front().sdl);
            if (first)
                format = first->format->format;
        }
        window->buffer = MakeBuffer(width, height, format);
        if (!window->buffer) {
            FreeHostWindow(window);
            return nullptr;
        }
    } else {
        Output output;
        if (grabbing)
            SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
        output.sdl = SDL_CreateWindow(title ? title : "", rect.left, rect.top, width, height, flags);
        if (grabbing)
            SDL_ResetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT);
        window->grabbing = grabbing;
        if (!output.sdl) {
            delete window;
            return nullptr;
        }
        output.area = SDL_Rect{0, 0, width, height};
        window->outputs.push_back(output);
        if (wayland)
            window->presenter = OwnMemoryPresenter(*window);
        if (window->presenter) {
            int w = width, h = height;
            SDL_GetWindowSize(output.sdl, &w, &h);
            window->outputs.front().area = SDL_Rect{0, 0, std::max(1, w), std::max(1, h)};
            window->buffer = MakeBuffer(std::max(1, w), std::max(1, h), OwnPixelFormat);
            if (!window->buffer) {
                FreeHostWindow(window);
                return nullptr;
            }
        } else {
            window->presenter = MakeWindowSurfacePresenter();
            if (!HasWindowSurface(window)) {
                FreeHostWindow(window);
                return nullptr;
            }
        }
    }
    Register(window);
    if (backend.titleChanged)
        backend.titleChanged(window, title);
    return window;
}

HostWindow* AdoptForeignWindow(unsigned long xid)
{
    WindowFailureText().clear();
    SDL_Window* sdl = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(xid)));
    if (!sdl)
        return nullptr;
    auto* window = new HostWindow();
    window->foreign = true;
    Output output;
    output.sdl = sdl;
    window->outputs.push_back(output);
    window->presenter = MakeWindowSurfacePresenter();
    if (!HasWindowSurface(window)) {
        FreeHostWindow(window);
        return nullptr;
    }
    Register(window);
    FollowForeignWindowSize(window);
    return window;
}

} // namespace platform::host
