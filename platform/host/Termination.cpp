// SPDX-License-Identifier: MIT

// A request to end the program that comes from outside it (SIGTERM from
// XScreenSaver, SIGINT), kept for the message loop to take; the eventfd that
// the handler writes wakes the loop's wait (Wait.cpp) at once.

#include "platform/host/HostWindow.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace platform::host {
namespace {

volatile std::sig_atomic_t terminationRequested = 0;
int wakeFd = -1;

extern "C" void OnTerminationSignal(int signalNumber)
{
    RequestTermination();
    // A second signal ends the process at once, should the first not be heard.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

void InstallTerminationHandlers()
{
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct sigaction action { };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RequestTermination()
{
    terminationRequested = 1;
    if (wakeFd >= 0) {
        // write() is async-signal-safe; a full counter still wakes the wait.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
    }
}

bool TakeTerminationRequest()
{
    if (!terminationRequested)
        return false;
    terminationRequested = 0;
    if (wakeFd >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
    }
    return true;
}

int TerminationWakeFd() { return wakeFd; }

} // namespace platform::host
