// SPDX-License-Identifier: MIT

// The SDL backend as the rest of host/ sees it: SDL's windows, presenting
// through them, and SDL's events.
#pragma once

#include "platform/host/HostWindow.h"

#include <memory>

namespace platform::host {

// A hidden host window of SDL windows (Windows.cpp); null on failure, with
// WindowFailureText saying why where the display is the cause.
HostWindow* CreateSdlHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options);

// Whether the displays SDL reports cover the whole of a rectangle: the sum
// of their parts of it is its area (displays do not overlap).
bool DisplaysCover(const RECT& rect);

// Memory of our own shown through a renderer of each of the window's SDL
// windows, null when one cannot have a renderer of its own (Present.cpp);
// or blitted into their window surfaces.
std::unique_ptr<Presenter> MakeRendererPresenter(HostWindow& window);
std::unique_ptr<Presenter> MakeBlitPresenter();

// Shows or hides SDL's cursor as SetCursorVisible last asked (Input.cpp).
void ApplySdlCursor();

// Reports one SDL event to `sink` (Events.cpp).
void TranslateEvent(const SDL_Event& event, EventSink& sink);

} // namespace platform::host
