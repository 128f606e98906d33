// SPDX-License-Identifier: MIT

// What the host reports about its windows, turned into the window layer's
// doing: keys and mouse input posted to the window that owns the host window,
// activation, sizes and moves, the close box, WM_DISPLAYCHANGE.

#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/Program.h"
#include "platform/host/Host.h"

#include <vector>

namespace platform {
namespace {

// The window a host window belongs to, while it is not being destroyed.
Window* LiveWindowOf(const host::HostWindow* hostWindow)
{
    Window* window = WindowOfHost(hostWindow);
    return window && !window->destroying ? window : nullptr;
}

// The window that takes input from a host window, when it accepts input.
Window* InputWindow(const host::HostWindow* hostWindow)
{
    Window* window = LiveWindowOf(hostWindow);
    return window && window->enabled ? window : nullptr;
}

// Key-message lParam bits: the repeat count is in the low word, the scan
// code in bits 16 to 23.
constexpr LPARAM AltDownBit = 1L << 29;
constexpr LPARAM PreviousStateBit = 1L << 30;
constexpr LPARAM TransitionBit = 1L << 31;

UINT PointerMessage(host::PointerButton button, bool down)
{
    switch (button) {
    case host::PointerButton::None:
        return WM_MOUSEMOVE;
    case host::PointerButton::Left:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case host::PointerButton::Right:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case host::PointerButton::Middle:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
    }
}

// The MK_xxx flags of a report's buttons and modifiers.
WPARAM MouseKeyFlags(const host::InputState& state)
{
    WPARAM keys = 0;
    if (state.left)
        keys |= MK_LBUTTON;
    if (state.right)
        keys |= MK_RBUTTON;
    if (state.middle)
        keys |= MK_MBUTTON;
    if (state.modifiers.shift)
        keys |= MK_SHIFT;
    if (state.modifiers.control)
        keys |= MK_CONTROL;
    return keys;
}

class WindowEventSink final : public host::EventSink {
public:
    void KeyChanged(host::HostWindow* hostWindow, const host::KeyEvent& key) override
    {
        input_ = key.state;
        Window* window = InputWindow(hostWindow);
        if (!window)
            return;
        const bool alt = key.state.modifiers.alt;
        const bool system = alt || key.virtualKey == VK_F10 || key.virtualKey == VK_MENU;
        // The repeat count has the low word: at least the one key, at most
        // what the word holds.
        const LPARAM count = key.repeatCount == 0 ? 1 : key.repeatCount > 0xFFFF ? 0xFFFF : key.repeatCount;
        LPARAM lParam = count | (static_cast<LPARAM>(key.scanCode & 0xFF) << 16);
        if (alt)
            lParam |= AltDownBit;
        if (!key.down)
            lParam |= PreviousStateBit | TransitionBit;
        else if (key.repeat)
            lParam |= PreviousStateBit;
        const UINT message = key.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        QueueMessage(HandleOf(window), message, key.virtualKey, static_cast<LPARAM>(static_cast<DWORD>(lParam)));
    }

    void PointerChanged(host::HostWindow* hostWindow, host::PointerButton button, bool down, POINT position,
                        const host::InputState& state) override
    {
        input_ = state;
        Window* window = InputWindow(hostWindow);
        if (!window)
            return;
        const UINT message = PointerMessage(button, down);
        HWND handle = HandleOf(window);
        const WPARAM keys = MouseKeyFlags(state);
        SendMessageA(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, message));
        if (IsWindow(handle))
            QueueMessage(handle, message, keys, MAKELPARAM(position.x, position.y));
    }

    void WheelTurned(host::HostWindow* hostWindow, int notches, const host::InputState& state) override
    {
        input_ = state;
        Window* window = InputWindow(hostWindow);
        if (!window)
            return;
        POINT point = host::CursorPosition();
        auto delta = static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA));
        QueueMessage(HandleOf(window), WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(state), delta),
                     MAKELPARAM(point.x, point.y));
    }

    void FocusGained(host::HostWindow* hostWindow, int part) override
    {
        focusWindow_ = hostWindow;
        focusPart_ = part;
        focusLost_ = false;
        // A child of a foreign window is not activated by Win32 here, so its
        // focus is not the program's.
        Window* window = LiveWindowOf(hostWindow);
        if (window && !window->foreignParent)
            HostFocusGained(window);
    }

    void FocusLost(host::HostWindow* hostWindow, int part) override
    {
        if (hostWindow && hostWindow == focusWindow_ && part == focusPart_)
            focusWindow_ = nullptr;
        Window* window = LiveWindowOf(hostWindow);
        if (window && !window->foreignParent)
            focusLost_ = true;
    }

    void QueueEmptied() override
    {
        if (!focusLost_)
            return;
        focusLost_ = false;
        if (!focusWindow_ || !LiveWindowOf(focusWindow_))
            HostFocusLeft();
    }

    void Resized(host::HostWindow* hostWindow, int width, int height) override
    {
        // A child of a foreign window fills it, so it takes the new size too.
        Window* window = LiveWindowOf(hostWindow);
        if (!window || (width == window->Width() && height == window->Height()))
            return;
        HWND handle = HandleOf(window);
        window->rect.right = window->rect.left + width;
        window->rect.bottom = window->rect.top + height;
        SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(width, height));
        if (IsWindow(handle))
            InvalidateRect(handle, nullptr, TRUE);
    }

    void Moved(host::HostWindow* hostWindow, POINT position) override
    {
        Window* window = LiveWindowOf(hostWindow);
        if (!window || window->foreignParent)
            return;
        const int width = window->Width(), height = window->Height();
        window->rect = RECT{position.x, position.y, position.x + width, position.y + height};
    }

    void CloseRequested(host::HostWindow* hostWindow) override
    {
        Window* window = LiveWindowOf(hostWindow);
        if (window && window->enabled)
            QueueMessage(HandleOf(window), WM_CLOSE, 0, 0);
    }

    void Exposed(host::HostWindow* hostWindow) override
    {
        // The surface keeps the window's pixels: show them again.
        if (LiveWindowOf(hostWindow))
            host::ShowSurface(hostWindow);
    }

    // Tells every top-level window that the displays changed, as Windows does
    // with WM_DISPLAYCHANGE (bits a pixel, and the primary display's size).
    void DisplaysChanged() override
    {
        int width = 0, height = 0;
        host::ScreenSize(width, height);
        std::vector<HWND> handles;
        for (Window* window : AllWindows()) {
            if (window->hostWindow && !window->destroying && !window->foreignParent)
                handles.push_back(HandleOf(window));
        }
        for (HWND handle : handles) {
            if (IsWindow(handle))
                SendMessageA(handle, WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
        }
    }

    // No message can reach a window on a display that is gone: the program's
    // handler says so, and the host ends the process.
    void DisplayLost(const char* display) override
    {
        if (displayLostHandler)
            displayLostHandler(display);
    }

    void (*displayLostHandler)(const char* display) = nullptr;

    const host::InputState& Input() const { return input_; }

    // A host window going away takes the focus with it.
    void Forget(const host::HostWindow* hostWindow)
    {
        if (hostWindow == focusWindow_)
            focusWindow_ = nullptr;
    }

private:
    // The part of a host window the focus reports gave the keyboard last,
    // null once it lost it. It is kept per part rather than per host window:
    // the host moves the focus between the parts of a window spanning
    // displays by a loss and a gain, in either order.
    const host::HostWindow* focusWindow_ = nullptr;
    int focusPart_ = 0;
    // The buttons and modifiers of the last input report.
    host::InputState input_;
    // Whether a window of ours lost the focus since the queue was last
    // emptied. A loss is judged only then: the host moves the focus between
    // our own windows (the parts of a window spanning displays, a window it
    // focuses on showing) by a loss and a gain, and only a loss that no gain
    // follows takes the focus to another program.
    bool focusLost_ = false;
};

WindowEventSink& TheSink()
{
    static WindowEventSink sink;
    return sink;
}

} // namespace

host::EventSink& HostEventSink() { return TheSink(); }

const host::InputState& ReportedInput() { return TheSink().Input(); }

void ForgetHostFocus(const host::HostWindow* hostWindow) { TheSink().Forget(hostWindow); }

void OnDisplayLost(void (*handler)(const char* display))
{
    TheSink().displayLostHandler = handler;
    host::ReportDisplayLossTo(TheSink());
}

} // namespace platform
