// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Set-up and motion of the stars: the worked example, wrapping, respawning,
// frame advance and the pixel conversion.
#include "SaverTestSupport.h"
#include "saver/Random.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "sprite/SpriteWorld.h"
#include "sprite/TestWindow.h"

#include <gtest/gtest.h>

namespace {

// The fixture sets up a real star field with chosen size, count and generator state, then moves it
// one tick at a time. Setup fills the globals that SetupStars works from; Place writes star 0's
// record, Tick steps the field, and the tests read the outcome from StarMotions and from the
// sprites in World. Positions and speeds are in sixteenths of a pixel, while sprite positions are
// whole pixels. Every test starts with one star in 640 x 480 from generator state 0, and may call
// Setup again for another field.
class StarMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Window().Handle(), nullptr);
        Setup(1, 640, 480, 0);
    }
    void TearDown() override { ReleaseStars(); }

    // The order matters: the old stars go first, the world is reset so that SetupStars builds it
    // anew, and the globals must hold their new values before SetupStars runs.
    void Setup(int count, int width, int height, std::uint32_t state)
    {
        ReleaseStars();
        testsupport::RebuildWorld();
        StarCount = count;
        ClientWidth = width;
        ClientHeight = height;
        RandomState = state;
        SetupStars();
        ASSERT_NE(StarMotions, nullptr);
    }

    // Places star 0 so that one tick brings it to (x, y).
    void Place(int x, int y, int vx, int vy)
    {
        StarMotion& star = StarMotions[0];
        star.vx = vx;
        star.vy = vy;
        // A tick adds the speed before it looks at the edges, so the start lies one step back: for
        // x 3000 and vx 20 the record holds 2980.
        star.x = x - vx;
        star.y = y - vy;
    }

    void Tick() { StepStars(Window().Handle()); }

    // One window for the whole run, never destroyed: at exit the window layer
    // may already be gone.
    static testsupport::TestWindow& Window()
    {
        static testsupport::TestWindow* window = new testsupport::TestWindow(640, 480, nullptr, false);
        return *window;
    }
};

} // namespace

TEST_F(StarMotionTest, WorkedSetupAndFirstTick)
{
    ASSERT_EQ(World.spriteCount, 1);
    EXPECT_EQ(World.sprites[0].currentFrame, &World.frames[0]);
    // The numbers follow from the raw values that state 0 yields: 8855 x 640 / 32767 = 172 and
    // 11797 x 480 / 32767 = 172 for the place, 8365 x 128 / 32767 - 64 = -32 and 32285 x 32 /
    // 32767 + 32 = 63 for the speed.
    const StarMotion& star = StarMotions[0];
    EXPECT_EQ(star.kind, 0);
    EXPECT_EQ(star.frame, 20);
    EXPECT_EQ(star.direction, 0);
    EXPECT_EQ(star.x, 172 * 16);
    EXPECT_EQ(star.y, 172 * 16);
    EXPECT_EQ(star.vx, -32);
    EXPECT_EQ(star.vy, 63);
    // Until the first tick the sprite waits at the middle of the client area with frame 0,
    // whatever its record says; 32 is half the frame's side.
    EXPECT_EQ(World.sprites[0].left, 320 - 32);
    EXPECT_EQ(World.sprites[0].top, 240 - 32);
    EXPECT_EQ(World.sprites[0].visible, 1);

    const std::uint32_t stateBefore = RandomState;
    Tick();
    // 2752 - 32 = 2720 is exactly pixel 170, and 2752 + 63 = 2815 is pixel 175 with 15 sixteenths
    // left over, which the sprite's position drops.
    EXPECT_EQ(star.x, 170 * 16);
    EXPECT_EQ(star.y, 175 * 16 + 15);
    EXPECT_EQ(star.frame, 19);
    EXPECT_EQ(World.sprites[0].currentFrame, &World.frames[19]);
    EXPECT_EQ(World.sprites[0].left, 170 - 32);
    EXPECT_EQ(World.sprites[0].top, 175 - 32);
    // A tick draws no random numbers unless a star respawns.
    EXPECT_EQ(RandomState, stateBefore);
}

TEST_F(StarMotionTest, WorldAndFrameTable)
{
    EXPECT_EQ(World.frameCount, 48);
    EXPECT_EQ(World.sheetCount, 3);
    EXPECT_EQ(World.canvas.width, 640);
    EXPECT_EQ(World.canvas.height, 480);
    EXPECT_EQ(World.sprites[0].width, 64);
    EXPECT_EQ(World.sprites[0].height, 64);
    for (int i = 0; i < 48; ++i) {
        const SpriteFrame& frame = World.frames[i];
        // The 48 frames lie on three sheets of 32, 6 and 10 cells, stacked downwards. Frame 33 is
        // cell 1 of sheet 1, so its centre is at y 32 + 64 = 96.
        const int sheet = i < 32 ? 0 : i < 38 ? 1 : 2;
        const int cell = i < 32 ? i : i < 38 ? i - 32 : i - 38;
        EXPECT_EQ(frame.sheet, &World.sheets[sheet]) << i;
        EXPECT_EQ(frame.centreX, 32) << i;
        EXPECT_EQ(frame.centreY, 32 + 64 * cell) << i;
    }
}

TEST_F(StarMotionTest, SetupKeepsEveryValueInItsRange)
{
    Setup(64, 800, 600, 12345);
    for (int i = 0; i < 64; ++i) {
        const StarMotion& star = StarMotions[i];
        // Set-up never leaves a star without sideways speed, unlike a respawn, which may.
        EXPECT_NE(star.vx, 0) << i;
        EXPECT_TRUE(star.vx >= -64 && star.vx <= 64) << i;
        EXPECT_TRUE(star.vy >= 32 && star.vy <= 64) << i;
        // The far edge itself is allowed because RandomUpTo can return its argument. Stars start
        // on whole pixels, hence the multiple of 16.
        EXPECT_TRUE(star.x >= 0 && star.x <= 800 * 16 && star.x % 16 == 0) << i;
        EXPECT_TRUE(star.y >= 0 && star.y <= 600 * 16 && star.y % 16 == 0) << i;
        EXPECT_TRUE(star.kind >= 0 && star.kind <= 3) << i;
        EXPECT_TRUE(star.direction >= 0 && star.direction <= 2) << i;
    }
}

TEST_F(StarMotionTest, SidesWrapOnlyPastTheMargins)
{
    // With its centre 32 pixels past the right edge, a 64-pixel frame is just out of sight; -512
    // is the same distance past the left edge. A star exactly on a margin stays, and one beyond it
    // lands exactly on the opposite margin, however far it overshot.
    const int L = (640 + 32) * 16;
    const struct {
        int x, vx, expected;
    } cases[] = {
        {L, 16, L},     {L + 1, 16, -512}, {L + 500, 16, -512}, {-512, -16, -512},
        {-513, -16, L}, {-2000, -64, L},   {0, 5, 0},           {L - 1, 64, L - 1},
    };
    for (const auto& c : cases) {
        Place(c.x, 1000, c.vx, 40);
        Tick();
        EXPECT_EQ(StarMotions[0].x, c.expected) << "x " << c.x;
    }
}

TEST_F(StarMotionTest, RespawnOnlyBeyondTheBottomWithFreshVelocities)
{
    // This is 8192, half a frame below the bottom edge; a star there stays, and 8193 respawns.
    const int M = (480 + 32) * 16;
    Place(3000, M, 20, 40);
    Tick();
    EXPECT_EQ(StarMotions[0].y, M);
    EXPECT_EQ(StarMotions[0].vx, 20);
    EXPECT_EQ(StarMotions[0].vy, 40);

    for (std::uint32_t state : {7u, 99u, 123456u}) {
        Place(3000, M + 1, 20, 40);
        StarMotions[0].frame = 5;
        StarMotions[0].kind = 0;
        StarMotions[0].direction = 1;
        RandomState = state;
        // The expected speeds are drawn first, vx before vy, and the state is then put back so
        // that the tick draws the same values. The equal end state checked below shows that a
        // respawn takes these two draws and no more.
        const int vx = RandomUpTo(128) - 64;
        const int vy = RandomUpTo(32) + 32;
        const std::uint32_t after = RandomState;
        RandomState = state;
        Tick();
        const StarMotion& star = StarMotions[0];
        EXPECT_EQ(star.y, -512);
        // The new speed counts only from the next tick, so x is still where the old one brought
        // it.
        EXPECT_EQ(star.x, 3000);
        EXPECT_EQ(star.vx, vx);
        EXPECT_EQ(star.vy, vy);
        EXPECT_EQ(star.frame, 6);
        EXPECT_EQ(RandomState, after);
    }

    // A horizontal speed of 0 is kept: the star falls straight down.
    Place(3000, M + 100, 20, 40);
    // 16500 x 128 / 32767 is 64, and 64 - 64 leaves no sideways speed.
    RandomState = testsupport::StateBeforeRaw(16500); // RandomUpTo(128) gives 64
    Tick();
    EXPECT_EQ(StarMotions[0].vx, 0);
    EXPECT_EQ(StarMotions[0].y, -512);
    Tick();
    EXPECT_EQ(StarMotions[0].x, 3000);
}

TEST_F(StarMotionTest, FrameAdvanceByKindAndDirection)
{
    // Kind 0 runs through frames 0 to 31, kind 1 through 32 to 37, and kinds 2 and 3 share 38 to
    // 47. Directions 1 and 2 count up, 0 and -1 count down, both wrapping within the range. A
    // frame just past the range comes back into it: kind 2 at 48 goes to 38 upwards and to 47
    // downwards.
    const struct {
        int kind, direction, frame, expected;
    } cases[] = {
        {0, 1, 0, 1},   {0, 1, 30, 31}, {0, 1, 31, 0},  {0, 1, 32, 0},  {0, 0, 1, 0},    {0, 0, 0, 31},
        {0, 0, 32, 31}, {0, -1, 0, 31}, {0, 2, 31, 0},  {1, 1, 32, 33}, {1, 1, 37, 32},  {1, 1, 38, 32},
        {1, 0, 33, 32}, {1, 0, 32, 37}, {1, 0, 38, 37}, {1, 2, 37, 32}, {2, 1, 38, 39},  {2, 1, 47, 38},
        {2, 1, 48, 38}, {2, 0, 39, 38}, {2, 0, 38, 47}, {2, 0, 48, 47}, {3, 1, 47, 38},  {3, 1, 48, 38},
        {3, 0, 38, 47}, {3, 0, 48, 47}, {3, 2, 40, 41}, {2, 2, 47, 38}, {3, -1, 45, 44},
    };
    for (const auto& c : cases) {
        // This spot is far from every margin, so neither a wrap nor a respawn interferes.
        Place(3000, 3000, 10, 40);
        StarMotion& star = StarMotions[0];
        star.kind = c.kind;
        star.direction = c.direction;
        star.frame = c.frame;
        Tick();
        EXPECT_EQ(star.frame, c.expected) << "kind " << c.kind << " direction " << c.direction << " frame " << c.frame;
        EXPECT_EQ(World.sprites[0].currentFrame, &World.frames[c.expected]);
    }
}

TEST_F(StarMotionTest, PixelPositionsTruncateTowardZero)
{
    // The negative cases tell division from a shift: -8 / 16 is 0, where rounding down would give
    // -1.
    const struct {
        int position, pixel;
    } cases[] = {{-8, 0}, {-24, -1}, {-15, 0}, {-16, -1}, {-17, -1}, {-512, -32}, {15, 0}, {16, 1}, {2815, 175}};
    for (const auto& c : cases) {
        Place(c.position, c.position, 1, 32);
        Tick();
        EXPECT_EQ(World.sprites[0].left, c.pixel - 32) << c.position;
        EXPECT_EQ(World.sprites[0].top, c.pixel - 32) << c.position;
    }
}

TEST_F(StarMotionTest, ZeroWidthWrapsBetweenTheMargins)
{
    // With no width the margins are -512 and 512, and every star starts at x 0.
    Setup(8, 0, 480, 777);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(StarMotions[i].x, 0);
    // Even the slowest star, at 32 a tick, passes the bottom margin of 8192 within 257 ticks, so
    // each one also respawns during the run.
    for (int tick = 0; tick < 300; ++tick) {
        Tick();
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(StarMotions[i].x >= -512 && StarMotions[i].x <= 512) << StarMotions[i].x;
    }
}
