// SPDX-License-Identifier: MIT

// The keyboard and pointer state as SDL keeps it, and the cursor.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"

namespace platform::host {
namespace {

bool cursorVisible = true;

} // namespace

void ApplySdlCursor()
{
    if (VideoReady())
        SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

Modifiers KeyboardModifiers()
{
    const SDL_Keymod state = SDL_GetModState();
    Modifiers modifiers;
    modifiers.shift = (state & KMOD_SHIFT) != 0;
    modifiers.control = (state & KMOD_CTRL) != 0;
    modifiers.alt = (state & KMOD_ALT) != 0;
    modifiers.capsLock = (state & KMOD_CAPS) != 0;
    return modifiers;
}

WPARAM MouseKeyFlags()
{
    int x = 0, y = 0;
    Uint32 buttons = SDL_GetMouseState(&x, &y);
    Modifiers modifiers = KeyboardModifiers();
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    if (modifiers.shift)
        keys |= MK_SHIFT;
    if (modifiers.control)
        keys |= MK_CONTROL;
    return keys;
}

POINT CursorPosition()
{
    int x = 0, y = 0;
    if (VideoReady())
        SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

void SetCursorVisible(bool visible)
{
    cursorVisible = visible;
    ApplySdlCursor();
    if (TheBackend().setCursor)
        TheBackend().setCursor(visible);
}

} // namespace platform::host
