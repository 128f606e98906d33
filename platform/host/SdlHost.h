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

// Called once SDL's video is up on X11: errors on SDL's own connection that
// come from foreign windows going away stop ending the process.
void InstallLenientX11Errors();

// Turns one SDL event into window messages.
void TranslateEvent(const SDL_Event& event);

} // namespace platform::host
