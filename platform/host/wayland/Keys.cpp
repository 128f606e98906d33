// SPDX-License-Identifier: MIT

// Keys on our own toplevels' keyboard.

#include "platform/host/wayland/Connection.h"

#include <linux/input-event-codes.h>

#include <cstring>

namespace platform::host {

// A key's Windows virtual-key code from its evdev code, by its place on a US
// keyboard (no keymap is read: these windows only need to know that a key
// went down, and which of the common ones it was).
UINT VirtualKeyOfCode(uint32_t code)
{
    static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const uint32_t rowStarts[] = {KEY_Q, KEY_A, KEY_Z};
    for (int row = 0; row < 3; ++row) {
        const std::size_t length = std::strlen(rows[row]);
        if (code >= rowStarts[row] && code < rowStarts[row] + length)
            return static_cast<UINT>(rows[row][code - rowStarts[row]]);
    }
    if (code >= KEY_1 && code <= KEY_9)
        return static_cast<UINT>('1' + (code - KEY_1));
    if (code >= KEY_F1 && code <= KEY_F10)
        return static_cast<UINT>(VK_F1 + (code - KEY_F1));
    switch (code) {
    case KEY_0:
        return '0';
    case KEY_F11:
        return VK_F1 + 10;
    case KEY_F12:
        return VK_F1 + 11;
    case KEY_ESC:
        return VK_ESCAPE;
    case KEY_BACKSPACE:
        return VK_BACK;
    case KEY_TAB:
        return VK_TAB;
    case KEY_ENTER:
    case KEY_KPENTER:
        return VK_RETURN;
    case KEY_SPACE:
        return VK_SPACE;
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT:
        return VK_SHIFT;
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL:
        return VK_CONTROL;
    case KEY_LEFTALT:
    case KEY_RIGHTALT:
        return VK_MENU;
    case KEY_LEFTMETA:
        return VK_LWIN;
    case KEY_RIGHTMETA:
        return VK_RWIN;
    case KEY_CAPSLOCK:
        return VK_CAPITAL;
    case KEY_UP:
        return VK_UP;
    case KEY_DOWN:
        return VK_DOWN;
    case KEY_LEFT:
        return VK_LEFT;
    case KEY_RIGHT:
        return VK_RIGHT;
    case KEY_HOME:
        return VK_HOME;
    case KEY_END:
        return VK_END;
    case KEY_PAGEUP:
        return VK_PRIOR;
    case KEY_PAGEDOWN:
        return VK_NEXT;
    case KEY_INSERT:
        return VK_INSERT;
    case KEY_DELETE:
        return VK_DELETE;
    default:
        return 0xFF;
    }
}

} // namespace platform::host
