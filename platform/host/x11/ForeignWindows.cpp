// SPDX-License-Identifier: MIT

// Foreign X11 windows (a preview parent, XScreenSaver's window) and the
// property that marks our own top-level windows, so that another of our
// processes finds them.

#include "platform/Program.h"
#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <X11/Xatom.h>

#include <cstring>
#include <string>
#include <strings.h>

namespace platform::host {
namespace {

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

void TagX11WindowClass(HostWindow* window, const char* className)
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
} // namespace platform::host
