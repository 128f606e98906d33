// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The saver as the benchmarks run it: the process set up as a new saver process
// would start (SDL's dummy driver, a private CONTROL.INI with the star count, a
// fixed seed, the saver window class), and saver windows of any size on it.
#pragma once

#include "platform/win32.h"

namespace bench {

// Sets up the process for saver windows with `stars` stars; false when it
// cannot (no profile could be written, no window class).
bool PrepareSaver(int stars);

// A fresh saver window of that size with a freshly built sprite world, the way a
// new saver process would start, painted once and not ticked yet; the window
// made before is destroyed first. Null when no window of that size could be had.
HWND OpenSaverWindow(int width, int height);

// Destroys the last window and removes the private profile.
void FinishSaver();

} // namespace bench
