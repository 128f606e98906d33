// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Every file of the fuzzer's seed corpus goes through the fuzzer's own steps:
// load it as SPPAT_R0, then save, draw and restore frames of it on a canvas.

#include "BitmapFileTestSupport.h"
#include "sprite/BitmapFileExercise.h"
#include "support/CorpusFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The corpus beside the sources (the build names it).
std::filesystem::path CorpusDirectory()
{
    const std::filesystem::path corpus = RUVELIN_BITMAP_CORPUS;
    std::error_code error;
    return std::filesystem::is_directory(corpus, error) ? corpus : std::filesystem::path();
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BitmapFileCorpus, EveryFileLoadsOrIsRefusedAndDrawsCleanly)
{
    const std::filesystem::path corpus = CorpusDirectory();
    ASSERT_FALSE(corpus.empty()) << "no corpus at " << RUVELIN_BITMAP_CORPUS;
    const std::vector<std::filesystem::path> files = testsupport::CorpusFiles(corpus);
    ASSERT_FALSE(files.empty());

    testsupport::PrivateDirectory directory;
    ASSERT_TRUE(directory.Ready());
    for (const auto& file : files) {
        const std::vector<std::uint8_t> bytes = ReadAll(file);
        EXPECT_TRUE(testsupport::LoadAndDrawSheet(bytes.data(), bytes.size())) << file.filename().string();
    }
}

} // namespace
