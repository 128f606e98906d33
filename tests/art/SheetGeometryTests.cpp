// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The shapes of the frames: the outline relations that the turns make exact,
// the edge-on sizes, and smooth loops.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

struct Box {
    int width = 0;
    int height = 0;
};

Box StarBox(const Outline& outline)
{
    int left = FrameSize, right = -1, top = FrameSize, bottom = -1;
    for (int row = 0; row < FrameSize; ++row)
        for (int column = 0; column < FrameSize; ++column)
            if (outline.At(column, row)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    return right < 0 ? Box{} : Box{right - left + 1, bottom - top + 1};
}

class Sheets : public ::testing::Test {
protected:
    SheetFile tumble{"SPPAT_R0"};
    SheetFile spin{"SPPAT_R1"};
    SheetFile turn{"SPPAT_R2"};

    void SetUp() override
    {
        ASSERT_TRUE(tumble.Complete());
        ASSERT_TRUE(spin.Complete());
        ASSERT_TRUE(turn.Complete());
        ASSERT_EQ(tumble.FrameCount(), 32);
        ASSERT_EQ(spin.FrameCount(), 6);
        ASSERT_EQ(turn.FrameCount(), 10);
    }
};

TEST_F(Sheets, UprightStarIsItsOwnMirrorImage)
{
    // Why the turning sheet may run from its last frame straight to its first.
    const Outline upright = spin.FrameOutline(0);
    EXPECT_EQ(upright.MirroredLeftRight(), upright);
}

TEST_F(Sheets, SpinFrameThreeIsFrameZeroTurnedHalfWay)
{
    // 36 degrees of spin and 180 degrees differ by two fifths of a turn.
    EXPECT_EQ(spin.FrameOutline(3), spin.FrameOutline(0).TurnedHalfWay());
}

TEST_F(Sheets, SpinKeepsTheStarFaceOnAndWhole)
{
    const int area = spin.FrameOutline(0).Count();
    for (int k = 0; k < spin.FrameCount(); ++k) {
        const Outline o = spin.FrameOutline(k);
        EXPECT_NEAR(o.Count(), area, area / 50) << "frame " << k;
        const Box box = StarBox(o);
        EXPECT_GE(std::max(box.width, box.height), 55) << "frame " << k;
        // A five-fold star has its centre of area at its centre: the
        // corner point (32, 32) of the cell.
        double x = 0.0;
        double y = 0.0;
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column)
                if (o.At(column, row)) {
                    x += column + 0.5;
                    y += row + 0.5;
                }
        EXPECT_NEAR(x / o.Count(), FrameSize / 2, 0.5) << "frame " << k;
        EXPECT_NEAR(y / o.Count(), FrameSize / 2, 0.5) << "frame " << k;
    }
}

TEST_F(Sheets, TurnFrameTenMinusKMirrorsFrameK)
{
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(turn.FrameOutline(10 - k), turn.FrameOutline(k).MirroredLeftRight()) << "k = " << k;
}

TEST_F(Sheets, TurnFrameZeroHasTheOutlineOfSpinFrameZeroShadedDifferently)
{
    EXPECT_EQ(turn.FrameOutline(0), spin.FrameOutline(0));
    int differentShade = 0;
    for (int row = 0; row < FrameSize; ++row)
        for (int column = 0; column < FrameSize; ++column)
            differentShade += turn.Pixel(0, column, row) != spin.Pixel(0, column, row);
    EXPECT_GT(differentShade, 100);
}

TEST_F(Sheets, TurnFrameFiveIsASlenderUprightDiamond)
{
    const Box box = StarBox(turn.FrameOutline(5));
    EXPECT_GE(box.width, 20);
    EXPECT_LE(box.width, 32);
    EXPECT_GE(box.height, 52);
    EXPECT_EQ(turn.FrameOutline(5).MirroredLeftRight(), turn.FrameOutline(5));
}

// The tumble is a rigid turn about an axis in the picture plane that rises
// to the right at 18 degrees. Such a turn cannot give both a wide, low
// edge-on shape and exact left-right mirror pairs: only a vertical axis
// gives those pairs, and it gives a tall, narrow edge-on shape. What it does
// make exact, for a star that is the same in front and behind, is that the
// turns by t and by -t show the same outline (frame 32 - k against frame
// k), and that the turn by t + 180 degrees is the turn by t reflected across
// the axis (frame 16 + k against frame k). The pixel grid is not symmetric
// about a slanted line, so the second holds only up to the pixels along the
// outline.
constexpr double TumbleAxisDegrees = 18.0;

TEST_F(Sheets, TumbleFrame32MinusKHasTheOutlineOfFrameK)
{
    for (int k = 1; k <= 15; ++k)
        EXPECT_EQ(tumble.FrameOutline(32 - k), tumble.FrameOutline(k)) << "k = " << k;
}

// Whether the pixel lies on the outline: its 3 x 3 neighbourhood holds both
// star and key pixels.
bool AlongOutline(const Outline& o, int column, int row)
{
    bool star = false;
    bool key = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int c = column + dx;
            const int r = row + dy;
            const bool s = c >= 0 && r >= 0 && c < FrameSize && r < FrameSize && o.At(c, r);
            star = star || s;
            key = key || !s;
        }
    return star && key;
}

// Pixels of `from` whose reflection across the tumbling axis lands on a
// pixel of `to` with the other value, away from the outline of `to`.
int MismatchesAwayFromOutline(const Outline& from, const Outline& to)
{
    const double pi = 3.14159265358979323846;
    const double dx = std::cos(TumbleAxisDegrees * pi / 180.0);
    const double dy = -std::sin(TumbleAxisDegrees * pi / 180.0); // rows grow downward
    int mismatches = 0;
    for (int row = 0; row < FrameSize; ++row)
        for (int column = 0; column < FrameSize; ++column) {
            const double x = column + 0.5 - FrameSize / 2;
            const double y = row + 0.5 - FrameSize / 2;
            const double along = x * dx + y * dy;
            const int c = int(std::floor(2 * along * dx - x + FrameSize / 2));
            const int r = int(std::floor(2 * along * dy - y + FrameSize / 2));
            const bool there = c >= 0 && r >= 0 && c < FrameSize && r < FrameSize && to.At(c, r);
            if (there != from.At(column, row) && !AlongOutline(to, c, r))
                ++mismatches;
        }
    return mismatches;
}

TEST_F(Sheets, TumbleFrame16PlusKIsFrameKReflectedAcrossTheAxis)
{
    for (int k = 0; k < 16; ++k) {
        const Outline front = tumble.FrameOutline(k);
        const Outline back = tumble.FrameOutline(16 + k);
        EXPECT_EQ(MismatchesAwayFromOutline(back, front), 0) << "k = " << k;
        EXPECT_EQ(MismatchesAwayFromOutline(front, back), 0) << "k = " << k;
        EXPECT_NEAR(back.Count(), front.Count(), 1 + front.Count() / 50) << "k = " << k;
    }
}

TEST_F(Sheets, TumbleFromBehindShowsTheFrontOutline)
{
    // The axis is a mirror line of the star, so the back view at frame 16
    // has frame 0's outline, up to the pixels along it.
    EXPECT_LE(tumble.FrameOutline(16).Difference(tumble.FrameOutline(0)), 40);
    EXPECT_EQ(MismatchesAwayFromOutline(tumble.FrameOutline(16), tumble.FrameOutline(0)), 0);
}

TEST_F(Sheets, TumbleIsWideAndLowNearlyEdgeOn)
{
    const Box face = StarBox(tumble.FrameOutline(0));
    EXPECT_GE(face.width, 56);
    for (int k : {8, 24}) {
        const Box box = StarBox(tumble.FrameOutline(k));
        EXPECT_GE(box.width, 48) << "frame " << k;
        EXPECT_LE(box.height, 30) << "frame " << k;
        EXPECT_GE(box.height, 18) << "frame " << k;
    }
}

// How much one frame differs from another: in its outline (pixels that are
// star in one and key in the other) and in its shading (summed difference
// of red, key counting as black).
struct FrameChange {
    int outline = 0;
    int shading = 0;
};

FrameChange ChangeBetween(const SheetFile& sheet, int a, int b)
{
    const auto table = sheet.ColourTable();
    auto red = [&](int frame, int column, int row) {
        const int p = sheet.Pixel(frame, column, row);
        return p == KeyIndex ? 0 : int(table[std::size_t(p) * 4 + 2]);
    };
    FrameChange change;
    for (int row = 0; row < FrameSize; ++row)
        for (int column = 0; column < FrameSize; ++column) {
            change.outline += (sheet.Pixel(a, column, row) == KeyIndex) != (sheet.Pixel(b, column, row) == KeyIndex);
            change.shading += std::abs(red(a, column, row) - red(b, column, row));
        }
    return change;
}

double Median(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct LoopCase {
    const char* name;
    double factor; // largest step allowed, in medians
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class SheetLoop : public ::testing::TestWithParam<LoopCase> { };

// Played in a loop, one frame a tick, a sheet must not jump anywhere, from
// its last frame to its first included: every step changes about as much
// as the typical step, and none stands still.
TEST_P(SheetLoop, StepsStayNearTheMedianStep)
{
    const SheetFile sheet(GetParam().name);
    ASSERT_TRUE(sheet.Complete());
    const int n = sheet.FrameCount();
    std::vector<int> outline;
    std::vector<int> shading;
    for (int k = 0; k < n; ++k) {
        const FrameChange change = ChangeBetween(sheet, k, (k + 1) % n);
        outline.push_back(change.outline);
        shading.push_back(change.shading);
    }
    const double outlineMedian = Median(outline);
    const double shadingMedian = Median(shading);
    ASSERT_GT(outlineMedian, 0.0) << "the sheet does not move";
    for (int k = 0; k < n; ++k) {
        const int next = (k + 1) % n;
        EXPECT_GT(outline[k], 0) << "frame " << k << " to " << next << " stands still";
        EXPECT_LE(outline[k], GetParam().factor * outlineMedian) << "frame " << k << " to " << next;
        EXPECT_LE(shading[k], GetParam().factor * shadingMedian) << "frame " << k << " to " << next;
    }
}

const LoopCase Loops[] = {
    {"SPPAT_R0", 2.5},
    {"SPPAT_R1", 1.5}, // every step is the same 12-degree spin
    {"SPPAT_R2", 2.5},
};

INSTANTIATE_TEST_SUITE_P(Sheets, SheetLoop, ::testing::ValuesIn(Loops),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

} // namespace
