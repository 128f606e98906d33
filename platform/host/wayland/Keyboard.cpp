// SPDX-License-Identifier: MIT

// The keyboard of our own toplevels' connection: the compositor's keymap
// read with xkbcommon, its modifiers followed, each key named by the keysym
// of its first level through the one key table, and a held key repeated as
// the compositor asks (KeyRepeat.h) where the keymap says it repeats.

#include "platform/host/Keys.h"
#include "platform/host/wayland/Connection.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// xkbcommon numbers keys as X does: evdev's code plus 8.
constexpr uint32_t XkbKeyOffset = 8;

xkb_keysym_t FirstLevelKeysym(uint32_t code);

// The modifiers the keymap's state holds, as they were before the key the
// compositor reports now.
Modifiers ShellModifiers()
{
    Modifiers modifiers;
    xkb_state* state = shell->keyState;
    if (!state)
        return modifiers;
    auto active = [state](const char* name, xkb_state_component which) {
        return xkb_state_mod_name_is_active(state, name, which) > 0;
    };
    modifiers.shift = active(XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE);
    modifiers.control = active(XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE);
    modifiers.alt = active(XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE);
    modifiers.capsLock = active(XKB_MOD_NAME_CAPS, XKB_STATE_MODS_LOCKED);
    return modifiers;
}

// The key report of a key of the keyboard's, its state before the key.
KeyEvent KeyOf(uint32_t code, bool down)
{
    KeyEvent key;
    key.virtualKey = VirtualKeyOfKeysym(FirstLevelKeysym(code));
    // evdev's codes of the main block are the PC keyboard's scan codes.
    key.scanCode = code;
    key.down = down;
    key.state = ShellInputState();
    return key;
}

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
    shell->repeat.Stop();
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
    report.key = KeyOf(code, down);
    // The compositor announces the modifiers after the key that changes
    // them.
    report.key.state.modifiers = ModifiersAfterKey(report.key.state.modifiers, report.key.virtualKey, down);
    AddReport(report);
    const xkb_keycode_t key = code + XkbKeyOffset;
    if (down)
        shell->repeat.Pressed(code, shell->keymap && xkb_keymap_key_repeats(shell->keymap, key) != 0);
    else
        shell->repeat.Released(code);
}

void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group)
{
    if (shell->keyState)
        xkb_state_update_mask(shell->keyState, depressed, latched, locked, 0, 0, group);
}

void OnRepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) { shell->repeat.SetRate(rate, delay); }

} // namespace

const wl_keyboard_listener keyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                            OnKey,    OnModifiers,     OnRepeatInfo};

void ForgetKeymap()
{
    shell->repeat.Stop();
    if (shell->keyState)
        xkb_state_unref(shell->keyState);
    if (shell->keymap)
        xkb_keymap_unref(shell->keymap);
    shell->keyState = nullptr;
    shell->keymap = nullptr;
}

InputState ShellInputState()
{
    InputState state = shell->buttons;
    state.modifiers = ShellModifiers();
    return state;
}

void TakeKeyRepeats()
{
    // Without the focus no key repeats, and the timer must not keep waking
    // the wait.
    if (!shell->keyboardFocus) {
        shell->repeat.Stop();
        return;
    }
    const unsigned repeats = shell->repeat.Take();
    if (repeats == 0)
        return;
    // Windows counts the repeats one message stands for in 16 bits.
    Report report;
    report.kind = Report::Kind::KeyChange;
    report.toplevel = shell->keyboardFocus;
    report.key = KeyOf(shell->repeat.Key(), true);
    report.key.repeat = true;
    report.key.repeatCount = std::min(repeats, 0xFFFFU);
    AddReport(report);
}

} // namespace platform::host
