// SPDX-License-Identifier: MIT

// The display server or compositor going away under the program.

#include "platform/host/HostWindow.h"

#include <cstdio>
#include <cstdlib>

namespace platform::host {
namespace {

EventSink* displayLossSink = nullptr;

} // namespace

void ReportDisplayLossTo(EventSink& sink) { displayLossSink = &sink; }

void DisplayLost(const std::string& display)
{
    if (displayLossSink)
        displayLossSink->DisplayLost(display.c_str());
    std::fflush(stderr);
    // Nothing is left to clean up on a display that is gone, and SDL's own
    // shutdown would talk to it.
    std::_Exit(1);
}

} // namespace platform::host
