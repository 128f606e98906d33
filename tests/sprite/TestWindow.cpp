// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/TestWindow.h"

namespace testsupport {
namespace {
// Gives each TestWindow a window class and one window of its own, and on destruction empties the
// thread's message queue, so that tests in one process do not disturb each other.
int classNumber = 0;
}

TestWindow::TestWindow(int width, int height, WNDPROC procedure, bool visible)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A class stays registered after its window is gone, so a reused name would fail to register
    // the new procedure.
    className = "RuvelinTestWindow" + std::to_string(++classNumber);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure ? procedure : DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    RegisterClassA(&windowClass);
    window = CreateWindowExA(WS_EX_TOPMOST, className.c_str(), "Ruvelin test", WS_POPUP | (visible ? WS_VISIBLE : 0), 0,
                             0, width, height, nullptr, nullptr, instance, nullptr);
    if (window)
        UpdateWindow(window);
}

TestWindow::~TestWindow() { Destroy(); }

void TestWindow::Destroy()
{
    if (window) {
        DestroyWindow(window);
        window = nullptr;
        // Drain what the destruction posted (WM_QUIT from a saver procedure).
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A WM_QUIT passed on would end a later message loop; it is dropped, as are timer
            // messages.
            if (message.message != WM_QUIT && message.message != WM_TIMER)
                DispatchMessageA(&message);
        }
    }
}

} // namespace testsupport
