// SPDX-License-Identifier: MIT

// The keyboard and pointer grabs of an override-redirect window over the X
// screen, and the keyboard focus it takes and gives back.

#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <algorithm>
#include <vector>

namespace platform::host {
namespace {

// The focus as it was before a window took it.
struct SavedFocus {
    const HostWindow* window = nullptr;
    ::Window focus = None;
    int revertTo = RevertToNone;
};

std::vector<SavedFocus> savedFocus;

} // namespace

void RememberX11Focus(const HostWindow* window)
{
    SavedFocus saved;
    saved.window = window;
    const bool ok = QuietRequest([&](Display* display) {
        XGetInputFocus(display, &saved.focus, &saved.revertTo);
        return true;
    });
    if (!ok)
        return;
    ForgetX11Focus(window);
    savedFocus.push_back(saved);
}

void ForgetX11Focus(const HostWindow* window)
{
    savedFocus.erase(std::remove_if(savedFocus.begin(), savedFocus.end(),
                                    [&](const SavedFocus& saved) { return saved.window == window; }),
                     savedFocus.end());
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
    // The focus goes back where it was: left on a window about to go, it
    // would become None, and keys would reach nobody. On our own connection,
    // so that a window that went meanwhile costs only an error caught here;
    // then PointerRoot, which gives the keys to the window under the pointer.
    const auto saved =
        std::find_if(savedFocus.begin(), savedFocus.end(), [&](const SavedFocus& one) { return one.window == window; });
    if (saved == savedFocus.end())
        return;
    const SavedFocus focus = *saved;
    savedFocus.erase(saved);
    const bool restored = QuietRequest([&](Display* query) {
        XSetInputFocus(query, focus.focus, focus.revertTo, CurrentTime);
        return true;
    });
    if (!restored) {
        QuietRequest([&](Display* query) {
            XSetInputFocus(query, PointerRoot, RevertToPointerRoot, CurrentTime);
            return true;
        });
    }
}

} // namespace platform::host
