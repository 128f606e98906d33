// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The saver procedure in a real window: creation, timer messages, destruction,
// and what the window shows after a number of ticks, compared pixel for pixel
// with an independent drawing of the star records.
#include "SaverTestSupport.h"
#include "TestEnvironment.h"
#include "saver/Random.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"
#include "sprite/SpriteWorld.h"
#include "sprite/TestWindow.h"
#include "support/WindowPixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

class SaverWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::RebuildWorld();
        testsupport::SetTestEnvironment("RUVELIN_SEED", "20240607");
    }
    void TearDown() override
    {
        testsupport::UnsetTestEnvironment("RUVELIN_SEED");
        testsupport::StoreEventFreq(nullptr);
        ZoomForRun.reset();
    }
};

std::vector<StarMotion> Records() { return std::vector<StarMotion>(StarMotions, StarMotions + StarCount); }

bool SameRecords(const std::vector<StarMotion>& a, const std::vector<StarMotion>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(StarMotion)) == 0;
}

// A bitmap resource read directly: its header, colour table and pixel rows.
struct Sheet {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* colours = nullptr;
    const BYTE* pixels = nullptr;

    explicit Sheet(const char* name)
    {
        HMODULE module = GetModuleHandleA(nullptr);
        HRSRC resource = FindResourceA(module, name, RT_BITMAP);
        const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
        header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
        colours = reinterpret_cast<const RGBQUAD*>(data + 40);
        pixels = data + 40 + 256 * 4;
    }
    BYTE At(int x, int y) const { return pixels[(header->biHeight - 1 - y) * header->biWidth + x]; }
};

// What the window must show: black, and every star's 64 x 64 frame at its
// centre with the key index left out, star 0 on top, in sheet 0's colours.
std::vector<std::uint32_t> ReferencePicture(int width, int height)
{
    static const Sheet sheets[3] = {Sheet("SPPAT_R0"), Sheet("SPPAT_R1"), Sheet("SPPAT_R2")};
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height, 0);
    for (int i = StarCount - 1; i >= 0; --i) {
        const StarMotion& star = StarMotions[i];
        const int sheet = star.frame < 32 ? 0 : star.frame < 38 ? 1 : 2;
        const int cellTop = 64 * (star.frame - (sheet == 0 ? 0 : sheet == 1 ? 32 : 38));
        const int left = star.x / 16 - 32, top = star.y / 16 - 32;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int px = left + x, py = top + y;
                if (px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                const BYTE value = sheets[sheet].At(x, cellTop + y);
                if (value == 10)
                    continue;
                const RGBQUAD& colour = sheets[0].colours[value];
                picture[static_cast<std::size_t>(py) * width + px] =
                    std::uint32_t{colour.rgbRed} << 16 | std::uint32_t{colour.rgbGreen} << 8 | colour.rgbBlue;
            }
    }
    return picture;
}

int CountDifferences(const testsupport::WindowPixels& shown, const std::vector<std::uint32_t>& expected)
{
    int differences = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (shown.pixels[i] != expected[i])
            ++differences;
    return differences;
}

} // namespace

TEST_F(SaverWindow, CreationTimerMessagesAndDestruction)
{
    testsupport::StoreEventFreq("5");
    testsupport::TestWindow window(300, 200, SaverProc, false);
    ASSERT_NE(window.Handle(), nullptr);
    EXPECT_EQ(ClientWidth, 300);
    EXPECT_EQ(ClientHeight, 200);
    EXPECT_EQ(StarCount, 5);
    EXPECT_EQ(TimerId, 1);
    ASSERT_NE(StarMotions, nullptr);
    EXPECT_EQ(World.spriteCount, 5);
    EXPECT_EQ(World.canvas.width, 300);

    // Another timer identifier is consumed and changes nothing.
    const std::vector<StarMotion> before = Records();
    EXPECT_EQ(SendMessageA(window.Handle(), WM_TIMER, 2, 0), 0);
    EXPECT_TRUE(SameRecords(Records(), before));
    EXPECT_EQ(SendMessageA(window.Handle(), WM_TIMER, 1, 0), 0);
    EXPECT_FALSE(SameRecords(Records(), before));

    // Everything else goes to the default saver procedure, whose result comes back.
    testsupport::LastDefaultMessage = 0;
    EXPECT_EQ(SendMessageA(window.Handle(), WM_USER + 7, 42, 0), testsupport::DefaultResult);
    EXPECT_EQ(testsupport::LastDefaultMessage, UINT{WM_USER + 7});
    EXPECT_EQ(testsupport::LastDefaultWParam, WPARAM{42});

    DestroyWindow(window.Handle());
    EXPECT_EQ(StarMotions, nullptr);
    MSG message;
    bool quit = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) {
            quit = true;
            EXPECT_EQ(message.wParam, WPARAM{0});
        }
    EXPECT_TRUE(quit);
    // The sprite world outlives the window.
    EXPECT_EQ(World.spriteCount, 5);
}

TEST_F(SaverWindow, WindowShowsExactlyTheStarsAfterEachTick)
{
    constexpr int width = 320, height = 240;
    testsupport::StoreEventFreq("12");
    testsupport::TestWindow window(width, height, SaverProc, true);
    ASSERT_NE(window.Handle(), nullptr);
    ASSERT_EQ(StarCount, 12);

    // Nothing is drawn before the first tick.
    testsupport::WindowPixels shown;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window.Handle(), shown));
    ASSERT_EQ(shown.width, width);
    ASSERT_EQ(shown.height, height);
    EXPECT_EQ(CountDifferences(shown, std::vector<std::uint32_t>(width * height, 0)), 0);

    for (int tick = 1; tick <= 60; ++tick) {
        SendMessageA(window.Handle(), WM_TIMER, 1, 0);
        if (tick % 10 != 1)
            continue;
        ASSERT_TRUE(testsupport::ReadWindowPixels(window.Handle(), shown));
        const std::vector<std::uint32_t> expected = ReferencePicture(width, height);
        EXPECT_EQ(CountDifferences(shown, expected), 0) << "after tick " << tick;
        // Stars are on the picture, so the comparison is not of two black fields.
        if (tick == 1) {
            EXPECT_NE(CountDifferences(shown, std::vector<std::uint32_t>(width * height, 0)), 0);
        }
    }
}

// ---- a zoom --------------------------------------------------------------------------

// At a zoom of Z the field runs at the client size / Z, rounded up, and the
// window shows the reference picture of that size with every pixel a Z x Z
// block, cut to the window; WM_DPICHANGED sets the field up at the new zoom.
TEST_F(SaverWindow, ZoomedWindowShowsTheLogicalPictureEnlarged)
{
    constexpr int width = 250, height = 170;
    for (const std::int32_t zoom : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        testsupport::RebuildWorld();
        ZoomForRun = zoom;
        testsupport::StoreEventFreq("20");
        testsupport::TestWindow window(width, height, SaverProc, true);
        ASSERT_NE(window.Handle(), nullptr);
        const int logicalWidth = (width + zoom - 1) / zoom, logicalHeight = (height + zoom - 1) / zoom;
        EXPECT_EQ(ClientWidth, logicalWidth);
        EXPECT_EQ(ClientHeight, logicalHeight);
        EXPECT_EQ(World.canvas.width, logicalWidth);
        EXPECT_EQ(World.canvas.height, logicalHeight);
        for (int tick = 1; tick <= 21; ++tick) {
            SendMessageA(window.Handle(), WM_TIMER, 1, 0);
            if (tick % 10 != 1)
                continue;
            testsupport::WindowPixels shown;
            ASSERT_TRUE(testsupport::ReadWindowPixels(window.Handle(), shown));
            ASSERT_EQ(shown.width, width);
            ASSERT_EQ(shown.height, height);
            const std::vector<std::uint32_t> logical = ReferencePicture(logicalWidth, logicalHeight);
            std::vector<std::uint32_t> expected(static_cast<std::size_t>(width) * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    expected[static_cast<std::size_t>(y) * width + x] =
                        logical[static_cast<std::size_t>(y / zoom) * logicalWidth + x / zoom];
            EXPECT_EQ(CountDifferences(shown, expected), 0) << "after tick " << tick;
            EXPECT_NE(CountDifferences(shown, std::vector<std::uint32_t>(expected.size(), 0)), 0);
        }

        ZoomForRun = 1;
        SendMessageA(window.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96), 0);
        EXPECT_EQ(ClientWidth, width);
        EXPECT_EQ(ClientHeight, height);
        EXPECT_EQ(World.zoom, 1);
        EXPECT_EQ(World.canvas.width, width);
        ZoomForRun.reset();
    }
}

// ---- a change of the window's size ------------------------------------------------

struct ResizeCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ResizeCase& resizeCase, std::ostream* out) { *out << resizeCase.name; }

class SaverWindowResize : public SaverWindow, public ::testing::WithParamInterface<ResizeCase> { };

TEST_P(SaverWindowResize, SetsTheFieldUpAgainAtTheNewSizeAndShowsOnlyItsStars)
{
    constexpr int width = 320, height = 240;
    const int newWidth = GetParam().width, newHeight = GetParam().height;
    testsupport::StoreEventFreq("12");
    testsupport::TestWindow window(width, height, SaverProc, true);
    ASSERT_NE(window.Handle(), nullptr);
    for (int tick = 0; tick < 5; ++tick)
        SendMessageA(window.Handle(), WM_TIMER, 1, 0);

    const std::uint32_t stateBefore = RandomState;
    const BYTE* sheetPixels = World.sheetCount > 0 ? World.sheets[0].bits : nullptr;
    ASSERT_TRUE(
        SetWindowPos(window.Handle(), nullptr, 0, 0, newWidth, newHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    RECT client{};
    GetClientRect(window.Handle(), &client);
    ASSERT_EQ(client.right, newWidth);
    ASSERT_EQ(client.bottom, newHeight);
    EXPECT_EQ(ClientWidth, newWidth);
    EXPECT_EQ(ClientHeight, newHeight);
    EXPECT_EQ(StarCount, 12);
    EXPECT_EQ(World.spriteCount, 12);
    EXPECT_EQ(World.canvas.width, newWidth);
    EXPECT_EQ(World.canvas.height, newHeight);
    EXPECT_EQ(TimerId, 1);
    // The sheets stay as they were read; only what depends on the size is new.
    ASSERT_GT(World.sheetCount, 0);
    EXPECT_EQ(World.sheets[0].bits, sheetPixels);

    // The set-up drew on from the generator's state: the same records as a set-up
    // at the new size from the state before, and not those of a fresh seed.
    const std::vector<StarMotion> resized = Records();
    const std::uint32_t stateAfter = RandomState;
    RandomState = stateBefore;
    ResizeStars(newWidth, newHeight);
    EXPECT_TRUE(SameRecords(Records(), resized));
    EXPECT_EQ(RandomState, stateAfter);
    SeedRandom();
    EXPECT_NE(stateBefore, RandomState);
    RandomState = stateAfter;
    for (const StarMotion& star : resized) {
        EXPECT_LE(star.x, newWidth * 16);
        EXPECT_LE(star.y, newHeight * 16);
    }

    // Nothing of the old field stays on the window: all black until the next tick,
    // then exactly the new field's stars.
    UpdateWindow(window.Handle());
    testsupport::WindowPixels shown;
    ASSERT_TRUE(testsupport::ReadWindowPixels(window.Handle(), shown));
    ASSERT_EQ(shown.width, newWidth);
    ASSERT_EQ(shown.height, newHeight);
    const std::vector<std::uint32_t> black(static_cast<std::size_t>(newWidth) * newHeight, 0);
    EXPECT_EQ(CountDifferences(shown, black), 0);
    for (int tick = 1; tick <= 3; ++tick) {
        SendMessageA(window.Handle(), WM_TIMER, 1, 0);
        ASSERT_TRUE(testsupport::ReadWindowPixels(window.Handle(), shown));
        EXPECT_EQ(CountDifferences(shown, ReferencePicture(newWidth, newHeight)), 0) << "after tick " << tick;
    }
    EXPECT_NE(CountDifferences(shown, black), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaverWindowResize,
                         ::testing::Values(ResizeCase{"Grown", 480, 360}, ResizeCase{"Shrunk", 200, 150},
                                           ResizeCase{"Wider", 400, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverWindow, SameSizeKeepsTheField)
{
    testsupport::StoreEventFreq("4");
    testsupport::TestWindow window(300, 200, SaverProc, false);
    ASSERT_NE(window.Handle(), nullptr);
    SendMessageA(window.Handle(), WM_TIMER, 1, 0);
    const std::vector<StarMotion> before = Records();
    const std::uint32_t state = RandomState;
    SendMessageA(window.Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_TRUE(SameRecords(Records(), before));
    EXPECT_EQ(RandomState, state);
}
