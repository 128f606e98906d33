// SPDX-License-Identifier: MIT

// The default window procedure.

#include "WindowRecord.h"

#include "platform/host/Host.h"

#include <algorithm>
#include <cstring>

using platform::FindWindowRecord;
using platform::Window;

// Carries out the default effect of a message on the record found for the handle; an unknown
// handle gets 0. Closing runs as a chain: Alt+F4 posts WM_SYSCOMMAND, which sends WM_CLOSE, which
// destroys the window. The text messages work on the record's own string, and a new text also goes
// to the host window when there is one.
LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = window->windowClass ? window->windowClass->background : nullptr;
        if (!brush)
            return 0;
        RECT client{0, 0, window->Width(), window->Height()};
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        // The empty BeginPaint and EndPaint pair validates the update region; without it WM_PAINT
        // would keep coming.
        PAINTSTRUCT paint{};
        if (BeginPaint(handle, &paint))
            EndPaint(handle, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (window->windowClass && window->windowClass->cursor)
            SetCursor(window->windowClass->cursor);
        return FALSE;
    case WM_MOUSEACTIVATE:
        return MA_ACTIVATE;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (window->hostWindow)
            platform::host::SetHostWindowTitle(window->hostWindow, window->text.c_str());
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // One byte is kept for the terminator: wParam 5 copies at most 4 bytes. A wParam of 0 has
        // to be turned away first, since subtracting 1 would wrap.
        std::size_t length = std::min<std::size_t>(window->text.size(), static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, window->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_SYSCOMMAND:
        // The low four bits are masked off because Windows uses them internally, so 0xF063 still
        // counts as SC_CLOSE (0xF060).
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1L << 29))) // Alt+F4: the Alt key is down
            PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}
