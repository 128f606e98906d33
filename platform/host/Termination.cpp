// SPDX-License-Identifier: MIT

// A request to end the program that comes from outside it (SIGTERM from
// XScreenSaver, SIGINT), kept for the message loop to take.

#include "platform/host/Host.h"

#include <csignal>

namespace platform::host {
namespace {

volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void OnTerminationSignal(int signalNumber)
{
    RequestTermination();
    // A second signal ends the process at once, should the first not be heard.
    std::signal(signalNumber, SIG_DFL);
}

} // namespace

void InstallTerminationHandlers()
{
    struct sigaction action { };
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void RequestTermination() { terminationRequested = 1; }

bool TakeTerminationRequest()
{
    if (!terminationRequested)
        return false;
    terminationRequested = 0;
    return true;
}

} // namespace platform::host
