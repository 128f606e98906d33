// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The repeat of a held key on the Wayland keyboard: which key repeats as keys
// go down and up, and the timerfd that the one wait watches for it.

#include "platform/host/wayland/KeyRepeat.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <vector>

namespace {

using platform::host::KeyRepeat;

struct Step {
    enum { Press, PressStill, Release, Rate } what;
    unsigned key; // for Rate: the rate, the delay being 600
};

struct RepeatCase {
    const char* name;
    std::vector<Step> steps;
    bool repeating;
    unsigned key;
};

class KeyRepeatTest : public testing::TestWithParam<RepeatCase> { };

TEST_P(KeyRepeatTest, TheLastRepeatingKeyDownRepeats)
{
    KeyRepeat repeat;
    for (const Step& step : GetParam().steps) {
        switch (step.what) {
        case Step::Press:
            repeat.Pressed(step.key, true);
            break;
        case Step::PressStill:
            repeat.Pressed(step.key, false);
            break;
        case Step::Release:
            repeat.Released(step.key);
            break;
        case Step::Rate:
            repeat.SetRate(static_cast<int>(step.key), 600);
            break;
        }
    }
    EXPECT_EQ(repeat.Repeating(), GetParam().repeating);
    if (GetParam().repeating) {
        EXPECT_EQ(repeat.Key(), GetParam().key);
        EXPECT_GE(repeat.Fd(), 0);
    }
    // Nothing falls due before the delay of 600 ms; nothing at all without a repeat.
    EXPECT_EQ(repeat.Take(), 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRepeatTest,
    testing::Values(
        RepeatCase{"NoKey", {}, false, 0}, RepeatCase{"AKeyHeld", {{Step::Press, 30}}, true, 30},
        RepeatCase{"AKeyThatDoesNotRepeat", {{Step::PressStill, 42}}, false, 0},
        RepeatCase{"ReleasedKey", {{Step::Press, 30}, {Step::Release, 30}}, false, 0},
        RepeatCase{"AnotherKeyReleased", {{Step::Press, 30}, {Step::Release, 31}}, true, 30},
        RepeatCase{"ANewKeyTakesOver", {{Step::Press, 30}, {Step::Press, 31}}, true, 31},
        RepeatCase{"TheOldKeyReleasedAfterANew", {{Step::Press, 30}, {Step::Press, 31}, {Step::Release, 30}}, true, 31},
        RepeatCase{"AShiftDownKeepsTheRepeat", {{Step::Press, 30}, {Step::PressStill, 42}}, true, 30},
        RepeatCase{"ANewRateStopsIt", {{Step::Press, 30}, {Step::Rate, 40}}, false, 0},
        RepeatCase{"RateNoneRepeatsNothing", {{Step::Rate, 0}, {Step::Press, 30}}, false, 0}),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

// The timerfd becomes readable when the first repeat is due, and each take
// hands over the repeats due since the last.
TEST(KeyRepeatTimer, RepeatsFallDueOnTheTimerfd)
{
    KeyRepeat repeat;
    // A delay below 0 is the shortest; 1000 repeats a second.
    repeat.SetRate(1000, -5);
    repeat.Pressed(30, true);
    ASSERT_TRUE(repeat.Repeating());
    pollfd due{repeat.Fd(), POLLIN, 0};
    ASSERT_EQ(poll(&due, 1, -1), 1);
    EXPECT_GE(repeat.Take(), 1U);
    ASSERT_EQ(poll(&due, 1, -1), 1);
    EXPECT_GE(repeat.Take(), 1U);
    // Released, it has nothing more to hand over, even what fell due since.
    repeat.Released(30);
    EXPECT_FALSE(repeat.Repeating());
    EXPECT_EQ(repeat.Take(), 0U);
    due.revents = 0;
    EXPECT_EQ(poll(&due, 1, 0), 0);
}

} // namespace
