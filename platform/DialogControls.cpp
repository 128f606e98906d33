/*
 * Draws and runs the static, scroll-bar and push-button controls of dialogs, and reports their use
 * to the parent window. Each window procedure creates a state record at WM_NCCREATE in one map
 * keyed by window handle, finds it again for later messages and erases it at WM_NCDESTROY. Input
 * changes the record, repaints the control at once through a DialogPainter, and then sends
 * WM_HSCROLL or WM_COMMAND to the parent. A parent may destroy the control while handling such a
 * message, which frees the record, so code that goes on afterwards asks IsWindow first.
 */
#include "DialogControls.h"

#include "DialogFont.h"
#include "DialogIcon.h"
#include "DialogPainter.h"
#include "Resources.h"
#include "WindowInternal.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace platform {

enum class ControlKind { Static, ScrollBar, Button };

// The part common to the three kinds of control. `kind` is fixed by the derived constructor and
// tells which derived type a record is, so that StateOf and PaintControl can use static_cast. The
// virtual destructor lets the map delete a record through this base.
struct ControlState {
    explicit ControlState(ControlKind kind) : kind(kind) {}
    virtual ~ControlState() = default;
    ControlKind kind;
    // Not owned: the font must outlive its use here. While it is null, text is left out and the
    // rest of the control is still painted.
    DialogFont* font = nullptr;
};

namespace {

constexpr UINT_PTR RepeatTimerId = 1;
// The classic scroll-bar timing: a first repeat after a short pause, then steady.
constexpr UINT FirstRepeatDelay = 200;
constexpr UINT RepeatDelay = 50;
constexpr WORD BN_CLICKED_CODE = 0;

// A static shows either an icon or its window text; `isIcon` chooses, and once set it is not
// cleared again.
struct StaticState : ControlState {
    StaticState() : ControlState(ControlKind::Static) {}
    bool isIcon = false;
    IconPixels icon;
    int iconScale = 1;
};

// The parts from left to right. None means no press is in progress, or, as a hit-test result, a
// trough too short to hold a thumb.
enum class ScrollPart { None, LeftArrow, LeftTrough, Thumb, RightTrough, RightArrow };

} // namespace

// `position` is what the owner last set, kept within minimum..maximum. A drag changes only the
// track fields, so the owner has to answer the scroll messages by setting the position itself.
struct ScrollState : ControlState {
    ScrollState() : ControlState(ControlKind::ScrollBar) {}
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    ScrollPart pressedPart = ScrollPart::None; // while the left button is held
    // Arrows and troughs look pushed and repeat only while this is true; it may turn false and
    // true again during one press.
    bool pointerInPart = false;
    int grabOffset = 0; // pointer's distance from the thumb's left edge while dragging
    int trackPosition = 0;
    int trackPixel = 0; // the dragged thumb's left edge
};

namespace {

// Mouse and space bar are followed separately, so that a release counts only for the device that
// began the press. `pressed` is the look alone: it turns false when the held mouse leaves the
// button, while `mouseHeld` stays true.
struct ButtonState : ControlState {
    ButtonState() : ControlState(ControlKind::Button) {}
    bool mouseHeld = false;
    bool spaceHeld = false;
    bool pressed = false; // drawn pushed in
};

// The map holds pointers, so a record keeps its address when other controls are added or removed.
// References to a record stay valid until its own window's WM_NCDESTROY.
std::unordered_map<HWND, std::unique_ptr<ControlState>>& Controls()
{
    static std::unordered_map<HWND, std::unique_ptr<ControlState>> controls;
    return controls;
}

// Gives null for an unknown window and for a control of another kind, so callers can pass any
// window handle. The kind test is what makes the cast correct.
template <typename State> State* StateOf(HWND window, ControlKind kind)
{
    auto& controls = Controls();
    auto found = controls.find(window);
    if (found == controls.end() || found->second->kind != kind)
        return nullptr;
    return static_cast<State*>(found->second.get());
}

ControlState* AnyStateOf(HWND window)
{
    auto& controls = Controls();
    auto found = controls.find(window);
    return found == controls.end() ? nullptr : found->second.get();
}

// Text beyond 511 characters is cut off, since the buffer also takes the terminating NUL. A failed
// or empty read gives an empty string.
std::string TextOf(HWND window)
{
    char buffer[512];
    const int length = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, buffer + std::max(0, length));
}

RECT ClientOf(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// ---- Static ----------------------------------------------------------------------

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
    // Null while WM_NCCREATE runs, because the record is made below, and for messages that come
    // after WM_NCDESTROY; hence the null tests in the cases.
    StaticState* state = StateOf<StaticState>(window, ControlKind::Static);
    switch (message) {
    case WM_NCCREATE:
        Controls()[window] = std::make_unique<StaticState>();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        Controls().erase(window);
        return 0;
    // Claims the background as erased. The paint functions fill the whole client area themselves,
    // so a separate erase would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // BeginPaint and EndPaint run even without a record, because they mark the area as
        // painted; otherwise WM_PAINT would keep coming.
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        if (state)
            PaintStatic(window, *state);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT: {
        // The default procedure stores the new text first, as painting reads it back from the
        // window through TextOf.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (state && IsWindow(window))
            PaintStatic(window, *state);
        return result;
    }
    case WM_ENABLE:
        if (state)
            PaintStatic(window, *state);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// ---- ScrollBar -------------------------------------------------------------------

struct ScrollGeometry {
    RECT leftArrow{}, rightArrow{}, thumb{};
    int troughStart = 0;     // first pixel after the left arrow
    int troughEnd = 0;       // first pixel of the right arrow
    int thumbSize = 0;       // 0 when the trough has no room for a thumb
    // How many pixels the thumb's left edge can move. It divides in ScrollDrag, which therefore
    // tests for zero.
    int Travel() const { return troughEnd - troughStart - thumbSize; }
};

// Lays the bar out from its client size. With a width of 200 and ScaleForDisplay(16) giving 16,
// the trough runs from 16 to 184 and the travel is 168 - 16 = 152; position 50 in 0..100 puts the
// thumb at 16 + 50 * 152 / 100 = 92. With `useTrackPixel` the thumb is placed at the dragged pixel
// instead, so it need not snap to whole positions.
ScrollGeometry GeometryOf(HWND window, const ScrollState& state, bool useTrackPixel)
{
    ScrollGeometry geometry;
    const RECT client = ClientOf(window);
    const int width = client.right;
    const int height = client.bottom;
    // Half the width at most, so the two arrows of a very narrow bar do not overlap.
    const int arrow = std::min(ScaleForDisplay(16), width / 2);
    geometry.leftArrow = RECT{0, 0, arrow, height};
    geometry.rightArrow = RECT{width - arrow, 0, width, height};
    geometry.troughStart = arrow;
    geometry.troughEnd = width - arrow;
    const int thumb = ScaleForDisplay(16);
    // Without room for a whole thumb, `thumbSize` stays 0 and `thumb` stays empty; PartAt and
    // PaintScrollBar test for this before using it.
    if (geometry.troughEnd - geometry.troughStart >= thumb) {
        geometry.thumbSize = thumb;
        int left = geometry.troughStart;
        if (useTrackPixel) {
            left = state.trackPixel;
        } else if (state.maximum > state.minimum) {
            left += MulDivRounded(state.position - state.minimum, geometry.Travel(), state.maximum - state.minimum);
        }
        geometry.thumb = RECT{left, 0, left + thumb, height};
    }
    return geometry;
}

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

bool Dragging(const ScrollState& state)
{
    return state.pressedPart == ScrollPart::Thumb;
}

void PaintArrowButton(DialogPainter& painter, const RECT& rect, ArrowDirection direction, bool pushed)
{
    painter.Fill(rect, DialogColour::Face);
    if (pushed) {
        painter.Frame(rect, DialogColour::Shadow, DialogColour::Shadow);
        // Moving the arrow one pixel right and down makes the button look pushed in.
        painter.Arrow(RECT{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1}, direction,
                      DialogColour::Text);
    } else {
        painter.RaisedEdge(rect);
        painter.Arrow(rect, direction, DialogColour::Text);
    }
}

void PaintScrollBar(HWND window, ScrollState& state)
{
    DialogPainter painter(window);
    if (!painter.Valid())
        return;
    const RECT client = ClientOf(window);
    // During a drag the thumb follows the pointer; otherwise it shows `position`.
    const ScrollGeometry geometry = GeometryOf(window, state, Dragging(state));
    const bool held = state.pointerInPart;
    PaintArrowButton(painter, geometry.leftArrow, ArrowDirection::Left,
                     held && state.pressedPart == ScrollPart::LeftArrow);
    PaintArrowButton(painter, geometry.rightArrow, ArrowDirection::Right,
                     held && state.pressedPart == ScrollPart::RightArrow);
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

// The message has 16 bits for the position, so -1 would arrive as 65535. Only the two thumb codes
// carry a position; the callers pass 0 with the others.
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
    case ScrollPart::LeftArrow: return SB_LINELEFT;
    case ScrollPart::RightArrow: return SB_LINERIGHT;
    case ScrollPart::LeftTrough: return SB_PAGELEFT;
    case ScrollPart::RightTrough: return SB_PAGERIGHT;
    default: return SB_ENDSCROLL;
    }
}

// Whether the held part is still under the pointer: a trough repeats only
// until the thumb reaches the pointer.
bool PointerInPressedPart(HWND window, ScrollState& state, POINT point)
{
    const RECT client = ClientOf(window);
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom)
        return false;
    // The layout comes from the current position, not the one at the press. As the owner pages the
    // thumb along, it comes to lie under the pointer, the part found becomes Thumb, and the paging
    // stops.
    return PartAt(GeometryOf(window, state, false), point.x) == state.pressedPart;
}

POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Kept for WM_TIMER, which brings no pointer position. One variable serves all scroll bars, as it
// is set anew by each press.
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
        state.grabOffset = point.x - geometry.thumb.left;
        state.trackPixel = geometry.thumb.left;
        // A thumb released without a move then reports the position it already had.
        state.trackPosition = state.position;
        PaintScrollBar(window, state);
        return;
    }
    // The pushed look is shown before the parent is told, since its handler may take long or
    // destroy the window.
    PaintScrollBar(window, state);
    SendScroll(window, CodeOf(part), 0);
    // IsWindow has to come first: if the parent destroyed the control, `state` is gone. The second
    // test leaves the timer off when the press ended during the message.
    if (IsWindow(window) && state.pressedPart == part)
        SetTimer(window, RepeatTimerId, FirstRepeatDelay, nullptr);
}

void ScrollDrag(HWND window, ScrollState& state, POINT point)
{
    const ScrollGeometry geometry = GeometryOf(window, state, false);
    const int travel = geometry.Travel();
    const int pixel = std::clamp(static_cast<int>(point.x) - state.grabOffset, 0, std::max(0, travel));
    state.trackPixel = geometry.troughStart + pixel;
    // The inverse of the mapping in GeometryOf: 38 pixels of a 152-pixel travel in 0..100 give 25.
    // Without any travel the result is the minimum.
    int position = state.minimum;
    if (travel > 0)
        position += MulDivRounded(pixel, state.maximum - state.minimum, travel);
    // Several pixels can round to one position. The thumb is repainted for every move, but the
    // parent hears only of a new position.
    const bool changed = position != state.trackPosition;
    state.trackPosition = position;
    PaintScrollBar(window, state);
    if (changed)
        SendScroll(window, SB_THUMBTRACK, static_cast<WORD>(position));
}

void ScrollButtonUp(HWND window, ScrollState& state)
{
    const ScrollPart part = state.pressedPart;
    if (part == ScrollPart::None)
        return;
    KillTimer(window, RepeatTimerId);
    // The press is over before the parent hears of it, so messages handled during the sends below
    // no longer see a held part.
    state.pressedPart = ScrollPart::None;
    state.pointerInPart = false;
    if (part == ScrollPart::Thumb)
        SendScroll(window, SB_THUMBPOSITION, static_cast<WORD>(state.trackPosition));
    if (!IsWindow(window))
        return;
    // Ends every press, after the final position of a drag. The repaint then places the thumb by
    // `position`, so it springs back if the parent did not take over the dragged value.
    SendScroll(window, SB_ENDSCROLL, 0);
    if (IsWindow(window))
        PaintScrollBar(window, state);
}

LRESULT CALLBACK ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollState* state = StateOf<ScrollState>(window, ControlKind::ScrollBar);
    switch (message) {
    case WM_NCCREATE:
        Controls()[window] = std::make_unique<ScrollState>();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        Controls().erase(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        if (state)
            PaintScrollBar(window, *state);
        EndPaint(window, &paint);
        return 0;
    }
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
            // A tick can still arrive after the press ended; it stops the timer and scrolls
            // nothing.
            if (state->pressedPart == ScrollPart::None || Dragging(*state)) {
                KillTimer(window, RepeatTimerId);
                return 0;
            }
            // Setting the same id again replaces the first, longer delay. It is done before the
            // send, after which the window may no longer exist.
            SetTimer(window, RepeatTimerId, RepeatDelay, nullptr);
            // Checked afresh at each tick, as the thumb may have moved under a pointer that stayed
            // still. The timer runs on while the pointer is outside, so repeating resumes when it
            // returns.
            state->pointerInPart = PointerInPressedPart(window, *state, lastPointer);
            if (state->pointerInPart)
                SendScroll(window, CodeOf(state->pressedPart), 0);
            if (IsWindow(window))
                PaintScrollBar(window, *state);
        }
        return 0;
    case WM_KEYDOWN:
        if (state && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
            // A key press acts as a whole click on an arrow: one line step, then the end of
            // scrolling.
            SendScroll(window, wParam == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
            if (IsWindow(window))
                SendScroll(window, SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_ENABLE:
        if (state)
            PaintScrollBar(window, *state);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// ---- Button ------------------------------------------------------------------------

void PaintButton(HWND window, ButtonState& state)
{
    DialogPainter painter(window);
    if (!painter.Valid())
        return;
    RECT rect = ClientOf(window);
    painter.Fill(rect, DialogColour::Face);
    // The focused push button is the default one: it gets the black frame.
    const bool focused = GetFocus() == window;
    // The frame takes one pixel on each side; everything drawn later is measured from the smaller
    // rectangle.
    if (focused || state.pressed) {
        painter.Frame(rect, DialogColour::DarkShadow, DialogColour::DarkShadow);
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
        // Centred in what the frame left. In a client 75 wide, text of 31 starts at 1 + (73 - 31)
        // / 2 = 22 with the frame and at 75 - 31 = 44, halved to 22, without it, so gaining focus
        // does not shift the text. Pressing moves it to 23. Text that is too wide starts further
        // left and is clipped to `inside`.
        const int x = rect.left + (rect.right - rect.left - textWidth) / 2 + offset;
        const int y = rect.top + (rect.bottom - rect.top - state.font->Height()) / 2 + offset;
        const RECT inside{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        const std::uint32_t colour = IsWindowEnabled(window) ? DialogColour::Text : DialogColour::Shadow;
        painter.Text(*state.font, x, y, text, colour, inside);
    }
    if (focused)
        painter.FocusRect(RECT{rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3});
    painter.Present();
}

// Callers do this last and do not touch the state afterwards, because the parent may close the
// dialog in its handler.
void Click(HWND window)
{
    HWND parent = GetParent(window);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(WindowId(window)), BN_CLICKED_CODE),
                     reinterpret_cast<LPARAM>(window));
}

bool Inside(HWND window, POINT point)
{
    const RECT client = ClientOf(window);
    return point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom;
}

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* state = StateOf<ButtonState>(window, ControlKind::Button);
    switch (message) {
    case WM_NCCREATE:
        Controls()[window] = std::make_unique<ButtonState>();
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_NCDESTROY:
        Controls().erase(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        if (state)
            PaintButton(window, *state);
        EndPaint(window, &paint);
        return 0;
    }
    // Asks for no keys of its own, not even the space bar, which arrives as an ordinary key
    // message.
    case WM_GETDLGCODE:
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (state) {
            // Losing the focus cancels a space press without a click, as its key release will go
            // elsewhere. A mouse press goes on and keeps its look.
            if (message == WM_KILLFOCUS) {
                state->spaceHeld = false;
                state->pressed = state->mouseHeld && state->pressed;
            }
            PaintButton(window, *state);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (state && IsWindowEnabled(window)) {
            // Set before the focus moves, so that the repaint on WM_SETFOCUS already shows the
            // button pushed.
            state->mouseHeld = true;
            state->pressed = true;
            if (GetFocus() != window)
                SetFocus(window);
            if (IsWindow(window))
                PaintButton(window, *state);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state && state->mouseHeld) {
            const bool pressed = Inside(window, PointOf(lParam));
            if (pressed != state->pressed) {
                state->pressed = pressed;
                PaintButton(window, *state);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state && state->mouseHeld) {
            // The press is ended and the button drawn released before Click. Letting go outside
            // the button gives no click, which lets the user back out.
            state->mouseHeld = false;
            const bool clicked = Inside(window, PointOf(lParam));
            state->pressed = false;
            PaintButton(window, *state);
            if (clicked)
                Click(window);
        }
        return 0;
    case WM_KEYDOWN:
        // Auto-repeat sends this again while the key is down, which changes nothing; the click
        // comes once, at the release.
        if (state && wParam == VK_SPACE && IsWindowEnabled(window)) {
            state->spaceHeld = true;
            state->pressed = true;
            PaintButton(window, *state);
        }
        return 0;
    case WM_KEYUP:
        // Without `spaceHeld`, a space pressed in another control and released here would click
        // this button.
        if (state && wParam == VK_SPACE && state->spaceHeld) {
            state->spaceHeld = false;
            state->pressed = false;
            PaintButton(window, *state);
            Click(window);
        }
        return 0;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (state && IsWindow(window))
            PaintButton(window, *state);
        return result;
    }
    case WM_ENABLE:
        if (state)
            PaintButton(window, *state);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

// May be called any number of times: the static's initialiser runs once and registers the classes
// then.
void RegisterDialogControlClasses()
{
    static const bool registered = [] {
        RegisterInternalClass("Static", StaticProc);
        RegisterInternalClass("ScrollBar", ScrollBarProc);
        RegisterInternalClass("Button", ButtonProc);
        return true;
    }();
    (void)registered;
}

// Translates the class ordinals that dialog templates use in place of names. A name returned here
// need not be registered: RegisterDialogControlClasses handles only Button, Static and ScrollBar.
// Other ordinals give null.
const char* PredefinedClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

// Only stores the pointer and does not repaint. A window without a record is ignored.
void SetControlFont(HWND control, DialogFont* font)
{
    if (ControlState* state = AnyStateOf(control))
        state->font = font;
}

void SetStaticIcon(HWND control, WORD iconId)
{
    StaticState* state = StateOf<StaticState>(control, ControlKind::Static);
    if (!state)
        return;
    const int size = ScaleForDisplay(32);
    // Set before loading, so a static whose icon cannot be loaded does not show its text instead.
    state->isIcon = true;
    if (!LoadIconPixels(iconId, 32, state->icon))
        return;
    // Whole multiples only: for a 32-pixel icon, a target of 64 gives 2 and a target of 48 gives
    // 1. The inner max prevents division by zero, the outer one keeps a larger icon at its own
    // size.
    state->iconScale = std::max(1, size / std::max(1, state->icon.width));
    // An icon static takes the icon's size, whatever the template says.
    SetWindowPos(control, nullptr, 0, 0, state->icon.width * state->iconScale,
                 state->icon.height * state->iconScale, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsPushButton(HWND control)
{
    if (!StateOf<ButtonState>(control, ControlKind::Button))
        return false;
    // The low four bits hold the button type, but only for the Button class, hence the kind test
    // first. Check boxes, radio buttons and group boxes share that class and give false.
    const DWORD type = WindowStyle(control) & 0x0F;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Paints at once, without waiting for a WM_PAINT; windows that are not controls of this kind are
// skipped.
void PaintControl(HWND control)
{
    ControlState* state = AnyStateOf(control);
    if (!state)
        return;
    switch (state->kind) {
    case ControlKind::Static: PaintStatic(control, static_cast<StaticState&>(*state)); break;
    case ControlKind::ScrollBar: PaintScrollBar(control, static_cast<ScrollState&>(*state)); break;
    case ControlKind::Button: PaintButton(control, static_cast<ButtonState&>(*state)); break;
    }
}

// The result is null for anything but a scroll bar, and is valid only until that window is
// destroyed.
ScrollState* ScrollBarState(HWND window)
{
    return StateOf<ScrollState>(window, ControlKind::ScrollBar);
}

int ScrollMinimum(const ScrollState& state) { return state.minimum; }
int ScrollMaximum(const ScrollState& state) { return state.maximum; }
int ScrollPosition(const ScrollState& state) { return state.position; }

void SetScrollBarRange(HWND window, ScrollState& state, int minimum, int maximum, bool redraw)
{
    state.minimum = minimum;
    // A reversed range collapses to one value: 10 and 5 become 10..10. This also keeps the bounds
    // in the order that std::clamp requires, here and in SetScrollBarPosition.
    state.maximum = std::max(minimum, maximum);
    state.position = std::clamp(state.position, state.minimum, state.maximum);
    if (redraw)
        PaintScrollBar(window, state);
}

// Returns the position before the change. The new one is clamped, so 120 in 0..100 becomes 100.
// The parent gets no message, so it can call this from its own WM_HSCROLL handler without a loop.
int SetScrollBarPosition(HWND window, ScrollState& state, int position, bool redraw)
{
    const int previous = state.position;
    state.position = std::clamp(position, state.minimum, state.maximum);
    if (redraw)
        PaintScrollBar(window, state);
    return previous;
}

} // namespace platform
