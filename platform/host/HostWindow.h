// SPDX-License-Identifier: MIT

// What the files of host/ and its backends share: the record behind a
// HostWindow, the registry of host windows, and the pixel memory of our own.
// Nothing outside host/ includes this header.
#pragma once

#include "platform/host/Host.h"

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::host {

struct HostWindow;

// One window showing part of a host window's pixels: the whole of them, or,
// for a full-screen window spanning several displays, one display's part.
// An SDL window (`sdl`), or a Wayland toplevel of our own (no SDL window);
// how the pixels reach it is the host window's Presenter's.
struct Output {
    SDL_Window* sdl = nullptr;
    SDL_Rect area{};     // the part of the pixels it shows
    bool stale = true;   // the whole area still has to be sent
    bool unsent = false; // its last present could not be shown (our buffers were both with the compositor)
    SDL_Rect display{};  // the bounds of the display it shows on, when full screen
};

// How a host window's pixels reach the screen, chosen when the window is
// made, one for each way there is: SDL's window surface drawn into directly,
// or memory of our own shown through every output by a renderer's texture,
// by a blit into SDL's window surface (sdl/Present.cpp), by wl_shm buffers of
// our own on SDL's surfaces (wayland/SdlBuffers.cpp) or by toplevels of our
// own (wayland/FullScreen.cpp).
class Presenter {
public:
    virtual ~Presenter() = default;
    // The pixels drawn into, null when there are none.
    virtual SDL_Surface* Pixels(HostWindow& window) = 0;
    // Memory of our own takes its window's new size when drawing starts, as
    // SDL's window surface does.
    virtual void FollowSize(HostWindow& window) { (void)window; }
    // Shows the window's pending rectangles in one update.
    virtual void Present(HostWindow& window) = 0;
    // Sends the whole of the window's pixels again.
    virtual void PresentAll(HostWindow& window) = 0;
    // Shows or hides the window's outputs; once shown (and the backend told),
    // Shown puts the pixels on them.
    virtual void Show(HostWindow& window, bool show);
    virtual void Shown(HostWindow& window) { (void)window; }
    // The window's title changed (SDL's windows have it already).
    virtual void Retitle(HostWindow& window) { (void)window; }
    // Moves and/or resizes the window where its outputs are not SDL's; false
    // when SDL's window takes the place.
    virtual bool Place(HostWindow& window, const RECT& rect, bool move, bool resize);
    // Frees what it holds for the window's outputs, before they go.
    virtual void Release(HostWindow& window) { (void)window; }
    // Sends again what its last present could not show, with nothing new
    // drawn.
    virtual void Resend(HostWindow& window) { (void)window; }
};

// SDL's window surface of the one output, drawn into and shown directly
// (sdl/Present.cpp).
std::unique_ptr<Presenter> MakeWindowSurfacePresenter();

// Memory of our own (`buffer`) shown through every output, each showing the
// pending rectangles in its area (Surfaces.cpp).
class MemoryPresenter : public Presenter {
public:
    SDL_Surface* Pixels(HostWindow& window) override;
    void FollowSize(HostWindow& window) override;
    void Present(HostWindow& window) override;
    void PresentAll(HostWindow& window) override;
    void Shown(HostWindow& window) override { PresentAll(window); }
    void Resend(HostWindow& window) override;

protected:
    // Before an output's rectangles are worked out: false when it cannot
    // show anything; it may mark the output stale.
    virtual bool Prepare(HostWindow& window, std::size_t output)
    {
        (void)window;
        (void)output;
        return true;
    }
    // Whether the output may be given pixels now: a hidden one may not, and
    // stays stale.
    virtual bool Visible(HostWindow& window, std::size_t output)
    {
        (void)window;
        (void)output;
        return true;
    }
    // Sends `rects` (output coordinates) of the output's area, all of it
    // when `whole`; whether they were shown.
    virtual bool PresentOutput(HostWindow& window, std::size_t output, std::vector<SDL_Rect>& rects, bool whole) = 0;
};

struct HostWindow {
    SDL_Window* sdl = nullptr; // the first output's window
    bool foreign = false;      // drawn into a foreign X11 window
    bool spanning = false;     // full screen over several displays: the size is fixed
    bool grabbing = false;     // override-redirect over the X screen: takes focus and input itself
    bool fullScreen = false;   // made to cover the screen
    std::string title;
    // Black windows over the X display's other screens while a full-screen
    // window shows (CoverOtherX11Screens).
    std::vector<unsigned long> screenCovers;
    std::vector<Output> outputs;
    // How the pixels reach the outputs.
    std::unique_ptr<Presenter> presenter;
    // The memory of our own that a MemoryPresenter shows.
    SDL_Surface* buffer = nullptr;
    std::vector<SDL_Rect> pending; // drawn, not yet shown
    SurfaceUpdates updates;
};

// The pixel format of the memory the layer draws into where it owns it: a
// format every SDL renderer takes without conversion.
constexpr Uint32 OwnPixelFormat = SDL_PIXELFORMAT_RGB888;

// Every host window, the foreign ones included.
const std::vector<HostWindow*>& HostWindows();
// Adds a made window to them (and its SDL windows' data), and returns it.
HostWindow* Register(HostWindow* window);

// The host window behind an SDL window id, null when it is not one of ours;
// `origin` and `part` (when given) receive where that SDL window's pixels lie
// in the host window's and which of its outputs it is.
HostWindow* HostWindowFromId(Uint32 windowId, SDL_Point* origin = nullptr, int* part = nullptr);

// The text WindowFailure returns.
std::string& WindowFailureText();

// The surface the host window's pixels live in, null when there is none.
SDL_Surface* DrawingSurface(HostWindow* window);

// Black memory of our own of that size and format, null when it cannot be had.
SDL_Surface* MakeBuffer(int width, int height, Uint32 format);

// Frees the window's outputs, what its presenter holds for them first, and
// empties them; the presenter stays.
void FreeOutputs(HostWindow& window);
// Frees a window that is not registered: its outputs, its memory, itself.
void FreeHostWindow(HostWindow* window);

SDL_Rect ToSdl(const RECT& rect);

// The displays a rectangle covers part of, in SDL's order.
std::vector<int> DisplaysUnder(const RECT& rect);

// The eventfd that a termination request writes, -1 before
// InstallTerminationHandlers (Termination.cpp).
int TerminationWakeFd();

// Reports a display that went away (its name, as DISPLAY=... or
// WAYLAND_DISPLAY=...) to the sink given to ReportDisplayLossTo,
// and ends the process with exit code 1.
[[noreturn]] void DisplayLost(const std::string& display);

} // namespace platform::host
