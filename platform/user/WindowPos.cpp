// SPDX-License-Identifier: MIT

// Window positions and sizes: SetWindowPos, ShowWindow, the client and
// window rectangles, and where a window lies on its surface.

#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/host/Host.h"

#include <algorithm>

namespace platform {

// The client origin of a window in its surface owner's client coordinates.
POINT OriginInSurface(const Window* window)
{
    // The walk adds each child's offset in its parent and stops at the first window that is no
    // child or has a host window, whose own position is not added. A button at (10, 5) in a panel
    // at (100, 50) of a top-level window gives (110, 55). A null window gives (0, 0).
    POINT origin{0, 0};
    while (window && window->IsChild() && !window->hostWindow) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        window = FindWindowRecord(window->parent);
    }
    return origin;
}

POINT SurfaceOrigin(HWND window) { return OriginInSurface(FindWindowRecord(window)); }

RECT SurfaceRectOf(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window || !SurfaceOwnerOf(handle))
        return RECT{0, 0, 0, 0};
    POINT origin = OriginInSurface(window);
    RECT result{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
    // Clip to every ancestor up to the surface owner.
    POINT offset = origin;
    // Each pass takes the child's own offset off, which leaves the parent's origin on the surface,
    // then cuts the result to the parent's area. A child at x 90, 30 wide, in a top-level parent
    // 100 wide starts as 90 to 120 and ends as 90 to 100.
    for (Window* current = window; current && current->IsChild() && !current->hostWindow;) {
        offset.x -= current->rect.left;
        offset.y -= current->rect.top;
        Window* parent = FindWindowRecord(current->parent);
        if (!parent)
            break;
        const RECT parentArea{offset.x, offset.y, offset.x + parent->Width(), offset.y + parent->Height()};
        IntersectRect(&result, &result, &parentArea);
        current = parent;
    }
    return result;
}

bool ShowRecord(Window* window, bool show, bool activate)
{
    bool wasVisible = window->visible;
    // A window already in the wanted state gets no message, repaint or activation.
    if (show == wasVisible)
        return wasVisible;
    // The handle is taken before any message goes out, since the checks below must ask whether the
    // window outlived its own procedure.
    HWND handle = HandleOf(window);
    // The flag and WS_VISIBLE change together and before WM_SHOWWINDOW, so the procedure already
    // sees the new state.
    window->visible = show;
    if (show)
        window->style |= WS_VISIBLE;
    else
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!IsWindow(handle))
        return wasVisible;
    if (window->hostWindow)
        host::ShowHostWindow(window->hostWindow, show);
    if (show) {
        InvalidateTree(window, true);
        if (activate && !window->IsChild() && window->enabled)
            ActivateWindow(window, true);
        // Activation sends messages too, so the window is looked up again before it is erased.
        if (IsWindow(handle))
            EraseNow(window);
    } else {
        // A hidden child uncovers its parent, which is erased at once, and
        // gives the focus to it.
        Window* parent = window->IsChild() ? FindWindowRecord(window->parent) : nullptr;
        if (parent) {
            InvalidateRect(window->parent, &window->rect, TRUE);
            EraseNow(parent);
        }
        // The focus may sit on the hidden window itself or on a window below it; both cases move
        // it to the parent, or to none when the parent has no record.
        if (window->IsChild() && FocusWindow() && IsDescendant(window, FocusWindow()))
            SetFocus(FindWindowRecord(window->parent) ? window->parent : nullptr);
        if (window->active)
            ActivateOtherWindow(window);
    }
    return wasVisible;
}

} // namespace platform

using platform::FindWindowRecord;
using platform::Window;

BOOL WINAPI ShowWindow(HWND handle, int command)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // Every command but SW_HIDE counts as showing; the three tested next show without activating.
    bool show = command != SW_HIDE;
    bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
    // The result tells whether the window was visible before, not whether the call succeeded.
    return platform::ShowRecord(window, show, activate && !window->IsChild()) ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // A child of a foreign window keeps its place and size whatever is passed; the order and show
    // flags below still apply to it.
    if (!window->foreignParent) {
        // Asking for the present place or size counts as no change, so it causes no repaint and no
        // WM_MOVE or WM_SIZE.
        bool moved = !(flags & SWP_NOMOVE) && (x != window->rect.left || y != window->rect.top);
        bool sized = !(flags & SWP_NOSIZE) && (width != window->Width() || height != window->Height());
        int newWidth = (flags & SWP_NOSIZE) ? window->Width() : std::max(0, width);
        int newHeight = (flags & SWP_NOSIZE) ? window->Height() : std::max(0, height);
        int newX = (flags & SWP_NOMOVE) ? window->rect.left : x;
        int newY = (flags & SWP_NOMOVE) ? window->rect.top : y;
        // Kept because the parent must repaint the area the child leaves, and the record is
        // overwritten next.
        const RECT oldRect = window->rect;
        window->rect = RECT{newX, newY, newX + newWidth, newY + newHeight};
        if (window->hostWindow)
            platform::host::PlaceHostWindow(window->hostWindow, window->rect, moved, sized);
        if (moved || sized) {
            // A child's old place on its parent is painted again, its
            // background erased at once, and so are the siblings it now
            // overlaps (children draw in creation order); then WM_MOVE and
            // WM_SIZE, in the order of Windows' WM_WINDOWPOSCHANGED.
            platform::InvalidateTree(window, true);
            if (window->IsChild() && window->visible)
                if (Window* parent = FindWindowRecord(window->parent)) {
                    InvalidateRect(window->parent, &oldRect, TRUE);
                    // The moved window is left out because InvalidateTree has already marked it
                    // whole.
                    platform::InvalidateChildrenIn(parent, window->rect, true, window);
                    platform::EraseNow(parent);
                }
            // Erasing the parent can run a procedure that destroys this window, and so can
            // WM_MOVE, hence a check before each message.
            if (moved && IsWindow(handle))
                SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(newX, newY));
            // The size is packed into 16-bit halves, width low: 640 by 480 is sent as 0x01E00280.
            if (sized && IsWindow(handle))
                SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(newWidth, newHeight));
        }
    }
    if (!IsWindow(handle))
        return FALSE;
    // HWND_TOP is the null handle, so a null `insertAfter` without SWP_NOZORDER raises the window.
    // Other values leave the order alone, as does a window without a host window.
    if (!(flags & SWP_NOZORDER) && window->hostWindow && (insertAfter == HWND_TOPMOST || insertAfter == HWND_TOP))
        platform::host::RaiseHostWindow(window->hostWindow, insertAfter == HWND_TOPMOST);
    // Showing comes last, so the window appears at its new place and size.
    if (flags & SWP_SHOWWINDOW)
        platform::ShowRecord(window, true, !(flags & SWP_NOACTIVATE) && !window->IsChild());
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    if (!rect)
        return FALSE;
    if (Window* window = FindWindowRecord(handle)) {
        *rect = RECT{0, 0, window->Width(), window->Height()};
        return TRUE;
    }
    RECT screen{};
    return platform::host::ForeignWindowGeometry(platform::ForeignWindowId(handle), *rect, screen) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    if (!rect)
        return FALSE;
    Window* window = FindWindowRecord(handle);
    if (!window) {
        RECT client{};
        return platform::host::ForeignWindowGeometry(platform::ForeignWindowId(handle), client, *rect) ? TRUE : FALSE;
    }
    // Such a child fills its foreign parent, so the parent's present geometry is the answer, not
    // the record's rectangle.
    if (window->foreignParent) {
        RECT client{};
        return platform::host::ForeignWindowGeometry(window->foreignParent, client, *rect) ? TRUE : FALSE;
    }
    if (!window->IsChild()) {
        *rect = window->rect;
        // The position is asked of the host, which knows where the window is now; the size comes
        // from the record.
        if (window->hostWindow) {
            const POINT at = platform::host::HostWindowPosition(window->hostWindow);
            *rect = RECT{at.x, at.y, at.x + window->Width(), at.y + window->Height()};
        }
        return TRUE;
    }
    RECT parentRect{};
    // The call recurses up the parents, each level adding its offset: a button at (5, 5) in a
    // panel at (10, 20) of a window at (200, 100) lies at (215, 125). If an ancestor fails, `rect`
    // is left untouched.
    if (!GetWindowRect(window->parent, &parentRect))
        return FALSE;
    *rect = window->rect;
    OffsetRect(rect, parentRect.left, parentRect.top);
    return TRUE;
}
