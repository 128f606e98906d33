// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Every file of the profile fuzzer's seed corpus goes through the fuzzer's own
// steps: read keys from it, then write to it and check what each write kept.

#include "ProfileExercise.h"
#include "support/CorpusFiles.h"
#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

TEST(ProfileCorpus, EveryFileReadsAndTakesWrites)
{
    const std::filesystem::path corpus = RUVELIN_PROFILE_CORPUS;
    const std::vector<std::filesystem::path> files = testsupport::CorpusFiles(corpus);
    ASSERT_FALSE(files.empty()) << "no corpus files in " << corpus.string();

#ifdef _WIN32
    // Windows rewrites the file in its own layout: only reads and read-back count.
    const auto checks = testsupport::Checks::ReadBack;
#else
    const auto checks = testsupport::Checks::Layout;
#endif
    for (const auto& file : files) {
        testsupport::TemporaryDirectory directory;
        ASSERT_FALSE(directory.Path().empty());
        const std::string input = testsupport::ReadBytes(file.string());
        EXPECT_EQ(testsupport::ExerciseProfile(directory.Path().string(), input, checks), "")
            << file.filename().string();
    }
}

} // namespace
