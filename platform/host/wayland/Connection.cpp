// SPDX-License-Identifier: MIT

// The connection of our own full-screen toplevels: the registry, the
// compositor's globals and outputs, and reading what the compositor sends.

#include "platform/host/wayland/Connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
ShellOutput* ShellOutputOf(zxdg_output_v1* xdgOutput)
{
    for (ShellOutput& known : shell->outputs) {
        if (known.xdgOutput == xdgOutput)
            return &known;
    }
    return nullptr;
}
// The size in surface units, where xdg-output gives none.
void TakeModeSize(ShellOutput& known)
{
    if (known.logical)
        return;
    known.width = known.modeWidth / known.scale;
    known.height = known.modeHeight / known.scale;
}
void OnOutputGeometry(void*, wl_output* output, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                      const char*, int32_t)
{
    ShellOutput* known = ShellOutputOf(output);
    if (known && !known->logical) {
        known->x = x;
        known->y = y;
    }
}
void OnOutputMode(void*, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    ShellOutput* known = ShellOutputOf(output);
    if (known && (flags & WL_OUTPUT_MODE_CURRENT) && width > 0 && height > 0) {
        known->modeWidth = width;
        known->modeHeight = height;
    }
}
// The end of one description: the first one, or a change, which the
// background follows.
void OnOutputDone(void*, wl_output* output)
{
    ShellOutput* known = ShellOutputOf(output);
    if (!known)
        return;
    TakeModeSize(*known);
    known->described = known->width > 0 && known->height > 0;
    shell->outputsChanged = true;
}
void OnOutputScale(void*, wl_output* output, int32_t scale)
{
    if (ShellOutput* known = ShellOutputOf(output))
        known->scale = std::clamp(static_cast<int>(scale), 1, 1 << 10);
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

// xdg-output version 1: the place and size in the compositor's space, which
// wl_output's geometry does not give everywhere (wlroots says 0, 0), and
// its own done, after which wl_output's done also comes.
void OnLogicalPosition(void*, zxdg_output_v1* xdgOutput, int32_t x, int32_t y)
{
    if (ShellOutput* known = ShellOutputOf(xdgOutput)) {
        known->x = x;
        known->y = y;
    }
}
void OnLogicalSize(void*, zxdg_output_v1* xdgOutput, int32_t width, int32_t height)
{
    ShellOutput* known = ShellOutputOf(xdgOutput);
    if (known && width > 0 && height > 0) {
        known->logical = true;
        known->width = width;
        known->height = height;
    }
}
void OnXdgOutputDone(void*, zxdg_output_v1*) { }
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) { }
const zxdg_output_v1_listener xdgOutputListener{OnLogicalPosition, OnLogicalSize, OnXdgOutputDone, OnXdgOutputName,
                                                OnXdgOutputName};

void DescribeLogically(ShellOutput& output)
{
    if (!shell->xdgOutputs || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(shell->xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &xdgOutputListener, nullptr);
}

void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }
const xdg_wm_base_listener wmBaseListener{OnPing};

bool Is(const char* interface, const wl_interface& known) { return std::strcmp(interface, known.name) == 0; }

void OnShellGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (Is(interface, wl_compositor_interface) && !shell->compositor) {
        // Version 3 brings the buffer scale.
        shell->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, std::min<uint32_t>(version, 4)));
    } else if (Is(interface, zwlr_layer_shell_v1_interface) && !shell->layerShell) {
        // Version 1 has all that its surfaces need.
        shell->layerShell =
            static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, 1));
    } else if (Is(interface, wl_output_interface)) {
        ShellOutput output;
        output.name = name;
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
        shell->outputs.push_back(output);
        wl_output_add_listener(output.output, &outputListener, nullptr);
        DescribeLogically(shell->outputs.back());
    } else if (shell->background) {
        // No seat and no xdg-shell, which a lock screen's plugin host does not
        // offer; xdg-output, which it does, places the outputs.
        if (Is(interface, zxdg_output_manager_v1_interface) && !shell->xdgOutputs) {
            shell->xdgOutputs = static_cast<zxdg_output_manager_v1*>(
                wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, 1));
        }
    } else if (Is(interface, xdg_wm_base_interface) && !shell->wmBase) {
        shell->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(shell->wmBase, &wmBaseListener, nullptr);
    } else if (Is(interface, wl_seat_interface) && !shell->seat) {
        shell->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
        wl_seat_add_listener(shell->seat, &seatListener, nullptr);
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
        shell->outputsChanged = true;
        return;
    }
}
const wl_registry_listener shellRegistryListener{OnShellGlobal, OnShellGlobalRemove};

} // namespace

[[noreturn]] void ShellLost()
{
    // A lock screen ends its background by closing the connection: the run
    // is over, as after SIGTERM, and nothing is left to clean up on it.
    if (shell && shell->background) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    const char* name = std::getenv("WAYLAND_DISPLAY");
    DisplayLost(std::string("WAYLAND_DISPLAY=") + (name && *name ? name : "wayland-0"));
}

namespace {

// The registry's globals, then the first events of the outputs and the seat
// and the outputs' xdg-output descriptions; false, with the reason in `why`,
// when the connection broke or the compositor lacks what the surfaces need
// (those of the background of a lock screen when `background`).
bool MeetCompositor(wl_display* display, bool background, std::string& why)
{
    shell = new Shell();
    shell->display = display;
    shell->background = background;
    shell->registry = wl_display_get_registry(display);
    wl_registry_add_listener(shell->registry, &shellRegistryListener, nullptr);
    bool answered = wl_display_roundtrip(display) >= 0;
    if (answered) {
        for (ShellOutput& output : shell->outputs)
            DescribeLogically(output);
        answered = wl_display_roundtrip(display) >= 0;
    }
    if (!answered) {
        const int error = wl_display_get_error(display);
        why = std::string("not a Wayland compositor (") + (error ? std::strerror(error) : "the connection broke") + ")";
    } else if (!shell->compositor) {
        why = "the compositor offers no wl_compositor";
    } else if (shell->background ? !shell->layerShell : !shell->wmBase && !shell->layerShell) {
        why = shell->background ? "the compositor offers no layer shell" : "the compositor offers no shell";
    } else {
        return true;
    }
    // The proxies are the client's to free; the disconnect frees only the
    // display.
    for (ShellOutput& output : shell->outputs) {
        if (output.xdgOutput)
            zxdg_output_v1_destroy(output.xdgOutput);
        wl_output_destroy(output.output);
    }
    if (shell->xdgOutputs)
        zxdg_output_manager_v1_destroy(shell->xdgOutputs);
    if (shell->seat)
        wl_seat_destroy(shell->seat);
    if (shell->wmBase)
        xdg_wm_base_destroy(shell->wmBase);
    // Bound at version 1, which has no destroy request.
    if (shell->layerShell)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shell->layerShell));
    if (shell->compositor)
        wl_compositor_destroy(shell->compositor);
    wl_registry_destroy(shell->registry);
    wl_display_disconnect(display);
    delete shell;
    shell = nullptr;
    return false;
}

} // namespace

Shell* TheShell()
{
    if (shell || shellFailed)
        return shell;
    shellFailed = true;
    wl_display* display = wl_display_connect(nullptr);
    std::string why;
    if (!display || !MeetCompositor(display, false, why))
        return nullptr;
    shellFailed = false;
    return shell;
}

bool ConnectWaylandBackground(std::string& why)
{
    if (shell)
        return shell->background;
    shellFailed = true;
    errno = 0;
    // libwayland takes the socket WAYLAND_SOCKET names, and unsets it.
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        why = std::string("cannot use it: ") + (errno ? std::strerror(errno) : "not a socket number");
        return false;
    }
    if (!MeetCompositor(display, true, why))
        return false;
    shellFailed = false;
    return true;
}

std::vector<const ShellOutput*> DescribedOutputs()
{
    std::vector<const ShellOutput*> described;
    if (shell) {
        for (const ShellOutput& output : shell->outputs) {
            if (output.described)
                described.push_back(&output);
        }
    }
    return described;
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
