// SPDX-License-Identifier: MIT

// A full-screen window on Wayland: no SDL window at all, but one toplevel of
// our own for each output it covers, each showing its part of memory of our
// own, made anew over the outputs there are when the window is moved or
// resized.

#include "platform/host/wayland/Wayland.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform::host {
namespace {

class OwnToplevels final : public MemoryPresenter {
public:
    // Gives a full-screen window on Wayland toplevels of our own covering
    // `rect`, one for each display it covers, each showing that display's
    // part of new pixels at the rectangle's size; false (and none) when they
    // cannot be had.
    bool Make(HostWindow& window, const RECT& rect)
    {
        const std::vector<int> displays = DisplaysUnder(rect);
        if (displays.empty())
            return false;
        const int width = std::max<int>(1, rect.right - rect.left);
        const int height = std::max<int>(1, rect.bottom - rect.top);
        window.spanning = displays.size() > 1;
        for (int display : displays) {
            Output output;
            SDL_GetDisplayBounds(display, &output.display);
            const SDL_Rect part{output.display.x - static_cast<int>(rect.left),
                                output.display.y - static_cast<int>(rect.top), output.display.w, output.display.h};
            const SDL_Rect pixels{0, 0, width, height};
            if (!SDL_IntersectRect(&part, &pixels, &output.area))
                continue;
            WaylandToplevel* toplevel =
                CreateWaylandToplevel(&window, output.display, display, SDL_Point{output.area.x, output.area.y});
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
        const bool shown = WaylandToplevelMapped(toplevels_.front());
        SyncWaylandToplevels();
        FreeOutputs(window);
        SDL_FreeSurface(window.buffer);
        window.buffer = nullptr;
        window.pending.clear();
        if (!Make(window, placed))
            return true;
        if (shown) {
            Show(window, true);
            Shown(window);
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

} // namespace platform::host
