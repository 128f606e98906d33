// SPDX-License-Identifier: MIT

// The one table of keys and their Windows virtual-key codes, for every
// backend: SDL's keycodes, and the keysyms of X11 and of xkbcommon (one
// numbering) that the screen covers and the Wayland keyboard report.
#pragma once

#include "platform/host/Host.h"

#include <SDL.h>

#include <cstdint>

namespace platform::host {

// The virtual-key code Windows gives a key with no code of its own.
constexpr UINT NoVirtualKey = 0xFF;

// A key's virtual-key code from the keysym of its first level (unshifted,
// as Windows names keys); NoVirtualKey for one without.
UINT VirtualKeyOfKeysym(std::uint32_t keysym);

// A key's virtual-key code from SDL's keycode; NoVirtualKey for one without.
UINT VirtualKeyOfSdl(SDL_Keycode key);

// The modifiers once a key went down or up, from those the display system
// gives with the key's event, which X11 and xkbcommon take before the key:
// a modifier key is held while it is down, and Caps Lock toggles as it goes
// down.
Modifiers ModifiersAfterKey(Modifiers before, UINT virtualKey, bool down);

} // namespace platform::host
