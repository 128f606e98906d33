// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Closing rules of DefSaverProc, driven by SendMessageA on real windows: a
// full-screen saver (a popup without parent) and a preview (a child window).
// The windows stay hidden, so the only input they see is what the tests send.
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"

#include "TestSaver.h"

#include <gtest/gtest.h>

namespace {

// Sends messages to hidden windows that run SaverProc and finds out whether DefSaverProc closed
// them. Every test runs once as full screen and once as preview, and SetUp creates the matching
// window. ClosesOn sends a message, delivers what was posted and asks Closed, which compares the
// window's existence with the close count of the test saver. Tests that loop over rows call
// TearDown and SetUp themselves, so each row starts with a new window and a count of zero.
constexpr char TestSaverClass[] = "ScrnsaveTestSaver";
constexpr char TestParentClass[] = "ScrnsaveTestParent";

void RegisterTestClasses()
{
    // A class name can be registered only once per process, while SetUp runs for every test and
    // row.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA saver{};
    saver.lpfnWndProc = SaverProc;
    saver.hInstance = GetModuleHandleA(nullptr);
    saver.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saver.lpszClassName = TestSaverClass;
    // A failed ASSERT leaves only this function. SetUp goes on and stops at its own check, as no
    // window can be created from an unregistered class.
    ASSERT_NE(RegisterClassA(&saver), 0);
    WNDCLASSA parent{};
    parent.lpfnWndProc = DefWindowProcA;
    parent.hInstance = GetModuleHandleA(nullptr);
    parent.lpszClassName = TestParentClass;
    ASSERT_NE(RegisterClassA(&parent), 0);
    registered = true;
}

// Packs x into the low word and y into the high word, as mouse messages carry them.
LPARAM Position(int x, int y) { return MAKELPARAM(x, y); }

class SaverWindow : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        RegisterTestClasses();
        // The count is global to the process; a close left over from the previous window would
        // make Closed report a mismatch.
        testsupport::Reset();
        if (Preview()) {
            parent_ = CreateWindowExA(0, TestParentClass, "", WS_POPUP, 0, 0, 200, 150, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
            ASSERT_NE(parent_, nullptr);
            window_ = CreateWindowExA(0, TestSaverClass, "", WS_CHILD, 0, 0, 200, 150, parent_, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        } else {
            window_ = CreateWindowExA(WS_EX_TOPMOST, TestSaverClass, "", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        }
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override
    {
        // A saver that closed has already destroyed its window but window_ keeps the old handle,
        // hence the IsWindow check. The child goes before its parent, whose destruction would take
        // it along.
        if (window_ && IsWindow(window_))
            DestroyWindow(window_);
        if (parent_)
            DestroyWindow(parent_);
        Pump();
    }

    bool Preview() const { return GetParam(); }

    // Delivers what the procedures posted (the WM_CLOSE that closes the saver).
    static void Pump()
    {
        MSG message;
        // The null window takes messages for every window of this thread. They are dispatched
        // without TranslateMessage, so a key sent by a test produces no character message.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }

    // Sends one message and reports whether the saver closed on it.
    bool ClosesOn(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        // SendMessageA returns when the procedure has finished, but a WM_CLOSE posted by it still
        // waits in the queue. Without the Pump that follows, the window would always seem to have
        // survived.
        SendMessageA(window_, message, wParam, lParam);
        Pump();
        return Closed();
    }

    // Closed: WM_CLOSE reached the procedure and the default handling destroyed the window.
    bool Closed() const
    {
        const bool gone = !IsWindow(window_);
        // Both signs must agree: a window that vanished without WM_CLOSE fails here, and so does
        // one that got WM_CLOSE and stayed.
        EXPECT_EQ(gone, testsupport::CloseCount() > 0);
        return gone;
    }

    HWND parent_ = nullptr;
    HWND window_ = nullptr;
};

// Makes the test names end in the kind of window instead of an index.
std::string Kind(const testing::TestParamInfo<bool>& info) { return info.param ? "Preview" : "FullScreen"; }

struct Input {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool closesFullScreen;
};

// The activation messages appear twice with different wParam values, because only losing the
// activation closes the saver.
const Input inputs[] = {
    {"KeyDown", WM_KEYDOWN, 'A', true},
    {"SysKeyDown", WM_SYSKEYDOWN, VK_MENU, true},
    {"LeftButtonDown", WM_LBUTTONDOWN, MK_LBUTTON, true},
    {"RightButtonDown", WM_RBUTTONDOWN, MK_RBUTTON, true},
    {"MiddleButtonDown", WM_MBUTTONDOWN, MK_MBUTTON, true},
    {"ExtraButtonDown", WM_XBUTTONDOWN, MAKEWPARAM(0, 1), true},
    {"Deactivate", WM_ACTIVATE, WA_INACTIVE, true},
    {"DeactivateApp", WM_ACTIVATEAPP, FALSE, true},
    {"KeyUp", WM_KEYUP, 'A', false},
    {"LeftButtonUp", WM_LBUTTONUP, 0, false},
    {"Activate", WM_ACTIVATE, WA_ACTIVE, false},
    {"ActivateApp", WM_ACTIVATEAPP, TRUE, false},
    {"Timer", WM_TIMER, 1, false},
};

class SaverInput : public SaverWindow { };

TEST_P(SaverInput, ClosesFullScreenOnlyOnInputGoingDown)
{
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        // GoogleTest has already run SetUp once, so its window is destroyed before the row gets
        // its own. The last row's window is left to GoogleTest's TearDown.
        TearDown();
        SetUp();
        EXPECT_EQ(ClosesOn(input.message, input.wParam, Position(10, 10)), input.closesFullScreen && !Preview());
    }
}

struct Move {
    int dx, dy;
    bool closes;
};

TEST_P(SaverInput, ClosesFullScreenOnMouseMovedMoreThanFourPixels)
{
    // The distance is the sum of both axes, not the longer one: (2, 2) makes 4 and stays open, (3,
    // 2) makes 5 and closes.
    const Move moves[] = {
        {0, 0, false}, {4, 0, false}, {0, -4, false}, {2, 2, false},  {-3, 1, false},
        {5, 0, true},  {0, 5, true},  {3, 2, true},   {-3, -2, true}, {-100, 40, true},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << "dx " << move.dx << " dy " << move.dy);
        TearDown();
        SetUp();
        // The first move only sets the position to measure from and must never close.
        EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(100, 100)));
        EXPECT_EQ(ClosesOn(WM_MOUSEMOVE, 0, Position(100 + move.dx, 100 + move.dy)), move.closes && !Preview());
    }
}

// At a zoom of Z the tolerance is 4 logical pixels, 4 x Z window pixels.
TEST_P(SaverInput, MouseToleranceGrowsWithTheZoom)
{
    struct ZoomedMove {
        std::int32_t zoom;
        int dx, dy;
        bool closes;
    };
    // Zoom 2 allows 8 pixels, so (5, -3) stays open and (-4, 5), which makes 9, closes. Zoom 3
    // allows 12: (6, 6) stays open, (-7, -6) makes 13.
    const ZoomedMove moves[] = {
        {2, 8, 0, false},  {2, 5, -3, false}, {2, 9, 0, true},  {2, -4, 5, true},
        {3, 0, 12, false}, {3, 6, 6, false},  {3, 13, 0, true}, {3, -7, -6, true},
    };
    for (const ZoomedMove& move : moves) {
        SCOPED_TRACE(testing::Message() << "zoom " << move.zoom << " dx " << move.dx << " dy " << move.dy);
        TearDown();
        SetUp();
        // A global that outlives the window. It is reset at the end of each row, which a failed
        // EXPECT does not skip, so later tests run without a zoom.
        ZoomForRun = move.zoom;
        EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(100, 100)));
        EXPECT_EQ(ClosesOn(WM_MOUSEMOVE, 0, Position(100 + move.dx, 100 + move.dy)), move.closes && !Preview());
        ZoomForRun.reset();
    }
}

TEST_P(SaverInput, MouseDistanceCountsFromTheFirstPosition)
{
    EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(50, 50)));
    EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(53, 50)));
    // Six pixels from the previous position but three from the first, so it stays open. The last
    // move is the reverse: three pixels from the one before it, but 2 + 3 = 5 from (50, 50).
    EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(47, 50)));
    EXPECT_FALSE(ClosesOn(WM_MOUSEMOVE, 0, Position(50, 54)));
    EXPECT_EQ(ClosesOn(WM_MOUSEMOVE, 0, Position(52, 53)), !Preview());
}

TEST_P(SaverInput, SystemMenuNeitherClosesNorStartsAnotherSaver)
{
    EXPECT_EQ(SendMessageA(window_, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    Pump();
    EXPECT_TRUE(IsWindow(window_));
    if (!Preview()) {
        EXPECT_FALSE(ClosesOn(WM_SYSCOMMAND, SC_CLOSE));
        EXPECT_EQ(SendMessageA(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), 1), TRUE);
    }
}

// A monitor came, went or changed its mode: the full-screen saver covers the
// virtual screen again; a preview keeps the place its parent gave it.
TEST_P(SaverInput, DisplayChangeCoversTheVirtualScreenAgain)
{
    RECT before{};
    ASSERT_TRUE(GetWindowRect(window_, &before));
    // The size in the message is arbitrary. The full-screen checks below ask GetSystemMetrics
    // instead, so the saver has to use the real virtual screen, whose origin may be negative.
    SendMessageA(window_, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    Pump();
    RECT after{};
    ASSERT_TRUE(GetWindowRect(window_, &after));
    if (Preview()) {
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        return;
    }
    EXPECT_EQ(after.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(after.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(after.right - after.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(after.bottom - after.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_TRUE(IsWindow(window_));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaverInput, testing::Bool(), Kind);

} // namespace
