// SPDX-License-Identifier: MIT

// Black windows over the X display's other screens while a full-screen window
// shows, their input reported as the covered window's, and the root window's
// size changes, all read on our own connection.

#include "platform/host/Keys.h"
#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <X11/Xutil.h>

namespace platform::host {
namespace {

bool watchingRoot = false;
unsigned int rootWidth = 0, rootHeight = 0;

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

// The modifiers and buttons of an event's state, which X gives as they were
// before the event.
InputState StateBefore(unsigned int state)
{
    InputState input;
    input.modifiers.shift = (state & ShiftMask) != 0;
    input.modifiers.control = (state & ControlMask) != 0;
    input.modifiers.alt = (state & Mod1Mask) != 0;
    input.modifiers.capsLock = (state & LockMask) != 0;
    input.left = (state & Button1Mask) != 0;
    input.middle = (state & Button2Mask) != 0;
    input.right = (state & Button3Mask) != 0;
    return input;
}

void ReportCoverInput(HostWindow* window, XEvent& event, EventSink& sink)
{
    switch (event.type) {
    case MotionNotify:
        // PointerButton{} is None, which Xlib's headers take for a macro.
        sink.PointerChanged(window, PointerButton{}, false, POINT{event.xmotion.x, event.xmotion.y},
                            StateBefore(event.xmotion.state));
        break;
    case ButtonPress:
    case ButtonRelease: {
        const unsigned int button = event.xbutton.button;
        const bool down = event.type == ButtonPress;
        const PointerButton which = button == Button1   ? PointerButton::Left
                                    : button == Button2 ? PointerButton::Middle
                                    : button == Button3 ? PointerButton::Right
                                                        : PointerButton::Other;
        InputState state = StateBefore(event.xbutton.state);
        if (which == PointerButton::Left)
            state.left = down;
        else if (which == PointerButton::Middle)
            state.middle = down;
        else if (which == PointerButton::Right)
            state.right = down;
        sink.PointerChanged(window, which, down, POINT{event.xbutton.x, event.xbutton.y}, state);
        break;
    }
    case KeyPress:
    case KeyRelease: {
        KeyEvent key;
        key.virtualKey = VirtualKeyOfKeysym(XLookupKeysym(&event.xkey, 0));
        key.scanCode = event.xkey.keycode > 8 ? event.xkey.keycode - 8 : 0;
        key.down = event.type == KeyPress;
        key.state = StateBefore(event.xkey.state);
        key.state.modifiers = ModifiersAfterKey(key.state.modifiers, key.virtualKey, key.down);
        sink.KeyChanged(window, key);
        break;
    }
    default:
        break;
    }
}

} // namespace

void CoverOtherX11Screens(HostWindow* window, bool show)
{
    if (!window || !X11Running())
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

void WatchX11Screen()
{
    if (watchingRoot || !X11Running())
        return;
    Display* display = QueryDisplay();
    if (!display)
        return;
    // The root window hears of every change of the X screen's size (RandR
    // included) as a ConfigureNotify on this connection's queue. It listens
    // before the size is read, so no change after that read goes unheard.
    watchingRoot = true;
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    RECT bounds{};
    if (X11ScreenBounds(bounds)) {
        rootWidth = static_cast<unsigned int>(bounds.right);
        rootHeight = static_cast<unsigned int>(bounds.bottom);
    }
}

bool X11ScreenChanged(EventSink& sink)
{
    if (!watchingRoot) {
        WatchX11Screen();
        return false;
    }
    Display* display = QueryDisplay();
    if (!display)
        return false;
    const ::Window root = DefaultRootWindow(display);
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
