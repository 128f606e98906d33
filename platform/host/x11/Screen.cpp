// SPDX-License-Identifier: MIT

// What the X server says about its screen: the window manager and what it
// offers, the root window's size, and the desktop's Xft.dpi.

#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::host {

int XftDpi()
{
    if (!X11Running())
        return 0;
    Display* display = QueryDisplay();
    if (!display)
        return 0;
    const char* resources = XResourceManagerString(display);
    if (!resources)
        return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database)
        return 0;
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // A value no screen has (negative, huge, not a number) counts as none
        // rather than overflowing the conversion.
        const double number = std::strtod(value.addr, nullptr);
        if (number > 0.0 && number < 100000.0)
            dpi = static_cast<int>(number + 0.5);
    }
    XrmDestroyDatabase(database);
    return dpi;
}

namespace {

// The 32-bit items (windows, atoms) of window `window`'s property `property`
// of type `type`, at most `most` of them; none when it has no such property.
std::vector<unsigned long> WindowItems(Display* display, ::Window window, Atom property, Atom type, long most)
{
    std::vector<unsigned long> items;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actual, &format, &count, &remaining,
                           &data) == Success &&
        data) {
        // Xlib hands 32-bit items over as longs.
        if (format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            items.assign(longs, longs + count);
        }
        XFree(data);
    }
    return items;
}

} // namespace

bool WindowManagerRunning()
{
    bool running = false;
    QuietRequest([&](Display* display) {
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None)
            return true;
        const std::vector<unsigned long> window = WindowItems(display, DefaultRootWindow(display), check, XA_WINDOW, 1);
        if (window.size() != 1 || window[0] == 0)
            return true;
        // A window manager that ended without a chance to clean up (killed)
        // leaves the root's property naming a window that is gone, or, once
        // the id is used again, one that is not its check window: only a
        // window that names itself counts.
        const std::vector<unsigned long> itself =
            WindowItems(display, static_cast<::Window>(window[0]), check, XA_WINDOW, 1);
        running = itself.size() == 1 && itself[0] == window[0];
        return true;
    });
    return running;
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
        const std::vector<unsigned long> atoms =
            WindowItems(display, DefaultRootWindow(display), supported, XA_ATOM, 4096);
        offered = std::find(atoms.begin(), atoms.end(), fullScreen) != atoms.end();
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

} // namespace platform::host
