// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// libFuzzer target: any bytes as the program's command line, both as a
// Windows command line and, split at NUL bytes, as the Linux program's argv
// with XScreenSaver's options; every reading checked for a whole outcome.

#include "scrnsave/CommandLineExercise.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string fault = testsupport::ExerciseCommandLine(input);
    if (!fault.empty()) {
        std::fprintf(stderr, "command-line check failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
