// The shapes of the frames: the outline relations that the turns make exact,
// the edge-on sizes, and smooth loops.

#include "ArtFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ruvelin::art::test {
namespace {

struct Box {
    int width = 0;
    int height = 0;
};

Box StarBox(const Outline& outline)
{
    int left = kFrameSize, right = -1, top = kFrameSize, bottom = -1;
    for (int row = 0; row < kFrameSize; ++row)
        for (int column = 0; column < kFrameSize; ++column)
            if (outline.At(column, row)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    return right < 0 ? Box {} : Box { right - left + 1, bottom - top + 1 };
}

class Sheets : public ::testing::Test {
protected:
    SheetFile tumble { "SPPAT_R0" };
    SheetFile spin { "SPPAT_R1" };
    SheetFile turn { "SPPAT_R2" };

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
    }
}

TEST_F(Sheets, TurnFrameTenMinusKMirrorsFrameK)
{
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(turn.FrameOutline(10 - k), turn.FrameOutline(k).MirroredLeftRight()) << "k = " << k;
}

TEST_F(Sheets, TurnFrameZeroHasTheOutlineOfSpinFrameZero)
{
    EXPECT_EQ(turn.FrameOutline(0), spin.FrameOutline(0));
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
constexpr double kTumbleAxisDegrees = 18.0;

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
            const bool s = c >= 0 && r >= 0 && c < kFrameSize && r < kFrameSize && o.At(c, r);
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
    const double dx = std::cos(kTumbleAxisDegrees * pi / 180.0);
    const double dy = -std::sin(kTumbleAxisDegrees * pi / 180.0); // rows grow downward
    int mismatches = 0;
    for (int row = 0; row < kFrameSize; ++row)
        for (int column = 0; column < kFrameSize; ++column) {
            const double x = column + 0.5 - kFrameSize / 2;
            const double y = row + 0.5 - kFrameSize / 2;
            const double along = x * dx + y * dy;
            const int c = int(std::floor(2 * along * dx - x + kFrameSize / 2));
            const int r = int(std::floor(2 * along * dy - y + kFrameSize / 2));
            const bool there = c >= 0 && r >= 0 && c < kFrameSize && r < kFrameSize && to.At(c, r);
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
    for (int k : { 8, 24 }) {
        const Box box = StarBox(tumble.FrameOutline(k));
        EXPECT_GE(box.width, 48) << "frame " << k;
        EXPECT_LE(box.height, 30) << "frame " << k;
        EXPECT_GE(box.height, 18) << "frame " << k;
    }
}

// Outline change from each frame to the next, the last to the first
// included, against the sheet's median change.
void ExpectSmoothLoop(const SheetFile& sheet, double factor)
{
    const int n = sheet.FrameCount();
    std::vector<int> change;
    for (int k = 0; k < n; ++k)
        change.push_back(sheet.FrameOutline(k).Difference(sheet.FrameOutline((k + 1) % n)));
    std::vector<int> sorted = change;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    ASSERT_GT(median, 0.0) << "the sheet does not move";
    for (int k = 0; k < n; ++k) {
        EXPECT_LE(change[k], factor * median) << "frame " << k << " to " << (k + 1) % n;
        EXPECT_GT(change[k], 0) << "frame " << k << " to " << (k + 1) % n << " stands still";
    }
}

TEST_F(Sheets, EachSheetLoopsWithoutAJump)
{
    ExpectSmoothLoop(tumble, 2.5);
    ExpectSmoothLoop(spin, 1.5);
    ExpectSmoothLoop(turn, 2.5);
}

} // namespace
} // namespace ruvelin::art::test
