// SPDX-License-Identifier: MIT

// Host windows: an SDL window behind each of the layer's top-level windows,
// and its window surface, which the layer draws into and shows by rectangles.
//
// Where SDL has a plain framebuffer (X11 with SDL_FRAMEBUFFER_ACCELERATION 0,
// the dummy driver) the layer draws into SDL's window surface and shows it
// with SDL_UpdateWindowSurfaceRects. On Wayland SDL's window surface lives in
// a texture and every update uploads the span enclosing its rectangles and
// presents the whole window; there the layer keeps the pixels in memory of
// its own and hands each batch to host/Wayland.cpp, which copies the changed
// rectangles into a wl_shm buffer of its own and damages only them. Where
// that cannot be had, each changed rectangle goes alone into a streaming
// texture of the layer's own renderer, copied and presented once per batch.
//
// A full-screen window spanning several displays keeps its pixels in memory
// of its own too and shows them through one full-screen SDL window per
// display, each with its part. On Wayland a full-screen window has no SDL
// window at all: one toplevel of our own for each output (Wayland.cpp),
// made anew over the outputs there are when the window is moved or resized.

#include "SdlHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace platform::host {
namespace {

constexpr const char* HostWindowKey = "platform.window";
// The pixel format of the memory the layer draws into where it owns it: a
// format every SDL renderer takes without conversion.
constexpr Uint32 OwnPixelFormat = SDL_PIXELFORMAT_RGB888;

std::vector<HostWindow*>& AllHostWindows()
{
    static auto* windows = new std::vector<HostWindow*>();
    return *windows;
}

bool OnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

SDL_Rect ToSdl(const RECT& r)
{
    return SDL_Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left),
                    static_cast<int>(r.bottom - r.top)};
}

// Whether the displays SDL reports cover the whole of a rectangle: the sum
// of their parts of it is its area (displays do not overlap).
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

std::string& WindowFailureText()
{
    static auto* text = new std::string();
    return *text;
}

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

void FreeOutput(Output& output)
{
    DetachWaylandBuffers(output.wayland);
    if (output.texture)
        SDL_DestroyTexture(output.texture);
    if (output.renderer)
        SDL_DestroyRenderer(output.renderer);
    if (output.sdl)
        SDL_DestroyWindow(output.sdl);
    output = Output{};
}

// Gives an output a way to the screen of its own: wl_shm buffers, else a
// renderer and a streaming texture for its area; false when there is none.
bool AttachRenderer(Output& output)
{
    output.wayland = AttachWaylandBuffers(output.sdl);
    if (output.wayland)
        return true;
    output.renderer = SDL_CreateRenderer(output.sdl, -1, 0);
    if (!output.renderer)
        return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(output.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        // A software renderer draws into SDL's window surface: the very path
        // this one stands in for.
        SDL_DestroyRenderer(output.renderer);
        output.renderer = nullptr;
        return false;
    }
    return true;
}

// The output's texture at the size of its area, made anew when that changed.
bool EnsureTexture(Output& output)
{
    if (output.texture) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(output.texture, nullptr, nullptr, &w, &h) == 0 && w == output.area.w && h == output.area.h)
            return true;
        SDL_DestroyTexture(output.texture);
    }
    output.texture = SDL_CreateTexture(output.renderer, OwnPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                       std::max(1, output.area.w), std::max(1, output.area.h));
    output.stale = true;
    return output.texture != nullptr;
}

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

// Sends the pending rectangles that fall in one output to it, and shows them.
void ShowOutput(HostWindow* window, Output& output)
{
    // A texture made anew (the output's size changed) needs the whole area.
    if (!output.wayland && output.renderer && !EnsureTexture(output))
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
    SDL_Surface* buffer = window->buffer;
    const int bytesPerPixel = buffer->format->BytesPerPixel;
    if (output.wayland) {
        // A surface without its role (a hidden window) must not get a buffer.
        const bool shown = output.sdl ? (SDL_GetWindowFlags(output.sdl) & SDL_WINDOW_SHOWN) != 0
                                      : WaylandToplevelMapped(output.wayland);
        if (!shown) {
            output.stale = true;
            return;
        }
        if (PresentWayland(output.wayland, buffer, output.area, local.data(), static_cast<int>(local.size()),
                           output.stale))
            output.stale = false;
        return;
    }
    if (output.renderer) {
        for (const SDL_Rect& rect : local) {
            const auto* pixels = static_cast<const std::uint8_t*>(buffer->pixels) +
                                 static_cast<std::ptrdiff_t>(rect.y + output.area.y) * buffer->pitch +
                                 static_cast<std::ptrdiff_t>(rect.x + output.area.x) * bytesPerPixel;
            SDL_UpdateTexture(output.texture, &rect, pixels, buffer->pitch);
        }
        SDL_RenderCopy(output.renderer, output.texture, nullptr, nullptr);
        SDL_RenderPresent(output.renderer);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(output.sdl);
        if (!surface)
            return;
        for (SDL_Rect& rect : local) {
            SDL_Rect from{rect.x + output.area.x, rect.y + output.area.y, rect.w, rect.h};
            SDL_Rect to = rect;
            SDL_BlitSurface(buffer, &from, surface, &to);
        }
        SDL_UpdateWindowSurfaceRects(output.sdl, local.data(), static_cast<int>(local.size()));
    }
    output.stale = false;
}

// The displays a rectangle covers part of, in SDL's order.
std::vector<int> DisplaysUnder(const RECT& rect)
{
    std::vector<int> displays;
    const SDL_Rect area = ToSdl(rect);
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds{}, part{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&bounds, &area, &part))
            displays.push_back(i);
    }
    return displays;
}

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
        output.wayland =
            CreateWaylandToplevel(window, output.display, display, SDL_Point{output.area.x, output.area.y});
        if (!output.wayland)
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
    return !window->outputs.empty() && !window->outputs.front().sdl && window->outputs.front().wayland;
}

// A window of toplevels of our own moved or resized (the displays changed
// under a full-screen window): new toplevels for the displays under its new
// rectangle, shown if the old ones were. The pixels start black; the
// program repaints after the new size.
void RelayOutOwnToplevels(HostWindow* window, const RECT& rect)
{
    const bool shown = WaylandToplevelMapped(window->outputs.front().wayland);
    SyncWaylandToplevels();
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
            MapWaylandToplevel(output.wayland, true);
        ShowSurface(window);
    }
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

HostWindow* HostWindowFromId(Uint32 windowId, SDL_Point* origin)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    auto* window = sdl ? static_cast<HostWindow*>(SDL_GetWindowData(sdl, HostWindowKey)) : nullptr;
    if (window && origin) {
        *origin = SDL_Point{0, 0};
        for (const Output& output : window->outputs) {
            if (output.sdl == sdl)
                *origin = SDL_Point{output.area.x, output.area.y};
        }
    }
    return window;
}

std::string WindowFailure() { return WindowFailureText(); }

const std::vector<HostWindow*>& HostWindows() { return AllHostWindows(); }

HostWindow* CreateHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    WindowFailureText().clear();
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (options.borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    // Full screen on X11 is a request to the window manager, for the displays
    // SDL knows. Where no window manager grants it, or the X screen reaches
    // beyond those displays (heads that only Xinerama reports), one
    // override-redirect window covers the whole X screen and takes the input
    // itself, as a screen locker does.
    const bool grabbing = options.fullScreen && VideoIsX11() && (!EwmhFullScreenOffered() || !DisplaysCover(rect));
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
    const bool wayland = OnWayland();
    // Sizes stay in surface units; the buffers are at the output's scale
    // (Wayland.cpp).
    if (wayland)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;

    // A full-screen window does without SDL's windows on Wayland
    // (Wayland.cpp says why).
    if (wayland && options.fullScreen) {
        if (HostWindow* own = CreateOwnToplevels(title, rect))
            return own;
    }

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
        bool renderers = wayland;
        for (Output& output : window->outputs)
            renderers = renderers && AttachRenderer(output);
        Uint32 format = OwnPixelFormat;
        if (!renderers) {
            for (Output& output : window->outputs) {
                if (output.renderer)
                    SDL_DestroyRenderer(output.renderer);
                output.renderer = nullptr;
                DetachWaylandBuffers(output.wayland);
                output.wayland = nullptr;
            }
            SDL_Surface* first = SDL_GetWindowSurface(window->outputs.front().sdl);
            if (first)
                format = first->format->format;
        }
        window->buffer = MakeBuffer(width, height, format);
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
        if (wayland && AttachRenderer(output)) {
            int w = width, h = height;
            SDL_GetWindowSize(output.sdl, &w, &h);
            output.area = SDL_Rect{0, 0, std::max(1, w), std::max(1, h)};
            window->buffer = MakeBuffer(output.area.w, output.area.h, OwnPixelFormat);
        }
        window->outputs.push_back(output);
        if (!window->buffer && !HasWindowSurface(window)) {
            FreeOutput(window->outputs.front());
            delete window;
            return nullptr;
        }
    }
    if (!window->buffer && (window->spanning || window->outputs.front().renderer || window->outputs.front().wayland)) {
        for (Output& output : window->outputs)
            FreeOutput(output);
        delete window;
        return nullptr;
    }
    Register(window);
    SetX11Title(window, title);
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
    if (!HasWindowSurface(window)) {
        FreeOutput(window->outputs.front());
        delete window;
        return nullptr;
    }
    Register(window);
    FollowForeignWindowSize(window);
    return window;
}

void DestroyHostWindow(HostWindow* window)
{
    if (!window)
        return;
    CoverOtherX11Screens(window, false);
    auto& all = AllHostWindows();
    all.erase(std::remove(all.begin(), all.end(), window), all.end());
    for (Output& output : window->outputs)
        FreeOutput(output);
    if (window->buffer)
        SDL_FreeSurface(window->buffer);
    delete window;
}

void ShowHostWindow(HostWindow* window, bool show)
{
    if (!window || window->foreign)
        return;
    if (!show && window->grabbing)
        ReleaseX11Input(window);
    if (OwnToplevels(window)) {
        for (Output& output : window->outputs)
            MapWaylandToplevel(output.wayland, show);
        if (show)
            ShowSurface(window);
        return;
    }
    for (Output& output : window->outputs) {
        if (show)
            SDL_ShowWindow(output.sdl);
        else
            SDL_HideWindow(output.sdl);
    }
    if (show && window->grabbing)
        TakeX11Input(window);
    if (window->fullScreen)
        CoverOtherX11Screens(window, show);
    if (show && window->buffer)
        ShowSurface(window);
}

void PlaceHostWindow(HostWindow* window, const RECT& rect, bool move, bool resize)
{
    if (!window || window->foreign || (!move && !resize))
        return;
    if (OwnToplevels(window)) {
        // The displays under a full-screen window changed: one new layout.
        RECT placed = OwnToplevelsRect(window);
        if (move)
            OffsetRect(&placed, rect.left - placed.left, rect.top - placed.top);
        if (resize) {
            placed.right = placed.left + std::max<int>(1, rect.right - rect.left);
            placed.bottom = placed.top + std::max<int>(1, rect.bottom - rect.top);
        }
        RelayOutOwnToplevels(window, placed);
        return;
    }
    if (!window->sdl || window->spanning)
        return;
    if (move)
        SDL_SetWindowPosition(window->sdl, rect.left, rect.top);
    if (resize)
        SDL_SetWindowSize(window->sdl, std::max<int>(1, rect.right - rect.left),
                          std::max<int>(1, rect.bottom - rect.top));
}

void SetHostWindowTitle(HostWindow* window, const char* title)
{
    if (!window || window->foreign)
        return;
    window->title = title ? title : "";
    for (Output& output : window->outputs) {
        if (output.sdl)
            SDL_SetWindowTitle(output.sdl, title ? title : "");
        else
            ShowWaylandToplevelTitle(output.wayland);
    }
    SetX11Title(window, title);
}

void RaiseHostWindow(HostWindow* window, bool topmost)
{
    if (!window || window->foreign)
        return;
    for (Output& output : window->outputs) {
        if (!output.sdl)
            continue;
        if (topmost)
            SDL_SetWindowAlwaysOnTop(output.sdl, SDL_TRUE);
        SDL_RaiseWindow(output.sdl);
    }
}

POINT HostWindowPosition(HostWindow* window)
{
    int x = 0, y = 0;
    if (window && window->sdl)
        SDL_GetWindowPosition(window->sdl, &x, &y);
    if (window && !window->sdl && !window->outputs.empty()) {
        x = window->outputs.front().display.x;
        y = window->outputs.front().display.y;
    }
    if (window && (window->spanning || !window->sdl)) {
        x -= window->outputs.front().area.x;
        y -= window->outputs.front().area.y;
    }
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

void SendHostFocus(HostWindow* window, bool gained)
{
    if (!window)
        return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&event);
}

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
    if (!window || window->pending.empty())
        return;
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
    for (HostWindow* window : AllHostWindows())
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
    const int dpi = XftDpi();
    return dpi > 0 ? dpi : 96;
}

} // namespace platform::host
