// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* An idle inhibitor for the end-to-end tests of the idle watcher on Wayland,
 * as a video player holds one: a surface of its own with
 * zwp_idle_inhibitor_v1 on it. Prints "inhibiting" once the compositor has
 * the inhibitor, then stays until killed; the inhibitor goes with the
 * connection. Ends with 1 when the compositor offers no idle-inhibit manager.
 *
 * usage: e2e_idleinhibit   (on $WAYLAND_DISPLAY)
 */
#include "idle-inhibit-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <string.h>

static struct wl_compositor* compositor;
static struct zwp_idle_inhibit_manager_v1* manager;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, "wl_compositor") == 0)
        compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, "zwp_idle_inhibit_manager_v1") == 0)
        manager = wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "e2e_idleinhibit: cannot connect\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!compositor || !manager) {
        fprintf(stderr, "e2e_idleinhibit: no zwp_idle_inhibit_manager_v1\n");
        return 1;
    }
    struct wl_surface* surface = wl_compositor_create_surface(compositor);
    zwp_idle_inhibit_manager_v1_create_inhibitor(manager, surface);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    printf("inhibiting\n");
    fflush(stdout);
    while (wl_display_dispatch(display) >= 0) { }
    return 0;
}
