// SPDX-License-Identifier: MIT

// The window records behind HWNDs, shared by the files of user/. Not for use
// outside user/: others use WindowInternal.h.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

namespace platform {

namespace host {
struct HostWindow;
}

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    // Cleared by UnregisterClassA; the record stays for the windows that
    // still point to it while they are destroyed.
    bool registered = true;
};

struct Window {
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;           // the parent of a child, the owner of a top-level window
    unsigned long foreignParent = 0; // the X11 id when the parent is a foreign window
    std::vector<HWND> children;      // children and owned windows, in creation order
    int id = 0;
    std::string text;
    RECT rect{};                            // parent's client coordinates (child) or screen coordinates
    host::HostWindow* hostWindow = nullptr; // only on surface owners
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    bool active = false;
    bool needsPaint = false;
    bool needsErase = false;
    RECT updateRect{}; // client coordinates, valid while needsPaint

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

inline HWND HandleOf(Window* window) { return reinterpret_cast<HWND>(window); }

// The live record behind a handle, or null (foreign windows have none).
Window* FindWindowRecord(HWND window);

// The X11 id behind a handle that is not one of our records, 0 when it cannot be one.
unsigned long ForeignWindowId(HWND window);

// The client origin of a window on its surface owner's surface.
POINT SurfaceOrigin(HWND window);

// Every live window, parents before their children. Loops over it must not
// create or destroy windows (nor call a window procedure, which may).
const std::vector<Window*>& AllWindows();

// A registered class by name (case-insensitive) or atom; null when none.
const WindowClass* FindClass(LPCSTR name);

// The record that owns a host window, null when none does.
Window* WindowOfHost(const host::HostWindow* hostWindow);

// Puts a message at the end of the queue, with the time and cursor position
// of now (PostMessageA without its handle check).
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The client origin of a window in its surface owner's client coordinates.
POINT OriginInSurface(const Window* window);

// Whether `handle` is `ancestor` or a child below it.
bool IsDescendant(const Window* ancestor, HWND handle);

// Marks the window and its children for painting, all of them.
void InvalidateTree(Window* window, bool erase);

// Invalidates the part of `area` (the parent's client coordinates) that lies
// on each child of `parent` but `except`.
void InvalidateChildrenIn(const Window* parent, const RECT& area, bool erase, const Window* except = nullptr);

// Sends WM_ERASEBKGND now when the window waits for one (showing a window
// does this, and moving a child for its parent); WM_PAINT then comes without
// it unless the procedure left the background alone (returned 0).
void EraseNow(Window* window);

// Shows or hides a window record (WM_SHOWWINDOW, the host window, activation);
// returns whether it was visible before.
bool ShowRecord(Window* window, bool show, bool activate);

// The window that has the focus, and the active top-level window.
HWND FocusWindow();
HWND ActiveWindow();
// Forgets a window that is going as focus or active window.
void ForgetFocusAndActivation(HWND window);

// Calls a window's procedure, keeping records alive while any procedure runs.
LRESULT CallProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

// Frees destroyed records once no procedure is running.
void CollectDestroyedWindows();

// Activation of a top-level window (WM_ACTIVATEAPP, WM_ACTIVATE), as when
// it is shown or the window system gives or takes its focus.
void ActivateWindow(Window* window, bool active);

// The host's keyboard focus came to a top-level window. It activates nothing
// that Win32 did not: a window shown without activation, or one that lost the
// activation to another, stays inactive. Only the window that HostFocusLeft
// deactivated is activated again, as Windows does on switching back to a program.
void HostFocusGained(Window* window);
// The host's keyboard focus went to another program: the active window is
// deactivated.
void HostFocusLeft();

// The active window is going (hidden or destroyed): activation passes to its
// owner when that is shown and enabled, else the window is only deactivated.
void ActivateOtherWindow(Window* window);

// Destroys children whose foreign parent window has gone.
void CheckForeignParents();

// Destroys every top-level window (and every child of a foreign window).
void DestroyTopLevelWindows();

// Message-queue side of destruction: the window's timers and posted messages go.
void ForgetWindowMessages(HWND window);

} // namespace platform
