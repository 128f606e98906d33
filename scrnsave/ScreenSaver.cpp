// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The process entry of a screen saver: reads the command line and configures,
// runs full screen or previews inside another window.
#include "scrnsave/ScreenSaver.h"

#include "scrnsave/CommandLine.h"

HINSTANCE SaverInstance = nullptr;

namespace {

constexpr char SaverClassName[] = "WindowsScreenSaverClass";
// The full-screen window's name, which window managers and tools show.
constexpr char SaverWindowName[] = "Ruvelin";
constexpr int SaverIconId = 100;
constexpr int ExitFailure = -1;

// The Windows 95 family sets the top bit of the version; NT clears it.
bool IsWindows95Family() { return (GetVersion() & 0x80000000UL) != 0; }

// How often a preview compares its size with its parent's.
constexpr DWORD ParentSizeCheckMilliseconds = 250;

// Gives a preview child its parent's client size when that changed: nothing
// tells a child that its parent, a window of another process, was resized.
void FollowParentSize(HWND window, HWND parent)
{
    RECT wanted{};
    RECT now{};
    if (!IsWindow(window) || !GetClientRect(parent, &wanted) || !GetClientRect(window, &now))
        return;
    const int width = wanted.right - wanted.left;
    const int height = wanted.bottom - wanted.top;
    if (width != now.right || height != now.bottom)
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs until the saver window is gone and the quit message arrives. A preview
// passes its window and the parent, whose size the window then follows.
void RunMessageLoop(HWND preview = nullptr, HWND parent = nullptr)
{
    MSG message;
    DWORD lastCheck = GetTickCount();
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (preview && GetTickCount() - lastCheck >= ParentSizeCheckMilliseconds) {
            lastCheck = GetTickCount();
            FollowParentSize(preview, parent);
        }
    }
}

int Configure(HWND parent)
{
    if (!RegisterDialogClasses(SaverInstance))
        return 0;
    // The wide call, so that the template's Japanese texts and font name reach
    // the controls as Unicode in every locale; the narrow one would turn them
    // into the ANSI code page, question marks outside Japan.
    return static_cast<int>(
        DialogBoxParamW(SaverInstance, MAKEINTRESOURCEW(ConfigDialogId), parent, ConfigDialogProc, 0));
}

int RunFullScreen()
{
    // Started again while running: show the one that runs and leave it alone.
    if (HWND running = FindWindowA(SaverClassName, nullptr)) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!RegisterSaverClass())
        return ExitFailure;
    // Every monitor: the virtual screen, whose origin is left of or above the
    // primary monitor's when another monitor lies there.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, SaverClassName, SaverWindowName, WS_POPUP | WS_VISIBLE,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                                  nullptr, SaverInstance, nullptr);
    if (!window)
        return ExitFailure;
    ShowCursor(FALSE);
    RunMessageLoop();
    ShowCursor(TRUE);
    return 0;
}

int RunPreview(HWND parent)
{
    if (!IsWindow(parent))
        return ExitFailure;
    if (!RegisterSaverClass())
        return ExitFailure;
    RECT client{};
    GetClientRect(parent, &client);
    HWND window = CreateWindowExA(0, SaverClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right - client.left,
                                  client.bottom - client.top, parent, nullptr, SaverInstance, nullptr);
    if (!window)
        return ExitFailure;
    RunMessageLoop(window, parent);
    return 0;
}

// Only the Windows 95 family keeps a screen saver password; NT locks the
// workstation instead and Linux has neither, so elsewhere A is refused. The
// password provider of the 95 family is a DLL this library does not load: there
// A ends quietly, leaving the password as it was.
int ChangePassword()
{
    if (!IsWindows95Family())
        return ExitFailure;
    return 0;
}

} // namespace

bool RegisterSaverClass()
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    windowClass.lpfnWndProc = SaverProc;
    windowClass.hInstance = SaverInstance;
    windowClass.hIcon = LoadIconA(SaverInstance, MAKEINTRESOURCEA(SaverIconId));
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = SaverClassName;
    return RegisterClassA(&windowClass) != 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    SaverInstance = instance;
    const CommandLine parsed = ParseCommandLine(commandLine);
    switch (parsed.mode) {
    case SaverMode::Run:
        return RunFullScreen();
    case SaverMode::Configure:
        return Configure(GetForegroundWindow());
    case SaverMode::ConfigureAlone:
        return Configure(nullptr);
    case SaverMode::Preview:
        return RunPreview(reinterpret_cast<HWND>(parsed.handle));
    case SaverMode::ChangePassword:
        return ChangePassword();
    case SaverMode::Invalid:
        break;
    }
    return ExitFailure;
}
