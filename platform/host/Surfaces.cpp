// SPDX-License-Identifier: MIT

// Window surfaces: the pixels the layer draws into (SDL's window surface, or
// memory of our own), the rectangles drawn and not yet shown, and showing
// them through each output of a window in one update.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Wayland.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::host {

SDL_Surface* MakeBuffer(int width, int height, Uint32 format)
{
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), SDL_BITSPERPIXEL(format), format);
    if (surface) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_FillRect(surface, nullptr, 0);
    }
    return surface;
}

namespace {

// A window that is not spanning keeps its own memory at its window's size.
void FollowWindowSize(HostWindow* window)
{
    if (!window->buffer || window->spanning || !window->sdl)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window->sdl, &width, &height);
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == window->buffer->w && height == window->buffer->h)
        return;
    SDL_Surface* resized = MakeBuffer(width, height, window->buffer->format->format);
    if (!resized)
        return;
    SDL_FreeSurface(window->buffer);
    window->buffer = resized;
    window->pending.clear();
    Output& output = window->outputs.front();
    output.area = SDL_Rect{0, 0, width, height};
    output.stale = true;
}

// A surface without its role (a hidden window) must not get a buffer.
bool OutputShown(const Output& output)
{
    return output.toplevel ? WaylandToplevelMapped(output.toplevel)
                           : (SDL_GetWindowFlags(output.sdl) & SDL_WINDOW_SHOWN) != 0;
}

// Presents `rects` (output coordinates) through our own wl_shm buffers.
void PresentOwnBuffers(HostWindow* window, Output& output, const SDL_Rect* rects, int count)
{
    const bool presented =
        output.toplevel
            ? PresentWaylandToplevel(output.toplevel, window->buffer, output.area, rects, count, output.stale)
            : PresentWayland(output.wayland, window->buffer, output.area, rects, count, output.stale);
    if (presented)
        output.stale = false;
    output.unsent = !presented;
}

// Sends the pending rectangles that fall in one output to it, and shows them.
void ShowOutput(HostWindow* window, Output& output)
{
    // A texture made anew (the output's size changed) needs the whole area.
    if (!output.wayland && !output.toplevel && !EnsureTexture(output))
        return;
    std::vector<SDL_Rect> local;
    local.reserve(window->pending.size());
    if (output.stale) {
        local.push_back(SDL_Rect{0, 0, output.area.w, output.area.h});
    } else {
        for (const SDL_Rect& rect : window->pending) {
            SDL_Rect part{};
            if (SDL_IntersectRect(&rect, &output.area, &part))
                local.push_back(SDL_Rect{part.x - output.area.x, part.y - output.area.y, part.w, part.h});
        }
    }
    if (local.empty())
        return;
    if (!output.wayland && !output.toplevel) {
        PresentSdlOutput(window, output, local);
        return;
    }
    if (!OutputShown(output)) {
        output.stale = true;
        return;
    }
    PresentOwnBuffers(window, output, local.data(), static_cast<int>(local.size()));
}

// Outputs whose last present found both of our buffers with the compositor,
// presented again with what they lack (the buffers keep count of it); a
// window that draws nothing more, an idle dialog, would otherwise keep what
// the compositor last got.
void PresentUnsent(HostWindow* window)
{
    if (!window->buffer)
        return;
    for (Output& output : window->outputs) {
        if (!output.unsent || !(output.wayland || output.toplevel))
            continue;
        if (OutputShown(output)) {
            PresentOwnBuffers(window, output, nullptr, 0);
        } else {
            output.unsent = false;
            output.stale = true;
        }
    }
}

} // namespace

SDL_Surface* DrawingSurface(HostWindow* window)
{
    if (!window)
        return nullptr;
    return window->buffer ? window->buffer : SDL_GetWindowSurface(window->sdl);
}

bool LockPixels(HostWindow* window, PixelBuffer& buffer)
{
    // Memory of our own takes a new size when drawing starts, as SDL's own
    // window surface does.
    if (window && window->buffer)
        FollowWindowSize(window);
    SDL_Surface* surface = DrawingSurface(window);
    if (!surface)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    buffer.pixels = static_cast<std::uint8_t*>(surface->pixels);
    buffer.pitch = surface->pitch;
    buffer.width = surface->w;
    buffer.height = surface->h;
    buffer.bytesPerPixel = surface->format->BytesPerPixel;
    buffer.format = surface->format->format;
    return buffer.pixels != nullptr;
}

void UnlockPixels(HostWindow* window)
{
    SDL_Surface* surface = DrawingSurface(window);
    if (surface && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

bool SurfaceSize(HostWindow* window, int& width, int& height)
{
    if (window && window->buffer)
        FollowWindowSize(window);
    SDL_Surface* surface = DrawingSurface(window);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    return true;
}

std::uint32_t MapColour(HostWindow* window, std::uint32_t rgb)
{
    SDL_Surface* surface = DrawingSurface(window);
    if (!surface)
        return 0;
    return SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t ColourOfPixel(HostWindow* window, std::uint32_t pixel)
{
    SDL_Surface* surface = DrawingSurface(window);
    if (!surface)
        return 0;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

void AddPendingRect(HostWindow* window, const RECT& rect)
{
    if (!window || IsRectEmpty(&rect))
        return;
    const SDL_Rect added = ToSdl(rect);
    auto& pending = window->pending;
    auto contains = [](const SDL_Rect& outer, const SDL_Rect& inner) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    };
    // A rectangle inside one already pending adds nothing; pending ones
    // inside the new one go.
    for (const SDL_Rect& old : pending) {
        if (contains(old, added))
            return;
    }
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [&](const SDL_Rect& old) { return contains(added, old); }),
        pending.end());
    pending.push_back(added);
}

void ShowPending(HostWindow* window)
{
    if (!window)
        return;
    if (window->pending.empty()) {
        PresentUnsent(window);
        return;
    }
    if (!window->buffer) {
        SDL_UpdateWindowSurfaceRects(window->sdl, window->pending.data(), static_cast<int>(window->pending.size()));
    } else {
        FollowWindowSize(window);
        for (Output& output : window->outputs)
            ShowOutput(window, output);
    }
    ++window->updates.updates;
    window->updates.rectangles += window->pending.size();
    window->pending.clear();
}

void ShowAllPending()
{
    for (HostWindow* window : HostWindows())
        ShowPending(window);
}

void ShowRects(HostWindow* window, const RECT* rects, int count)
{
    if (!window || !rects || count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        AddPendingRect(window, rects[i]);
    ShowPending(window);
}

void ShowSurface(HostWindow* window)
{
    if (!window)
        return;
    if (!window->buffer) {
        if (SDL_GetWindowSurface(window->sdl))
            SDL_UpdateWindowSurface(window->sdl);
        return;
    }
    for (Output& output : window->outputs)
        output.stale = true;
    const RECT all{0, 0, window->buffer->w, window->buffer->h};
    AddPendingRect(window, all);
    ShowPending(window);
}

SurfaceUpdates UpdatesOf(HostWindow* window) { return window ? window->updates : SurfaceUpdates{}; }

int HostWindowDpi(HostWindow*)
{
    // X11 has one DPI for the whole screen, the resource that desktops set
    // for their scale; the headless drivers are at 96.
    const int dpi = TheBackend().dpi ? TheBackend().dpi() : 0;
    return dpi > 0 ? dpi : 96;
}

} // namespace platform::host
