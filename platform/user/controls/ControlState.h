// SPDX-License-Identifier: MIT

// What the three control classes share: the state each control keeps, the
// table of controls, and their paint and window procedures.
#pragma once

#include "Controls.h"
#include "platform/user/Icon.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

enum class ControlKind { Static, ScrollBar, Button };

struct ControlState {
    explicit ControlState(ControlKind kind) : kind(kind) { }
    virtual ~ControlState() = default;
    ControlKind kind;
    DialogFont* font = nullptr;
};

struct StaticState : ControlState {
    StaticState() : ControlState(ControlKind::Static) { }
    bool isIcon = false;
    IconPixels icon;
    int iconScale = 1;
};

enum class ScrollPart { None, LeftArrow, LeftTrough, Thumb, RightTrough, RightArrow };

struct ScrollState : ControlState {
    ScrollState() : ControlState(ControlKind::ScrollBar) { }
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    ScrollPart pressedPart = ScrollPart::None; // while the left button is held
    bool pointerInPart = false;
    int grabOffset = 0; // pointer's distance from the thumb's left edge while dragging
    int trackPosition = 0;
    int trackPixel = 0; // the dragged thumb's left edge
};

struct ButtonState : ControlState {
    ButtonState() : ControlState(ControlKind::Button) { }
    bool mouseHeld = false;
    bool spaceHeld = false;
    bool pressed = false; // drawn pushed in
};

// The state of every live control, by window.
std::unordered_map<HWND, std::unique_ptr<ControlState>>& Controls();

// The state of a control of the given kind; null for any other window.
template <typename State> State* StateOf(HWND window, ControlKind kind)
{
    auto& controls = Controls();
    auto found = controls.find(window);
    if (found == controls.end() || found->second->kind != kind)
        return nullptr;
    return static_cast<State*>(found->second.get());
}

// The pointer position of a mouse message.
inline POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// A window's text and client rectangle.
std::string TextOf(HWND window);
RECT ClientOf(HWND window);

void PaintStatic(HWND window, StaticState& state);
void PaintScrollBar(HWND window, ScrollState& state);
void PaintButton(HWND window, ButtonState& state);

// The messages every control class answers alike: WM_NCCREATE makes the
// control's state, WM_NCDESTROY frees it, WM_ERASEBKGND is left to the paint,
// and WM_PAINT paints the control whole. True when `message` was one of them,
// with its result in `result`.
bool HandleCommonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         std::unique_ptr<ControlState> (*makeState)(), LRESULT& result);
template <typename State> std::unique_ptr<ControlState> MakeState() { return std::make_unique<State>(); }

LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace platform
