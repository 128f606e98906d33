// SPDX-License-Identifier: MIT

// The "Static" class: left-aligned text and icons.

#include "ControlPainter.h"
#include "ControlState.h"

#include "platform/user/WindowInternal.h"
#include "platform/user/dialog/DialogFont.h"

#include <algorithm>

namespace platform {

// Draws static controls and turns one into an icon control. StaticProc offers each message to
// HandleCommonMessage first and passes on what that leaves to DefWindowProcA. SetStaticIcon fills
// in the StaticState that PaintStatic reads: once isIcon is set, the icon is drawn in place of the
// window text.
void PaintStatic(HWND window, StaticState& state)
{
    DialogPainter painter(window);
    if (!painter.Valid())
        return;
    const RECT client = ClientOf(window);
    painter.Fill(client, DialogColour::Face);
    if (state.isIcon) {
        painter.Image(0, 0, state.icon.width, state.icon.height, state.icon.pixels.data(), state.iconScale);
    } else if (state.font) {
        // Left-aligned text from the top-left corner, clipped to the control.
        const std::uint32_t colour = IsWindowEnabled(window) ? DialogColour::Text : DialogColour::Shadow;
        painter.Text(*state.font, 0, 0, TextOf(window), colour, client);
    }
    painter.Present();
}

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; HandleCommonMessage(window, message, wParam, lParam, MakeState<StaticState>, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

void SetStaticIcon(HWND control, WORD iconId)
{
    StaticState* state = StateOf<StaticState>(control, ControlKind::Static);
    if (!state)
        return;
    const int size = ScaleForDisplay(32);
    state->isIcon = true;
    if (!LoadIconPixels(iconId, 32, state->icon))
        return;
    // Whole-number scale, rounded down: a 32-pixel icon gets 2 at 192 dpi (64 / 32) but stays at 1
    // at 144 dpi (48 / 32). The inner max avoids a division by zero, the outer one a scale of 0.
    state->iconScale = std::max(1, size / std::max(1, state->icon.width));
    // An icon static takes the icon's size, whatever the template says.
    SetWindowPos(control, nullptr, 0, 0, state->icon.width * state->iconScale, state->icon.height * state->iconScale,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace platform
