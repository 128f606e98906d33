// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as a profile file such as the user's
// CONTROL.INI, read with small and normal buffers, then written to, each write
// checked for what it kept of the file.

#include "platform/kernel/ProfileExercise.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::string directory;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A private directory, which a write must leave holding only its file.
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvelin-profile-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    directory = pattern;
    // Gone again when the run ends, however many inputs it tried.
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(directory, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string fault = testsupport::ExerciseProfile(directory, input, testsupport::Checks::Layout);
    if (!fault.empty()) {
        std::fprintf(stderr, "profile check failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
