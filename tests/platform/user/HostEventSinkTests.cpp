// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The window layer's side of the host's event reports: each report, given
// straight to the sink, becomes the message Win32 would send or post.
// Internal to our layer, so native only.

#ifndef _WIN32

#include "platform/Program.h"
#include "platform/host/Host.h"
#include "platform/user/WindowInternal.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One message as the window procedure got it, with both parameters kept raw so that a test can
// unpack them itself.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure is a plain function and can't reach the fixture, so the record is a static
// that SinkProc and the tests share. It outlives each test, which is why SetUp clears it.
std::vector<Seen>& SentMessages()
{
    static std::vector<Seen> seen;
    return seen;
}

// Records the two messages the tests expect to be sent rather than posted. Others pass by
// unrecorded, so that a test can demand a record of exactly one entry. Recorded or not, the
// message still gets its default handling.
LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE || message == WM_SETCURSOR)
        SentMessages().push_back(Seen{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// The size the window is created with. The resize test reports this same size to show that nothing
// is sent, then 60 by 40, so the two sizes must stay different.
constexpr int WindowWidth = 48;
constexpr int WindowHeight = 32;

// Gives each test a new window, the host window behind it, an empty queue and an empty record.
// Tests call the sink with `host` and look for the outcome under `window`: posted messages through
// Posted, sent ones through SentMessages.
class HostEventSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("HostEventSinkPlain", SinkProc));
        // A popup without border or caption has a client area as large as the window, so sizes and
        // positions need no allowance for a frame.
        window = CreateWindowExA(0, "HostEventSinkPlain", "events", WS_POPUP | WS_VISIBLE, 0, 0, WindowWidth,
                                 WindowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        host = platform::HostWindowOf(window);
        ASSERT_NE(host, nullptr);
        // Creating a visible window causes messages of its own. The queue is emptied before the
        // record, so that whatever SinkProc records during the draining is cleared too.
        testsupport::DrainMessages();
        SentMessages().clear();
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, so there may be no window to
        // destroy.
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }

    // The first posted message for the window in [first, last], removed.
    bool Posted(UINT first, UINT last, MSG& message)
    {
        // Peeking returns at once when nothing matches, so a test can also assert that a message
        // is absent. Messages outside the range stay queued for a later call.
        return PeekMessageA(&message, window, first, last, PM_REMOVE) != FALSE;
    }

    HWND window = nullptr;
    // Looked up from `window` in SetUp; the fixture doesn't release it separately.
    platform::host::HostWindow* host = nullptr;
};

using platform::host::InputState;
using platform::host::KeyEvent;

// A key report; `alt` is the Alt key held with it.
KeyEvent Key(UINT virtualKey, unsigned scanCode, bool down, bool repeat = false, bool alt = false,
             unsigned repeatCount = 1)
{
    KeyEvent key;
    key.virtualKey = virtualKey;
    key.scanCode = scanCode;
    key.down = down;
    key.repeat = repeat;
    key.state.modifiers.alt = alt;
    key.repeatCount = repeatCount;
    return key;
}

// A key report and the message it must turn into.
struct KeyCase {
    const char* name;
    KeyEvent key;
    UINT message;
    // The whole expected value: repeat count in bits 0 to 15, scan code in bits 16 to 23, flags
    // from bit 29 up. It is unsigned so that bit 31 compares as a plain bit.
    DWORD lParam;
};

// HostEventSinkTest is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class KeyReports : public HostEventSinkTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyReports, BecomeTheKeyMessageWithItsFlags)
{
    const KeyCase& c = GetParam();
    platform::HostEventSink().KeyChanged(host, c.key);
    MSG message{};
    // The range spans the plain and the system key messages, so a report that becomes the wrong
    // one of them fails on the comparison below, with both values shown, and not as a missing
    // message.
    ASSERT_TRUE(Posted(WM_KEYDOWN, WM_SYSKEYUP, message));
    EXPECT_EQ(message.message, c.message);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(c.key.virtualKey));
    // The cast drops the upper half of a 64-bit LPARAM, so a sign extended from bit 31 makes no
    // difference.
    EXPECT_EQ(static_cast<DWORD>(message.lParam), c.lParam);
}

// The flag bits of a key message: Alt held, key down before this message, key being released. A
// release carries the last two together.
constexpr DWORD Alt = 1UL << 29;
constexpr DWORD Previous = 1UL << 30;
constexpr DWORD Transition = 1UL << 31;

// LetterUp works out as 1 + 0x40000 + bits 30 and 31 = 0xC0040001. A count of 70000 doesn't fit 16
// bits and stops at 65535 instead of wrapping to 4464. Scan code 0x129 keeps 0x29; its next bit
// would otherwise land on bit 24, the extended-key flag. F10 is a system key even without Alt, so
// its message changes but bit 29 stays clear.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReports,
    ::testing::Values(
        KeyCase{"LetterDown", Key('A', 4, true), WM_KEYDOWN, 1 | (4UL << 16)},
        KeyCase{"LetterUp", Key('A', 4, false), WM_KEYUP, 1 | (4UL << 16) | Previous | Transition},
        KeyCase{"LetterRepeats", Key('A', 4, true, true), WM_KEYDOWN, 1 | (4UL << 16) | Previous},
        KeyCase{"RepeatsCountInTheLowWord", Key('A', 4, true, true, false, 3), WM_KEYDOWN, 3 | (4UL << 16) | Previous},
        KeyCase{"ARepeatCountOfNoneIsOne", Key('A', 4, true, true, false, 0), WM_KEYDOWN, 1 | (4UL << 16) | Previous},
        KeyCase{"ARepeatCountBeyondTheWordStopsAtItsTop", Key('A', 4, true, true, false, 70000), WM_KEYDOWN,
                0xFFFF | (4UL << 16) | Previous},
        KeyCase{"ScanCodeKeepsItsLowByte", Key(VK_ESCAPE, 0x129, true), WM_KEYDOWN, 1 | (0x29UL << 16)},
        KeyCase{"WithAlt", Key('F', 9, true, false, true), WM_SYSKEYDOWN, 1 | (9UL << 16) | Alt},
        KeyCase{"F10", Key(VK_F10, 67, true), WM_SYSKEYDOWN, 1 | (67UL << 16)},
        KeyCase{"AltKeyUp", Key(VK_MENU, 226, false, false, true), WM_SYSKEYUP,
                1 | (226UL << 16) | Alt | Previous | Transition}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// A pointer report and the mouse message it must become. With the button None the report is a
// move, and `down` is false.
struct PointerCase {
    const char* name;
    platform::host::PointerButton button;
    bool down;
    UINT message;
};

class PointerReports : public HostEventSinkTest, public ::testing::WithParamInterface<PointerCase> { };

TEST_P(PointerReports, SetTheCursorThenPostTheMouseMessageAtThePosition)
{
    const PointerCase& c = GetParam();
    platform::HostEventSink().PointerChanged(host, c.button, c.down, POINT{7, 11}, InputState{});
    // Fatal, because the lines below index the first entry. WM_SETCURSOR is sent, so it is on
    // record before the posted mouse message is fetched.
    ASSERT_EQ(SentMessages().size(), 1U);
    EXPECT_EQ(SentMessages()[0].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(SentMessages()[0].wParam, reinterpret_cast<WPARAM>(window));
    // The low word is the hit-test result, the high word the mouse message that caused the cursor
    // to be set.
    EXPECT_EQ(LOWORD(SentMessages()[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(SentMessages()[0].lParam), c.message);
    MSG message{};
    ASSERT_TRUE(Posted(WM_MOUSEMOVE, WM_XBUTTONUP, message));
    EXPECT_EQ(message.message, c.message);
    // x is in the low word and y in the high one. The two differ, so swapped coordinates would
    // show.
    EXPECT_EQ(LOWORD(message.lParam), 7);
    EXPECT_EQ(HIWORD(message.lParam), 11);
}

using platform::host::PointerButton;

INSTANTIATE_TEST_SUITE_P(Pointer, PointerReports,
                         ::testing::Values(PointerCase{"Moved", PointerButton::None, false, WM_MOUSEMOVE},
                                           PointerCase{"LeftDown", PointerButton::Left, true, WM_LBUTTONDOWN},
                                           PointerCase{"LeftUp", PointerButton::Left, false, WM_LBUTTONUP},
                                           PointerCase{"RightDown", PointerButton::Right, true, WM_RBUTTONDOWN},
                                           PointerCase{"MiddleUp", PointerButton::Middle, false, WM_MBUTTONUP},
                                           PointerCase{"OtherDown", PointerButton::Other, true, WM_XBUTTONDOWN}),
                         [](const ::testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST_F(HostEventSinkTest, ADisabledWindowGetsNoInputAndNoClose)
{
    // Disabling a window causes messages too; they are drained so that what is found afterwards
    // comes from the four reports.
    EnableWindow(window, FALSE);
    testsupport::DrainMessages();
    platform::HostEventSink().KeyChanged(host, Key('A', 4, true));
    platform::HostEventSink().PointerChanged(host, PointerButton::Left, true, POINT{1, 1}, InputState{});
    platform::HostEventSink().WheelTurned(host, 1, InputState{});
    platform::HostEventSink().CloseRequested(host);
    MSG message{};
    EXPECT_FALSE(Posted(WM_KEYDOWN, WM_SYSKEYUP, message));
    // WM_MOUSEWHEEL lies within this range, so the one check covers both the button and the wheel
    // report.
    EXPECT_FALSE(Posted(WM_MOUSEMOVE, WM_XBUTTONUP, message));
    EXPECT_FALSE(Posted(WM_CLOSE, WM_CLOSE, message));
    // An empty record means that not even WM_SETCURSOR was sent for the button press.
    EXPECT_TRUE(SentMessages().empty());
}

// The message is taken off the queue and never dispatched, so the window lives on until TearDown.
TEST_F(HostEventSinkTest, TheCloseBoxPostsClose)
{
    platform::HostEventSink().CloseRequested(host);
    MSG message{};
    EXPECT_TRUE(Posted(WM_CLOSE, WM_CLOSE, message));
}

TEST_F(HostEventSinkTest, TheWheelPostsItsTurnInWheelDeltas)
{
    platform::HostEventSink().WheelTurned(host, -2, InputState{});
    MSG message{};
    ASSERT_TRUE(Posted(WM_MOUSEWHEEL, WM_MOUSEWHEEL, message));
    // HIWORD is unsigned: two notches back are -240, which reads as 65296 until it is cast to a
    // signed short.
    EXPECT_EQ(static_cast<short>(HIWORD(message.wParam)), -2 * WHEEL_DELTA);
}

// The buttons and modifiers a report carries are the MK_xxx flags of the
// pointer and wheel messages, whatever the host's own idea of them.
struct StateCase {
    const char* name;
    InputState state;
    WPARAM flags;
};

// Builds the state for both the flag cases and the character cases. Alt and Caps Lock come last
// with defaults, as few cases set them.
InputState State(bool left, bool right, bool middle, bool shift, bool control, bool alt = false, bool caps = false)
{
    InputState state;
    state.left = left;
    state.right = right;
    state.middle = middle;
    state.modifiers.shift = shift;
    state.modifiers.control = control;
    state.modifiers.alt = alt;
    state.modifiers.capsLock = caps;
    return state;
}

class StateReports : public HostEventSinkTest, public ::testing::WithParamInterface<StateCase> { };

TEST_P(StateReports, GiveThePointerAndWheelMessagesTheirFlags)
{
    const StateCase& c = GetParam();
    platform::HostEventSink().PointerChanged(host, PointerButton::None, false, POINT{3, 4}, c.state);
    MSG message{};
    ASSERT_TRUE(Posted(WM_MOUSEMOVE, WM_MOUSEMOVE, message));
    // A move has nothing but flags in wParam, so the whole value is compared. The wheel message
    // shares it with the turn in the high word, so there only the low word is.
    EXPECT_EQ(message.wParam, c.flags);
    platform::HostEventSink().WheelTurned(host, 1, c.state);
    ASSERT_TRUE(Posted(WM_MOUSEWHEEL, WM_MOUSEWHEEL, message));
    EXPECT_EQ(LOWORD(message.wParam), c.flags);
}

INSTANTIATE_TEST_SUITE_P(
    States, StateReports,
    ::testing::Values(StateCase{"Nothing", State(false, false, false, false, false), 0},
                      StateCase{"Left", State(true, false, false, false, false), MK_LBUTTON},
                      StateCase{"RightAndMiddle", State(false, true, true, false, false), MK_RBUTTON | MK_MBUTTON},
                      StateCase{"ShiftAndControl", State(false, false, false, true, true), MK_SHIFT | MK_CONTROL},
                      StateCase{"AltAndCapsLockHaveNoFlag", State(false, false, false, false, false, true, true), 0},
                      StateCase{"Everything", State(true, true, true, true, true, true, true),
                                MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// The modifiers of the last key report are those TranslateMessage makes the
// character with.
struct CharacterCase {
    // A modifier state and the character that the A key must give under it.
    const char* name;
    InputState state;
    WPARAM character;
};

class CharacterReports : public HostEventSinkTest, public ::testing::WithParamInterface<CharacterCase> { };

TEST_P(CharacterReports, TakeTheReportsModifiers)
{
    const CharacterCase& c = GetParam();
    KeyEvent key = Key('A', 30, true);
    // Replaces the whole state that Key filled in, modifiers included.
    key.state = c.state;
    platform::HostEventSink().KeyChanged(host, key);
    MSG message{};
    ASSERT_TRUE(Posted(WM_KEYDOWN, WM_KEYDOWN, message));
    // TranslateMessage posts WM_CHAR as a separate message, so it has to be fetched afterwards;
    // `message` is reused for it.
    ASSERT_TRUE(TranslateMessage(&message));
    ASSERT_TRUE(Posted(WM_CHAR, WM_CHAR, message));
    EXPECT_EQ(message.wParam, c.character);
    // Another report without modifiers leaves none behind.
    platform::HostEventSink().PointerChanged(host, PointerButton::None, false, POINT{1, 1}, InputState{});
    // Removes the move that the pointer report posted, before the second key press.
    testsupport::DrainMessages();
    platform::HostEventSink().KeyChanged(host, Key('A', 30, true));
    ASSERT_TRUE(Posted(WM_KEYDOWN, WM_KEYDOWN, message));
    ASSERT_TRUE(TranslateMessage(&message));
    ASSERT_TRUE(Posted(WM_CHAR, WM_CHAR, message));
    // Must be lower case in each case, also after Shift or Caps Lock: modifiers left over from the
    // first press would give another character.
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('a'));
}

// Shift and Caps Lock cancel each other out for letters. Control turns a letter into its place in
// the alphabet, so A gives 1.
INSTANTIATE_TEST_SUITE_P(
    Characters, CharacterReports,
    ::testing::Values(CharacterCase{"Plain", State(false, false, false, false, false), 'a'},
                      CharacterCase{"Shift", State(false, false, false, true, false), 'A'},
                      CharacterCase{"CapsLock", State(false, false, false, false, false, false, true), 'A'},
                      CharacterCase{"ShiftUndoesCapsLock", State(false, false, false, true, false, false, true), 'a'},
                      CharacterCase{"Control", State(false, false, false, false, true), 1}),
    [](const ::testing::TestParamInfo<CharacterCase>& info) { return info.param.name; });

TEST_F(HostEventSinkTest, ANewSizeIsTheWindowsAndSendsSizeOnlyWhenItChanged)
{
    // The size the window already has: no WM_SIZE may follow.
    platform::HostEventSink().Resized(host, WindowWidth, WindowHeight);
    EXPECT_TRUE(SentMessages().empty());

    // WM_SIZE is sent during the call, so it is on record without any message being fetched. Width
    // is in the low word and height in the high one.
    platform::HostEventSink().Resized(host, 60, 40);
    ASSERT_EQ(SentMessages().size(), 1U);
    EXPECT_EQ(SentMessages()[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(SentMessages()[0].lParam, MAKELPARAM(60, 40));
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
}

// The focus moving between the parts of a window (one per display of a
// window spanning several) goes by a loss and a gain in either order; only a
// loss that leaves no part holding it takes the focus to another program.
struct FocusStep {
    bool gained;
    int part;
};

// Steps reported in order after part 0 has gained the focus, and whether the window must still be
// the active one at the end.
struct FocusCase {
    const char* name;
    std::vector<FocusStep> steps;
    bool stillActive;
};

class FocusReports : public HostEventSinkTest, public ::testing::WithParamInterface<FocusCase> { };

// The steps run with no QueueEmptied between them, as one batch, and the active window is looked
// at only after the batch has ended. A loss followed by a gain within it must therefore leave the
// window active.
TEST_P(FocusReports, DeactivateOnlyWhenNoPartHoldsTheFocus)
{
    ASSERT_TRUE(SetForegroundWindow(window));
    testsupport::DrainMessages();
    ASSERT_EQ(GetActiveWindow(), window);
    platform::host::EventSink& sink = platform::HostEventSink();
    // The starting point of each case: part 0 holds the focus, and that batch is closed before the
    // steps begin.
    sink.FocusGained(host, 0);
    sink.QueueEmptied();
    for (const FocusStep& step : GetParam().steps) {
        if (step.gained)
            sink.FocusGained(host, step.part);
        else
            sink.FocusLost(host, step.part);
    }
    sink.QueueEmptied();
    // Comparing two truth values lets one check serve the cases that keep the focus and those that
    // lose it.
    EXPECT_EQ(GetActiveWindow() == window, GetParam().stillActive);
}

// In ToAnotherPartAndLost the holders go from part 0 to 0 and 1, then 1, then none, so the window
// is deactivated. In AnotherPartsLossKeepsIt part 1 never held the focus, so its loss leaves part
// 0 holding it.
INSTANTIATE_TEST_SUITE_P(Focus, FocusReports,
                         ::testing::Values(FocusCase{"Lost", {{false, 0}}, false},
                                           FocusCase{"LostAndRegained", {{false, 0}, {true, 0}}, true},
                                           FocusCase{"ToAnotherPartLossFirst", {{false, 0}, {true, 1}}, true},
                                           FocusCase{"ToAnotherPartGainFirst", {{true, 1}, {false, 0}}, true},
                                           FocusCase{"AnotherPartsLossKeepsIt", {{false, 1}}, true},
                                           FocusCase{
                                               "ToAnotherPartAndLost", {{true, 1}, {false, 0}, {false, 1}}, false}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(HostEventSinkTest, AWindowDestroyedTakesTheFocusItHeldWithIt)
{
    // A second window holds the focus and goes; the loss that follows (its
    // host window is gone, so the report names none) leaves nothing holding it.
    ASSERT_TRUE(SetForegroundWindow(window));
    testsupport::DrainMessages();
    HWND other = CreateWindowExA(0, "HostEventSinkPlain", "other", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    platform::host::EventSink& sink = platform::HostEventSink();
    // The second window has to hold the focus in a finished batch before it is destroyed,
    // otherwise there would be nothing to clean up after.
    sink.FocusGained(platform::HostWindowOf(other), 0);
    sink.QueueEmptied();
    DestroyWindow(other);
    sink.FocusLost(host, 0);
    sink.FocusLost(nullptr, 0);
    sink.QueueEmptied();
    // The first window still exists, yet it must not count as active either.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

// Needs no window or fixture, since the report carries just a name.
TEST(HostEventSinkDisplayLoss, TheProgramsHandlerHearsTheDisplaysName)
{
    // Static, so that the lambda can use it without a capture. It is cleared because it would keep
    // its text if the test ran again in the same process.
    static std::string heard;
    heard.clear();
    platform::OnDisplayLost([](const char* display) { heard = display; });
    platform::HostEventSink().DisplayLost("DISPLAY=:7");
    EXPECT_EQ(heard, "DISPLAY=:7");

    // Null takes the handler away: the second report must leave `heard` as it was. It also keeps
    // this test's handler from staying installed for later ones.
    platform::OnDisplayLost(nullptr);
    platform::HostEventSink().DisplayLost("WAYLAND_DISPLAY=wayland-1");
    EXPECT_EQ(heard, "DISPLAY=:7");
}

} // namespace

#endif
