// Host windows: an SDL window behind each of the layer's top-level windows,
// and its window surface, which the layer draws into and shows by rectangles.

#include "SdlHost.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::host {
namespace {

constexpr const char* HostWindowKey = "ruvelin.window";

HostWindow* Wrap(SDL_Window* sdl, bool foreign)
{
    if (!sdl)
        return nullptr;
    auto* window = new HostWindow();
    window->sdl = sdl;
    window->foreign = foreign;
    SDL_SetWindowData(sdl, HostWindowKey, window);
    return window;
}

SDL_Surface* SurfaceOf(HostWindow* window) { return window ? SDL_GetWindowSurface(window->sdl) : nullptr; }

} // namespace

HostWindow* HostWindowFromId(Uint32 windowId)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    return sdl ? static_cast<HostWindow*>(SDL_GetWindowData(sdl, HostWindowKey)) : nullptr;
}

HostWindow* CreateHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (options.fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (options.utility)
        flags |= SDL_WINDOW_UTILITY;
    const int width = std::max<int>(1, rect.right - rect.left);
    const int height = std::max<int>(1, rect.bottom - rect.top);
    return Wrap(SDL_CreateWindow(title ? title : "", rect.left, rect.top, width, height, flags), false);
}

HostWindow* AdoptForeignWindow(unsigned long xid)
{
    HostWindow* window =
        Wrap(SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(xid))), true);
    FollowForeignWindowSize(window);
    return window;
}

void DestroyHostWindow(HostWindow* window)
{
    if (!window)
        return;
    SDL_DestroyWindow(window->sdl);
    delete window;
}

void ShowHostWindow(HostWindow* window, bool show)
{
    if (!window || window->foreign)
        return;
    if (show)
        SDL_ShowWindow(window->sdl);
    else
        SDL_HideWindow(window->sdl);
}

void MoveHostWindow(HostWindow* window, int x, int y)
{
    if (window && !window->foreign)
        SDL_SetWindowPosition(window->sdl, x, y);
}

void ResizeHostWindow(HostWindow* window, int width, int height)
{
    if (window && !window->foreign)
        SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
}

void SetHostWindowTitle(HostWindow* window, const char* title)
{
    if (window && !window->foreign)
        SDL_SetWindowTitle(window->sdl, title ? title : "");
}

void RaiseHostWindow(HostWindow* window, bool topmost)
{
    if (!window || window->foreign)
        return;
    if (topmost)
        SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
    SDL_RaiseWindow(window->sdl);
}

POINT HostWindowPosition(HostWindow* window)
{
    int x = 0, y = 0;
    if (window)
        SDL_GetWindowPosition(window->sdl, &x, &y);
    return POINT{x, y};
}

void PressCloseBox(HostWindow* window)
{
    if (!window)
        return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&event);
}

bool LockPixels(HostWindow* window, PixelBuffer& buffer)
{
    SDL_Surface* surface = SurfaceOf(window);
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
    SDL_Surface* surface = SurfaceOf(window);
    if (surface && SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

bool SurfaceSize(HostWindow* window, int& width, int& height)
{
    SDL_Surface* surface = SurfaceOf(window);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    return true;
}

std::uint32_t MapColour(HostWindow* window, std::uint32_t rgb)
{
    SDL_Surface* surface = SurfaceOf(window);
    if (!surface)
        return 0;
    return SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::uint32_t ColourOfPixel(HostWindow* window, std::uint32_t pixel)
{
    SDL_Surface* surface = SurfaceOf(window);
    if (!surface)
        return 0;
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

void ShowRects(HostWindow* window, const RECT* rects, int count)
{
    if (!window || !rects || count <= 0)
        return;
    std::vector<SDL_Rect> sdlRects;
    sdlRects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        if (r.right > r.left && r.bottom > r.top)
            sdlRects.push_back(SDL_Rect{static_cast<int>(r.left), static_cast<int>(r.top),
                                        static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)});
    }
    if (!sdlRects.empty())
        SDL_UpdateWindowSurfaceRects(window->sdl, sdlRects.data(), static_cast<int>(sdlRects.size()));
}

} // namespace platform::host
