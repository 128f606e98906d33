// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// A day of the star field fast-forwarded: 2,160,000 ticks (24 hours at one tick
// every 40 ms) of StepStars, one after the other without the timer, in a saver
// window on SDL's dummy driver. Every N ticks (and after the first minute's
// worth, 1,500 ticks) two things are checked and a row is printed:
//  - the canvas: after a render pass has put back what the stars covered, every
//    canvas pixel is the background index again, as before the first tick;
//  - the process's resident set (VmRSS): after the first minute's worth it
//    stays within a tolerance of what it was then.
// Exits 1 when either check fails, 2 when the saver cannot be set up.
//
//   ruvelin_soak [--ticks N] [--every N] [--size WxH] [--stars N] [--tolerance KB]
#include "bench/SaverScene.h"
#include "saver/StarCount.h"
#include "saver/StarCountSetting.h"
#include "saver/StarField.h"
#include "sprite/SpriteWorld.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <getopt.h>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t TicksPerMinute = 60'000 / 40;

struct Options {
    std::int64_t ticks = 24 * 60 * TicksPerMinute;
    std::int64_t every = 10'000;
    int width = 1920;
    int height = 1080;
    int stars = MaximumStarCount;
    long toleranceKb = 256;
};

// A whole decimal number above 0 that fits `value`, nothing else in the text.
template <typename Number> bool ParseCount(std::string_view text, Number& value)
{
    Number parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, parsed, 10);
    if (problem != std::errc() || stop != end || parsed <= 0)
        return false;
    value = parsed;
    return true;
}

bool ParseSize(std::string_view text, int& width, int& height)
{
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseCount(text.substr(0, x), width) &&
           ParseCount(text.substr(x + 1), height);
}

enum Code { Ticks = 1, Every, Size, Stars, Tolerance };

// Every option takes a value, in the next word or after '='; only whole
// option names are taken.
bool ParseOptions(int argc, char** argv, Options& options)
{
    static const option longOptions[] = {
        {"ticks", required_argument, nullptr, Ticks},         {"every", required_argument, nullptr, Every},
        {"size", required_argument, nullptr, Size},           {"stars", required_argument, nullptr, Stars},
        {"tolerance", required_argument, nullptr, Tolerance}, {nullptr, 0, nullptr, 0},
    };
    opterr = 0;
    for (;;) {
        const int word = optind;
        int index = -1;
        const int code = getopt_long(argc, argv, "+", longOptions, &index);
        if (code == -1)
            return optind == argc && (word == argc || std::strcmp(argv[word], "--") != 0);
        if (index < 0 || std::strcspn(argv[word] + 2, "=") != std::strlen(longOptions[index].name))
            return false;
        const std::string_view value = optarg;
        int stars = 0;
        bool ok = false;
        switch (code) {
        case Ticks:
            ok = ParseCount(value, options.ticks);
            break;
        case Every:
            ok = ParseCount(value, options.every);
            break;
        case Size:
            ok = ParseSize(value, options.width, options.height);
            break;
        case Stars:
            ok = ParseCount(value, stars) && IsStarCountInRange(stars);
            if (ok)
                options.stars = stars;
            break;
        case Tolerance:
            ok = ParseCount(value, options.toleranceKb);
            break;
        default:
            break;
        }
        if (!ok)
            return false;
    }
}

// The process's resident set in kB, from /proc/self/status; -1 when unknown.
long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The number of canvas pixels that are not `background`.
std::int64_t StrayPixels(const DibSurface& canvas, BYTE background)
{
    std::int64_t stray = 0;
    for (std::int32_t y = 0; y < canvas.height; ++y) {
        const BYTE* row = canvas.PixelAt(0, y);
        stray += canvas.width - std::count(row, row + canvas.width, background);
    }
    return stray;
}

std::string DayTime(std::int64_t ticks)
{
    const std::int64_t seconds = ticks * 40 / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ruvelin_soak [--ticks N] [--every N] [--size WxH] [--stars %d..%d] [--tolerance KB]\n",
                     MinimumStarCount, MaximumStarCount);
        return 2;
    }
    HWND window = bench::PrepareSaver(options.stars) ? bench::OpenSaverWindow(options.width, options.height) : nullptr;
    if (!window || StarCount != options.stars || World.spriteCount != options.stars ||
        World.canvas.width != options.width || World.canvas.height != options.height) {
        std::fprintf(stderr, "ruvelin_soak: cannot set up the saver at %dx%d with %d stars\n", options.width,
                     options.height, options.stars);
        bench::FinishSaver();
        return 2;
    }

    // The canvas before the first tick is the background alone.
    const BYTE background = *World.canvas.PixelAt(0, 0);
    bool canvasOk = StrayPixels(World.canvas, background) == 0;
    long baselineKb = -1, largestKb = -1;
    bool memoryOk = true;

    std::printf("ruvelin_soak: %lld ticks at %dx%d with %d stars, background index %d\n\n",
                static_cast<long long>(options.ticks), options.width, options.height, options.stars, background);
    std::printf("| ticks | at 40 ms | VmRSS (kB) | stray canvas pixels | us per tick |\n");
    std::printf("|---:|---:|---:|---:|---:|\n");
    std::printf("| 0 | 0:00:00 | %ld | %lld | |\n", ResidentKb(),
                static_cast<long long>(StrayPixels(World.canvas, background)));

    using Clock = std::chrono::steady_clock;
    Clock::time_point since = Clock::now();
    std::int64_t sinceTick = 0;
    for (std::int64_t tick = 1; tick <= options.ticks; ++tick) {
        StepStars(window);
        if (tick % options.every != 0 && tick != TicksPerMinute && tick != options.ticks)
            continue;
        const Clock::time_point now = Clock::now();
        const double perTick =
            std::chrono::duration<double, std::micro>(now - since).count() / static_cast<double>(tick - sinceTick);
        const std::int64_t stray = StrayPixels(World.canvas, background);
        const long rss = ResidentKb();
        canvasOk = canvasOk && stray == 0;
        if (tick == TicksPerMinute || (baselineKb < 0 && tick > TicksPerMinute))
            baselineKb = rss;
        else if (baselineKb >= 0)
            largestKb = std::max(largestKb, rss);
        if (rss < 0 || (baselineKb >= 0 && rss > baselineKb + options.toleranceKb))
            memoryOk = false;
        std::printf("| %lld | %s | %ld | %lld | %.1f |\n", static_cast<long long>(tick), DayTime(tick).c_str(), rss,
                    static_cast<long long>(stray), perTick);
        std::fflush(stdout);
        since = Clock::now();
        sinceTick = tick;
    }

    std::printf("\n");
    if (baselineKb >= 0 && largestKb >= 0)
        std::printf("VmRSS after the first minute's worth: %ld kB, at most %ld kB later (tolerance %ld kB)\n",
                    baselineKb, largestKb, options.toleranceKb);
    if (!canvasOk)
        std::printf("FAIL: the canvas was not the background alone after a render pass\n");
    if (!memoryOk)
        std::printf("FAIL: VmRSS grew beyond the tolerance after the first minute's worth\n");
    if (canvasOk && memoryOk)
        std::printf("ok: the canvas was the background after every check; VmRSS within the tolerance\n");
    bench::FinishSaver();
    return canvasOk && memoryOk ? 0 : 1;
}
