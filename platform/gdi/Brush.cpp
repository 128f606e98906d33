// SPDX-License-Identifier: MIT

// Filling: FillRect with a brush, and the fill behind the layer's own.

#include "GdiObjects.h"

#include "platform/host/Host.h"

#include <algorithm>
#include <limits>

using platform::DeviceContext;
using platform::Kind;

namespace {

// One side of a rectangle in order. An inverted one is filled as GDI fills
// it: from the far edge's next pixel up to and including the near edge (an
// edge at the end of the range stays where it is).
void Order(LONG& low, LONG& high)
{
    if (low <= high)
        return;
    const LONG most = std::numeric_limits<LONG>::max();
    const LONG from = high == most ? high : high + 1;
    high = low == most ? low : low + 1;
    low = from;
}

RECT Normalised(RECT rect)
{
    Order(rect.left, rect.right);
    Order(rect.top, rect.bottom);
    return rect;
}

} // namespace

void platform::FillPixels(const host::PixelBuffer& buffer, const RECT& area, std::uint32_t value)
{
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint8_t* row = buffer.pixels + static_cast<std::ptrdiff_t>(y) * buffer.pitch;
        if (buffer.bytesPerPixel == 4) {
            // A whole screen is erased at start: a row at a time, not a pixel.
            std::fill_n(reinterpret_cast<std::uint32_t*>(row) + area.left, area.right - area.left, value);
            continue;
        }
        for (LONG x = area.left; x < area.right; ++x)
            StorePixel(row + static_cast<std::ptrdiff_t>(x) * buffer.bytesPerPixel, buffer.bytesPerPixel, value);
    }
}

void platform::FillOrdered(DeviceContext* dc, const RECT& rect, std::uint32_t colour)
{
    Target target;
    host::PixelBuffer buffer;
    if (!BeginDrawing(dc, target, buffer))
        return;
    // Clipped in the caller's coordinates first: any LONG rectangle may come
    // in, and only the clipped one is small enough to move safely.
    RECT clip = target.clip;
    OffsetRect(&clip, -target.origin.x, -target.origin.y);
    RECT area;
    if (!IntersectRect(&area, &rect, &clip)) {
        EndDrawing(target, area);
        return;
    }
    OffsetRect(&area, target.origin.x, target.origin.y);
    FillPixels(buffer, area, host::MapColour(target.hostWindow, colour));
    EndDrawing(target, area);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !rect)
        return 0;
    COLORREF colour = 0;
    if (!platform::BrushColour(brush, colour))
        return 0;
    platform::FillOrdered(dc, Normalised(*rect), ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
    return 1;
}
