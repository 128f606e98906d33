// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The entry of the web page, which the layer's main calls with the page's
// query string as argv[1] (PageOptions.h). The page shows the star field in
// its canvas as a preview inside it; its buttons ask for the other two runs
// of a screen saver, full screen ("/s") and the settings dialog ("/c"), each
// ending the one before, after which the field comes back. The count the
// dialog stores lives in the browser's localStorage: CONTROL.INI is copied
// from it before a run and back after the dialog.
//
// window.ruvelin tells the page's tests what runs: `ticks` (ticks drawn so
// far), `mode` ("page", "fullscreen", "settings") and `count` (the stars of
// the field now).
#include "platform/Program.h"
#include "platform/win32.h"
#include "saver/StarCount.h"
#include "saver/StarCountSetting.h"
#include "scrnsave/PageOptions.h"
#include "scrnsave/ScreenSaver.h"
#include "scrnsave/Zoom.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char SaverClassName[] = "WindowsScreenSaverClass";
// The canvas, as the layer names it when a window is made inside it.
const HWND CanvasWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(1));
constexpr UINT_PTR AnimationTimerId = 1;
constexpr DWORD ParentSizeCheckMilliseconds = 250;
constexpr char ConfigHome[] = "/config";
constexpr char ProfilePath[] = "/config/ruvelin/CONTROL.INI";

enum class Run { Page = 0, FullScreen = 1, Settings = 2 };

Run nextRun = Run::Page;
bool runEnding = false;
long ticksDrawn = 0;

EM_JS(void, Publish, (const char* mode, long ticks, int count), {
    window.ruvelin = window.ruvelin || {};
    window.ruvelin.mode = UTF8ToString(mode);
    window.ruvelin.ticks = ticks;
    window.ruvelin.count = count;
});

EM_JS(void, SizeCanvas, (int width, int height), {
    var canvas = document.querySelector('canvas');
    if (!canvas)
        return;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    document.body.classList.add('sized');
});

// Black, as the screen is behind the dialog.
EM_JS(void, ClearCanvas, (), {
    var canvas = document.querySelector('canvas');
    if (!canvas)
        return;
    var context = canvas.getContext('2d', {alpha : false});
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
});

EM_JS(void, LeaveFullScreen, (), {
    if (document.fullscreenElement && document.exitFullscreen) {
        Module.ruvelinLeaving = true;
        document.exitFullscreen().catch(function(){});
    }
});

// localStorage's copy of CONTROL.INI, malloc'd; null when there is none.
EM_JS(char*, StoredProfile, (), {
    var text = null;
    try {
        text = window.localStorage.getItem('ruvelin/CONTROL.INI');
    } catch (e) {
    }
    if (text == null)
        return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, StoreProfile, (const char* text), {
    try {
        window.localStorage.setItem('ruvelin/CONTROL.INI', UTF8ToString(text));
    } catch (e) {
    }
});

void LoadProfile()
{
    mkdir(ConfigHome, 0755);
    mkdir((std::string(ConfigHome) + "/ruvelin").c_str(), 0755);
    char* text = StoredProfile();
    if (!text)
        return;
    if (std::FILE* file = std::fopen(ProfilePath, "wb")) {
        std::fputs(text, file);
        std::fclose(file);
    }
    std::free(text);
}

void SaveProfile()
{
    std::FILE* file = std::fopen(ProfilePath, "rb");
    if (!file)
        return;
    std::string text;
    char buffer[512];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    std::fclose(file);
    StoreProfile(text.c_str());
}

void PublishRun(const char* mode) { Publish(mode, ticksDrawn, StarCount); }

// One message; false once the quit message came.
bool Deliver(const MSG& message, HWND window)
{
    if (message.message == WM_QUIT)
        return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (message.message == WM_TIMER && message.hwnd == window && message.wParam == AnimationTimerId) {
        ++ticksDrawn;
        PublishRun("page");
    }
    return true;
}

void FollowCanvas(HWND window)
{
    RECT wanted{}, now{};
    if (!IsWindow(window) || !GetClientRect(CanvasWindow, &wanted) || !GetClientRect(window, &now))
        return;
    if (wanted.right != now.right || wanted.bottom != now.bottom)
        SetWindowPos(window, nullptr, 0, 0, wanted.right, wanted.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The star field inside the canvas until a button asks for another run. With
// `ticks` it draws exactly that many ticks, one after the other without the
// timer's pause (as the recorder does), and then holds the last picture.
// False when the field cannot start.
bool RunPage(const PageOptions& options)
{
    if (!RegisterSaverClass())
        return false;
    RECT client{};
    GetClientRect(CanvasWindow, &client);
    HWND window = CreateWindowExA(0, SaverClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom,
                                  CanvasWindow, nullptr, SaverInstance, nullptr);
    if (!window)
        return false;
    ticksDrawn = 0;
    PublishRun("page");
    MSG message;
    if (options.ticks) {
        KillTimer(window, AnimationTimerId);
        UpdateWindow(window);
        while (ticksDrawn < *options.ticks && !runEnding && IsWindow(window)) {
            SendMessageA(window, WM_TIMER, AnimationTimerId, 0);
            ++ticksDrawn;
            PublishRun("page");
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (!Deliver(message, window))
                    return true;
            }
            // The browser's turn, to show the tick and take events.
            emscripten_sleep(0);
        }
    }
    DWORD lastCheck = GetTickCount();
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        Deliver(message, window);
        if (GetTickCount() - lastCheck >= ParentSizeCheckMilliseconds) {
            lastCheck = GetTickCount();
            FollowCanvas(window);
        }
    }
    return true;
}

void RunLine(const char* line)
{
    std::string buffer(line);
    WinMain(GetModuleHandleA(nullptr), nullptr, buffer.data(), SW_SHOWNORMAL);
}

} // namespace

// Called by the page's buttons: 1 full screen, 2 settings, 0 back to the page.
extern "C" EMSCRIPTEN_KEEPALIVE void ruvelin_page_request(int run)
{
    if (run < 0 || run > 2)
        return;
    nextRun = static_cast<Run>(run);
    runEnding = true;
    // The run now in progress ends as after a close; the next one follows.
    platform::EndWindows();
}

int ProgramMain(int argc, char** argv)
{
    const PageOptions options = ParsePageOptions(argc > 1 && argv[1] ? argv[1] : "");
    if (options.size)
        SizeCanvas(options.size->width, options.size->height);
    setenv("XDG_CONFIG_HOME", ConfigHome, 1);
    if (options.seed)
        setenv("RUVELIN_SEED", std::to_string(*options.seed).c_str(), 1);
    if (options.zoom)
        ZoomForRun = *options.zoom;
    LoadProfile();
    if (!platform::OpenDisplay())
        return 1;
    SaverInstance = GetModuleHandleA(nullptr);
    for (;;) {
        const Run run = nextRun;
        nextRun = Run::Page;
        runEnding = false;
        // The URL's count holds for the field on the page; full screen, like
        // the dialog, shows the stored one.
        StarCountForRun = run == Run::Page ? options.count : std::nullopt;
        switch (run) {
        case Run::Page:
            if (!RunPage(options)) {
                std::fputs("ruvelin: the star field cannot start\n", stderr);
                PublishRun("failed");
                return 1;
            }
            break;
        case Run::FullScreen:
            PublishRun("fullscreen");
            RunLine("/s");
            LeaveFullScreen();
            break;
        case Run::Settings:
            PublishRun("settings");
            ClearCanvas();
            RunLine("/c");
            SaveProfile();
            break;
        }
        // Each run registers the saver's class as a saver process does once.
        UnregisterClassA(SaverClassName, SaverInstance);
        // A run that ended by itself (a full-screen run closed by input, the
        // dialog closed) leaves nothing asked: the page comes back.
        MSG stale;
        while (PeekMessageA(&stale, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) { }
    }
}
