// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// A real, visible top-level window for tests that render, painted black by its
// class like the saver window.
#pragma once

#include "platform/win32.h"

#include <string>

namespace testsupport {

class TestWindow {
public:
    // A popup window of that client size at the screen's top-left corner, whose
    // class has `procedure` as its window procedure (DefWindowProcA if null).
    // Hidden windows suit tests that only record calls: under Wine, destroying a
    // shown window waits for the X server for about two seconds.
    TestWindow(int width, int height, WNDPROC procedure = nullptr, bool visible = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window; }
    // Destroys the window now (WM_DESTROY reaches its procedure).
    void Destroy();

private:
    HWND window = nullptr;
    std::string className;
};

} // namespace testsupport
