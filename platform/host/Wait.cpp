// SPDX-License-Identifier: MIT

// The one wait of the message loop: one poll() over SDL's connection, the
// backend's connections of its own and the eventfd that a termination
// request writes, so that input and termination are acted on at once.

#include "platform/host/Backend.h"

#include <SDL.h>

#include <cerrno>
#include <iterator>

namespace platform::host {
namespace {

// SDL's connection, through the first of SDL's windows there is: SDL
// offers no other way to it. Without one (no windows, or only toplevels of
// our own) SDL's events are taken when the wait ends.
int SdlConnectionFd(bool& buffered)
{
    const Backend& backend = TheBackend();
    if (!backend.sdlConnectionFd)
        return -1;
    for (HostWindow* window : HostWindows()) {
        for (const Output& output : window->outputs) {
            if (output.sdl)
                return backend.sdlConnectionFd(output.sdl, buffered);
        }
    }
    return -1;
}

// Whether SDL's queue holds an event; the sentinel that ends a cycle of
// polling is none.
bool SdlEventsWaiting()
{
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_POLLSENTINEL - 1) || SDL_HasEvents(SDL_POLLSENTINEL + 1, SDL_LASTEVENT);
#else
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
#endif
}

// Waits on `count` fds: whether one is ready. EINTR (a signal, whose
// eventfd is then readable) ends the wait as an event does.
bool Poll(pollfd* fds, int count, int milliseconds)
{
    const int ready = poll(fds, static_cast<nfds_t>(count), milliseconds);
    if (ready < 0 && errno != EINTR)
        SDL_Delay(1);
    return ready != 0;
}

} // namespace

void WaitForEvents(int milliseconds, EventSink& sink)
{
    const int wakeFd = TerminationWakeFd();
    if (!VideoReady()) {
        if (wakeFd >= 0) {
            pollfd wake{wakeFd, POLLIN, 0};
            Poll(&wake, 1, milliseconds);
        } else if (milliseconds > 0) {
            SDL_Delay(static_cast<Uint32>(milliseconds));
        }
        return;
    }
    // What SDL's queue holds (events pushed from this thread among them), and
    // what its connection has read already, is taken without waiting.
    bool buffered = false;
    const int sdl = SdlConnectionFd(buffered);
    if (buffered || SdlEventsWaiting()) {
        PumpEvents(sink);
        return;
    }
    pollfd fds[8]{};
    int count = 0;
    if (wakeFd >= 0)
        fds[count++] = pollfd{wakeFd, POLLIN, 0};
    if (sdl >= 0)
        fds[count++] = pollfd{sdl, POLLIN, 0};
    const Backend& backend = TheBackend();
    const int ownFirst = count;
    int own = 0;
    if (backend.prepareWait) {
        own = backend.prepareWait(fds + ownFirst, static_cast<int>(std::size(fds)) - ownFirst);
        if (own < 0) {
            PumpEvents(sink);
            return;
        }
        count += own;
    }
    const bool ready = Poll(fds, count, milliseconds);
    if (backend.finishWait)
        backend.finishWait(fds + ownFirst, own);
    // After a wait that nothing ended, only the backend's own connections
    // are looked at; the message loop takes SDL's events before its next
    // message anyway.
    if (ready)
        PumpEvents(sink);
    else if (backend.pump)
        backend.pump(sink);
}

} // namespace platform::host
