// SPDX-License-Identifier: MIT

// Device contexts: the records behind HDCs of windows, and where they draw.

#include "DeviceContext.h"
#include "GdiObjects.h"

#include "platform/host/Host.h"
#include "platform/user/WindowInternal.h"
#include "platform/user/WindowRecord.h"

#include <vector>

namespace platform {
namespace {

std::vector<DeviceContext*>& FreeContexts()
{
    static auto* contexts = new std::vector<DeviceContext*>();
    return *contexts;
}

} // namespace

HDC MakeContext(HWND window, const RECT* clip)
{
    DeviceContext* dc;
    if (FreeContexts().empty()) {
        dc = new DeviceContext();
    } else {
        dc = FreeContexts().back();
        FreeContexts().pop_back();
    }
    dc->window = window;
    dc->palette = DefaultPalette();
    dc->clipped = clip != nullptr;
    dc->clip = clip ? *clip : RECT{};
    AddGdiObject(dc);
    return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc));
}

bool FreeContext(HDC handle)
{
    DeviceContext* dc = Find<DeviceContext>(handle, Kind::DeviceContext);
    if (!dc)
        return false;
    // What was drawn through the context reaches the screen now, in one update.
    if (dc->window && IsOwnWindow(dc->window))
        host::ShowPending(HostWindowOf(dc->window));
    RemoveGdiObject(dc);
    FreeContexts().push_back(dc);
    return true;
}

bool BeginDrawing(const DeviceContext* dc, Target& target, host::PixelBuffer& buffer)
{
    if (!dc->window || !IsOwnWindow(dc->window))
        return false;
    target.hostWindow = HostWindowOf(dc->window);
    if (!target.hostWindow || !host::LockPixels(target.hostWindow, buffer))
        return false;
    target.origin = SurfaceOrigin(dc->window);
    target.clip = SurfaceRectOf(dc->window);
    if (dc->clipped) {
        RECT clip = dc->clip;
        OffsetRect(&clip, target.origin.x, target.origin.y);
        IntersectRect(&target.clip, &target.clip, &clip);
    }
    const RECT surface{0, 0, buffer.width, buffer.height};
    if (!IntersectRect(&target.clip, &target.clip, &surface)) {
        host::UnlockPixels(target.hostWindow);
        return false;
    }
    return true;
}

void EndDrawing(const Target& target, const RECT& drawn)
{
    host::UnlockPixels(target.hostWindow);
    if (!IsRectEmpty(&drawn))
        host::AddPendingRect(target.hostWindow, drawn);
}

} // namespace platform

int WINAPI GetDeviceCaps(HDC handle, int index)
{
    const auto* dc = platform::Find<platform::DeviceContext>(handle, platform::Kind::DeviceContext);
    if (!dc)
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return platform::host::HostWindowDpi(
            dc->window && platform::IsOwnWindow(dc->window) ? platform::HostWindowOf(dc->window) : nullptr);
    default:
        return 0;
    }
}
