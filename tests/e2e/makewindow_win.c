/* The Windows counterpart of makewindow.c, for the preview tests under Wine: a
 * plain blue top-level window, as a control panel would hand the saver. Prints
 * the window's handle in decimal, then runs until killed. Given a number of
 * seconds, it destroys the window after that long (printing "destroying"
 * before and "destroyed" after) and runs on without it.
 *
 * usage: e2e_makewindow [x y width height [seconds]]
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static int destroyOnPurpose = 0;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == 1) {
        KillTimer(window, 1);
        destroyOnPurpose = 1;
        printf("destroying\n");
        fflush(stdout);
        DestroyWindow(window);
        printf("destroyed\n");
        fflush(stdout);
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
    int x = 40, y = 40, width = 320, height = 240, seconds = 0;
    if (argc == 6)
        seconds = atoi(argv[5]);
    if (argc == 5 || argc == 6) {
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
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "e2e", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x,
                                  y, width, height, NULL, NULL, windowClass.hInstance, NULL);
    if (!window)
        return 1;
    UpdateWindow(window);
    printf("%lu\n", (unsigned long)(ULONG_PTR)window);
    fflush(stdout);
    if (seconds > 0)
        SetTimer(window, 1, (UINT)seconds * 1000, NULL);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
