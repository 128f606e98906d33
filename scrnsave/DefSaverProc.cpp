// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The default saver procedure: what every saver window does with the messages
// the program leaves to the library. A full-screen saver closes on input; a
// preview child (a window with a parent) never does, its parent ends it.
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"

namespace {

// Mouse movement of more than this many logical pixels, horizontal plus
// vertical distance from the first position seen, closes the saver: at a zoom
// of Z, more than 4 x Z window pixels, as Windows reports movement to a saver
// that knows nothing of DPI.
constexpr int MouseMoveTolerance = 4;

// Where the mouse was first seen over the saver window. Windows report a
// WM_MOUSEMOVE when they appear under the cursor, and some drivers repeat one
// without motion, so the distance counts from that first report.
struct MouseStart {
    HWND window = nullptr; // none seen yet
    int x = 0;
    int y = 0;
};
MouseStart mouseStart;

bool IsFullScreen(HWND window) { return GetParent(window) == nullptr; }

void CloseSaver(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

// True when this move is too far from the first one seen for this window.
bool MovedTooFar(HWND window, LPARAM position)
{
    const int x = static_cast<short>(LOWORD(position));
    const int y = static_cast<short>(HIWORD(position));
    if (mouseStart.window != window) {
        mouseStart = {window, x, y};
        return false;
    }
    const int dx = x > mouseStart.x ? x - mouseStart.x : mouseStart.x - x;
    const int dy = y > mouseStart.y ? y - mouseStart.y : mouseStart.y - y;
    return static_cast<long long>(dx) + dy > static_cast<long long>(MouseMoveTolerance) * WindowZoom(window);
}

} // namespace

LRESULT WINAPI DefSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        if (mouseStart.window == window)
            mouseStart = {};
        break;
    case WM_DESTROY:
    case WM_NCDESTROY:
        // The loop ends with the saver window, whether or not the program posts
        // the quit message itself. WM_NCDESTROY too: a preview whose parent's
        // process dies may be destroyed without WM_DESTROY (Wine does this).
        if (mouseStart.window == window)
            mouseStart = {};
        PostQuitMessage(0);
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        break;
    }
    if (!IsFullScreen(window))
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
        CloseSaver(window);
        return 0;
    case WM_MOUSEMOVE:
        if (MovedTooFar(window, lParam))
            CloseSaver(window);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            CloseSaver(window);
        break;
    case WM_ACTIVATEAPP:
        if (wParam == FALSE)
            CloseSaver(window);
        break;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_DISPLAYCHANGE:
        // A monitor came, went or changed its mode: cover the virtual screen
        // again (the star field follows the new size).
        SetWindowPos(window, nullptr, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case WM_SYSCOMMAND:
        // No second saver over this one, and no closing from the system menu.
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_CLOSE)
            return FALSE;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
