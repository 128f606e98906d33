// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
/* The Windows counterpart of makewindow.c, for the preview tests under Wine: a
 * plain blue top-level window, as a control panel would hand the saver. Prints
 * the window's handle in decimal, then runs until killed.
 * - Given a number of seconds, it destroys the window after that long
 *   (printing "destroying" before and "destroyed" after) and runs on without it.
 * - Given a later size and a number of seconds, it grows to the later size
 *   after that long, and prints the client size of its first child
 *   ("child WxH") whenever that changes.
 *
 * usage: e2e_makewindow [x y width height [seconds | later_width later_height seconds]]
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

enum { DestroyTimer = 1, WatchTimer = 2, GrowTimer = 3 };
static int destroyOnPurpose = 0;
static int laterWidth, laterHeight;
static RECT lastChild;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == DestroyTimer) {
        KillTimer(window, DestroyTimer);
        destroyOnPurpose = 1;
        printf("destroying\n");
        fflush(stdout);
        DestroyWindow(window);
        printf("destroyed\n");
        fflush(stdout);
        return 0;
    }
    if (message == WM_TIMER && wParam == WatchTimer) {
        HWND child = GetWindow(window, GW_CHILD);
        RECT client = {0, 0, 0, 0};
        if (child && GetClientRect(child, &client) && !EqualRect(&client, &lastChild)) {
            lastChild = client;
            printf("child %ldx%ld\n", (long)client.right, (long)client.bottom);
            fflush(stdout);
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == GrowTimer) {
        KillTimer(window, GrowTimer);
        SetWindowPos(window, NULL, 0, 0, laterWidth, laterHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (message == WM_DESTROY) {
        if (!destroyOnPurpose)
            PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main(int argc, char** argv)
{
    int x = 40, y = 40, width = 320, height = 240;
    int destroySeconds = 0, laterSeconds = 0;
    if (argc == 6)
        destroySeconds = atoi(argv[5]);
    if (argc == 8) {
        laterWidth = atoi(argv[5]);
        laterHeight = atoi(argv[6]);
        laterSeconds = atoi(argv[7]);
    }
    if (argc == 5 || argc == 6 || argc == 8) {
        x = atoi(argv[1]);
        y = atoi(argv[2]);
        width = atoi(argv[3]);
        height = atoi(argv[4]);
    }
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hbrBackground = CreateSolidBrush(RGB(0x30, 0x50, 0x80));
    windowClass.lpszClassName = "E2eParentWindow";
    if (!RegisterClassA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "e2e", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                                  width, height, NULL, NULL, windowClass.hInstance, NULL);
    if (!window)
        return 1;
    UpdateWindow(window);
    printf("%lu\n", (unsigned long)(ULONG_PTR)window);
    fflush(stdout);
    if (destroySeconds > 0)
        SetTimer(window, DestroyTimer, (UINT)destroySeconds * 1000, NULL);
    if (laterSeconds > 0) {
        SetTimer(window, WatchTimer, 100, NULL);
        SetTimer(window, GrowTimer, (UINT)laterSeconds * 1000, NULL);
    }
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
