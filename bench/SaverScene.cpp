// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "bench/SaverScene.h"

#include "platform/user/WindowInternal.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"
#include "sprite/SpriteWorld.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {
namespace {

constexpr char SaverClassName[] = "WindowsScreenSaverClass";

HWND Window = nullptr;
std::string ConfigHome;

} // namespace

bool PrepareSaver(int stars)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvelin-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return false;
    ConfigHome = pattern;
    setenv("XDG_CONFIG_HOME", ConfigHome.c_str(), 1);
    setenv("RUVELIN_SEED", "7", 1);

    SaverInstance = GetModuleHandleA(nullptr);
    StarCountForRun = stars;
    return RegisterSaverClass();
}

HWND OpenSaverWindow(int width, int height)
{
    if (Window)
        DestroyWindow(Window);
    Window = nullptr;
    // The world is built once per process and never rebuilt by Create, so a new
    // window needs a new, empty world in its place.
    World.Destroy();

    // A plain borderless top-level window: a pop-up covering the (dummy) screen
    // would be made full screen at the screen's size rather than the one asked for.
    Window = CreateWindowExA(WS_EX_TOPMOST, SaverClassName, "", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                             SaverInstance, nullptr);
    int surfaceWidth = 0, surfaceHeight = 0, bytesPerPixel = 0;
    if (!Window || !platform::WindowSurfaceFormat(Window, surfaceWidth, surfaceHeight, bytesPerPixel) ||
        surfaceWidth != width || surfaceHeight != height)
        return nullptr;
    UpdateWindow(Window);
    return Window;
}

void FinishSaver()
{
    if (Window)
        DestroyWindow(Window);
    Window = nullptr;
    std::error_code ignored;
    if (!ConfigHome.empty())
        std::filesystem::remove_all(ConfigHome, ignored);
    ConfigHome.clear();
}

} // namespace bench
