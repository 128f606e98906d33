// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The Wayland buffers' bookkeeping (what each buffer and the surface still
// lack) and the zoomed copy into a buffer, without a compositor.

#include "platform/host/wayland/ShmBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::host::CopyZoomed;
using platform::host::MostRects;
using platform::host::NoteChange;
using platform::host::ShmBuffers;

// Buffers that have both been shown once: nothing pending anywhere.
ShmBuffers ShownBuffers()
{
    ShmBuffers buffers;
    for (auto& buffer : buffers.buffers)
        buffer.stale = false;
    buffers.wholeUndamaged = false;
    return buffers;
}

struct ChangeCase {
    const char* name;
    std::vector<std::size_t> batches; // rectangles a change, one change after the other
    bool whole;                       // the last change is of everything
    bool stale;                       // the buffers and the surface then need everything
    std::size_t kept;                 // else the rectangles each keeps
};

class NoteChangeTest : public testing::TestWithParam<ChangeCase> { };

TEST_P(NoteChangeTest, KeepsWhatEachBufferLacks)
{
    const ChangeCase& change = GetParam();
    ShmBuffers buffers = ShownBuffers();
    for (std::size_t i = 0; i < change.batches.size(); ++i) {
        const std::vector<SDL_Rect> rects(change.batches[i], SDL_Rect{1, 2, 3, 4});
        NoteChange(buffers, rects.data(), static_cast<int>(rects.size()),
                   change.whole && i + 1 == change.batches.size());
    }
    for (const auto& buffer : buffers.buffers) {
        EXPECT_EQ(buffer.stale, change.stale);
        EXPECT_EQ(buffer.behind.size(), change.stale ? 0 : change.kept);
    }
    EXPECT_EQ(buffers.wholeUndamaged, change.stale);
    EXPECT_EQ(buffers.undamaged.size(), change.stale ? 0 : change.kept);
}

INSTANTIATE_TEST_SUITE_P(Changes, NoteChangeTest,
                         testing::Values(ChangeCase{"One", {1}, false, false, 1},
                                         ChangeCase{"Several", {2, 3}, false, false, 5},
                                         ChangeCase{"UpToTheMost", {MostRects - 1, 1}, false, false, MostRects},
                                         ChangeCase{"BeyondTheMost", {MostRects, 1}, false, true, 0},
                                         ChangeCase{"ManyAtOnce", {MostRects + 1}, false, true, 0},
                                         ChangeCase{"Whole", {2, 0}, true, true, 0}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(NoteChangeStaleTest, AStaleBufferGathersNothing)
{
    ShmBuffers buffers = ShownBuffers();
    buffers.buffers[1].stale = true;
    const SDL_Rect rect{0, 0, 1, 1};
    NoteChange(buffers, &rect, 1, false);
    EXPECT_EQ(buffers.buffers[0].behind.size(), 1u);
    EXPECT_TRUE(buffers.buffers[1].behind.empty());
}

struct ZoomCase {
    const char* name;
    int zoom;
    SDL_Point origin; // where the output's area lies in the window's pixels
    SDL_Rect rect;    // in the area's coordinates
};

class CopyZoomedTest : public testing::TestWithParam<ZoomCase> { };

// Every pixel of the rectangle becomes a zoom x zoom block at zoom times its
// place, and nothing outside the blocks is written.
TEST_P(CopyZoomedTest, CopiesEachPixelAsABlock)
{
    const ZoomCase& copy = GetParam();
    constexpr int Width = 6, Height = 5;
    std::vector<std::uint32_t> from(Width * Height);
    for (int i = 0; i < Width * Height; ++i)
        from[static_cast<std::size_t>(i)] = 0x010000u * static_cast<std::uint32_t>(i + 1);
    const int toWidth = Width * copy.zoom, toHeight = Height * copy.zoom;
    constexpr std::uint32_t Untouched = 0xDEADBEEF;
    std::vector<std::uint32_t> to(static_cast<std::size_t>(toWidth * toHeight), Untouched);
    CopyZoomed(reinterpret_cast<const std::uint8_t*>(from.data()), Width * 4, copy.origin,
               reinterpret_cast<std::uint8_t*>(to.data()), toWidth * 4, copy.rect, copy.zoom);
    for (int y = 0; y < toHeight; ++y) {
        for (int x = 0; x < toWidth; ++x) {
            const int px = x / copy.zoom, py = y / copy.zoom;
            const bool inside = px >= copy.rect.x && px < copy.rect.x + copy.rect.w && py >= copy.rect.y &&
                                py < copy.rect.y + copy.rect.h;
            const std::uint32_t expected =
                inside ? from[static_cast<std::size_t>((py + copy.origin.y) * Width + px + copy.origin.x)] : Untouched;
            ASSERT_EQ(to[static_cast<std::size_t>(y * toWidth + x)], expected) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, CopyZoomedTest,
                         testing::Values(ZoomCase{"Plain", 1, {0, 0}, {1, 1, 3, 2}},
                                         ZoomCase{"Double", 2, {0, 0}, {0, 0, 6, 5}},
                                         ZoomCase{"TripleOfAPart", 3, {0, 0}, {2, 1, 2, 3}},
                                         ZoomCase{"FromAnOutputsArea", 2, {2, 1}, {0, 0, 3, 2}},
                                         ZoomCase{"OnePixel", 8, {1, 1}, {1, 2, 1, 1}},
                                         ZoomCase{"Empty", 2, {0, 0}, {3, 3, 0, 0}}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

} // namespace
