// SPDX-License-Identifier: MIT

// The background of a lock screen. A lock screen's plugin host runs the
// program against a server of its own that offers wl_compositor, wl_shm,
// the layer shell, wl_output and xdg-output, but no seat and no xdg-shell;
// it hands over one connected socket in WAYLAND_SOCKET and names no display.
// The run then has that one connection: SDL's video runs on its dummy
// driver, which connects to nothing, and a full-screen window is a
// background-layer surface of our own on each output (FullScreen.cpp),
// following the outputs as they come and go. It ends on SIGTERM, or when the
// host closes the connection (Connection.cpp), with exit code 0 either way.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Connection.h"

#include <algorithm>

namespace platform::host {
namespace {

struct Background {
    HostWindow* window = nullptr;
    bool shown = false;
};

std::vector<Background>& Backgrounds()
{
    static auto* backgrounds = new std::vector<Background>();
    return *backgrounds;
}

Background* BackgroundOf(HostWindow* window)
{
    for (Background& background : Backgrounds()) {
        if (background.window == window)
            return &background;
    }
    return nullptr;
}

// The outputs' union in the compositor's space.
bool OutputBounds(RECT& bounds)
{
    bool any = false;
    for (const ShellOutput* output : DescribedOutputs()) {
        const RECT one{output->x, output->y, output->x + output->width, output->y + output->height};
        if (any)
            UnionRect(&bounds, &bounds, &one);
        else
            bounds = one;
        any = true;
    }
    return any;
}

HostWindow* CreateWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    // Nothing else of the program's shows here; other windows are SDL's,
    // which nobody sees.
    if (!options.fullScreen)
        return CreateSdlHostWindow(title, rect, options);
    HostWindow* window = CreateOwnToplevels(title, rect);
    if (window)
        Backgrounds().push_back(Background{window, false});
    else
        WindowFailureText() = "no output to draw on";
    return window;
}

void WindowShown(HostWindow* window, bool show)
{
    if (Background* background = BackgroundOf(window))
        background->shown = show;
}

void WindowDestroyed(HostWindow* window)
{
    auto& all = Backgrounds();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [window](const Background& background) { return background.window == window; }),
              all.end());
}

// The outputs changed: the program hears of it (and covers the new screen),
// then every window that still lacks a surface on an output, or keeps one
// on an output that went, gets new ones over the screen.
void FollowOutputs(EventSink& sink)
{
    shell->outputsChanged = false;
    sink.DisplaysChanged();
    RECT screen{};
    if (!OutputBounds(screen))
        return;
    const std::vector<Background> backgrounds = Backgrounds();
    for (const Background& background : backgrounds) {
        if (BackgroundOf(background.window) && !OwnToplevelsFollowOutputs(background.window, screen))
            RemakeOwnToplevels(background.window, screen, background.shown);
    }
}

void Pump(EventSink& sink)
{
    PumpWaylandToplevels(sink);
    if (shell && shell->outputsChanged)
        FollowOutputs(sink);
}

int PrepareWait(pollfd* fds, int room)
{
    // A change read by the last wait is followed before the next.
    if (shell && shell->outputsChanged)
        return -1;
    return PrepareWaylandWait(fds, room);
}

Backend MakeBackgroundBackend()
{
    Backend backend;
    // The plugin host's server is the program's alone: no other of our
    // processes shows there, or is looked for there.
    backend.sharedDisplay = false;
    backend.createWindow = CreateWindow;
    backend.windowShown = WindowShown;
    backend.windowDestroyed = WindowDestroyed;
    backend.pump = Pump;
    backend.prepareWait = PrepareWait;
    backend.finishWait = FinishWaylandWait;
    backend.screenBounds = OutputBounds;
    return backend;
}

} // namespace

const Backend WaylandBackgroundBackend = MakeBackgroundBackend();

} // namespace platform::host
