// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The watcher's Wayland connection: the compositor's seat and the idle
// protocol it offers, ext-idle-notify-v1 before KDE's org_kde_kwin_idle.

#include "platform/host/wayland/WaylandIdle.h"
#include "platform/host/idle/IdleSource.h"

#include <poll.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::host {
namespace {

// Opens a connection to the compositor, finds its seat and an idle protocol, and turns that
// protocol's events into idle or active changes. OpenWaylandIdle gathers the registry's names in
// one round trip, then builds a source that owns the connection and starts the watch on it. Events
// only set flags in the source's reports; Take dispatches them, then reads and clears the flags.
// Requests wait in libwayland's buffer until Flush sends them.
struct Globals {
    std::uint32_t seat = 0, extIdleNotify = 0, kdeIdle = 0;
};

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    // The first seat announced is kept and later ones are passed over. Zero stands for "not
    // announced" in all three fields.
    if (std::strcmp(interface, "wl_seat") == 0 && !globals->seat)
        globals->seat = name;
    else if (std::strcmp(interface, "ext_idle_notifier_v1") == 0)
        globals->extIdleNotify = name;
    else if (std::strcmp(interface, "org_kde_kwin_idle") == 0)
        globals->kdeIdle = name;
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) { }
const wl_registry_listener registryListener{Global, GlobalRemove};

class WaylandIdle final : public IdleSource {
public:
    WaylandIdle(wl_display* display, wl_registry* registry, wl_seat* seat, const char* name)
        : display_(display), registry_(registry), seat_(seat), name_(name)
    {
    }
    // The watch goes first and the connection last, since each proxy has to be destroyed while its
    // display still exists.
    ~WaylandIdle() override
    {
        if (watch_.object)
            watch_.destroy(watch_.object);
        wl_seat_destroy(seat_);
        wl_registry_destroy(registry_);
        wl_display_disconnect(display_);
    }
    void Watch(const WaylandIdleWatch& watch) { watch_ = watch; }
    // The protocol's events write through this pointer, so the source must stay at one address
    // while the watch exists.
    WaylandIdleReports* Reports() { return &reports_; }

    const char* Name() const override { return name_; }
    std::string Session() const override
    {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        return std::string("wayland-") + (name ? name : "");
    }
    int Fd() const override { return wl_display_get_fd(display_); }
    bool Flush() override
    {
        // EAGAIN means the socket is full: wait without a time limit until it can be written, then
        // send the rest. Any other error counts as a lost connection.
        while (wl_display_flush(display_) < 0) {
            if (errno != EAGAIN)
                return false;
            pollfd writable{Fd(), POLLOUT, 0};
            poll(&writable, 1, -1);
        }
        return true;
    }
    IdleChange Take() override
    {
        // A read can be prepared only once the queue is empty, so events already queued are
        // dispatched first.
        while (wl_display_prepare_read(display_) != 0)
            if (wl_display_dispatch_pending(display_) < 0)
                return IdleChange::Lost;
        pollfd readable{Fd(), POLLIN, 0};
        // A timeout of 0 makes this a look, not a wait. The prepared read must end in either a
        // read or a cancel.
        if (poll(&readable, 1, 0) > 0) {
            if (wl_display_read_events(display_) < 0)
                return IdleChange::Lost;
        } else {
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_))
            return IdleChange::Lost;
        // Both may have come since the last look: the later state counts.
        const WaylandIdleReports reports = reports_;
        reports_ = {};
        if (reports.idle)
            return IdleChange::Idle;
        return reports.active ? IdleChange::Active : IdleChange::None;
    }

private:
    wl_display* display_;
    wl_registry* registry_;
    wl_seat* seat_;
    const char* name_;
    WaylandIdleWatch watch_;
    WaylandIdleReports reports_;
};

} // namespace

std::unique_ptr<IdleSource> OpenWaylandIdle(std::uint32_t idleMs, std::string& why)
{
    const char* tried = "ext-idle-notify-v1 and org_kde_kwin_idle";
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        why = std::string(tried) + ": cannot connect to WAYLAND_DISPLAY=" + (name ? name : "") + ": " +
              std::strerror(errno);
        return nullptr;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    const char* chosen = nullptr;
    // The listener has run for the globals announced so far when the round trip returns, so the
    // names can be tested below.
    if (wl_display_roundtrip(display) < 0) {
        why = std::string(tried) + ": the compositor did not answer";
    } else if (!(chosen = ChooseWaylandIdle(globals.extIdleNotify != 0, globals.kdeIdle != 0))) {
        why = std::string(tried) + ": the compositor offers neither";
    } else if (!globals.seat) {
        why = std::string(tried) + ": the compositor offers no seat";
        // Cleared so that this case too takes the shared cleanup below.
        chosen = nullptr;
    }
    if (!chosen) {
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        return nullptr;
    }
    auto* seat = static_cast<wl_seat*>(wl_registry_bind(registry, globals.seat, &wl_seat_interface, 1));
    // From here the source owns display, registry and seat, so the failed flush below frees them
    // by dropping it. It is made before the watch, which needs the address of its reports.
    auto source = std::make_unique<WaylandIdle>(display, registry, seat,
                                                globals.extIdleNotify ? "ext-idle-notify-v1" : "org_kde_kwin_idle");
    source->Watch(globals.extIdleNotify
                      ? WatchExtIdleNotify(registry, globals.extIdleNotify, seat, idleMs, source->Reports())
                      : WatchKdeIdle(registry, globals.kdeIdle, seat, idleMs, source->Reports()));
    if (!source->Flush()) {
        why = std::string(tried) + ": the connection broke";
        return nullptr;
    }
    return source;
}

} // namespace platform::host
