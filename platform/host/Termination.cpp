// SPDX-License-Identifier: MIT

// A request to end the program that comes from outside it (SIGTERM from
// XScreenSaver, SIGINT), kept for the message loop to take.

#include "Host.h"

#include <csignal>

namespace platform::host {
namespace {

volatile std::sig_atomic_t terminationRequested = 0;

} // namespace

void RequestTermination() { terminationRequested = 1; }

bool TakeTerminationRequest()
{
    if (!terminationRequested)
        return false;
    terminationRequested = 0;
    return true;
}

} // namespace platform::host
