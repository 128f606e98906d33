// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// What tells a watcher that the session has been idle for a while: the
// compositor's idle notifications on Wayland (ext-idle-notify-v1, else KDE's
// org_kde_kwin_idle), GNOME's IdleMonitor on the session bus, or the X
// server's IDLETIME counter. Each source honours what the session uses to
// keep the screen on (idle inhibitors, XResetScreenSaver, the session's
// inhibition), because the server it asks does. A source reports idleness
// once each time the session crosses the idle time, so a session that stays
// idle is reported once; the watcher sleeps in poll() on the source's fd.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::host {

enum class IdleChange {
    None,   // nothing that matters came
    Idle,   // the session has just been idle for the idle time
    Active, // input came after Idle (where the source says so)
    Lost,   // the connection to the server went; the source is dead
};

class IdleSource {
public:
    virtual ~IdleSource() = default;
    // The name of the protocol or interface it watches, as the messages give it.
    virtual const char* Name() const = 0;
    // The session it watches, as a name that identifies it on this machine
    // ("wayland-0", "x11-:1", the bus's address): one watcher per session.
    virtual std::string Session() const = 0;
    // The fd to poll for reading; Take after it is readable, and before every
    // poll (a source may hold what it has read already).
    virtual int Fd() const = 0;
    // Reads what came without blocking and says what it means.
    virtual IdleChange Take() = 0;
    // Sends what the source has queued; false when the connection broke.
    virtual bool Flush() = 0;
};

// The kinds of source, in the order they are tried.
enum class IdleSourceKind { Wayland, MutterIdleMonitor, X11IdleTime };

// What the environment offers a watcher: the sources worth trying, in order.
// WAYLAND_DISPLAY for Wayland's protocols, a session bus
// (DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus) for GNOME's monitor, DISPLAY for the X server.
struct IdleEnvironment {
    const char* waylandDisplay = nullptr;
    const char* display = nullptr;
    const char* busAddress = nullptr;
};
std::vector<IdleSourceKind> IdleSourceOrder(const IdleEnvironment& environment);

// Of the two Wayland protocols the compositor offers, the one to use:
// ext-idle-notify-v1 before org_kde_kwin_idle; null for neither.
const char* ChooseWaylandIdle(bool extIdleNotify, bool kdeIdle);

// The idle sources, each opened for an idle time of idleMs; null when the
// session has none of them, with why each one tried failed in `tried`.
std::unique_ptr<IdleSource> OpenWaylandIdle(std::uint32_t idleMs, std::string& why);
std::unique_ptr<IdleSource> OpenMutterIdleMonitor(const char* busAddress, std::uint32_t idleMs, std::string& why);
std::unique_ptr<IdleSource> OpenX11IdleTime(std::uint32_t idleMs, std::string& why);

// The first source the environment offers that opens; null when none does,
// with one line in `tried` naming what was tried and why each failed.
std::unique_ptr<IdleSource> OpenIdleSource(std::uint32_t idleMs, std::string& tried);

} // namespace platform::host
