// SPDX-License-Identifier: MIT

// SDL's events turned into reports to the window layer's event sink: keys,
// the pointer, focus, sizes and moves, the close box, exposure, the displays.

#include "platform/host/Backend.h"
#include "platform/host/Keys.h"
#include "platform/host/sdl/Sdl.h"

namespace platform::host {
namespace {

// The buttons as SDL's pointer events left them: a motion event says which
// are held, a button event changes its own.
Uint32 heldButtons = 0;

InputState StateOf(Uint16 mod)
{
    InputState state;
    state.modifiers.shift = (mod & KMOD_SHIFT) != 0;
    state.modifiers.control = (mod & KMOD_CTRL) != 0;
    state.modifiers.alt = (mod & KMOD_ALT) != 0;
    state.modifiers.capsLock = (mod & KMOD_CAPS) != 0;
    state.left = (heldButtons & SDL_BUTTON_LMASK) != 0;
    state.right = (heldButtons & SDL_BUTTON_RMASK) != 0;
    state.middle = (heldButtons & SDL_BUTTON_MMASK) != 0;
    return state;
}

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
    // SDL's modifiers of a key event already count the key itself.
    key.state = StateOf(event.keysym.mod);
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
    sink.PointerChanged(window, button, down, POINT{x + origin.x, y + origin.y}, StateOf(SDL_GetModState()));
}

void FollowButton(Uint8 button, bool down)
{
    if (button < 1 || button > 32)
        return;
    if (down)
        heldButtons |= SDL_BUTTON(button);
    else
        heldButtons &= ~SDL_BUTTON(button);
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

void TranslateWindowEvent(const SDL_WindowEvent& event, EventSink& sink)
{
    int part = 0;
    HostWindow* window = HostWindowFromId(event.windowID, nullptr, &part);
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        sink.FocusGained(window, part);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        sink.FocusLost(window, part);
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
        heldButtons = event.motion.state;
        TranslatePointer(event.motion.windowID, PointerButton::None, false, event.motion.x, event.motion.y, sink);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        FollowButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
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
            sink.WheelTurned(window, event.wheel.y, StateOf(SDL_GetModState()));
        break;
    default:
        break;
    }
}

} // namespace platform::host
