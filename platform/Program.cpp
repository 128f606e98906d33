// SPDX-License-Identifier: MIT

// The services beyond the Win32 API that a program's entry asks of the layer
// (Program.h).

#include "platform/Program.h"
#include "platform/host/Host.h"
#include "platform/kernel/Profile.h"

namespace platform {

// The display calls keep no state here: each hands its arguments to host and its result back
// unchanged.
bool OpenDisplay() { return host::EnsureVideo(); }
std::string DisplayError() { return host::VideoError(); }
void NeedX11Windows(bool needs) { host::SetNeedsX11Windows(needs); }
void OnDisplayStalled(void (*handler)(const char* reason)) { host::OnStartupStall(handler); }
std::string DisplayName() { return host::DisplayName(); }
bool X11DisplayMissing(std::string& reason) { return host::X11DisplayMissing(reason); }
unsigned long DisplayRootWindow() { return host::RootWindowId(); }
std::string LastWindowFailure() { return host::WindowFailure(); }
void EndWindows() { host::RequestTermination(); }
// A plain assignment, so one handler is held at a time and a second call replaces the first.
void OnProfileUnreadable(void (*handler)(const char* path, const char* reason)) { ProfileReportSink = handler; }
// Path and reason come from two separate LastProfileProblem calls, so fetch both before writing
// another profile, or they may describe different failures.
std::string LastProfileWriteFailurePath() { return LastProfileProblem().path; }
std::string LastProfileWriteFailureReason() { return LastProfileProblem().reason; }

} // namespace platform
