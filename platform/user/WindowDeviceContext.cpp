// SPDX-License-Identifier: MIT

// Device contexts of windows: where on the surface a window's drawing goes,
// found again each time drawing begins, since the window may move, be
// resized or go while its device context lives.

#include "WindowDeviceContext.h"

#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

class WindowDrawable final : public Drawable {
public:
    HWND window = nullptr; // null for the screen
    bool clipped = false;
    RECT clip{}; // the window's client coordinates, when clipped

    bool FindTarget(Target& target) const override
    {
        if (!window || !IsOwnWindow(window))
            return false;
        target.hostWindow = HostWindowOf(window);
        if (!target.hostWindow)
            return false;
        target.origin = SurfaceOrigin(window);
        target.clip = SurfaceRectOf(window);
        if (clipped) {
            RECT area = clip;
            OffsetRect(&area, target.origin.x, target.origin.y);
            IntersectRect(&target.clip, &target.clip, &area);
        }
        return true;
    }

    host::HostWindow* ScreenWindow() const override
    {
        return window && IsOwnWindow(window) ? HostWindowOf(window) : nullptr;
    }
};

// Drawables in use by a device context, and freed ones kept for the next.
std::vector<WindowDrawable*>& LiveDrawables()
{
    static auto* drawables = new std::vector<WindowDrawable*>();
    return *drawables;
}

std::vector<WindowDrawable*>& FreeDrawables()
{
    static auto* drawables = new std::vector<WindowDrawable*>();
    return *drawables;
}

} // namespace

HDC MakeWindowContext(HWND window, const RECT* clip)
{
    WindowDrawable* drawable;
    if (FreeDrawables().empty()) {
        drawable = new WindowDrawable();
    } else {
        drawable = FreeDrawables().back();
        FreeDrawables().pop_back();
    }
    drawable->window = window;
    drawable->clipped = clip != nullptr;
    drawable->clip = clip ? *clip : RECT{};
    LiveDrawables().push_back(drawable);
    return MakeContext(drawable);
}

bool FreeWindowContext(HDC dc, bool show)
{
    const Drawable* drawable = nullptr;
    if (!ContextDrawable(dc, drawable))
        return false;
    auto& live = LiveDrawables();
    const auto found = std::find(live.begin(), live.end(), drawable);
    WindowDrawable* windowDrawable = found != live.end() ? *found : nullptr;
    // What was drawn through the context reaches the screen now, in one update.
    if (show && windowDrawable && windowDrawable->window && IsOwnWindow(windowDrawable->window))
        host::ShowPending(HostWindowOf(windowDrawable->window));
    FreeContext(dc);
    if (windowDrawable) {
        live.erase(found);
        FreeDrawables().push_back(windowDrawable);
    }
    return true;
}

} // namespace platform
