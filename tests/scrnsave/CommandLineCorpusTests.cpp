// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Every file of the command-line fuzzer's seed corpus goes through the
// fuzzer's own checks.

#include "scrnsave/CommandLineExercise.h"
#include "support/CorpusFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(CommandLineCorpus, EveryFileReadsAsAWholeOutcome)
{
    const std::filesystem::path corpus = RUVELIN_COMMAND_LINE_CORPUS;
    const std::vector<std::filesystem::path> files = testsupport::CorpusFiles(corpus);
    ASSERT_FALSE(files.empty()) << "no corpus files in " << corpus.string();
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(testsupport::ExerciseCommandLine(input), "") << file.filename().string();
    }
}

} // namespace
