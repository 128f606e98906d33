// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// StretchDIBits of a bottom-up 8-bit DIB onto a window, unscaled or enlarged a
// whole number of times, read back
// from the window: where every pixel lands, what stays untouched, the colours
// taken from the colour table and the value returned.

#include "support/WindowPixels.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr int WindowWidth = 40;
constexpr int WindowHeight = 30;
constexpr int DibWidth = 10; // rows padded to 12 bytes
constexpr int DibHeight = 6;
constexpr int DibStride = 12;
constexpr std::uint32_t Background = 0x000000;

LRESULT CALLBACK StretchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// An 8-bit DIB whose every pixel has its own index, with colours that tell
// the indices apart.
struct TestDib {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info{};
    std::vector<BYTE> bits;

    TestDib() : bits(DibStride * DibHeight, 0)
    {
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = DibWidth;
        info.header.biHeight = DibHeight; // bottom-up
        info.header.biPlanes = 1;
        info.header.biBitCount = 8;
        info.header.biCompression = BI_RGB;
        for (int i = 0; i < 256; ++i)
            info.colours[i] = RGBQUAD{static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), static_cast<BYTE>(i), 0};
        // Stored row r (bottom first) holds indices 1 + 10 r + x.
        for (int r = 0; r < DibHeight; ++r)
            for (int x = 0; x < DibWidth; ++x)
                bits[r * DibStride + x] = static_cast<BYTE>(1 + r * DibWidth + x);
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&info); }

    // The colour of the pixel in stored row `rowFromBottom`, column x.
    std::uint32_t Colour(int x, int rowFromBottom) const
    {
        const RGBQUAD& c = info.colours[bits[rowFromBottom * DibStride + x]];
        return (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    }
};

struct Copy {
    const char* name;
    int x, y, width, height, sourceX, sourceY;
    bool drawsAnything; // whether the source rectangle meets the DIB at all
    int zoom = 1;       // the destination is zoom times the source in each direction
};

// What the window shows after the copy, worked out independently: a window
// pixel inside the destination shows the source pixel of the same offset,
// counting source rows from the DIB's bottom, when that pixel exists; enlarged,
// each source pixel fills a block of zoom x zoom from the destination's corner.
std::uint32_t Expected(const TestDib& dib, const Copy& copy, int x, int y)
{
    if (x < copy.x || x >= copy.x + copy.width * copy.zoom || y < copy.y || y >= copy.y + copy.height * copy.zoom)
        return Background;
    int sourceX = copy.sourceX + (x - copy.x) / copy.zoom;
    int rowFromBottom = copy.sourceY + (copy.height - 1 - (y - copy.y) / copy.zoom);
    if (sourceX < 0 || sourceX >= DibWidth || rowFromBottom < 0 || rowFromBottom >= DibHeight)
        return Background;
    return dib.Colour(sourceX, rowFromBottom);
}

// One window for all the cases: making and mapping a window is slow under Wine.
class StretchDIBitsTest : public ::testing::TestWithParam<Copy> {
protected:
    static void SetUpTestSuite()
    {
        if (!testsupport::RegisterOnce("StretchTestWindow", StretchProc,
                                       static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))))
            return;
        window = CreateWindowExA(0, "StretchTestWindow", "stretch", WS_POPUP | WS_VISIBLE, 0, 0, WindowWidth,
                                 WindowHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        UpdateWindow(window);
        testsupport::DrainMessages();
    }
    static void TearDownTestSuite()
    {
        if (window)
            DestroyWindow(window);
        window = nullptr;
        testsupport::DrainMessages();
    }
    void SetUp() override { ASSERT_NE(window, nullptr); }
    static HWND window;
};
HWND StretchDIBitsTest::window = nullptr;

TEST_P(StretchDIBitsTest, CopiesTheSourceRectangleToTheSamePlace)
{
    const Copy& copy = GetParam();
    TestDib dib;
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, WindowWidth, WindowHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int lines =
        StretchDIBits(dc, copy.x, copy.y, copy.width * copy.zoom, copy.height * copy.zoom, copy.sourceX, copy.sourceY,
                      copy.width, copy.height, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
    // The number of the DIB's scan lines when the source meets the DIB, else 0.
    EXPECT_EQ(lines, copy.drawsAnything ? DibHeight : 0);

    testsupport::WindowPixels pixels;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    ASSERT_EQ(pixels.width, WindowWidth);
    ASSERT_EQ(pixels.height, WindowHeight);
    int wrong = 0;
    for (int y = 0; y < WindowHeight; ++y) {
        for (int x = 0; x < WindowWidth; ++x) {
            std::uint32_t expected = Expected(dib, copy, x, y);
            if (pixels.At(x, y) != expected && wrong++ < 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixels.At(x, y) << ", expected "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

const Copy copies[] = {
    {"WholeDib", 3, 4, DibWidth, DibHeight, 0, 0, true},
    {"BottomLeftCorner", 5, 5, 4, 2, 0, 0, true}, // source y 0: the two bottom rows
    {"TopRightCorner", 20, 10, 3, 2, 7, 4, true}, // the two top rows
    {"Middle", 0, 0, 5, 3, 2, 1, true},
    {"PastTheDibRight", 8, 8, 6, 3, 7, 1, true}, // only 3 columns exist
    {"PastTheDibTop", 8, 8, 4, 4, 2, 4, true},   // only 2 rows exist
    {"BeforeTheDib", 8, 8, 6, 5, -2, -3, true},  // negative source corner
    {"WhollyRightOfDib", 8, 8, 4, 2, DibWidth, 0, false},
    {"WhollyAboveDib", 8, 8, 4, 2, 0, DibHeight, false},
    {"WhollyBelowDib", 8, 8, 4, 2, 0, -2, false},
    {"PastTheWindowRightBottom", WindowWidth - 4, WindowHeight - 3, DibWidth, DibHeight, 0, 0, true},
    {"PastTheWindowLeftTop", -4, -2, DibWidth, DibHeight, 0, 0, true},
    {"WhollyOutsideTheWindow", WindowWidth + 5, 2, DibWidth, DibHeight, 0, 0, true},
    // Enlarged, as the render pass copies at a zoom: the source within the DIB.
    {"WholeDibTwice", 2, 3, DibWidth, DibHeight, 0, 0, true, 2},
    {"PartThreeTimes", 1, 1, 4, 3, 3, 2, true, 3},
    {"OneRowFourTimes", 5, 20, 6, 1, 2, 5, true, 4},
    {"TwicePastTheWindowRightBottom", WindowWidth - 7, WindowHeight - 5, 5, 4, 1, 1, true, 2},
    {"ThreeTimesPastTheWindowLeftTop", -4, -5, 5, 4, 2, 1, true, 3},
};

INSTANTIATE_TEST_SUITE_P(Copies, StretchDIBitsTest, ::testing::ValuesIn(copies),
                         [](const ::testing::TestParamInfo<Copy>& info) { return info.param.name; });

TEST_F(StretchDIBitsTest, ColoursComeFromTheColourTable)
{
    TestDib dib;
    // Index 1 (stored bottom-left) drawn twice with two colour tables.
    HDC dc = GetDC(window);
    dib.info.colours[1] = RGBQUAD{0x30, 0x20, 0x10, 0};
    StretchDIBits(dc, 0, 0, 1, 1, 0, 0, 1, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    dib.info.colours[1] = RGBQUAD{0x01, 0xFE, 0x80, 0};
    StretchDIBits(dc, 1, 0, 1, 1, 0, 0, 1, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
    testsupport::WindowPixels pixels;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window, pixels));
    EXPECT_EQ(pixels.At(0, 0), 0x102030u);
    EXPECT_EQ(pixels.At(1, 0), 0x80FE01u);
}

// FillRect takes any LONG rectangle and fills only its part of the window;
// in a child, whose client origin lies inside its parent's surface, too.
TEST_F(StretchDIBitsTest, FillRectClipsAnyRectangleToTheWindow)
{
    constexpr int ChildWidth = 20;
    constexpr int ChildHeight = 15;
    HWND child = CreateWindowExA(0, "StretchTestWindow", "child", WS_CHILD | WS_VISIBLE, 7, 5, ChildWidth, ChildHeight,
                                 window, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    testsupport::DrainMessages();
    struct Fill {
        RECT rect;
        RECT inWindow; // empty when nothing is filled
    };
    const LONG most = std::numeric_limits<LONG>::max();
    const LONG least = std::numeric_limits<LONG>::min();
    const Fill fills[] = {
        {{least, least, most, most}, {0, 0, ChildWidth, ChildHeight}},
        {{-5, -5, 3, 2}, {0, 0, 3, 2}},
        {{most - 1, 0, most, 10}, {}},
        {{least, 3, least + 1, 9}, {}},
        {{15, 12, 5, 10}, {6, 11, 16, 13}}, // inverted: from past the far edge to the near one
    };
    for (const Fill& fill : fills) {
        HDC dc = GetDC(child);
        ASSERT_NE(dc, nullptr);
        RECT all{0, 0, ChildWidth, ChildHeight};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        FillRect(dc, &fill.rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(child, dc);
        testsupport::WindowPixels pixels;
        ASSERT_TRUE(testsupport::ReadWindowPixels(child, pixels));
        ASSERT_EQ(pixels.width, ChildWidth);
        int wrong = 0;
        for (int y = 0; y < ChildHeight; ++y) {
            for (int x = 0; x < ChildWidth; ++x) {
                POINT point{x, y};
                const std::uint32_t expected = PtInRect(&fill.inWindow, point) ? 0xFFFFFFu : Background;
                if (pixels.At(x, y) != expected)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "FillRect of (" << fill.rect.left << ", " << fill.rect.top << ", " << fill.rect.right
                            << ", " << fill.rect.bottom << ")";
    }
    DestroyWindow(child);
    testsupport::DrainMessages();
}

} // namespace
