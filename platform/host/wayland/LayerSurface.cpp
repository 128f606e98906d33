// SPDX-License-Identifier: MIT

// The overlay-layer role of a full-screen surface of our own, where the
// compositor offers the layer shell: one surface for each output, held to all
// four edges, over every panel and every window (a full-screen one stays as
// it is), taking the keyboard while it shows. Unlike a full-screen toplevel
// it is no window, so the compositor's window rules (an idle inhibitor for
// full-screen windows among them) do not apply to it. The background of a
// lock screen (Background.cpp) is the same surface on the background layer,
// under the lock screen's own, taking no input.

#include "platform/Program.h"
#include "platform/host/wayland/Connection.h"

namespace platform::host {
namespace {

// The surface keeps the size of its display, whatever the compositor says;
// its first configure lets buffers be attached.
void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<WaylandToplevel*>(data)->configured = true;
}

// Its output went away, or the compositor ended it for another reason: it
// shows nothing more, but the window stays; a new output brings new surfaces
// (FullScreen.cpp), and the loss of the keyboard ends a saver as elsewhere.
void OnLayerClosed(void* data, zwlr_layer_surface_v1*)
{
    auto* toplevel = static_cast<WaylandToplevel*>(data);
    toplevel->configured = false;
}

const zwlr_layer_surface_v1_listener layerListener{OnLayerConfigure, OnLayerClosed};

constexpr uint32_t AllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                              ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

} // namespace

void GiveLayerRole(WaylandToplevel* toplevel)
{
    const uint32_t layer = shell->background ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY;
    toplevel->layer = zwlr_layer_shell_v1_get_layer_surface(shell->layerShell, toplevel->shm.surface, toplevel->target,
                                                            layer, ProgramName);
    zwlr_layer_surface_v1_add_listener(toplevel->layer, &layerListener, toplevel);
    // Size 0 and all four edges: the output's size, from the configure.
    zwlr_layer_surface_v1_set_size(toplevel->layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(toplevel->layer, AllEdges);
    // Over the room that panels keep for themselves, not beside it.
    zwlr_layer_surface_v1_set_exclusive_zone(toplevel->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        toplevel->layer, shell->background ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                           : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
}

void TakeLayerRole(WaylandToplevel* toplevel)
{
    if (toplevel->layer)
        zwlr_layer_surface_v1_destroy(toplevel->layer);
    toplevel->layer = nullptr;
}

} // namespace platform::host
