// SPDX-License-Identifier: MIT

// The keyboard and pointer grabs of an override-redirect window over the X
// screen.

#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

namespace platform::host {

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
