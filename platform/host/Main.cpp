// The process entry of the real programs: builds a Windows command line from
// argv and calls the program's WinMain.
//
// XScreenSaver runs a display mode as `name --root` with XSCREENSAVER_WINDOW
// in the environment, and a preview as `name --window-id ID` (one or two
// dashes, the id in hex 0x... or decimal); both become the preview mode
// "/p <decimal id>" inside that window. SIGTERM and SIGINT close the windows
// through WM_DESTROY, so the program ends as after any other close.

#include "Host.h"

#include "platform/kernel/Resources.h"
#include "platform/user/WindowInternal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An X11 window id in hex (0x...) or decimal; false for anything else.
bool ParseWindowId(const char* text, unsigned long& id)
{
    if (!text)
        return false;
    while (*text == ' ' || *text == '\t')
        ++text;
    int base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
    }
    if (!*text)
        return false;
    unsigned long long value = 0;
    for (const char* p = text; *p; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (base == 16 && *p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else if (*p == ' ' || *p == '\t')
            break;
        else
            return false;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull)
            return false;
    }
    id = static_cast<unsigned long>(value);
    return true;
}

bool IsOption(const char* argument, const char* name)
{
    if (argument[0] != '-')
        return false;
    const char* rest = argument + 1;
    if (*rest == '-')
        ++rest;
    return std::strcmp(rest, name) == 0;
}

// The root window of the display, for `--root` without XSCREENSAVER_WINDOW.
bool RootWindowId(unsigned long& id)
{
    id = platform::host::RootWindowId();
    return id != 0;
}

std::string PreviewCommand(bool valid, unsigned long id)
{
    // A window id that cannot be read becomes 0, which is not a window.
    return "/p " + std::to_string(valid ? id : 0ul);
}

std::string CommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsOption(argv[i], "root")) {
            unsigned long id = 0;
            const char* given = std::getenv("XSCREENSAVER_WINDOW");
            bool valid = given ? ParseWindowId(given, id) : RootWindowId(id);
            return PreviewCommand(valid, id);
        }
        if (IsOption(argv[i], "window-id")) {
            unsigned long id = 0;
            bool valid = i + 1 < argc && ParseWindowId(argv[i + 1], id);
            return PreviewCommand(valid, id);
        }
        if (std::strncmp(argv[i], "--window-id=", 12) == 0 || std::strncmp(argv[i], "-window-id=", 11) == 0) {
            unsigned long id = 0;
            bool valid = ParseWindowId(std::strchr(argv[i], '=') + 1, id);
            return PreviewCommand(valid, id);
        }
    }
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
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
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    std::string line = CommandLine(argc, argv);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    int result = WinMain(platform::ModuleInstance(), nullptr, buffer.data(), SW_SHOWNORMAL);
    platform::host::Shutdown();
    return result;
}
