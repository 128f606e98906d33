// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Window updates of the Linux layer: what a device context draws reaches the
// screen in one update holding every rectangle drawn, when the context is
// released (ReleaseDC, EndPaint) or, for drawing still pending, before
// GetMessageA waits. The host counts the updates; Windows batches on its own,
// so these run natively only.

#ifndef _WIN32

#include "platform/host/Host.h"
#include "platform/user/WindowInternal.h"
#include "support/WindowPixels.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws white rectangles into a small popup window and compares the host's update and rectangle
// counts before and after. The fixture makes a new window for each test and drains its messages,
// so drawing caused by creation is finished before a test takes its first snapshot. The counts are
// running totals, so the tests look at differences. Most tests also check that the count stands
// still while the context is held, or read the pixels back to see that the drawing arrived.
LRESULT CALLBACK UpdateProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr int windowWidth = 48;
constexpr int windowHeight = 32;

class WindowUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::RegisterOnce("WindowUpdatePlain", UpdateProc));
        // A popup without a border has a client area equal to the window size, so the 48 x 32
        // constants also serve as the clipping limits in the pixel check.
        window = CreateWindowExA(0, "WindowUpdatePlain", "updates", WS_POPUP | WS_VISIBLE, 0, 0, windowWidth,
                                 windowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        UpdateWindow(window);
        testsupport::DrainMessages();
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp fails, so the window may still be null
        // here.
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }
    platform::host::SurfaceUpdates Updates() const { return platform::host::UpdatesOf(platform::HostWindowOf(window)); }
    HWND window = nullptr;
};

struct DrawCase {
    const char* name;
    std::vector<RECT> rects; // filled one after another through one device context
    // The count expected after clipping to the window and dropping rectangles that lie inside
    // others. Zero also means that no update at all is expected.
    unsigned long rectanglesShown;
};

// The parameter is mixed in here and not in the base fixture, so the plain TEST_F tests can share
// the same window setup.
class WindowUpdateCases : public WindowUpdateTest, public ::testing::WithParamInterface<DrawCase> { };

TEST_P(WindowUpdateCases, ReleaseDCShowsEverythingDrawnInOneUpdate)
{
    const DrawCase& drawCase = GetParam();
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const platform::host::SurfaceUpdates before = Updates();
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    for (const RECT& rect : drawCase.rects)
        FillRect(dc, &rect, white);
    // Filling must only collect rectangles; a count that moved here would mean drawing was shown
    // piece by piece.
    EXPECT_EQ(Updates().updates, before.updates);
    ReleaseDC(window, dc);
    const platform::host::SurfaceUpdates after = Updates();
    // A release with nothing visible drawn must not cause an empty update.
    EXPECT_EQ(after.updates - before.updates, drawCase.rectanglesShown ? 1u : 0u);
    EXPECT_EQ(after.rectangles - before.rectangles, drawCase.rectanglesShown);

    testsupport::WindowPixels pixels;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    // The counts alone would not notice a lost area, so every visible pixel of each rectangle is
    // checked. The limits are cut to the window: {40, 20, 90, 90} is read for x 40 to 47 and y 20
    // to 31.
    for (const RECT& rect : drawCase.rects) {
        for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, windowHeight); ++y)
            for (LONG x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, windowWidth); ++x)
                ASSERT_EQ(pixels.At(x, y), 0xFFFFFFu) << x << "," << y;
    }
}

// A rectangle inside another adds nothing, whichever is drawn first: in "OneAroundAnother" the
// last fill swallows both earlier ones, leaving 1. Partly overlapping rectangles stay 2 and are
// not joined into a bounding box, which would include corners never drawn.
INSTANTIATE_TEST_SUITE_P(Drawn, WindowUpdateCases,
                         ::testing::Values(DrawCase{"Nothing", {}, 0}, DrawCase{"OneRectangle", {{2, 3, 10, 9}}, 1},
                                           DrawCase{"ThreeApart", {{0, 0, 4, 4}, {10, 10, 20, 14}, {30, 2, 40, 30}}, 3},
                                           DrawCase{"OneInsideAnother", {{4, 4, 30, 20}, {8, 8, 12, 12}}, 1},
                                           DrawCase{
                                               "OneAroundAnother", {{8, 8, 12, 12}, {20, 5, 24, 9}, {4, 4, 30, 20}}, 1},
                                           DrawCase{"Overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 2},
                                           DrawCase{"ClippedToTheWindow", {{40, 20, 90, 90}, {-5, -5, 3, 3}}, 2},
                                           DrawCase{"OutsideTheWindow", {{60, 40, 70, 50}}, 0}),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_F(WindowUpdateTest, EndPaintShowsThePaintInOneUpdate)
{
    // BeginPaint clips to the invalid region, so the whole client area is invalidated first or the
    // fills could be cut away. FALSE asks for no background erase, which would otherwise be able
    // to add drawing of its own to the count.
    InvalidateRect(window, nullptr, FALSE);
    const platform::host::SurfaceUpdates before = Updates();
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    const RECT first{1, 1, 5, 5}, second{20, 20, 30, 25};
    FillRect(dc, &first, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &second, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Updates().updates, before.updates);
    EndPaint(window, &paint);
    EXPECT_EQ(Updates().updates - before.updates, 1u);
    EXPECT_EQ(Updates().rectangles - before.rectangles, 2u);
}

TEST_F(WindowUpdateTest, DrawingStillPendingIsShownBeforeTheLoopWaits)
{
    const platform::host::SurfaceUpdates before = Updates();
    HDC dc = GetDC(window);
    const RECT rect{3, 3, 9, 9};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    bool fired = false;
    // A timer without a window posts WM_TIMER to this thread, so a message wait has something to
    // wake it even though no other input is expected.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
    // The context is still held here, so a change in the count can only come from the message loop
    // and not from a release.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return fired || Updates().updates != before.updates; }));
    KillTimer(nullptr, timer);
    EXPECT_EQ(Updates().updates - before.updates, 1u);
    EXPECT_EQ(Updates().rectangles - before.rectangles, 1u);
    // Nothing is left for the release to show.
    ReleaseDC(window, dc);
    // The total must stay at 1: the release may not show the same rectangle a second time.
    EXPECT_EQ(Updates().updates - before.updates, 1u);
}

TEST_F(WindowUpdateTest, ADeviceContextOfAChildShowsOnItsParentsSurface)
{
    // The child covers x 10 to 21 and y 8 to 17 of the parent. It is not destroyed here because
    // destroying the parent in TearDown takes its children with it.
    HWND child = CreateWindowExA(0, "WindowUpdatePlain", "child", WS_CHILD | WS_VISIBLE, 10, 8, 12, 10, window, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    testsupport::DrainMessages();
    // Both snapshots are taken from the parent's window, although the drawing goes through the
    // child's context.
    const platform::host::SurfaceUpdates before = Updates();
    HDC dc = GetDC(child);
    // Larger than the 12 x 10 child on purpose, so the fill has to be clipped to the child and not
    // just to the parent.
    const RECT rect{0, 0, 40, 40};
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(child, dc);
    EXPECT_EQ(Updates().updates - before.updates, 1u);
    EXPECT_EQ(Updates().rectangles - before.rectangles, 1u);
    testsupport::WindowPixels pixels;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    EXPECT_EQ(pixels.At(10, 8), 0xFFFFFFu);
    // The child's last pixel is at (10 + 12 - 1, 8 + 10 - 1) = (21, 17). One step further
    // diagonally, (22, 18) belongs to the parent and must not be white.
    EXPECT_EQ(pixels.At(21, 17), 0xFFFFFFu);
    EXPECT_NE(pixels.At(22, 18), 0xFFFFFFu);
}

} // namespace

#endif
