// SPDX-License-Identifier: MIT

// The process entry on hosts other than Windows: SIGTERM and SIGINT close the
// windows through WM_DESTROY, so the program ends as after any other close;
// argv goes to the program's ProgramMain as it came. Also the few services
// beyond the Win32 API that the program's entry asks of the layer.

#include "Host.h"

#include "platform/Program.h"
#include "platform/kernel/Profile.h"

#include <csignal>

namespace {

extern "C" void OnTerminationSignal(int signalNumber)
{
    platform::host::RequestTermination();
    // A second signal ends the process at once, should the first not be heard.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

namespace platform {

bool OpenDisplay() { return host::EnsureVideo(); }
std::string DisplayError() { return host::VideoError(); }
bool DisplayIsX11() { return host::VideoIsX11(); }
unsigned long DisplayRootWindow() { return host::RootWindowId(); }
std::string LastWindowFailure() { return host::WindowFailure(); }
void OnProfileUnreadable(void (*handler)(const char* path, const char* reason)) { ProfileReportSink = handler; }
std::string LastProfileWriteFailurePath() { return LastProfileProblem().path; }
std::string LastProfileWriteFailureReason() { return LastProfileProblem().reason; }

} // namespace platform

int main(int argc, char** argv)
{
    struct sigaction action { };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const int result = ProgramMain(argc, argv);
    platform::host::Shutdown();
    return result;
}
