// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The files of a fuzzer's seed corpus, for the tests that replay it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {

// The regular files in `corpus`, in name order; empty when it is no directory.
inline std::vector<std::filesystem::path> CorpusFiles(const std::filesystem::path& corpus)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(corpus, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace testsupport
