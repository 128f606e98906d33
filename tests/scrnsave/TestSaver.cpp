// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "TestSaver.h"

#include "scrnsave/ScreenSaver.h"

namespace {
// Window procedure of the test saver, which counts each WM_CLOSE before DefSaverProc handles it
// and lets the tests read and clear that count.
int closeCount = 0;
}

int testsupport::CloseCount() { return closeCount; }
void testsupport::Reset() { closeCount = 0; }

LRESULT CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        ++closeCount;
    // Destruction ends here, so nothing DefSaverProc might do on it happens in the tests.
    if (message == WM_DESTROY || message == WM_NCDESTROY)
        return 0;
    return DefSaverProc(window, message, wParam, lParam);
}
