// SPDX-License-Identifier: MIT

// The Wayland backend as the rest of host/ sees it: wl_shm buffers of our own
// for SDL's windows (SdlBuffers.cpp), and full-screen toplevels of our own,
// one for each output, on a connection of our own (the other files here).
//
// SDL before 2.30 loads EGL and GL (and with them a DRI driver) for every
// window it makes on Wayland, though nothing here draws with them; and each
// toplevel asks for its own output, which SDL's full-screen windows cannot:
// so full screen does without SDL's windows.
#pragma once

#include "platform/host/HostWindow.h"

#include <poll.h>

#include <memory>
#include <string>

namespace platform::host {

// Whether the compositor WAYLAND_DISPLAY names answers a connection of our
// own within `milliseconds`; `why` says why not (Probe.cpp).
enum class WaylandAnswer { Answers, Refused, Stalled };
WaylandAnswer AskWaylandServer(int milliseconds, std::string& why);
// Keeps libwayland's messages off stderr.
void QuietWaylandLog();

struct WaylandToplevel;

// Memory of our own shown through wl_shm buffers of our own on the surface
// of each of the window's SDL windows (SdlBuffers.cpp), null when they cannot
// be had; SDL keeps the surfaces' roles and their input.
std::unique_ptr<Presenter> MakeShmPresenter(HostWindow& window);

// A hidden toplevel for the display of bounds `display` (SDL's index
// `index`), showing the host window's pixels from `origin`; null when the
// compositor offers no xdg-shell. Shown and hidden by MapWaylandToplevel;
// WaylandToplevelMapped says whether a buffer may be attached.
WaylandToplevel* CreateWaylandToplevel(HostWindow* host, const SDL_Rect& display, int index, SDL_Point origin);
void DestroyWaylandToplevel(WaylandToplevel* toplevel);
void MapWaylandToplevel(WaylandToplevel* toplevel, bool show);
bool WaylandToplevelMapped(const WaylandToplevel* toplevel);
// Whether it was given its role by MapWaylandToplevel (and not hidden since),
// even when the compositor has closed it since.
bool WaylandToplevelShown(const WaylandToplevel* toplevel);
bool PresentWaylandToplevel(WaylandToplevel* toplevel, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects,
                            int count, bool whole);
// Takes in what the compositor has announced, new outputs included.
void SyncWaylandToplevels();
// Sends the host window's title again.
void ShowWaylandToplevelTitle(WaylandToplevel* toplevel);
void SetWaylandToplevelCursor(bool visible);
// The wait on their connection (Backend::prepareWait, finishWait).
int PrepareWaylandWait(pollfd* fds, int room);
void FinishWaylandWait(const pollfd* fds, int count);
// Reports their input, focus and close requests to `sink`.
void PumpWaylandToplevels(EventSink& sink);

// A full-screen host window of toplevels of our own covering `rect`, one for
// each display it covers, its presenter their wl_shm buffers (FullScreen.cpp);
// null when they cannot be had. Moved or resized, it gets new toplevels over
// the displays under its new place.
HostWindow* CreateOwnToplevels(const char* title, const RECT& rect);
// New toplevels for a full-screen window of toplevels of our own (or one
// left without any) over the displays under `rect`, at its size, shown when
// `shown`; none when they cannot be had.
void RemakeOwnToplevels(HostWindow* window, const RECT& rect, bool shown);
// Whether those of the background of a lock screen are one on each output
// under `rect`, at its place and size, and on no other.
bool OwnToplevelsFollowOutputs(const HostWindow* window, const RECT& rect);

// The background of a lock screen, given only the socket of WAYLAND_SOCKET:
// the connection of our own, made on it before video starts (false, with
// the reason in `why`, when it cannot be), and the backend of that run
// (Background.cpp).
bool ConnectWaylandBackground(std::string& why);

} // namespace platform::host
