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
// - Events: SDL's events, reported to the window layer through an EventSink.
// - Fonts (fontconfig and SDL2_ttf), opaque to the rest of the layer.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace platform::host {

// ---- video and displays -----------------------------------------------------------

// Initializes SDL's video (once; later calls do nothing) with the drivers of the
// display servers that DISPLAY and WAYLAND_DISPLAY name, or the one that
// SDL_VIDEODRIVER names. Where none of them is set but WAYLAND_SOCKET is (a
// lock screen's plugin host), SDL runs on its dummy driver and full-screen
// windows are the background on that one connection. False when none starts:
// window creation then fails, metrics fall back to 1024 x 768.
bool EnsureVideo();
bool VideoReady();
// What the run needs of the display, told before video starts: windows of
// its own only (full screen, the dialog), which Wayland serves first when
// WAYLAND_DISPLAY is set, beside DISPLAY too (Xwayland); or X11 windows named
// by id (a preview, XScreenSaver's window), which only X11 serves.
void SetNeedsX11Windows(bool needs);
// Called on another thread with the reason when a display server accepted
// the connection but has not answered after StartupTimeout; the process then
// ends with exit code 255.
void OnStartupStall(void (*handler)(const char* reason));
constexpr int StartupTimeout = 5000; // milliseconds
// How long SDL's own start-up may take once the server has answered our own
// bounded question: it loads libraries and asks more than one service, which
// on a loaded machine takes seconds of its own.
constexpr int SdlStartupTimeout = 60000; // milliseconds
// Why video could not start, one driver after the other ("x11: ..."); empty
// while it has not failed.
const std::string& VideoError();
// Whether the windows of other processes can be drawn into
// (AdoptForeignWindow), and our own carry the class that another of our
// processes finds (TagWindowClass, FindForeignWindowByClass): X11's. Elsewhere
// a window is found through a socket of the window layer's.
bool HostsForeignWindows();
// Once video runs on another display server than X11 (a shared one): true,
// with the system's reason that DISPLAY's X server gave no connection in
// `reason` ("" when there is none). False on X11, headless, and where the X
// server answers after all.
bool X11DisplayMissing(std::string& reason);
// The display in use as the environment names it (DISPLAY=:1), empty
// without video and for the headless drivers.
std::string DisplayName();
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
// Moves the window to `rect`'s top-left corner and/or gives it `rect`'s size.
void PlaceHostWindow(HostWindow* window, const RECT& rect, bool move, bool resize);
void SetHostWindowTitle(HostWindow* window, const char* title);
void RaiseHostWindow(HostWindow* window, bool topmost);
POINT HostWindowPosition(HostWindow* window);

// Marks a host window with our window class, so that FindForeignWindowByClass
// of another process finds it.
void TagWindowClass(HostWindow* window, const char* className);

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

// The keyboard's modifier keys and the pointer's buttons as a report found
// them, the change it reports included (a Shift key going down is held, the
// left button going up is not), as Windows gives them with its message.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool capsLock = false;
};
struct InputState {
    Modifiers modifiers;
    bool left = false;
    bool right = false;
    bool middle = false;
};

// The pointer on the screen; (0, 0) without video.
POINT CursorPosition();

// Shows or hides the cursor over our windows.
void SetCursorVisible(bool visible);

// ---- events --------------------------------------------------------------------------

// A key that went down or up in a host window: its Windows virtual-key code
// (0xFF for a key without one), the keyboard's scan code, whether the key
// repeats (and how many repeats the report stands for), and the modifiers and
// buttons with it.
struct KeyEvent {
    UINT virtualKey = 0;
    unsigned scanCode = 0;
    bool down = false;
    bool repeat = false;
    InputState state;
    unsigned repeatCount = 1;
};

// The pointer button of a pointer report; None when the pointer only moved.
enum class PointerButton { None, Left, Right, Middle, Other };

// What happens to the host windows, reported as a backend reports to its
// dispatcher: the window layer implements this and turns the reports into
// messages, activation and sizes. A report names the host window it happened
// to; focus reports name null for a window that is not ours, and which of the
// window's parts (its outputs: one per display of a window spanning several)
// took or lost the focus.
class EventSink {
public:
    virtual void KeyChanged(HostWindow* window, const KeyEvent& key) = 0;
    // The pointer moved (button None) or a button went down or up, at
    // `position` in the host window's own coordinates.
    virtual void PointerChanged(HostWindow* window, PointerButton button, bool down, POINT position,
                                const InputState& state) = 0;
    // The wheel turned by `notches` (positive away from the user).
    virtual void WheelTurned(HostWindow* window, int notches, const InputState& state) = 0;
    // The window system gave a part of a window the keyboard focus or took it
    // away.
    virtual void FocusGained(HostWindow* window, int part) = 0;
    virtual void FocusLost(HostWindow* window, int part) = 0;
    // Every pending event has been reported: a focus that moved between our
    // own windows did so by a loss and a gain, in either order, so only now
    // can a loss be told apart from the focus leaving the program.
    virtual void QueueEmptied() = 0;
    // The window took a new size (a full-screen window spanning displays
    // never does), or moved to `position` on the screen.
    virtual void Resized(HostWindow* window, int width, int height) = 0;
    virtual void Moved(HostWindow* window, POINT position) = 0;
    // The window manager's close box.
    virtual void CloseRequested(HostWindow* window) = 0;
    // The window's pixels must reach the screen again (ShowSurface).
    virtual void Exposed(HostWindow* window) = 0;
    // A display came or went, or the X screen changed its size.
    virtual void DisplaysChanged() = 0;
    // The display server or compositor went away under the program (its
    // name: DISPLAY=:1, WAYLAND_DISPLAY=wayland-0). Nothing can be drawn any
    // more: the process ends with exit code 1 once this returns.
    virtual void DisplayLost(const char* display) = 0;

protected:
    ~EventSink() = default;
};

// Reports every pending host event to `sink`.
void PumpEvents(EventSink& sink);

// Waits up to `milliseconds` for a host event and reports it, with every one
// pending after it, to `sink`; without video it just sleeps. A termination
// request (RequestTermination) ends the wait at once.
void WaitForEvents(int milliseconds, EventSink& sink);

// Sends the whole of a host window's pixels to the screen again.
void ShowSurface(HostWindow* window);

// ---- fonts ---------------------------------------------------------------------------

// A font of the host's, opaque to the rest of the layer: found by face name
// through fontconfig, measured and drawn with SDL2_ttf.
struct Font;

// Opens the face named `faceName` (UTF-8; empty for none) at a character
// height of `pixelHeight`; where the face is not installed a Japanese-capable
// sans stands in. Null when no font can be opened.
Font* OpenFont(const std::string& faceName, int pixelHeight);
void CloseFont(Font* font);

// The file that was opened.
const std::string& FontFile(const Font* font);

// The font's ascent and character height as Windows reports them (from the
// font's Windows ascent and descent, SDL_ttf's own where it has none).
int FontAscent(const Font* font);
int FontHeight(const Font* font);

// The width of a UTF-8 text in pixels; 0 for an empty text.
int TextWidth(const Font* font, const std::string& text);

// Draws UTF-8 text in a 0xRRGGBB colour with its top-left at (x, y) on a host
// window's surface, clipped to `clip` (surface coordinates).
void DrawText(const Font* font, HostWindow* window, int x, int y, const std::string& text, std::uint32_t colour,
              const RECT& clip);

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

// The sink told when the display goes away (EventSink::DisplayLost). Xlib can
// find the connection broken in any request, not only while events are
// pumped, so this sink is set once rather than passed in. Without one the
// process ends with exit code 1 and says nothing.
void ReportDisplayLossTo(EventSink& sink);

// SIGTERM and SIGINT close the windows through WM_DESTROY, so the program
// ends as after any other close: their handlers call RequestTermination. A
// request that the message loop has not taken after TerminationGrace (during
// start-up, or in a wait on a display server that does not answer) ends the
// process at once with exit code 0.
void InstallTerminationHandlers();
constexpr int TerminationGrace = 50; // milliseconds

// Called on the watcher's thread just before it ends the process at once
// (above, or at an expired start-up deadline), for what must not outlive the
// process, such as files it made; the main thread may be anywhere then, so
// it takes no lock that the main thread could hold for long.
void SetAbruptExitCleanup(void (*cleanup)());

// A time limit for the start-up against a display server: `onExpiry` is
// called on another thread once `milliseconds` have passed without
// DisarmStartupDeadline, and the process ends with exit code 255. Only with
// the termination handlers installed.
void ArmStartupDeadline(int milliseconds, void (*onExpiry)());
void DisarmStartupDeadline();

// Asks the program to end, from a signal handler: async-signal-safe. The
// message loop takes the request (TakeTerminationRequest: true once for each)
// and destroys the top-level windows (WM_DESTROY follows), so the program ends
// as after a normal close.
void RequestTermination();
bool TakeTerminationRequest();

// Ends SDL at process exit.
void Shutdown();

} // namespace platform::host
