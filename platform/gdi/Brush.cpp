// Brushes at work: FillRect.

#include "GdiObjects.h"

#include "platform/host/Host.h"

#include <algorithm>

using platform::DeviceContext;
using platform::Kind;

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !rect)
        return 0;
    COLORREF colour = 0;
    if (!platform::BrushColour(brush, colour))
        return 0;
    platform::Target target;
    platform::host::PixelBuffer buffer;
    if (!platform::BeginDrawing(dc, target, buffer))
        return 1;
    RECT area = *rect;
    OffsetRect(&area, target.origin.x, target.origin.y);
    if (!IntersectRect(&area, &area, &target.clip)) {
        platform::EndDrawing(target, area);
        return 1;
    }
    const std::uint32_t value = platform::host::MapColour(
        target.hostWindow, ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint8_t* row = buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.pitch;
        if (buffer.bytesPerPixel == 4) {
            // A whole screen is erased at start: a row at a time, not a pixel.
            std::fill_n(reinterpret_cast<std::uint32_t*>(row) + area.left, area.right - area.left, value);
            continue;
        }
        for (LONG x = area.left; x < area.right; ++x)
            platform::StorePixel(row + static_cast<std::ptrdiff_t>(x) * buffer.bytesPerPixel, buffer.bytesPerPixel,
                                 value);
    }
    platform::EndDrawing(target, area);
    return 1;
}
