// SPDX-License-Identifier: MIT

// GetSystemMetrics: the primary screen's size, the virtual screen that holds
// every monitor, and the icon size; GetDpiForWindow: the dots per inch of the
// screen a window shows on.

#include "platform/host/Host.h"
#include "platform/user/WindowInternal.h"
#include "platform/win32.h"

int WINAPI GetSystemMetrics(int index)
{
    int width = 0, height = 0;
    switch (index) {
    case SM_CXSCREEN:
        platform::host::ScreenSize(width, height);
        return width;
    case SM_CYSCREEN:
        platform::host::ScreenSize(width, height);
        return height;
    case SM_XVIRTUALSCREEN:
        return platform::host::VirtualScreenBounds().left;
    case SM_YVIRTUALSCREEN:
        return platform::host::VirtualScreenBounds().top;
    case SM_CXVIRTUALSCREEN: {
        const RECT bounds = platform::host::VirtualScreenBounds();
        return bounds.right - bounds.left;
    }
    case SM_CYVIRTUALSCREEN: {
        const RECT bounds = platform::host::VirtualScreenBounds();
        return bounds.bottom - bounds.top;
    }
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

UINT WINAPI GetDpiForWindow(HWND window)
{
    // Not a window: 0, as Windows answers.
    if (!IsWindow(window))
        return 0;
    return static_cast<UINT>(platform::host::HostWindowDpi(platform::HostWindowOf(window)));
}
