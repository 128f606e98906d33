// SPDX-License-Identifier: MIT

// Internal interface of the window layer, for other code inside platform/ (the
// dialog manager and its controls, the process entry) and for test support.
// Nothing outside platform/ and tests/support/ includes this header.
//
// How the window layer is built
// -----------------------------
// - Every window is a record behind its HWND (the handle is the record's address;
//   IsWindow checks a registry, so a stale or bogus handle is never followed).
// - A top-level window (no WS_CHILD) owns a host window (host/Host.h: an SDL
//   window) and paints into its window surface (plain memory on the dummy
//   driver). Our windows have no
//   non-client area: the client rectangle is the whole window, and GetWindowRect
//   is the client rectangle in screen coordinates.
// - A child of one of our windows (WS_CHILD) has no host window: it is a rectangle
//   of its top-level ancestor's surface. Its device context draws there, offset
//   and clipped to the child.
// - A child whose parent is a foreign X11 window (HWND = the X11 window id) gets
//   a host window made on that parent (SDL_CreateWindowFrom), so it fills the
//   parent and draws into it. The message loop polls the parent every 250 ms and
//   destroys the child when the parent has gone.
// - Input: SDL's keyboard and mouse events become WM_KEYDOWN/WM_KEYUP/
//   WM_SYSKEYDOWN/WM_SYSKEYUP and WM_MOUSEMOVE/WM_xBUTTONDOWN/UP, posted to the
//   window that owns the host window (the top-level window, or the foreign-parent
//   child), mouse positions in that window's client coordinates. Controls do
//   their own hit testing: ChildWindowAt below helps. Input to a disabled window
//   (EnableWindow FALSE) is dropped. Activation (WM_ACTIVATEAPP, WM_ACTIVATE) and
//   WM_CLOSE (the window manager's close box) are sent from inside GetMessageA/
//   PeekMessageA, as Windows sends them. host/Events.cpp reports the host's events
//   and HostEventSink.cpp turns them into messages.
// - Drawing: every drawing call (StretchDIBits, FillRect) writes into the window
//   surface and adds its rectangle to the host window's pending list; the list
//   reaches the screen in one update when the device context is released
//   (ReleaseDC, EndPaint) and before GetMessageA waits. Code that draws straight
//   into the surface (the controls' painter) adds its rectangle to that list.
// - Message loop: GetMessageA returns, in this order, posted messages (input
//   included), WM_QUIT, WM_PAINT, WM_TIMER. It blocks in host::WaitForEvents.
//   Nested loops (a modal dialog) simply call GetMessageA/DispatchMessageA again;
//   a nested loop that gets WM_QUIT should end and PostQuitMessage(msg.wParam)
//   again so that the outer loop sees it, as Windows' modal loops do.
// - Destroyed records are kept until no window procedure is running, so a
//   procedure that destroys its own window can still return safely.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform {

namespace host {
struct HostWindow;
class EventSink;
struct InputState;
} // namespace host

// ---- classes and windows ------------------------------------------------------

// Registers a class whose windows are drawn by code in platform/ (controls).
// The same as RegisterClassA with only these fields; the name is matched
// case-insensitively. Returns the class atom, 0 if the name is taken.
ATOM RegisterInternalClass(const char* className, WNDPROC procedure, HBRUSH background = nullptr,
                           HCURSOR cursor = nullptr);

// Creates a child window (a record without a host window) of one of our windows,
// at `rect` in the parent's client coordinates, with control identifier `id`
// (what GetWindowWord(GWW_ID) and GetDlgItem see). WS_CHILD is added to style.
// WM_NCCREATE and WM_CREATE (with CREATESTRUCTA, lpCreateParams = param) are sent
// before it returns. Null on failure.
HWND CreateChildWindow(HWND parent, const char* className, const char* text, DWORD style, const RECT& rect, int id,
                       void* param = nullptr);

// True when the handle names a live window record of ours (not a foreign window).
bool IsOwnWindow(HWND window);

// The window's children, in creation order (empty for a bad handle).
std::vector<HWND> ChildrenOf(HWND window);

// The deepest visible child of `parent` (or its descendants) that contains the
// point, given in `parent`'s client coordinates; `parent` itself when none does,
// null for a bad handle. Disabled children are returned too: the caller decides.
HWND ChildWindowAt(HWND parent, POINT point);

// The window's style bits and control identifier, 0 for a bad handle.
DWORD WindowStyle(HWND window);
int WindowId(HWND window);

// ---- painting -------------------------------------------------------------------

// The window that owns the host window `window` paints into: the window itself
// for a top-level window or a foreign-parent child, else its top-level ancestor.
HWND SurfaceOwnerOf(HWND window);

// The host window that `window` paints into (through its surface owner); null
// for a bad handle.
host::HostWindow* HostWindowOf(HWND window);

// The size and depth of the surface `window` paints into; false when it has none.
bool WindowSurfaceFormat(HWND window, int& width, int& height, int& bytesPerPixel);

// The part of the surface `window`'s client area covers, clipped to its
// ancestors (so its left/top are the client origin only when nothing clips
// them: SurfaceOrigin gives that). Empty (all 0) for a bad handle.
RECT SurfaceRectOf(HWND window);

// ---- the host's events ----------------------------------------------------------

// Where the host reports what happens to its windows: the reports become
// messages, activation and sizes (HostEventSink.cpp).
host::EventSink& HostEventSink();
// The mouse buttons and modifier keys of the host's last input report: what
// TranslateMessage and the dialogs know of the modifiers.
const host::InputState& ReportedInput();
// Forgets that a host window, about to go, holds the keyboard focus.
void ForgetHostFocus(const host::HostWindow* hostWindow);

// ---- test support ---------------------------------------------------------------

// The client-area pixels of `window` as 0xRRGGBB, rows top first; false for a
// bad handle or a window without a surface.
bool ReadWindowPixels(HWND window, std::vector<std::uint32_t>& pixels, int& width, int& height);

} // namespace platform
