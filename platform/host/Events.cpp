// SPDX-License-Identifier: MIT

// The host's events: every backend's pending events reported to the window
// layer's event sink, and waiting for them.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"

#include <algorithm>

namespace platform::host {

void PumpEvents(EventSink& sink)
{
    if (!VideoReady())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event, sink);
    if (TheBackend().pump)
        TheBackend().pump(sink);
    sink.QueueEmptied();
}

void WaitForEvents(int milliseconds, EventSink& sink)
{
    if (!VideoReady()) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    // A connection of the backend's own, which SDL does not watch, is waited
    // on, and SDL's events are taken at least every 50 ms.
    constexpr int MostWaitForOwnConnection = 50;
    const Backend& backend = TheBackend();
    if (backend.wait &&
        backend.wait(milliseconds < 0 ? MostWaitForOwnConnection : std::min(milliseconds, MostWaitForOwnConnection))) {
        PumpEvents(sink);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        TranslateEvent(event, sink);
        PumpEvents(sink);
    } else if (backend.pump) {
        backend.pump(sink);
    }
}

bool HoldsKeyboardFocus() { return (TheBackend().holdsFocus && TheBackend().holdsFocus()) || SdlHoldsFocus(); }

} // namespace platform::host
