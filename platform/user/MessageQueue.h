// SPDX-License-Identifier: MIT

// What the message queue and the timers share inside user/.
#pragma once

#include "platform/win32.h"

#include <chrono>

namespace platform {

using MessageClock = std::chrono::steady_clock;

// Whether a message passes GetMessageA's filter: a window (its children
// included; (HWND)-1 for thread messages only) and a message range.
bool InFilter(const MSG& message, HWND window, UINT first, UINT last);

// The time stamp of a message taken now.
DWORD MessageTime();

// The most overdue timer that passes the filter, as its WM_TIMER message;
// false when none is due. When `remove`, the timer's next expiry is set.
bool TakeTimerMessage(MSG* message, HWND window, UINT first, UINT last, bool remove, MessageClock::time_point now);

// The earlier of `limit` and the next timer's expiry.
MessageClock::time_point NextTimerDue(MessageClock::time_point limit);

// The window's timers go (it is being destroyed).
void ForgetWindowTimers(HWND window);

} // namespace platform
