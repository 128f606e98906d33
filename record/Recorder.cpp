// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// ruvelin-record: runs the star field in a window on SDL's dummy video driver,
// one WM_TIMER tick at a time, and writes what the window shows after each tick
// as one frame of an animated GIF (40 ms a frame, looping for ever).
#include "GifAnimation.h"
#include "RecordOptions.h"

#include "platform/user/WindowInternal.h"
#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"

#include "ruvelin_version.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int FrameDelayCentiseconds = 4; // the saver's 40 ms timer period
constexpr UINT SectionStringId = 1007;
constexpr UINT_PTR AnimationTimerId = 1;

// A configuration directory of our own, so that neither the user's setting nor
// the user's replacement sheets change what is recorded; removed at the end.
class PrivateConfigHome {
public:
    PrivateConfigHome()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/ruvelin-record-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            path = buffer.data();
    }
    ~PrivateConfigHome()
    {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    PrivateConfigHome(const PrivateConfigHome&) = delete;
    PrivateConfigHome& operator=(const PrivateConfigHome&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "ruvelin-record: %s\n", message.c_str());
    return 1;
}

// Stores the star count where the saver reads it: CONTROL.INI, the section
// named by string 1007, key EVENT_FREQ.
bool StoreStarCount(HINSTANCE instance, int stars)
{
    char section[60] = {};
    if (LoadStringA(instance, SectionStringId, section, sizeof section) <= 0)
        return false;
    const std::string value = std::to_string(stars);
    return WritePrivateProfileStringA(section, "EVENT_FREQ", value.c_str(), "CONTROL.INI") != FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything can initialize SDL's video.
    setenv("SDL_VIDEODRIVER", "dummy", 1);

    record::RecordOptions options;
    std::string error;
    if (!record::ParseRecordOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "ruvelin-record: %s\n%s", error.c_str(), record::RecordUsage(argv[0]).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(record::RecordUsage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("ruvelin-record %s\n", RUVELIN_VERSION);
        return 0;
    }

    PrivateConfigHome configHome;
    if (configHome.Path().empty())
        return Fail("cannot make a temporary configuration directory");
    setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
    ZoomForRun = options.zoom;
    if (options.seed)
        setenv("RUVELIN_SEED", std::to_string(*options.seed).c_str(), 1);

    const HINSTANCE instance = GetModuleHandleA(nullptr);
    SaverInstance = instance;
    if (!StoreStarCount(instance, options.stars))
        return Fail("cannot store the star count in CONTROL.INI");
    if (!RegisterSaverClass())
        return Fail("cannot register the saver window class");

    // A plain borderless top-level window: a pop-up covering the (dummy) screen
    // would be made full screen at the screen's size rather than the one asked for.
    const HWND window = CreateWindowExA(WS_EX_TOPMOST, "WindowsScreenSaverClass", "Ruvelin", WS_VISIBLE, 0, 0,
                                        options.width, options.height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return Fail("cannot create the saver window (no video driver?)");
    RECT client{};
    GetClientRect(window, &client);
    int surfaceWidth = 0, surfaceHeight = 0, bytesPerPixel = 0;
    if (client.right != options.width || client.bottom != options.height ||
        !platform::WindowSurfaceFormat(window, surfaceWidth, surfaceHeight, bytesPerPixel) ||
        surfaceWidth != options.width || surfaceHeight != options.height) {
        DestroyWindow(window);
        return Fail("the window did not come out " + std::to_string(options.width) + "x" +
                    std::to_string(options.height));
    }
    // The class background, as a screen shows it before the first tick.
    UpdateWindow(window);

    record::GifAnimation animation(options.width, options.height, FrameDelayCentiseconds);
    std::vector<std::uint32_t> pixels;
    for (int tick = 0; tick < options.ticks; ++tick) {
        SendMessageA(window, WM_TIMER, AnimationTimerId, 0);
        int width = 0, height = 0;
        if (!platform::ReadWindowPixels(window, pixels, width, height) || width != options.width ||
            height != options.height) {
            DestroyWindow(window);
            return Fail("cannot read the window's pixels");
        }
        if (!animation.AddFrame(pixels)) {
            DestroyWindow(window);
            return Fail("tick " + std::to_string(tick + 1) + " shows more than 256 colours");
        }
    }
    DestroyWindow(window);

    if (!animation.Write(options.output, error))
        return Fail(error);
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(options.output, sizeError);
    std::printf("%s: %d frames of %dx%d, %d star%s, %d colours, %llu bytes\n", options.output.c_str(),
                animation.FrameCount(), options.width, options.height, options.stars, options.stars == 1 ? "" : "s",
                animation.ColourCount(), sizeError ? 0ULL : static_cast<unsigned long long>(bytes));
    return 0;
}
