#include "sprite/Sprite.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Copies the rectangle (x, y, w, h) unscaled from the canvas to the same place of
// the window; the canvas rows are stored bottom-up, hence the source's y.
void CopyCanvasRect(HDC dc, const DibSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
{
    if (canvas.IsEmpty())
        return;
    StretchDIBits(dc, x, y, w, h, x, canvas.height - y - h, w, h, canvas.bits,
                  reinterpret_cast<const BITMAPINFO*>(canvas.header), DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

void Sprite::SaveAndDraw(DibSurface& canvas)
{
    if (!visible)
        return;
    saveUnder.SaveFrom(canvas, left, top);
    // A frame without a sheet draws nothing; the sprite still shows as background.
    if (!currentFrame || !currentFrame->sheet)
        return;
    const std::int64_t sourceX = std::int64_t{currentFrame->centreX} - halfWidth;
    const std::int64_t sourceY = std::int64_t{currentFrame->centreY} - halfHeight;
    if (sourceX < INT32_MIN || sourceX > INT32_MAX || sourceY < INT32_MIN || sourceY > INT32_MAX)
        return;
    currentFrame->sheet->DrawTransparent(canvas, left, top, 2 * halfWidth, 2 * halfHeight,
                                         static_cast<std::int32_t>(sourceX), static_cast<std::int32_t>(sourceY));
}

void Sprite::Blit(HDC dc, const DibSurface& canvas)
{
    if (visible && prevVisible) {
        const std::int64_t dx = std::int64_t{left} - prevLeft;
        const std::int64_t dy = std::int64_t{top} - prevTop;
        const std::int64_t unionWidth = width + std::llabs(dx);
        const std::int64_t unionHeight = height + std::llabs(dy);
        if (unionWidth * unionHeight < mergeThreshold) {
            CopyCanvasRect(dc, canvas, left < prevLeft ? left : prevLeft, top < prevTop ? top : prevTop,
                           static_cast<std::int32_t>(unionWidth), static_cast<std::int32_t>(unionHeight));
        } else {
            CopyCanvasRect(dc, canvas, left, top, width, height);
            CopyCanvasRect(dc, canvas, prevLeft, prevTop, width, height);
        }
    } else if (visible) {
        CopyCanvasRect(dc, canvas, left, top, width, height);
    } else if (prevVisible) {
        CopyCanvasRect(dc, canvas, prevLeft, prevTop, width, height);
    }
    prevLeft = left;
    prevTop = top;
    prevVisible = visible;
}

void Sprite::Restore(DibSurface& canvas)
{
    if (!visible)
        return;
    saveUnder.RestoreTo(canvas, left, top);
}
