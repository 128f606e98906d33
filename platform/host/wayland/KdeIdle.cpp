// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// KDE's org_kde_kwin_idle, which KWin and wlroots compositors before
// ext-idle-notify-v1 (sway 1.7) offer: an idle timeout on a seat. The
// compositors stop its timers while an idle inhibitor is active.

#include "platform/host/wayland/WaylandIdle.h"

#include "idle-client-protocol.h"

namespace platform::host {
namespace {

void Idle(void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdleReports*>(data)->idle = true; }
void Resumed(void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdleReports*>(data)->active = true; }
const org_kde_kwin_idle_timeout_listener timeoutListener{Idle, Resumed};

void ReleaseTimeout(void* object)
{
    org_kde_kwin_idle_timeout_release(static_cast<org_kde_kwin_idle_timeout*>(object));
}

} // namespace

WaylandIdleWatch WatchKdeIdle(wl_registry* registry, std::uint32_t name, wl_seat* seat, std::uint32_t idleMs,
                              WaylandIdleReports* reports)
{
    auto* idle = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    org_kde_kwin_idle_timeout* timeout = org_kde_kwin_idle_get_idle_timeout(idle, seat, idleMs);
    // The global has no destructor request; the proxy alone goes.
    org_kde_kwin_idle_destroy(idle);
    org_kde_kwin_idle_timeout_add_listener(timeout, &timeoutListener, reports);
    return {timeout, ReleaseTimeout};
}

} // namespace platform::host
