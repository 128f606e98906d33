// SPDX-License-Identifier: MIT

// The host: everything the layer needs from the display system, behind one
// small interface. The files of host/ are the only ones that include SDL or
// Xlib headers; the rest of platform/ reaches the display through this header.
//
// - Video: SDL's video subsystem (X11, Wayland, or the dummy driver for tests),
//   the displays and their bounds, the cursor, the pointer and the keyboard.
// - Host windows: an SDL window behind each of our top-level windows (and
//   behind a child of a foreign window), with its window surface: plain
//   memory that the layer draws into, shown by rectangles in batches. A
//   full-screen window over several displays has one SDL window per display,
//   each showing its part of the one surface.
// - Foreign X11 windows (a preview parent, XScreenSaver's window), reached
//   through a connection of our own, and the property that lets FindWindowA
//   find a window of another process.
// - Events: SDL's events, turned into the layer's window messages.
// - The dialog font (fontconfig and SDL2_ttf).
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace platform {
struct Window;
}

namespace platform::host {

// ---- video and displays -----------------------------------------------------------

// Initializes SDL's video (once; later calls do nothing) with the drivers of the
// display servers that DISPLAY and WAYLAND_DISPLAY name, or the one that
// SDL_VIDEODRIVER names. False when none starts: window creation then fails,
// metrics fall back to 1024 x 768.
bool EnsureVideo();
bool VideoReady();
// Why video could not start, one driver after the other ("x11: ..."); empty
// while it has not failed.
const std::string& VideoError();
// Whether video runs on X11, so foreign X11 windows can be drawn into.
bool VideoIsX11();
// Whether video runs on a driver without a display that other processes share
// (SDL's dummy and offscreen drivers, for tests and the recorder).
bool VideoIsHeadless();

// The primary display's size in pixels (1024 x 768 without video).
void ScreenSize(int& width, int& height);

// The displays (monitors) and their bounds in screen coordinates; one display
// of 1024 x 768 at (0, 0) without video.
int DisplayCount();
RECT DisplayBounds(int index);
// The union of every display's bounds: the virtual screen.
RECT VirtualScreenBounds();

// Milliseconds since video started, for message times.
DWORD Ticks();

// ---- host windows --------------------------------------------------------------------

struct HostWindow;

struct HostWindowOptions {
    bool borderless = false;
    bool fullScreen = false;
    bool topmost = false;
    bool utility = false;
};

// A hidden host window of the given title and screen rectangle; null on failure.
HostWindow* CreateHostWindow(const char* title, const RECT& rect, const HostWindowOptions& options);
// A host window that draws into the foreign X11 window `xid` and fills it.
HostWindow* AdoptForeignWindow(unsigned long xid);
void DestroyHostWindow(HostWindow* window);
// Why the last CreateHostWindow or AdoptForeignWindow failed, where the cause
// lies in the display rather than in the request; empty otherwise.
std::string WindowFailure();

void ShowHostWindow(HostWindow* window, bool show);
void MoveHostWindow(HostWindow* window, int x, int y);
void ResizeHostWindow(HostWindow* window, int width, int height);
void SetHostWindowTitle(HostWindow* window, const char* title);
void RaiseHostWindow(HostWindow* window, bool topmost);
POINT HostWindowPosition(HostWindow* window);

// Marks a host window with our window class, so that FindForeignWindowByClass
// of another process finds it.
void TagWindowClass(HostWindow* window, const char* className);

// Queues the window manager's close request for the window, as a click on its
// close box does.
void PressCloseBox(HostWindow* window);
// Queues the event of the window system giving the window the keyboard focus
// or taking it away.
void SendHostFocus(HostWindow* window, bool gained);

// ---- window surfaces ------------------------------------------------------------------

// A window surface while it is locked: `pixels` holds `height` rows of `pitch`
// bytes, `bytesPerPixel` bytes a pixel. `format` names the pixel format, so
// that colour tables mapped for one surface can be kept for the next.
struct PixelBuffer {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::uint32_t format = 0;
};

// Locks the window's surface for drawing; false when it has none. Each
// successful lock is paired with an UnlockPixels.
bool LockPixels(HostWindow* window, PixelBuffer& buffer);
void UnlockPixels(HostWindow* window);

// The dots per inch of the screen the window shows on (of the screen when
// `window` is null): X11's Xft.dpi where the desktop sets it, else 96.
int HostWindowDpi(HostWindow* window);

// The surface's size without locking it; false when there is no surface.
bool SurfaceSize(HostWindow* window, int& width, int& height);

// The surface pixel of a 0xRRGGBB colour, and the colour of a surface pixel.
std::uint32_t MapColour(HostWindow* window, std::uint32_t rgb);
std::uint32_t ColourOfPixel(HostWindow* window, std::uint32_t pixel);

// Drawing into a surface and showing it are apart: each drawing call adds
// the rectangle it changed (surface coordinates, already clipped) to the
// window's pending list, and the list goes to the screen in one update when
// the drawing is done (a device context released, the message loop about to
// wait). One pass of drawing is then one batch of requests on X11 and one
// present on Wayland.
void AddPendingRect(HostWindow* window, const RECT& rect);
// Shows the window's pending rectangles, all in one update.
void ShowPending(HostWindow* window);
// Shows the pending rectangles of every host window.
void ShowAllPending();

// Adds rectangles to the pending list and shows the list.
void ShowRects(HostWindow* window, const RECT* rects, int count);

// How many updates reached the screen, and how many rectangles they held.
struct SurfaceUpdates {
    unsigned long updates = 0;
    unsigned long rectangles = 0;
};
SurfaceUpdates UpdatesOf(HostWindow* window);

// ---- input ---------------------------------------------------------------------------

// The keyboard's modifier keys now.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool capsLock = false;
};
Modifiers KeyboardModifiers();

// MK_xxx flags of the mouse buttons and modifier keys now.
WPARAM MouseKeyFlags();

// The pointer on the screen; (0, 0) without video.
POINT CursorPosition();

// Shows or hides the cursor over our windows.
void SetCursorVisible(bool visible);

// ---- events --------------------------------------------------------------------------

// Turns every pending host event into window messages.
void PumpEvents();

// Waits up to `milliseconds` for a host event and turns it into window messages;
// without video it just sleeps.
void WaitForEvents(int milliseconds);

// ---- foreign X11 windows ----------------------------------------------------------------

// Whether an X11 window of that id exists on the display (a bad id never
// terminates the process), and its size and place on the screen.
bool ForeignWindowExists(unsigned long xid);
bool ForeignWindowGeometry(unsigned long xid, RECT& client, RECT& screen);

// Finds a top-level window of another of our processes by class, and brings a
// foreign window to the front.
unsigned long FindForeignWindowByClass(const char* className);
bool RaiseForeignWindow(unsigned long xid);

// The root window of the X11 display, 0 when there is none.
unsigned long RootWindowId();

// Xft.dpi from the X server's resource database, 0 when there is none.
int XftDpi();

// ---- the process -----------------------------------------------------------------------

// What to do when the display or compositor goes away under the program: the
// handler gets the display's name (DISPLAY=:1, WAYLAND_DISPLAY=wayland-0) and
// says so; the process then ends with exit code 1.
using DisplayLostHandler = void (*)(const char* display);
void SetDisplayLostHandler(DisplayLostHandler handler);

// Ends SDL at process exit.
void Shutdown();

} // namespace platform::host
