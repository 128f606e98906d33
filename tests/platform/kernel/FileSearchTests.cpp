// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// OpenFile's search and the _l calls' positions and counts.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A file of 100 bytes, 0 to 99, in a scratch directory that is the current
// directory for the test's life.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes;
        // Byte i holds the value i, so a byte read back names the offset it came from.
        // PositionsAndCounts rests on this.
        for (int i = 0; i < 100; ++i)
            bytes.push_back(static_cast<char>(i));
        testsupport::WriteBytes(directory_.File("ruvelin-file-test.bin"), bytes);
        std::filesystem::create_directory(directory_.Path() / "ruvelin-directory");
        // The current directory belongs to the whole process, so the old one is saved before the
        // change. TearDown restores it before the member directory_ is destroyed.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    HFILE Open(const std::string& name)
    {
        // Cleared on each call, so the path a test sees in it was put there by the latest
        // OpenFile.
        std::memset(&openBuffer_, 0, sizeof openBuffer_);
        return OpenFile(name.c_str(), &openBuffer_, OF_READ);
    }

    testsupport::TemporaryDirectory directory_;
    std::filesystem::path previous_;
    OFSTRUCT openBuffer_;
};

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(FileTest, BareNameIsFoundInTheCurrentDirectory)
{
    HFILE file = Open("ruvelin-file-test.bin");
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_TRUE(EndsWith(openBuffer_.szPathName, "ruvelin-file-test.bin")) << openBuffer_.szPathName;
    _lclose(file);
}

TEST_F(FileTest, NameWithAPathIsOpenedAsGiven)
{
    HFILE file = Open(directory_.File("ruvelin-file-test.bin"));
    EXPECT_NE(file, HFILE_ERROR);
    if (file != HFILE_ERROR)
        _lclose(file);
}

TEST_F(FileTest, BareNameIsFoundInTheProgramsDirectory)
{
    char program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
    // Put beside the test executable and not in the scratch directory, so the search must go
    // beyond the current directory to find it.
    std::filesystem::path beside = std::filesystem::path(program).parent_path() / "ruvelin-beside-program.bin";
    testsupport::WriteBytes(beside.string(), "beside");
    HFILE file = Open("ruvelin-beside-program.bin");
    EXPECT_NE(file, HFILE_ERROR);
    if (file != HFILE_ERROR)
        _lclose(file);
    // This file lies outside the scratch directory. The check on the handle is an EXPECT, so a
    // failed open still reaches this removal.
    std::filesystem::remove(beside);
}

TEST_F(FileTest, MissingNameGivesError)
{
    EXPECT_EQ(Open("ruvelin-no-such-file"), HFILE_ERROR);
    EXPECT_EQ(Open(directory_.File("ruvelin-no-such-file")), HFILE_ERROR);
}

TEST_F(FileTest, DirectoryGivesError)
{
    EXPECT_EQ(Open("ruvelin-directory"), HFILE_ERROR);
    EXPECT_EQ(Open(directory_.File("ruvelin-directory")), HFILE_ERROR);
}

TEST_F(FileTest, PositionsAndCounts)
{
    HFILE file = Open("ruvelin-file-test.bin");
    ASSERT_NE(file, HFILE_ERROR);
    unsigned char buffer[32];
    // Origin 1 counts from the current position, so a move by 0 only reports it; origin 0 counts
    // from the start and 2 from the end.
    EXPECT_EQ(_llseek(file, 0, 1), 0);
    EXPECT_EQ(_lread(file, buffer, 14), 14u);
    EXPECT_EQ(buffer[13], 13);
    EXPECT_EQ(_llseek(file, 0, 1), 14);
    // 14 - 4 = 10, so the next read must begin with the byte of value 10.
    EXPECT_EQ(_llseek(file, -4, 1), 10);
    EXPECT_EQ(_hread(file, buffer, 4), 4);
    EXPECT_EQ(buffer[0], 10);
    EXPECT_EQ(_llseek(file, 90, 0), 90);
    // From 90 only bytes 90 to 99 are left: a request for 20 gives 10, and the next one gives 0,
    // which means end of file and not an error.
    EXPECT_EQ(_lread(file, buffer, 20), 10u);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(_lread(file, buffer, 20), 0u);
    EXPECT_EQ(_llseek(file, 0, 2), 100);
    EXPECT_EQ(_llseek(file, -5, 2), 95);
    EXPECT_EQ(_hread(file, buffer, 32), 5);
    EXPECT_EQ(buffer[4], 99);
    EXPECT_EQ(_lclose(file), 0);
}

} // namespace
