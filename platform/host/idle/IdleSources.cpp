// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Which idle source a watcher uses: the first the session offers, in the
// order of IdleSourceOrder.

#include "platform/host/idle/IdleSource.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace platform::host {
namespace {

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The bus address of the session's bus socket in $XDG_RUNTIME_DIR, where
// systemd's user session (dbus-user-session) puts it, D-Bus escaped; empty
// when there is none. libdbus would otherwise try X11 autolaunching, which
// starts a bus of its own.
std::string RuntimeBusAddress()
{
    const char* runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime)
        return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat status { };
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return {};
    std::string address = "unix:path=";
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
        if (plain) {
            address += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
            address += escaped;
        }
    }
    return address;
}

} // namespace

std::vector<IdleSourceKind> IdleSourceOrder(const IdleEnvironment& environment)
{
    std::vector<IdleSourceKind> order;
    if (environment.waylandDisplay && *environment.waylandDisplay)
        order.push_back(IdleSourceKind::Wayland);
    if (environment.busAddress && *environment.busAddress)
        order.push_back(IdleSourceKind::MutterIdleMonitor);
    // Under a Wayland compositor DISPLAY names Xwayland, whose idle time only
    // sees input to X clients: X11 is only the last resort there.
    if (environment.display && *environment.display)
        order.push_back(IdleSourceKind::X11IdleTime);
    return order;
}

const char* ChooseWaylandIdle(bool extIdleNotify, bool kdeIdle)
{
    if (extIdleNotify)
        return "ext_idle_notifier_v1";
    if (kdeIdle)
        return "org_kde_kwin_idle";
    return nullptr;
}

std::unique_ptr<IdleSource> OpenIdleSource(std::uint32_t idleMs, std::string& tried)
{
    const std::string runtimeBus = RuntimeBusAddress();
    IdleEnvironment environment;
    environment.waylandDisplay = Environment("WAYLAND_DISPLAY");
    environment.display = Environment("DISPLAY");
    environment.busAddress = Environment("DBUS_SESSION_BUS_ADDRESS");
    if (!environment.busAddress && !runtimeBus.empty())
        environment.busAddress = runtimeBus.c_str();

    tried.clear();
    auto note = [&tried](const std::string& what) { tried += (tried.empty() ? "" : "; ") + what; };
    for (const IdleSourceKind kind : IdleSourceOrder(environment)) {
        std::string why;
        std::unique_ptr<IdleSource> source;
        switch (kind) {
        case IdleSourceKind::Wayland:
            source = OpenWaylandIdle(idleMs, why);
            break;
        case IdleSourceKind::MutterIdleMonitor:
            source = OpenMutterIdleMonitor(environment.busAddress, idleMs, why);
            break;
        case IdleSourceKind::X11IdleTime:
            source = OpenX11IdleTime(idleMs, why);
            break;
        }
        if (source)
            return source;
        note(why);
    }
    if (!environment.waylandDisplay)
        note("Wayland's idle protocols: WAYLAND_DISPLAY is not set");
    if (!environment.busAddress)
        note("org.gnome.Mutter.IdleMonitor: no session bus");
    if (!environment.display)
        note("the X server's idle time: DISPLAY is not set");
    return nullptr;
}

} // namespace platform::host
