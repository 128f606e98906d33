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

// Feeds host reports directly into the event sink and checks the Win32 messages that come out on a
// real window. They arrive by two paths: sent messages reach the window procedure during the call
// and are recorded in a list shared by the tests, while posted ones wait in the queue until a test
// takes them out with PeekMessageA. The fixture therefore empties both the queue and the list
// after creating the window, so that a test sees only what its own report caused. Display loss
// concerns no window and is tested without the fixture.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One list serves the whole run, so entries stay until SetUp clears them.
std::vector<Seen>& SentMessages()
{
    static std::vector<Seen> seen;
    return seen;
}

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only these two are recorded, because creating, enabling and destroying a window send others
    // that would upset the exact counts in the tests.
    if (message == WM_SIZE || message == WM_SETCURSOR)
        SentMessages().push_back(Seen{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr int WindowWidth = 48;
constexpr int WindowHeight = 32;

class HostEventSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("HostEventSinkPlain", SinkProc));
        window = CreateWindowExA(0, "HostEventSinkPlain", "events", WS_POPUP | WS_VISIBLE, 0, 0, WindowWidth,
                                 WindowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        host = platform::HostWindowOf(window);
        ASSERT_NE(host, nullptr);
        // Creating a visible window can itself queue and send messages, so both stores are emptied
        // last, once the window is complete.
        testsupport::DrainMessages();
        SentMessages().clear();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, and then there may be no
        // window.
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }

    // The first posted message for the window in [first, last], removed.
    bool Posted(UINT first, UINT last, MSG& message)
    {
        // Filtering by window and range leaves unrelated messages in the queue, and PM_REMOVE
        // keeps a message from being found twice.
        return PeekMessageA(&message, window, first, last, PM_REMOVE) != FALSE;
    }

    HWND window = nullptr;
    platform::host::HostWindow* host = nullptr;
};

struct KeyCase {
    const char* name;
    // In the cases below the values are the virtual key, the scan code, and whether the key is
    // down, repeating, and pressed with Alt.
    platform::host::KeyEvent key;
    UINT message;
    // The expected low 32 bits of the message's lParam.
    DWORD lParam;
};

// Takes the window from the shared fixture and adds only the parameter, which TestWithParam could
// not do without a second Test base.
class KeyReports : public HostEventSinkTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(KeyReports, BecomeTheKeyMessageWithItsFlags)
{
    const KeyCase& c = GetParam();
    platform::HostEventSink().KeyChanged(host, c.key);
    MSG message{};
    ASSERT_TRUE(Posted(WM_KEYDOWN, WM_SYSKEYUP, message));
    EXPECT_EQ(message.message, c.message);
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(c.key.virtualKey));
    // Only the low 32 bits are compared, since with a 64-bit LPARAM bit 31 may be sign-extended
    // into the upper half.
    EXPECT_EQ(static_cast<DWORD>(message.lParam), c.lParam);
}

// These are the flag bits of a key message's lParam, above the repeat count in bits 0 to 15 and
// the scan code in bits 16 to 23.
constexpr DWORD Alt = 1UL << 29;
constexpr DWORD Previous = 1UL << 30;
constexpr DWORD Transition = 1UL << 31;

// LetterUp expects 1 | 0x40000 | Previous | Transition = 0xC0040001: a released key was down
// before, so both flags are set. Scan code 0x129 is cut to 0x29, so its ninth bit does not spill
// into bit 24, the extended-key flag. F10 gives a system key message even without Alt, and then
// the Alt bit stays clear.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReports,
    ::testing::Values(
        KeyCase{"LetterDown", {'A', 4, true, false, false}, WM_KEYDOWN, 1 | (4UL << 16)},
        KeyCase{"LetterUp", {'A', 4, false, false, false}, WM_KEYUP, 1 | (4UL << 16) | Previous | Transition},
        KeyCase{"LetterRepeats", {'A', 4, true, true, false}, WM_KEYDOWN, 1 | (4UL << 16) | Previous},
        KeyCase{"ScanCodeKeepsItsLowByte", {VK_ESCAPE, 0x129, true, false, false}, WM_KEYDOWN, 1 | (0x29UL << 16)},
        KeyCase{"WithAlt", {'F', 9, true, false, true}, WM_SYSKEYDOWN, 1 | (9UL << 16) | Alt},
        KeyCase{"F10", {VK_F10, 67, true, false, false}, WM_SYSKEYDOWN, 1 | (67UL << 16)},
        KeyCase{"AltKeyUp",
                {VK_MENU, 226, false, false, true},
                WM_SYSKEYUP,
                1 | (226UL << 16) | Alt | Previous | Transition}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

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
    platform::HostEventSink().PointerChanged(host, c.button, c.down, POINT{7, 11});
    // WM_SETCURSOR is sent, so it is already recorded when the report returns, without any message
    // loop.
    ASSERT_EQ(SentMessages().size(), 1U);
    EXPECT_EQ(SentMessages()[0].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(SentMessages()[0].wParam, reinterpret_cast<WPARAM>(window));
    EXPECT_EQ(LOWORD(SentMessages()[0].lParam), HTCLIENT);
    // The high word names the mouse message that caused the cursor request, the same one that is
    // posted next.
    EXPECT_EQ(HIWORD(SentMessages()[0].lParam), c.message);
    MSG message{};
    ASSERT_TRUE(Posted(WM_MOUSEMOVE, WM_XBUTTONUP, message));
    EXPECT_EQ(message.message, c.message);
    // The two coordinates differ, so swapping them would be noticed.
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
    EnableWindow(window, FALSE);
    // Clears anything that disabling the window may have queued, so the checks below see only the
    // reports.
    testsupport::DrainMessages();
    platform::HostEventSink().KeyChanged(host, platform::host::KeyEvent{'A', 4, true, false, false});
    platform::HostEventSink().PointerChanged(host, PointerButton::Left, true, POINT{1, 1});
    platform::HostEventSink().WheelTurned(host, 1);
    platform::HostEventSink().CloseRequested(host);
    MSG message{};
    EXPECT_FALSE(Posted(WM_KEYDOWN, WM_SYSKEYUP, message));
    // This range also contains WM_MOUSEWHEEL, so it covers the wheel report as well.
    EXPECT_FALSE(Posted(WM_MOUSEMOVE, WM_XBUTTONUP, message));
    EXPECT_FALSE(Posted(WM_CLOSE, WM_CLOSE, message));
    // Not even the cursor request may reach a disabled window.
    EXPECT_TRUE(SentMessages().empty());
}

TEST_F(HostEventSinkTest, TheCloseBoxPostsClose)
{
    platform::HostEventSink().CloseRequested(host);
    MSG message{};
    EXPECT_TRUE(Posted(WM_CLOSE, WM_CLOSE, message));
}

TEST_F(HostEventSinkTest, TheWheelPostsItsTurnInWheelDeltas)
{
    platform::HostEventSink().WheelTurned(host, -2);
    MSG message{};
    ASSERT_TRUE(Posted(WM_MOUSEWHEEL, WM_MOUSEWHEEL, message));
    // The turn is signed: -2 * 120 = -240 is stored in the high word as 65296, and the cast to
    // short brings the sign back.
    EXPECT_EQ(static_cast<short>(HIWORD(message.wParam)), -2 * WHEEL_DELTA);
}

TEST_F(HostEventSinkTest, ANewSizeIsTheWindowsAndSendsSizeOnlyWhenItChanged)
{
    // This is the size the window was created with, so nothing has changed and no WM_SIZE may
    // follow.
    platform::HostEventSink().Resized(host, WindowWidth, WindowHeight);
    EXPECT_TRUE(SentMessages().empty());

    platform::HostEventSink().Resized(host, 60, 40);
    ASSERT_EQ(SentMessages().size(), 1U);
    EXPECT_EQ(SentMessages()[0].message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(SentMessages()[0].lParam, MAKELPARAM(60, 40));
    // The window is a popup without a border, so its client area is as large as the window.
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 60);
    EXPECT_EQ(client.bottom, 40);
}

TEST(HostEventSinkDisplayLoss, TheProgramsHandlerHearsTheDisplaysName)
{
    // Static so that the lambda can use it without a capture; it outlives the test, hence the
    // clear before each run.
    static std::string heard;
    heard.clear();
    platform::OnDisplayLost([](const char* display) { heard = display; });
    platform::HostEventSink().DisplayLost("DISPLAY=:7");
    EXPECT_EQ(heard, "DISPLAY=:7");

    // With the handler removed, the second report must pass quietly and leave the first name in
    // place. It also keeps this handler from staying set for later tests.
    platform::OnDisplayLost(nullptr);
    platform::HostEventSink().DisplayLost("WAYLAND_DISPLAY=wayland-1");
    EXPECT_EQ(heard, "DISPLAY=:7");
}

} // namespace

#endif
