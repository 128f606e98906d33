// SPDX-License-Identifier: MIT

// What a program built on the layer supplies, and what its entry may ask of
// the layer beyond the Win32 API (Program.cpp). The layer's main
// (host/Main.cpp) closes the program's windows on SIGTERM and SIGINT, hands
// argv to ProgramMain and ends the display afterwards.
#pragma once

#include <cstddef>
#include <string>

// Supplied by the program ------------------------------------------------------

// The program's name, given once: its profiles live in $XDG_CONFIG_HOME/<name>
// (or ~/.config/<name>), and its processes find each other's windows through
// sockets and window properties named after it.
extern const char ProgramName[];

// The program's resource image (a .res file), or null with *size 0 for a
// program without resources.
const unsigned char* ProgramResourceImage(std::size_t* size);

// The program's entry: argv as main received it; the result is the exit status.
int ProgramMain(int argc, char** argv);

// Supplied by the layer --------------------------------------------------------

namespace platform {

// Starts the display (once); false when no display server starts, with the
// reason in DisplayError ("x11: ...", one driver after the other).
bool OpenDisplay();
std::string DisplayError();
// Told before OpenDisplay: whether the run draws into X11 windows named by id
// (a preview inside another's window), which only X11 serves; otherwise
// WAYLAND_DISPLAY, where set, is used before DISPLAY.
void NeedX11Windows(bool needs);
// Called with the reason when a display server that accepted the connection
// does not answer in time (5 s); the process then ends with exit code 255.
void OnDisplayStalled(void (*handler)(const char* reason));
// The display in use as the environment names it ("DISPLAY=:1",
// "WAYLAND_DISPLAY=wayland-0"); empty for one without a name (SDL's headless
// drivers) and without video.
std::string DisplayName();
// For the modes that draw into an X11 window given by its id, once the display
// is open: true when video runs on another display server because DISPLAY's X
// server cannot be reached, with the system's reason ("" when there is none).
bool X11DisplayMissing(std::string& reason);
// The X11 root window, 0 when there is none.
unsigned long DisplayRootWindow();
// Called with the display's name when the display goes away under the
// program; the process then ends with exit code 1.
void OnDisplayLost(void (*handler)(const char* display));
// Why the last window the program asked for could not be made; empty when
// none failed.
std::string LastWindowFailure();
// Closes the program's windows as SIGTERM does (WM_DESTROY follows), when the
// message loop next runs; safe to call from the display's event callbacks.
void EndWindows();

// Called with a profile's path and the reason when a profile the program reads
// cannot be read.
void OnProfileUnreadable(void (*handler)(const char* path, const char* reason));
// The path and the reason of the last profile write that failed; empty when
// none failed.
std::string LastProfileWriteFailurePath();
std::string LastProfileWriteFailureReason();

} // namespace platform
