// SPDX-License-Identifier: MIT

// What differs between the display systems host/ runs on, as one table of
// entries chosen once when video starts (Video.cpp): X11 (x11/Backend.cpp),
// Wayland (wayland/Backend.cpp), the background of a lock screen on the one
// Wayland connection WAYLAND_SOCKET hands over (wayland/Background.cpp), or
// another of SDL's drivers, the headless ones of the tests and the recorder
// among them (sdl/Backend.cpp). The rest of host/ asks the table rather than
// which display it runs on; an entry left null does nothing.
#pragma once

#include "platform/host/HostWindow.h"

#include <poll.h>

#include <string>

namespace platform::host {

struct Backend {
    // Whether other processes share its display (false for SDL's dummy and
    // offscreen drivers).
    bool sharedDisplay = true;
    // Whether the windows of other processes can be drawn into
    // (AdoptForeignWindow), and our own carry the class property that
    // FindForeignWindowByClass finds (TagWindowClass).
    bool foreignWindows = false;
    // Flags for every SDL window it makes.
    Uint32 sdlWindowFlags = 0;
    // Whether SDL's windows keep their pixels in memory of our own, shown
    // through wl_shm buffers or a renderer, rather than in SDL's window
    // surface.
    bool ownMemory = false;

    // Called once when video has started.
    void (*started)() = nullptr;
    // The display's name as the environment gives it (DISPLAY=:1), for the
    // report of its loss.
    std::string (*displayName)() = nullptr;
    // A hidden host window, full-screen or ordinary; null on failure.
    HostWindow* (*createWindow)(const char* title, const RECT& rect, const HostWindowOptions& options) = nullptr;
    // Whether a full-screen window over `rect` must cover the screen itself
    // and take the input (no window manager grants full screen there).
    bool (*grabsFullScreen)(const RECT& rect) = nullptr;
    // A window of SDL's windows was given a title (when made too), was shown
    // (called after SDL shows it) or is hidden (before SDL hides it), or is
    // destroyed.
    void (*titleChanged)(HostWindow* window, const char* title) = nullptr;
    void (*windowShown)(HostWindow* window, bool show) = nullptr;
    void (*windowDestroyed)(HostWindow* window) = nullptr;
    // Marks a window with our class (TagWindowClass).
    void (*tagClass)(HostWindow* window, const char* className) = nullptr;
    // Reports what connections of its own have pending to `sink`.
    void (*pump)(EventSink& sink) = nullptr;
    // The fd of SDL's own connection behind one of SDL's windows, -1 for
    // none; `buffered` is set when the connection holds events read already
    // (by a request since SDL last took its events), which no wait on the fd
    // would announce.
    int (*sdlConnectionFd)(SDL_Window* window, bool& buffered) = nullptr;
    // Before the wait: puts the fds of connections of its own into `fds` (room
    // for `room`) and returns how many, or -1 when events are already in
    // hand and the wait must not block. After it: reads what the fds brought,
    // given those fds back with poll's results.
    int (*prepareWait)(pollfd* fds, int room) = nullptr;
    void (*finishWait)(const pollfd* fds, int count) = nullptr;
    // The screen's area where it reaches beyond SDL's displays.
    bool (*screenBounds)(RECT& bounds) = nullptr;
    // The desktop's dots per inch, 0 where it sets none.
    int (*dpi)() = nullptr;
    // Shows or hides the cursor over windows of its own connections.
    void (*setCursor)(bool visible) = nullptr;
};

extern const Backend X11Backend;
extern const Backend WaylandBackend;
extern const Backend WaylandBackgroundBackend;
extern const Backend SdlBackend;
extern const Backend HeadlessBackend;

// The backend video started with; HeadlessBackend before and without video.
const Backend& TheBackend();

// The name of SDL's driver that video started with, empty without video.
const std::string& VideoDriverName();

} // namespace platform::host
