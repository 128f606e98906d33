// SPDX-License-Identifier: MIT

// Window classes: RegisterClassA and the classes of the layer's own controls.

#include "WindowInternal.h"
#include "WindowRecord.h"
#include "platform/kernel/IntegerName.h"

#include <deque>
#include <strings.h>

namespace platform {
namespace {

// The tables of this layer are never destroyed, so that static objects of the
// program may still call it while the process exits.
std::deque<WindowClass>& Classes()
{
    // A deque keeps its elements in place when push_back adds another, so the WindowClass pointers
    // that windows hold stay valid as classes are added.
    static auto* classes = new std::deque<WindowClass>();
    return *classes;
}

ATOM nextAtom = 0xC000;

} // namespace

const WindowClass* FindClass(LPCSTR name)
{
    for (const WindowClass& windowClass : Classes()) {
        if (!windowClass.registered)
            continue;
        // A class can be named by its atom, carried in the pointer value itself, or by a string.
        // The integer test comes first because such a value must not be read as text.
        if (platform::IsIntegerName(name) ? windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                          : strcasecmp(windowClass.name.c_str(), name) == 0)
            return &windowClass;
    }
    return nullptr;
}

ATOM RegisterInternalClass(const char* className, WNDPROC procedure, HBRUSH background, HCURSOR cursor)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = background;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass);
}

} // namespace platform

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    // The name check goes through FindClass, so it ignores case: once "Button" is registered,
    // "BUTTON" gives 0. A name whose class was unregistered is free again, since FindClass skips
    // that record.
    if (!windowClass || !windowClass->lpszClassName || platform::IsIntegerName(windowClass->lpszClassName) ||
        !windowClass->lpfnWndProc || platform::FindClass(windowClass->lpszClassName))
        return 0;
    platform::WindowClass record;
    record.name = windowClass->lpszClassName;
    record.atom = platform::nextAtom++;
    record.style = windowClass->style;
    record.procedure = windowClass->lpfnWndProc;
    record.instance = windowClass->hInstance;
    record.icon = windowClass->hIcon;
    record.cursor = windowClass->hCursor;
    record.background = windowClass->hbrBackground;
    platform::Classes().push_back(record);
    return record.atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE)
{
    // A class that is already unregistered is not found, so a second call gives FALSE.
    const platform::WindowClass* found = className ? platform::FindClass(className) : nullptr;
    if (!found)
        return FALSE;
    // A window still in use keeps its class registered. One that is being destroyed does not
    // count, as the record outlives the registration.
    for (const platform::Window* window : platform::AllWindows()) {
        if (window->windowClass == found && !window->destroying)
            return FALSE;
    }
    const_cast<platform::WindowClass*>(found)->registered = false;
    return TRUE;
}
