// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as the sheet file SPPAT_R0, loaded and drawn.

#include "sprite/BitmapFileExercise.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A private current directory, where the file search finds SPPAT_R0.
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvelin-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0)
        std::abort();
    // Gone again when the run ends, with whatever the inputs left in it.
    static std::string directory;
    directory = pattern;
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(directory, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A restore that does not give back the canvas is as much a fault as a crash.
    if (!testsupport::LoadAndDrawSheet(data, size))
        std::abort();
    return 0;
}
