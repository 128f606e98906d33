/* The Windows counterpart of makewindow.c, for the preview tests under Wine: a
 * plain blue top-level window, as a control panel would hand the saver. Prints
 * the window's handle in decimal, then runs until killed.
 *
 * usage: e2e_makewindow [x y width height]
 */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int main(int argc, char** argv)
{
    int x = 40, y = 40, width = 320, height = 240;
    if (argc == 5) {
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
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
