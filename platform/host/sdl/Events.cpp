// SPDX-License-Identifier: MIT

// SDL's events turned into reports to the window layer's event sink: keys,
// the pointer, focus, sizes and moves, the close box, exposure, the displays.

#include "platform/host/Backend.h"
#include "platform/host/Keys.h"
#include "platform/host/sdl/Sdl.h"

namespace platform::host {
namespace {

void TranslateKey(const SDL_KeyboardEvent& event, EventSink& sink)
{
    HostWindow* window = HostWindowFromId(event.windowID);
    if (!window)
        return;
    KeyEvent key;
    key.virtualKey = VirtualKeyOfSdl(event.keysym.sym);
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

void LoseDisplay() { DisplayLost(TheBackend().displayName()); }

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

bool SdlHoldsFocus()
{
    if (hostFocus && SDL_GetWindowFromID(hostFocus))
        return true;
    hostFocus = 0;
    return false;
}

} // namespace platform::host
