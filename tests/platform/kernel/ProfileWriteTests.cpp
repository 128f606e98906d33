// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Writing profile files: new files, sections and keys, and every other byte
// of the file kept as it was.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

class ProfileWriteTest : public ::testing::Test {
protected:
    // Writes `before` to a fresh file, sets `section`/`key` to `value` and
    // returns what the file holds afterwards.
    std::string Edit(const std::string& before, const char* section, const char* key, const char* value)
    {
        std::string path = directory_.File("edit" + std::to_string(++count_) + ".ini");
        testsupport::WriteBytes(path, before);
        result_ = WritePrivateProfileStringA(section, key, value, path.c_str());
        return testsupport::ReadBytes(path);
    }

    testsupport::TemporaryDirectory directory_;
    BOOL result_ = FALSE;
    int count_ = 0;
};

TEST_F(ProfileWriteTest, NewFileHasTheSectionAndKey)
{
    std::string path = directory_.File("new.ini");
    EXPECT_NE(WritePrivateProfileStringA("Screen Saver.Ruvelin", "EVENT_FREQ", "7", path.c_str()), FALSE);
    EXPECT_EQ(testsupport::ReadBytes(path), "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=7\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, path.c_str()), 7u);
}

TEST_F(ProfileWriteTest, ValueIsReplacedInPlace)
{
    EXPECT_EQ(Edit("[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n", "A", "x", "9"), "[A]\r\nx=9\r\ny=2\r\n[B]\r\nx=3\r\n");
    EXPECT_NE(result_, FALSE);
}

TEST_F(ProfileWriteTest, ValueIsReplacedInSectionFoundWithoutRegardToCase)
{
    EXPECT_EQ(
        Edit("[A]\r\nx=1\r\n[Screen Saver.Ruvelin]\r\nEVENT_FREQ=10\r\n", "SCREEN SAVER.RUVELIN", "event_freq", "64"),
        "[A]\r\nx=1\r\n[Screen Saver.Ruvelin]\r\nEVENT_FREQ=64\r\n");
}

TEST_F(ProfileWriteTest, NewKeyGoesAtTheEndOfItsSection)
{
    EXPECT_EQ(Edit("[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "A", "z", "5"), "[A]\r\nx=1\r\nz=5\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileWriteTest, NewSectionGoesAtTheEnd)
{
    EXPECT_EQ(Edit("[A]\r\nx=1\r\n", "B", "y", "2"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileWriteTest, CommentsAreKept)
{
    EXPECT_EQ(Edit("; top\r\n[A]\r\n; about x\r\nx=1\r\n", "A", "x", "2"), "; top\r\n[A]\r\n; about x\r\nx=2\r\n");
}

TEST_F(ProfileWriteTest, WriteIntoMissingDirectoryFails)
{
    std::string path = (directory_.Path() / "absent" / "x.ini").string();
    EXPECT_EQ(WritePrivateProfileStringA("A", "x", "1", path.c_str()), FALSE);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ProfileWriteTest, NoTemporaryFileIsLeftBehind)
{
    Edit("[A]\r\nx=1\r\n", "A", "x", "2");
    Edit("[A]\r\nx=1\r\n", "B", "x", "2");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2);
}

// Windows rewrites the whole file on every write, with its own line endings
// and without blank lines; our layer promises more, so that a file edited by
// hand keeps its layout.
class ProfileWriteKeepsLayoutTest : public ProfileWriteTest {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "Windows rewrites profile files in its own layout";
#endif
    }
};

TEST_F(ProfileWriteKeepsLayoutTest, BlankLinesBetweenSectionsAreKept)
{
    EXPECT_EQ(Edit("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "z", "5"), "[A]\r\nx=1\r\nz=5\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileWriteKeepsLayoutTest, LineFeedEndingsAreKept)
{
    EXPECT_EQ(Edit("[A]\nx=1\n[B]\ny=2\n", "A", "x", "3"), "[A]\nx=3\n[B]\ny=2\n");
    EXPECT_EQ(Edit("[A]\nx=1\n[B]\ny=2\n", "A", "z", "4"), "[A]\nx=1\nz=4\n[B]\ny=2\n");
    EXPECT_EQ(Edit("[A]\nx=1\n", "B", "y", "2"), "[A]\nx=1\n[B]\ny=2\n");
}

TEST_F(ProfileWriteKeepsLayoutTest, MissingFinalNewlineIsKept)
{
    EXPECT_EQ(Edit("[A]\r\nx=1\r\n[B]\r\ny=2", "A", "x", "3"), "[A]\r\nx=3\r\n[B]\r\ny=2");
    EXPECT_EQ(Edit("[A]\r\nx=1", "A", "z", "3"), "[A]\r\nx=1\r\nz=3");
}

TEST_F(ProfileWriteKeepsLayoutTest, BlanksAroundKeyAndValueAreKept)
{
    EXPECT_EQ(Edit("[A]\r\n x = 1 \r\n", "A", "x", "2"), "[A]\r\n x = 2 \r\n");
}

TEST(ProfileBareNameWriteTest, BareNameIsWrittenToTheProfileDirectory)
{
    testsupport::ScratchProfile location;
    const std::string file = location.File("RUVELINTEST.INI");
    std::filesystem::remove(file);
    EXPECT_NE(WritePrivateProfileStringA("Screen Saver.Ruvelin", "EVENT_FREQ", "12", "RUVELINTEST.INI"), FALSE);
    EXPECT_EQ(testsupport::ReadBytes(file), "[Screen Saver.Ruvelin]\r\nEVENT_FREQ=12\r\n");
    std::filesystem::remove(file);
}

#ifndef _WIN32
// A write through a symbolic link edits the file at its end, in that file's
// folder, and the link stays a link.
struct LinkCase {
    const char* name;
    const char* file;   // the file, inside the scratch folder
    const char* target; // what the link "link.ini" holds; "@" stands for the scratch folder
    const char* middle; // when set, "link.ini" names this link, which holds `target`
};

const LinkCase LinkCases[] = {
    {"Beside", "real.ini", "real.ini", nullptr},
    {"IntoASubfolder", "sub/real.ini", "sub/real.ini", nullptr},
    {"Absolute", "sub/real.ini", "@/sub/real.ini", nullptr},
    {"ThroughUpAndDown", "sub/real.ini", "sub/../sub/./real.ini", nullptr},
    {"ThroughASecondLink", "sub/real.ini", "sub/real.ini", "middle.ini"},
};

class ProfileWriteThroughLink : public ::testing::TestWithParam<LinkCase> {
protected:
    testsupport::TemporaryDirectory directory_;
};

TEST_P(ProfileWriteThroughLink, EditsTheLinkedFileAndKeepsTheLink)
{
    const LinkCase& c = GetParam();
    const std::filesystem::path root = directory_.Path();
    std::filesystem::create_directory(root / "sub");
    const std::filesystem::path file = root / c.file;
    testsupport::WriteBytes(file, "[A]\r\nx=1\r\n");
    std::string target = c.target;
    if (target[0] == '@')
        target = root.string() + target.substr(1);
    const std::filesystem::path link = root / "link.ini";
    if (c.middle) {
        ASSERT_EQ(::symlink(target.c_str(), (root / c.middle).c_str()), 0);
        ASSERT_EQ(::symlink(c.middle, link.c_str()), 0);
    } else {
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    }

    EXPECT_NE(WritePrivateProfileStringA("A", "x", "2", link.c_str()), FALSE);
    EXPECT_EQ(testsupport::ReadBytes(file), "[A]\r\nx=2\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    if (c.middle) {
        EXPECT_TRUE(std::filesystem::is_symlink(root / c.middle));
    }
    EXPECT_EQ(GetPrivateProfileIntA("A", "x", 0, link.c_str()), 2u);
    // No temporary file is left in the file's folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        entries += entry.path().filename().string()[0] == '.';
    EXPECT_EQ(entries, 0);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileWriteThroughLink, ::testing::ValuesIn(LinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });
#endif

} // namespace
