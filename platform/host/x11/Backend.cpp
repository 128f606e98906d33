// SPDX-License-Identifier: MIT

// X11 through SDL, with what SDL does not do there: foreign windows, typed
// titles, covers for other screens, grabs, the X screen's size and Xft.dpi.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <string>

namespace platform::host {
namespace {

void Started()
{
    // Without this SDL presents the whole window through a texture and the
    // rectangles given to SDL_UpdateWindowSurfaceRects are lost.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

std::string DisplayName()
{
    const char* x11 = std::getenv("DISPLAY");
    return std::string("DISPLAY=") + (x11 ? x11 : "");
}

// Full screen on X11 is a request to the window manager, for the displays
// SDL knows. Where no window manager grants it, or the X screen reaches
// beyond those displays (heads that only Xinerama reports), one
// override-redirect window covers the whole X screen and takes the input
// itself, as a screen locker does.
bool GrabsFullScreen(const RECT& rect) { return !EwmhFullScreenOffered() || !DisplaysCover(rect); }

void WindowShown(HostWindow* window, bool show)
{
    if (window->grabbing) {
        if (show)
            TakeX11Input(window);
        else
            ReleaseX11Input(window);
    }
    if (window->fullScreen)
        CoverOtherX11Screens(window, show);
}

// A window over the X screen takes the keyboard focus itself: where it was
// before is kept from before the window is mapped, when SDL may take it
// already, to be given back when the window hides or goes.
HostWindow* CreateWindow(const char* title, const RECT& rect, const HostWindowOptions& options)
{
    HostWindow* window = CreateSdlHostWindow(title, rect, options);
    if (window && window->grabbing)
        RememberX11Focus(window);
    return window;
}

void WindowDestroyed(HostWindow* window)
{
    if (window->grabbing)
        ReleaseX11Input(window);
    ForgetX11Focus(window);
    CoverOtherX11Screens(window, false);
}

void Pump(EventSink& sink)
{
    if (X11ScreenChanged(sink))
        sink.DisplaysChanged();
}

int SdlConnectionFd(SDL_Window* window, bool& buffered)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return -1;
    buffered = XEventsQueued(info.info.x11.display, QueuedAlready) > 0;
    return ConnectionNumber(info.info.x11.display);
}

// Our own connection (the covers' input, the root window's size): events
// that Xlib has read already are taken without waiting.
int PrepareWait(pollfd* fds, int room)
{
    Display* display = QueryDisplay();
    if (!display || room < 1)
        return 0;
    if (XEventsQueued(display, QueuedAfterFlush) > 0)
        return -1;
    fds[0] = pollfd{ConnectionNumber(display), POLLIN, 0};
    return 1;
}

// The screen's size, watched from its first reading on: a change between the
// saver's laying out its window and the first pump is heard too.
bool ScreenBounds(RECT& bounds)
{
    WatchX11Screen();
    return X11ScreenBounds(bounds);
}

Backend MakeX11Backend()
{
    Backend backend;
    backend.foreignWindows = true;
    backend.started = Started;
    backend.displayName = DisplayName;
    backend.createWindow = CreateWindow;
    backend.grabsFullScreen = GrabsFullScreen;
    backend.titleChanged = SetX11Title;
    backend.windowShown = WindowShown;
    backend.windowDestroyed = WindowDestroyed;
    backend.tagClass = TagX11WindowClass;
    backend.pump = Pump;
    backend.sdlConnectionFd = SdlConnectionFd;
    backend.prepareWait = PrepareWait;
    backend.screenBounds = ScreenBounds;
    backend.dpi = XftDpi;
    return backend;
}

} // namespace

const Backend X11Backend = MakeX11Backend();

bool X11Running() { return VideoReady() && &TheBackend() == &X11Backend; }

} // namespace platform::host
