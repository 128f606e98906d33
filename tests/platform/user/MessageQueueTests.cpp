// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The message queue and loop: posted and sent messages, and PostQuitMessage
// ending the loop with its code.

#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the message queue by comparing what was posted or sent with what a test window's
// procedure saw. MessageProc appends messages from WM_USER up to the shared received vector. The
// fixture makes one hidden popup window per test and empties both queue and vector before the test
// body runs. Posted messages reach the vector only when the test dispatches them; sent ones go
// straight to the procedure.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Received> received;

LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER)
        received.push_back(Received{message, wParam, lParam});
    // DefWindowProcA returns 0 for messages in this range, so 1234 can only have come from here
    // through SendMessageA.
    if (message == WM_USER + 50)
        return 1234;
    return DefWindowProcA(window, message, wParam, lParam);
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("MessageTestWindow", MessageProc));
        window = CreateWindowExA(0, "MessageTestWindow", "messages", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // The queue is drained before the record is cleared, so that anything the draining
        // delivers to MessageProc is dropped too.
        testsupport::DrainMessages();
        received.clear();
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when window may still be null.
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }
    HWND window = nullptr;
};

TEST_F(MessageTest, PostQuitMessageEndsTheLoopWithItsCode)
{
    PostQuitMessage(42);
    MSG message{};
    // GetMessageA returns -1 on an error, so comparing with FALSE rules that out as well as an
    // ordinary message.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 42u);
}

TEST_F(MessageTest, PostedMessagesComeBeforeTheQuit)
{
    ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 11, 22));
    ASSERT_TRUE(PostMessageA(window, WM_USER + 2, 33, 44));
    PostQuitMessage(0);
    MSG message{};
    int loops = 0;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        DispatchMessageA(&message);
        ++loops;
    }
    EXPECT_EQ(message.wParam, 0u);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(received[0].wParam, 11u);
    EXPECT_EQ(received[0].lParam, 22);
    EXPECT_EQ(received[1].message, static_cast<UINT>(WM_USER + 2));
    EXPECT_EQ(received[1].wParam, 33u);
    EXPECT_EQ(received[1].lParam, 44);
    // Other messages may pass through the loop as well, so only a lower bound holds here.
    EXPECT_GE(loops, 2);
}

TEST_F(MessageTest, PeekMessageLeavesOrTakes)
{
    ASSERT_TRUE(PostMessageA(window, WM_USER + 3, 1, 2));
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, window, WM_USER + 3, WM_USER + 3, PM_NOREMOVE));
    EXPECT_EQ(message.hwnd, window);
    ASSERT_TRUE(PeekMessageA(&message, window, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_FALSE(PeekMessageA(&message, window, WM_USER + 3, WM_USER + 3, PM_REMOVE));
}

TEST_F(MessageTest, PostMessageToABadWindowFails)
{
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4321)), WM_USER, 0, 0));
}

TEST_F(MessageTest, SendMessageCallsTheProcedureAtOnce)
{
    EXPECT_EQ(SendMessageA(window, WM_USER + 50, 5, 6), 1234);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wParam, 5u);
}

TEST_F(MessageTest, ThreadMessagesHaveNoWindow)
{
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 7, 8, 9));
    MSG message{};
    // Dispatching a message without a window would not reach MessageProc, so the test takes it
    // from the queue and reads the MSG itself.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 7, WM_USER + 7, PM_REMOVE));
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, 8u);
}

} // namespace
