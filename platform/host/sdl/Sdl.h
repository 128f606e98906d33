// SPDX-License-Identifier: MIT

// The SDL backend as the rest of host/ sees it: SDL's windows, presenting
// through them, and SDL's events.
#pragma once

#include "platform/host/HostWindow.h"

#include <vector>

namespace platform::host {

// A hidden host window of SDL windows (Windows.cpp); null on failure, with
// WindowFailureText saying why where the display is the cause.
HostWindow* CreateSdlHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options);

// Whether the displays SDL reports cover the whole of a rectangle: the sum
// of their parts of it is its area (displays do not overlap).
bool DisplaysCover(const RECT& rect);

// The output's texture at the size of its area, made anew (and the output
// marked stale) when that changed; true at once for an output without a
// renderer (Present.cpp).
bool EnsureTexture(Output& output);
// Shows `rects` (output coordinates) of a host window's memory of its own
// through an output's renderer or SDL's window surface.
void PresentSdlOutput(HostWindow* window, Output& output, std::vector<SDL_Rect>& rects);

// Shows or hides SDL's cursor as SetCursorVisible last asked (Input.cpp).
void ApplySdlCursor();

// Reports one SDL event to `sink` (Events.cpp).
void TranslateEvent(const SDL_Event& event, EventSink& sink);

} // namespace platform::host
