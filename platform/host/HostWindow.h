// SPDX-License-Identifier: MIT

// What the files of host/ and its backends share: the record behind a
// HostWindow, the registry of host windows, and the pixel memory of our own.
// Nothing outside host/ includes this header.
#pragma once

#include "platform/host/Host.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace platform::host {

struct WaylandBuffers;
struct WaylandToplevel;

// One window showing part of a host window's pixels: the whole of them, or,
// for a full-screen window spanning several displays, one display's part.
// An SDL window (`sdl`), its pixels shown through SDL's window surface, a
// renderer and its texture, or wl_shm buffers of our own (`wayland`); or a
// Wayland toplevel of our own (`toplevel`, without an SDL window).
struct Output {
    SDL_Window* sdl = nullptr;
    WaylandBuffers* wayland = nullptr;   // the SDL window's pixels through wl_shm buffers of our own
    WaylandToplevel* toplevel = nullptr; // a full-screen toplevel of our own
    SDL_Rect area{};                     // the part of the pixels it shows
    SDL_Renderer* renderer = nullptr;    // with `texture`, when the pixels reach it through a renderer
    SDL_Texture* texture = nullptr;
    bool stale = true;   // the whole area still has to be sent
    bool unsent = false; // our buffers were both with the compositor at the last present
    SDL_Rect display{};  // the bounds of the display it shows on, when full screen
};

struct HostWindow {
    SDL_Window* sdl = nullptr; // the first output's window
    bool foreign = false;      // drawn into a foreign X11 window
    bool spanning = false;     // full screen over several displays: the size is fixed
    bool grabbing = false;     // override-redirect over the X screen: takes focus and input itself
    bool fullScreen = false;   // made to cover the screen
    std::string title;
    // Black windows over the X display's other screens while a full-screen
    // window shows (CoverOtherX11Screens).
    std::vector<unsigned long> screenCovers;
    std::vector<Output> outputs;
    // The pixels drawn into: null while SDL's own window surface of `sdl` is
    // drawn into and shown directly; otherwise memory of our own, shown
    // through every output.
    SDL_Surface* buffer = nullptr;
    std::vector<SDL_Rect> pending; // drawn, not yet shown
    SurfaceUpdates updates;
};

// The pixel format of the memory the layer draws into where it owns it: a
// format every SDL renderer takes without conversion.
constexpr Uint32 OwnPixelFormat = SDL_PIXELFORMAT_RGB888;

// Every host window, the foreign ones included.
const std::vector<HostWindow*>& HostWindows();
// Adds a made window to them (and its SDL windows' data), and returns it.
HostWindow* Register(HostWindow* window);

// The host window behind an SDL window id, null when it is not one of ours;
// `origin` (when given) receives where that SDL window's pixels lie in the
// host window's.
HostWindow* HostWindowFromId(Uint32 windowId, SDL_Point* origin = nullptr);

// The text WindowFailure returns.
std::string& WindowFailureText();

// The surface the host window's pixels live in, null when there is none.
SDL_Surface* DrawingSurface(HostWindow* window);

// Black memory of our own of that size and format, null when it cannot be had.
SDL_Surface* MakeBuffer(int width, int height, Uint32 format);

// Frees what an output holds and empties it.
void FreeOutput(Output& output);

SDL_Rect ToSdl(const RECT& rect);

// The displays a rectangle covers part of, in SDL's order.
std::vector<int> DisplaysUnder(const RECT& rect);

// The eventfd that a termination request writes, -1 before
// InstallTerminationHandlers (Termination.cpp).
int TerminationWakeFd();

// Reports a display that went away (its name, as DISPLAY=... or
// WAYLAND_DISPLAY=...) to the sink given to ReportDisplayLossTo,
// and ends the process with exit code 1.
[[noreturn]] void DisplayLost(const std::string& display);

} // namespace platform::host
