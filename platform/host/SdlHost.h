// What the files of host/ share among themselves: the record behind a
// HostWindow and the SDL set-up. Nothing outside host/ includes this header.
#pragma once

#include "Host.h"

#include <SDL.h>

namespace platform::host {

struct HostWindow {
    SDL_Window* sdl = nullptr;
    bool foreign = false; // drawn into a foreign X11 window
};

// The host window behind an SDL window id, null when it is not one of ours.
HostWindow* HostWindowFromId(Uint32 windowId);

// Called before SDL's video starts: errors on SDL's own connections that come
// from foreign windows going away stop ending the process. Before, because SDL
// keeps the handler it finds and puts it back when video ends, before it closes
// its connections (whose last errors then arrive).
void InstallLenientX11Errors();

// Asks the X server to tell SDL's connection when the foreign window behind a
// host window changes size, so that SDL's window and its surface follow it.
void FollowForeignWindowSize(HostWindow* window);

// Turns one SDL event into window messages.
void TranslateEvent(const SDL_Event& event);

} // namespace platform::host
