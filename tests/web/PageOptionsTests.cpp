// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The web page's query string: each option within its range is taken, any
// other value is dropped and the page does as without it.

#include "scrnsave/PageOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The leading question mark is part of the input here, while the range test below passes its query
// without one, so the parser has to accept both forms.
TEST(PageOptions, TakesEveryOptionInRange)
{
    const PageOptions options = ParsePageOptions("?seed=7&count=24&size=480x320&ticks=60&zoom=2");
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.count, 24);
    // ASSERT rather than EXPECT: it ends the test here if the size is unset, before the lines
    // below dereference it.
    ASSERT_TRUE(options.size);
    EXPECT_EQ(options.size->width, 480);
    EXPECT_EQ(options.size->height, 320);
    EXPECT_EQ(options.ticks, 60);
    EXPECT_EQ(options.zoom, 2);
}

TEST(PageOptions, TakesTheEndsOfEachRange)
{
    // Zero is a real value for seed and ticks, but count, zoom and both sides of the size start at
    // 1.
    const PageOptions low = ParsePageOptions("count=1&seed=0&zoom=1&size=1x1&ticks=0");
    EXPECT_EQ(low.count, 1);
    EXPECT_EQ(low.seed, 0u);
    EXPECT_EQ(low.zoom, 1);
    EXPECT_TRUE(low.size);
    EXPECT_EQ(low.ticks, 0);
    // The seed tops out at 4294967295, the largest 32-bit unsigned value, and a capital X
    // separates the sides as well as a small one.
    const PageOptions high = ParsePageOptions("count=64&seed=4294967295&zoom=8&size=8192X8192");
    EXPECT_EQ(high.count, 64);
    EXPECT_EQ(high.seed, 4294967295u);
    EXPECT_EQ(high.zoom, 8);
    EXPECT_TRUE(high.size);
}

struct DroppedCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // only letters, digits and underscores.
    const char* name;
    const char* query;
};

class DroppedOptionTest : public testing::TestWithParam<DroppedCase> { };

// All five options are checked for each query, so one case can carry several bad values, but a
// single valid one would fail it.
TEST_P(DroppedOptionTest, LeavesTheOptionUnset)
{
    const PageOptions options = ParsePageOptions(GetParam().query);
    EXPECT_FALSE(options.count);
    EXPECT_FALSE(options.seed);
    EXPECT_FALSE(options.zoom);
    EXPECT_FALSE(options.size);
    EXPECT_FALSE(options.ticks);
}

// Several values sit one step past an end: zoom 9, count 65, width 8193. Seed 4294967296 would
// wrap to 0 if cut to 32 bits. LongNumber holds 7 and 24, in range by value, but written with more
// digits than the ten of the largest seed.
INSTANTIATE_TEST_SUITE_P(Values, DroppedOptionTest,
                         testing::Values(DroppedCase{"Empty", ""}, DroppedCase{"JustTheMark", "?"},
                                         DroppedCase{"OutOfRange",
                                                     "count=0&zoom=9&seed=4294967296&ticks=1000001&size=8193x10"},
                                         DroppedCase{"CountAbove64", "count=65"},
                                         DroppedCase{"Negative", "count=-5&seed=-1&ticks=-1&zoom=-2"},
                                         DroppedCase{"NotNumbers", "count=ten&seed=7a&zoom=2.0&ticks=1e3&size=axb"},
                                         DroppedCase{"Blanks", "count= 5&seed=7 &size=4 x3"},
                                         DroppedCase{"NoValues", "count=&seed&size=&ticks=&zoom"},
                                         DroppedCase{"HalfASize", "size=480&size=x320&size=480x&size=0x320"},
                                         DroppedCase{"LongNumber", "seed=000000000007&count=00000000024"},
                                         DroppedCase{"OtherNames", "counts=5&Seed=7&size2=4x4&=5&&&"}),
                         [](const testing::TestParamInfo<DroppedCase>& info) { return std::string(info.param.name); });

TEST(PageOptions, TheLastOfARepeatedNameHolds)
{
    // Both values are within 1 to 64, so 9 wins by position alone.
    EXPECT_EQ(ParsePageOptions("count=5&count=9").count, 9);
    // A bad last value drops the option, as a bad only one does.
    EXPECT_FALSE(ParsePageOptions("count=5&count=99").count);
}

} // namespace
