// GetSystemMetrics: the primary screen's size, the virtual screen that holds
// every monitor, and the icon size.

#include "platform/host/Host.h"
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
