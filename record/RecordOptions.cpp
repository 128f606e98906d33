// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "RecordOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace record {

namespace {

// GIF sizes are 16-bit; the upper bound also keeps width x height x 4 in range.
constexpr long MaxSide = 16384;
constexpr long MaxTicks = 100000;

// A whole decimal number in [low, high], nothing else in the text.
bool ReadNumber(std::string_view text, long long low, long long high, long long& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(copy.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high)
        return false;
    value = number;
    return true;
}

bool ReadSize(std::string_view text, int& width, int& height)
{
    const std::size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    if (x == std::string_view::npos || !ReadNumber(text.substr(0, x), 1, MaxSide, w) ||
        !ReadNumber(text.substr(x + 1), 1, MaxSide, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (argument == "--version") {
            options.version = true;
            continue;
        }
        std::string_view name = argument;
        std::string_view value;
        bool haveValue = false;
        if (const std::size_t equals = argument.find('='); argument.starts_with("--") && equals != argument.npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            haveValue = true;
        }
        if (name != "--size" && name != "--stars" && name != "--seed" && name != "--ticks" && name != "--output" &&
            name != "--zoom") {
            error = "unknown option '" + std::string(argument) + "'";
            return false;
        }
        if (!haveValue) {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }

        long long number = 0;
        if (name == "--size") {
            if (!ReadSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(MaxSide) + ", not '" +
                        std::string(value) + "'";
                return false;
            }
        } else if (name == "--stars") {
            if (!ReadNumber(value, 1, 64, number)) {
                error = "--stars wants a number from 1 to 64, not '" + std::string(value) + "'";
                return false;
            }
            options.stars = static_cast<int>(number);
        } else if (name == "--seed") {
            if (!ReadNumber(value, 0, 4294967295LL, number)) {
                error = "--seed wants a number from 0 to 4294967295, not '" + std::string(value) + "'";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
        } else if (name == "--ticks") {
            if (!ReadNumber(value, 1, MaxTicks, number)) {
                error = "--ticks wants a number from 1 to " + std::to_string(MaxTicks) + ", not '" +
                        std::string(value) + "'";
                return false;
            }
            options.ticks = static_cast<int>(number);
        } else if (name == "--zoom") {
            // The recorder has no screen of its own, so automatic is 1.
            if (value == "auto")
                number = 0;
            else if (!ReadNumber(value, 0, 8, number)) {
                error = "--zoom wants a number from 1 to 8, 0 or auto, not '" + std::string(value) + "'";
                return false;
            }
            options.zoom = number > 0 ? static_cast<int>(number) : 1;
        } else {
            if (value.empty()) {
                error = "--output wants a file name";
                return false;
            }
            options.output = std::string(value);
        }
    }
    return true;
}

std::string RecordUsage(const char* program)
{
    return std::string("usage: ") + program +
           " [--size WxH] [--stars N] [--seed N] [--ticks N] [--zoom N] [--output FILE]\n"
           "       " +
           program +
           " --help | --version\n"
           "Runs the star field without a display and writes what its window shows,\n"
           "one frame per 40 ms tick, as an animated GIF that loops for ever.\n"
           "  --size WxH     window size in pixels (default 640x480)\n"
           "  --stars N      number of stars, 1 to 64 (default 10)\n"
           "  --seed N       generator seed, 0 to 4294967295 (default: RUVELIN_SEED when\n"
           "                 set, else the current time)\n"
           "  --ticks N      number of ticks, one frame each (default 100)\n"
           "  --zoom N       every star pixel N x N window pixels, 1 to 8, the field\n"
           "                 running at the window size / N (default 1; 0 or auto: 1)\n"
           "  --output FILE  the GIF to write (default stars.gif)\n"
           "  --help         this text\n"
           "  --version      the program's version\n";
}

} // namespace record
