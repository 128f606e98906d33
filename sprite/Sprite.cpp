// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Copies the rectangle (x, y, w, h) from the canvas to the same place of the
// window, unscaled, or enlarged `zoom` times with every canvas pixel a block of
// zoom x zoom window pixels; the canvas rows are stored bottom-up, hence the
// source's y.
void CopyCanvasRect(HDC dc, const DibSurface& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::int32_t zoom)
{
    if (canvas.IsEmpty())
        return;
    if (zoom <= 1) {
        StretchDIBits(dc, x, y, w, h, x, canvas.height - y - h, w, h, canvas.bits,
                      reinterpret_cast<const BITMAPINFO*>(canvas.header), DIB_RGB_COLORS, SRCCOPY);
        return;
    }
    // Enlarged, the rectangle is first cut to the canvas: a stretch whose
    // source reaches past the bitmap is drawn differently by different systems.
    const std::int64_t left = x > 0 ? x : 0;
    const std::int64_t top = y > 0 ? y : 0;
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + w, canvas.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + h, canvas.height);
    if (right <= left || bottom <= top)
        return;
    const auto width = static_cast<int>(right - left);
    const auto height = static_cast<int>(bottom - top);
    StretchDIBits(dc, static_cast<int>(left * zoom), static_cast<int>(top * zoom), width * zoom, height * zoom,
                  static_cast<int>(left), static_cast<int>(canvas.height - bottom), width, height, canvas.bits,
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

void Sprite::Blit(HDC dc, const DibSurface& canvas, std::int32_t zoom)
{
    if (visible && prevVisible) {
        const std::int64_t dx = std::int64_t{left} - prevLeft;
        const std::int64_t dy = std::int64_t{top} - prevTop;
        const std::int64_t unionWidth = width + std::llabs(dx);
        const std::int64_t unionHeight = height + std::llabs(dy);
        if (unionWidth * unionHeight < mergeThreshold) {
            CopyCanvasRect(dc, canvas, left < prevLeft ? left : prevLeft, top < prevTop ? top : prevTop,
                           static_cast<std::int32_t>(unionWidth), static_cast<std::int32_t>(unionHeight), zoom);
        } else {
            CopyCanvasRect(dc, canvas, left, top, width, height, zoom);
            CopyCanvasRect(dc, canvas, prevLeft, prevTop, width, height, zoom);
        }
    } else if (visible) {
        CopyCanvasRect(dc, canvas, left, top, width, height, zoom);
    } else if (prevVisible) {
        CopyCanvasRect(dc, canvas, prevLeft, prevTop, width, height, zoom);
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
