// SPDX-License-Identifier: MIT

// Whether the compositor that WAYLAND_DISPLAY names answers, asked on a
// connection of our own before SDL makes its own, whose first roundtrip
// would wait for ever on a server that accepted the connection and then
// said nothing; with the system's reason when it does not. libwayland's own
// messages are kept off stderr for the process's life: what matters of them
// is in the reason.

#include "platform/host/wayland/Wayland.h"

#include <SDL.h>
#include <poll.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

namespace platform::host {
namespace {

void QuietLog(const char*, va_list) { }

void OnDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener doneListener{OnDone};

std::string SystemReason(int error) { return error ? std::strerror(error) : "the connection broke"; }

} // namespace

void QuietWaylandLog() { wl_log_set_handler_client(QuietLog); }

WaylandAnswer AskWaylandServer(int milliseconds, std::string& why)
{
    QuietWaylandLog();
    errno = 0;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        why = "cannot connect: " + SystemReason(errno);
        return WaylandAnswer::Refused;
    }
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &doneListener, &done);
    WaylandAnswer answer = WaylandAnswer::Answers;
    const Uint64 start = SDL_GetTicks64();
    while (!done) {
        const Uint64 spent = SDL_GetTicks64() - start;
        if (spent >= static_cast<Uint64>(milliseconds)) {
            why = "no answer within " + std::to_string(milliseconds / 1000) + " s";
            answer = WaylandAnswer::Stalled;
            break;
        }
        bool broken = false;
        while (!broken && wl_display_prepare_read(display) != 0)
            broken = wl_display_dispatch_pending(display) < 0;
        if (broken) {
            why = "not a Wayland server (" + SystemReason(wl_display_get_error(display)) + ")";
            answer = WaylandAnswer::Refused;
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            why = "not a Wayland server (" + SystemReason(errno) + ")";
            answer = WaylandAnswer::Refused;
            break;
        }
        pollfd watched{wl_display_get_fd(display), POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(milliseconds - spent));
        if (ready <= 0) {
            wl_display_cancel_read(display);
            continue;
        }
        errno = 0;
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
            const int error = wl_display_get_error(display);
            why = "not a Wayland server (" + SystemReason(error ? error : errno) + ")";
            answer = WaylandAnswer::Refused;
            break;
        }
    }
    wl_callback_destroy(sync);
    wl_display_disconnect(display);
    return answer;
}

} // namespace platform::host
