// SPDX-License-Identifier: MIT

// SDL's events turned into window messages: keys and mouse input posted to
// the window that owns the SDL window, activation, resizes, the close box.

#include "SdlHost.h"

#include "platform/user/WindowRecord.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::host {
namespace {

UINT VirtualKey(SDL_Keycode key, SDL_Scancode scancode)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<UINT>(VK_NUMPAD1 + (scancode - SDL_SCANCODE_KP_1));
    switch (key) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_APPLICATION:
        return VK_APPS;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0xFF; // a key without a Windows code of its own
    }
}

Window* WindowOf(Uint32 windowId) { return WindowOfHost(HostWindowFromId(windowId)); }

// The window that takes input from an SDL window, when it accepts input.
Window* InputWindow(Uint32 windowId)
{
    Window* window = WindowOf(windowId);
    if (!window || window->destroying || !window->enabled)
        return nullptr;
    return window;
}

// Key-message lParam bits: the repeat count is in the low word, the scan
// code in bits 16 to 23.
constexpr LPARAM AltDownBit = 1L << 29;
constexpr LPARAM PreviousStateBit = 1L << 30;
constexpr LPARAM TransitionBit = 1L << 31;

void TranslateKey(const SDL_KeyboardEvent& event)
{
    Window* window = InputWindow(event.windowID);
    if (!window)
        return;
    bool down = event.type == SDL_KEYDOWN;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    UINT key = VirtualKey(event.keysym.sym, event.keysym.scancode);
    bool system = alt || key == VK_F10 || key == VK_MENU;
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= AltDownBit;
    if (!down)
        lParam |= PreviousStateBit | TransitionBit;
    else if (event.repeat)
        lParam |= PreviousStateBit;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    QueueMessage(HandleOf(window), message, key, static_cast<LPARAM>(static_cast<DWORD>(lParam)));
}

void TranslateMouse(Uint32 windowId, UINT message, int x, int y)
{
    Window* window = InputWindow(windowId);
    if (!window)
        return;
    // A window spanning several displays takes input from each of them, in
    // its own coordinates.
    SDL_Point origin{0, 0};
    HostWindowFromId(windowId, &origin);
    x += origin.x;
    y += origin.y;
    HWND handle = HandleOf(window);
    WPARAM keys = MouseKeyFlags();
    SendMessageA(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, message));
    if (IsWindow(handle))
        QueueMessage(handle, message, keys, MAKELPARAM(x, y));
}

// The SDL window that the host's focus events gave the keyboard last, and
// whether a window of ours lost it since the queue was last emptied. A loss is
// judged only then: the host moves the focus between our own windows (the
// parts of a window spanning displays, a window it focuses on showing) by a
// loss and a gain, and only a loss that no gain follows takes the focus to
// another program.
Uint32 hostFocus = 0;
bool focusLost = false;

void NoteFocusEvent(const SDL_WindowEvent& event, const Window* window)
{
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        hostFocus = event.windowID;
        focusLost = false;
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (hostFocus == event.windowID)
            hostFocus = 0;
        // A child of a foreign window is not activated by Win32 here, so its
        // focus is not the program's.
        if (window && !window->foreignParent)
            focusLost = true;
    }
}

void SettleHostFocus()
{
    if (!focusLost)
        return;
    focusLost = false;
    if (hostFocus && SDL_GetWindowFromID(hostFocus))
        return;
    hostFocus = 0;
    HostFocusLeft();
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    Window* window = WindowOf(event.windowID);
    NoteFocusEvent(event, window && !window->destroying ? window : nullptr);
    if (!window || window->destroying)
        return;
    HWND handle = HandleOf(window);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        if (window->enabled)
            QueueMessage(handle, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!window->foreignParent)
            HostFocusGained(window);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A child of a foreign window fills it, so it takes the new size too; the
        // per-display windows of a spanning window keep the window's own size.
        if (!window->hostWindow->spanning && (event.data1 != window->Width() || event.data2 != window->Height())) {
            window->rect.right = window->rect.left + event.data1;
            window->rect.bottom = window->rect.top + event.data2;
            SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(event.data1, event.data2));
            if (IsWindow(handle))
                InvalidateRect(handle, nullptr, TRUE);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!window->foreignParent && !window->hostWindow->spanning) {
            int width = window->Width(), height = window->Height();
            window->rect = RECT{event.data1, event.data2, event.data1 + width, event.data2 + height};
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The surface keeps the window's pixels: show them again.
        ShowEverything(window->hostWindow);
        break;
    default:
        break;
    }
}

// Tells every top-level window that the displays changed, as Windows does
// with WM_DISPLAYCHANGE (bits a pixel, and the primary display's size).
void AnnounceDisplayChange()
{
    int width = 0, height = 0;
    ScreenSize(width, height);
    std::vector<HWND> handles;
    for (HostWindow* host : HostWindows()) {
        Window* window = WindowOfHost(host);
        if (window && !window->destroying && !window->foreignParent)
            handles.push_back(HandleOf(window));
    }
    for (HWND handle : handles) {
        if (IsWindow(handle))
            SendMessageA(handle, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    }
}

void LoseDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (driver && std::strcmp(driver, "wayland") == 0)
        DisplayLost(std::string("WAYLAND_DISPLAY=") + (wayland ? wayland : "wayland-0"));
    if (driver && std::strcmp(driver, "x11") == 0)
        DisplayLost(std::string("DISPLAY=") + (x11 ? x11 : ""));
    DisplayLost(std::string("SDL's ") + (driver ? driver : "video") + " display");
}

} // namespace

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        TranslateMouse(event.motion.windowID, WM_MOUSEMOVE, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        default:
            message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
            break;
        }
        TranslateMouse(event.button.windowID, message, event.button.x, event.button.y);
        break;
    }
    case SDL_DISPLAYEVENT:
        // A monitor came or went.
        AnnounceDisplayChange();
        break;
    case SDL_QUIT:
        // SDL quits only when its display connection broke (it handles no
        // signals here and keeps running without windows): the compositor
        // went away.
        LoseDisplay();
        break;
    case SDL_MOUSEWHEEL: {
        Window* window = InputWindow(event.wheel.windowID);
        if (window) {
            POINT point = CursorPosition();
            auto delta = static_cast<WORD>(static_cast<short>(event.wheel.y * WHEEL_DELTA));
            QueueMessage(HandleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), delta),
                         MAKELPARAM(point.x, point.y));
        }
        break;
    }
    default:
        break;
    }
}

void PumpEvents()
{
    if (!VideoReady())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event);
    if (X11ScreenChanged())
        AnnounceDisplayChange();
    SettleHostFocus();
}

void WaitForEvents(int milliseconds)
{
    if (!VideoReady()) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        TranslateEvent(event);
        PumpEvents();
    } else if (X11ScreenChanged()) {
        AnnounceDisplayChange();
    }
}

} // namespace platform::host
