// SPDX-License-Identifier: MIT

// What the control classes share: their registration, the predefined class
// names of templates, fonts, and repainting.

#include "ControlState.h"

#include "platform/user/WindowInternal.h"

#include <algorithm>

namespace platform {
namespace {

// Keeps the table from window to control state and sends shared work to the right control class.
// HandleCommonMessage adds an entry on WM_NCCREATE and erases it on WM_NCDESTROY; before and after
// that, lookups give null and callers do nothing. PaintControl picks the paint function by the
// state's kind, and the common messages that change a control's look go through it.
ControlState* AnyStateOf(HWND window)
{
    auto& controls = Controls();
    auto found = controls.find(window);
    return found == controls.end() ? nullptr : found->second.get();
}

} // namespace

std::unordered_map<HWND, std::unique_ptr<ControlState>>& Controls()
{
    static std::unordered_map<HWND, std::unique_ptr<ControlState>> controls;
    return controls;
}

std::string TextOf(HWND window)
{
    char buffer[512];
    // Text longer than 511 characters is cut to leave room for the terminating null.
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, buffer + std::max(0, length));
}

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

void RegisterDialogControlClasses()
{
    // The initialiser of a static local runs once, on the first call.
    static const bool registered = [] {
        RegisterInternalClass("Static", StaticProc);
        RegisterInternalClass("ScrollBar", ScrollBarProc);
        RegisterInternalClass("Button", ButtonProc);
        return true;
    }();
    (void)registered;
}

const char* PredefinedClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return "Button";
    case 0x81:
        return "Edit";
    case 0x82:
        return "Static";
    case 0x83:
        return "ListBox";
    case 0x84:
        return "ScrollBar";
    case 0x85:
        return "ComboBox";
    default:
        return nullptr;
    }
}

void SetControlFont(HWND control, DialogFont* font)
{
    // Only the pointer is kept, so the font must outlive its use by the control. Nothing is
    // repainted here.
    if (ControlState* state = AnyStateOf(control))
        state->font = font;
}

void PaintControl(HWND control)
{
    ControlState* state = AnyStateOf(control);
    if (!state)
        return;
    // Each state type sets its own kind when constructed, which is what makes these casts valid.
    switch (state->kind) {
    case ControlKind::Static:
        PaintStatic(control, static_cast<StaticState&>(*state));
        break;
    case ControlKind::ScrollBar:
        PaintScrollBar(control, static_cast<ScrollState&>(*state));
        break;
    case ControlKind::Button:
        PaintButton(control, static_cast<ButtonState&>(*state));
        break;
    }
}

bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         std::unique_ptr<ControlState> (*makeState)(), LRESULT& result)
{
    switch (message) {
    case WM_NCCREATE:
        Controls()[window] = makeState();
        result = DefWindowProcA(window, message, wParam, lParam);
        return true;
    case WM_NCDESTROY:
        // Frees the state, so a pointer obtained earlier must not be used after this.
        Controls().erase(window);
        result = 0;
        return true;
    case WM_ERASEBKGND:
        // Nonzero reports the background as erased, since the paint covers it.
        result = 1;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint clears the update region even if there is no state to paint; otherwise
        // WM_PAINT would keep coming.
        BeginPaint(window, &paint);
        PaintControl(window);
        EndPaint(window, &paint);
        result = 0;
        return true;
    }
    // A new text or a change of state shows at once.
    case WM_SETTEXT:
        // The default handler stores the text first, so that the repaint reads the new one.
        result = DefWindowProcA(window, message, wParam, lParam);
        if (IsWindow(window))
            PaintControl(window);
        return true;
    case WM_ENABLE:
        PaintControl(window);
        result = 0;
        return true;
    default:
        return false;
    }
}

} // namespace platform
