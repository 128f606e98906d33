// SPDX-License-Identifier: MIT

// The cursor: ShowCursor, SetCursor, LoadCursorA and GetCursorPos.

#include "Icon.h"

#include "platform/host/Host.h"
#include "platform/kernel/IntegerName.h"
#include "platform/win32.h"

namespace {

int cursorCount = 0;
HCURSOR currentCursor = nullptr;

} // namespace

int WINAPI ShowCursor(BOOL show)
{
    // Calls nest: after two hides the count is -2, and it takes two shows to reach 0 and make the
    // cursor visible again.
    cursorCount += show ? 1 : -1;
    platform::host::SetCursorVisible(cursorCount >= 0);
    return cursorCount;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    return previous;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Without an instance, any integer id gives the same arrow and a string name gives null.
    if (!instance)
        return platform::IsIntegerName(name) ? platform::SystemArrowCursor() : nullptr;
    return platform::LoadResourceImage(instance, name, RT_GROUP_CURSOR);
}

BOOL WINAPI GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = platform::host::CursorPosition();
    return TRUE;
}
