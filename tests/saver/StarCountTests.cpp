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

} // namespace
