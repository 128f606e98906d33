// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "GifAnimation.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Frame = std::vector<std::uint32_t>;

// Writes animations with record::GifAnimation and reads them back with giflib, so the checks
// concern the pictures shown and not how they are stored. Decode draws each image onto one running
// screen and keeps a copy after each, which leaves the writer free to store only a changed part or
// to use transparency. The fixture gives each test its own file in the temporary directory and
// removes it afterwards. A pixel is 0xRRGGBB, and frames run row by row.
struct Decoded {
    std::vector<Frame> frames; // each frame as it looks after compositing
    std::vector<int> delays;
    bool loopsForever = false;
};

// Reads a GIF back the way a viewer shows it.
Decoded Decode(const std::string& path)
{
    Decoded result;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // The ASSERT macros return without a value and cannot be used in a function that returns
    // Decoded, so the null check follows separately.
    EXPECT_NE(gif, nullptr);
    if (!gif)
        return result;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    const ColorMapObject* map = gif->SColorMap;
    EXPECT_NE(map, nullptr);
    // Lives across all images: a pixel that a later image leaves out or marks transparent keeps
    // its earlier colour.
    Frame screen(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
    for (int i = 0; i < gif->ImageCount && map; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        result.delays.push_back(control.DelayTime);
        for (int b = 0; b < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock& block = image.ExtensionBlocks[b];
            // The loop setting takes two blocks: an application block with an 11-byte name, then a
            // data block of three bytes. The index is checked before the second block is read.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
                b + 1 < image.ExtensionBlockCount && image.ExtensionBlocks[b + 1].ByteCount == 3) {
                const GifByteType* loop = image.ExtensionBlocks[b + 1].Bytes;
                // The last two bytes are the repeat count, low byte first, and 0 means without
                // end.
                result.loopsForever = loop[0] == 1 && loop[1] == 0 && loop[2] == 0;
            }
        }
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int value = image.RasterBits[y * d.Width + x];
                if (value == control.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[value];
                // Left and Top place the image on the screen: with a screen 5 wide, an image at
                // Left 1, Top 1 starts at index 1 * 5 + 1 = 6.
                screen[static_cast<std::size_t>(d.Top + y) * gif->SWidth + d.Left + x] =
                    (std::uint32_t(c.Red) << 16) | (std::uint32_t(c.Green) << 8) | c.Blue;
            }
        result.frames.push_back(screen);
    }
    DGifCloseFile(gif, &error);
    return result;
}

class GifAnimationTest : public ::testing::Test {
protected:
    std::string path = (std::filesystem::temp_directory_path() /
                        ("record_tests_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".gif"))
                           .string();
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(GifAnimationTest, FramesReadBackExactlyWithDelayAndLoop)
{
    constexpr int w = 5, h = 3;
    const Frame black(w * h, 0x000000);
    Frame one = black;
    // In a frame 5 wide, index 6 is x 1, y 1, and index 14 is the bottom right corner.
    one[6] = 0xF0C020;
    one[7] = 0x102030;
    Frame two = one; // a change in a corner only
    two[14] = 0xFFFFFF;
    const Frame three = two;     // no change at all
    Frame four(w * h, 0xF0C020); // everything changes
    four[0] = 0x000000;

    record::GifAnimation animation(w, h, 4);
    for (const Frame* frame : std::vector<const Frame*>{&black, &one, &two, &three, &four})
        ASSERT_TRUE(animation.AddFrame(*frame));
    // Black, 0xF0C020, 0x102030 and 0xFFFFFF; a colour that returns in a later frame is not
    // counted again.
    EXPECT_EQ(animation.ColourCount(), 4);
    std::string error;
    ASSERT_TRUE(animation.Write(path, error)) << error;

    const Decoded decoded = Decode(path);
    ASSERT_EQ(decoded.frames.size(), 5u);
    EXPECT_EQ(decoded.frames[0], black);
    EXPECT_EQ(decoded.frames[1], one);
    EXPECT_EQ(decoded.frames[2], two);
    EXPECT_EQ(decoded.frames[3], three);
    EXPECT_EQ(decoded.frames[4], four);
    // Five entries of 4, one per frame, the unchanged one included. With braces this would be the
    // two entries 5 and 4.
    EXPECT_EQ(decoded.delays, std::vector<int>(5, 4));
    EXPECT_TRUE(decoded.loopsForever);
}

TEST_F(GifAnimationTest, TwoHundredFiftySixColoursFitAndOneMoreIsRefused)
{
    constexpr int w = 16, h = 16;
    Frame all(w * h);
    // Gives 256 different greys from 0x000000 to 0xFFFFFF, exactly as many as a GIF colour table
    // can hold.
    for (int i = 0; i < w * h; ++i)
        all[i] = static_cast<std::uint32_t>(i) * 0x010101;
    Frame shifted = all;
    // Changes a pixel to a grey already in use, so the frame fits although no further colour does.
    shifted[3] = all[200];
    record::GifAnimation animation(w, h, 4);
    ASSERT_TRUE(animation.AddFrame(all));
    ASSERT_TRUE(animation.AddFrame(shifted));

    Frame extra = all;
    // Not a grey, so it would be colour number 257.
    extra[5] = 0x123456;
    EXPECT_FALSE(animation.AddFrame(extra));
    EXPECT_FALSE(animation.AddFrame(Frame(w * h - 1, 0))); // wrong size
    // The refused frames must leave no trace: both counts stay as they were, and the file written
    // afterwards holds just the two accepted frames.
    EXPECT_EQ(animation.FrameCount(), 2);
    EXPECT_EQ(animation.ColourCount(), 256);

    std::string error;
    ASSERT_TRUE(animation.Write(path, error)) << error;
    const Decoded decoded = Decode(path);
    ASSERT_EQ(decoded.frames.size(), 2u);
    EXPECT_EQ(decoded.frames[0], all);
    EXPECT_EQ(decoded.frames[1], shifted);
}

TEST_F(GifAnimationTest, NothingToWriteOrNowhereToWriteIsAnError)
{
    std::string error;
    EXPECT_FALSE(record::GifAnimation(2, 2, 4).Write(path, error));
    record::GifAnimation animation(2, 2, 4);
    // With a frame present, the failure that follows comes from the path and not from an empty
    // animation.
    ASSERT_TRUE(animation.AddFrame(Frame(4, 0)));
    EXPECT_FALSE(animation.Write("/nonexistent-directory/x.gif", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
