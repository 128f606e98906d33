// SPDX-License-Identifier: MIT

// DIB transfer: StretchDIBits of 8-bit DIBs onto a window's surface.

#include "GdiObjects.h"

#include "platform/host/Host.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PLATFORM_LOOKUP_SSE2 1
#endif

namespace platform {
namespace {

// The surface pixel of each colour-table entry, kept while the table and the
// surface's format stay the same: the render pass passes one table throughout.
const std::uint32_t* ColourLookup(const RGBQUAD* table, int count, host::HostWindow* window, std::uint32_t format)
{
    static std::uint32_t lookup[256];
    static RGBQUAD cached[256];
    static int cachedCount = -1;
    static std::uint32_t cachedFormat = 0;
    if (cachedCount == count && cachedFormat == format &&
        std::memcmp(cached, table, sizeof(RGBQUAD) * static_cast<std::size_t>(count)) == 0)
        return lookup;
    for (int i = 0; i < 256; ++i) {
        if (i < count)
            lookup[i] =
                host::MapColour(window, (static_cast<std::uint32_t>(table[i].rgbRed) << 16) |
                                            (static_cast<std::uint32_t>(table[i].rgbGreen) << 8) | table[i].rgbBlue);
        else
            lookup[i] = host::MapColour(window, 0);
    }
    std::memcpy(cached, table, sizeof(RGBQUAD) * static_cast<std::size_t>(count));
    cachedCount = count;
    cachedFormat = format;
    return lookup;
}

// One row of `count` 8-bit pixels through `lookup` into 32-bit surface pixels.
// With SSE2 every four lookups go out as one 16-byte store.
void LookUpRow32(std::uint32_t* out, const BYTE* in, long long count, const std::uint32_t* lookup)
{
    long long x = 0;
#ifdef PLATFORM_LOOKUP_SSE2
    for (; x + 4 <= count; x += 4) {
        std::uint32_t four;
        std::memcpy(&four, in + x, sizeof four);
        const __m128i first = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(lookup[four & 0xFF])),
                                                 _mm_cvtsi32_si128(static_cast<int>(lookup[(four >> 8) & 0xFF])));
        const __m128i second = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(lookup[(four >> 16) & 0xFF])),
                                                  _mm_cvtsi32_si128(static_cast<int>(lookup[four >> 24])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi64(first, second));
    }
#endif
    for (; x < count; ++x)
        out[x] = lookup[in[x]];
}

// Draws `area` (surface coordinates, inside the source) enlarged `zoom` times:
// the first row of each block of rows is looked up a run of `zoom` equal pixels
// at a time, the others are copies of it.
template <typename SourceRow> void EnlargeRows(const host::PixelBuffer& surface, const SourceRow& sourceRow,
                                               long long sourceLeft, long long sourceTop, long long destLeft,
                                               long long destTop, long long zoom, const RECT& area,
                                               const std::uint32_t* lookup)
{
    const int bytesPerPixel = surface.bytesPerPixel;
    const std::size_t rowBytes = static_cast<std::size_t>(area.right - area.left) * bytesPerPixel;
    const std::uint8_t* blockRow = nullptr;
    long long blockSource = -1;
    for (long long y = area.top; y < area.bottom; ++y) {
        auto* out = surface.pixels + y * surface.pitch + static_cast<long long>(area.left) * bytesPerPixel;
        const long long sy = sourceTop + (y - destTop) / zoom;
        if (sy == blockSource) {
            std::memcpy(out, blockRow, rowBytes);
            continue;
        }
        const BYTE* in = sourceRow(sy);
        auto* pixel = out;
        for (long long x = area.left; x < area.right;) {
            const long long sx = sourceLeft + (x - destLeft) / zoom;
            const long long end = std::min<long long>(area.right, destLeft + (sx - sourceLeft + 1) * zoom);
            const std::uint32_t value = lookup[in[sx]];
            if (bytesPerPixel == 4) {
                for (; x < end; ++x, pixel += 4)
                    std::memcpy(pixel, &value, 4);
            } else {
                for (; x < end; ++x, pixel += bytesPerPixel)
                    StorePixel(pixel, bytesPerPixel, value);
            }
        }
        blockRow = out;
        blockSource = sy;
    }
}

} // namespace
} // namespace platform

using platform::DeviceContext;
using platform::Kind;

int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !bits || !info)
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 8 || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight < -0x7FFFFFFF || usage != DIB_RGB_COLORS)
        return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    const long long width = header.biWidth;
    const long long height = header.biHeight > 0 ? header.biHeight : -static_cast<long long>(header.biHeight);
    const bool bottomUp = header.biHeight > 0;
    const long long stride = (width + 3) & ~3LL;

    // The source rectangle in rows counted from the picture's top; a
    // bottom-up DIB counts ySrc from its bottom row.
    const long long sourceTop = bottomUp ? height - ySrc - srcHeight : ySrc;
    const long long sourceLeft = xSrc;
    if (std::max<long long>(sourceLeft, 0) >= std::min<long long>(sourceLeft + srcWidth, width) ||
        std::max<long long>(sourceTop, 0) >= std::min<long long>(sourceTop + srcHeight, height))
        return 0;
    const int lines = static_cast<int>(height);
    if (rop != SRCCOPY)
        return lines;

    platform::Target target;
    platform::host::PixelBuffer surface;
    if (!platform::BeginDrawing(dc, target, surface))
        return lines;

    int colourCount = header.biClrUsed ? static_cast<int>(std::min<DWORD>(header.biClrUsed, 256)) : 256;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
    const std::uint32_t* lookup = platform::ColourLookup(table, colourCount, target.hostWindow, surface.format);
    const auto* pixels = static_cast<const BYTE*>(bits);
    auto sourceRow = [&](long long top) { return pixels + stride * (bottomUp ? height - 1 - top : top); };

    // Destination rectangle, clipped to the window, in 64 bits since the
    // caller's origin plus extent may not fit in a LONG; then every destination
    // pixel whose source lies outside the DIB is left alone.
    const long long destLeft = target.origin.x + static_cast<long long>(xDest);
    const long long destTop = target.origin.y + static_cast<long long>(yDest);
    long long left = std::max<long long>(target.clip.left, destLeft);
    long long top = std::max<long long>(target.clip.top, destTop);
    long long right = std::min<long long>(target.clip.right, destLeft + destWidth);
    long long bottom = std::min<long long>(target.clip.bottom, destTop + destHeight);
    const bool unscaled = destWidth == srcWidth && destHeight == srcHeight;
    // Enlarged a whole number of times alike in both directions: every source
    // pixel a block of zoom x zoom, the blocks counted from the destination's
    // corner. Up to MaxBlock, so that the bounds below stay within 64 bits;
    // larger factors take the general path.
    constexpr long long MaxBlock = 256;
    const long long zoom = !unscaled && destWidth % srcWidth == 0 && destHeight % srcHeight == 0 &&
                                   destWidth / srcWidth == destHeight / srcHeight && destWidth / srcWidth <= MaxBlock
                               ? destWidth / srcWidth
                               : 1;
    if (unscaled || zoom > 1) {
        left = std::max(left, destLeft - sourceLeft * zoom);
        right = std::min(right, destLeft + (width - sourceLeft) * zoom);
        top = std::max(top, destTop - sourceTop * zoom);
        bottom = std::min(bottom, destTop + (height - sourceTop) * zoom);
    }
    if (right <= left || bottom <= top) {
        platform::EndDrawing(target, RECT{0, 0, 0, 0});
        return lines;
    }

    const int bytesPerPixel = surface.bytesPerPixel;
    if (zoom > 1) {
        platform::EnlargeRows(
            surface, sourceRow, sourceLeft, sourceTop, destLeft, destTop, zoom,
            RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)},
            lookup);
        platform::EndDrawing(target, RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                                          static_cast<LONG>(bottom)});
        return lines;
    }
    for (long long y = top; y < bottom; ++y) {
        auto* out = surface.pixels + y * surface.pitch + left * bytesPerPixel;
        if (unscaled) {
            const BYTE* in = sourceRow(sourceTop + (y - destTop)) + sourceLeft + (left - destLeft);
            if (bytesPerPixel == 4) {
                platform::LookUpRow32(reinterpret_cast<std::uint32_t*>(out), in, right - left, lookup);
            } else {
                for (long long x = 0; x < right - left; ++x, out += bytesPerPixel)
                    platform::StorePixel(out, bytesPerPixel, lookup[in[x]]);
            }
            continue;
        }
        long long sy = sourceTop + (y - destTop) * srcHeight / destHeight;
        if (sy < 0 || sy >= height)
            continue;
        const BYTE* in = sourceRow(sy);
        for (long long x = left; x < right; ++x, out += bytesPerPixel) {
            long long sx = sourceLeft + (x - destLeft) * srcWidth / destWidth;
            if (sx >= 0 && sx < width)
                platform::StorePixel(out, bytesPerPixel, lookup[in[sx]]);
        }
    }
    platform::EndDrawing(target, RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                                      static_cast<LONG>(bottom)});
    return lines;
}
