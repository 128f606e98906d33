// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Painting: the class brush erases a window when it is first painted, and a
// child's device context draws at the child's place, clipped to it.

#include "support/WindowPixels.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

class GdiPaintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            testsupport::RegisterOnce("GdiPaintWhite", PaintProc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
        ASSERT_TRUE(testsupport::RegisterOnce("GdiPaintPlain", PaintProc));
    }
    void TearDown() override
    {
        if (window)
            DestroyWindow(window);
        testsupport::DrainMessages();
    }
    HWND window = nullptr;
};

TEST_F(GdiPaintTest, ClassBrushErasesTheWindowAndAChildDrawsAtItsPlace)
{
    window = CreateWindowExA(0, "GdiPaintWhite", "paint", WS_POPUP | WS_VISIBLE, 0, 0, 32, 24, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    HWND child = CreateWindowExA(0, "GdiPaintPlain", "child", WS_CHILD | WS_VISIBLE, 10, 8, 6, 4, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(3)), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    UpdateWindow(window);
    testsupport::DrainMessages();

    testsupport::WindowPixels pixels;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    EXPECT_EQ(pixels.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixels.At(31, 23), 0xFFFFFFu);

    // A black fill through the child's context, larger than the child.
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    RECT tooLarge{-5, -5, 50, 50};
    EXPECT_NE(FillRect(dc, &tooLarge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    ReleaseDC(child, dc);
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    EXPECT_EQ(pixels.At(10, 8), 0x000000u); // the child's corners
    EXPECT_EQ(pixels.At(15, 11), 0x000000u);
    EXPECT_EQ(pixels.At(9, 8), 0xFFFFFFu); // just outside it
    EXPECT_EQ(pixels.At(16, 11), 0xFFFFFFu);
    EXPECT_EQ(pixels.At(10, 12), 0xFFFFFFu);
    EXPECT_EQ(pixels.At(10, 7), 0xFFFFFFu);
}

} // namespace
