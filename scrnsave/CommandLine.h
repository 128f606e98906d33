// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Reading the screen saver's command line, as Windows starts a saver:
// "/s", "/c[:HWND]", "/p HWND", "/l HWND", "/a HWND", or nothing at all.
#pragma once

#include <cstdint>

enum class SaverMode {
    Run,            // S: full screen
    Configure,      // C: the dialog, parented to the foreground window
    ConfigureAlone, // empty command line: the dialog without a parent
    Preview,        // P or L: a child filling the window given by handle
    ChangePassword, // A: change the password with the window given by handle
    Invalid,        // anything else
};

struct CommandLine {
    SaverMode mode = SaverMode::Invalid;
    std::uintptr_t handle = 0; // the decimal number after the letter, 0 when none
};

// Skips blanks, '-' and '/'; the first letter in either case picks the mode.
// After it, blanks and ':' are skipped and decimal digits read as the handle.
// A null pointer reads as an empty command line.
CommandLine ParseCommandLine(const char* text);
