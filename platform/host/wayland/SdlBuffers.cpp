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
#include <cstddef>
#include <memory>
#include <vector>

namespace platform::host {

namespace {

struct WaylandBuffers {
    SDL_Window* window = nullptr;
    ShmBuffers shm;
};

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

void DetachWaylandBuffers(WaylandBuffers* buffers);

// wl_shm buffers of our own for an SDL window on Wayland, null when they
// cannot be had. SDL keeps the surface's role and its input.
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

// Memory of our own shown through the buffers of each of the window's SDL
// windows.
class SdlWindowBuffers final : public MemoryPresenter {
public:
    std::vector<WaylandBuffers*> buffers;

    // Before SDL's windows go.
    void Release(HostWindow&) override { Free(); }
    ~SdlWindowBuffers() override { Free(); }

    void Free()
    {
        for (WaylandBuffers* attached : buffers)
            DetachWaylandBuffers(attached);
        buffers.clear();
    }

protected:
    // A surface without its role (a hidden window) must not get a buffer.
    bool Visible(HostWindow& window, std::size_t index) override
    {
        return (SDL_GetWindowFlags(window.outputs[index].sdl) & SDL_WINDOW_SHOWN) != 0;
    }
    bool PresentOutput(HostWindow& window, std::size_t index, std::vector<SDL_Rect>& rects, bool whole) override
    {
        const Output& output = window.outputs[index];
        WaylandBuffers* attached = buffers[index];
        return PresentShm(attached->shm, window.buffer, output.area, rects.data(), static_cast<int>(rects.size()),
                          whole, WaylandZoom(attached->window, output.area.w), false);
    }
};

} // namespace

std::unique_ptr<Presenter> MakeShmPresenter(HostWindow& window)
{
    auto presenter = std::make_unique<SdlWindowBuffers>();
    for (const Output& output : window.outputs) {
        WaylandBuffers* attached = AttachWaylandBuffers(output.sdl);
        if (!attached)
            return nullptr;
        presenter->buffers.push_back(attached);
    }
    return presenter;
}

} // namespace platform::host
