// SPDX-License-Identifier: MIT

// Top-level windows of our other processes, found without X11 (on Wayland, and
// wherever a window cannot carry a property that others read): a window
// announces its class through a unix socket in the user's runtime directory,
// $XDG_RUNTIME_DIR, else /tmp/<ProgramName>-<uid>, each accepted only when it is the
// user's own directory that no one else may enter. The socket file (mode 0600)
// is named after the class, case folded, so that FindWindowA of another process
// finds it; a connection that sends "raise" asks the window to come forward.
// The listening window's message loop serves the requests (ServePeerRequests).
//
// A window found this way is named by a handle of its own, which IsWindow and
// SetForegroundWindow understand; it is neither a record nor an X11 id.
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform {

// Listens for other processes looking for a window of this class; false when
// there is no safe directory, or a live window of another process already
// announced the class (the first one keeps it).
bool AnnounceWindow(HWND window, const char* className);
// Stops listening for the window and removes its socket file.
void WithdrawWindow(HWND window);

// A window of that class announced by another process (or this one): its
// handle, or null when none answers.
HWND FindPeerWindow(const char* className);
bool IsPeerWindow(HWND window);
// Whether the window behind a peer handle still answers.
bool PeerWindowAlive(HWND window);
// Asks the window behind a peer handle to come forward; false when it is gone.
bool RaisePeerWindow(HWND window);

// Accepts and answers the requests waiting for our announced windows. Cheap
// when nothing is announced; called from the message loop.
void ServePeerRequests();

// Where the sockets live: the safe runtime directory, empty when there is none.
std::string PeerSocketDirectory();

} // namespace platform
