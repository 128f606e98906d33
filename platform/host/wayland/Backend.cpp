// SPDX-License-Identifier: MIT

// Wayland: SDL's windows with wl_shm buffers of our own, and full-screen
// toplevels of our own on a connection of our own.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Wayland.h"

#include "xdg-shell-client-protocol.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdlib>
#include <string>

namespace platform::host {
namespace {

std::string DisplayName()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return std::string("WAYLAND_DISPLAY=") + (wayland ? wayland : "wayland-0");
}

int SdlConnectionFd(SDL_Window* window, bool& buffered)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display)
        return -1;
    // Events on SDL's queue that a read of our own buffers' queue brought in
    // stay there, undispatched, until SDL takes them.
    wl_display* display = info.info.wl.display;
    if (wl_display_prepare_read(display) != 0)
        buffered = true;
    else
        wl_display_cancel_read(display);
    return wl_display_get_fd(display);
}

HostWindow* CreateWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    // A full-screen window does without SDL's windows (Wayland.h says why).
    if (options.fullScreen) {
        if (HostWindow* own = CreateOwnToplevels(title, rect))
            return own;
    }
    // SDL before 2.30 loads EGL, and the DRI driver behind it, for each
    // window it makes here and unloads them with the last one; loaded once,
    // they stay for the process's life, the blocks they keep with them.
    static const bool eglKept = SDL_GL_LoadLibrary(nullptr) == 0;
    static_cast<void>(eglKept);
    return CreateSdlHostWindow(title, rect, options);
}

// SDL gives its toplevels no size limits, and a tiling compositor then tiles a
// dialog to the size of its tile; one whose least and greatest size are its
// size is shown floating at that size, as under X11.
void WindowShown(HostWindow* window, bool show)
{
    if (!show || window->fullScreen)
        return;
    for (const Output& output : window->outputs) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!output.sdl || !SDL_GetWindowWMInfo(output.sdl, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
            !info.info.wl.xdg_toplevel)
            continue;
        int width = 0, height = 0;
        SDL_GetWindowSize(output.sdl, &width, &height);
        xdg_toplevel_set_min_size(info.info.wl.xdg_toplevel, width, height);
        xdg_toplevel_set_max_size(info.info.wl.xdg_toplevel, width, height);
    }
}

Backend MakeWaylandBackend()
{
    Backend backend;
    // Sizes stay in surface units; the buffers are at the output's scale
    // (ShmBuffers.h).
    backend.sdlWindowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
    backend.ownMemory = true;
    backend.displayName = DisplayName;
    backend.createWindow = CreateWindow;
    backend.windowShown = WindowShown;
    backend.pump = PumpWaylandToplevels;
    backend.sdlConnectionFd = SdlConnectionFd;
    backend.prepareWait = PrepareWaylandWait;
    backend.finishWait = FinishWaylandWait;
    backend.setCursor = SetWaylandToplevelCursor;
    return backend;
}

} // namespace

const Backend WaylandBackend = MakeWaylandBackend();

} // namespace platform::host
