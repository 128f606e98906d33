// One tick of the star field (StepStars: the motion of 64 stars and the render
// pass, window surface updates included) on SDL's dummy driver at four window
// sizes, beside two references measured in the same run:
//  - WholeFrame: the same scene redrawn into a cleared canvas and the whole
//    canvas sent to the window every tick, as a renderer without dirty
//    rectangles would;
//  - Memcpy: one plain memcpy of as many bytes as the tick's window copies write.
// A tick should cost the same at every size; the whole frame grows with the area.
#include "platform/WindowInternal.h"
#include "platform/win32.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "scrnsave/ScreenSaver.h"
#include "sprite/SpriteWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int BenchStars = 64;
constexpr char SaverClassName[] = "WindowsScreenSaverClass";

// The saver window currently running, and its size.
HWND Window = nullptr;
int WindowWidth = 0;
int WindowHeight = 0;
std::string ConfigHome;

// A fresh saver window of that size with a freshly built sprite world, the way a
// new saver process would start; a few ticks so that every sprite has been shown.
bool UseScene(int width, int height)
{
    if (Window && width == WindowWidth && height == WindowHeight)
        return true;
    if (Window)
        DestroyWindow(Window);
    Window = nullptr;
    // The world is built once per process and never rebuilt by Create, so a new
    // size needs a new, empty world in its place.
    World.~SpriteWorld();
    new (&World) SpriteWorld();

    // A plain borderless top-level window: a pop-up covering the (dummy) screen
    // would be made full screen at the screen's size rather than the one asked for.
    Window = CreateWindowExA(WS_EX_TOPMOST, SaverClassName, "", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                             SaverInstance, nullptr);
    const SDL_Surface* surface = Window ? platform::SurfaceOf(Window) : nullptr;
    if (!surface || surface->w != width || surface->h != height)
        return false;
    UpdateWindow(Window);
    WindowWidth = width;
    WindowHeight = height;
    for (int i = 0; i < 10; ++i)
        StepStars(Window);
    return StarCount == BenchStars && World.spriteCount == BenchStars && World.canvas.width == width;
}

std::int64_t ClippedArea(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h)
{
    const std::int64_t left = std::max<std::int64_t>(x, 0), right = std::min<std::int64_t>(x + w, WindowWidth);
    const std::int64_t top = std::max<std::int64_t>(y, 0), bottom = std::min<std::int64_t>(y + h, WindowHeight);
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

int SurfaceBytesPerPixel()
{
    const SDL_Surface* surface = platform::SurfaceOf(Window);
    return surface ? surface->format->BytesPerPixel : 4;
}

// The window pixels one tick writes: the rectangles Blit chooses for each sprite
// (its union, or its new and old rectangles), clipped to the window, averaged
// over `ticks` real ticks.
double MeasureTickPixels(int ticks)
{
    struct Before {
        std::int32_t left, top;
        BYTE visible;
    };
    std::vector<Before> before(static_cast<std::size_t>(World.spriteCount));
    std::int64_t pixels = 0;
    for (int t = 0; t < ticks; ++t) {
        for (std::int32_t i = 0; i < World.spriteCount; ++i)
            before[i] = {World.sprites[i].prevLeft, World.sprites[i].prevTop, World.sprites[i].prevVisible};
        StepStars(Window);
        for (std::int32_t i = 0; i < World.spriteCount; ++i) {
            const Sprite& s = World.sprites[i];
            const Before& old = before[i];
            if (s.visible && old.visible) {
                const std::int64_t w = s.width + std::llabs(std::int64_t{s.left} - old.left);
                const std::int64_t h = s.height + std::llabs(std::int64_t{s.top} - old.top);
                if (w * h < s.mergeThreshold)
                    pixels += ClippedArea(std::min(s.left, old.left), std::min(s.top, old.top), w, h);
                else
                    pixels += ClippedArea(s.left, s.top, s.width, s.height) +
                              ClippedArea(old.left, old.top, s.width, s.height);
            } else if (s.visible) {
                pixels += ClippedArea(s.left, s.top, s.width, s.height);
            } else if (old.visible) {
                pixels += ClippedArea(old.left, old.top, s.width, s.height);
            }
        }
    }
    return static_cast<double>(pixels) / ticks;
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
    const double bytes = MeasureTickPixels(250) * SurfaceBytesPerPixel();
    for (auto _ : state)
        StepStars(Window);
    ReportBytes(state, bytes);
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
    const double bytes = MeasureTickPixels(250) * SurfaceBytesPerPixel();
    const std::size_t count = static_cast<std::size_t>(bytes);
    std::vector<unsigned char> source(count, 0x5A), destination(count);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), count);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    ReportBytes(state, bytes);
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
BENCHMARK(Memcpy)->Apply(Sizes);

// The saver as it starts: 64 stars in a private CONTROL.INI, a fixed seed, the
// saver window class.
bool Prepare()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvelin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    ConfigHome = pattern;
    setenv("XDG_CONFIG_HOME", ConfigHome.c_str(), 1);
    setenv("RUVELIN_SEED", "7", 1);

    SaverInstance = GetModuleHandleA(nullptr);
    char section[60] = {};
    if (LoadStringA(SaverInstance, 1007, section, sizeof section) <= 0 ||
        !WritePrivateProfileStringA(section, "EVENT_FREQ", std::to_string(BenchStars).c_str(), "CONTROL.INI"))
        return false;

    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    windowClass.lpfnWndProc = SaverProc;
    windowClass.hInstance = SaverInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = SaverClassName;
    return RegisterClassA(&windowClass) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool ready = Prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!ready) {
        std::fprintf(stderr, "ruvelin_bench: cannot set up the saver\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (Window)
        DestroyWindow(Window);
    std::error_code ignored;
    std::filesystem::remove_all(ConfigHome, ignored);
    return 0;
}
