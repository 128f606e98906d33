// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The star field's generator and its seed.
#include "SaverTestSupport.h"
#include "TestEnvironment.h"
#include "saver/Random.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The generator keeps its whole state in the global RandomState, so these tests set that state,
// draw, and compare. StateBeforeRaw works one step backwards to give the state that leads to a
// chosen raw value, which lets a test reach the ends of the range directly. The last test has
// SeedRandom fill the state from the environment or the clock.
TEST(Generator, FirstValuesFromKnownStates)
{
    // One step from 1 gives 214013 + 2531011 = 2745024, and dividing by 65536 leaves 41.
    RandomState = 1;
    EXPECT_EQ(RandomRaw(), 41);
    RandomState = 0;
    EXPECT_EQ(RandomRaw(), 38);
    EXPECT_EQ(RandomState, 2531011u);
    RandomState = 0;
    // The classic sequence of this generator.
    const int expected[] = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285};
    for (int value : expected)
        EXPECT_EQ(RandomRaw(), value);
}

TEST(Generator, UpToIsInclusiveOnlyForTheTopRawValue)
{
    // Only raw 32767 gives n itself; one below, 32766 x 2 / 32767 is already 1.
    for (int n : {0, 1, 2, 3, 48, 128, 640, 1919}) {
        RandomState = testsupport::StateBeforeRaw(32767);
        EXPECT_EQ(RandomUpTo(n), n) << n;
        RandomState = testsupport::StateBeforeRaw(32766);
        EXPECT_EQ(RandomUpTo(n), n == 0 ? 0 : (32766 * n) / 32767) << n;
    }
    // Every raw value below the top gives 0 or 1 for n = 2; every one gives the
    // integer quotient r x n / 32767.
    for (int raw = 0; raw <= 32767; ++raw) {
        // Each draw moves the state on, so it is set again before every call.
        RandomState = testsupport::StateBeforeRaw(raw);
        const int two = RandomUpTo(2);
        ASSERT_EQ(two, raw == 32767 ? 2 : (raw * 2) / 32767) << raw;
        for (int n : {0, 3, 6, 10, 32, 48, 128, 480, 640, 3840, 7680}) {
            RandomState = testsupport::StateBeforeRaw(raw);
            ASSERT_EQ(RandomUpTo(n), static_cast<int>(static_cast<long long>(raw) * n / 32767)) << raw << " " << n;
        }
    }
}

TEST(Generator, SeedFromEnvironmentOrCalendarTime)
{
    testsupport::SetTestEnvironment("RUVELIN_SEED", "4000000001");
    SeedRandom();
    EXPECT_EQ(RandomState, 4000000001u);
    // Zero is a seed like any other and must not count as a missing one.
    testsupport::SetTestEnvironment("RUVELIN_SEED", "0");
    SeedRandom();
    EXPECT_EQ(RandomState, 0u);

    for (const char* unusable : {"", "seven", "12abc", "-3"}) {
        testsupport::SetTestEnvironment("RUVELIN_SEED", unusable);
        // The clock may pass to the next second during the call, so any time between the two
        // readings is accepted.
        const auto before = static_cast<std::uint32_t>(std::time(nullptr));
        SeedRandom();
        const auto after = static_cast<std::uint32_t>(std::time(nullptr));
        EXPECT_TRUE(RandomState >= before && RandomState <= after) << unusable;
    }
    testsupport::UnsetTestEnvironment("RUVELIN_SEED");
    const auto before = static_cast<std::uint32_t>(std::time(nullptr));
    SeedRandom();
    const auto after = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_TRUE(RandomState >= before && RandomState <= after);
}

} // namespace
