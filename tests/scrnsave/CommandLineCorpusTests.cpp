// Every file of the command-line fuzzer's seed corpus goes through the
// fuzzer's own checks.

#include "scrnsave/CommandLineExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

TEST(CommandLineCorpus, EveryFileReadsAsAWholeOutcome)
{
    const std::filesystem::path corpus = RUVELIN_COMMAND_LINE_CORPUS;
    std::error_code error;
    ASSERT_TRUE(std::filesystem::is_directory(corpus, error)) << corpus.string();
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(commandlineexercise::ExerciseCommandLine(input), "") << file.filename().string();
    }
}

} // namespace
