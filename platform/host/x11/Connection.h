// SPDX-License-Identifier: MIT

// What the files of the X11 backend share: our own connection for questions
// about foreign windows, so that they never disturb SDL's, and SDL's own
// connection behind a host window.
#pragma once

#include "platform/host/HostWindow.h"

#include <X11/Xlib.h>

#include <functional>

namespace platform::host {

// Our own connection, opened on first use; null without an X display.
Display* QueryDisplay();

// Runs an Xlib request on the query connection with errors caught: false when
// the request failed or raised an error.
bool QuietRequest(const std::function<bool(Display*)>& request);

// SDL's connection and the X11 window behind a host window; false off X11.
bool X11WindowOf(const HostWindow* window, Display*& display, ::Window& x11Window);

} // namespace platform::host
