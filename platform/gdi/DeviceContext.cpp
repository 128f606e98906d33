// SPDX-License-Identifier: MIT

// Device contexts: the records behind HDCs, and where they draw.

#include "DeviceContext.h"
#include "GdiObjects.h"

#include "platform/host/Host.h"

#include <vector>

namespace platform {
namespace {

std::vector<DeviceContext*>& FreeContexts()
{
    // Allocated once and not destroyed, so contexts can still be freed while static objects are
    // torn down at exit.
    static auto* contexts = new std::vector<DeviceContext*>();
    return *contexts;
}

} // namespace

HDC MakeContext(const Drawable* drawable)
{
    DeviceContext* dc;
    if (FreeContexts().empty()) {
        dc = new DeviceContext();
    } else {
        // The record freed last is reused first, so an old HDC value can come back for a new
        // context.
        dc = FreeContexts().back();
        FreeContexts().pop_back();
    }
    dc->drawable = drawable;
    // A reused record still holds the palette its last user selected.
    dc->palette = DefaultPalette();
    AddGdiObject(dc);
    // Find reads the handle as a GdiObject pointer, so the base address is handed out.
    return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc));
}

bool ContextDrawable(HDC handle, const Drawable*& drawable)
{
    const DeviceContext* dc = Find<DeviceContext>(handle, Kind::DeviceContext);
    if (!dc)
        return false;
    drawable = dc->drawable;
    return true;
}

bool FreeContext(HDC handle)
{
    DeviceContext* dc = Find<DeviceContext>(handle, Kind::DeviceContext);
    if (!dc)
        return false;
    // Once out of the live table the handle fails Find, so a second free returns false and cannot
    // list the record twice.
    RemoveGdiObject(dc);
    dc->drawable = nullptr;
    FreeContexts().push_back(dc);
    return true;
}

bool BeginDrawing(const DeviceContext* dc, Target& target, host::PixelBuffer& buffer)
{
    if (!dc->drawable || !dc->drawable->FindTarget(target))
        return false;
    if (!target.hostWindow || !host::LockPixels(target.hostWindow, buffer))
        return false;
    const RECT surface{0, 0, buffer.width, buffer.height};
    // A clip of (-10, 0, 700, 500) on a 640x480 surface becomes (0, 0, 640, 480). With nothing
    // left, the lock is released here, as callers skip EndDrawing after false.
    if (!IntersectRect(&target.clip, &target.clip, &surface)) {
        host::UnlockPixels(target.hostWindow);
        return false;
    }
    return true;
}

void EndDrawing(const Target& target, const RECT& drawn)
{
    host::UnlockPixels(target.hostWindow);
    // Callers that drew nothing pass an empty rectangle, just to unlock.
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
        return platform::host::HostWindowDpi(dc->drawable ? dc->drawable->ScreenWindow() : nullptr);
    default:
        return 0;
    }
}
