// The display: SDL's video subsystem, screen metrics, the cursor and icons,
// and foreign X11 windows through Xlib.

#include "Display.h"
#include "WindowInternal.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>

namespace platform {
namespace {

int videoState = 0; // 0 not tried, 1 running, -1 unavailable
bool videoIsX11 = false;
bool preferX11 = false;
int cursorCount = 0;
HCURSOR currentCursor = nullptr;

// ---- Xlib ----------------------------------------------------------------------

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

XErrorHandler sdlErrorHandler = nullptr;

// SDL's connection draws into foreign windows that may vanish at any moment;
// Xlib's default handler would end the process on the first request that
// names a window already gone. SDL also selects button events on a foreign
// window, which fails with BadAccess when its owner has selected them: the
// window is still drawn into.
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
        return sdlErrorHandler ? sdlErrorHandler(display, error) : 0;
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

} // namespace

// ---- video -----------------------------------------------------------------------

bool EnsureVideo()
{
    if (videoState != 0)
        return videoState > 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    bool hinted = false;
    if (preferX11 && !std::getenv("SDL_VIDEODRIVER") && std::getenv("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        hinted = true;
    }
    int result = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (result != 0 && hinted) {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        result = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (result != 0) {
        videoState = -1;
        return false;
    }
    videoState = 1;
    const char* driver = SDL_GetCurrentVideoDriver();
    videoIsX11 = driver && std::strcmp(driver, "x11") == 0;
    if (videoIsX11) {
        // Without this SDL presents the whole window through a texture and the
        // rectangles given to SDL_UpdateWindowSurfaceRects are lost.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlErrorHandler = XSetErrorHandler(LenientErrorHandler);
    }
    ApplyCursorVisibility();
    return true;
}

bool VideoReady() { return videoState > 0; }
bool VideoIsX11() { return videoState > 0 && videoIsX11; }
void PreferX11Video() { preferX11 = true; }

void ScreenSize(int& width, int& height)
{
    width = 1024;
    height = 768;
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
}

// ---- foreign windows ---------------------------------------------------------------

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
        return XTranslateCoordinates(display, static_cast<::Window>(xid), attributes.root, 0, 0, &x, &y, &child) !=
               0;
    });
    if (!ok)
        return false;
    client = RECT{0, 0, width, height};
    screen = RECT{x, y, x + width, y + height};
    return true;
}

// ---- other processes' windows ----------------------------------------------------------

namespace {

// The property that names the class of our top-level X11 windows, so that
// FindWindowA finds a window of another of our processes, as Windows does.
constexpr const char* classProperty = "_RUVELIN_WINDOW_CLASS";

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

void TagWindowClass(SDL_Window* window, const char* className)
{
    if (!VideoIsX11() || !window || !className)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    Display* display = info.info.x11.display;
    Atom property = XInternAtom(display, classProperty, False);
    XChangeProperty(display, info.info.x11.window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(className), static_cast<int>(std::strlen(className)));
    XFlush(display);
}

unsigned long FindForeignWindowByClass(const char* className)
{
    if (!className)
        return 0;
    ::Window found = 0;
    QuietRequest([&](Display* display) {
        Atom property = XInternAtom(display, classProperty, True);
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

// ---- cursor ----------------------------------------------------------------------

void ApplyCursorVisibility()
{
    if (VideoReady())
        SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace platform

namespace {

// Handles of the system's cursors and icons: addresses of these objects.
struct SystemImage {
    int id;
};
SystemImage systemArrow{32512};
SystemImage systemApplicationIcon{32512};

// Icons and cursors of the program's resources: one shared handle per group,
// as LoadIconA gives for the same name.
struct ResourceImage {
    HRSRC group;
};
std::map<HRSRC, std::unique_ptr<ResourceImage>>& ResourceImages()
{
    static auto* images = new std::map<HRSRC, std::unique_ptr<ResourceImage>>();
    return *images;
}

HICON LoadResourceImage(HINSTANCE instance, LPCSTR name, LPCSTR groupType)
{
    HRSRC group = FindResourceA(instance, name, groupType);
    if (!group)
        return nullptr;
    auto& slot = ResourceImages()[group];
    if (!slot)
        slot = std::make_unique<ResourceImage>(ResourceImage{group});
    return reinterpret_cast<HICON>(slot.get());
}

} // namespace

int WINAPI GetSystemMetrics(int index)
{
    int width = 0, height = 0;
    switch (index) {
    case SM_CXSCREEN:
        platform::ScreenSize(width, height);
        return width;
    case SM_CYSCREEN:
        platform::ScreenSize(width, height);
        return height;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

int WINAPI ShowCursor(BOOL show)
{
    platform::cursorCount += show ? 1 : -1;
    platform::ApplyCursorVisibility();
    return platform::cursorCount;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR previous = platform::currentCursor;
    platform::currentCursor = cursor;
    return previous;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(&systemArrow) : nullptr;
    return LoadResourceImage(instance, name, RT_GROUP_CURSOR);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? reinterpret_cast<HICON>(&systemApplicationIcon) : nullptr;
    return LoadResourceImage(instance, name, RT_GROUP_ICON);
}

BOOL WINAPI GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    int x = 0, y = 0;
    if (platform::VideoReady())
        SDL_GetGlobalMouseState(&x, &y);
    point->x = x;
    point->y = y;
    return TRUE;
}
