// SPDX-License-Identifier: MIT

// SDL's video subsystem: start-up with the drivers the environment names,
// the backend for the driver that started (the one place that asks SDL for
// its driver's name), and the displays.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"
#include "platform/host/wayland/Wayland.h"
#include "platform/host/x11/X11.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::host {
namespace {

int videoState = 0; // 0 not tried, 1 running, -1 unavailable
std::string videoError;
const Backend* backend = &HeadlessBackend;
std::string driverName;
bool needsX11Windows = false;
void (*stallHandler)(const char* reason) = nullptr;
std::string stalledServer;

const char* Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// A lock screen's plugin host hands over one connected socket and names no
// display server: its background is drawn on that one connection.
bool OnlyWaylandSocket()
{
    return !needsX11Windows && Named("WAYLAND_SOCKET") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY");
}

// Wayland first where it is named, for windows of our own: beside it DISPLAY
// names Xwayland, where a full-screen window is no more than another
// compositor's client window. Windows named by id are X11's alone.
std::vector<const char*> DriversNamedByEnvironment()
{
    std::vector<const char*> drivers;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool hasWayland = !needsX11Windows && wayland && *wayland;
    if (hasWayland)
        drivers.push_back("wayland");
    if (display && *display)
        drivers.push_back("x11");
    return drivers;
}

// A variable that names a server, with its value kept to one short line.
std::string VariableText(const char* variable)
{
    const char* value = std::getenv(variable);
    std::string name = value ? value : "";
    if (name.size() > 200)
        name = name.substr(0, 200) + "...";
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    return std::string(variable) + "=" + name;
}

// The variable that names a driver's server.
std::string ServerName(const char* driver)
{
    return VariableText(std::strcmp(driver, "wayland") == 0 ? "WAYLAND_DISPLAY" : "DISPLAY");
}

// The process's stderr while SDL starts, whose libraries print lines of their
// own there (libdecor: "No plugins found, falling back on no decorations"):
// they go to memory that is thrown away. SDL's own reason for a failure comes
// through SDL_GetError.
std::atomic<int> heldStderr{-1};
void OnStartupExpired();

void HoldStderr()
{
    const int sink = memfd_create("stderr", MFD_CLOEXEC);
    if (sink < 0)
        return;
    std::fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && dup2(sink, STDERR_FILENO) >= 0)
        heldStderr.store(saved);
    else if (saved >= 0)
        close(saved);
    close(sink);
}

// Also on the watcher thread, before it reports a stall.
void ReleaseStderr()
{
    const int saved = heldStderr.exchange(-1);
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

// SDL's start-up of the driver it was told, on a deadline, with stderr held.
int startupBound = StartupTimeout; // what OnStartupExpired reports

// The start-up's next step against a server, on a deadline of `milliseconds`.
void ArmStartupBound(int milliseconds)
{
    startupBound = milliseconds;
    ArmStartupDeadline(milliseconds, OnStartupExpired);
}

bool StartSdlVideo()
{
    ArmStartupBound(SdlStartupTimeout);
    HoldStderr();
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ReleaseStderr();
    DisarmStartupDeadline();
    return started;
}

// On the watcher thread, while SDL's start-up waits on a server that does
// not answer.
void OnStartupExpired()
{
    ReleaseStderr();
    const std::string reason = stalledServer + ": no answer within " + std::to_string(startupBound / 1000) + " s";
    if (stallHandler)
        stallHandler(reason.c_str());
}

void AddReason(const std::string& reason)
{
    if (!videoError.empty())
        videoError += "; ";
    videoError += reason;
}

// Why a driver did not start, in SDL's words ("x11 not available"), with the
// system's reason that x11/ finds for X11; `answers` tells whether the X
// server answered a connection of its own.
std::string FailureReason(const char* driver, bool& answers)
{
    std::string reason = SDL_GetError();
    answers = false;
    if (std::strcmp(driver, "x11") == 0) {
        std::string why;
        answers = X11ServerAnswers(why);
        if (answers)
            reason += " (the X server answers)";
        else if (!why.empty())
            reason += " (" + why + ")";
    }
    return reason;
}

// Attempts at one driver while its server answers our own connection: a
// connection SDL makes can fail on a machine too busy to let the server
// accept it, and SDL gives up on the first.
constexpr int AttemptsWhileAnswering = 3;

} // namespace

bool EnsureVideo()
{
    if (videoState != 0)
        return videoState > 0;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    InstallLenientX11Errors();
    ChooseX11Screen();
    QuietWaylandLog();
    videoError.clear();
    bool started = false;
    bool onSocket = false;
    if (!std::getenv("SDL_VIDEODRIVER") && OnlyWaylandSocket()) {
        // Our own connection on the socket, with the first questions to its
        // server on a deadline; then SDL on its dummy driver, which connects
        // to nothing.
        stalledServer = VariableText("WAYLAND_SOCKET");
        std::string why;
        ArmStartupBound(StartupTimeout);
        const bool connected = ConnectWaylandBackground(why);
        DisarmStartupDeadline();
        if (connected) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            started = StartSdlVideo();
            why = SDL_GetError();
        }
        if (!started)
            videoError = why;
        onSocket = true;
    } else if (std::getenv("SDL_VIDEODRIVER")) {
        // The user's choice of driver, the dummy one included, is SDL's to read.
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        stalledServer = std::strcmp(chosen, "wayland") == 0 || std::strcmp(chosen, "x11") == 0
                            ? ServerName(chosen)
                            : std::string("SDL_VIDEODRIVER=") + chosen;
        started = StartSdlVideo();
        if (!started)
            videoError = SDL_GetError();
    } else {
        // Only the display servers the environment names: SDL would otherwise go
        // on to Wayland's default socket and at last to drawing off screen, where
        // nobody sees the windows and nothing ends them.
        for (const char* driver : DriversNamedByEnvironment()) {
            // Our own bounded question first: SDL's first roundtrip waits
            // without a limit, and SDL names no reason.
            if (std::strcmp(driver, "wayland") == 0) {
                std::string why;
                const WaylandAnswer answer = AskWaylandServer(StartupTimeout, why);
                if (answer != WaylandAnswer::Answers) {
                    AddReason("wayland: " + why);
                    // A server that is there but stalls is not passed over.
                    if (answer == WaylandAnswer::Stalled)
                        break;
                    continue;
                }
            }
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            bool answers = true;
            stalledServer = ServerName(driver);
            // The X server's own answer to a connection of ours, bounded: SDL's
            // start-up (and the D-Bus it starts) would wait for it without one.
            if (std::strcmp(driver, "x11") == 0) {
                std::string why;
                ArmStartupBound(StartupTimeout);
                X11ServerAnswers(why);
                DisarmStartupDeadline();
            }
            for (int attempt = 0; !started && answers && attempt < AttemptsWhileAnswering; ++attempt) {
                started = StartSdlVideo();
                if (!started)
                    AddReason(FailureReason(driver, answers));
            }
            if (started) {
                videoError.clear();
                break;
            }
        }
        if (!started && videoError.empty())
            videoError = needsX11Windows ? "DISPLAY is not set, and the window is an X11 window"
                                         : "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    if (!started) {
        videoState = -1;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    driverName = driver ? driver : "";
    videoState = 1;
    if (onSocket)
        backend = &WaylandBackgroundBackend;
    else if (driverName == "x11")
        backend = &X11Backend;
    else if (driverName == "wayland")
        backend = &WaylandBackend;
    else if (driverName == "dummy" || driverName == "offscreen" || driverName.empty())
        backend = &HeadlessBackend;
    else
        backend = &SdlBackend;
    if (backend->started)
        backend->started();
    ApplySdlCursor();
    return true;
}

const std::string& VideoError() { return videoError; }

void SetNeedsX11Windows(bool needs) { needsX11Windows = needs; }
void OnStartupStall(void (*handler)(const char* reason)) { stallHandler = handler; }

bool VideoReady() { return videoState > 0; }

const Backend& TheBackend() { return *backend; }
const std::string& VideoDriverName() { return driverName; }

bool VideoIsHeadless() { return !TheBackend().sharedDisplay; }
bool HostsForeignWindows() { return TheBackend().foreignWindows; }

std::string DisplayName()
{
    const Backend& current = TheBackend();
    return VideoReady() && current.sharedDisplay && current.displayName ? current.displayName() : std::string();
}

void ScreenSize(int& width, int& height)
{
    width = 1024;
    height = 768;
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
}

int DisplayCount()
{
    const int count = EnsureVideo() ? SDL_GetNumVideoDisplays() : 0;
    return count > 0 ? count : 1;
}

RECT DisplayBounds(int index)
{
    SDL_Rect bounds{};
    if (EnsureVideo() && SDL_GetDisplayBounds(index, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        return RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    int width = 0, height = 0;
    ScreenSize(width, height);
    return RECT{0, 0, width, height};
}

RECT VirtualScreenBounds()
{
    RECT all = DisplayBounds(0);
    for (int i = 1; i < DisplayCount(); ++i) {
        const RECT one = DisplayBounds(i);
        UnionRect(&all, &all, &one);
    }
    // On X11 the X screen holds every display, and may reach beyond the ones
    // SDL reports (Xinerama heads behind one RandR output), whose bounds SDL
    // also keeps from before the screen last changed its size: full screen
    // covers the X screen.
    RECT screen{};
    if (TheBackend().screenBounds && TheBackend().screenBounds(screen))
        return screen;
    return all;
}

DWORD Ticks() { return static_cast<DWORD>(SDL_GetTicks64()); }

void Shutdown() { SDL_Quit(); }

} // namespace platform::host
