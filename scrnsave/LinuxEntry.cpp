// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The process entry of the real program on Linux, which the layer's main
// calls: reads argv, says on stderr what is wrong with a command line that
// cannot run, tells the saver what the command line asks for this run, and
// otherwise builds the Windows command line for the library's WinMain.
//
// XScreenSaver runs a display mode as `name --root` with XSCREENSAVER_WINDOW
// in the environment, and a preview as `name --window-id ID` (one or two
// dashes, the id in hex 0x... or decimal); both become the preview mode
// "/p <decimal id>" inside that window. `--count N` sets the number of stars
// for a run or preview without touching the profile, `--zoom N` the size of
// a star pixel on the screen. `--when-idle MINUTES` runs the idle watcher
// (WhenIdle.cpp) instead of a mode.

#include "platform/Program.h"
#include "platform/win32.h"
#include "ruvelin_version.h"
#include "saver/StarCount.h"
#include "scrnsave/Arguments.h"
#include "scrnsave/WhenIdle.h"
#include "scrnsave/Zoom.h"
#include "settings/WriteStarCount.h"
#include "sprite/SheetReport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The library's exit code for a command line it cannot run (-1).
constexpr int BadCommandLine = -1;

void Say(const std::string& text) { std::fprintf(stderr, "ruvelin: %s\n", text.c_str()); }

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Whether the run draws into an X11 window named by id, which only X11
// serves.
bool NeedsX11Windows(const Arguments& arguments)
{
    return arguments.launch == Launch::Root || arguments.launch == Launch::WindowId ||
           (arguments.launch == Launch::WindowsLine && arguments.mode == SaverMode::Preview);
}

// The display servers the environment names, as the video start tries them:
// Wayland first for windows of our own, X11 alone for X11 windows.
std::string DisplayNames(bool x11Only)
{
    if (const char* driver = Environment("SDL_VIDEODRIVER"))
        return std::string("SDL_VIDEODRIVER=") + driver;
    if (x11Only)
        return std::string("DISPLAY=") + (Environment("DISPLAY") ? Printable(Environment("DISPLAY")) : "");
    std::string names;
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* value = Environment(name))
            names += (names.empty() ? "" : " or ") + std::string(name) + "=" + Printable(value);
    }
    if (names.empty() && Environment("WAYLAND_SOCKET"))
        names = std::string("WAYLAND_SOCKET=") + Printable(Environment("WAYLAND_SOCKET"));
    return names;
}

} // namespace

int ProgramMain(int argc, char** argv)
{
    const Arguments arguments = ParseArguments(argc, argv);
    switch (arguments.launch) {
    case Launch::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case Launch::Version:
        std::printf("ruvelin %s\n", RUVELIN_VERSION);
        return 0;
    case Launch::Bad:
        Say(arguments.error + "; " + UsageLine());
        return BadCommandLine;
    default:
        break;
    }

    if (arguments.display)
        setenv("DISPLAY", arguments.display->c_str(), 1);
    // The watcher opens no display of ours: it only asks the session's idle
    // source, and its saver is a process of its own.
    if (arguments.launch == Launch::WhenIdle) {
        std::vector<std::string> saverArguments;
        if (arguments.zoom)
            saverArguments = {"--zoom", std::to_string(*arguments.zoom)};
        return RunWhenIdle(*arguments.idleMs, saverArguments);
    }
    // Without a display server SDL would fall back to drawing off screen, and
    // the saver would run unseen for ever. A run full screen given only
    // WAYLAND_SOCKET (a lock screen's plugin host) draws the background there.
    const bool onWaylandSocket =
        arguments.launch == Launch::WindowsLine && arguments.mode == SaverMode::Run && Environment("WAYLAND_SOCKET");
    if (ModeNeedsDisplay(arguments.launch, arguments.mode) && !onWaylandSocket &&
        !DisplayAvailable(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), Environment("SDL_VIDEODRIVER"))) {
        Say("no display: set DISPLAY or WAYLAND_DISPLAY");
        return BadCommandLine;
    }
    platform::OnDisplayLost([](const char* display) { Say(std::string("the display went away: ") + display); });
    platform::OnDisplayStalled([](const char* reason) { Say(std::string("no display: ") + reason); });
    const bool x11Only = NeedsX11Windows(arguments);
    platform::NeedX11Windows(x11Only);
    if (x11Only && !Environment("DISPLAY") && !Environment("SDL_VIDEODRIVER")) {
        Say("no display: DISPLAY is not set: the window to draw into is an X11 window");
        return BadCommandLine;
    }
    // Started here, before any window is looked for, so that a display that
    // cannot be opened is said the same way in every mode.
    // Named before the display opens, which takes WAYLAND_SOCKET out of the
    // environment.
    const std::string displayNames = DisplayNames(x11Only);
    if (ModeNeedsDisplay(arguments.launch, arguments.mode) && !platform::OpenDisplay()) {
        Say("no display: cannot open " + displayNames + ": " + platform::DisplayError());
        return BadCommandLine;
    }

    // The window a preview goes into, and how the command line named it.
    std::optional<unsigned long> previewWindow;
    std::string named;
    std::string line = arguments.line;
    bool preview = false;
    switch (arguments.launch) {
    case Launch::Root:
        preview = true;
        if (const char* given = std::getenv("XSCREENSAVER_WINDOW")) {
            previewWindow = ReadWindowId(given);
            named = std::string("XSCREENSAVER_WINDOW=") + given;
        } else {
            if (unsigned long root = platform::DisplayRootWindow())
                previewWindow = root;
            named = "--root (the root window)";
        }
        break;
    case Launch::WindowId:
        preview = true;
        previewWindow = arguments.windowId;
        named = "--window-id " + arguments.windowText;
        break;
    default:
        if (arguments.mode == SaverMode::Preview) {
            preview = true;
            previewWindow = static_cast<unsigned long>(arguments.handle);
            named = arguments.line;
        } else if (arguments.mode == SaverMode::ChangePassword) {
            Say(Printable(arguments.line) + ": there is no screen saver password to change on this system");
        }
        break;
    }
    if (preview) {
        // These windows are X11's: on another display server no id names one.
        std::string reason;
        if (platform::X11DisplayMissing(reason)) {
            const char* display = Environment("DISPLAY");
            Say(Printable(named) + ": no X11 display: " +
                (display ? "cannot open DISPLAY=" + Printable(display) + (reason.empty() ? "" : ": " + reason)
                         : std::string("DISPLAY is not set")));
            return BadCommandLine;
        }
        if (!previewWindow || !IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*previewWindow)))) {
            Say(Printable(named) + (previewWindow ? ": not a window" : ": not a window id"));
            return BadCommandLine;
        }
        line = "/p " + std::to_string(*previewWindow);
    }
    SheetReportSink = [](const char* message) { std::fprintf(stderr, "%s\n", message); };
    platform::OnProfileUnreadable([](const char* path, const char* reason) {
        std::fprintf(stderr, "ruvelin: %s: %s; the default star count is used\n", path, reason);
    });
    StarCountNotStoredSink = [] {
        const std::string path = platform::LastProfileWriteFailurePath();
        const std::string reason = platform::LastProfileWriteFailureReason();
        std::fprintf(stderr, "ruvelin: %s: %s; the star count is not stored\n",
                     path.empty() ? StarCountFile : path.c_str(),
                     reason.empty() ? "cannot be written" : reason.c_str());
    };
    // The dialog always shows and stores the profile's count.
    if (arguments.count && (preview || arguments.mode == SaverMode::Run))
        StarCountForRun = *arguments.count;
    if (arguments.zoom && *arguments.zoom > 0)
        ZoomForRun = *arguments.zoom;

    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, buffer.data(), SW_SHOWNORMAL);
    const std::string windowFailure = platform::LastWindowFailure();
    if (result == BadCommandLine && !windowFailure.empty()) {
        const std::string display = platform::DisplayName();
        Say((display.empty() ? std::string() : display + ": ") + windowFailure);
    }
    return result;
}
