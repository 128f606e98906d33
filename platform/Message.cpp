// The message queue and loop: posted messages, SDL's events turned into
// window messages, WM_QUIT, WM_PAINT, timers, and closing on a signal.

#include "Display.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Allocated on first use and never deleted, so code that still runs while the program's static
// objects are destroyed can use it.
std::deque<MSG>& Queue()
{
    static auto* queue = new std::deque<MSG>();
    return *queue;
}

// Quitting is a flag and not a queue entry, so TakeMessage hands out WM_QUIT after the queued
// messages that pass the filter.
bool quitPosted = false;
int quitCode = 0;
// The type a signal handler may write to. RequestTermination just sets it, and Pump does the work
// later in the normal flow of the program.
volatile std::sig_atomic_t terminationRequested = 0;
Clock::time_point nextForeignCheck{};

// The window and id together identify an entry: SetTimer replaces an entry with the same pair, and
// KillTimer looks for that pair.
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
// Ids for timers without a window count down from here, 0x7FFF first and then 0x7FFE, whatever id
// the caller passed.
UINT_PTR nextThreadTimerId = 0x7FFF;

constexpr auto foreignCheckInterval = std::chrono::milliseconds(250);
// Setting the termination flag does not end a sleep, so this limit is what brings GetMessageA back
// to Pump soon enough to notice it.
constexpr auto longestWait = std::chrono::milliseconds(100);

// The cast keeps the low 32 bits, so the time wraps to 0 after about 49.7 days.
DWORD MessageTime() { return static_cast<DWORD>(SDL_GetTicks64()); }

// With both bounds 0 there is no range test; otherwise both ends are inclusive. The window value
// -1 selects messages that have no window, and null accepts every window.
bool InFilter(const MSG& message, HWND window, UINT first, UINT last)
{
    if (first != 0 || last != 0) {
        if (message.message < first || message.message > last)
            return false;
    }
    if (window == reinterpret_cast<HWND>(-1))
        return message.hwnd == nullptr;
    if (!window || message.hwnd == window)
        return true;
    // A window filter also takes the window's children.
    for (Window* record = FindWindowRecord(message.hwnd); record && record->IsChild();
         record = FindWindowRecord(record->parent)) {
        // The climb goes from parent to parent, so a grandchild matches too. It ends at the first
        // record that is missing or is not a child.
        if (record->parent == window)
            return true;
    }
    return false;
}

// Appends at the tail without checking the window. TranslateMessage relies on the new entry being
// the last one.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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

// ---- SDL events ------------------------------------------------------------------

UINT VirtualKey(SDL_Keycode key, SDL_Scancode scancode)
{
    // SDL's letter keycodes are lower-case ASCII while Windows uses the capitals: SDLK_c is 2 past
    // SDLK_a, which gives 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(0x70 + (key - SDLK_F1));
    // Scancodes for keypad 1 to 9 are consecutive, so keypad 5 gives 0x61 + 4 = 0x65. Keypad 0
    // follows 9 in SDL's order and has its own case below.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return static_cast<UINT>(0x61 + (scancode - SDL_SCANCODE_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_PAUSE: return 0x13;
    case SDLK_CAPSLOCK: return 0x14;
    case SDLK_NUMLOCKCLEAR: return 0x90;
    case SDLK_SCROLLLOCK: return 0x91;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return 0x2D;
    case SDLK_DELETE: return 0x2E;
    case SDLK_KP_0: return 0x60;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    default: return 0xFF; // a key without a Windows code of its own
    }
}

// Combines the buttons and modifiers SDL reports at the time of the call; nothing is taken from
// the event being translated.
WPARAM MouseKeys()
{
    int x = 0, y = 0;
    Uint32 buttons = SDL_GetMouseState(&x, &y);
    SDL_Keymod modifiers = SDL_GetModState();
    WPARAM keys = 0;
    if (buttons & SDL_BUTTON_LMASK)
        keys |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        keys |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        keys |= MK_MBUTTON;
    if (modifiers & KMOD_SHIFT)
        keys |= MK_SHIFT;
    if (modifiers & KMOD_CTRL)
        keys |= MK_CONTROL;
    return keys;
}

// The window that takes input from an SDL window, when it accepts input.
Window* InputWindow(Uint32 windowId)
{
    // Null stands for an unknown window, one being destroyed or a disabled one. The callers then
    // drop the event.
    Window* window = WindowFromSdlId(windowId);
    if (!window || window->destroying || !window->enabled)
        return nullptr;
    return window;
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    Window* window = InputWindow(event.windowID);
    if (!window)
        return;
    bool down = event.type == SDL_KEYDOWN;
    bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    UINT key = VirtualKey(event.keysym.sym, event.keysym.scancode);
    // Alt itself, F10 and any key pressed while Alt is down go out as WM_SYSKEY messages instead
    // of WM_KEY ones.
    bool system = alt || key == 0x79 /* F10 */ || (key == VK_MENU);
    // Bit 0 is a repeat count of 1 and bits 16 to 23 hold the low byte of SDL's scancode. For
    // scancode 4 that is 0x00040001.
    LPARAM lParam = 1 | (static_cast<LPARAM>(event.keysym.scancode & 0xFF) << 16);
    if (alt)
        lParam |= 1L << 29;
    // Bit 30 says the key was already down and bit 31 that it is being released. With scancode 4,
    // an auto-repeat gives 0x40040001 and a release 0xC0040001.
    if (!down)
        lParam |= (1L << 30) | (1L << 31);
    else if (event.repeat)
        lParam |= 1L << 30;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Going through DWORD leaves the upper half zero where LPARAM is 64 bits wide, so bit 31 is
    // not spread as a sign.
    Post(HandleOf(window), message, key, static_cast<LPARAM>(static_cast<DWORD>(lParam)));
}

void TranslateMouse(Uint32 windowId, UINT message, int x, int y, WPARAM keys)
{
    Window* window = InputWindow(windowId);
    if (!window)
        return;
    HWND handle = HandleOf(window);
    // Sent directly, so the window's procedure runs here, before the mouse message is queued. It
    // may destroy the window, which is why the next step tests the saved handle and does not touch
    // the record.
    SendMessageA(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(1 /* HTCLIENT */, message));
    if (IsWindow(handle))
        Post(handle, message, keys, MAKELPARAM(x, y));
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    Window* window = WindowFromSdlId(event.windowID);
    if (!window || window->destroying)
        return;
    HWND handle = HandleOf(window);
    switch (event.event) {
    // The close is posted as a request for the procedure to answer; nothing is destroyed here. A
    // disabled window ignores it.
    case SDL_WINDOWEVENT_CLOSE:
        if (window->enabled)
            Post(handle, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!window->foreignParent)
            ActivateWindow(window, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!window->foreignParent)
            ActivateWindow(window, false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size equal to the record's is no change and sends no WM_SIZE. Otherwise the top left
        // corner stays: left 100 and a new width of 640 make right 740.
        if (!window->foreignParent && (event.data1 != window->Width() || event.data2 != window->Height())) {
            window->rect.right = window->rect.left + event.data1;
            window->rect.bottom = window->rect.top + event.data2;
            // The rectangle is already updated, so a procedure that asks for the size during
            // WM_SIZE sees the new one. It may also destroy the window, hence the check before
            // invalidating.
            SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(event.data1, event.data2));
            if (IsWindow(handle))
                InvalidateRect(handle, nullptr, TRUE);
        }
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!window->foreignParent) {
            // Width and height are read first because the next statement overwrites the rectangle
            // they come from.
            int width = window->Width(), height = window->Height();
            window->rect = RECT{event.data1, event.data2, event.data1 + width, event.data2 + height};
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // The surface keeps the window's pixels: show them again.
        if (window->sdlWindow && SDL_GetWindowSurface(window->sdlWindow))
            SDL_UpdateWindowSurface(window->sdlWindow);
        break;
    default:
        break;
    }
}

void TranslateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_MOUSEMOTION:
        TranslateMouse(event.motion.windowID, WM_MOUSEMOVE, event.motion.x, event.motion.y, MouseKeys());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
        case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
        case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
        default: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; break;
        }
        TranslateMouse(event.button.windowID, message, event.button.x, event.button.y, MouseKeys());
        break;
    }
    case SDL_MOUSEWHEEL: {
        Window* window = InputWindow(event.wheel.windowID);
        if (window) {
            POINT point{};
            GetCursorPos(&point);
            // One wheel step is 120. The sign survives as the bit pattern: a step of -1 gives
            // -120, stored as 0xFF88 in the high word of wParam.
            auto delta = static_cast<WORD>(static_cast<short>(event.wheel.y * 120));
            Post(HandleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(MouseKeys(), delta), MAKELPARAM(point.x, point.y));
        }
        break;
    }
    default:
        break;
    }
}

// Everything that happens before a message is taken: SDL's events, the
// foreign parents, a termination request, and freeing destroyed records.
void Pump()
{
    // Records of destroyed windows are freed here, so a Window pointer obtained before a Pump may
    // be stale after it. Keep the handle and look the record up again.
    CollectDestroyedWindows();
    if (terminationRequested) {
        // Cleared before acting, so that a request arriving during the work below is kept for the
        // next Pump.
        terminationRequested = 0;
        // Becomes true when some window is not a child, or has a foreign parent. Without such a
        // window there is nothing to close, and the program is told to quit directly.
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
        // Set before the check runs, so a Pump entered from within it does not start the check
        // again.
        nextForeignCheck = now + foreignCheckInterval;
        CheckForeignParents();
    }
    // Without video there are no SDL events to read, but posted messages, WM_QUIT and timers still
    // work.
    if (!VideoReady())
        return;
    SDL_Event event;
    // Empties SDL's queue. Some events send messages at once, so window procedures can run inside
    // PeekMessageA or GetMessageA before either returns.
    while (SDL_PollEvent(&event))
        TranslateEvent(event);
}

// Picks the timer that has been due longest among those passing the filter; on a tie the earlier
// entry wins. The pointer refers into the vector, so it must not be used after a timer is added or
// removed.
Timer* DueTimer(HWND window, UINT first, UINT last, Clock::time_point now)
{
    Timer* best = nullptr;
    for (Timer& timer : Timers()) {
        if (timer.due > now)
            continue;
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

// The order of the steps is the priority: queued messages, then WM_QUIT, then painting, then
// timers. A busy queue therefore delays both painting and timers.
bool TakeMessage(MSG* message, HWND window, UINT first, UINT last, bool remove)
{
    Pump();
    auto& queue = Queue();
    // Takes the oldest entry that passes the filter, leaving skipped ones in place and in order.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!InFilter(*it, window, first, last))
            continue;
        *message = *it;
        if (remove)
            queue.erase(it);
        return true;
    }
    // The window filter does not apply to WM_QUIT, but a message range does: a range without it
    // leaves the flag set for a later call.
    if (quitPosted && (first == 0 && last == 0 ? true : (WM_QUIT >= first && WM_QUIT <= last))) {
        *message = MSG{};
        message->message = WM_QUIT;
        message->wParam = static_cast<WPARAM>(static_cast<INT_PTR>(quitCode));
        message->time = MessageTime();
        if (remove)
            quitPosted = false;
        return true;
    }
    MSG paint{};
    paint.message = WM_PAINT;
    for (Window* record : AllWindows()) {
        // WM_PAINT is made up on demand, and needsPaint is not cleared here even when removing.
        // The window keeps producing it until that mark is reset elsewhere.
        if (!record->needsPaint || !record->visible || record->destroying)
            continue;
        paint.hwnd = HandleOf(record);
        if (!InFilter(paint, window, first, last))
            continue;
        paint.time = MessageTime();
        *message = paint;
        return true;
    }
    Clock::time_point now = Clock::now();
    if (Timer* timer = DueTimer(window, first, last, now)) {
        *message = MSG{};
        message->hwnd = timer->window;
        message->message = WM_TIMER;
        message->wParam = timer->id;
        message->lParam = reinterpret_cast<LPARAM>(timer->procedure);
        message->time = MessageTime();
        if (remove) {
            // The next expiry keeps to the timer's own schedule, so that late
            // deliveries neither accumulate drift nor come in bursts.
            timer->due += timer->interval;
            // With an interval of 100, due at 1000 and taken at 1350, the step above gives 1100.
            // That is 250 behind, so 250 / 100 + 1 = 3 more intervals make it 1400, the first slot
            // after now. SetTimer's minimum period keeps the divisor from being zero.
            if (timer->due <= now) {
                auto behind = (now - timer->due) / timer->interval + 1;
                timer->due += behind * timer->interval;
            }
        }
        return true;
    }
    return false;
}

// How long GetMessageA may sleep before something is due.
int WaitMilliseconds()
{
    Clock::time_point now = Clock::now();
    Clock::time_point until = now + longestWait;
    for (const Timer& timer : Timers())
        until = std::min(until, timer.due);
    bool foreign = false;
    for (Window* window : AllWindows())
        foreign = foreign || window->foreignParent != 0;
    // The next check limits the sleep just while some window has a foreign parent.
    if (foreign)
        until = std::min(until, nextForeignCheck);
    // Rounded up, so 2.3 ms becomes 3 and the sleeper does not wake just before the timer is due.
    // An overdue timer gives a negative value, which becomes 0.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, longestWait.count()));
}

} // namespace

// Drops the window's queued messages and its timers together, so TakeMessage returns neither
// afterwards. A null handle would match the messages and timers that belong to no window.
void ForgetWindowMessages(HWND window)
{
    auto& queue = Queue();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const MSG& m) { return m.hwnd == window; }),
                queue.end());
    auto& timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(), [window](const Timer& t) { return t.window == window; }),
                 timers.end());
}

void RequestTermination() { terminationRequested = 1; }

} // namespace platform

using platform::FindWindowRecord;

BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!message)
        return FALSE;
    // Of the flags, only PM_REMOVE is looked at. A plain peek still runs Pump, so it can change
    // the queue and call procedures.
    return platform::TakeMessage(message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                                        : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax)
{
    if (!message)
        return -1;
    for (;;) {
        // A WM_QUIT ends the caller's loop whether it came from PostQuitMessage or was posted as
        // an ordinary message.
        if (platform::TakeMessage(message, window, filterMin, filterMax, true))
            return message->message == WM_QUIT ? FALSE : TRUE;
        // Nothing for this filter: at least a millisecond's sleep, since a due
        // timer that the filter leaves out would otherwise make this spin.
        int wait = std::max(1, platform::WaitMilliseconds());
        if (platform::VideoReady()) {
            SDL_Event event;
            // The wait takes the event out of SDL's queue, so it has to be translated here or it
            // would be lost.
            if (SDL_WaitEventTimeout(&event, wait))
                platform::TranslateEvent(event);
        } else {
            SDL_Delay(static_cast<Uint32>(wait));
        }
    }
}

BOOL WINAPI TranslateMessage(const MSG* message)
{
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    UINT key = static_cast<UINT>(message->wParam);
    bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    bool caps = (SDL_GetModState() & KMOD_CAPS) != 0;
    bool control = (SDL_GetModState() & KMOD_CTRL) != 0;
    int character = 0;
    // Ctrl+C gives 'C' - 'A' + 1 = 3. Otherwise Shift and Caps Lock cancel each other: exactly one
    // of them gives the capital, both or neither the small letter, 32 higher.
    if (key >= 'A' && key <= 'Z')
        character = control ? static_cast<int>(key - 'A' + 1) : static_cast<int>((shift != caps) ? key : key + 32);
    else if (key >= '0' && key <= '9' && !shift)
        character = static_cast<int>(key);
    else if (key >= 0x60 && key <= 0x69)
        character = static_cast<int>('0' + (key - 0x60));
    else if (key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB)
        character = static_cast<int>(key);
    // Keys not covered above, among them shifted digits and punctuation, produce no character
    // message.
    if (!character)
        return FALSE;
    UINT charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    platform::Post(message->hwnd, charMessage, static_cast<WPARAM>(character), message->lParam);
    // A character comes before any message posted after the key.
    auto& queue = platform::Queue();
    MSG entry = queue.back();
    queue.pop_back();
    queue.push_front(entry);
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    // A timer with a procedure bypasses the window altogether, so it also works for timers set
    // without one.
    if (message->message == WM_TIMER && message->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    platform::Window* window = FindWindowRecord(message->hwnd);
    // The window may have been destroyed since the message was taken, and messages posted without
    // a window end here too.
    if (!window)
        return 0;
    return platform::CallProcedure(window, message->message, message->wParam, message->lParam);
}

BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window is accepted and makes a message that belongs to no window; an unknown handle
    // is refused.
    if (window && !FindWindowRecord(window))
        return FALSE;
    platform::Post(window, message, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the procedure at once, ahead of everything queued. An unknown window gives 0, which a
    // caller cannot tell from a procedure's own 0.
    platform::Window* record = FindWindowRecord(window);
    if (!record)
        return 0;
    return platform::CallProcedure(record, message, wParam, lParam);
}

void WINAPI PostQuitMessage(int exitCode)
{
    // Calling this again before WM_QUIT is taken still yields one message, with the latest exit
    // code.
    platform::quitPosted = true;
    platform::quitCode = exitCode;
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc)
{
    if (window && !FindWindowRecord(window))
        return 0;
    // Windows' shortest and longest timer periods.
    elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    if (!window)
        id = platform::nextThreadTimerId--;
    auto interval = std::chrono::duration_cast<platform::Clock::duration>(std::chrono::milliseconds(elapse));
    platform::Timer timer{window, id, interval, platform::Clock::now() + interval, timerProc};
    auto& timers = platform::Timers();
    for (platform::Timer& existing : timers) {
        // Setting an existing timer again replaces its period and procedure and restarts its wait,
        // so no pair occurs twice.
        if (existing.window == window && existing.id == id) {
            existing = timer;
            return window && id == 0 ? 1 : id;
        }
    }
    timers.push_back(timer);
    // 0 means failure, so a window's timer with id 0 is reported as 1 although it is stored under
    // 0.
    return window && id == 0 ? 1 : id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
    auto& timers = platform::Timers();
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const platform::Timer& timer) { return timer.window == window && timer.id == id; });
    if (it == timers.end())
        return FALSE;
    // WM_TIMER is made from this list on demand, so removing the entry leaves no expiry waiting in
    // the queue.
    timers.erase(it);
    return TRUE;
}
