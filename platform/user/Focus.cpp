// SPDX-License-Identifier: MIT

// Activation and focus: the active top-level window, the focus window, and
// enabling and disabling windows.

#include "PeerWindows.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/host/Host.h"

namespace platform {
namespace {

HWND focusWindow = nullptr;
HWND activeWindow = nullptr;
// The window that was active when the window system took the focus to another
// program: the one window its giving the focus back reactivates.
HWND hostDeactivated = nullptr;

} // namespace

HWND FocusWindow() { return focusWindow; }
HWND ActiveWindow() { return activeWindow; }

void ForgetFocusAndActivation(HWND window)
{
    if (focusWindow == window)
        focusWindow = nullptr;
    if (activeWindow == window)
        activeWindow = nullptr;
    if (hostDeactivated == window)
        hostDeactivated = nullptr;
}

bool IsDescendant(const Window* ancestor, HWND handle)
{
    for (Window* window = FindWindowRecord(handle); window; window = FindWindowRecord(window->parent)) {
        if (window == ancestor)
            return true;
        if (!window->IsChild())
            break;
    }
    return false;
}

void ActivateWindow(Window* window, bool active)
{
    HWND handle = HandleOf(window);
    if (active) {
        hostDeactivated = nullptr;
        if (window->active)
            return;
        Window* previous = FindWindowRecord(activeWindow);
        if (previous && previous != window) {
            previous->active = false;
            SendMessageA(activeWindow, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(activeWindow, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
        }
        bool appWasActive = previous != nullptr;
        window->active = true;
        activeWindow = handle;
        if (!appWasActive)
            SendMessageA(handle, WM_ACTIVATEAPP, TRUE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_NCACTIVATE, TRUE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATE, WA_ACTIVE,
                         previous && previous != window ? reinterpret_cast<LPARAM>(HandleOf(previous)) : 0);
        // The focus moves into the active window, unless it is there already.
        if (IsWindow(handle) && !(focusWindow && IsDescendant(window, focusWindow)))
            SetFocus(handle);
    } else {
        if (!window->active)
            return;
        window->active = false;
        if (activeWindow == handle)
            activeWindow = nullptr;
        // The focus goes after the deactivation, as in Windows: a dialog
        // still sees its focused control in WM_ACTIVATE.
        SendMessageA(handle, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATE, WA_INACTIVE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATEAPP, FALSE, 0);
        if (focusWindow && IsDescendant(window, focusWindow))
            SetFocus(nullptr);
    }
}

void HostFocusGained(Window* window)
{
    // Win32 decides which window is active; the host's focus only brings the
    // program back to the window that was active when it left.
    if (HandleOf(window) == hostDeactivated && !activeWindow)
        ActivateWindow(window, true);
}

void HostFocusLeft()
{
    Window* window = FindWindowRecord(activeWindow);
    if (!window || window->foreignParent)
        return;
    HWND handle = activeWindow;
    ActivateWindow(window, false);
    // The deactivation may have ended the window.
    if (IsWindow(handle))
        hostDeactivated = handle;
}

void ActivateOtherWindow(Window* window)
{
    if (!window->active)
        return;
    Window* owner = window->IsChild() ? nullptr : FindWindowRecord(window->parent);
    if (owner && owner != window && !owner->IsChild() && owner->visible && owner->enabled && !owner->destroying)
        ActivateWindow(owner, true);
    else
        ActivateWindow(window, false);
}

} // namespace platform

using platform::FindWindowRecord;
using platform::Window;

HWND WINAPI GetForegroundWindow() { return platform::ActiveWindow(); }

HWND WINAPI GetActiveWindow() { return platform::ActiveWindow(); }

BOOL WINAPI SetForegroundWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window) {
        if (platform::IsPeerWindow(handle))
            return platform::RaisePeerWindow(handle) ? TRUE : FALSE;
        unsigned long xid = platform::ForeignWindowId(handle);
        return xid && platform::host::RaiseForeignWindow(xid) ? TRUE : FALSE;
    }
    if (window->IsChild())
        return FALSE;
    if (window->hostWindow)
        platform::host::RaiseHostWindow(window->hostWindow, false);
    platform::ActivateWindow(window, true);
    return TRUE;
}

HWND WINAPI SetFocus(HWND handle)
{
    HWND previous = platform::FocusWindow();
    if (handle && !FindWindowRecord(handle))
        return nullptr;
    if (handle == previous)
        return previous;
    platform::focusWindow = handle;
    if (previous && FindWindowRecord(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    if (handle && FindWindowRecord(handle) && platform::FocusWindow() == handle)
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus() { return platform::FocusWindow(); }

BOOL WINAPI EnableWindow(HWND handle, BOOL enable)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    bool wasDisabled = !window->enabled;
    bool enabled = enable != FALSE;
    if (window->enabled != enabled) {
        window->enabled = enabled;
        if (enabled)
            window->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            window->style |= WS_DISABLED;
        // Only the focus window itself loses the focus, not a child of it.
        if (!enabled && platform::FocusWindow() == handle)
            SetFocus(nullptr);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window && window->enabled ? TRUE : FALSE;
}
