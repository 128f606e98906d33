// The display: SDL's video subsystem, the screen's size, and foreign X11
// windows (the preview parent, XScreenSaver's window), reached through Xlib.
#pragma once

#include "platform/win32.h"

#include <SDL.h>

namespace platform {

// Whether SDL's video is up, and whether it runs on X11 (so foreign X11
// windows can be drawn into with SDL_CreateWindowFrom).
bool VideoReady();
bool VideoIsX11();

// Makes the next EnsureVideo prefer the X11 driver (a foreign parent needs it),
// unless the user chose a driver.
void PreferX11Video();

// The screen's size in pixels.
void ScreenSize(int& width, int& height);

// The X11 id behind a handle that is not one of our records, 0 when it cannot be one.
unsigned long ForeignWindowId(HWND window);

// Whether an X11 window of that id exists on the display (a bad id never
// terminates the process), and its size and place on the screen.
bool ForeignWindowExists(unsigned long xid);
bool ForeignWindowGeometry(unsigned long xid, RECT& client, RECT& screen);

// Marks an SDL window of ours with its window class, finds such a window of
// another process by class, and brings a foreign window to the front.
void TagWindowClass(SDL_Window* window, const char* className);
unsigned long FindForeignWindowByClass(const char* className);
bool RaiseForeignWindow(unsigned long xid);

// Applies the cursor's show counter to SDL (after video starts).
void ApplyCursorVisibility();

} // namespace platform
