// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The word-at-a-time transparent copy against the pixel-by-pixel rule: a source
// pixel of the key index is never written, every other one is copied, clipping
// as for any DrawTransparent. Over every frame of the three sheets, over sheets
// of odd sizes and extreme contents, and row by row for both versions.
#include "sprite/DibSurface.h"
#include "sprite/TransparentRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The canvas before each draw: many different values, so that a pixel written
// where it should have been left, or left where it should have been written,
// shows.
BYTE CanvasPattern(int x, int y) { return static_cast<BYTE>(x * 31 + y * 17 + 3); }

void FillCanvas(DibSurface& canvas)
{
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            *canvas.PixelAt(x, y) = CanvasPattern(x, y);
}

// What DrawTransparent must leave in `canvas`, computed pixel by pixel from a
// canvas filled with CanvasPattern. Only blocks whose clipped source lies inside
// the sheet are asked for.
std::vector<BYTE> Expected(const DibSurface& sheet, const DibSurface& canvas, int x, int y, int w, int h, int sx,
                           int sy)
{
    std::vector<BYTE> pixels;
    for (int cy = 0; cy < canvas.height; ++cy)
        for (int cx = 0; cx < canvas.width; ++cx) {
            BYTE value = CanvasPattern(cx, cy);
            if (cx >= x && cx < x + w && cy >= y && cy < y + h) {
                const BYTE drawn = *sheet.PixelAt(sx + cx - x, sy + cy - y);
                if (drawn != KeyIndex)
                    value = drawn;
            }
            pixels.push_back(value);
        }
    return pixels;
}

std::vector<BYTE> Pixels(const DibSurface& surface)
{
    std::vector<BYTE> pixels;
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x)
            pixels.push_back(*surface.PixelAt(x, y));
    return pixels;
}

// Draws the w x h block at (sx, sy) of `sheet` at every place of `places` into a
// fresh canvas and compares the whole canvas with the rule.
struct Place {
    int x, y;
};

void ExpectRuleAtPlaces(const DibSurface& sheet, DibSurface& canvas, int w, int h, int sx, int sy,
                        const std::vector<Place>& places, const std::string& what)
{
    for (const Place& place : places) {
        FillCanvas(canvas);
        sheet.DrawTransparent(canvas, place.x, place.y, w, h, sx, sy);
        ASSERT_EQ(Pixels(canvas), Expected(sheet, canvas, place.x, place.y, w, h, sx, sy))
            << what << " block " << w << "x" << h << " from (" << sx << "," << sy << ") at (" << place.x << ","
            << place.y << ")";
    }
}

// Unclipped, cut by each of the four edges and each corner, and by one pixel
// short of leaving the canvas, for a w x h block on a canvas of that size.
std::vector<Place> PlacesAround(int canvasWidth, int canvasHeight, int w, int h)
{
    const int midX = (canvasWidth - w) / 2;
    const int midY = (canvasHeight - h) / 2;
    const int left = -w / 2 - 1;
    const int top = -h / 2 - 1;
    const int right = canvasWidth - w / 2 + 1;
    const int bottom = canvasHeight - h / 2 + 1;
    return {{midX, midY},
            {0, 0},
            {left, midY},
            {right, midY},
            {midX, top},
            {midX, bottom},
            {left, top},
            {right, top},
            {left, bottom},
            {right, bottom},
            {1 - w, 1 - h},
            {canvasWidth - 1, canvasHeight - 1},
            {canvasWidth - w, canvasHeight - h},
            {-3, midY},
            {midX, -5}};
}

} // namespace

TEST(TransparentDrawTest, EveryFrameOfTheThreeSheetsMatchesThePixelRule)
{
    DibSurface canvas;
    canvas.CreateBlank(203, 150);
    ASSERT_FALSE(canvas.IsEmpty());
    for (const char* name : {"SPPAT_R0", "SPPAT_R1", "SPPAT_R2"}) {
        DibSurface sheet;
        sheet.Load(name);
        ASSERT_FALSE(sheet.IsEmpty()) << name;
        ASSERT_EQ(sheet.width, 64) << name;
        // The star field's block of each 64-pixel cell, and the one an odd sprite
        // size (63, halves of 31) gives.
        for (int frame = 0; frame < sheet.height / 64; ++frame) {
            const int centreY = 32 + 64 * frame;
            ExpectRuleAtPlaces(sheet, canvas, 64, 64, 0, centreY - 32,
                               PlacesAround(canvas.width, canvas.height, 64, 64), name);
            ExpectRuleAtPlaces(sheet, canvas, 62, 62, 1, centreY - 31, {{70, 40}, {-7, -9}, {170, 120}}, name);
        }
    }
}

TEST(TransparentDrawTest, SheetsOfAnySizeAndContentMatchThePixelRule)
{
    struct Sheet {
        const char* what;
        int width, height;
        BYTE (*pixel)(int x, int y);
    };
    const Sheet sheets[] = {
        {"all key", 37, 23, [](int, int) -> BYTE { return KeyIndex; }},
        {"no key", 37, 23, [](int x, int y) -> BYTE { return static_cast<BYTE>(x == y ? 0 : 11 + x + y); }},
        {"alternating", 33, 19, [](int x, int y) -> BYTE { return (x + y) % 2 ? KeyIndex : static_cast<BYTE>(x); }},
        {"runs of 7", 61, 9,
         [](int x, int y) -> BYTE { return (x + y) / 7 % 2 ? KeyIndex : static_cast<BYTE>(200 + y); }},
        {"one pixel", 1, 1, [](int, int) -> BYTE { return 9; }},
        {"one column", 1, 40, [](int, int y) -> BYTE { return y % 3 ? KeyIndex : 255; }},
        {"one row", 130, 1, [](int x, int) -> BYTE { return x % 5 ? static_cast<BYTE>(x) : KeyIndex; }},
        {"wide", 300, 5, [](int x, int y) -> BYTE { return (x * 7 + y) % 3 ? static_cast<BYTE>(x * 13) : KeyIndex; }},
    };
    DibSurface canvas;
    canvas.CreateBlank(97, 45);
    ASSERT_FALSE(canvas.IsEmpty());
    for (const Sheet& s : sheets) {
        DibSurface sheet;
        sheet.CreateBlank(s.width, s.height);
        ASSERT_FALSE(sheet.IsEmpty()) << s.what;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                *sheet.PixelAt(x, y) = s.pixel(x, y);
        // The whole sheet, and a block inside it that starts off its corner.
        ExpectRuleAtPlaces(sheet, canvas, s.width, s.height, 0, 0,
                           PlacesAround(canvas.width, canvas.height, s.width, s.height), s.what);
        if (s.width > 2 && s.height > 2)
            ExpectRuleAtPlaces(sheet, canvas, s.width - 2, s.height - 2, 1, 1,
                               PlacesAround(canvas.width, canvas.height, s.width - 2, s.height - 2), s.what);
    }
}

TEST(TransparentDrawTest, ASheetDrawnIntoItselfFollowsThePixelOrder)
{
    // One row, the block moved one pixel right onto itself: each pixel drawn is
    // read again as the source of the next one.
    DibSurface sheet;
    sheet.CreateBlank(40, 1);
    for (int x = 0; x < 40; ++x)
        *sheet.PixelAt(x, 0) = x == 3 ? KeyIndex : static_cast<BYTE>(x + 100);
    sheet.DrawTransparent(sheet, 1, 0, 39, 1, 0, 0);
    // The first pixel spreads over the whole row, the key at 3 included, since it
    // is overwritten before it is read.
    const std::vector<BYTE> expected(40, 100);
    EXPECT_EQ(Pixels(sheet), expected);
}

// Both versions of the row loop, run by run: every length up to well past two
// vectors, every start within a vector, pixels from a mix with many keys, and
// nothing touched outside the runs.
TEST(TransparentRowsTest, BothVersionsMatchThePixelRule)
{
    using RowsFunction = void (*)(BYTE*, std::int64_t, const BYTE*, std::int64_t, std::size_t, std::int64_t);
    const struct {
        const char* what;
        RowsFunction draw;
    } versions[] = {{"chosen", DrawTransparentRows}, {"portable", DrawTransparentRowsPortable}};
    constexpr int Rows = 3;
    constexpr int Margin = 16;
    std::mt19937 random(12345);
    for (const auto& version : versions)
        for (int keyShare : {0, 1, 2, 4}) // of 4: none, a quarter, half, all
            for (std::size_t count = 0; count <= 70; ++count)
                for (std::size_t start = 0; start < 16; start += 5) {
                    const std::int64_t sourceStride = static_cast<std::int64_t>(count + start + 3);
                    const std::int64_t targetStride = static_cast<std::int64_t>(count + start + 7);
                    std::vector<BYTE> source(static_cast<std::size_t>(sourceStride) * Rows);
                    std::vector<BYTE> target(static_cast<std::size_t>(targetStride) * Rows + 2 * Margin);
                    for (BYTE& p : source)
                        p = static_cast<int>(random() % 4) < keyShare ? KeyIndex : static_cast<BYTE>(random());
                    for (BYTE& p : target)
                        p = static_cast<BYTE>(random());
                    std::vector<BYTE> expected = target;
                    for (int r = 0; r < Rows; ++r)
                        for (std::size_t i = 0; i < count; ++i) {
                            const BYTE value = source[static_cast<std::size_t>(r * sourceStride) + start + i];
                            if (value != KeyIndex)
                                expected[Margin + static_cast<std::size_t>(r * targetStride) + start + i] = value;
                        }
                    version.draw(target.data() + Margin + start, targetStride, source.data() + start, sourceStride,
                                 count, Rows);
                    ASSERT_EQ(target, expected)
                        << version.what << " count " << count << " start " << start << " key share " << keyShare;
                }
}

TEST(TransparentRowsTest, ReadAndWriteOnlyTheirRuns)
{
    // Blocks of exactly one run each, so that a sanitizer sees any byte beyond.
    for (std::size_t count = 1; count <= 40; ++count) {
        std::vector<BYTE> source(count, 7);
        std::vector<BYTE> target(count, 1);
        DrawTransparentRows(target.data(), 0, source.data(), 0, count, 1);
        EXPECT_EQ(target, source) << count;
        std::vector<BYTE> keys(count, KeyIndex);
        DrawTransparentRowsPortable(target.data(), 0, keys.data(), 0, count, 1);
        EXPECT_EQ(target, source) << count;
    }
}
