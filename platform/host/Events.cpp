// SPDX-License-Identifier: MIT

// SDL's events turned into reports to the window layer's event sink: keys,
// the pointer, focus, sizes and moves, the close box, exposure, the displays.

#include "SdlHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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

void TranslateKey(const SDL_KeyboardEvent& event, EventSink& sink)
{
    HostWindow* window = HostWindowFromId(event.windowID);
    if (!window)
        return;
    KeyEvent key;
    key.virtualKey = VirtualKey(event.keysym.sym, event.keysym.scancode);
    key.scanCode = static_cast<unsigned>(event.keysym.scancode);
    key.down = event.type == SDL_KEYDOWN;
    key.repeat = event.repeat != 0;
    key.alt = (event.keysym.mod & KMOD_ALT) != 0;
    sink.KeyChanged(window, key);
}

void TranslatePointer(Uint32 windowId, PointerButton button, bool down, int x, int y, EventSink& sink)
{
    // A window spanning several displays takes input from each of them, in
    // its own coordinates.
    SDL_Point origin{0, 0};
    HostWindow* window = HostWindowFromId(windowId, &origin);
    if (!window)
        return;
    sink.PointerChanged(window, button, down, POINT{x + origin.x, y + origin.y});
}

PointerButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return PointerButton::Left;
    case SDL_BUTTON_RIGHT:
        return PointerButton::Right;
    case SDL_BUTTON_MIDDLE:
        return PointerButton::Middle;
    default:
        return PointerButton::Other;
    }
}

// The SDL window that the host's focus events gave the keyboard last. It is
// kept per SDL window rather than per host window: the host moves the focus
// between the parts of a window spanning displays by a loss and a gain, in
// either order.
Uint32 hostFocus = 0;

void TranslateWindowEvent(const SDL_WindowEvent& event, EventSink& sink)
{
    HostWindow* window = HostWindowFromId(event.windowID);
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        hostFocus = event.windowID;
        sink.FocusGained(window);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (hostFocus == event.windowID)
            hostFocus = 0;
        sink.FocusLost(window);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (window)
            sink.CloseRequested(window);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The per-display windows of a spanning window keep the window's own size.
        if (window && !window->spanning)
            sink.Resized(window, event.data1, event.data2);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (window && !window->spanning)
            sink.Moved(window, POINT{event.data1, event.data2});
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (window)
            sink.Exposed(window);
        break;
    default:
        break;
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

void TranslateEvent(const SDL_Event& event, EventSink& sink)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window, sink);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, sink);
        break;
    case SDL_MOUSEMOTION:
        TranslatePointer(event.motion.windowID, PointerButton::None, false, event.motion.x, event.motion.y, sink);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslatePointer(event.button.windowID, ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                         event.button.x, event.button.y, sink);
        break;
    case SDL_DISPLAYEVENT:
        // A monitor came or went.
        sink.DisplaysChanged();
        break;
    case SDL_QUIT:
        // SDL quits only when its display connection broke (it handles no
        // signals here and keeps running without windows): the compositor
        // went away.
        LoseDisplay();
        break;
    case SDL_MOUSEWHEEL:
        if (HostWindow* window = HostWindowFromId(event.wheel.windowID))
            sink.WheelTurned(window, event.wheel.y);
        break;
    default:
        break;
    }
}

void PumpEvents(EventSink& sink)
{
    if (!VideoReady())
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        TranslateEvent(event, sink);
    PumpWaylandToplevels(sink);
    if (X11ScreenChanged(sink))
        sink.DisplaysChanged();
    sink.QueueEmptied();
}

void WaitForEvents(int milliseconds, EventSink& sink)
{
    if (!VideoReady()) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
        return;
    }
    // Toplevels of our own have their own connection, which SDL does not
    // watch: that one is waited on, and SDL's events are taken at least
    // every 50 ms.
    constexpr int MostWaitForOwnToplevels = 50;
    if (WaitForWaylandToplevels(milliseconds < 0 ? MostWaitForOwnToplevels
                                                 : std::min(milliseconds, MostWaitForOwnToplevels))) {
        PumpEvents(sink);
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, milliseconds)) {
        TranslateEvent(event, sink);
        PumpEvents(sink);
    } else if (X11ScreenChanged(sink)) {
        sink.DisplaysChanged();
    }
}

bool HoldsKeyboardFocus()
{
    if (WaylandToplevelHoldsFocus())
        return true;
    if (hostFocus && SDL_GetWindowFromID(hostFocus))
        return true;
    hostFocus = 0;
    return false;
}

} // namespace platform::host
