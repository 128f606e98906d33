// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// What the two Wayland idle protocols share: one connection of the watcher's
// own, its seat, and the reports their events leave until Take.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace platform::host {

struct WaylandIdleReports {
    bool idle = false;
    bool active = false;
};

// A notification object of one of the protocols, and how to destroy it.
struct WaylandIdleWatch {
    void* object = nullptr;
    void (*destroy)(void* object) = nullptr;
};

// Binds the protocol's global (`name` in the registry) and asks it for
// idleness of idleMs on the seat; the events land in `reports`.
WaylandIdleWatch WatchExtIdleNotify(wl_registry* registry, std::uint32_t name, wl_seat* seat, std::uint32_t idleMs,
                                    WaylandIdleReports* reports);
WaylandIdleWatch WatchKdeIdle(wl_registry* registry, std::uint32_t name, wl_seat* seat, std::uint32_t idleMs,
                              WaylandIdleReports* reports);

} // namespace platform::host
