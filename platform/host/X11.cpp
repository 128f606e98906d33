// Foreign X11 windows (a preview parent, XScreenSaver's window) and the
// property that marks our own top-level windows, through Xlib.

#include "SdlHost.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace platform::host {
namespace {

// Our own connection for questions about foreign windows, so that they never
// disturb SDL's.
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

Display* QueryDisplay()
{
    if (!queryDisplayTried) {
        queryDisplayTried = true;
        if (std::getenv("DISPLAY"))
            queryDisplay = XOpenDisplay(nullptr);
    }
    return queryDisplay;
}

// Runs an Xlib request on the query connection with errors caught: false when
// the request failed or raised an error.
template <typename Request> bool QuietRequest(Request request)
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

// The property that names the class of our top-level X11 windows, so that
// FindWindowA finds a window of another of our processes, as Windows does.
constexpr const char* ClassProperty = "_RUVELIN_WINDOW_CLASS";

bool HasClass(Display* display, ::Window window, Atom property, const char* className)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 256, False, XA_STRING, &type, &format, &count, &remaining,
                           &data) != Success ||
        !data)
        return false;
    bool same = format == 8 && std::string(reinterpret_cast<char*>(data), count).size() == std::strlen(className) &&
                strncasecmp(reinterpret_cast<char*>(data), className, count) == 0;
    XFree(data);
    return same;
}

// Top-level windows sit under the root, or one or two levels down inside a
// window manager's frames.
::Window SearchTree(Display* display, ::Window parent, Atom property, const char* className, int depth)
{
    ::Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (HasClass(display, children[i], property, className))
            found = children[i];
        else if (depth > 1)
            found = SearchTree(display, children[i], property, className, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

void InstallLenientX11Errors()
{
    if (lenientInstalled)
        return;
    lenientInstalled = true;
    defaultErrorHandler = XSetErrorHandler(LenientErrorHandler);
}

bool ForeignWindowExists(unsigned long xid)
{
    if (xid == 0)
        return false;
    return QuietRequest([xid](Display* display) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display, static_cast<::Window>(xid), &attributes) != 0;
    });
}

bool ForeignWindowGeometry(unsigned long xid, RECT& client, RECT& screen)
{
    if (xid == 0)
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    bool ok = QuietRequest([&](Display* display) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, static_cast<::Window>(xid), &attributes))
            return false;
        width = attributes.width;
        height = attributes.height;
        ::Window child = 0;
        return XTranslateCoordinates(display, static_cast<::Window>(xid), attributes.root, 0, 0, &x, &y, &child) != 0;
    });
    if (!ok)
        return false;
    client = RECT{0, 0, width, height};
    screen = RECT{x, y, x + width, y + height};
    return true;
}

namespace {

// SDL's connection and the X11 window behind a host window; false off X11.
bool X11WindowOf(const HostWindow* window, Display*& display, ::Window& x11Window)
{
    if (!VideoIsX11() || !window)
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window->sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    x11Window = info.info.x11.window;
    return true;
}

} // namespace

void TagWindowClass(HostWindow* window, const char* className)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!className || !X11WindowOf(window, display, x11Window))
        return;
    Atom property = XInternAtom(display, ClassProperty, False);
    XChangeProperty(display, x11Window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(className), static_cast<int>(std::strlen(className)));
    XFlush(display);
}

void FollowForeignWindowSize(HostWindow* window)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, display, x11Window))
        return;
    // SDL selects no events on a window it did not make. Each client has its
    // own event mask on a window, so this leaves the owner's untouched; SDL then
    // turns the ConfigureNotify into a resize of its window and its surface.
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, x11Window, &attributes))
        return;
    XSelectInput(display, x11Window, attributes.your_event_mask | StructureNotifyMask);
    XFlush(display);
}

unsigned long FindForeignWindowByClass(const char* className)
{
    if (!className)
        return 0;
    ::Window found = 0;
    QuietRequest([&](Display* display) {
        Atom property = XInternAtom(display, ClassProperty, True);
        if (property == None)
            return false;
        found = SearchTree(display, DefaultRootWindow(display), property, className, 3);
        return found != 0;
    });
    return found;
}

bool RaiseForeignWindow(unsigned long xid)
{
    return QuietRequest([xid](Display* display) {
        auto window = static_cast<::Window>(xid);
        XRaiseWindow(display, window);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager: honoured by window managers
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        return true;
    });
}

unsigned long RootWindowId()
{
    Display* display = QueryDisplay();
    return display ? DefaultRootWindow(display) : 0;
}

int XftDpi()
{
    if (!VideoIsX11())
        return 0;
    Display* display = QueryDisplay();
    if (!display)
        return 0;
    int dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        const char* at = std::strstr(resources, "Xft.dpi:");
        // A value no screen has (negative, huge, not a number) counts as none
        // rather than overflowing the conversion.
        const double value = at ? std::strtod(at + std::strlen("Xft.dpi:"), nullptr) : 0.0;
        if (value > 0.0 && value < 100000.0)
            dpi = static_cast<int>(value + 0.5);
    }
    return dpi;
}

} // namespace platform::host

namespace platform::host {

bool WindowManagerRunning()
{
    bool running = false;
    QuietRequest([&](Display* display) {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return true;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &remaining, &data) == Success &&
            data) {
            running = format == 32 && count == 1 && *reinterpret_cast<::Window*>(data) != 0;
            XFree(data);
        }
        return true;
    });
    return running;
}

} // namespace platform::host
