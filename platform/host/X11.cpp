// SPDX-License-Identifier: MIT

// Foreign X11 windows (a preview parent, XScreenSaver's window) and the
// property that marks our own top-level windows, through Xlib.

#include "SdlHost.h"
#include "platform/Program.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <iconv.h>

#include <cstdio>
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
EventSink* displayLossSink = nullptr;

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
// FindWindowA finds a window of another of our processes, as Windows does:
// "_", the program's name in capitals, "_WINDOW_CLASS".
const std::string& ClassProperty()
{
    static const std::string name = [] {
        std::string text = "_";
        for (const char* p = ProgramName; *p; ++p)
            text += *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
        return text + "_WINDOW_CLASS";
    }();
    return name;
}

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
    XSetIOErrorHandler(LostConnection);
}

void ReportDisplayLossTo(EventSink& sink) { displayLossSink = &sink; }

void DisplayLost(const std::string& display)
{
    if (displayLossSink)
        displayLossSink->DisplayLost(display.c_str());
    std::fflush(stderr);
    // Nothing is left to clean up on a display that is gone, and SDL's own
    // shutdown would talk to it.
    std::_Exit(1);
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
    Atom property = XInternAtom(display, ClassProperty().c_str(), False);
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
        Atom property = XInternAtom(display, ClassProperty().c_str(), True);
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

namespace platform::host {
namespace {

// A window title as COMPOUND_TEXT: ASCII as it is, Latin-1 in the right half
// (the text's initial designation), anything else through JIS X 0208 in the
// right half, announced by its escape sequence; what neither holds becomes
// '?'. Xlib's own converter follows the process's locale and, in the C
// locale, spells Japanese partly in a Chinese character set.
std::string CompoundText(const std::string& utf8)
{
    std::string out;
    bool jisRight = false;
    iconv_t toJis = iconv_open("EUC-JP", "UTF-8");
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code >= 0xA0 && code <= 0xFF) {
            if (jisRight)
                out += "\x1b-A";
            jisRight = false;
            out += static_cast<char>(code);
        } else {
            char in[4];
            std::memcpy(in, utf8.data() + i, length);
            char jis[8];
            char* from = in;
            char* to = jis;
            size_t left = length, room = sizeof jis;
            const bool converted = toJis != reinterpret_cast<iconv_t>(-1) &&
                                   iconv(toJis, &from, &left, &to, &room) != static_cast<size_t>(-1) &&
                                   sizeof jis - room == 2 && static_cast<unsigned char>(jis[0]) >= 0xA1 &&
                                   static_cast<unsigned char>(jis[0]) <= 0xFE;
            if (converted) {
                if (!jisRight)
                    out += "\x1b$)B";
                jisRight = true;
                out.append(jis, 2);
            } else {
                out += '?';
            }
        }
        i += length;
    }
    if (toJis != reinterpret_cast<iconv_t>(-1))
        iconv_close(toJis);
    return out;
}

// Whether every character of a UTF-8 text is in Latin-1; `latin1` gets it so.
bool Latin1Text(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            latin1 += static_cast<char>(lead);
        } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            latin1 += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

void SetX11Title(HostWindow* window, const char* title)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, display, x11Window))
        return;
    const std::string text = title ? title : "";
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, x11Window, XInternAtom(display, "_NET_WM_NAME", False), utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // WM_NAME for window managers that read only it: Latin-1 where that holds
    // the title, else COMPOUND_TEXT.
    std::string name;
    Atom type = XA_STRING;
    if (!Latin1Text(text, name)) {
        name = CompoundText(text);
        type = XInternAtom(display, "COMPOUND_TEXT", False);
    }
    XChangeProperty(display, x11Window, XA_WM_NAME, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    XFlush(display);
}

bool EwmhFullScreenOffered()
{
    if (!WindowManagerRunning())
        return false;
    bool offered = false;
    QuietRequest([&](Display* display) {
        const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
        const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
        if (supported == None || fullScreen == None)
            return true;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type, &format,
                               &count, &remaining, &data) == Success &&
            data) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; format == 32 && i < count && !offered; ++i)
                offered = atoms[i] == fullScreen;
            XFree(data);
        }
        return true;
    });
    return offered;
}

bool X11ScreenBounds(RECT& bounds)
{
    unsigned int width = 0, height = 0;
    const bool ok = QuietRequest([&](Display* display) {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int border = 0, depth = 0;
        return XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border, &depth) != 0;
    });
    if (!ok || width == 0 || height == 0)
        return false;
    bounds = RECT{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    return true;
}

void TakeX11Input(HostWindow* window)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, display, x11Window))
        return;
    // Nothing manages an override-redirect window: it takes the focus and
    // both grabs itself, so that every key and pointer event on the screen
    // reaches it. A grab fails while another client holds one (a menu open,
    // say): it is tried again for a moment, as a screen locker does.
    SDL_SetWindowInputFocus(window->sdl);
    const unsigned int pointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    bool keyboard = false, pointer = false;
    for (int attempt = 0; attempt < 20 && !(keyboard && pointer); ++attempt) {
        if (attempt > 0)
            SDL_Delay(50);
        if (!keyboard)
            keyboard =
                XGrabKeyboard(display, x11Window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (!pointer)
            pointer = XGrabPointer(display, x11Window, False, pointerEvents, GrabModeAsync, GrabModeAsync, None, None,
                                   CurrentTime) == GrabSuccess;
    }
    XFlush(display);
}

void ReleaseX11Input(HostWindow* window)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, display, x11Window))
        return;
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XFlush(display);
}

} // namespace platform::host

namespace platform::host {
namespace {

bool watchingRoot = false;
unsigned int rootWidth = 0, rootHeight = 0;

} // namespace

namespace {

// The full-screen window whose cover of another screen `xid` is, if any.
HostWindow* CoveredWindow(unsigned long xid)
{
    for (HostWindow* window : HostWindows()) {
        for (unsigned long cover : window->screenCovers) {
            if (cover == xid)
                return window;
        }
    }
    return nullptr;
}

// A key on a cover as Windows would name it: letters and digits by their
// capitals, a few others by their codes, the rest as VK 0xFF (no key).
UINT CoverVirtualKey(XKeyEvent& event)
{
    const KeySym symbol = XLookupKeysym(&event, 0);
    if (symbol >= 'a' && symbol <= 'z')
        return static_cast<UINT>(symbol - 'a' + 'A');
    if (symbol >= '0' && symbol <= '9')
        return static_cast<UINT>(symbol);
    switch (symbol) {
    case XK_space:
        return VK_SPACE;
    case XK_Return:
        return VK_RETURN;
    case XK_Escape:
        return VK_ESCAPE;
    case XK_Tab:
        return VK_TAB;
    default:
        return 0xFF;
    }
}

void ReportCoverInput(HostWindow* window, XEvent& event, EventSink& sink)
{
    switch (event.type) {
    case MotionNotify:
        // PointerButton{} is None, which Xlib's headers take for a macro.
        sink.PointerChanged(window, PointerButton{}, false, POINT{event.xmotion.x, event.xmotion.y});
        break;
    case ButtonPress:
    case ButtonRelease: {
        const unsigned int button = event.xbutton.button;
        const PointerButton which = button == Button1   ? PointerButton::Left
                                    : button == Button2 ? PointerButton::Middle
                                    : button == Button3 ? PointerButton::Right
                                                        : PointerButton::Other;
        sink.PointerChanged(window, which, event.type == ButtonPress, POINT{event.xbutton.x, event.xbutton.y});
        break;
    }
    case KeyPress:
    case KeyRelease:
        sink.KeyChanged(window,
                        KeyEvent{CoverVirtualKey(event.xkey), event.xkey.keycode > 8 ? event.xkey.keycode - 8 : 0,
                                 event.type == KeyPress, false, false});
        break;
    default:
        break;
    }
}

} // namespace

void CoverOtherX11Screens(HostWindow* window, bool show)
{
    if (!window || !VideoIsX11())
        return;
    Display* display = QueryDisplay();
    if (!display)
        return;
    if (!show) {
        for (unsigned long cover : window->screenCovers)
            XDestroyWindow(display, static_cast<::Window>(cover));
        if (!window->screenCovers.empty())
            XFlush(display);
        window->screenCovers.clear();
        return;
    }
    if (!window->screenCovers.empty() || ScreenCount(display) < 2)
        return;
    for (int number = 0; number < ScreenCount(display); ++number) {
        if (number == DefaultScreen(display))
            continue;
        const ::Window root = RootWindow(display, number);
        // A cursor of one transparent pixel: the saver shows none.
        static const char blank[1] = {0};
        const Pixmap empty = XCreateBitmapFromData(display, root, blank, 1, 1);
        XColor black{};
        const Cursor none = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, number);
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        attributes.cursor = none;
        Screen* screen = ScreenOfDisplay(display, number);
        const ::Window cover =
            XCreateWindow(display, root, 0, 0, static_cast<unsigned int>(WidthOfScreen(screen)),
                          static_cast<unsigned int>(HeightOfScreen(screen)), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask | CWCursor, &attributes);
        XFreeCursor(display, none);
        XFreePixmap(display, empty);
        XMapRaised(display, cover);
        window->screenCovers.push_back(cover);
    }
    XFlush(display);
}

bool X11ScreenChanged(EventSink& sink)
{
    if (!VideoIsX11())
        return false;
    Display* display = QueryDisplay();
    if (!display)
        return false;
    const ::Window root = DefaultRootWindow(display);
    if (!watchingRoot) {
        // The root window hears of every change of the X screen's size (RandR
        // included) as a ConfigureNotify on this connection's queue.
        watchingRoot = true;
        XSelectInput(display, root, StructureNotifyMask);
        RECT bounds{};
        if (X11ScreenBounds(bounds)) {
            rootWidth = static_cast<unsigned int>(bounds.right);
            rootHeight = static_cast<unsigned int>(bounds.bottom);
        }
        return false;
    }
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        if (HostWindow* covered = CoveredWindow(event.xany.window)) {
            ReportCoverInput(covered, event, sink);
            continue;
        }
        if (event.type == ConfigureNotify && event.xconfigure.window == root &&
            (static_cast<unsigned int>(event.xconfigure.width) != rootWidth ||
             static_cast<unsigned int>(event.xconfigure.height) != rootHeight)) {
            rootWidth = static_cast<unsigned int>(event.xconfigure.width);
            rootHeight = static_cast<unsigned int>(event.xconfigure.height);
            changed = true;
        }
    }
    return changed;
}

} // namespace platform::host
