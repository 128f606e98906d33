// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Small helpers for the window, message, timer and GDI conformance tests.
#pragma once

#include "platform/win32.h"

#include <set>
#include <string>

namespace testsupport {

// Registers a class the first time a test asks for it; later calls do nothing.
inline bool RegisterOnce(const char* name, WNDPROC procedure, HBRUSH background = nullptr)
{
    static std::set<std::string> registered;
    if (registered.count(name))
        return true;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    if (!RegisterClassA(&windowClass))
        return false;
    registered.insert(name);
    return true;
}

// Dispatches whatever is waiting, so that a test starts with an empty queue.
inline void DrainMessages()
{
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            DispatchMessageA(&message);
    }
}

// Runs the message loop until `done` holds or a guard timer of `guardMs`
// milliseconds fires; false when the guard ended it. Never used to measure time.
template <typename Done> bool PumpUntil(Done done, UINT guardMs = 5000)
{
    UINT_PTR guard = SetTimer(nullptr, 0, guardMs, nullptr);
    MSG message{};
    bool result = true;
    while (!done()) {
        if (!GetMessageA(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            result = done();
            break;
        }
        if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == guard) {
            result = done();
            break;
        }
        DispatchMessageA(&message);
    }
    KillTimer(nullptr, guard);
    return result;
}

} // namespace testsupport
