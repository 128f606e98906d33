// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// ext-idle-notify-v1: an idle notification, which the compositor holds back
// while an idle inhibitor is active (get_idle_notification, not the input
// notification of version 2, which ignores inhibitors).

#include "platform/host/wayland/WaylandIdle.h"

#include "ext-idle-notify-v1-client-protocol.h"

namespace platform::host {
namespace {

void Idled(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleReports*>(data)->idle = true; }
void Resumed(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdleReports*>(data)->active = true; }
const ext_idle_notification_v1_listener notificationListener{Idled, Resumed};

void DestroyNotification(void* object)
{
    auto* notification = static_cast<ext_idle_notification_v1*>(object);
    ext_idle_notification_v1_destroy(notification);
}

} // namespace

WaylandIdleWatch WatchExtIdleNotify(wl_registry* registry, std::uint32_t name, wl_seat* seat, std::uint32_t idleMs,
                                    WaylandIdleReports* reports)
{
    auto* notifier =
        static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    ext_idle_notification_v1* notification = ext_idle_notifier_v1_get_idle_notification(notifier, idleMs, seat);
    // The notification outlives the notifier that made it.
    ext_idle_notifier_v1_destroy(notifier);
    ext_idle_notification_v1_add_listener(notification, &notificationListener, reports);
    return {notification, DestroyNotification};
}

} // namespace platform::host
