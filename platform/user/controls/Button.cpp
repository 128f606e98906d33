// SPDX-License-Identifier: MIT

// The "Button" class: push buttons, clicked with the mouse or the space bar.

#include "ControlPainter.h"
#include "ControlState.h"

#include "platform/user/WindowInternal.h"
#include "platform/user/dialog/DialogFont.h"

#include <algorithm>

namespace platform {
namespace {

// Turns mouse and space-bar input into a pressed look and a BN_CLICKED message to the parent.
// ButtonProc first offers each message to HandleCommonMessage, then updates the flags in
// ButtonState and calls PaintButton, which draws from those flags, the focus and the enabled
// state. mouseHeld and spaceHeld record which input began the press, so a release counts only if
// its press was seen here. Click comes after the repaint because the parent's handler runs inside
// it and may destroy the window together with its state.
void Click(HWND window)
{
    HWND parent = GetParent(window);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(WindowId(window)), BN_CLICKED),
                     reinterpret_cast<LPARAM>(window));
}

bool Inside(HWND window, POINT point)
{
    const RECT client = ClientOf(window);
    // PtInRect leaves out the right and bottom edges: on a client area 75 wide, x = 74 is inside
    // and x = 75 is not.
    return PtInRect(&client, point) != FALSE;
}

} // namespace

void PaintButton(HWND window, ButtonState& state)
{
    DialogPainter painter(window);
    if (!painter.Valid())
        return;
    RECT rect = ClientOf(window);
    painter.Fill(rect, DialogColour::Face);
    // The focused push button is the default one: it gets the black frame.
    const bool focused = GetFocus() == window;
    if (focused || state.pressed) {
        painter.Frame(rect, DialogColour::DarkShadow, DialogColour::DarkShadow);
        // The edge, text and focus dots below are all placed from this smaller rectangle, so they
        // stay inside the black frame.
        rect = RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    }
    if (state.pressed)
        painter.Frame(rect, DialogColour::Shadow, DialogColour::Shadow);
    else
        painter.ButtonEdge(rect);

    if (state.font) {
        const std::string text = TextOf(window);
        const int textWidth = state.font->TextWidth(text);
        const int offset = state.pressed ? 1 : 0;
        // With rect from 1 to 74 and text 30 wide, x is 1 + 43 / 2 = 22, or 23 while pressed.
        const int x = rect.left + (rect.right - rect.left - textWidth) / 2 + offset;
        const int y = rect.top + (rect.bottom - rect.top - state.font->Height()) / 2 + offset;
        // ButtonEdge is two pixels thick, so long text is cut before it can cover the edge.
        const RECT inside{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        const std::uint32_t colour = IsWindowEnabled(window) ? DialogColour::Text : DialogColour::Shadow;
        painter.Text(*state.font, x, y, text, colour, inside);
    }
    if (focused)
        painter.FocusRect(RECT{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3});
    painter.Present();
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* state = StateOf<ButtonState>(window, ControlKind::Button);
    if (LRESULT result = 0; HandleCommonMessage(window, message, wParam, lParam, MakeState<ButtonState>, result))
        return result;
    switch (message) {
    case WM_GETDLGCODE:
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (state) {
            if (message == WM_KILLFOCUS) {
                state->spaceHeld = false;
                // Losing the focus ends a press made with the space bar, but one still held by the
                // mouse keeps its look.
                state->pressed = state->mouseHeld && state->pressed;
            }
            PaintButton(window, *state);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (state && IsWindowEnabled(window)) {
            state->mouseHeld = true;
            state->pressed = true;
            // SetFocus sends WM_SETFOCUS back into this procedure before it returns, so the flags
            // are set first and that repaint already shows the button down.
            if (GetFocus() != window)
                SetFocus(window);
            // Focus handlers may have destroyed the window, and its state with it.
            if (IsWindow(window))
                PaintButton(window, *state);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state && state->mouseHeld) {
            const bool pressed = Inside(window, PointOf(lParam));
            // Repaints only when the pointer crosses the border, not on each move.
            if (pressed != state->pressed) {
                state->pressed = pressed;
                PaintButton(window, *state);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state && state->mouseHeld) {
            state->mouseHeld = false;
            // The release point decides: dragging off the button before letting go cancels the
            // click.
            const bool clicked = Inside(window, PointOf(lParam));
            state->pressed = false;
            PaintButton(window, *state);
            if (clicked)
                Click(window);
        }
        return 0;
    case WM_KEYDOWN:
        // Key repeat sends this again while the bar is held, which only sets the same flags; the
        // click waits for WM_KEYUP.
        if (state && wParam == VK_SPACE && IsWindowEnabled(window)) {
            state->spaceHeld = true;
            state->pressed = true;
            PaintButton(window, *state);
        }
        return 0;
    case WM_KEYUP:
        if (state && wParam == VK_SPACE && state->spaceHeld) {
            state->spaceHeld = false;
            state->pressed = false;
            PaintButton(window, *state);
            Click(window);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool IsPushButton(HWND control)
{
    if (!StateOf<ButtonState>(control, ControlKind::Button))
        return false;
    // The button type is a number in the low style bits, and BS_PUSHBUTTON is 0, so it has to be
    // masked out and compared rather than tested as a flag.
    const DWORD type = WindowStyle(control) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

} // namespace platform
