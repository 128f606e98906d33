// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Reading profile files: defaults, number parsing, case and blanks.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include "platform/kernel/Profile.h"
#endif

namespace {

// Puts a small sample file into a fresh temporary directory before each fixture test and reads it
// back through the Win32 profile calls, so the expected values further down come from this text.
// The calls are given a full path, except in the bare-name test, where the layer has to find the
// folder itself. Outside Windows a parameterised suite then builds files around the size limit,
// reads, writes and reads them again, and collects the layer's complaints in one shared string
// through a sink that is set and cleared around each case.
const char* const SampleProfile = "; settings for the tests\r\n"
                                  "[Numbers]\r\n"
                                  "seven=7\r\n"
                                  "blanks=   42\r\n"
                                  "trailing=12abc\r\n"
                                  "negative=-5\r\n"
                                  "letters=abc\r\n"
                                  "empty=\r\n"
                                  "plus=+3\r\n"
                                  "hex=0x1A\r\n"
                                  "quoted=\"in quotes\"\r\n"
                                  "  spaced key  =  spaced value  \r\n"
                                  "\r\n"
                                  "[Screen Saver.Ruvelin]\r\n"
                                  "EVENT_FREQ=23\r\n";

class ProfileReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = directory_.File("read.ini");
        testsupport::WriteBytes(path_, SampleProfile);
    }
    // No number in the sample is 10, so a result of 10 can only be the default coming back.
    UINT Int(const char* section, const char* key, int defaultValue = 10)
    {
        return GetPrivateProfileIntA(section, key, defaultValue, path_.c_str());
    }
    // The result must fit in 63 characters plus the terminator, or it comes back cut.
    std::string String(const char* section, const char* key, const char* defaultValue = "none")
    {
        char buffer[64];
        GetPrivateProfileStringA(section, key, defaultValue, buffer, sizeof buffer, path_.c_str());
        return buffer;
    }

    testsupport::TemporaryDirectory directory_;
    std::string path_;
};

TEST_F(ProfileReadTest, MissingFileGivesTheDefault)
{
    // SetUp creates only read.ini, so this path names a file that does not exist in a folder that
    // does.
    std::string missing = directory_.File("missing.ini");
    EXPECT_EQ(GetPrivateProfileIntA("Numbers", "seven", 10, missing.c_str()), 10u);
}

TEST_F(ProfileReadTest, MissingSectionGivesTheDefault) { EXPECT_EQ(Int("Nowhere", "seven"), 10u); }

TEST_F(ProfileReadTest, MissingKeyGivesTheDefault) { EXPECT_EQ(Int("Numbers", "eight"), 10u); }

TEST_F(ProfileReadTest, IntegerValues)
{
    struct Case {
        const char* key;
        UINT expected;
    };
    // Parsing stops at the first character that is no digit, so "12abc" gives 12, and "abc" gives
    // 0 rather than the default because the key exists. 0x1A is 1 * 16 + 10 = 26. The -5 comes
    // back as an unsigned value, 4294967291.
    const Case cases[] = {
        {"seven", 7u},   {"blanks", 42u}, {"trailing", 12u}, {"negative", static_cast<UINT>(-5)},
        {"letters", 0u}, {"plus", 3u},    {"hex", 26u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int("Numbers", c.key), c.expected) << c.key;
}

// An empty value counts as missing here, unlike "letters", which has text and gives 0.
TEST_F(ProfileReadTest, EmptyValueGivesTheDefault) { EXPECT_EQ(Int("Numbers", "empty"), 10u); }

TEST_F(ProfileReadTest, SectionAndKeyMatchWithoutRegardToCase)
{
    EXPECT_EQ(Int("Screen Saver.Ruvelin", "EVENT_FREQ"), 23u);
    EXPECT_EQ(Int("SCREEN SAVER.RUVELIN", "event_freq"), 23u);
    EXPECT_EQ(Int("screen saver.ruvelin", "Event_Freq"), 23u);
}

TEST_F(ProfileReadTest, StringsAreTrimmed)
{
    // Blanks around the key are dropped too, or this name would not match; the blank inside the
    // key and the value stays.
    EXPECT_EQ(String("Numbers", "spaced key"), "spaced value");
    EXPECT_EQ(String("Numbers", "blanks"), "42");
}

TEST_F(ProfileReadTest, QuotesAroundAValueAreDropped) { EXPECT_EQ(String("Numbers", "quoted"), "in quotes"); }

TEST_F(ProfileReadTest, MissingStringGivesTheDefault)
{
    EXPECT_EQ(String("Numbers", "eight"), "none");
    EXPECT_EQ(String("Nowhere", "seven"), "none");
    // The default loses its trailing blanks but keeps its leading ones.
    EXPECT_EQ(String("Numbers", "eight", "  padded  "), "  padded");
}

TEST_F(ProfileReadTest, StringIsCutToTheBuffer)
{
    char buffer[4];
    // Four bytes hold three characters and the terminator; the count returned leaves the
    // terminator out.
    EXPECT_EQ(GetPrivateProfileStringA("Numbers", "spaced key", "", buffer, sizeof buffer, path_.c_str()), 3u);
    EXPECT_STREQ(buffer, "spa");
}

TEST(ProfileBareNameTest, BareNameIsReadFromTheProfileDirectory)
{
    testsupport::ScratchProfile location;
    std::filesystem::create_directories(location.Directory());
    const std::string file = location.File("RUVELINTEST.INI");
    testsupport::WriteBytes(file, "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=33\r\n");
    // The name has no folder, so getting 33 instead of the default 10 shows that the file written
    // above was found.
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, "RUVELINTEST.INI"), 33u);
    std::filesystem::remove(file);
}

#ifndef _WIN32
// Profiles by size: up to the limit a file of nothing but line breaks before
// its section is read; past it, or a sparse gigabyte, it reads as absent,
// says so once, and a write leaves it as it was.
struct SizeCase {
    const char* name;
    std::uintmax_t lineBreaks; // line breaks before the section
    bool sparse;               // the line breaks are a hole of that size instead
    // Whether the file is within the limit; the write is expected to succeed in just the same
    // cases.
    bool read;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

const std::string Section = "[Screen Saver.Ruvelin]\nEVENT_FREQ=5\n";
const std::uintmax_t Limit = static_cast<std::uintmax_t>(platform::MaxProfileBytes);

// Section and Limit must stay above this table, since they are initialised in order of
// declaration. Section is 36 bytes, so Limit - 36 line breaks make a file of exactly Limit bytes,
// and one more goes over.
const SizeCase SizeCases[] = {
    {"LineBreaksUpToTheLimit", Limit - Section.size(), false, true},
    {"OneByteOverTheLimit", Limit - Section.size() + 1, false, false},
    {"SparseGigabyteThenTheSection", std::uintmax_t{1} << 30, true, false},
};

// At namespace scope because the sink's lambda captures nothing.
std::string reported;

class ProfileSize : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override
    {
        reported.clear();
        platform::ProfileReportSink = [](const char* path, const char* reason) {
            reported += std::string(path) + ": " + reason + "\n";
        };
    }
    void TearDown() override { platform::ProfileReportSink = nullptr; }
    testsupport::TemporaryDirectory directory_;
};

TEST_P(ProfileSize, ReadUpToTheLimitAndLeftAloneBeyondIt)
{
    const SizeCase& c = GetParam();
    const std::string path = directory_.File("CONTROL.INI");
    if (c.sparse) {
        testsupport::WriteBytes(path, "");
        // Growing the file this way fills it with zero bytes, which need no disk space where the
        // file system supports holes; the section is then appended after them.
        std::filesystem::resize_file(path, c.lineBreaks);
        std::ofstream(path, std::ios::binary | std::ios::app) << Section;
    } else {
        testsupport::WriteBytes(path, std::string(c.lineBreaks, '\n') + Section);
    }
    const std::uintmax_t size = std::filesystem::file_size(path);
    const UINT expected = c.read ? 5u : 10u;
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, path.c_str()), expected);
    const std::string tooLarge = path + ": larger than 16 MiB, more than a profile may hold\n";
    // Comparing the whole text catches a repeated report as well as a missing one.
    EXPECT_EQ(reported, c.read ? "" : tooLarge);

    EXPECT_EQ(WritePrivateProfileStringA("Screen Saver.Ruvelin", "EVENT_FREQ", "6", path.c_str()), c.read);
    // Holds for a successful write too, because "6" replaces the equally long "5".
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, path.c_str()), c.read ? 6u : 10u);
    if (!c.read) {
        EXPECT_EQ(platform::LastProfileProblem().reason, "larger than 16 MiB, more than a profile may hold");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProfileSize, ::testing::ValuesIn(SizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });
#endif

} // namespace
