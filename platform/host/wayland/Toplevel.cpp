// SPDX-License-Identifier: MIT

// A full-screen toplevel of our own: a wl_surface of the connection of our
// own, given an xdg_toplevel made full screen on its output while it shows,
// its pixels presented through wl_shm buffers of its own at the output's
// scale.

#include "platform/Program.h"
#include "platform/host/wayland/Connection.h"

#include <algorithm>

namespace platform::host {
namespace {

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<WaylandToplevel*>(data)->configured = true;
}
const xdg_surface_listener xdgSurfaceListener{OnSurfaceConfigure};

// A full-screen window keeps the size of its display, whatever size the
// compositor suggests.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) { }
void OnToplevelClose(void* data, xdg_toplevel*)
{
    Report report;
    report.kind = Report::Kind::CloseRequest;
    report.toplevel = static_cast<WaylandToplevel*>(data);
    AddReport(report);
}
// xdg_wm_base version 1: no bounds or capabilities.
xdg_toplevel_listener MakeToplevelListener()
{
    xdg_toplevel_listener listener{};
    listener.configure = OnToplevelConfigure;
    listener.close = OnToplevelClose;
    return listener;
}
const xdg_toplevel_listener toplevelListener = MakeToplevelListener();

void Unmap(WaylandToplevel* toplevel)
{
    TakeLayerRole(toplevel);
    if (toplevel->toplevel)
        xdg_toplevel_destroy(toplevel->toplevel);
    if (toplevel->xdgSurface)
        xdg_surface_destroy(toplevel->xdgSurface);
    toplevel->toplevel = nullptr;
    toplevel->xdgSurface = nullptr;
    toplevel->configured = false;
    // A surface without a role takes no buffer until it has one again.
    wl_surface_attach(toplevel->shm.surface, nullptr, 0, 0);
    wl_surface_commit(toplevel->shm.surface);
    ForgetShown(toplevel->shm);
    wl_display_flush(toplevel->shm.display);
}

int ToplevelZoom(const WaylandToplevel* toplevel)
{
    if (shell && toplevel->target) {
        for (const ShellOutput& known : shell->outputs) {
            if (known.output == toplevel->target)
                return std::clamp(known.scale, 1, MostZoom);
        }
    }
    return 1;
}

} // namespace

WaylandToplevel* CreateWaylandToplevel(HostWindow* host, const SDL_Rect& display, int index, SDL_Point origin)
{
    Shell* connection = TheShell();
    if (!connection)
        return nullptr;
    auto* toplevel = new WaylandToplevel();
    toplevel->host = host;
    toplevel->origin = origin;
    toplevel->shm.display = connection->display;
    toplevel->shm.surface = wl_compositor_create_surface(connection->compositor);
    // The output at the display's place; where none reports one, the
    // display's own in the order both were announced; the background's
    // displays are the outputs themselves, in that order. An output that
    // shows another part of the same window already is not taken twice.
    const auto taken = [&](wl_output* output) {
        return std::any_of(
            connection->toplevels.begin(), connection->toplevels.end(),
            [&](const WaylandToplevel* other) { return other->host == host && other->target == output; });
    };
    for (const ShellOutput& known : connection->outputs) {
        if (!connection->background && known.x == display.x && known.y == display.y && !taken(known.output)) {
            toplevel->target = known.output;
            break;
        }
    }
    if (!toplevel->target && index >= 0 && static_cast<std::size_t>(index) < connection->outputs.size() &&
        (connection->background || !taken(connection->outputs[static_cast<std::size_t>(index)].output)))
        toplevel->target = connection->outputs[static_cast<std::size_t>(index)].output;
    if (!toplevel->shm.surface || !BindShm(toplevel->shm)) {
        ReleaseShm(toplevel->shm, true);
        delete toplevel;
        return nullptr;
    }
    connection->toplevels.push_back(toplevel);
    return toplevel;
}

void DestroyWaylandToplevel(WaylandToplevel* toplevel)
{
    if (!toplevel)
        return;
    Unmap(toplevel);
    ForgetReports(toplevel);
    wl_display* display = toplevel->shm.display;
    ReleaseShm(toplevel->shm, true);
    wl_display_flush(display);
    delete toplevel;
}

void MapWaylandToplevel(WaylandToplevel* toplevel, bool show)
{
    if (!toplevel || show == (toplevel->toplevel != nullptr || toplevel->layer != nullptr))
        return;
    if (!show) {
        Unmap(toplevel);
        return;
    }
    if (shell->layerShell) {
        GiveLayerRole(toplevel);
    } else {
        toplevel->xdgSurface = xdg_wm_base_get_xdg_surface(shell->wmBase, toplevel->shm.surface);
        xdg_surface_add_listener(toplevel->xdgSurface, &xdgSurfaceListener, toplevel);
        toplevel->toplevel = xdg_surface_get_toplevel(toplevel->xdgSurface);
        xdg_toplevel_add_listener(toplevel->toplevel, &toplevelListener, toplevel);
        xdg_toplevel_set_title(toplevel->toplevel, toplevel->host->title.c_str());
        // The name users write window rules with (an exemption from an idle
        // inhibitor, say).
        xdg_toplevel_set_app_id(toplevel->toplevel, ProgramName);
        xdg_toplevel_set_fullscreen(toplevel->toplevel, toplevel->target);
    }
    wl_surface_commit(toplevel->shm.surface);
    // The first configure comes before any buffer may be attached: the
    // connection is waited on until it comes, for 5 s at the most.
    constexpr Uint32 ConfigureWait = 5000;
    const Uint32 start = SDL_GetTicks();
    for (Uint32 spent = 0; !toplevel->configured && spent < ConfigureWait; spent = SDL_GetTicks() - start)
        ReadShell(static_cast<int>(ConfigureWait - spent));
}

bool WaylandToplevelMapped(const WaylandToplevel* toplevel) { return toplevel && toplevel->configured; }

bool WaylandToplevelShown(const WaylandToplevel* toplevel)
{
    return toplevel && (toplevel->toplevel || toplevel->layer);
}

bool PresentWaylandToplevel(WaylandToplevel* toplevel, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects,
                            int count, bool whole)
{
    // SDL sets the buffer scale of its own windows' surfaces; this one is ours.
    return PresentShm(toplevel->shm, pixels, area, rects, count, whole, ToplevelZoom(toplevel), true);
}

void ShowWaylandToplevelTitle(WaylandToplevel* toplevel)
{
    if (!toplevel || !toplevel->toplevel)
        return;
    xdg_toplevel_set_title(toplevel->toplevel, toplevel->host->title.c_str());
    wl_display_flush(toplevel->shm.display);
}

} // namespace platform::host
