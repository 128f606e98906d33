// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The star count read from the profile.
#include "SaverTestSupport.h"
#include "saver/StarCount.h"

#include <gtest/gtest.h>

namespace {

TEST(StarCountProfile, SectionIsString1007) { EXPECT_EQ(testsupport::ProfileSection(), "Screen Saver.Ruvelin"); }

TEST(StarCountProfile, StoredValuesInRangeAreKeptOthersGive16)
{
    const struct {
        const char* stored; // null: no key
        int expected;
    } cases[] = {
        {nullptr, 10}, {"1", 1},   {"64", 64}, {"10", 10},   {"33", 33},
        {"0", 16},     {"-5", 16}, {"65", 16}, {"1000", 16}, {"many", 16},
    };
    for (const auto& c : cases) {
        testsupport::StoreEventFreq(c.stored);
        StarCount = -99;
        ReadStarCount();
        EXPECT_EQ(StarCount, c.expected) << (c.stored ? c.stored : "(no key)");
    }
    testsupport::StoreEventFreq(nullptr);
}

// A count given for the run (the Linux command line's --count): the same check
// as a stored value, in place of the profile, which keeps what it holds.
TEST(StarCountForRun, TakesThePlaceOfTheStoredValue)
{
    testsupport::StoreEventFreq("33");
    const struct {
        std::int32_t given;
        int expected;
    } cases[] = {{3, 3}, {1, 1}, {64, 64}, {0, 16}, {-5, 16}, {65, 16}, {INT32_MAX, 16}, {INT32_MIN, 16}};
    for (const auto& c : cases) {
        StarCountForRun = c.given;
        StarCount = -99;
        ReadStarCount();
        EXPECT_EQ(StarCount, c.expected) << c.given;
    }
    StarCountForRun.reset();
    ReadStarCount();
    EXPECT_EQ(StarCount, 33);
    testsupport::StoreEventFreq(nullptr);
}

// The setting's rule, shared by the saver, the dialog, the recorder and the soak:
// 1..64 kept, everything else 16.
TEST(StarCountSetting, OutsideOneToSixtyFourIsSixteen)
{
    const struct {
        long long value;
        bool inRange;
        std::int32_t checked;
    } cases[] = {
        {1, true, 1},    {64, true, 64},  {16, true, 16},         {0, false, 16},
        {65, false, 16}, {-1, false, 16}, {INT32_MIN, false, 16}, {4294967297LL, false, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsStarCountInRange(c.value), c.inRange) << c.value;
        EXPECT_EQ(CheckedStarCount(c.value), c.checked) << c.value;
    }
    EXPECT_EQ(DefaultStarCount, 16);
    EXPECT_EQ(UnstoredStarCount, 10);
}

// What WriteStoredStarCount stores, ReadStoredStarCount reads back, checked.
TEST(StarCountSetting, WrittenCountIsReadBackChecked)
{
    const struct {
        std::int32_t written;
        std::int32_t read;
    } cases[] = {{1, 1}, {64, 64}, {37, 37}, {0, 16}, {65, 16}, {-7, 16}};
    for (const auto& c : cases) {
        EXPECT_TRUE(WriteStoredStarCount(c.written)) << c.written;
        EXPECT_EQ(ReadStoredStarCount(), c.read) << c.written;
    }
    testsupport::StoreEventFreq(nullptr);
    EXPECT_EQ(ReadStoredStarCount(), UnstoredStarCount);
}

} // namespace
