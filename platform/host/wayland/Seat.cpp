// SPDX-License-Identifier: MIT

// The seat of our own toplevels' connection and its pointer, whose events
// become reports for the toplevel they happened on.

#include "platform/host/wayland/Connection.h"

#include <linux/input-event-codes.h>

namespace platform::host {
namespace {

// Follows the seat's pointer and turns its events into reports for the toplevel it is over.
// OnSeatCapabilities makes and drops the pointer and the keyboard. The pointer handlers share
// shell->pointerOver, pointerAt, pointerSerial and buttons: enter names the toplevel, and the
// later motion, button and axis events, which carry no surface, are put down to it. Reports are
// only queued here, through AddReport, and reach the event sink when PumpWaylandToplevels runs.
// The cursor's visibility is kept outside the shell, so it can be set before there is a
// connection.
bool cursorVisible = true;

} // namespace

// A null surface hides the pointer's image. The compositor heeds the request only with the serial
// of the latest enter, and each enter needs it anew, so OnPointerEnter calls this every time.
void ApplyShellCursor()
{
    // Without a cursor image of our own, a visible cursor stays the one the
    // compositor last showed.
    if (shell && shell->pointer && shell->pointerOver && !cursorVisible)
        wl_pointer_set_cursor(shell->pointer, shell->pointerSerial, nullptr, 0, 0);
}

namespace {

// ---- the pointer

POINT PointerAt(const WaylandToplevel* toplevel, wl_fixed_t x, wl_fixed_t y)
{
    // Surface-local 24.8 fixed point, cut to whole pixels and moved by the toplevel's origin: x =
    // 2752 is 10.75, so 10, and with origin.x = 1920 the result is 1930.
    return POINT{wl_fixed_to_int(x) + toplevel->origin.x, wl_fixed_to_int(y) + toplevel->origin.y};
}

void OnPointerEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    // Both fields are set before ApplyShellCursor, which reads them. ToplevelOf gives null for a
    // surface that is not one of our toplevels, and then nothing is reported.
    shell->pointerOver = ToplevelOf(surface);
    shell->pointerSerial = serial;
    ApplyShellCursor();
    if (WaylandToplevel* toplevel = shell->pointerOver) {
        Report report;
        report.toplevel = toplevel;
        report.position = shell->pointerAt = PointerAt(toplevel, x, y);
        report.state = ShellInputState();
        AddReport(report);
    }
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { shell->pointerOver = nullptr; }
void OnPointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    if (WaylandToplevel* toplevel = shell->pointerOver) {
        Report report;
        report.toplevel = toplevel;
        report.position = shell->pointerAt = PointerAt(toplevel, x, y);
        report.state = ShellInputState();
        AddReport(report);
    }
}
void OnPointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    // The buttons are followed over every surface: one held while the
    // pointer entered ours still counts.
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (button == BTN_LEFT)
        shell->buttons.left = down;
    else if (button == BTN_RIGHT)
        shell->buttons.right = down;
    else if (button == BTN_MIDDLE)
        shell->buttons.middle = down;
    WaylandToplevel* toplevel = shell->pointerOver;
    if (!toplevel)
        return;
    Report report;
    report.toplevel = toplevel;
    // Any further button is reported as Other, but leaves no trace in shell->buttons.
    report.button = button == BTN_LEFT     ? PointerButton::Left
                    : button == BTN_RIGHT  ? PointerButton::Right
                    : button == BTN_MIDDLE ? PointerButton::Middle
                                           : PointerButton::Other;
    report.down = down;
    // Button events carry no position; the last enter or motion supplies it.
    report.position = shell->pointerAt;
    report.state = ShellInputState();
    AddReport(report);
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value)
{
    // A value of zero has no direction, and the test below would count it as a notch down.
    if (!shell->pointerOver || axis != WL_POINTER_AXIS_VERTICAL_SCROLL || value == 0)
        return;
    Report report;
    report.kind = Report::Kind::WheelTurn;
    report.toplevel = shell->pointerOver;
    // Only the sign counts: -15.0 and -1.0 each make one notch up.
    report.notches = value < 0 ? 1 : -1; // negative is up, away from the user
    report.state = ShellInputState();
    AddReport(report);
}
// Seat version 5 at most: no frames of axis events beyond these.
wl_pointer_listener MakePointerListener()
{
    // libwayland aborts when an event arrives for a null slot, so even the ignored events get an
    // empty handler. Binding the seat at a higher version means filling the slots of its new
    // events here too.
    wl_pointer_listener listener{};
    listener.enter = OnPointerEnter;
    listener.leave = OnPointerLeave;
    listener.motion = OnPointerMotion;
    listener.button = OnPointerButton;
    listener.axis = OnPointerAxis;
    listener.frame = [](void*, wl_pointer*) {};
    listener.axis_source = [](void*, wl_pointer*, uint32_t) {};
    listener.axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {};
    listener.axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {};
    return listener;
}
const wl_pointer_listener pointerListener = MakePointerListener();

void OnSeatCapabilities(void*, wl_seat* seat, uint32_t capabilities)
{
    // Each event carries the full set of capabilities, so it is compared with what is already
    // held; a repeated event changes nothing.
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !shell->pointer) {
        shell->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(shell->pointer, &pointerListener, nullptr);
    } else if (!pointer && shell->pointer) {
        wl_pointer_destroy(shell->pointer);
        shell->pointer = nullptr;
        // No leave event can arrive through a destroyed pointer, so the toplevel is forgotten
        // here.
        shell->pointerOver = nullptr;
    }
    if (keyboard && !shell->keyboard) {
        shell->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(shell->keyboard, &keyboardListener, nullptr);
    } else if (!keyboard && shell->keyboard) {
        wl_keyboard_destroy(shell->keyboard);
        shell->keyboard = nullptr;
        shell->keyboardFocus = nullptr;
        ForgetKeymap();
    }
}
void OnSeatName(void*, wl_seat*, const char*) { }

} // namespace

const wl_seat_listener seatListener{OnSeatCapabilities, OnSeatName};

void SetWaylandToplevelCursor(bool visible)
{
    cursorVisible = visible;
    if (!shell)
        return;
    ApplyShellCursor();
    // Requests are only buffered until a flush; without it the cursor could linger until the
    // connection is next used.
    wl_display_flush(shell->display);
}

} // namespace platform::host
