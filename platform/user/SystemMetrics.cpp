// GetSystemMetrics: the screen's size and the icon size.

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
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}
