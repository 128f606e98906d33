// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The Linux program's command line: the Windows lines ("/s", "/c", "/p ID",
// "/l ID", "/a", nothing) and XScreenSaver's display-mode options around them.
//
// XScreenSaver starts a display mode as `ruvelin --root` (drawing into the
// window named by XSCREENSAVER_WINDOW, or the root window) and a preview as
// `ruvelin --window-id ID`, with options of one or two dashes, their values
// after a blank or '='. The program's own options are `--count N`,
// `--zoom N` and the watcher's mode `--when-idle MINUTES`; the options
// every display mode is given (--fps, --visual V, --delay N, -geometry G, ...)
// are taken and have no effect. Reading argv is free of side effects, so the
// entry decides what each outcome does.
#pragma once

#include "scrnsave/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

enum class Launch {
    WindowsLine, // `line`, which the library reads as `mode`
    Root,        // --root: XScreenSaver's window, else the root window
    WindowId,    // --window-id: `windowId` (nothing when `windowText` is no id)
    WhenIdle,    // --when-idle: the idle watcher, with `idleMs`
    Help,        // --help: print the usage, end with 0
    Version,     // --version: print the version, end with 0
    Bad,         // `error` says what is wrong; end with the bad-command-line code
};

struct Arguments {
    Launch launch = Launch::WindowsLine;
    std::string line;                           // the Windows-line arguments, joined by blanks
    SaverMode mode = SaverMode::ConfigureAlone; // and its window handle, 0 when none
    std::uintptr_t handle = 0;
    std::optional<unsigned long> windowId; // --window-id's value, when it reads as an id
    std::string windowText;                // --window-id's value as given
    std::optional<std::int32_t> count;     // --count's value as read, before the 1..64 check
    std::optional<std::int32_t> zoom;      // --zoom's value: 1..8, 0 for automatic
    std::optional<std::string> display;    // --display's value
    std::optional<std::uint32_t> idleMs;   // --when-idle's value in milliseconds
    std::string error;                     // for Bad: one line, without the program's name
};

Arguments ParseArguments(int argc, const char* const* argv);

// An X11 window id in hex (0x...) or decimal, blanks around it allowed; nothing
// for anything else or more than 32 bits.
std::optional<unsigned long> ReadWindowId(const char* text);

// Reads --count's value: blanks, a sign and decimal digits up to the first
// other character; 0 when there are none. Values past the 32-bit range come
// out as the nearest end of it, so they stay out of range (the profile's
// reader wraps them instead, and also takes 0x and other prefixes).
std::int32_t ReadCount(const char* text);

// Reads --when-idle's value, a number of minutes in decimal ("10", "0.05",
// ".5"; blanks around it allowed), as milliseconds, rounded to the nearest
// and at least 1: nothing for anything else, for 0, and for more than
// MaxIdleMinutes (the idle protocols count milliseconds in 32 bits).
inline constexpr std::uint32_t MaxIdleMinutes = 71582;
std::optional<std::uint32_t> ReadMinutes(const char* text);

// Reads --zoom's value: 1 to 8, or 0 for "0" and "auto", blanks
// around it allowed; nothing for anything else.
std::optional<std::int32_t> ReadZoom(const char* text);

// Whether a display-mode run has somewhere to show: DISPLAY or WAYLAND_DISPLAY
// set and not empty, or SDL's dummy driver asked for by name.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver);

// Whether the mode opens windows (everything but A and a bad line).
bool ModeNeedsDisplay(Launch launch, SaverMode mode);

// The text with control characters shown as '?', so that a message naming
// it stays one line, and cut after PrintableLimit characters (UTF-8 sequences
// kept whole) with "…", so that a huge argument does not flood the terminal.
inline constexpr std::size_t PrintableLimit = 200;
std::string Printable(const std::string& text);

// Everything --help prints, and the one-line reminder after an error.
std::string UsageText();
std::string UsageLine();
