// SPDX-License-Identifier: MIT

// A full-screen window on Wayland: no SDL window at all, but one toplevel of
// our own for each output it covers, each showing its part of memory of our
// own, made anew over the outputs there are when the window is moved or
// resized.

#include "platform/host/wayland/Connection.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform::host {
namespace {

// A display that a toplevel of our own shows on: its bounds, and its index
// among SDL's displays, or among the connection's outputs for the
// background of a lock screen, which has no displays of SDL's.
struct OwnDisplay {
    SDL_Rect bounds{};
    int index = 0;
};

std::vector<OwnDisplay> OwnDisplaysUnder(const RECT& rect)
{
    std::vector<OwnDisplay> displays;
    if (shell && shell->background) {
        const SDL_Rect area = ToSdl(rect);
        for (std::size_t i = 0; i < shell->outputs.size(); ++i) {
            const ShellOutput& output = shell->outputs[i];
            const SDL_Rect bounds{output.x, output.y, output.width, output.height};
            SDL_Rect part{};
            if (output.described && SDL_IntersectRect(&bounds, &area, &part))
                displays.push_back(OwnDisplay{bounds, static_cast<int>(i)});
        }
        return displays;
    }
    for (int index : DisplaysUnder(rect)) {
        OwnDisplay display;
        display.index = index;
        SDL_GetDisplayBounds(index, &display.bounds);
        displays.push_back(display);
    }
    return displays;
}

class OwnToplevels final : public MemoryPresenter {
public:
    // Gives a full-screen window on Wayland toplevels of our own covering
    // `rect`, one for each display it covers, each showing that display's
    // part of new pixels at the rectangle's size; false (and none) when they
    // cannot be had.
    bool Make(HostWindow& window, const RECT& rect)
    {
        const std::vector<OwnDisplay> displays = OwnDisplaysUnder(rect);
        if (displays.empty())
            return false;
        const int width = std::max<int>(1, rect.right - rect.left);
        const int height = std::max<int>(1, rect.bottom - rect.top);
        window.spanning = displays.size() > 1;
        for (const OwnDisplay& display : displays) {
            Output output;
            output.display = display.bounds;
            const SDL_Rect part{output.display.x - static_cast<int>(rect.left),
                                output.display.y - static_cast<int>(rect.top), output.display.w, output.display.h};
            const SDL_Rect pixels{0, 0, width, height};
            if (!SDL_IntersectRect(&part, &pixels, &output.area))
                continue;
            WaylandToplevel* toplevel =
                CreateWaylandToplevel(&window, output.display, display.index, SDL_Point{output.area.x, output.area.y});
            if (!toplevel)
                break;
            toplevels_.push_back(toplevel);
            window.outputs.push_back(output);
        }
        if (window.outputs.size() == displays.size())
            window.buffer = MakeBuffer(width, height, OwnPixelFormat);
        if (!window.buffer) {
            FreeOutputs(window);
            return false;
        }
        return true;
    }

    void Release(HostWindow&) override { Free(); }
    ~OwnToplevels() override { Free(); }

    void Show(HostWindow&, bool show) override
    {
        for (WaylandToplevel* toplevel : toplevels_)
            MapWaylandToplevel(toplevel, show);
    }

    void Retitle(HostWindow&) override
    {
        for (WaylandToplevel* toplevel : toplevels_)
            ShowWaylandToplevelTitle(toplevel);
    }

    // The displays under the window may have changed: new toplevels over the
    // displays under the new place and/or size, shown if the old ones were.
    // The pixels start black; the program repaints after the new size.
    bool Place(HostWindow& window, const RECT& rect, bool move, bool resize) override
    {
        if (window.outputs.empty() || !window.buffer)
            return true;
        const Output& first = window.outputs.front();
        const int x = first.display.x - first.area.x;
        const int y = first.display.y - first.area.y;
        RECT placed{x, y, x + window.buffer->w, y + window.buffer->h};
        if (move)
            OffsetRect(&placed, rect.left - placed.left, rect.top - placed.top);
        if (resize) {
            placed.right = placed.left + std::max<int>(1, rect.right - rect.left);
            placed.bottom = placed.top + std::max<int>(1, rect.bottom - rect.top);
        }
        // Shown while the first has its role, though the compositor may have
        // closed it with its output.
        const bool shown = WaylandToplevelShown(toplevels_.front());
        SyncWaylandToplevels();
        Remake(window, placed, shown);
        return true;
    }

    // New toplevels over the displays under `rect` (for a window left
    // without any too), shown when `shown`.
    void Remake(HostWindow& window, const RECT& rect, bool shown)
    {
        FreeOutputs(window);
        SDL_FreeSurface(window.buffer);
        window.buffer = nullptr;
        window.pending.clear();
        if (!Make(window, rect))
            return;
        if (shown) {
            Show(window, true);
            Shown(window);
        }
    }

    // Whether there is one toplevel on each display under `rect`, at its
    // place and size, and on no other.
    bool Follows(const HostWindow& window, const RECT& rect) const
    {
        const std::vector<OwnDisplay> displays = OwnDisplaysUnder(rect);
        if (displays.size() != toplevels_.size() || displays.size() != window.outputs.size() || !shell)
            return false;
        for (std::size_t i = 0; i < displays.size(); ++i) {
            const auto index = static_cast<std::size_t>(displays[i].index);
            if (index >= shell->outputs.size() || toplevels_[i]->target != shell->outputs[index].output ||
                !SDL_RectEquals(&window.outputs[i].display, &displays[i].bounds))
                return false;
        }
        return true;
    }

protected:
    bool Visible(HostWindow&, std::size_t index) override { return WaylandToplevelMapped(toplevels_[index]); }
    bool PresentOutput(HostWindow& window, std::size_t index, std::vector<SDL_Rect>& rects, bool whole) override
    {
        return PresentWaylandToplevel(toplevels_[index], window.buffer, window.outputs[index].area, rects.data(),
                                      static_cast<int>(rects.size()), whole);
    }

private:
    void Free()
    {
        for (WaylandToplevel* toplevel : toplevels_)
            DestroyWaylandToplevel(toplevel);
        toplevels_.clear();
    }

    std::vector<WaylandToplevel*> toplevels_;
};

} // namespace

HostWindow* CreateOwnToplevels(const char* title, const RECT& rect)
{
    auto* window = new HostWindow();
    window->fullScreen = true;
    window->title = title ? title : "";
    auto presenter = std::make_unique<OwnToplevels>();
    OwnToplevels& toplevels = *presenter;
    window->presenter = std::move(presenter);
    if (!toplevels.Make(*window, rect)) {
        delete window;
        return nullptr;
    }
    return Register(window);
}

void RemakeOwnToplevels(HostWindow* window, const RECT& rect, bool shown)
{
    if (auto* toplevels = dynamic_cast<OwnToplevels*>(window->presenter.get()))
        toplevels->Remake(*window, rect, shown);
}

bool OwnToplevelsFollowOutputs(const HostWindow* window, const RECT& rect)
{
    const auto* toplevels = dynamic_cast<const OwnToplevels*>(window->presenter.get());
    return toplevels && toplevels->Follows(*window, rect);
}

} // namespace platform::host
