// SPDX-License-Identifier: MIT

// The one table of keys by their Windows virtual-key codes.

#include "platform/host/Keys.h"

#include <iterator>

namespace platform::host {
namespace {

// The keysyms of the table: the X protocol's numbers for keys, which X11
// servers and xkbcommon keymaps both give.
namespace keysyms {
// The printable keys' keysyms equal their ASCII codes, so digits and letters run without gaps and
// need only their first and last values here. The keys that print nothing sit at 0xfe00 and above,
// clear of those ranges.
constexpr std::uint32_t space = 0x0020;
constexpr std::uint32_t apostrophe = 0x0027;
constexpr std::uint32_t comma = 0x002c;
constexpr std::uint32_t minus = 0x002d;
constexpr std::uint32_t period = 0x002e;
constexpr std::uint32_t slash = 0x002f;
constexpr std::uint32_t Digit0 = 0x0030;
constexpr std::uint32_t Digit9 = 0x0039;
constexpr std::uint32_t semicolon = 0x003b;
constexpr std::uint32_t equal = 0x003d;
constexpr std::uint32_t A = 0x0041;
constexpr std::uint32_t Z = 0x005a;
constexpr std::uint32_t bracketleft = 0x005b;
constexpr std::uint32_t backslash = 0x005c;
constexpr std::uint32_t bracketright = 0x005d;
constexpr std::uint32_t grave = 0x0060;
constexpr std::uint32_t a = 0x0061;
constexpr std::uint32_t z = 0x007a;
// The AltGr key of many layouts. The table gives it VK_MENU, as it does both Alt keys.
constexpr std::uint32_t ISO_Level3_Shift = 0xfe03;
// What X11 and xkbcommon layouts commonly give for Tab with Shift held. Its own row keeps
// Shift+Tab a VK_TAB.
constexpr std::uint32_t ISO_Left_Tab = 0xfe20;
constexpr std::uint32_t BackSpace = 0xff08;
constexpr std::uint32_t Tab = 0xff09;
constexpr std::uint32_t Return = 0xff0d;
constexpr std::uint32_t Pause = 0xff13;
constexpr std::uint32_t Scroll_Lock = 0xff14;
constexpr std::uint32_t Escape = 0xff1b;
constexpr std::uint32_t Home = 0xff50;
constexpr std::uint32_t Left = 0xff51;
constexpr std::uint32_t Up = 0xff52;
constexpr std::uint32_t Right = 0xff53;
constexpr std::uint32_t Down = 0xff54;
constexpr std::uint32_t Prior = 0xff55;
constexpr std::uint32_t Next = 0xff56;
constexpr std::uint32_t End = 0xff57;
constexpr std::uint32_t Print = 0xff61;
constexpr std::uint32_t Insert = 0xff63;
constexpr std::uint32_t Menu = 0xff67;
constexpr std::uint32_t Num_Lock = 0xff7f;
constexpr std::uint32_t KP_Enter = 0xff8d;
// KP_Home to KP_Delete are the keypad's keys with Num Lock off, with numbers apart from those of
// Home, Left and the rest, so each needs its own row. SDL keeps one keycode per keypad key
// whatever Num Lock says, hence the 0 in their SDL column.
constexpr std::uint32_t KP_Home = 0xff95;
constexpr std::uint32_t KP_Left = 0xff96;
constexpr std::uint32_t KP_Up = 0xff97;
constexpr std::uint32_t KP_Right = 0xff98;
constexpr std::uint32_t KP_Down = 0xff99;
constexpr std::uint32_t KP_Prior = 0xff9a;
constexpr std::uint32_t KP_Next = 0xff9b;
constexpr std::uint32_t KP_End = 0xff9c;
constexpr std::uint32_t KP_Insert = 0xff9e;
constexpr std::uint32_t KP_Delete = 0xff9f;
constexpr std::uint32_t KP_Multiply = 0xffaa;
constexpr std::uint32_t KP_Add = 0xffab;
constexpr std::uint32_t KP_Subtract = 0xffad;
constexpr std::uint32_t KP_Decimal = 0xffae;
constexpr std::uint32_t KP_Divide = 0xffaf;
constexpr std::uint32_t KP_0 = 0xffb0;
constexpr std::uint32_t KP_1 = 0xffb1;
constexpr std::uint32_t KP_2 = 0xffb2;
constexpr std::uint32_t KP_3 = 0xffb3;
constexpr std::uint32_t KP_4 = 0xffb4;
constexpr std::uint32_t KP_5 = 0xffb5;
constexpr std::uint32_t KP_6 = 0xffb6;
constexpr std::uint32_t KP_7 = 0xffb7;
constexpr std::uint32_t KP_8 = 0xffb8;
constexpr std::uint32_t KP_9 = 0xffb9;
// The start of a run of consecutive numbers: with FunctionKeys at 24 it ends at 0xffd5, below
// Shift_L.
constexpr std::uint32_t F1 = 0xffbe;
constexpr std::uint32_t Shift_L = 0xffe1;
constexpr std::uint32_t Shift_R = 0xffe2;
constexpr std::uint32_t Control_L = 0xffe3;
constexpr std::uint32_t Control_R = 0xffe4;
constexpr std::uint32_t Caps_Lock = 0xffe5;
constexpr std::uint32_t Alt_L = 0xffe9;
constexpr std::uint32_t Alt_R = 0xffea;
constexpr std::uint32_t Super_L = 0xffeb;
constexpr std::uint32_t Super_R = 0xffec;
constexpr std::uint32_t Delete = 0xffff;
} // namespace keysyms

// A key by its keysym and its SDL keycode (0 where SDL has none of its own),
// with its Windows code. Letters, digits and function keys are ranges
// (RangeKey), the rest is this table.
struct Key {
    // Unique within the table, so the order of the rows does not affect what a lookup finds.
    std::uint32_t keysym;
    // Several rows hold 0 here, so 0 must not be searched for; VirtualKeyOfSdl returns before its
    // loop in that case.
    SDL_Keycode sdl;
    // May repeat: Return and KP_Enter both give VK_RETURN, and left and right Shift both give
    // VK_SHIFT. A code therefore does not lead back to a single row.
    UINT virtualKey;
};

// Holds no letters, digits or function keys: both lookups work those out by arithmetic before they
// come here. A key added here needs a keysym outside those ranges, or its row is never reached.
constexpr Key Keys[] = {
    {keysyms::BackSpace, SDLK_BACKSPACE, VK_BACK},
    {keysyms::Tab, SDLK_TAB, VK_TAB},
    {keysyms::ISO_Left_Tab, 0, VK_TAB},
    {keysyms::Return, SDLK_RETURN, VK_RETURN},
    {keysyms::KP_Enter, SDLK_KP_ENTER, VK_RETURN},
    {keysyms::Escape, SDLK_ESCAPE, VK_ESCAPE},
    {keysyms::space, SDLK_SPACE, VK_SPACE},
    {keysyms::Prior, SDLK_PAGEUP, VK_PRIOR},
    {keysyms::Next, SDLK_PAGEDOWN, VK_NEXT},
    {keysyms::End, SDLK_END, VK_END},
    {keysyms::Home, SDLK_HOME, VK_HOME},
    {keysyms::Left, SDLK_LEFT, VK_LEFT},
    {keysyms::Up, SDLK_UP, VK_UP},
    {keysyms::Right, SDLK_RIGHT, VK_RIGHT},
    {keysyms::Down, SDLK_DOWN, VK_DOWN},
    {keysyms::Shift_L, SDLK_LSHIFT, VK_SHIFT},
    {keysyms::Shift_R, SDLK_RSHIFT, VK_SHIFT},
    {keysyms::Control_L, SDLK_LCTRL, VK_CONTROL},
    {keysyms::Control_R, SDLK_RCTRL, VK_CONTROL},
    {keysyms::Alt_L, SDLK_LALT, VK_MENU},
    {keysyms::Alt_R, SDLK_RALT, VK_MENU},
    {keysyms::ISO_Level3_Shift, 0, VK_MENU},
    {keysyms::Super_L, SDLK_LGUI, VK_LWIN},
    {keysyms::Super_R, SDLK_RGUI, VK_RWIN},
    {keysyms::Menu, SDLK_APPLICATION, VK_APPS},
    {keysyms::Pause, SDLK_PAUSE, VK_PAUSE},
    {keysyms::Caps_Lock, SDLK_CAPSLOCK, VK_CAPITAL},
    {keysyms::Num_Lock, SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {keysyms::Scroll_Lock, SDLK_SCROLLLOCK, VK_SCROLL},
    {keysyms::Print, SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {keysyms::Insert, SDLK_INSERT, VK_INSERT},
    {keysyms::Delete, SDLK_DELETE, VK_DELETE},
    {keysyms::KP_0, SDLK_KP_0, VK_NUMPAD0},
    {keysyms::KP_1, SDLK_KP_1, VK_NUMPAD0 + 1},
    {keysyms::KP_2, SDLK_KP_2, VK_NUMPAD0 + 2},
    {keysyms::KP_3, SDLK_KP_3, VK_NUMPAD0 + 3},
    {keysyms::KP_4, SDLK_KP_4, VK_NUMPAD0 + 4},
    {keysyms::KP_5, SDLK_KP_5, VK_NUMPAD0 + 5},
    {keysyms::KP_6, SDLK_KP_6, VK_NUMPAD0 + 6},
    {keysyms::KP_7, SDLK_KP_7, VK_NUMPAD0 + 7},
    {keysyms::KP_8, SDLK_KP_8, VK_NUMPAD0 + 8},
    {keysyms::KP_9, SDLK_KP_9, VK_NUMPAD0 + 9},
    // The keypad without Num Lock, as Windows names it then.
    {keysyms::KP_Insert, 0, VK_INSERT},
    {keysyms::KP_End, 0, VK_END},
    {keysyms::KP_Down, 0, VK_DOWN},
    {keysyms::KP_Next, 0, VK_NEXT},
    {keysyms::KP_Left, 0, VK_LEFT},
    {keysyms::KP_Right, 0, VK_RIGHT},
    {keysyms::KP_Home, 0, VK_HOME},
    {keysyms::KP_Up, 0, VK_UP},
    {keysyms::KP_Prior, 0, VK_PRIOR},
    {keysyms::KP_Delete, 0, VK_DELETE},
    {keysyms::KP_Multiply, SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {keysyms::KP_Add, SDLK_KP_PLUS, VK_ADD},
    {keysyms::KP_Subtract, SDLK_KP_MINUS, VK_SUBTRACT},
    {keysyms::KP_Decimal, SDLK_KP_PERIOD, VK_DECIMAL},
    {keysyms::KP_Divide, SDLK_KP_DIVIDE, VK_DIVIDE},
    {keysyms::semicolon, SDLK_SEMICOLON, VK_OEM_1},
    {keysyms::equal, SDLK_EQUALS, VK_OEM_PLUS},
    {keysyms::comma, SDLK_COMMA, VK_OEM_COMMA},
    {keysyms::minus, SDLK_MINUS, VK_OEM_MINUS},
    {keysyms::period, SDLK_PERIOD, VK_OEM_PERIOD},
    {keysyms::slash, SDLK_SLASH, VK_OEM_2},
    {keysyms::grave, SDLK_BACKQUOTE, VK_OEM_3},
    {keysyms::bracketleft, SDLK_LEFTBRACKET, VK_OEM_4},
    {keysyms::backslash, SDLK_BACKSLASH, VK_OEM_5},
    {keysyms::bracketright, SDLK_RIGHTBRACKET, VK_OEM_6},
    {keysyms::apostrophe, SDLK_QUOTE, VK_OEM_7},
};

// Windows numbers 24 function keys from VK_F1.
constexpr int FunctionKeys = 24;

} // namespace

// Tries the contiguous ranges first, then scans the table. For the q key, 0x71 - 0x61 is 16, and
// 'A' + 16 is 'Q', the code Windows uses for that key.
UINT VirtualKeyOfKeysym(std::uint32_t keysym)
{
    if (keysym >= keysyms::a && keysym <= keysyms::z)
        return static_cast<UINT>('A' + (keysym - keysyms::a));
    // Capitals fold onto the same codes as small letters, so a keysym taken with Shift or Caps
    // Lock applied still names its letter key.
    if (keysym >= keysyms::A && keysym <= keysyms::Z)
        return static_cast<UINT>('A' + (keysym - keysyms::A));
    // Windows codes for the digit row are the characters '0' to '9' themselves; the keypad's
    // digits have other keysyms and get VK_NUMPAD0 onwards from the table.
    if (keysym >= keysyms::Digit0 && keysym <= keysyms::Digit9)
        return static_cast<UINT>('0' + (keysym - keysyms::Digit0));
    // The upper bound is exclusive: F1 + 23 is F24, the last one accepted. F13, 0xffca, gives
    // VK_F1 + 12.
    if (keysym >= keysyms::F1 && keysym < keysyms::F1 + FunctionKeys)
        return static_cast<UINT>(VK_F1 + (keysym - keysyms::F1));
    for (const Key& key : Keys) {
        if (key.keysym == keysym)
            return key.virtualKey;
    }
    // Also reached by shifted symbols such as the exclamation mark, 0x21, which have no row;
    // callers have to pass the unshifted keysym.
    return NoVirtualKey;
}

// Follows the same plan as VirtualKeyOfKeysym, but on SDL's numbering, where letter keys have
// small-letter keycodes only and the function keys are split.
UINT VirtualKeyOfSdl(SDL_Keycode sdl)
{
    if (sdl >= SDLK_a && sdl <= SDLK_z)
        return static_cast<UINT>('A' + (sdl - SDLK_a));
    if (sdl >= SDLK_0 && sdl <= SDLK_9)
        return static_cast<UINT>('0' + (sdl - SDLK_0));
    // SDL derives these keycodes from scancodes, where F13 does not follow F12, so one range
    // across all 24 would take in unrelated keys.
    if (sdl >= SDLK_F1 && sdl <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (sdl - SDLK_F1));
    // The 12 skips F1 to F12: SDLK_F15 is 2 past SDLK_F13, giving VK_F1 + 14, which is VK_F15.
    if (sdl >= SDLK_F13 && sdl <= SDLK_F24)
        return static_cast<UINT>(VK_F1 + 12 + (sdl - SDLK_F13));
    // 0 is SDLK_UNKNOWN. Without this check it would match the first row without an SDL keycode,
    // ISO_Left_Tab, and an unknown key would be reported as Tab.
    if (sdl == 0)
        return NoVirtualKey;
    for (const Key& key : Keys) {
        if (key.sdl == sdl)
            return key.virtualKey;
    }
    return NoVirtualKey;
}

// Works on a copy and keeps no state between calls, so the result is only as current as the
// `before` passed in. `virtualKey` is expected as the lookups above return it, with left and right
// keys already merged.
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
    // AltGr arrives here too when its keysym is ISO_Level3_Shift, and so counts as Alt.
    case VK_MENU:
        after.alt = down;
        break;
    case VK_CAPITAL:
        // The release leaves the state alone. From off, a press gives on and the release keeps it
        // on; toggling on both would undo each press.
        if (down)
            after.capsLock = !before.capsLock;
        break;
    // Other keys, Num Lock and the Super keys among them, leave the modifiers as they were.
    default:
        break;
    }
    return after;
}

} // namespace platform::host
