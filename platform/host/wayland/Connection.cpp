// SPDX-License-Identifier: MIT

// The connection of our own full-screen toplevels: the registry, the
// compositor's globals and outputs, and reading what the compositor sends.

#include "platform/host/wayland/Connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::host {

Shell* shell = nullptr;

namespace {

bool shellFailed = false;

ShellOutput* ShellOutputOf(wl_output* output)
{
    for (ShellOutput& known : shell->outputs) {
        if (known.output == output)
            return &known;
    }
    return nullptr;
}
void OnOutputGeometry(void*, wl_output* output, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                      const char*, int32_t)
{
    ShellOutput* known = ShellOutputOf(output);
    if (known && !known->placedByXdgOutput) {
        known->x = x;
        known->y = y;
    }
}
void OnOutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) { }
void OnOutputDone(void*, wl_output*) { }
void OnOutputScale(void*, wl_output* output, int32_t scale)
{
    if (ShellOutput* known = ShellOutputOf(output))
        known->scale = std::max(1, static_cast<int>(scale));
}
// Output version 2 at most: no names or descriptions.
wl_output_listener MakeOutputListener()
{
    wl_output_listener listener{};
    listener.geometry = OnOutputGeometry;
    listener.mode = OnOutputMode;
    listener.done = OnOutputDone;
    listener.scale = OnOutputScale;
    return listener;
}
const wl_output_listener outputListener = MakeOutputListener();

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
{
    const auto name = static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(data));
    for (ShellOutput& known : shell->outputs) {
        if (known.name == name) {
            known.x = x;
            known.y = y;
            known.placedByXdgOutput = true;
        }
    }
}
void OnLogicalSize(void*, zxdg_output_v1*, int32_t, int32_t) { }
void OnXdgOutputDone(void*, zxdg_output_v1*) { }
// Version 1: the place, the size and done.
zxdg_output_v1_listener MakeXdgOutputListener()
{
    zxdg_output_v1_listener listener{};
    listener.logical_position = OnLogicalPosition;
    listener.logical_size = OnLogicalSize;
    listener.done = OnXdgOutputDone;
    return listener;
}
const zxdg_output_v1_listener xdgOutputListener = MakeXdgOutputListener();

// Asks for the output's xdg-output, once both it and the manager are known.
void WatchPlace(ShellOutput& output)
{
    if (!shell->xdgOutputs || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(shell->xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(output.name)));
}

void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }
const xdg_wm_base_listener wmBaseListener{OnPing};

void OnShellGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !shell->compositor) {
        // Version 3 brings the buffer scale.
        shell->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, std::min<uint32_t>(version, 4)));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !shell->wmBase) {
        shell->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(shell->wmBase, &wmBaseListener, nullptr);
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !shell->layerShell) {
        // Version 1 has all that an overlay needs.
        shell->layerShell =
            static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !shell->seat) {
        shell->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
        wl_seat_add_listener(shell->seat, &seatListener, nullptr);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 && !shell->xdgOutputs) {
        shell->xdgOutputs = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
        for (ShellOutput& output : shell->outputs)
            WatchPlace(output);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        ShellOutput output;
        output.name = name;
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
        wl_output_add_listener(output.output, &outputListener, nullptr);
        shell->outputs.push_back(output);
        WatchPlace(shell->outputs.back());
    }
}
void OnShellGlobalRemove(void*, wl_registry*, uint32_t name)
{
    for (auto it = shell->outputs.begin(); it != shell->outputs.end(); ++it) {
        if (it->name != name)
            continue;
        for (WaylandToplevel* toplevel : shell->toplevels) {
            if (toplevel->target == it->output)
                toplevel->target = nullptr;
        }
        if (it->xdgOutput)
            zxdg_output_v1_destroy(it->xdgOutput);
        wl_output_destroy(it->output);
        shell->outputs.erase(it);
        return;
    }
}
const wl_registry_listener shellRegistryListener{OnShellGlobal, OnShellGlobalRemove};

} // namespace

[[noreturn]] void ShellLost()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    DisplayLost(std::string("WAYLAND_DISPLAY=") + (name && *name ? name : "wayland-0"));
}

Shell* TheShell()
{
    if (shell || shellFailed)
        return shell;
    shellFailed = true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    shell = new Shell();
    shell->display = display;
    shell->registry = wl_display_get_registry(display);
    wl_registry_add_listener(shell->registry, &shellRegistryListener, nullptr);
    // The globals, then the outputs' and the seat's first events.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0 || !shell->compositor ||
        (!shell->wmBase && !shell->layerShell)) {
        wl_display_disconnect(display);
        delete shell;
        shell = nullptr;
        return nullptr;
    }
    shellFailed = false;
    return shell;
}

int PrepareShellRead()
{
    wl_display* display = shell->display;
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            ShellLost();
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        ShellLost();
    }
    return wl_display_get_fd(display);
}

void FinishShellRead(short revents)
{
    wl_display* display = shell->display;
    if (revents & POLLIN) {
        if (wl_display_read_events(display) < 0)
            ShellLost();
    } else {
        wl_display_cancel_read(display);
        if (revents & (POLLHUP | POLLERR))
            ShellLost();
    }
    if (wl_display_dispatch_pending(display) < 0)
        ShellLost();
}

void ReadShell(int milliseconds)
{
    pollfd watched{PrepareShellRead(), POLLIN, 0};
    if (poll(&watched, 1, milliseconds) <= 0)
        watched.revents = 0;
    FinishShellRead(watched.revents);
}

void SyncWaylandToplevels()
{
    if (shell && wl_display_roundtrip(shell->display) < 0)
        ShellLost();
}

} // namespace platform::host
