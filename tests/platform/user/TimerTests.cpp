// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Window timers: SetTimer's result, WM_TIMER's parameters, and KillTimer.

#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives real window timers through the message queue. TimerProc appends a record to the shared
// ticks list for each WM_TIMER it receives; the tests start timers, pump messages until enough
// records exist, and count them by id. The fixture makes a new window for each test and clears the
// list, which would otherwise carry ticks from one test to the next. Ticks arrive only while
// messages are dispatched, so waiting has to go through a message loop.
struct TimerTick {
    HWND window;
    WPARAM id;
};
std::vector<TimerTick> ticks;

LRESULT CALLBACK TimerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        ticks.push_back(TimerTick{window, wParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("TimerTestWindow", TimerProc));
        window = CreateWindowExA(0, "TimerTestWindow", "timers", WS_POPUP, 0, 0, 16, 16, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        testsupport::DrainMessages();
        // Comes after the drain, so whatever was dispatched there does not count.
        ticks.clear();
    }
    void TearDown() override
    {
        // Null if creation failed or if the test destroyed the window itself.
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }
    int Count(WPARAM id) const
    {
        int count = 0;
        for (const TimerTick& tick : ticks)
            count += tick.id == id;
        return count;
    }
    HWND window = nullptr;
};

TEST_F(TimerTest, SetTimerReturnsTheIdOfAWindowTimer)
{
    EXPECT_EQ(SetTimer(window, 1, 40, nullptr), 1u);
    EXPECT_EQ(SetTimer(window, 77, 40, nullptr), 77u);
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_TRUE(KillTimer(window, 77));
}

TEST_F(TimerTest, WmTimerCarriesTheId)
{
    ASSERT_EQ(SetTimer(window, 5, 20, nullptr), 5u);
    // Three ticks show that the timer repeats without being set again.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Count(5) >= 3; }));
    for (const TimerTick& tick : ticks) {
        EXPECT_EQ(tick.window, window);
        EXPECT_EQ(tick.id, 5u);
    }
    EXPECT_TRUE(KillTimer(window, 5));
}

TEST_F(TimerTest, TwoTimersOfOneWindowBothTick)
{
    ASSERT_EQ(SetTimer(window, 1, 15, nullptr), 1u);
    ASSERT_EQ(SetTimer(window, 2, 25, nullptr), 2u);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Count(1) >= 2 && Count(2) >= 2; }));
    KillTimer(window, 1);
    KillTimer(window, 2);
}

TEST_F(TimerTest, KillTimerStopsIt)
{
    ASSERT_EQ(SetTimer(window, 3, 10, nullptr), 3u);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Count(3) >= 1; }));
    EXPECT_TRUE(KillTimer(window, 3));
    // Drops the ticks from before the kill, so that the count of id 3 starts from zero.
    ticks.clear();
    // Another timer shows that time went on: many of its periods pass without
    // a tick of the killed one.
    ASSERT_EQ(SetTimer(window, 4, 10, nullptr), 4u);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Count(4) >= 10; }));
    EXPECT_EQ(Count(3), 0);
    EXPECT_TRUE(KillTimer(window, 4));
}

TEST_F(TimerTest, KillTimerOfAnUnknownTimerFails)
{
    EXPECT_FALSE(KillTimer(window, 99));
    ASSERT_EQ(SetTimer(window, 6, 40, nullptr), 6u);
    EXPECT_TRUE(KillTimer(window, 6));
    // The first kill removed the timer, so its id is now as unknown as 99.
    EXPECT_FALSE(KillTimer(window, 6));
}

TEST_F(TimerTest, DestroyingTheWindowEndsItsTimers)
{
    ASSERT_EQ(SetTimer(window, 8, 10, nullptr), 8u);
    DestroyWindow(window);
    // Keeps TearDown from destroying the same handle again.
    window = nullptr;
    ticks.clear();
    // With a null window this is a thread timer: the system picks the id, so the return value is
    // needed to recognise its messages and to kill it. It measures time now that the window is
    // gone.
    UINT_PTR clock = SetTimer(nullptr, 0, 10, nullptr);
    int clockTicks = 0;
    MSG message{};
    while (clockTicks < 10 && GetMessageA(&message, nullptr, 0, 0)) {
        // A thread timer's message has no window. Ten ticks at the same 10 ms period give the
        // destroyed window's timer time to show up if it were still running.
        if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == clock)
            ++clockTicks;
        DispatchMessageA(&message);
    }
    KillTimer(nullptr, clock);
    EXPECT_EQ(Count(8), 0);
}

} // namespace
