// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The one key table: a key gets the same Windows code whether SDL, an X11
// screen cover or the Wayland keyboard reports it.

#include "platform/host/Keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

namespace {

using platform::host::NoVirtualKey;
using platform::host::VirtualKeyOfKeysym;
using platform::host::VirtualKeyOfSdl;

// Checks two tables of cases: one turns keysyms and SDL keycodes into Windows virtual keys, the
// other computes the modifiers that hold after a key event. In the first, a single expected code
// is compared with the result of both lookups, so the two cannot drift apart for a listed key. In
// the second, a state, a key and a direction go into ModifiersAfterKey, and its four flags are
// compared with the expected state. The cases share no state, so new ones can be added in any
// order.
struct KeyCase {
    const char* name;
    std::uint32_t keysym;
    SDL_Keycode sdl; // 0: SDL has no keycode of its own for it
    UINT virtualKey;
};

class KeyTableTest : public testing::TestWithParam<KeyCase> { };

TEST_P(KeyTableTest, EveryBackendNamesTheKeyAlike)
{
    const KeyCase& key = GetParam();
    EXPECT_EQ(VirtualKeyOfKeysym(key.keysym), key.virtualKey);
    // SDLK_UNKNOWN is 0 as well, so a case cannot ask for it through this field; the separate test
    // below covers it.
    if (key.sdl != 0) {
        EXPECT_EQ(VirtualKeyOfSdl(key.sdl), key.virtualKey);
    }
}

// The codes name keys, not characters: 'a' gives 'A', and the exclamation mark gives NoVirtualKey.
// Its character value, 0x21, is also VK_PRIOR, so passing characters through unchanged would turn
// it into Page Up. Function keys count up from VK_F1, which makes F24 VK_F1 + 23. Several keys may
// share a code, as both Enter keys do, while the keypad's 1 key gives VK_NUMPAD1 or VK_END
// depending on the keysym reported. Each case name must be unique and made of letters and digits,
// since it becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    testing::Values(
        KeyCase{"LetterA", XKB_KEY_a, SDLK_a, 'A'}, KeyCase{"LetterZ", XKB_KEY_z, SDLK_z, 'Z'},
        KeyCase{"CapitalQ", XKB_KEY_Q, 0, 'Q'}, KeyCase{"Digit0", XKB_KEY_0, SDLK_0, '0'},
        KeyCase{"Digit9", XKB_KEY_9, SDLK_9, '9'}, KeyCase{"F1", XKB_KEY_F1, SDLK_F1, VK_F1},
        KeyCase{"F5", XKB_KEY_F5, SDLK_F5, VK_F1 + 4}, KeyCase{"F12", XKB_KEY_F12, SDLK_F12, VK_F1 + 11},
        KeyCase{"F13", XKB_KEY_F13, SDLK_F13, VK_F1 + 12}, KeyCase{"F24", XKB_KEY_F24, SDLK_F24, VK_F1 + 23},
        KeyCase{"Escape", XKB_KEY_Escape, SDLK_ESCAPE, VK_ESCAPE},
        KeyCase{"Return", XKB_KEY_Return, SDLK_RETURN, VK_RETURN},
        KeyCase{"KeypadEnter", XKB_KEY_KP_Enter, SDLK_KP_ENTER, VK_RETURN},
        KeyCase{"Space", XKB_KEY_space, SDLK_SPACE, VK_SPACE}, KeyCase{"Tab", XKB_KEY_Tab, SDLK_TAB, VK_TAB},
        KeyCase{"PageUp", XKB_KEY_Prior, SDLK_PAGEUP, VK_PRIOR},
        KeyCase{"RightShift", XKB_KEY_Shift_R, SDLK_RSHIFT, VK_SHIFT},
        KeyCase{"LeftAlt", XKB_KEY_Alt_L, SDLK_LALT, VK_MENU}, KeyCase{"AltGr", XKB_KEY_ISO_Level3_Shift, 0, VK_MENU},
        KeyCase{"RightSuper", XKB_KEY_Super_R, SDLK_RGUI, VK_RWIN},
        KeyCase{"Keypad0", XKB_KEY_KP_0, SDLK_KP_0, VK_NUMPAD0},
        KeyCase{"Keypad1", XKB_KEY_KP_1, SDLK_KP_1, VK_NUMPAD1},
        KeyCase{"Keypad9", XKB_KEY_KP_9, SDLK_KP_9, VK_NUMPAD0 + 9},
        KeyCase{"KeypadEndWithoutNumLock", XKB_KEY_KP_End, 0, VK_END},
        KeyCase{"KeypadDivide", XKB_KEY_KP_Divide, SDLK_KP_DIVIDE, VK_DIVIDE},
        KeyCase{"Semicolon", XKB_KEY_semicolon, SDLK_SEMICOLON, VK_OEM_1},
        KeyCase{"Apostrophe", XKB_KEY_apostrophe, SDLK_QUOTE, VK_OEM_7},
        KeyCase{"Grave", XKB_KEY_grave, SDLK_BACKQUOTE, VK_OEM_3},
        KeyCase{"Exclam", XKB_KEY_exclam, SDLK_EXCLAIM, NoVirtualKey},
        KeyCase{"EAcute", XKB_KEY_eacute, 0, NoVirtualKey}, KeyCase{"NoSymbol", XKB_KEY_NoSymbol, 0, NoVirtualKey}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyTableSdlTest, AKeycodeOfNoKeyHasNoCode)
{
    EXPECT_EQ(VirtualKeyOfSdl(SDLK_UNKNOWN), NoVirtualKey);
    // A real key may lack a code too: the play key is known to SDL but is expected to give the
    // same answer as no key.
    EXPECT_EQ(VirtualKeyOfSdl(SDLK_AUDIOPLAY), NoVirtualKey);
}

// X11 and xkbcommon give a key's event the modifiers before it: the key's own
// counts once it went down or up.
struct ModifierCase {
    const char* name;
    platform::host::Modifiers before;
    UINT virtualKey;
    // True for a press, false for a release.
    bool down;
    platform::host::Modifiers after;
};

class ModifiersAfterKeyTest : public testing::TestWithParam<ModifierCase> { };

// Compares flag by flag, so a failure names the modifier that went wrong.
TEST_P(ModifiersAfterKeyTest, CountTheKeyItself)
{
    const ModifierCase& c = GetParam();
    const platform::host::Modifiers after = platform::host::ModifiersAfterKey(c.before, c.virtualKey, c.down);
    EXPECT_EQ(after.shift, c.after.shift);
    EXPECT_EQ(after.control, c.after.control);
    EXPECT_EQ(after.alt, c.after.alt);
    EXPECT_EQ(after.capsLock, c.after.capsLock);
}

// Shift, Control, Alt, Caps Lock.
constexpr platform::host::Modifiers None{false, false, false, false};
constexpr platform::host::Modifiers Shift{true, false, false, false};
constexpr platform::host::Modifiers Control{false, true, false, false};
constexpr platform::host::Modifiers Alt{false, false, true, false};
constexpr platform::host::Modifiers Caps{false, false, false, true};
constexpr platform::host::Modifiers ShiftAlt{true, false, true, false};

// Shift, Control and Alt follow the key, and only the key's own flag moves: releasing Alt from
// ShiftAlt leaves Shift. Caps Lock is a toggle that flips on the press alone, so a press takes
// Caps to None, while the release that follows a press leaves the state as it is. A letter or a
// key without a code returns the state it was given.
INSTANTIATE_TEST_SUITE_P(Modifiers, ModifiersAfterKeyTest,
                         testing::Values(ModifierCase{"ShiftDown", None, VK_SHIFT, true, Shift},
                                         ModifierCase{"ShiftUp", Shift, VK_SHIFT, false, None},
                                         ModifierCase{"ControlDown", None, VK_CONTROL, true, Control},
                                         ModifierCase{"AltDownWithShift", Shift, VK_MENU, true, ShiftAlt},
                                         ModifierCase{"AltUp", ShiftAlt, VK_MENU, false, Shift},
                                         ModifierCase{"CapsLockOn", None, VK_CAPITAL, true, Caps},
                                         ModifierCase{"CapsLockOff", Caps, VK_CAPITAL, true, None},
                                         ModifierCase{"CapsLockUpKeepsIt", Caps, VK_CAPITAL, false, Caps},
                                         ModifierCase{"ALetterChangesNothing", Alt, 'A', true, Alt},
                                         ModifierCase{"AKeyWithoutCode", Shift, NoVirtualKey, false, Shift}),
                         [](const testing::TestParamInfo<ModifierCase>& info) { return std::string(info.param.name); });

} // namespace
