// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// What the file step says about a sheet file it found but could not use: the
// reason, the path the search found, and the one line the Linux build writes
// to standard error when the sprite world loads its sheets.

#include "BitmapFileTestSupport.h"

#include "sprite/BitmapFile.h"
#include "sprite/DibSurface.h"
#include "sprite/SheetReport.h"
#include "sprite/SpriteWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using testsupport::BuildFile;
using testsupport::FileShape;
using testsupport::Header;

// Puts something named SPPAT_R0 in the current directory.
using Maker = std::function<void()>;

Maker Bitmap(void (*change)(FileShape&))
{
    return [change] {
        FileShape shape;
        change(shape);
        testsupport::WriteFile("SPPAT_R0", BuildFile(shape));
    };
}

struct ReasonCase {
    const char* name;
    Maker make;
    DibFileProblem problem;
    const char* why; // the middle of the line; null: no line
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << c.name; }

const ReasonCase ReasonCases[] = {
    {"Readable", Bitmap([](FileShape&) {}), DibFileProblem::None, nullptr},
    {"Depth24", Bitmap([](FileShape& s) {
         s.bitCount = 24;
         s.colours = 0;
     }),
     DibFileProblem::BitDepth, "24-bit bitmaps are not read"},
    {"Depth4", Bitmap([](FileShape& s) {
         s.bitCount = 4;
         s.colours = 16;
     }),
     DibFileProblem::BitDepth, "4-bit bitmaps are not read"},
    {"Rle8", Bitmap([](FileShape& s) { s.compression = BI_RLE8; }), DibFileProblem::Compressed,
     "compressed bitmaps are not read"},
    {"Text",
     [] {
         testsupport::WriteFile("SPPAT_R0", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'i', 't', 'm', 'a', 'p', '\n'});
     },
     DibFileProblem::TooShort, "too short for a bitmap file"},
    {"BMFewerThan54Bytes", Bitmap([](FileShape& s) { s.keep = 53; }), DibFileProblem::TooShort,
     "too short for a bitmap file"},
    {"OddHeaderSize", Bitmap([](FileShape& s) { s.header = Header::Odd; }), DibFileProblem::UnknownHeader,
     "not a bitmap file"},
    {"NegativeWidth", Bitmap([](FileShape& s) { s.width = -61; }), DibFileProblem::NoPixels,
     "the bitmap's width or height is not usable"},
    {"ClrUsed257", Bitmap([](FileShape& s) { s.clrUsed = 257; }), DibFileProblem::TooManyColours,
     "more than 256 colours"},
    {"RowsBeyondFile", Bitmap([](FileShape& s) {
         s.width = 30000;
         s.height = 30000;
     }),
     DibFileProblem::LargerThanFile, "the bitmap's pixels would not fit in the file"},
    // A header of 64 x 33554431 and then a hole: 2^31 - 1 bytes that cost
    // nothing on disk, so the file's size bounds nothing.
    {"SparseFileOfAHugeSheet",
     [] {
         FileShape shape;
         shape.width = 64;
         shape.height = 33554431;
         testsupport::WriteFile("SPPAT_R0", BuildFile(shape));
         std::filesystem::resize_file("SPPAT_R0", 0x7FFFFFFF);
     },
     DibFileProblem::LargerThanSheet, "the bitmap is larger than any sheet (64 x 2048 pixels)"},
    {"Directory", [] { std::filesystem::create_directory("SPPAT_R0"); }, DibFileProblem::CannotOpen,
     "a directory, not a regular file"},
#ifndef _WIN32
    // Opened neither for reading nor to wait for a writer.
    {"Fifo", [] { ASSERT_EQ(::mkfifo("SPPAT_R0", 0600), 0); }, DibFileProblem::CannotOpen,
     "a named pipe, not a regular file"},
#endif
};

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class SheetReport : public ::testing::TestWithParam<ReasonCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.Ready());
        builtIn = BuiltInDib("SPPAT_R0");
        ASSERT_NE(builtIn, nullptr);
    }
    testsupport::PrivateDirectory directory;
    const BYTE* builtIn = nullptr;
};

TEST_P(SheetReport, NamesTheFileAndWhyItGivesNoPicture)
{
    const ReasonCase& c = GetParam();
    c.make();
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    EXPECT_NE(sheet.block, builtIn) << "the resource was used although something of the name is there";
    EXPECT_EQ(sheet.IsEmpty(), c.why != nullptr);

    const DibFileOutcome& outcome = LastDibFileOutcome();
    EXPECT_TRUE(outcome.found);
    EXPECT_EQ(outcome.problem, c.problem);
    EXPECT_TRUE(EndsWith(outcome.path, "SPPAT_R0")) << outcome.path;
    const std::string message = SheetFileMessage(0, outcome);
    if (!c.why) {
        EXPECT_EQ(message, "");
        return;
    }
    EXPECT_EQ(message, std::string("ruvelin: ") + outcome.path + ": " + c.why + "; the tumbling stars stay hidden");
}

INSTANTIATE_TEST_SUITE_P(Files, SheetReport, ::testing::ValuesIn(ReasonCases),
                         [](const ::testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

TEST(SheetReportWithoutFile, NothingFoundSaysNothing)
{
    testsupport::PrivateDirectory directory;
    ASSERT_TRUE(directory.Ready());
    DibSurface sheet;
    sheet.Load("SPPAT_R0");
    EXPECT_FALSE(LastDibFileOutcome().found);
    EXPECT_EQ(SheetFileMessage(0, LastDibFileOutcome()), "");
}

// Each sheet names its stars.
TEST(SheetReportStars, EachSheetNamesItsStars)
{
    DibFileOutcome outcome;
    outcome.found = true;
    outcome.problem = DibFileProblem::BitDepth;
    outcome.bitCount = 24;
    std::snprintf(outcome.path, sizeof outcome.path, "./SPPAT_R1");
    EXPECT_EQ(SheetFileMessage(1, outcome),
              "ruvelin: ./SPPAT_R1: 24-bit bitmaps are not read; the spinning stars stay hidden");
    EXPECT_EQ(SheetFileMessage(2, outcome),
              "ruvelin: ./SPPAT_R1: 24-bit bitmaps are not read; the turning stars stay hidden");
}

// The sprite world hands one line per unusable sheet to the sink, and nothing
// for sheets that load or have no file; without a sink it says nothing.
TEST(SheetReportWorld, BuildingTheWorldWritesOneLinePerUnusableSheet)
{
    testsupport::PrivateDirectory directory;
    ASSERT_TRUE(directory.Ready());
    FileShape deep;
    deep.bitCount = 24;
    deep.colours = 0;
    testsupport::WriteFile("SPPAT_R1", BuildFile(deep));
    FileShape good;
    good.width = 64;
    good.height = 64;
    testsupport::WriteFile("SPPAT_R2", BuildFile(good));

    static std::string written;
    written.clear();
    const auto collect = [](const char* line) { written += std::string(line) + "\n"; };
    for (const bool withSink : {false, true}) {
        SheetReportSink = withSink ? +collect : nullptr;
        SpriteWorld world;
        world.Create(1, 48, 3, 64, 64);
        EXPECT_TRUE(world.sheets[1].IsEmpty());
        EXPECT_FALSE(world.sheets[2].IsEmpty());
    }
    SheetReportSink = nullptr;
    const std::string path = (std::filesystem::current_path() / "SPPAT_R1").string();
    EXPECT_EQ(written, "ruvelin: " + path + ": 24-bit bitmaps are not read; the spinning stars stay hidden\n");
}

} // namespace
