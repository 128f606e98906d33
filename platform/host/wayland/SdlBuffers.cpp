// SPDX-License-Identifier: MIT

// wl_shm buffers of our own attached to the wl_surface of one of SDL's
// windows: SDL's window surface lives in a texture on Wayland, and every
// update would upload the span enclosing its rectangles and present the whole
// window. SDL gives the surface its buffer scale (or a viewport at the
// surface's size).

#include "platform/host/wayland/ShmBuffers.h"
#include "platform/host/wayland/Wayland.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace platform::host {

struct WaylandBuffers {
    SDL_Window* window = nullptr;
    ShmBuffers shm;
};

namespace {

// The output's scale for a window `width` pixels wide: its width in device
// pixels over that, 1 where SDL does not say.
int WaylandZoom(SDL_Window* window, int width)
{
    int pixelWidth = 0, pixelHeight = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
#else
    (void)window;
#endif
    // A fractional scale is rounded up, as SDL rounds the buffer scale.
    if (width <= 0 || pixelWidth <= width)
        return 1;
    return std::clamp((pixelWidth + width - 1) / width, 1, MostZoom);
}

} // namespace

WaylandBuffers* AttachWaylandBuffers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display ||
        !info.info.wl.surface)
        return nullptr;
    auto* buffers = new WaylandBuffers();
    buffers->window = window;
    buffers->shm.display = info.info.wl.display;
    buffers->shm.surface = info.info.wl.surface;
    if (!BindShm(buffers->shm)) {
        DetachWaylandBuffers(buffers);
        return nullptr;
    }
    return buffers;
}

void DetachWaylandBuffers(WaylandBuffers* buffers)
{
    if (!buffers)
        return;
    // The surface is SDL's.
    ReleaseShm(buffers->shm, false);
    delete buffers;
}

bool PresentWayland(WaylandBuffers* buffers, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects,
                    int count, bool whole)
{
    return PresentShm(buffers->shm, pixels, area, rects, count, whole, WaylandZoom(buffers->window, area.w), false);
}

} // namespace platform::host
