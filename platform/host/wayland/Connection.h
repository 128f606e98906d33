// SPDX-License-Identifier: MIT

// What the files of the Wayland backend's own client share: the connection
// of our own toplevels (made with the first of them), its outputs and seat,
// the toplevels, and the reports that wait for the events to be pumped.
#pragma once

#include "platform/host/wayland/KeyRepeat.h"
#include "platform/host/wayland/ShmBuffers.h"
#include "platform/host/wayland/Wayland.h"

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <vector>

namespace platform::host {

// A full-screen surface of our own on one output: its surface and buffers,
// and its role while shown: an overlay-layer surface where the compositor
// offers the layer shell (LayerSurface.cpp), else an xdg-shell full-screen
// toplevel.
struct WaylandToplevel {
    ShmBuffers shm;
    HostWindow* host = nullptr;
    SDL_Point origin{};          // where its pixels lie in the host window's
    wl_output* target = nullptr; // the output it is full screen on
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    bool configured = false;
};

struct ShellOutput {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr; // where the compositor offers xdg-output
    uint32_t name = 0;
    // Its place in the compositor's space: xdg-output's logical position where
    // the compositor offers it (wlroots gives 0,0 for every output in
    // wl_output's geometry), else wl_output's.
    int x = 0, y = 0;
    int scale = 1;
    // Its size in surface units: xdg-output's logical size where known, else
    // the current mode's size over the scale.
    int width = 0, height = 0;
    int modeWidth = 0, modeHeight = 0;
    bool logical = false;   // place and size from xdg-output
    bool described = false; // its first description is complete
};

// A report for the event sink, kept until the events are next pumped.
struct Report {
    enum class Kind {
        PointerChange,
        WheelTurn,
        KeyChange,
        FocusGain,
        FocusLoss,
        CloseRequest
    } kind = Kind::PointerChange;
    WaylandToplevel* toplevel = nullptr;
    PointerButton button{}; // none: the pointer only moved
    bool down = false;
    POINT position{};
    int notches = 0;
    InputState state; // of a pointer or wheel report; a key's is its own
    KeyEvent key;
};

struct Shell {
    // The background of a lock screen (Background.cpp): layer surfaces on
    // the background layer, no seat and no xdg-shell.
    bool background = false;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr; // null where the compositor has none
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    // An output came, went or changed since the background last followed them.
    bool outputsChanged = false;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::vector<ShellOutput> outputs;
    std::vector<WaylandToplevel*> toplevels;
    std::vector<Report> reports;
    WaylandToplevel* pointerOver = nullptr;
    uint32_t pointerSerial = 0;
    POINT pointerAt{};  // in the host window's coordinates
    InputState buttons; // the pointer's buttons held (its modifiers unused)
    WaylandToplevel* keyboardFocus = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    KeyRepeat repeat;
};

// The connection while it exists.
extern Shell* shell;

// The connection, made once; null when the compositor lacks what a toplevel
// needs (Connection.cpp); ConnectWaylandBackground (Wayland.h) makes it
// instead for the background of a lock screen.
Shell* TheShell();
// The outputs whose place and size are known, in the order announced.
std::vector<const ShellOutput*> DescribedOutputs();
// Reads what the compositor sent, waiting up to `milliseconds` for it, and
// dispatches it; the display is lost when the connection broke.
void ReadShell(int milliseconds);
// The same in two halves around a wait of the caller's: the fd to wait on,
// with a read prepared; then the read done (POLLIN in `revents`) or given up.
int PrepareShellRead();
void FinishShellRead(short revents);
[[noreturn]] void ShellLost();

// The overlay-layer role of a toplevel's surface, given while it shows and
// taken away when it hides (LayerSurface.cpp); the caller commits.
void GiveLayerRole(WaylandToplevel* toplevel);
void TakeLayerRole(WaylandToplevel* toplevel);

// The seat's listener (Seat.cpp), and the cursor over our toplevels.
extern const wl_seat_listener seatListener;
void ApplyShellCursor();

// Our toplevel of a surface, null for another.
WaylandToplevel* ToplevelOf(wl_surface* surface);
// Keeps a report for a toplevel of ours until the events are next pumped.
void AddReport(const Report& report);
// Takes a toplevel's reports and its pointer and keyboard focus away.
void ForgetReports(WaylandToplevel* toplevel);

// The keyboard's listener (Keyboard.cpp), and the end of its keymap.
extern const wl_keyboard_listener keyboardListener;
void ForgetKeymap();
// The modifiers the keymap's state holds, with the pointer's buttons.
InputState ShellInputState();
// Adds a report of the repeats of the key held that fell due.
void TakeKeyRepeats();

} // namespace platform::host
