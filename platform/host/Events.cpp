// SPDX-License-Identifier: MIT

// The host's events: every backend's pending events reported to the window
// layer's event sink, and waiting for them.

#include "platform/host/HostWindow.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Wayland.h"
#include "platform/host/x11/X11.h"

#include <algorithm>

namespace platform::host {

void PumpEvents(EventSink& sink)
{
    if (!VideoReady())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event, sink);
    PumpWaylandToplevels(sink);
    if (X11ScreenChanged(sink))
        sink.DisplaysChanged();
    sink.QueueEmptied();
}

void WaitForEvents(int milliseconds, EventSink& sink)
{
    if (!VideoReady()) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    // Toplevels of our own have their own connection, which SDL does not
    // watch: that one is waited on, and SDL's events are taken at least
    // every 50 ms.
    constexpr int MostWaitForOwnToplevels = 50;
    if (WaitForWaylandToplevels(milliseconds < 0 ? MostWaitForOwnToplevels
                                                 : std::min(milliseconds, MostWaitForOwnToplevels))) {
        PumpEvents(sink);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        TranslateEvent(event, sink);
        PumpEvents(sink);
    } else if (X11ScreenChanged(sink)) {
        sink.DisplaysChanged();
    }
}

bool HoldsKeyboardFocus() { return WaylandToplevelHoldsFocus() || SdlHoldsFocus(); }

} // namespace platform::host
