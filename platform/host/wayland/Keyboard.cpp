// SPDX-License-Identifier: MIT

// The keyboard of our own toplevels' connection: the compositor's keymap
// read with xkbcommon, its modifiers followed, and each key named by the
// keysym of its first level through the one key table.

#include "platform/host/Keys.h"
#include "platform/host/wayland/Connection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace platform::host {
namespace {

// xkbcommon numbers keys as X does: evdev's code plus 8.
constexpr uint32_t XkbKeyOffset = 8;

void OnKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    ForgetKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        // Since version 7 the map must be private; a failed map leaves the
        // keys without codes rather than the process without its display.
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (map != MAP_FAILED) {
            if (!shell->xkb)
                shell->xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
            const auto* text = static_cast<const char*>(map);
            if (shell->xkb)
                shell->keymap = xkb_keymap_new_from_buffer(shell->xkb, text, strnlen(text, size),
                                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            munmap(map, size);
        }
        if (shell->keymap)
            shell->keyState = xkb_state_new(shell->keymap);
    }
    close(fd);
}

void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
{
    shell->keyboardFocus = ToplevelOf(surface);
    Report report;
    report.kind = Report::Kind::FocusGain;
    report.toplevel = shell->keyboardFocus;
    AddReport(report);
}

void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface)
{
    Report report;
    report.kind = Report::Kind::FocusLoss;
    report.toplevel = ToplevelOf(surface);
    AddReport(report);
    shell->keyboardFocus = nullptr;
}

// The keysym of a key's first level in the active layout, 0 without a keymap.
xkb_keysym_t FirstLevelKeysym(uint32_t code)
{
    if (!shell->keyState)
        return 0;
    const xkb_keycode_t key = code + XkbKeyOffset;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(shell->keyState, key);
    const xkb_keysym_t* syms = nullptr;
    if (layout == XKB_LAYOUT_INVALID || xkb_keymap_key_get_syms_by_level(shell->keymap, key, layout, 0, &syms) < 1 ||
        !syms)
        return 0;
    return syms[0];
}

void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state)
{
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    Report report;
    report.kind = Report::Kind::KeyChange;
    report.toplevel = shell->keyboardFocus;
    report.key.virtualKey = VirtualKeyOfKeysym(FirstLevelKeysym(code));
    // evdev's codes of the main block are the PC keyboard's scan codes.
    report.key.scanCode = code;
    report.key.down = down;
    // The compositor announces the modifiers after the key that changes
    // them: an Alt key itself is held while it is down.
    report.key.alt = report.key.virtualKey == VK_MENU
                         ? down
                         : shell->keyState && xkb_state_mod_name_is_active(shell->keyState, XKB_MOD_NAME_ALT,
                                                                           XKB_STATE_MODS_EFFECTIVE) > 0;
    AddReport(report);
}

void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
    if (shell->keyState)
        xkb_state_update_mask(shell->keyState, depressed, latched, locked, 0, 0, group);
}

void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) { }

} // namespace

const wl_keyboard_listener keyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                            OnKey,    OnModifiers,     OnRepeatInfo};

void ForgetKeymap()
{
    if (shell->keyState)
        xkb_state_unref(shell->keyState);
    if (shell->keymap)
        xkb_keymap_unref(shell->keymap);
    shell->keyState = nullptr;
    shell->keymap = nullptr;
}

} // namespace platform::host
