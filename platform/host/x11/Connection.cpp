// SPDX-License-Identifier: MIT

// Connections to the X server: our own for questions, and the error handlers
// that keep SDL's alive while foreign windows go away.

#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <SDL_syswm.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::host {
namespace {

Display* queryDisplay = nullptr;
bool queryDisplayTried = false;
int lastQueryError = 0;

int QuietErrorHandler(Display*, XErrorEvent* error)
{
    lastQueryError = error->error_code;
    return 0;
}

XErrorHandler defaultErrorHandler = nullptr;
bool lenientInstalled = false;

// The connection to the X server broke (the server ended): Xlib cannot go
// on, and its own handler would say so over several lines.
int LostConnection(Display* display)
{
    const char* name = display ? DisplayString(display) : nullptr;
    DisplayLost(std::string("DISPLAY=") + (name ? name : ""));
}

// SDL's connection draws into foreign windows that may vanish at any moment;
// Xlib's default handler would end the process on the first request that
// names a window already gone. SDL also selects button events on a foreign
// window, which fails with BadAccess when its owner has selected them: the
// window is still drawn into. SDL's connections include one that wakes a
// waiting event loop by sending an event to a window, the foreign one too.
int LenientErrorHandler(Display* display, XErrorEvent* error)
{
    switch (error->error_code) {
    case BadAccess:
    case BadWindow:
    case BadDrawable:
    case BadMatch:
    case BadPixmap:
    case BadGC:
        return 0;
    default:
        return defaultErrorHandler ? defaultErrorHandler(display, error) : 0;
    }
}

} // namespace

Display* QueryDisplay()
{
    if (!queryDisplayTried) {
        queryDisplayTried = true;
        if (std::getenv("DISPLAY"))
            queryDisplay = XOpenDisplay(nullptr);
    }
    return queryDisplay;
}

bool QuietRequest(const std::function<bool(Display*)>& request)
{
    Display* display = QueryDisplay();
    if (!display)
        return false;
    XSync(display, False);
    lastQueryError = 0;
    XErrorHandler previous = XSetErrorHandler(QuietErrorHandler);
    bool ok = request(display);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok && lastQueryError == 0;
}

void InstallLenientX11Errors()
{
    if (lenientInstalled)
        return;
    lenientInstalled = true;
    defaultErrorHandler = XSetErrorHandler(LenientErrorHandler);
    XSetIOErrorHandler(LostConnection);
}

int ScreenNamedBy(const char* display)
{
    // [host]:number[.screen]; the screen follows the last colon's dot.
    const char* colon = display ? std::strrchr(display, ':') : nullptr;
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    if (!dot || dot[1] == '\0')
        return 0;
    int screen = 0;
    for (const char* digit = dot + 1; *digit; ++digit) {
        if (*digit < '0' || *digit > '9' || screen > (INT_MAX - 9) / 10)
            return 0;
        screen = screen * 10 + (*digit - '0');
    }
    return screen;
}

void ChooseX11Screen()
{
    if (ScreenNamedBy(std::getenv("DISPLAY")) != 0)
        SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
}

bool X11WindowOf(const HostWindow* window, Display*& display, ::Window& x11Window)
{
    if (!X11Running() || !window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    x11Window = info.info.x11.window;
    return true;
}

bool X11DisplayMissing(std::string& reason)
{
    reason.clear();
    if (!VideoReady() || HostsForeignWindows() || VideoIsHeadless())
        return false;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return true;
    return !X11ServerAnswers(reason);
}

bool X11ServerAnswers(std::string& reason)
{
    reason.clear();
    errno = 0;
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
        return true;
    }
    if (errno != 0)
        reason = std::strerror(errno);
    return false;
}

} // namespace platform::host
