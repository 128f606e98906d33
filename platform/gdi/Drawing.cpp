// SPDX-License-Identifier: MIT

// The layer's own drawing through a device context: fills of a colour and
// lines of text, for the controls.

#include "Drawing.h"
#include "GdiObjects.h"

#include "platform/host/Host.h"

namespace platform {

void FillColour(HDC hdc, const RECT& rect, std::uint32_t colour)
{
    auto* dc = Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (dc && !IsRectEmpty(&rect))
        FillOrdered(dc, rect, colour);
}

void DrawTextLine(HDC hdc, const host::Font* font, int x, int y, const std::string& text, std::uint32_t colour,
                  const RECT& clip)
{
    auto* dc = Find<DeviceContext>(hdc, Kind::DeviceContext);
    Target target;
    host::PixelBuffer buffer;
    if (!dc || !font || !BeginDrawing(dc, target, buffer))
        return;
    // The host blits the text into the surface, which must not be locked then.
    host::UnlockPixels(target.hostWindow);
    RECT area = clip;
    OffsetRect(&area, target.origin.x, target.origin.y);
    if (!IntersectRect(&area, &area, &target.clip))
        return;
    host::DrawText(font, target.hostWindow, target.origin.x + x, target.origin.y + y, text, colour, area);
    host::AddPendingRect(target.hostWindow, area);
}

} // namespace platform
