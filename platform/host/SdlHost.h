// SPDX-License-Identifier: MIT

// What the files of host/ share among themselves: the record behind a
// HostWindow and the SDL set-up. Nothing outside host/ includes this header.
#pragma once

#include "Host.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace platform::host {

// One SDL window showing part of a host window's pixels: the whole of them,
// or, for a full-screen window spanning several displays, one display's part.
struct WaylandOutput;

struct Output {
    SDL_Window* sdl = nullptr;
    WaylandOutput* wayland = nullptr; // when the pixels reach it through wl_shm buffers of our own
    SDL_Rect area{};                  // the part of the pixels it shows
    SDL_Renderer* renderer = nullptr; // with `texture`, when the pixels reach it through a renderer
    SDL_Texture* texture = nullptr;
    bool stale = true;  // the whole area still has to be sent
    SDL_Rect display{}; // the bounds of the display it shows on, when full screen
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

// The host window behind an SDL window id, null when it is not one of ours;
// `origin` (when given) receives where that SDL window's pixels lie in the
// host window's.
HostWindow* HostWindowFromId(Uint32 windowId, SDL_Point* origin = nullptr);

// The surface the host window's pixels live in, null when there is none.
SDL_Surface* DrawingSurface(HostWindow* window);

// wl_shm buffers of our own for an SDL window on Wayland, null when they
// cannot be had. PresentWayland shows `rects` (output coordinates) of the
// output's `area` of `pixels` (XRGB8888), or all of it when `whole`; false
// when nothing could be shown yet.
WaylandOutput* AttachWaylandBuffers(SDL_Window* window);
void DetachWaylandBuffers(WaylandOutput* output);
bool PresentWayland(WaylandOutput* output, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects, int count,
                    bool whole);

// Full-screen toplevels of our own on Wayland, on a connection of our own
// (Wayland.cpp says why).
// A hidden toplevel for the display of bounds `display` (SDL's index
// `index`), showing the host window's pixels from `origin`; null when the
// compositor offers no xdg-shell. Shown and hidden by MapWaylandToplevel,
// presented as any output; WaylandToplevelMapped says whether a buffer may
// be attached.
WaylandOutput* CreateWaylandToplevel(HostWindow* host, const SDL_Rect& display, int index, SDL_Point origin);
void MapWaylandToplevel(WaylandOutput* output, bool show);
// Takes in what the compositor has announced, new outputs included.
void SyncWaylandToplevels();
bool WaylandToplevelMapped(const WaylandOutput* output);
// Sends the host window's title again.
void ShowWaylandToplevelTitle(WaylandOutput* output);
void SetWaylandToplevelCursor(bool visible);
// While toplevels of our own exist: waits up to `milliseconds` for their
// connection and returns true; false (without waiting) otherwise.
bool WaitForWaylandToplevels(int milliseconds);
// Reports their input, focus and close requests to `sink`.
void PumpWaylandToplevels(EventSink& sink);
bool WaylandToplevelHoldsFocus();

// Whether a window manager runs on the X11 display (one that announces
// itself through _NET_SUPPORTING_WM_CHECK).
bool WindowManagerRunning();

// Whether the window manager offers EWMH full screen (_NET_WM_STATE_FULLSCREEN
// among its _NET_SUPPORTED); false without one.
bool EwmhFullScreenOffered();

// The X screen's own area (its root window's), which may reach beyond every
// display SDL reports; false off X11.
bool X11ScreenBounds(RECT& bounds);

// Whether the X screen changed its size since the last call (false on the
// first, which starts watching it, and off X11). Reports the pointer and keys
// on the covers of other screens to `sink` as the covered window's.
bool X11ScreenChanged(EventSink& sink);

// An X display may have several screens (:0.0, :0.1), and SDL makes windows
// on the default one only. While a full-screen window shows, each other
// screen gets a black override-redirect window of its own, without a
// cursor, whose pointer and key events count as the full-screen window's.
void CoverOtherX11Screens(HostWindow* window, bool show);

// Every host window, the foreign ones included.
const std::vector<HostWindow*>& HostWindows();

// The title of the X11 window behind a host window in both of its
// properties: _NET_WM_NAME as UTF8_STRING, WM_NAME as Latin-1 STRING or
// COMPOUND_TEXT.
void SetX11Title(HostWindow* window, const char* title);

// Focus and keyboard and pointer grabs for an override-redirect window, and
// their end.
void TakeX11Input(HostWindow* window);
void ReleaseX11Input(HostWindow* window);

// Reports a display that went away (its name, as DISPLAY=... or
// WAYLAND_DISPLAY=...) to the sink given to ReportDisplayLossTo,
// and ends the process with exit code 1.
[[noreturn]] void DisplayLost(const std::string& display);

// Called before SDL's video starts: errors on SDL's own connections that come
// from foreign windows going away stop ending the process. Before, because SDL
// keeps the handler it finds and puts it back when video ends, before it closes
// its connections (whose last errors then arrive).
void InstallLenientX11Errors();

// Asks the X server to tell SDL's connection when the foreign window behind a
// host window changes size, so that SDL's window and its surface follow it.
void FollowForeignWindowSize(HostWindow* window);

// Reports one SDL event to `sink`.
void TranslateEvent(const SDL_Event& event, EventSink& sink);

} // namespace platform::host
