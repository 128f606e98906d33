// SPDX-License-Identifier: MIT

// The page's events: html5 callbacks queue them, PumpEvents reports them,
// and the wait gives the browser its turn until one comes.

#include "platform/host/web/Web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <deque>

namespace platform::host {
namespace {

std::deque<std::function<void(EventSink&)>>& Queue()
{
    static std::deque<std::function<void(EventSink&)>> queue;
    return queue;
}

// The modifiers and buttons as the last report left them.
InputState input;
POINT cursor{};
bool canvasChanged = false;
bool terminationRequested = false;
bool focused = true;

// The topmost visible window under a canvas point.
HostWindow* WindowAt(POINT point)
{
    auto& windows = HostWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const RECT& r = (*it)->rect;
        if ((*it)->visible && point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return *it;
    }
    return nullptr;
}

HostWindow* TopWindow()
{
    auto& windows = HostWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->visible)
            return *it;
    }
    return nullptr;
}

void TakeModifiers(bool shift, bool control, bool alt)
{
    input.modifiers.shift = shift;
    input.modifiers.control = control;
    input.modifiers.alt = alt;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*)
{
    TakeModifiers(event->shiftKey, event->ctrlKey, event->altKey);
    KeyEvent key;
    // The DOM's keyCode numbers keys as Windows' virtual-key codes do.
    key.virtualKey = event->keyCode > 0 && event->keyCode < 0xFF ? event->keyCode : 0xFF;
    key.down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    key.repeat = event->repeat;
    if (key.virtualKey == 0x14 && key.down)
        input.modifiers.capsLock = !input.modifiers.capsLock;
    key.state = input;
    QueueEvent([key](EventSink& sink) {
        if (HostWindow* window = TopWindow())
            sink.KeyChanged(window, key);
    });
    // Keys the dialog uses would otherwise scroll the page.
    return key.virtualKey == 0x20 || (key.virtualKey >= 0x25 && key.virtualKey <= 0x28) || key.virtualKey == 0x09;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*)
{
    TakeModifiers(event->shiftKey, event->ctrlKey, event->altKey);
    const double ratio = PixelRatio();
    const POINT point{static_cast<LONG>(event->targetX * ratio), static_cast<LONG>(event->targetY * ratio)};
    cursor = point;
    PointerButton button = PointerButton::None;
    bool down = false;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        button = event->button == 0   ? PointerButton::Left
                 : event->button == 1 ? PointerButton::Middle
                 : event->button == 2 ? PointerButton::Right
                                      : PointerButton::Other;
        down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        if (button == PointerButton::Left)
            input.left = down;
        else if (button == PointerButton::Right)
            input.right = down;
        else if (button == PointerButton::Middle)
            input.middle = down;
    }
    QueueEvent([point, button, down, state = input](EventSink& sink) {
        if (HostWindow* window = WindowAt(point))
            sink.PointerChanged(window, button, down, POINT{point.x - window->rect.left, point.y - window->rect.top},
                                state);
    });
    return button == PointerButton::Right;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* event, void*)
{
    const int notches = event->deltaY < 0 ? 1 : event->deltaY > 0 ? -1 : 0;
    if (notches)
        QueueEvent([notches, state = input](EventSink& sink) {
            if (HostWindow* window = TopWindow())
                sink.WheelTurned(window, notches, state);
        });
    return 0;
}

EM_BOOL OnResize(int, const void*, void*)
{
    canvasChanged = true;
    return 0;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*)
{
    focused = type == EMSCRIPTEN_EVENT_FOCUS;
    QueueEvent([](EventSink& sink) {
        if (HostWindow* window = TopWindow()) {
            if (focused)
                sink.FocusGained(window, 0);
            else
                sink.FocusLost(window, 0);
        }
    });
    return 0;
}

} // namespace

void QueueEvent(std::function<void(EventSink&)> event) { Queue().push_back(std::move(event)); }

bool EventsQueued() { return !Queue().empty() || canvasChanged; }

void StartEvents()
{
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, OnKey);
    emscripten_set_keyup_callback(window, nullptr, true, OnKey);
    emscripten_set_mousedown_callback("canvas", nullptr, true, OnMouse);
    emscripten_set_mouseup_callback("canvas", nullptr, true, OnMouse);
    emscripten_set_mousemove_callback("canvas", nullptr, true, OnMouse);
    emscripten_set_wheel_callback("canvas", nullptr, true, OnWheel);
    emscripten_set_resize_callback(
        window, nullptr, true,
        [](int type, const EmscriptenUiEvent* event, void* data) -> EM_BOOL { return OnResize(type, event, data); });
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true,
                                             [](int type, const EmscriptenFullscreenChangeEvent* event,
                                                void* data) -> EM_BOOL { return OnResize(type, event, data); });
    // Not captured: with capture the window would also hear the page's
    // buttons take and lose the focus, and a full-screen run would close.
    emscripten_set_focus_callback(window, nullptr, false, OnFocus);
    emscripten_set_blur_callback(window, nullptr, false, OnFocus);
}

void PumpEvents(EventSink& sink)
{
    if (!VideoReady())
        return;
    if (canvasChanged) {
        canvasChanged = false;
        // The layout may not have settled on the canvas's new box before the
        // event; the size is read now, on the program's turn.
        RefreshCanvas();
        FollowCanvas(sink);
    }
    while (!Queue().empty()) {
        auto event = std::move(Queue().front());
        Queue().pop_front();
        event(sink);
    }
    sink.QueueEmptied();
}

void WaitForEvents(int milliseconds, EventSink& sink)
{
    // The browser runs its tasks (events, painting) while the program sleeps;
    // short slices let an event end the wait soon after it came.
    constexpr int Slice = 5;
    const DWORD start = Ticks();
    while (!EventsQueued() && !terminationRequested) {
        const int left = milliseconds - static_cast<int>(Ticks() - start);
        if (left <= 0)
            break;
        emscripten_sleep(std::min(left, Slice));
    }
    PumpEvents(sink);
}

POINT CursorPosition() { return cursor; }

void SetCursorVisible(bool visible)
{
    EM_ASM(
        {
            var canvas = document.querySelector('canvas');
            if (canvas)
                canvas.style.cursor = $0 ? "auto" : "none";
        },
        visible);
}

void RequestTermination() { terminationRequested = true; }

bool TakeTerminationRequest()
{
    const bool requested = terminationRequested;
    terminationRequested = false;
    return requested;
}

// Nothing signals a page; the page asks through RequestTermination.
void InstallTerminationHandlers() { }
void SetAbruptExitCleanup(void (*)()) { }

// A canvas does not go away under the program.
void ReportDisplayLossTo(EventSink&) { }

void Shutdown() { }

} // namespace platform::host
