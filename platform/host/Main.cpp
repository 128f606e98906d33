// The process entry of the real program on Linux: reads argv, says on stderr
// what is wrong with a command line that cannot run, and otherwise builds the
// Windows command line for the program's WinMain.
//
// XScreenSaver runs a display mode as `name --root` with XSCREENSAVER_WINDOW
// in the environment, and a preview as `name --window-id ID` (one or two
// dashes, the id in hex 0x... or decimal); both become the preview mode
// "/p <decimal id>" inside that window. `--count N` sets the number of stars
// for a run or preview without touching the profile, `--zoom N` the size of
// a star pixel on the screen. SIGTERM and SIGINT close
// the windows through WM_DESTROY, so the program ends as after any other close.

#include "Host.h"
#include "ruvelin_version.h"

#include "platform/kernel/Resources.h"
#include "platform/user/WindowInternal.h"
#include "saver/StarCount.h"
#include "scrnsave/Arguments.h"
#include "scrnsave/Zoom.h"
#include "sprite/SheetReport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The library's exit code for a command line it cannot run (-1).
constexpr int BadCommandLine = -1;

void Say(const std::string& text) { std::fprintf(stderr, "ruvelin: %s\n", text.c_str()); }

const char* Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

extern "C" void OnTerminationSignal(int signalNumber)
{
    platform::RequestTermination();
    // A second signal ends the process at once, should the first not be heard.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction action { };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const Arguments arguments = ParseArguments(argc, argv);
    switch (arguments.launch) {
    case Launch::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case Launch::Version:
        std::printf("ruvelin %s\n", RUVELIN_VERSION);
        return 0;
    case Launch::Bad:
        Say(arguments.error + "; " + UsageLine());
        return BadCommandLine;
    default:
        break;
    }

    if (arguments.display)
        setenv("DISPLAY", arguments.display->c_str(), 1);
    // Without a display server SDL would fall back to drawing off screen, and
    // the saver would run unseen for ever.
    if (ModeNeedsDisplay(arguments.launch, arguments.mode) &&
        !DisplayAvailable(Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), Environment("SDL_VIDEODRIVER"))) {
        Say("no display: set DISPLAY or WAYLAND_DISPLAY");
        return BadCommandLine;
    }

    // The window a preview goes into, and how the command line named it.
    std::optional<unsigned long> previewWindow;
    std::string named;
    std::string line = arguments.line;
    bool preview = false;
    switch (arguments.launch) {
    case Launch::Root:
        preview = true;
        if (const char* given = std::getenv("XSCREENSAVER_WINDOW")) {
            previewWindow = ReadWindowId(given);
            named = std::string("XSCREENSAVER_WINDOW=") + given;
        } else {
            if (unsigned long root = platform::host::RootWindowId())
                previewWindow = root;
            named = "--root (the root window)";
        }
        break;
    case Launch::WindowId:
        preview = true;
        previewWindow = arguments.windowId;
        named = "--window-id " + arguments.windowText;
        break;
    default:
        if (arguments.mode == SaverMode::Preview) {
            preview = true;
            previewWindow = static_cast<unsigned long>(arguments.handle);
            named = arguments.line;
        } else if (arguments.mode == SaverMode::ChangePassword) {
            Say(Printable(arguments.line) + ": there is no screen saver password to change on this system");
        }
        break;
    }
    if (preview) {
        if (!previewWindow || !IsWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(*previewWindow)))) {
            Say(Printable(named) + (previewWindow ? ": not a window" : ": not a window id"));
            return BadCommandLine;
        }
        line = "/p " + std::to_string(*previewWindow);
    }
    SheetReportSink = [](const char* message) { std::fprintf(stderr, "%s\n", message); };
    // The dialog always shows and stores the profile's count.
    if (arguments.count && (preview || arguments.mode == SaverMode::Run))
        StarCountForRun = *arguments.count;
    if (arguments.zoom && *arguments.zoom > 0)
        ZoomForRun = *arguments.zoom;

    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    int result = WinMain(platform::ModuleInstance(), nullptr, buffer.data(), SW_SHOWNORMAL);
    if (result == BadCommandLine && ModeNeedsDisplay(arguments.launch, arguments.mode) &&
        !platform::host::VideoReady()) {
        const char* display = Environment("DISPLAY");
        const char* wayland = Environment("WAYLAND_DISPLAY");
        Say(std::string("no display: cannot open ") + (display   ? std::string("DISPLAY=") + display
                                                       : wayland ? std::string("WAYLAND_DISPLAY=") + wayland
                                                                 : std::string("SDL's video driver")));
    }
    platform::host::Shutdown();
    return result;
}
