// SPDX-License-Identifier: MIT

// Window surfaces: the pixels the layer draws into (SDL's window surface, or
// memory of our own), the rectangles drawn and not yet shown, and showing
// them in one update through the window's presenter: for memory of our own,
// through each output of the window.

#include "platform/host/Backend.h"

#include <algorithm>
#include <cstddef>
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

void Presenter::Show(HostWindow& window, bool show)
{
    for (Output& output : window.outputs) {
        if (show)
            SDL_ShowWindow(output.sdl);
        else
            SDL_HideWindow(output.sdl);
    }
}

bool Presenter::Place(HostWindow&, const RECT&, bool, bool) { return false; }

SDL_Surface* MemoryPresenter::Pixels(HostWindow& window) { return window.buffer; }

// A window that is not spanning keeps its own memory at its window's size.
void MemoryPresenter::FollowSize(HostWindow& window)
{
    if (!window.buffer || window.spanning || !window.sdl)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window.sdl, &width, &height);
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == window.buffer->w && height == window.buffer->h)
        return;
    SDL_Surface* resized = MakeBuffer(width, height, window.buffer->format->format);
    if (!resized)
        return;
    SDL_FreeSurface(window.buffer);
    window.buffer = resized;
    window.pending.clear();
    Output& output = window.outputs.front();
    output.area = SDL_Rect{0, 0, width, height};
    output.stale = true;
}

// Sends the pending rectangles that fall in each output to it, and shows them.
void MemoryPresenter::Present(HostWindow& window)
{
    FollowSize(window);
    std::vector<SDL_Rect> local;
    for (std::size_t i = 0; i < window.outputs.size(); ++i) {
        Output& output = window.outputs[i];
        if (!Prepare(window, i))
            continue;
        local.clear();
        if (output.stale) {
            local.push_back(SDL_Rect{0, 0, output.area.w, output.area.h});
        } else {
            for (const SDL_Rect& rect : window.pending) {
                SDL_Rect part{};
                if (SDL_IntersectRect(&rect, &output.area, &part))
                    local.push_back(SDL_Rect{part.x - output.area.x, part.y - output.area.y, part.w, part.h});
            }
        }
        if (local.empty())
            continue;
        if (!Visible(window, i)) {
            output.stale = true;
            continue;
        }
        const bool shown = PresentOutput(window, i, local, output.stale);
        if (shown)
            output.stale = false;
        output.unsent = !shown;
    }
}

// Outputs whose last present found both of our buffers with the compositor,
// presented again with what they lack (the buffers keep count of it); a
// window that draws nothing more, an idle dialog, would otherwise keep what
// the compositor last got.
void MemoryPresenter::Resend(HostWindow& window)
{
    if (!window.buffer)
        return;
    std::vector<SDL_Rect> none;
    for (std::size_t i = 0; i < window.outputs.size(); ++i) {
        Output& output = window.outputs[i];
        if (!output.unsent)
            continue;
        if (Visible(window, i)) {
            output.unsent = !PresentOutput(window, i, none, output.stale);
            if (!output.unsent)
                output.stale = false;
        } else {
            output.unsent = false;
            output.stale = true;
        }
    }
}

void MemoryPresenter::PresentAll(HostWindow& window)
{
    for (Output& output : window.outputs)
        output.stale = true;
    if (!window.buffer)
        return;
    const RECT all{0, 0, window.buffer->w, window.buffer->h};
    AddPendingRect(&window, all);
    ShowPending(&window);
}

SDL_Surface* DrawingSurface(HostWindow* window)
{
    if (!window || !window->presenter)
        return nullptr;
    return window->presenter->Pixels(*window);
}

bool LockPixels(HostWindow* window, PixelBuffer& buffer)
{
    if (window && window->presenter)
        window->presenter->FollowSize(*window);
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
    if (window && window->presenter)
        window->presenter->FollowSize(*window);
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
    if (!window || !window->presenter)
        return;
    if (window->pending.empty()) {
        window->presenter->Resend(*window);
        return;
    }
    window->presenter->Present(*window);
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
    if (window && window->presenter)
        window->presenter->PresentAll(*window);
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
