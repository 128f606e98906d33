// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// One tick of the star field (StepStars: the motion of 64 stars and the render
// pass, window surface updates included) on SDL's dummy driver at four window
// sizes, beside two references measured in the same run:
//  - WholeFrame: the same scene redrawn into a cleared canvas and the whole
//    canvas sent to the window every tick, as a renderer without dirty
//    rectangles would;
//  - Memcpy: one plain memcpy of as many bytes as the tick's window copies write;
//  - RowCopy: those bytes copied row by row at the places the tick writes them.
// A tick should cost the same at every size; the whole frame grows with the area.
// After the usual table a summary puts the four side by side for each size, with
// the ratios between them (from the median of the repetitions, when there are
// several). The console shows the table whatever --benchmark_format says;
// --benchmark_out writes JSON or CSV beside it.
#include "bench/SaverScene.h"
#include "platform/user/WindowInternal.h"
#include "platform/win32.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "sprite/SpriteWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int BenchStars = 64;

// The saver window currently running, and its size.
HWND Window = nullptr;
int WindowWidth = 0;
int WindowHeight = 0;

// A fresh saver window of that size, as a new saver process would start it, and a
// few ticks so that every sprite has been shown.
bool UseScene(int width, int height)
{
    if (Window && width == WindowWidth && height == WindowHeight)
        return true;
    Window = bench::OpenSaverWindow(width, height);
    if (!Window)
        return false;
    WindowWidth = width;
    WindowHeight = height;
    for (int i = 0; i < 10; ++i)
        StepStars(Window);
    return StarCount == BenchStars && World.spriteCount == BenchStars && World.canvas.width == width;
}

// A window rectangle clipped to the window; empty when nothing of it is inside.
struct Rect {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t Area() const { return (right - left) * (bottom - top); }
};

void AddClipped(std::vector<Rect>& rects, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    const Rect r{std::max<std::int64_t>(x, 0), std::max<std::int64_t>(y, 0), std::min<std::int64_t>(x + w, WindowWidth),
                 std::min<std::int64_t>(y + h, WindowHeight)};
    if (r.right > r.left && r.bottom > r.top)
        rects.push_back(r);
}

int SurfaceBytesPerPixel()
{
    int width = 0, height = 0, bytesPerPixel = 4;
    platform::WindowSurfaceFormat(Window, width, height, bytesPerPixel);
    return bytesPerPixel;
}

// The window rectangles of `ticks` real ticks, one list per tick: what Blit
// chooses for each sprite (its union, or its new and old rectangles), clipped.
std::vector<std::vector<Rect>> TickRectangles(int ticks)
{
    struct Before {
        std::int32_t left, top;
        BYTE visible;
    };
    std::vector<Before> before(static_cast<std::size_t>(World.spriteCount));
    std::vector<std::vector<Rect>> all(static_cast<std::size_t>(ticks));
    for (auto& rects : all) {
        for (std::int32_t i = 0; i < World.spriteCount; ++i)
            before[i] = {World.sprites[i].prevLeft, World.sprites[i].prevTop, World.sprites[i].prevVisible};
        StepStars(Window);
        for (std::int32_t i = 0; i < World.spriteCount; ++i) {
            const Sprite& s = World.sprites[i];
            const Before& old = before[i];
            if (s.visible && old.visible) {
                const std::int64_t w = s.width + std::llabs(std::int64_t{s.left} - old.left);
                const std::int64_t h = s.height + std::llabs(std::int64_t{s.top} - old.top);
                if (w * h < s.mergeThreshold) {
                    AddClipped(rects, std::min(s.left, old.left), std::min(s.top, old.top), w, h);
                } else {
                    AddClipped(rects, s.left, s.top, s.width, s.height);
                    AddClipped(rects, old.left, old.top, s.width, s.height);
                }
            } else if (s.visible) {
                AddClipped(rects, s.left, s.top, s.width, s.height);
            } else if (old.visible) {
                AddClipped(rects, old.left, old.top, s.width, s.height);
            }
        }
    }
    return all;
}

// The window bytes one tick writes, on average.
double TickBytes(const std::vector<std::vector<Rect>>& ticks)
{
    std::int64_t pixels = 0;
    for (const auto& rects : ticks)
        for (const Rect& r : rects)
            pixels += r.Area();
    return static_cast<double>(pixels) / static_cast<double>(ticks.size()) * SurfaceBytesPerPixel();
}

void ReportBytes(benchmark::State& state, double bytesPerTick)
{
    state.counters["bytes/tick"] = bytesPerTick;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytesPerTick * static_cast<double>(state.iterations())));
}

void Tick(benchmark::State& state)
{
    if (!UseScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no saver window of that size");
        return;
    }
    const double bytes = TickBytes(TickRectangles(250));
    for (auto _ : state)
        StepStars(Window);
    ReportBytes(state, bytes);
}

// One tick as the running saver meets it: 40 ms after the last, with the caches
// taken by other work in between (here: 64 MB written, outside the timing).
void TickCold(benchmark::State& state)
{
    if (!UseScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no saver window of that size");
        return;
    }
    std::vector<unsigned char> other(std::size_t{64} << 20);
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(other.data(), static_cast<int>(other[12345] + 1), other.size());
        benchmark::ClobberMemory();
        state.ResumeTiming();
        StepStars(Window);
    }
}

// The scene as the last tick left it, drawn afresh into a cleared canvas and sent
// whole to the window.
void WholeFrame(benchmark::State& state)
{
    if (!UseScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no saver window of that size");
        return;
    }
    DibSurface& canvas = World.canvas;
    const std::size_t canvasBytes = static_cast<std::size_t>((canvas.width + 3) & ~3) * canvas.height;
    for (auto _ : state) {
        std::memset(canvas.bits, 0, canvasBytes);
        for (std::int32_t i = World.spriteCount - 1; i >= 0; --i) {
            const Sprite& s = World.sprites[i];
            if (!s.visible || !s.currentFrame || !s.currentFrame->sheet)
                continue;
            s.currentFrame->sheet->DrawTransparent(canvas, s.left, s.top, 2 * s.halfWidth, 2 * s.halfHeight,
                                                   s.currentFrame->centreX - s.halfWidth,
                                                   s.currentFrame->centreY - s.halfHeight);
        }
        HDC dc = GetDC(Window);
        canvas.SelectPalette(dc);
        RealizePalette(dc);
        StretchDIBits(dc, 0, 0, canvas.width, canvas.height, 0, 0, canvas.width, canvas.height, canvas.bits,
                      reinterpret_cast<const BITMAPINFO*>(canvas.header), DIB_RGB_COLORS, SRCCOPY);
        ReleaseDC(Window, dc);
        benchmark::ClobberMemory();
    }
    // Back to the background alone, which the render pass relies on.
    std::memset(canvas.bits, 0, canvasBytes);
    ReportBytes(state, static_cast<double>(WindowWidth) * WindowHeight * SurfaceBytesPerPixel());
}

// One memcpy of the bytes a tick writes to the window.
void Memcpy(benchmark::State& state)
{
    if (!UseScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no saver window of that size");
        return;
    }
    const double bytes = TickBytes(TickRectangles(250));
    const std::size_t count = static_cast<std::size_t>(bytes);
    std::vector<unsigned char> source(count, 0x5A), destination(count);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), count);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    ReportBytes(state, bytes);
}

// The same bytes as Memcpy, but copied as the window copies lie: row by row,
// rectangle by rectangle, between two buffers laid out like the window surface.
// Shows what the spread of the rows over a large surface costs by itself.
void RowCopy(benchmark::State& state)
{
    if (!UseScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no saver window of that size");
        return;
    }
    const std::vector<std::vector<Rect>> ticks = TickRectangles(250);
    const int bytesPerPixel = SurfaceBytesPerPixel();
    const std::size_t pitch = static_cast<std::size_t>(WindowWidth) * bytesPerPixel;
    std::vector<unsigned char> source(pitch * WindowHeight, 0x5A), destination(pitch * WindowHeight);
    std::size_t tick = 0;
    for (auto _ : state) {
        for (const Rect& r : ticks[tick]) {
            const std::size_t offset = static_cast<std::size_t>(r.left) * bytesPerPixel;
            const std::size_t length = static_cast<std::size_t>(r.right - r.left) * bytesPerPixel;
            for (std::int64_t y = r.top; y < r.bottom; ++y)
                std::memcpy(destination.data() + y * pitch + offset, source.data() + y * pitch + offset, length);
        }
        benchmark::ClobberMemory();
        tick = tick + 1 == ticks.size() ? 0 : tick + 1;
    }
    ReportBytes(state, TickBytes(ticks));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"w", "h"});
    for (const auto& [w, h] : {std::pair{640, 480}, {1920, 1080}, {3840, 2160}, {7680, 4320}})
        benchmark->Args({w, h});
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Tick)->Apply(Sizes);
BENCHMARK(WholeFrame)->Apply(Sizes);
BENCHMARK(TickCold)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(RowCopy)->Apply(Sizes);

// The console table as usual, and then the summary of the four benchmarks.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
#ifdef RUVELIN_BENCHMARK_RUN_SKIPPED
            const bool failedRun = run.skipped != benchmark::internal::NotSkipped;
#else
            const bool failedRun = run.error_occurred;
#endif
            if (run.run_type != Run::RT_Iteration || failedRun)
                continue;
            const double microseconds =
                run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (std::find(sizes_.begin(), sizes_.end(), run.run_name.args) == sizes_.end())
                sizes_.push_back(run.run_name.args);
            times_[{run.run_name.function_name, run.run_name.args}].push_back(microseconds);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (sizes_.empty())
            return;
        std::ostream& out = GetOutputStream();
        char line[200];
        std::snprintf(line, sizeof line, "\n%-16s %10s %10s %10s %12s %12s %12s %12s\n", "size (us)", "Tick", "Memcpy",
                      "RowCopy", "WholeFrame", "Tick/Memcpy", "Tick/RowCopy", "Whole/Tick");
        out << line;
        for (const std::string& size : sizes_) {
            const double tick = Median("Tick", size), memcpy = Median("Memcpy", size);
            const double rowCopy = Median("RowCopy", size), whole = Median("WholeFrame", size);
            std::snprintf(line, sizeof line, "%-16s %10.1f %10.1f %10.1f %12.1f %12.2f %12.2f %12.2f\n",
                          Label(size).c_str(), tick, memcpy, rowCopy, whole, tick / memcpy, tick / rowCopy,
                          whole / tick);
            out << line;
        }
        // The targets: at 1920 x 1080 a tick within twice the memcpy and at least ten
        // times cheaper than the whole frame; at 7680 x 4320 within 1.3 row copies.
        const auto verdict = [](double ratio, bool met) {
            if (std::isnan(ratio))
                return std::string("not run");
            char text[40];
            std::snprintf(text, sizeof text, "%.2f (%s)", ratio, met ? "met" : "not met");
            return std::string(text);
        };
        const std::string hd = "w:1920/h:1080", uhd = "w:7680/h:4320";
        const double hdMemcpy = Median("Tick", hd) / Median("Memcpy", hd);
        const double hdWhole = Median("WholeFrame", hd) / Median("Tick", hd);
        const double uhdRow = Median("Tick", uhd) / Median("RowCopy", uhd);
        out << "1920x1080: Tick/Memcpy " << verdict(hdMemcpy, hdMemcpy <= 2.0) << " [<= 2], WholeFrame/Tick "
            << verdict(hdWhole, hdWhole >= 10.0) << " [>= 10]\n";
        out << "7680x4320: Tick/RowCopy " << verdict(uhdRow, uhdRow <= 1.3) << " [<= 1.3]\n";
    }

private:
    // The median time of that benchmark at that size in microseconds; NaN when it did not run.
    double Median(const std::string& name, const std::string& size) const
    {
        const auto found = times_.find({name, size});
        if (found == times_.end() || found->second.empty())
            return std::numeric_limits<double>::quiet_NaN();
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        const std::size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    // "w:1920/h:1080" as "1920x1080".
    static std::string Label(std::string size)
    {
        for (const char* part : {"w:", "h:"})
            if (const std::size_t at = size.find(part); at != std::string::npos)
                size.erase(at, 2);
        std::replace(size.begin(), size.end(), '/', 'x');
        return size;
    }

    // The sizes in the order they first ran, and every time of every run.
    std::vector<std::string> sizes_;
    std::map<std::pair<std::string, std::string>, std::vector<double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    const bool ready = bench::PrepareSaver(BenchStars);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!ready) {
        std::fprintf(stderr, "ruvelin_bench: cannot set up the saver\n");
        return 1;
    }
    SummaryReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::FinishSaver();
    return 0;
}
