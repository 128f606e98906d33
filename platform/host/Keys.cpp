// SPDX-License-Identifier: MIT

// The one table of keys by their Windows virtual-key codes.

#include "platform/host/Keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <iterator>

namespace platform::host {
namespace {

// A key by its keysym and its SDL keycode (0 where SDL has none of its own),
// with its Windows code. Letters, digits and function keys are ranges
// (RangeKey), the rest is this table.
struct Key {
    std::uint32_t keysym;
    SDL_Keycode sdl;
    UINT virtualKey;
};

constexpr Key Keys[] = {
    {XKB_KEY_BackSpace, SDLK_BACKSPACE, VK_BACK},
    {XKB_KEY_Tab, SDLK_TAB, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, 0, VK_TAB},
    {XKB_KEY_Return, SDLK_RETURN, VK_RETURN},
    {XKB_KEY_KP_Enter, SDLK_KP_ENTER, VK_RETURN},
    {XKB_KEY_Escape, SDLK_ESCAPE, VK_ESCAPE},
    {XKB_KEY_space, SDLK_SPACE, VK_SPACE},
    {XKB_KEY_Prior, SDLK_PAGEUP, VK_PRIOR},
    {XKB_KEY_Next, SDLK_PAGEDOWN, VK_NEXT},
    {XKB_KEY_End, SDLK_END, VK_END},
    {XKB_KEY_Home, SDLK_HOME, VK_HOME},
    {XKB_KEY_Left, SDLK_LEFT, VK_LEFT},
    {XKB_KEY_Up, SDLK_UP, VK_UP},
    {XKB_KEY_Right, SDLK_RIGHT, VK_RIGHT},
    {XKB_KEY_Down, SDLK_DOWN, VK_DOWN},
    {XKB_KEY_Shift_L, SDLK_LSHIFT, VK_SHIFT},
    {XKB_KEY_Shift_R, SDLK_RSHIFT, VK_SHIFT},
    {XKB_KEY_Control_L, SDLK_LCTRL, VK_CONTROL},
    {XKB_KEY_Control_R, SDLK_RCTRL, VK_CONTROL},
    {XKB_KEY_Alt_L, SDLK_LALT, VK_MENU},
    {XKB_KEY_Alt_R, SDLK_RALT, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, 0, VK_MENU},
    {XKB_KEY_Super_L, SDLK_LGUI, VK_LWIN},
    {XKB_KEY_Super_R, SDLK_RGUI, VK_RWIN},
    {XKB_KEY_Menu, SDLK_APPLICATION, VK_APPS},
    {XKB_KEY_Pause, SDLK_PAUSE, VK_PAUSE},
    {XKB_KEY_Caps_Lock, SDLK_CAPSLOCK, VK_CAPITAL},
    {XKB_KEY_Num_Lock, SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, SDLK_SCROLLLOCK, VK_SCROLL},
    {XKB_KEY_Print, SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {XKB_KEY_Insert, SDLK_INSERT, VK_INSERT},
    {XKB_KEY_Delete, SDLK_DELETE, VK_DELETE},
    {XKB_KEY_KP_0, SDLK_KP_0, VK_NUMPAD0},
    {XKB_KEY_KP_1, SDLK_KP_1, VK_NUMPAD0 + 1},
    {XKB_KEY_KP_2, SDLK_KP_2, VK_NUMPAD0 + 2},
    {XKB_KEY_KP_3, SDLK_KP_3, VK_NUMPAD0 + 3},
    {XKB_KEY_KP_4, SDLK_KP_4, VK_NUMPAD0 + 4},
    {XKB_KEY_KP_5, SDLK_KP_5, VK_NUMPAD0 + 5},
    {XKB_KEY_KP_6, SDLK_KP_6, VK_NUMPAD0 + 6},
    {XKB_KEY_KP_7, SDLK_KP_7, VK_NUMPAD0 + 7},
    {XKB_KEY_KP_8, SDLK_KP_8, VK_NUMPAD0 + 8},
    {XKB_KEY_KP_9, SDLK_KP_9, VK_NUMPAD0 + 9},
    // The keypad without Num Lock, as Windows names it then.
    {XKB_KEY_KP_Insert, 0, VK_INSERT},
    {XKB_KEY_KP_End, 0, VK_END},
    {XKB_KEY_KP_Down, 0, VK_DOWN},
    {XKB_KEY_KP_Next, 0, VK_NEXT},
    {XKB_KEY_KP_Left, 0, VK_LEFT},
    {XKB_KEY_KP_Right, 0, VK_RIGHT},
    {XKB_KEY_KP_Home, 0, VK_HOME},
    {XKB_KEY_KP_Up, 0, VK_UP},
    {XKB_KEY_KP_Prior, 0, VK_PRIOR},
    {XKB_KEY_KP_Delete, 0, VK_DELETE},
    {XKB_KEY_KP_Multiply, SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {XKB_KEY_KP_Add, SDLK_KP_PLUS, VK_ADD},
    {XKB_KEY_KP_Subtract, SDLK_KP_MINUS, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, SDLK_KP_PERIOD, VK_DECIMAL},
    {XKB_KEY_KP_Divide, SDLK_KP_DIVIDE, VK_DIVIDE},
    {XKB_KEY_semicolon, SDLK_SEMICOLON, VK_OEM_1},
    {XKB_KEY_equal, SDLK_EQUALS, VK_OEM_PLUS},
    {XKB_KEY_comma, SDLK_COMMA, VK_OEM_COMMA},
    {XKB_KEY_minus, SDLK_MINUS, VK_OEM_MINUS},
    {XKB_KEY_period, SDLK_PERIOD, VK_OEM_PERIOD},
    {XKB_KEY_slash, SDLK_SLASH, VK_OEM_2},
    {XKB_KEY_grave, SDLK_BACKQUOTE, VK_OEM_3},
    {XKB_KEY_bracketleft, SDLK_LEFTBRACKET, VK_OEM_4},
    {XKB_KEY_backslash, SDLK_BACKSLASH, VK_OEM_5},
    {XKB_KEY_bracketright, SDLK_RIGHTBRACKET, VK_OEM_6},
    {XKB_KEY_apostrophe, SDLK_QUOTE, VK_OEM_7},
};

// Windows numbers 24 function keys from VK_F1.
constexpr int FunctionKeys = 24;

} // namespace

UINT VirtualKeyOfKeysym(std::uint32_t keysym)
{
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return static_cast<UINT>('A' + (keysym - XKB_KEY_a));
    if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z)
        return static_cast<UINT>('A' + (keysym - XKB_KEY_A));
    if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9)
        return static_cast<UINT>('0' + (keysym - XKB_KEY_0));
    if (keysym >= XKB_KEY_F1 && keysym < XKB_KEY_F1 + FunctionKeys)
        return static_cast<UINT>(VK_F1 + (keysym - XKB_KEY_F1));
    for (const Key& key : Keys) {
        if (key.keysym == keysym)
            return key.virtualKey;
    }
    return NoVirtualKey;
}

UINT VirtualKeyOfSdl(SDL_Keycode sdl)
{
    if (sdl >= SDLK_a && sdl <= SDLK_z)
        return static_cast<UINT>('A' + (sdl - SDLK_a));
    if (sdl >= SDLK_0 && sdl <= SDLK_9)
        return static_cast<UINT>('0' + (sdl - SDLK_0));
    if (sdl >= SDLK_F1 && sdl <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (sdl - SDLK_F1));
    if (sdl >= SDLK_F13 && sdl <= SDLK_F24)
        return static_cast<UINT>(VK_F1 + 12 + (sdl - SDLK_F13));
    if (sdl == 0)
        return NoVirtualKey;
    for (const Key& key : Keys) {
        if (key.sdl == sdl)
            return key.virtualKey;
    }
    return NoVirtualKey;
}

Modifiers ModifiersAfterKey(Modifiers before, UINT virtualKey, bool down)
{
    Modifiers after = before;
    switch (virtualKey) {
    case VK_SHIFT:
        after.shift = down;
        break;
    case VK_CONTROL:
        after.control = down;
        break;
    case VK_MENU:
        after.alt = down;
        break;
    case VK_CAPITAL:
        if (down)
            after.capsLock = !before.capsLock;
        break;
    default:
        break;
    }
    return after;
}

} // namespace platform::host
