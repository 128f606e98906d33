// SPDX-License-Identifier: MIT

// The message queue and loop: posted and sent messages, WM_QUIT, WM_PAINT,
// WM_TIMER from the timers, the host's events (reported to HostEventSink.cpp,
// which turns them into messages), and closing on a signal.

#include "MessageQueue.h"
#include "PeerWindows.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/host/Host.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace platform {
namespace {

using Clock = MessageClock;

std::deque<MSG>& Queue()
{
    static auto* queue = new std::deque<MSG>();
    return *queue;
}

// WM_QUIT is kept as a flag outside the queue, so that it is handed out only when no queued
// message passes the filter.
bool quitPosted = false;
int quitCode = 0;
Clock::time_point nextForeignCheck{};

constexpr auto ForeignCheckInterval = std::chrono::milliseconds(250);
// Caps each sleep of GetMessageA, so that what Pump polls for, such as a termination request or a
// peer's request, is noticed within about a tenth of a second.
constexpr auto LongestWait = std::chrono::milliseconds(100);

// Everything that happens before a message is taken: the host's events, the
// foreign parents, a termination request, and freeing destroyed records.
void Pump()
{
    CollectDestroyedWindows();
    if (host::TakeTerminationRequest()) {
        // Counts windows that are not children, and children whose parent is foreign. If there are
        // none, there is nothing to destroy, and the quit is posted directly so that the loop
        // still ends.
        bool any = false;
        for (Window* window : AllWindows())
            any = any || !window->IsChild() || window->foreignParent;
        if (any)
            DestroyTopLevelWindows();
        else
            PostQuitMessage(0);
    }
    Clock::time_point now = Clock::now();
    if (now >= nextForeignCheck) {
        // The next time is set before the check runs, so a nested Pump during the check does not
        // start a second one.
        nextForeignCheck = now + ForeignCheckInterval;
        CheckForeignParents();
    }
    ServePeerRequests();
    host::PumpEvents(HostEventSink());
}

// Looks for a message in a fixed order: queued messages, then WM_QUIT, then WM_PAINT, then timers.
// Each source is reached only when the ones before it have nothing that passes the filter.
bool TakeMessage(MSG* message, HWND window, UINT first, UINT last, bool remove)
{
    Pump();
    auto& queue = Queue();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // A message that fails the filter keeps its place, so the order among the remaining ones
        // does not change.
        if (!InFilter(*it, window, first, last))
            continue;
        *message = *it;
        if (remove)
            queue.erase(it);
        return true;
    }
    // The window filter does not hold back WM_QUIT, but a message range does: a range of keyboard
    // messages only leaves the quit pending.
    if (quitPosted && (first == 0 && last == 0 ? true : (WM_QUIT >= first && WM_QUIT <= last))) {
        *message = MSG{};
        message->message = WM_QUIT;
        // Widened through a signed type, so that a negative exit code such as -1 keeps its value
        // in the wider wParam.
        message->wParam = static_cast<WPARAM>(static_cast<INT_PTR>(quitCode));
        message->time = MessageTime();
        // A peek without removal leaves the quit pending for the next call.
        if (remove)
            quitPosted = false;
        return true;
    }
    // WM_PAINT is made up from the window's state and not queued, so several invalidations give
    // one message. Taking it clears nothing, even with remove: it returns until needsPaint is
    // reset, which BeginPaint does.
    MSG paint{};
    paint.message = WM_PAINT;
    for (Window* record : AllWindows()) {
        if (!record->needsPaint || !record->visible || record->destroying)
            continue;
        paint.hwnd = HandleOf(record);
        if (!InFilter(paint, window, first, last))
            continue;
        paint.time = MessageTime();
        *message = paint;
        return true;
    }
    return TakeTimerMessage(message, window, first, last, remove, Clock::now());
}

// How long GetMessageA may sleep before something is due.
int WaitMilliseconds()
{
    Clock::time_point now = Clock::now();
    Clock::time_point until = now + LongestWait;
    until = NextTimerDue(until);
    bool foreign = false;
    for (Window* window : AllWindows())
        foreign = foreign || window->foreignParent != 0;
    if (foreign)
        until = std::min(until, nextForeignCheck);
    // Rounded up, because 0.4 ms rounded down to 0 would wake the loop before the timer is due. A
    // time already past gives a negative value, which the clamp turns into 0.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, LongestWait.count()));
}

} // namespace

DWORD MessageTime() { return host::Ticks(); }

bool InFilter(const MSG& message, HWND window, UINT first, UINT last)
{
    // Both limits at zero mean no range at all, not a range holding only message 0.
    if (first != 0 || last != 0) {
        if (message.message < first || message.message > last)
            return false;
    }
    // This special handle selects messages posted without a window.
    if (window == reinterpret_cast<HWND>(-1))
        return message.hwnd == nullptr;
    if (!window || message.hwnd == window)
        return true;
    // A window filter also takes the window's children.
    return IsDescendant(FindWindowRecord(window), message.hwnd);
}

// The time and the cursor position are those of the moment of queueing, not of the moment when the
// message is taken.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG entry{};
    entry.hwnd = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.time = MessageTime();
    GetCursorPos(&entry.pt);
    Queue().push_back(entry);
}

void ForgetWindowMessages(HWND window)
{
    auto& queue = Queue();
    // Only messages for exactly this handle go; those of its children stay until the children are
    // forgotten themselves.
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const MSG& m) { return m.hwnd == window; }),
                queue.end());
    ForgetWindowTimers(window);
}

} // namespace platform

using platform::FindWindowRecord;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message)
        return FALSE;
    return platform::TakeMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    // The error result is -1, as FALSE is kept for WM_QUIT.
    if (!message)
        return -1;
    for (;;) {
        if (platform::TakeMessage(message, window, filterMin, filterMax, true))
            return message->message == WM_QUIT ? FALSE : TRUE;
        // Nothing for this filter: at least a millisecond's sleep, since a due
        // timer that the filter leaves out would otherwise make this spin.
        int wait = std::max(1, platform::WaitMilliseconds());
        // Drawing left pending outside a GetDC and ReleaseDC pair is shown
        // before the loop sleeps.
        platform::host::ShowAllPending();
        // Host events that arrive during the wait go to the sink; the next round then looks in the
        // queue again for what they have produced.
        platform::host::WaitForEvents(wait, platform::HostEventSink());
    }
}

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    UINT key = static_cast<UINT>(message->wParam);
    const platform::host::Modifiers& modifiers = platform::ReportedInput().modifiers;
    bool shift = modifiers.shift;
    bool caps = modifiers.capsLock;
    bool control = modifiers.control;
    int character = 0;
    // Control gives the control codes, so Ctrl+A is 1. Otherwise Shift and Caps Lock cancel each
    // other out: with exactly one of them on, key 65 stays 'A', else 65 + 32 = 97 gives 'a'.
    if (key >= 'A' && key <= 'Z')
        character = control ? static_cast<int>(key - 'A' + 1) : static_cast<int>((shift != caps) ? key : key + 32);
    else if (key >= '0' && key <= '9' && !shift)
        character = static_cast<int>(key);
    else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        character = static_cast<int>('0' + (key - VK_NUMPAD0));
    else if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB)
        character = static_cast<int>(key);
    if (!character)
        return FALSE;
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    platform::QueueMessage(message->hwnd, charMessage, static_cast<WPARAM>(character), message->lParam);
    // A character comes before any message posted after the key.
    auto& queue = platform::Queue();
    // The entry just queued is the last one, so the queue is not empty here. Moving it turns [b,
    // character] into [character, b].
    MSG entry = queue.back();
    queue.pop_back();
    queue.push_front(entry);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    // A timer with a callback carries its address in lParam. The callback is run here and the
    // window procedure does not see the message.
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    platform::Window* window = FindWindowRecord(message->hwnd);
    // The window may have been destroyed between taking the message and dispatching it.
    if (!window)
        return 0;
    return platform::CallProcedure(window, message->message, message->wParam, message->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and queues a message for the thread; a handle that is not null
    // must have a record.
    if (window && !FindWindowRecord(window))
        return FALSE;
    platform::QueueMessage(window, message, wParam, lParam);
    return TRUE;
}

// Calls the window procedure at once and returns its result, so the message overtakes everything
// in the queue.
LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    platform::Window* record = FindWindowRecord(window);
    if (!record)
        return 0;
    return platform::CallProcedure(record, message, wParam, lParam);
}

// Only records the request: messages already queued are still delivered first, and a second call
// before the quit is taken replaces the exit code.
void WINAPI PostQuitMessage(int exitCode)
{
    platform::quitPosted = true;
    platform::quitCode = exitCode;
}
