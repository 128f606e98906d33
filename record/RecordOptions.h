// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The recorder's command line.
#pragma once

#include "saver/StarCountSetting.h"

#include <cstdint>
#include <optional>
#include <string>

namespace record {

struct RecordOptions {
    int width = 640;
    int height = 480;
    int stars = UnstoredStarCount;     // what the saver uses when nothing is stored
    std::optional<std::uint32_t> seed; // none: the saver seeds from the calendar time
    int ticks = 100;
    int zoom = 1; // window pixels across one pixel of the star field
    std::string output = "stars.gif";
    bool help = false;
    bool version = false;
};

// Reads "--size WxH", "--stars N", "--seed N", "--ticks N", "--zoom N", "--output FILE",
// "--help" and "--version" (each value also as "--name=value"). False, with a
// reason in `error`, for anything unknown, missing or out of range.
bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error);

// The text that --help prints.
std::string RecordUsage(const char* program);

} // namespace record
