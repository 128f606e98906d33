// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Window classes and windows: creation messages, child windows, destruction,
// and the handles' lifetime.

#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the Win32 calls that make, query and destroy windows, mostly through a class whose
// procedure, LoggingProc, writes the creation, size and destruction messages it gets into one
// shared log. A test makes windows with the fixture's Make, calls what it is about, then reads the
// log whole or filtered to one window by MessagesOf. The log holds plain handle values, so it
// still answers for a window that is already destroyed. SetUp empties the log and resets the
// WM_CREATE answer before each test; a test that counts only later messages clears the log again
// itself.
struct Logged {
    HWND window;
    UINT message;
};
std::vector<Logged> logged;
CREATESTRUCTA seenCreate{};
std::string seenName;
// LoggingProc's answer to WM_CREATE: 0 lets the creation go on, -1 makes CreateWindowExA destroy
// the window and return null.
LRESULT createResult = 0;

bool Interesting(UINT message)
{
    // The tests index into the log, so a message that Windows sends in between, such as
    // WM_NCCALCSIZE, must stay out of it.
    return message == WM_NCCREATE || message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY ||
           message == WM_SIZE;
}

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Interesting(message))
        logged.push_back(Logged{window, message});
    if (message == WM_CREATE) {
        seenCreate = *reinterpret_cast<const CREATESTRUCTA*>(lParam);
        seenName = seenCreate.lpszName ? seenCreate.lpszName : "";
        // WM_CREATE ends here with the answer the test chose; WM_NCCREATE has to reach
        // DefWindowProcA, whose TRUE lets the creation continue.
        return createResult;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::vector<UINT> MessagesOf(HWND window)
{
    std::vector<UINT> messages;
    for (const Logged& entry : logged)
        if (entry.window == window)
            messages.push_back(entry.message);
    return messages;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("WindowTestWindow", LoggingProc));
        logged.clear();
        createResult = 0;
    }
    void TearDown() override
    {
        // Destroying a parent takes its children with it, and a test may have destroyed a window
        // itself, so each handle is checked first.
        for (HWND window : made)
            if (IsWindow(window))
                DestroyWindow(window);
        testsupport::DrainMessages();
    }
    // Returns null when creation fails, and records only real windows for TearDown. The menu
    // argument carries a child's identifier when style has WS_CHILD; for other styles it would be
    // read as a menu handle, so id stays 0 there.
    HWND Make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr, int id = 0,
              void* param = nullptr, const char* className = "WindowTestWindow")
    {
        HWND window =
            CreateWindowExA(0, className, "made", style, x, y, width, height, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), param);
        if (window)
            made.push_back(window);
        return window;
    }
    std::vector<HWND> made;
};

TEST_F(WindowTest, CreationSendsNcCreateThenCreateThenSize)
{
    int marker = 0;
    HWND window = Make(WS_POPUP, 2, 3, 40, 30, nullptr, 0, &marker);
    ASSERT_NE(window, nullptr);
    std::vector<UINT> messages = MessagesOf(window);
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(messages[1], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(messages[2], static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(seenCreate.lpCreateParams, &marker);
    EXPECT_EQ(seenCreate.cx, 40);
    EXPECT_EQ(seenCreate.cy, 30);
    EXPECT_EQ(seenCreate.x, 2);
    EXPECT_EQ(seenCreate.y, 3);
    EXPECT_EQ(seenCreate.hwndParent, nullptr);
    EXPECT_EQ(seenName, "made");
}

TEST_F(WindowTest, ChildWindow)
{
    HWND parent = Make(WS_POPUP, 0, 0, 50, 40);
    ASSERT_NE(parent, nullptr);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 6, 20, 10, parent, 77);
    ASSERT_NE(child, nullptr);
    // seenCreate holds the latest WM_CREATE, which by now is the child's.
    EXPECT_EQ(seenCreate.hwndParent, parent);
    EXPECT_NE(seenCreate.style & WS_CHILD, 0);
    RECT client{-1, -1, -1, -1};
    ASSERT_TRUE(GetClientRect(child, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    // Client coordinates start at the child's own corner, so the position 5, 6 does not appear,
    // and with no border the size stays 20 by 10.
    EXPECT_EQ(client.right, 20);
    EXPECT_EQ(client.bottom, 10);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
}

TEST_F(WindowTest, ClientRectOfATopLevelWindow)
{
    HWND window = Make(WS_POPUP, 0, 0, 64, 48);
    ASSERT_NE(window, nullptr);
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right, 64);
    EXPECT_EQ(client.bottom, 48);
}

TEST_F(WindowTest, ClassNamesAreCaseInsensitive)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "windowtestWINDOW");
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "NoSuchClassAnywhere"), nullptr);
}

// A class goes with UnregisterClassA once no window of it is left, and may
// then be registered again; one with a window, or one never registered, stays
// as it is.
TEST_F(WindowTest, UnregisterClassOnceItsWindowsAreGone)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = LoggingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "WindowTestPassing";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "WindowTestPassing");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClassA("WindowTestPassing", GetModuleHandleA(nullptr)));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassA("windowtestPASSING", GetModuleHandleA(nullptr)));
    EXPECT_EQ(Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "WindowTestPassing"), nullptr);
    EXPECT_FALSE(UnregisterClassA("WindowTestPassing", GetModuleHandleA(nullptr)));
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_NE(Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr, "WindowTestPassing"), nullptr);
}

TEST_F(WindowTest, CreateReturningMinusOneFails)
{
    createResult = -1;
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(window, nullptr);
    ASSERT_FALSE(logged.empty());
    // Make returned null, so the handle can only come from the log, whose first entry was written
    // during the failed creation.
    HWND attempted = logged.front().window;
    EXPECT_FALSE(IsWindow(attempted));
    std::vector<UINT> messages = MessagesOf(attempted);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowTest, DestroyWindowSendsDestroyParentFirstAndNcDestroyChildFirst)
{
    HWND parent = Make(WS_POPUP, 0, 0, 50, 40);
    HWND child = Make(WS_CHILD, 1, 1, 10, 10, parent, 1);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    logged.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<Logged> destroys;
    for (const Logged& entry : logged)
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY)
            destroys.push_back(entry);
    // Two windows get two messages each. The parent's WM_DESTROY comes while the child still
    // exists, and its WM_NCDESTROY only after the child's.
    ASSERT_EQ(destroys.size(), 4u);
    EXPECT_EQ(destroys[0].window, parent);
    EXPECT_EQ(destroys[0].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(destroys[1].window, child);
    EXPECT_EQ(destroys[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(destroys[2].window, child);
    EXPECT_EQ(destroys[2].message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(destroys[3].window, parent);
    EXPECT_EQ(destroys[3].message, static_cast<UINT>(WM_NCDESTROY));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, IsWindow)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x12345))));
    DestroyWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowTest, CloseGoesThroughTheDefaultProcedureToDestroy)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    logged.clear();
    // WM_CLOSE itself is not logged. DefWindowProcA answers it with DestroyWindow, so the window
    // is gone when SendMessageA returns and the log holds just the two destruction messages.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    std::vector<UINT> messages = MessagesOf(window);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(messages[1], static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowTest, FindWindowByClass)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowA("windowtestwindow", nullptr), window);
    DestroyWindow(window);
    EXPECT_EQ(FindWindowA("WindowTestWindow", nullptr), nullptr);
}

TEST_F(WindowTest, WindowText)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    char text[16] = "x";
    EXPECT_EQ(GetWindowTextA(window, text, sizeof text), 4);
    EXPECT_STREQ(text, "made");
    EXPECT_TRUE(SetWindowTextA(window, "a longer title"));
    // The limit of 6 counts the terminating zero, so five characters are copied, "a lon", and 5 is
    // returned.
    EXPECT_EQ(GetWindowTextA(window, text, 6), 5);
    EXPECT_STREQ(text, "a lon");
}

TEST_F(WindowTest, EnableWindowReturnsThePreviousDisabledState)
{
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    // The result is nonzero only if the window was disabled before the call: a new window gives
    // FALSE, and enabling it again after that gives TRUE.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));
}

TEST_F(WindowTest, ScreenSizeIsKnown)
{
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

} // namespace
