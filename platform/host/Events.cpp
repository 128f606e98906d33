// SPDX-License-Identifier: MIT

// The host's events: every backend's pending events reported to the window
// layer's event sink.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"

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

} // namespace platform::host
