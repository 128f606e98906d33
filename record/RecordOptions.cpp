// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "RecordOptions.h"

#include "saver/StarCountSetting.h"

#include <charconv>
#include <cstring>
#include <getopt.h>
#include <string_view>
#include <vector>

namespace record {

namespace {

// GIF sizes are 16-bit; the upper bound also keeps width x height x 4 in range.
constexpr long MaxSide = 16384;
constexpr long MaxTicks = 100000;

// A whole decimal number in [low, high], nothing else in the text: no sign,
// no blanks, no prefix.
bool ReadNumber(std::string_view text, long long low, long long high, long long& value)
{
    unsigned long long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, number, 10);
    if (text.empty() || problem != std::errc() || stop != end || number < static_cast<unsigned long long>(low) ||
        number > static_cast<unsigned long long>(high))
        return false;
    value = static_cast<long long>(number);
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

enum Code { Size = 1, Stars, Seed, Ticks, Zoom, Output, Help, Version };

const option LongOptions[] = {
    {"size", required_argument, nullptr, Size},
    {"stars", required_argument, nullptr, Stars},
    {"seed", required_argument, nullptr, Seed},
    {"ticks", required_argument, nullptr, Ticks},
    {"zoom", required_argument, nullptr, Zoom},
    {"output", required_argument, nullptr, Output},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// Whether the word names the long option in full: getopt would also take a
// unique beginning such as "--si", which the recorder refuses.
bool NamesInFull(const char* word, const char* name)
{
    const char* given = word + 2;
    const std::size_t length = std::strcspn(given, "=");
    return std::strlen(name) == length && std::strncmp(given, name, length) == 0;
}

} // namespace

bool ParseRecordOptions(int argc, const char* const* argv, RecordOptions& options, std::string& error)
{
    // getopt_long takes a writable array; "+" keeps it from reordering one.
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i)
        words.push_back(const_cast<char*>(argv[i]));
    words.push_back(nullptr);
    opterr = 0;
    optind = 0; // starts getopt afresh, as every call reads a new command line
    // The first word not yet read as an option or its value.
    int next = 1;
    for (;; next = optind) {
        const int first = optind ? optind : 1;
        int index = -1;
        const int code = getopt_long(argc, words.data(), "+:h", LongOptions, &index);
        if (code == -1)
            break;
        // The word the option came from; a value in the next word moved optind on.
        const char* word = first < argc ? argv[first] : "";
        const std::string shown = std::string(word, std::strcspn(word, "="));
        if (code == '?' || (code == 'h' && std::strcmp(word, "-h") != 0) ||
            (index >= 0 && !NamesInFull(word, LongOptions[index].name))) {
            error = "unknown option '" + std::string(word) + "'";
            return false;
        }
        if (code == ':') {
            error = shown + " needs a value";
            return false;
        }
        const std::string_view value = optarg ? optarg : "";
        long long number = 0;
        switch (code) {
        case 'h':
        case Help:
            options.help = true;
            break;
        case Version:
            options.version = true;
            break;
        case Size:
            if (!ReadSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT, each 1 to " + std::to_string(MaxSide) + ", not '" +
                        std::string(value) + "'";
                return false;
            }
            break;
        case Stars:
            if (!ReadNumber(value, MinimumStarCount, MaximumStarCount, number)) {
                error = "--stars wants a number from " + std::to_string(MinimumStarCount) + " to " +
                        std::to_string(MaximumStarCount) + ", not '" + std::string(value) + "'";
                return false;
            }
            options.stars = static_cast<int>(number);
            break;
        case Seed:
            if (!ReadNumber(value, 0, 4294967295LL, number)) {
                error = "--seed wants a number from 0 to 4294967295, not '" + std::string(value) + "'";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(number);
            break;
        case Ticks:
            if (!ReadNumber(value, 1, MaxTicks, number)) {
                error = "--ticks wants a number from 1 to " + std::to_string(MaxTicks) + ", not '" +
                        std::string(value) + "'";
                return false;
            }
            options.ticks = static_cast<int>(number);
            break;
        case Zoom:
            // The recorder has no screen of its own, so automatic is 1.
            if (value == "auto")
                number = 0;
            else if (!ReadNumber(value, 0, 8, number)) {
                error = "--zoom wants a number from 1 to 8, 0 or auto, not '" + std::string(value) + "'";
                return false;
            }
            options.zoom = number > 0 ? static_cast<int>(number) : 1;
            break;
        case Output:
            if (value.empty()) {
                error = "--output wants a file name";
                return false;
            }
            options.output = std::string(value);
            break;
        default:
            break;
        }
    }
    // A word that is no option, "--" included: the recorder takes none.
    if (next < argc) {
        error = "unknown option '" + std::string(argv[next]) + "'";
        return false;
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
