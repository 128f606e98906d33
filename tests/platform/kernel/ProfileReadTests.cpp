// Reading profile files: defaults, number parsing, case and blanks.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    UINT Int(const char* section, const char* key, int defaultValue = 10)
    {
        return GetPrivateProfileIntA(section, key, defaultValue, path_.c_str());
    }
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
    const Case cases[] = {
        {"seven", 7u},   {"blanks", 42u}, {"trailing", 12u}, {"negative", static_cast<UINT>(-5)},
        {"letters", 0u}, {"plus", 3u},    {"hex", 26u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Int("Numbers", c.key), c.expected) << c.key;
}

TEST_F(ProfileReadTest, EmptyValueGivesTheDefault) { EXPECT_EQ(Int("Numbers", "empty"), 10u); }

TEST_F(ProfileReadTest, SectionAndKeyMatchWithoutRegardToCase)
{
    EXPECT_EQ(Int("Screen Saver.Ruvelin", "EVENT_FREQ"), 23u);
    EXPECT_EQ(Int("SCREEN SAVER.RUVELIN", "event_freq"), 23u);
    EXPECT_EQ(Int("screen saver.ruvelin", "Event_Freq"), 23u);
}

TEST_F(ProfileReadTest, StringsAreTrimmed)
{
    EXPECT_EQ(String("Numbers", "spaced key"), "spaced value");
    EXPECT_EQ(String("Numbers", "blanks"), "42");
}

TEST_F(ProfileReadTest, QuotesAroundAValueAreDropped) { EXPECT_EQ(String("Numbers", "quoted"), "in quotes"); }

TEST_F(ProfileReadTest, MissingStringGivesTheDefault)
{
    EXPECT_EQ(String("Numbers", "eight"), "none");
    EXPECT_EQ(String("Nowhere", "seven"), "none");
    EXPECT_EQ(String("Numbers", "eight", "  padded  "), "  padded");
}

TEST_F(ProfileReadTest, StringIsCutToTheBuffer)
{
    char buffer[4];
    EXPECT_EQ(GetPrivateProfileStringA("Numbers", "spaced key", "", buffer, sizeof buffer, path_.c_str()), 3u);
    EXPECT_STREQ(buffer, "spa");
}

TEST(ProfileBareNameTest, BareNameIsReadFromTheProfileDirectory)
{
    testsupport::ScratchProfile location;
    std::filesystem::create_directories(location.Directory());
    const std::string file = location.File("RUVELINTEST.INI");
    testsupport::WriteBytes(file, "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=33\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, "RUVELINTEST.INI"), 33u);
    std::filesystem::remove(file);
}

} // namespace
