// SPDX-License-Identifier: MIT

// The "ScrollBar" class (horizontal scroll bars) and the Win32 scroll-bar
// functions of SB_CTL bars.

#include "ControlPainter.h"
#include "ControlState.h"

#include "platform/MulDivRounded.h"
#include "platform/user/WindowInternal.h"
#include "platform/user/dialog/DialogFont.h"

#include <algorithm>

namespace platform {
namespace {

// Turns mouse, timer and arrow-key input into WM_HSCROLL messages to the parent, and serves the
// Win32 position and range calls. GeometryOf and PartAt find the part under the pointer, and
// pressedPart holds it until release. A drag changes only trackPixel and trackPosition; position
// is changed here only by SetScrollPos and SetScrollRange, so the parent has to store the new
// position for the thumb to stay. The parent's handler runs inside SendScroll and may destroy the
// bar, so IsWindow is checked before the state is used again.
constexpr UINT_PTR RepeatTimerId = 1;
// The classic scroll-bar timing: a first repeat after a short pause, then steady.
constexpr UINT FirstRepeatDelay = 200;
// In milliseconds; each timer tick sets this interval again, replacing the longer first one.
constexpr UINT RepeatDelay = 50;

// Where the parts lie, in client coordinates. It is worked out afresh for each use, so it follows
// changes of size, range and position.
struct ScrollGeometry {
    RECT leftArrow{}, rightArrow{}, thumb{};
    int troughStart = 0; // first pixel after the left arrow
    int troughEnd = 0;   // first pixel of the right arrow
    int thumbSize = 0;   // 0 when the trough has no room for a thumb
    // How many pixels the thumb's left edge can move. With a width of 200 and arrows and thumb of
    // 16, the trough runs from 16 to 184 and the travel is 152.
    int Travel() const { return troughEnd - troughStart - thumbSize; }
};

// Painting passes useTrackPixel during a drag, so the thumb is drawn under the pointer; the other
// callers want it where position puts it.
ScrollGeometry GeometryOf(HWND window, const ScrollState& state, bool useTrackPixel)
{
    ScrollGeometry geometry;
    const RECT client = ClientOf(window);
    const int width = client.right;
    const int height = client.bottom;
    // On a narrow bar the arrows share the width instead of overlapping: at 20 pixels each gets 10
    // and no trough is left.
    const int arrow = std::min(ScaleForDisplay(16), width / 2);
    geometry.leftArrow = RECT{0, 0, arrow, height};
    geometry.rightArrow = RECT{width - arrow, 0, width, height};
    geometry.troughStart = arrow;
    geometry.troughEnd = width - arrow;
    const int thumb = ScaleForDisplay(16);
    if (geometry.troughEnd - geometry.troughStart >= thumb) {
        geometry.thumbSize = thumb;
        int left = geometry.troughStart;
        if (useTrackPixel) {
            left = state.trackPixel;
        } else if (state.maximum > state.minimum) {
            // Position 50 in 0 to 100 with a travel of 152 gives 76 pixels, so the thumb starts at
            // 16 + 76 = 92. An empty range skips this, which avoids dividing by zero, and leaves
            // the thumb at the trough's start.
            left += MulDivRounded(state.position - state.minimum, geometry.Travel(), state.maximum - state.minimum);
        }
        geometry.thumb = RECT{left, 0, left + thumb, height};
    }
    return geometry;
}

// Looks only at x, so callers that care about the height check it themselves. The arrows are
// tested first; a trough too short for a thumb answers None, and a press there does nothing.
ScrollPart PartAt(const ScrollGeometry& geometry, int x)
{
    if (x < geometry.leftArrow.right)
        return ScrollPart::LeftArrow;
    if (x >= geometry.rightArrow.left)
        return ScrollPart::RightArrow;
    if (geometry.thumbSize == 0)
        return ScrollPart::None;
    if (x < geometry.thumb.left)
        return ScrollPart::LeftTrough;
    if (x >= geometry.thumb.right)
        return ScrollPart::RightTrough;
    return ScrollPart::Thumb;
}

bool Dragging(const ScrollState& state) { return state.pressedPart == ScrollPart::Thumb; }

void PaintArrowButton(DialogPainter& painter, const RECT& rect, ArrowDirection direction, bool pushed)
{
    painter.Fill(rect, DialogColour::Face);
    if (pushed) {
        painter.Frame(rect, DialogColour::Shadow, DialogColour::Shadow);
        // The glyph moves one pixel right and down with the pushed button.
        painter.Arrow(RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1}, direction,
                      DialogColour::Text);
    } else {
        painter.RaisedEdge(rect);
        painter.Arrow(rect, direction, DialogColour::Text);
    }
}

void SendScroll(HWND window, WORD code, WORD position)
{
    HWND parent = GetParent(window);
    if (parent)
        SendMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(window));
}

// The scroll code that a held arrow or trough repeats.
WORD CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LeftArrow:
        return SB_LINELEFT;
    case ScrollPart::RightArrow:
        return SB_LINERIGHT;
    case ScrollPart::LeftTrough:
        return SB_PAGELEFT;
    case ScrollPart::RightTrough:
        return SB_PAGERIGHT;
    default:
        // The press and timer code leave before this for the thumb and for None, so a repeat does
        // not send it.
        return SB_ENDSCROLL;
    }
}

// Whether the held part is still under the pointer: a trough repeats only
// until the thumb reaches the pointer.
bool PointerInPressedPart(HWND window, ScrollState& state, POINT point)
{
    const RECT client = ClientOf(window);
    if (!PtInRect(&client, point))
        return false;
    // Uses the thumb's current place, so once the parent has moved the thumb under the pointer
    // this turns false and the repeat pauses.
    return PartAt(GeometryOf(window, state, false), point.x) == state.pressedPart;
}

// WM_TIMER carries no pointer position, so the one from the latest press or move is kept for the
// repeat check.
POINT lastPointer{};

void ScrollButtonDown(HWND window, ScrollState& state, POINT point)
{
    const ScrollGeometry geometry = GeometryOf(window, state, false);
    const ScrollPart part = PartAt(geometry, point.x);
    if (part == ScrollPart::None)
        return;
    state.pressedPart = part;
    state.pointerInPart = true;
    lastPointer = point;
    if (part == ScrollPart::Thumb) {
        // With the thumb at 92 and a press at 97 the offset is 5; without it the thumb would jump
        // to the pointer on the first move.
        state.grabOffset = point.x - geometry.thumb.left;
        state.trackPixel = geometry.thumb.left;
        // Starting from the current position means that a click without movement reports that same
        // position on release.
        state.trackPosition = state.position;
        PaintScrollBar(window, state);
        return;
    }
    PaintScrollBar(window, state);
    // The first step is sent at once; the timer only adds the repeats.
    SendScroll(window, CodeOf(part), 0);
    // The parent's handler may have destroyed the bar or the press may have ended meanwhile; then
    // no timer may be started.
    if (IsWindow(window) && state.pressedPart == part)
        SetTimer(window, RepeatTimerId, FirstRepeatDelay, nullptr);
}

void ScrollDrag(HWND window, ScrollState& state, POINT point)
{
    const ScrollGeometry geometry = GeometryOf(window, state, false);
    const int travel = geometry.Travel();
    // The thumb's left edge keeps its distance from the pointer, and counts
    // from the start of the trough.
    const int thumbLeft = static_cast<int>(point.x) - state.grabOffset;
    // std::clamp needs its low bound not above its high one, hence the max. With the trough at 16,
    // an offset of 5 and the pointer at 120, the thumb's left is 115 and pixel is 99.
    const int pixel = std::clamp(thumbLeft - geometry.troughStart, 0, std::max(0, travel));
    state.trackPixel = geometry.troughStart + pixel;
    int position = state.minimum;
    // Reverses the mapping in GeometryOf: 99 of 152 pixels over a range of 100 rounds to 65. With
    // no travel the position stays at the minimum.
    if (travel > 0)
        position += MulDivRounded(pixel, state.maximum - state.minimum, travel);
    // Several pixels can stand for one position, so the thumb is repainted on each move but the
    // parent hears only of a new position.
    const bool changed = position != state.trackPosition;
    state.trackPosition = position;
    PaintScrollBar(window, state);
    if (changed)
        SendScroll(window, SB_THUMBTRACK, static_cast<WORD>(position));
}

void ScrollButtonUp(HWND window, ScrollState& state)
{
    // Copied because pressedPart is cleared before the parent is told; its handler then already
    // sees the press as over.
    const ScrollPart part = state.pressedPart;
    if (part == ScrollPart::None)
        return;
    KillTimer(window, RepeatTimerId);
    state.pressedPart = ScrollPart::None;
    state.pointerInPart = false;
    // The final position goes out before SB_ENDSCROLL, which closes every press, whatever part was
    // held.
    if (part == ScrollPart::Thumb)
        SendScroll(window, SB_THUMBPOSITION, static_cast<WORD>(state.trackPosition));
    if (!IsWindow(window))
        return;
    SendScroll(window, SB_ENDSCROLL, 0);
    // With the press over, the thumb is drawn from position again, and goes back to its old place
    // if the parent did not store the new one.
    if (IsWindow(window))
        PaintScrollBar(window, state);
}

} // namespace

void PaintScrollBar(HWND window, ScrollState& state)
{
    DialogPainter painter(window);
    if (!painter.Valid())
        return;
    const RECT client = ClientOf(window);
    const ScrollGeometry geometry = GeometryOf(window, state, Dragging(state));
    const bool held = state.pointerInPart;
    PaintArrowButton(painter, geometry.leftArrow, ArrowDirection::Left,
                     held && state.pressedPart == ScrollPart::LeftArrow);
    PaintArrowButton(painter, geometry.rightArrow, ArrowDirection::Right,
                     held && state.pressedPart == ScrollPart::RightArrow);
    // Without a thumb the trough is one piece, and never dark since it can't be pressed.
    if (geometry.thumbSize == 0) {
        painter.Trough(RECT{geometry.troughStart, 0, geometry.troughEnd, client.bottom}, false);
    } else {
        painter.Trough(RECT{geometry.troughStart, 0, geometry.thumb.left, client.bottom},
                       held && state.pressedPart == ScrollPart::LeftTrough);
        painter.Trough(RECT{geometry.thumb.right, 0, geometry.troughEnd, client.bottom},
                       held && state.pressedPart == ScrollPart::RightTrough);
        painter.Fill(geometry.thumb, DialogColour::Face);
        painter.RaisedEdge(geometry.thumb);
    }
    painter.Present();
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Fetched before the common messages are handled: WM_NCDESTROY frees this state, but the
    // return below comes before any use of it.
    ScrollState* state = StateOf<ScrollState>(window, ControlKind::ScrollBar);
    if (LRESULT result = 0; HandleCommonMessage(window, message, wParam, lParam, MakeState<ScrollState>, result))
        return result;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (state && IsWindowEnabled(window))
            ScrollButtonDown(window, *state, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (state && state->pressedPart != ScrollPart::None) {
            const POINT point = PointOf(lParam);
            lastPointer = point;
            if (Dragging(*state)) {
                ScrollDrag(window, *state, point);
            } else {
                const bool inside = PointerInPressedPart(window, *state, point);
                // Leaving the part lifts its pressed look but lets the timer run, so the repeat
                // resumes when the pointer comes back.
                if (inside != state->pointerInPart) {
                    state->pointerInPart = inside;
                    PaintScrollBar(window, *state);
                }
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state)
            ScrollButtonUp(window, *state);
        return 0;
    case WM_TIMER:
        if (state && wParam == RepeatTimerId) {
            // A tick already queued can still arrive after the release has stopped the timer.
            if (state->pressedPart == ScrollPart::None || Dragging(*state)) {
                KillTimer(window, RepeatTimerId);
                return 0;
            }
            // Set before the parent is called, so that a release or destruction inside its handler
            // is not followed by a new timer.
            SetTimer(window, RepeatTimerId, RepeatDelay, nullptr);
            // Checked on each tick, because the thumb may have moved under a pointer that stayed
            // still.
            state->pointerInPart = PointerInPressedPart(window, *state, lastPointer);
            if (state->pointerInPart)
                SendScroll(window, CodeOf(state->pressedPart), 0);
            if (IsWindow(window))
                PaintScrollBar(window, *state);
        }
        return 0;
    case WM_KEYDOWN:
        if (state && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
            // A key press is a complete scroll of its own: one step, then the end message.
            SendScroll(window, wParam == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
            if (IsWindow(window))
                SendScroll(window, SB_ENDSCROLL, 0);
        }
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

namespace {

// The scroll-bar control behind `window` for SB_CTL requests; null when
// `window` is not one of our scroll bars.
ScrollState* ScrollBarOf(HWND window, int bar)
{
    // Any other bar value gives null, which the functions below answer with 0 or FALSE.
    return bar == SB_CTL ? StateOf<ScrollState>(window, ControlKind::ScrollBar) : nullptr;
}

void Redraw(HWND window, ScrollState& state, BOOL redraw)
{
    if (redraw)
        PaintScrollBar(window, state);
}

} // namespace
} // namespace platform

using platform::ScrollBarOf;
using platform::ScrollState;

// Scroll bars exist only as controls (SB_CTL); windows of ours have no
// scroll bars of their own.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    ScrollState* state = ScrollBarOf(window, bar);
    if (!state)
        return 0;
    const int previous = state->position;
    // SetScrollRange keeps the maximum at or above the minimum, as std::clamp requires.
    state->position = std::clamp(position, state->minimum, state->maximum);
    platform::Redraw(window, *state, redraw);
    return previous;
}

int WINAPI GetScrollPos(HWND window, int bar)
{
    ScrollState* state = ScrollBarOf(window, bar);
    // 0 can mean either position 0 or no such scroll bar.
    return state ? state->position : 0;
}

// A position outside the new range is moved into it.
BOOL WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    ScrollState* state = ScrollBarOf(window, bar);
    if (!state)
        return FALSE;
    state->minimum = minimum;
    // A reversed range collapses onto its minimum: 10 and 5 become 10 to 10.
    state->maximum = std::max(minimum, maximum);
    state->position = std::clamp(state->position, state->minimum, state->maximum);
    platform::Redraw(window, *state, redraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    ScrollState* state = ScrollBarOf(window, bar);
    // Both pointers are required; if either is null, neither value is written.
    if (!state || !minimum || !maximum)
        return FALSE;
    *minimum = state->minimum;
    *maximum = state->maximum;
    return TRUE;
}
