// SPDX-License-Identifier: MIT

// Timers: SetTimer and KillTimer, and the WM_TIMER messages the queue hands
// out when they are due.

#include "MessageQueue.h"
#include "WindowRecord.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

using Clock = MessageClock;

// One running timer, identified by window and id together. The due time is the next expiry and
// moves on only when a message is taken with removal.
struct Timer {
    HWND window;
    UINT_PTR id;
    Clock::duration interval;
    Clock::time_point due;
    TIMERPROC procedure;
};
std::vector<Timer>& Timers()
{
    static auto* timers = new std::vector<Timer>();
    return *timers;
}
// Ids for timers without a window count down from here: 32767, then 32766.
UINT_PTR nextThreadTimerId = 0x7FFF;

// Picks the timer that has been due longest among those the filter lets through. The pointer leads
// into the table, so it holds only until a timer is added or erased.
Timer* DueTimer(HWND window, UINT first, UINT last, Clock::time_point now)
{
    Timer* best = nullptr;
    for (Timer& timer : Timers()) {
        if (timer.due > now)
            continue;
        // A trial message puts the timer through the same filter as other messages. A timer that
        // is filtered out stays due for a later call.
        MSG probe{};
        probe.hwnd = timer.window;
        probe.message = WM_TIMER;
        if (!InFilter(probe, window, first, last))
            continue;
        if (!best || timer.due < best->due)
            best = &timer;
    }
    return best;
}

} // namespace

bool TakeTimerMessage(MSG* message, HWND window, UINT first, UINT last, bool remove, Clock::time_point now)
{
    Timer* timer = DueTimer(window, first, last, now);
    if (!timer)
        return false;
    *message = MSG{};
    message->hwnd = timer->window;
    message->message = WM_TIMER;
    message->wParam = timer->id;
    message->lParam = reinterpret_cast<LPARAM>(timer->procedure);
    message->time = MessageTime();
    // Without removal the timer stays due, so the next look finds it again.
    if (remove) {
        // The next expiry keeps to the timer's own schedule, so that late
        // deliveries neither accumulate drift nor come in bursts.
        timer->due += timer->interval;
        // With an interval of 10, a due time of 100 and now at 135, the due time first becomes
        // 110. Then behind is 25 / 10 + 1 = 3 and the timer is next due at 140, strictly after
        // now.
        if (timer->due <= now) {
            auto behind = (now - timer->due) / timer->interval + 1;
            timer->due += behind * timer->interval;
        }
    }
    return true;
}

// The result may lie in the past when a timer is overdue. Without an earlier timer it is the limit
// itself.
Clock::time_point NextTimerDue(Clock::time_point limit)
{
    for (const Timer& timer : Timers())
        limit = std::min(limit, timer.due);
    return limit;
}

void ForgetWindowTimers(HWND window)
{
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [window](const Timer& t) { return t.window == window; }),
                 timers.end());
}

} // namespace platform

using platform::FindWindowRecord;

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc)
{
    if (window && !FindWindowRecord(window))
        return 0;
    // Windows' shortest and longest timer periods.
    elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    // The caller's id is replaced here, so the returned one is needed for KillTimer.
    if (!window)
        id = platform::nextThreadTimerId--;
    auto interval = std::chrono::duration_cast<platform::Clock::duration>(std::chrono::milliseconds(elapse));
    platform::Timer timer{window, id, interval, platform::Clock::now() + interval, timerProc};
    auto& timers = platform::Timers();
    for (platform::Timer& existing : timers) {
        if (existing.window == window && existing.id == id) {
            // Setting a timer again replaces its interval and procedure and starts a full new
            // period.
            existing = timer;
            // Id 0 is valid for a window but would read as failure, so 1 is returned. The table
            // still holds 0.
            return window && id == 0 ? 1 : id;
        }
    }
    timers.push_back(timer);
    return window && id == 0 ? 1 : id;
}

// WM_TIMER messages are made from the table on request, so an erased timer yields no more of them.
BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    auto& timers = platform::Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const platform::Timer& timer) { return timer.window == window && timer.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
