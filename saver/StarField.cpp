// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "saver/StarField.h"

#include "saver/Random.h"
#include "saver/StarCount.h"
#include "sprite/SpriteWorld.h"

#include <new>

// Keeps one motion record per star and turns each tick into sprite positions and frames.
// SetupStars reads StarCount and the client size, so both must be set before it runs; it fills
// World first, then the records. StepStars moves the records, passes frame and position to World
// and renders. A null StarMotions means there is no field, and StepStars then does nothing.
std::int32_t ClientWidth = 0;
std::int32_t ClientHeight = 0;
std::uint16_t TimerId = 0;
StarMotion* StarMotions = nullptr;

namespace {

// How many records StarMotions holds, so that a tick never walks past them.
std::int32_t StarMotionCount = 0;

// The three sheets form one strip of 64-pixel cells: entries 0..31 in sheet 0,
// 32..37 in sheet 1, 38..47 in sheet 2.
constexpr std::int32_t SpinFirstFrame = 32;
constexpr std::int32_t TurnFirstFrame = 38;

// Sideways -4 to 4 pixels a tick, down 2 to 4. As vy is at least 32, a star never rises, so
// StepStars needs no check at the top.
void DrawVelocity(StarMotion& star)
{
    star.vx = RandomUpTo(128) - 64;
    star.vy = RandomUpTo(32) + 32;
}

// Also pulls in a start frame one past its range: a Spin star set up at 32 + 6 = 38 goes to 32
// forward or 37 backward before World gets it.
void AdvanceFrame(StarMotion& star)
{
    std::int32_t first = 0;
    std::int32_t last = SpinFirstFrame - 1;
    if (star.kind == Spin) {
        first = SpinFirstFrame;
        last = TurnFirstFrame - 1;
    } else if (star.kind != Tumble) {
        first = TurnFirstFrame;
        last = StarFrameCount - 1;
    }
    if (star.direction > 0) {
        ++star.frame;
        if (star.frame > last)
            star.frame = first;
    } else {
        --star.frame;
        if (star.frame < first)
            star.frame = last;
    }
}

} // namespace

void SetupStars()
{
    World.Create(StarCount, StarFrameCount, StarSheetCount, ClientWidth, ClientHeight);
    for (std::int32_t i = 0; i < StarCount; ++i)
        World.SetSpriteSize(i, StarSize, StarSize);
    for (std::int32_t i = 0; i < StarFrameCount; ++i) {
        // The middle row of the cell, then made relative to its sheet: frame 33 gives 2144, less
        // 2048 is row 96 of sheet 1.
        const std::int32_t stripRow = 32 + 64 * i;
        if (i < SpinFirstFrame)
            World.SetFrame(i, 0, 32, stripRow);
        else if (i < TurnFirstFrame)
            World.SetFrame(i, 1, 32, stripRow - 64 * SpinFirstFrame);
        else
            World.SetFrame(i, 2, 32, stripRow - 64 * TurnFirstFrame);
    }
    // For a fixed seed, the order and number of random draws decide the whole field, so adding or
    // moving one changes seeded recordings.
    for (std::int32_t i = 0; i < StarCount; ++i) {
        World.SetSpriteFrame(i, RandomUpTo(StarFrameCount));
        World.MoveSpriteTo(i, ClientWidth / 2, ClientHeight / 2);
        World.ShowSprite(i, 1);
    }

    ReleaseStars();
    const std::int32_t count = StarCount > 0 ? StarCount : 0;
    StarMotions = new (std::nothrow) StarMotion[static_cast<std::size_t>(count)];
    if (!StarMotions)
        return;
    StarMotionCount = count;

    for (std::int32_t i = 0; i < count; ++i) {
        StarMotion& star = StarMotions[i];
        star.kind = RandomUpTo(3);
        if (star.kind == Tumble)
            star.frame = RandomUpTo(32);
        else if (star.kind == Spin)
            star.frame = SpinFirstFrame + RandomUpTo(6);
        else
            star.frame = TurnFirstFrame + RandomUpTo(10);
        // 0 for about half the stars, which run backward; 1, and rarely 2, run forward.
        star.direction = RandomUpTo(2);
        star.x = RandomUpTo(ClientWidth) * 16;
        star.y = RandomUpTo(ClientHeight) * 16;
        do {
            DrawVelocity(star);
        } while (star.vx == 0 || star.vy == 0);
    }
}

void ResizeStars(std::int32_t width, std::int32_t height)
{
    ClientWidth = width;
    ClientHeight = height;
    World.Resize(width, height);
    SetupStars();
}

void StepStars(HWND window)
{
    // Without motion records there is nothing to move or draw.
    if (!StarMotions)
        return;
    const std::int32_t count = StarCount < StarMotionCount ? StarCount : StarMotionCount;
    // 32 pixels, half a star, beyond the edge: a width of 640 gives 10752.
    const std::int32_t sideLimit = (ClientWidth + 32) * 16;
    const std::int32_t bottomLimit = (ClientHeight + 32) * 16;
    for (std::int32_t i = 0; i < count; ++i) {
        StarMotion& star = StarMotions[i];
        star.x += star.vx;
        star.y += star.vy;
        if (star.x > sideLimit)
            star.x = -512;
        else if (star.x < -512)
            star.x = sideLimit;
        // The star keeps its x but draws a new velocity, whose vx may be 0 here, unlike at set-up.
        if (star.y > bottomLimit) {
            star.y = -512;
            DrawVelocity(star);
        }
        AdvanceFrame(star);
        World.SetSpriteFrame(i, star.frame);
        World.MoveSpriteTo(i, star.x / 16, star.y / 16);
    }
    World.Render(window);
}

void ReleaseStars()
{
    delete[] StarMotions;
    StarMotions = nullptr;
    StarMotionCount = 0;
}
