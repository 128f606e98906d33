// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The sprite world and its render pass, seen through the recorded calls.
#include "sprite/RenderRecording.h"
#include "sprite/SpriteWorld.h"
#include "sprite/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Builds scenes in a SpriteWorld, renders them into a hidden window and checks the rectangles sent
// to StretchDIBits, the order of the device-context calls and the canvas pixels. World and window
// are new for each test, but the Recording is one global, so it is cleared before the pass under
// test. The composed picture can be seen only from the onCopy hook, as the canvas must be
// background again once Render returns.
constexpr int CanvasWidth = 640;
constexpr int CanvasHeight = 480;

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
}

// Keeps the order of the calls, so comparing with a list checks the copy order too.
std::vector<Rect> CopiedRects()
{
    std::vector<Rect> rects;
    for (const StretchCall& call : Recording.copies)
        rects.push_back({call.x, call.y, call.w, call.h});
    return rects;
}

// A world with a canvas of 640 x 480 and a sheet of our own: frame k of sheet 0
// is 64 x 64 at (32, 32 + 64 k).
class RenderPass : public ::testing::Test {
protected:
    void Build(int spriteCount)
    {
        world.Create(spriteCount, 4, 3, CanvasWidth, CanvasHeight);
        // Replaces sheet 0 with 64 x 256 pixels, room for four frames; frame 3 has its centre at
        // row 224 and covers rows 192 to 255.
        world.sheets[0].CreateBlank(64, 256);
        for (int k = 0; k < 4; ++k)
            world.SetFrame(k, 0, 32, 32 + 64 * k);
        for (int i = 0; i < spriteCount; ++i) {
            world.SetSpriteSize(i, 64, 64);
            world.SetSpriteFrame(i, 0);
        }
        Recording.Clear();
    }

    void SetUp() override { ASSERT_NE(window.Handle(), nullptr); }
    // A hook captures locals of the test body by reference, and Recording outlives the test, so it
    // must not stay in place.
    void TearDown() override { Recording.onCopy = nullptr; }

    bool CanvasIsBackground() const
    {
        for (int y = 0; y < CanvasHeight; ++y)
            for (int x = 0; x < CanvasWidth; ++x)
                if (*world.canvas.PixelAt(x, y) != 0)
                    return false;
        return true;
    }

    testsupport::TestWindow window{CanvasWidth, CanvasHeight, nullptr, false};
    SpriteWorld world;
};

} // namespace

TEST(SpriteWorldStatic, TheProcessWorldStartsEmpty)
{
    EXPECT_EQ(World.sprites, nullptr);
    EXPECT_EQ(World.frames, nullptr);
    EXPECT_EQ(World.sheets, nullptr);
    EXPECT_EQ(World.spriteCount, 0);
    EXPECT_EQ(World.frameCount, 0);
    EXPECT_EQ(World.sheetCount, 0);
    EXPECT_TRUE(World.canvas.IsEmpty());
}

TEST_F(RenderPass, CreateBuildsEverythingOnceOnly)
{
    world.Create(3, 48, 3, 320, 200);
    ASSERT_NE(world.sprites, nullptr);
    EXPECT_EQ(world.spriteCount, 3);
    EXPECT_EQ(world.frameCount, 48);
    EXPECT_EQ(world.sheetCount, 3);
    EXPECT_EQ(world.canvas.width, 320);
    EXPECT_EQ(world.canvas.height, 200);
    EXPECT_EQ(world.sheets[0].height, 2048);
    EXPECT_EQ(world.sheets[1].height, 384);
    EXPECT_EQ(world.sheets[2].height, 640);
    EXPECT_NE(world.canvas.palette, nullptr);
    // Ten entries at each end are left out: Windows keeps those places for static colours on
    // 256-colour displays.
    for (int i = 10; i <= 245; ++i)
        EXPECT_EQ(world.canvas.ColorTable()[i].rgbRed, world.sheets[0].ColorTable()[i].rgbRed) << i;
    EXPECT_EQ(world.frames[47].sheet, nullptr);
    EXPECT_EQ(world.sprites[2].currentFrame, nullptr);
    EXPECT_EQ(world.sprites[2].visible, 0);

    Sprite* sprites = world.sprites;
    world.Create(10, 5, 1, 50, 50);
    EXPECT_EQ(world.sprites, sprites);
    EXPECT_EQ(world.spriteCount, 3);
    EXPECT_EQ(world.frameCount, 48);
    EXPECT_EQ(world.sheetCount, 3);
    EXPECT_EQ(world.canvas.width, 320);
}

TEST_F(RenderPass, IndicesOutOfRangeChangeNothing)
{
    Build(2);
    world.SetFrame(1, 1, 5, 6);
    world.SetFrame(1, 3, 7, 8); // no sheet 3
    world.SetFrame(4, 0, 7, 8); // no frame 4
    world.SetFrame(-1, 0, 7, 8);
    EXPECT_EQ(world.frames[1].sheet, &world.sheets[1]);
    EXPECT_EQ(world.frames[1].centreX, 5);
    EXPECT_EQ(world.frames[1].centreY, 6);

    world.SetSpriteFrame(1, 2);
    EXPECT_EQ(world.sprites[1].currentFrame, &world.frames[2]);
    // A bad frame index is not ignored: the sprite goes to frame 0. Frame 2 is set again before -1
    // is tried, so that this fallback shows too.
    world.SetSpriteFrame(1, 4);
    EXPECT_EQ(world.sprites[1].currentFrame, &world.frames[0]);
    world.SetSpriteFrame(1, 2);
    world.SetSpriteFrame(1, -1);
    EXPECT_EQ(world.sprites[1].currentFrame, &world.frames[0]);

    // Sprite indices outside 0..1 are ignored, ShowSprite's included.
    for (int bad : {-1, 2, 1000}) {
        world.SetSpriteSize(bad, 3, 3);
        world.SetSpriteFrame(bad, 1);
        world.MoveSpriteTo(bad, 1, 1);
        world.ShowSprite(bad, 1);
    }
    EXPECT_EQ(world.sprites[0].width, 64);
    EXPECT_EQ(world.sprites[0].visible, 0);
    EXPECT_EQ(world.sprites[1].visible, 0);
}

TEST_F(RenderPass, SizesAndCorners)
{
    Build(1);
    Sprite& sprite = world.sprites[0];
    EXPECT_EQ(sprite.halfWidth, 32);
    // Twice the sprite's area, here 8192: the pixels it takes to copy the old and the new
    // rectangle separately.
    EXPECT_EQ(sprite.mergeThreshold, 2 * 64 * 64);
    EXPECT_EQ(sprite.saveUnder.width, 64);

    world.SetSpriteSize(0, 63, 63);
    // Halves round down: 63 gives 31, so the block drawn is 62 wide, while the save-under and the
    // copied rectangle keep 63.
    EXPECT_EQ(sprite.halfWidth, 31);
    EXPECT_EQ(sprite.halfHeight, 31);
    EXPECT_EQ(sprite.saveUnder.width, 63);
    EXPECT_EQ(sprite.saveUnder.height, 63);
    EXPECT_EQ(sprite.mergeThreshold, 2 * 63 * 63);
    world.MoveSpriteTo(0, 100, 200);
    EXPECT_EQ(sprite.left, 69);
    EXPECT_EQ(sprite.top, 169);

    world.SetSpriteSize(0, -3, 5);
    // The division truncates towards zero; an arithmetic right shift of -3 would give -2.
    EXPECT_EQ(sprite.halfWidth, -1);

    // Before a size the half sizes are 0; a later size does not move the corner.
    SpriteWorld fresh;
    fresh.Create(1, 1, 1, 10, 10);
    fresh.MoveSpriteTo(0, 40, 50);
    EXPECT_EQ(fresh.sprites[0].left, 40);
    EXPECT_EQ(fresh.sprites[0].top, 50);
    fresh.SetSpriteSize(0, 64, 64);
    // Centred on 40 with a half of 32 the corner would be 8, so the size has to be set before the
    // move.
    EXPECT_EQ(fresh.sprites[0].left, 40);
}

// One shift of a 64 x 64 sprite between two passes and what the second must copy, in order: the
// new rectangle before the old when separate.
struct Move {
    int dx, dy;
    std::vector<Rect> copies; // relative to a sprite whose old corner is (200, 150)
};

class MergeRule : public RenderPass, public ::testing::WithParamInterface<Move> { };

TEST_P(MergeRule, CopiesUnionOrBothRectangles)
{
    const Move move = GetParam();
    Build(1);
    // The centre less 32 gives the corner (200, 150). The pass that follows gives the sprite an
    // old rectangle for the second one to deal with.
    world.MoveSpriteTo(0, 232, 182);
    world.ShowSprite(0, 1);
    world.Render(window.Handle());
    Recording.Clear();

    world.MoveSpriteTo(0, 232 + move.dx, 182 + move.dy);
    world.Render(window.Handle());
    EXPECT_EQ(CopiedRects(), move.copies);
    for (const StretchCall& call : Recording.copies) {
        EXPECT_EQ(call.sourceX, call.x);
        // For a bottom-up bitmap StretchDIBits counts source rows from the lower edge: y 150 with
        // height 64 gives 480 - 150 - 64 = 266. Nothing is clipped, so y 450 gives -34.
        EXPECT_EQ(call.sourceY, CanvasHeight - call.y - call.h);
        EXPECT_EQ(call.sourceW, call.w);
        EXPECT_EQ(call.sourceH, call.h);
        EXPECT_EQ(call.bits, world.canvas.bits);
        EXPECT_EQ(static_cast<const void*>(call.info), static_cast<const void*>(world.canvas.block));
        EXPECT_EQ(call.usage, UINT{DIB_RGB_COLORS});
        EXPECT_EQ(call.rop, DWORD{SRCCOPY});
    }
}

// Old and new rectangle are joined only if their union is strictly smaller than the threshold of
// 8192 pixels. A shift of (26, 26) gives 90 x 90 = 8100, one copy; (27, 27) gives 91 x 91 = 8281,
// two copies. (63, 0) still joins with 127 x 64 = 8128, but (64, 0) gives exactly 8192 and is
// split.
INSTANTIATE_TEST_SUITE_P(Moves, MergeRule,
                         ::testing::Values(Move{0, 0, {{200, 150, 64, 64}}}, Move{3, 4, {{200, 150, 67, 68}}},
                                           Move{-3, -4, {{197, 146, 67, 68}}}, Move{26, 26, {{200, 150, 90, 90}}},
                                           Move{27, 27, {{227, 177, 64, 64}, {200, 150, 64, 64}}},
                                           Move{63, 0, {{200, 150, 127, 64}}}, Move{0, -63, {{200, 87, 64, 127}}},
                                           Move{64, 0, {{264, 150, 64, 64}, {200, 150, 64, 64}}},
                                           Move{0, 64, {{200, 214, 64, 64}, {200, 150, 64, 64}}},
                                           Move{400, 300, {{600, 450, 64, 64}, {200, 150, 64, 64}}},
                                           Move{-500, 0, {{-300, 150, 64, 64}, {200, 150, 64, 64}}}));

TEST_F(RenderPass, OnePassOneContextOnePaletteRealization)
{
    Build(5);
    for (int i = 0; i < 5; ++i) {
        world.MoveSpriteTo(i, 50 + 100 * i, 100);
        world.ShowSprite(i, 1);
    }
    world.Render(window.Handle());
    // Five sprites still take four calls: context and palette belong to the pass, not to a sprite.
    // Select must precede Realize, which acts on the palette selected in the context.
    ASSERT_EQ(Recording.dcCalls.size(), 4u);
    const DcCall& get = Recording.dcCalls[0];
    EXPECT_EQ(get.kind, DcCall::Get);
    EXPECT_EQ(get.window, window.Handle());
    EXPECT_EQ(Recording.dcCalls[1].kind, DcCall::Select);
    EXPECT_EQ(Recording.dcCalls[1].palette, world.canvas.palette);
    EXPECT_EQ(Recording.dcCalls[1].dc, get.dc);
    EXPECT_EQ(Recording.dcCalls[2].kind, DcCall::Realize);
    EXPECT_EQ(Recording.dcCalls[2].dc, get.dc);
    EXPECT_EQ(Recording.dcCalls[3].kind, DcCall::Release);
    EXPECT_EQ(Recording.dcCalls[3].dc, get.dc);
    for (const StretchCall& call : Recording.copies)
        EXPECT_EQ(call.dc, get.dc);
}

TEST_F(RenderPass, WorldWithoutSpritesCopiesNothing)
{
    world.Create(0, 48, 3, CanvasWidth, CanvasHeight);
    Recording.Clear();
    world.Render(window.Handle());
    EXPECT_TRUE(Recording.copies.empty());
    ASSERT_EQ(Recording.dcCalls.size(), 4u);
    EXPECT_EQ(Recording.dcCalls[0].kind, DcCall::Get);
    EXPECT_EQ(Recording.dcCalls[3].kind, DcCall::Release);
}

TEST_F(RenderPass, FirstPassCopiesOnlyNewRectanglesFromLastSpriteToFirst)
{
    Build(3);
    world.MoveSpriteTo(0, 100, 100);
    world.MoveSpriteTo(1, 300, 200);
    world.MoveSpriteTo(2, 0, 470);
    for (int i = 0; i < 3; ++i)
        world.ShowSprite(i, 1);
    world.Render(window.Handle());
    // Nothing was shown before, so there are no old rectangles. Sprite 2 reaches past the left and
    // bottom edges (438 + 64 = 502) and is not cut.
    const std::vector<Rect> expected = {{-32, 438, 64, 64}, {268, 168, 64, 64}, {68, 68, 64, 64}};
    EXPECT_EQ(CopiedRects(), expected);
}

TEST_F(RenderPass, HiddenThenShownAgain)
{
    Build(1);
    world.MoveSpriteTo(0, 100, 100);
    world.ShowSprite(0, 7);
    world.Render(window.Handle());
    EXPECT_EQ(world.sprites[0].prevVisible, 7);

    Recording.Clear();
    world.ShowSprite(0, 0);
    world.MoveSpriteTo(0, 300, 300);
    world.Render(window.Handle());
    // Hidden and moved in one step: the old place is copied to wipe the sprite from the window,
    // the new one at (268, 268) is not.
    EXPECT_EQ(CopiedRects(), (std::vector<Rect>{{68, 68, 64, 64}}));

    Recording.Clear();
    world.Render(window.Handle());
    EXPECT_TRUE(Recording.copies.empty());

    world.ShowSprite(0, 1);
    world.Render(window.Handle());
    EXPECT_EQ(CopiedRects(), (std::vector<Rect>{{268, 268, 64, 64}}));
    EXPECT_TRUE(CanvasIsBackground());
}

TEST_F(RenderPass, SpriteZeroLiesOnTop)
{
    Build(2);
    DibSurface& sheet = world.sheets[0];
    // Frame 0: 20 on the right half, the key on the left; frame 1: 30 everywhere.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            *sheet.PixelAt(x, y) = x < 32 ? KeyIndex : 20;
            *sheet.PixelAt(x, 64 + y) = 30;
        }
    world.SetSpriteFrame(0, 0);
    world.SetSpriteFrame(1, 1);
    world.MoveSpriteTo(0, 100, 100);
    world.MoveSpriteTo(1, 100, 100);
    world.ShowSprite(0, 1);
    world.ShowSprite(1, 1);

    std::vector<BYTE> seen;
    // Only the first copy is looked at, and it must already show both sprites, so drawing has to
    // end before copying begins. Columns 68 to 131 are the sprites' 64 columns; canvas row 100 is
    // their row 32.
    Recording.onCopy = [&](const StretchCall&) {
        if (seen.empty())
            for (int x = 68; x < 132; ++x)
                seen.push_back(*world.canvas.PixelAt(x, 100));
    };
    world.Render(window.Handle());
    ASSERT_EQ(seen.size(), 64u);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(seen[static_cast<std::size_t>(x)], x < 32 ? 30 : 20) << x;
    EXPECT_TRUE(CanvasIsBackground());
}

TEST_F(RenderPass, SpriteWithoutSheetShowsAsBackground)
{
    Build(1);
    world.frames[0].sheet = nullptr;
    world.MoveSpriteTo(0, 100, 100);
    world.ShowSprite(0, 1);
    world.Render(window.Handle());
    EXPECT_EQ(CopiedRects(), (std::vector<Rect>{{68, 68, 64, 64}}));
    world.sprites[0].currentFrame = nullptr;
    world.Render(window.Handle());
    EXPECT_TRUE(CanvasIsBackground());
}

// Many sprites of many sizes, overlapping, partly or wholly outside the canvas,
// some hidden: every copy carries the finished picture, the copies cover every
// new and old rectangle, and after every pass the canvas is background again.
TEST_F(RenderPass, ManyRandomSpritesLeaveTheBackground)
{
    constexpr int count = 24;
    constexpr int frameCount = 4;
    world.Create(count, frameCount, 1, CanvasWidth, CanvasHeight);
    DibSurface& sheet = world.sheets[0];
    // Each frame has a 100 x 100 cell, centred at 50. Sizes go up to 90 and halves to 45, so a
    // block spans at most 5 to 94 and never reads a neighbouring frame.
    sheet.CreateBlank(100, 100 * frameCount);
    std::mt19937 random(12345);
    // About a third of the pixels are key. The others get 11 to 210, never the background 0, so
    // any left behind shows.
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x)
            *sheet.PixelAt(x, y) = random() % 3 == 0 ? KeyIndex : static_cast<BYTE>(11 + random() % 200);
    for (int k = 0; k < frameCount; ++k)
        world.SetFrame(k, 0, 50, 50 + 100 * k);
    for (int i = 0; i < count; ++i) {
        const int w = 1 + static_cast<int>(random() % 90);
        const int h = 1 + static_cast<int>(random() % 90);
        world.SetSpriteSize(i, w, h);
    }

    // For 640 this gives -200 to 839; with halves of at most 45 a sprite can lie wholly outside.
    auto coordinate = [&](int limit) { return static_cast<int>(random() % (limit + 400)) - 200; };
    std::vector<BYTE> reference(CanvasWidth * CanvasHeight);
    auto composite = [&] {
        std::fill(reference.begin(), reference.end(), BYTE{0});
        for (int i = count - 1; i >= 0; --i) {
            const Sprite& s = world.sprites[i];
            if (!s.visible)
                continue;
            // Twice the half, not the full size: a width of 63 draws 62 columns, a width of 1
            // none.
            for (int y = 0; y < 2 * s.halfHeight; ++y)
                for (int x = 0; x < 2 * s.halfWidth; ++x) {
                    const int cx = s.left + x, cy = s.top + y;
                    if (cx < 0 || cy < 0 || cx >= CanvasWidth || cy >= CanvasHeight)
                        continue;
                    const BYTE v = *sheet.PixelAt(s.currentFrame->centreX - s.halfWidth + x,
                                                  s.currentFrame->centreY - s.halfHeight + y);
                    if (v != KeyIndex)
                        reference[static_cast<std::size_t>(cy * CanvasWidth + cx)] = v;
                }
        }
    };

    for (int pass = 0; pass < 40; ++pass) {
        std::vector<Rect> mustCover;
        long long budget = 0;
        for (int i = 0; i < count; ++i) {
            Sprite& s = world.sprites[i];
            const bool wasShown = s.prevVisible != 0;
            const int oldLeft = s.prevLeft, oldTop = s.prevTop;
            if (random() % 8 == 0)
                world.ShowSprite(i, random() % 2 ? 1 : 0);
            else if (pass == 0)
                world.ShowSprite(i, 1);
            world.SetSpriteFrame(i, static_cast<int>(random() % frameCount));
            // One sprite in ten jumps anywhere; the rest drift by -10 to 10 from their centre,
            // recovered as corner plus half. This mixes joined and separate rectangles.
            if (random() % 10 == 0)
                world.MoveSpriteTo(i, coordinate(CanvasWidth), coordinate(CanvasHeight));
            else
                world.MoveSpriteTo(i, s.left + s.halfWidth + static_cast<int>(random() % 21) - 10,
                                   s.top + s.halfHeight + static_cast<int>(random() % 21) - 10);
            if (s.visible)
                mustCover.push_back({s.left, s.top, s.width, s.height});
            if (wasShown)
                mustCover.push_back({oldLeft, oldTop, s.width, s.height});
            // A sprite may cost at most its old and new rectangle copied separately; a union is
            // used only when smaller.
            budget += 2LL * s.width * s.height;
        }
        composite();
        Recording.Clear();
        bool finished = true;
        // Checks every copy, so the picture must be complete at the first and stay untouched until
        // the last. Copies may cross the edges, hence the clipping here.
        Recording.onCopy = [&](const StretchCall& call) {
            for (int y = std::max(call.y, 0); y < std::min(call.y + call.h, CanvasHeight); ++y)
                for (int x = std::max(call.x, 0); x < std::min(call.x + call.w, CanvasWidth); ++x)
                    if (*world.canvas.PixelAt(x, y) != reference[static_cast<std::size_t>(y * CanvasWidth + x)])
                        finished = false;
        };
        world.Render(window.Handle());
        // The hook refers to `finished`, which goes out of scope with this pass.
        Recording.onCopy = nullptr;

        EXPECT_TRUE(finished) << "pass " << pass;
        // Ends the test at once, because a leftover pixel would also spoil the comparisons of
        // later passes.
        ASSERT_TRUE(CanvasIsBackground()) << "pass " << pass;
        long long sent = 0;
        for (const StretchCall& call : Recording.copies)
            sent += static_cast<long long>(call.w) * call.h;
        EXPECT_LE(sent, budget) << "pass " << pass;
        EXPECT_LE(Recording.copies.size(), 2u * count);
        for (const Rect& r : mustCover) {
            // A single copy must hold the whole rectangle; being pieced together from several does
            // not count.
            bool covered = std::any_of(Recording.copies.begin(), Recording.copies.end(), [&](const StretchCall& c) {
                return c.x <= r.x && c.y <= r.y && c.x + c.w >= r.x + r.w && c.y + c.h >= r.y + r.h;
            });
            EXPECT_TRUE(covered) << "pass " << pass << " " << r;
        }
    }
}
