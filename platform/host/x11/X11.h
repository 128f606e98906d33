// SPDX-License-Identifier: MIT

// The X11 backend as the rest of host/ sees it: what SDL does not do on X11,
// through Xlib on SDL's connection or on one of our own.
#pragma once

#include "platform/host/HostWindow.h"

#include <string>

namespace platform::host {

// Whether video runs on X11 (X11Backend).
bool X11Running();

// Marks a host window with our window class (TagWindowClass).
void TagX11WindowClass(HostWindow* window, const char* className);

// Called before SDL's video starts: errors on SDL's own connections that come
// from foreign windows going away stop ending the process. Before, because SDL
// keeps the handler it finds and puts it back when video ends, before it closes
// its connections (whose last errors then arrive).
void InstallLenientX11Errors();

// After SDL's X11 driver failed to start: whether the X server of DISPLAY
// answers a connection of our own, and else the system's reason (strerror of
// the failed connect), or "" when there is none. SDL says no more than
// "x11 not available".
bool X11ServerAnswers(std::string& reason);

// Called before SDL's video starts, with InstallLenientX11Errors: where
// DISPLAY names another screen than the first (:0.1), SDL is told to make its
// windows there. SDL lists the RandR outputs of every screen, the first
// screen's first, and puts a window on the first output that holds its
// position; screens overlap in coordinates, so every window would go to the
// first screen. Without RandR it knows the default screen only.
void ChooseX11Screen();

// The screen a display name names ("host:0.1" is 1); 0 without one, and for a
// screen part that is not a number.
int ScreenNamedBy(const char* display);

// Whether a window manager runs on the X11 display: one that announces
// itself through _NET_SUPPORTING_WM_CHECK on the root, naming a window whose
// own _NET_SUPPORTING_WM_CHECK names itself (a window manager killed leaves
// the root's property behind).
bool WindowManagerRunning();

// Whether the window manager offers EWMH full screen (_NET_WM_STATE_FULLSCREEN
// among its _NET_SUPPORTED); false without one.
bool EwmhFullScreenOffered();

// The X screen's own area (its root window's), which may reach beyond every
// display SDL reports; false off X11.
bool X11ScreenBounds(RECT& bounds);

// Starts watching the X screen's size (once; nothing off X11): the size now
// is the one the changes are measured from.
void WatchX11Screen();

// Whether the X screen changed its size since it was last measured (false
// when it was not watched yet, which starts watching it, and off X11).
// Reports the pointer and keys on the covers of other screens to `sink` as
// the covered window's.
bool X11ScreenChanged(EventSink& sink);

// An X display may have several screens (:0.0, :0.1), and SDL makes windows
// on the default one only. While a full-screen window shows, each other
// screen gets a black override-redirect window of its own, without a
// cursor, whose pointer and key events count as the full-screen window's.
void CoverOtherX11Screens(HostWindow* window, bool show);

// The title of the X11 window behind a host window in both of its
// properties: _NET_WM_NAME as UTF8_STRING, WM_NAME as Latin-1 STRING or
// COMPOUND_TEXT.
void SetX11Title(HostWindow* window, const char* title);

// Focus and keyboard and pointer grabs for an override-redirect window, and
// their end, which gives the focus back to where RememberX11Focus found it
// (once). ForgetX11Focus drops what was kept for a window.
void RememberX11Focus(const HostWindow* window);
void ForgetX11Focus(const HostWindow* window);
void TakeX11Input(HostWindow* window);
void ReleaseX11Input(HostWindow* window);

// Asks the X server to tell SDL's connection when the foreign window behind a
// host window changes size, so that SDL's window and its surface follow it.
void FollowForeignWindowSize(HostWindow* window);

} // namespace platform::host
