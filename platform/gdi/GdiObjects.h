// SPDX-License-Identifier: MIT

// The GDI objects behind handles (palettes, brushes, device contexts), shared
// by the files of gdi/.
#pragma once

#include "DeviceContext.h"

#include "platform/win32.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace host {
struct HostWindow;
struct PixelBuffer;
} // namespace host

enum class Kind { Palette, Brush, DeviceContext };

struct GdiObject {
    explicit GdiObject(Kind k) : kind(k) { }
    Kind kind;
    bool stock = false;
};

struct Palette : GdiObject {
    Palette() : GdiObject(Kind::Palette) { }
    std::vector<PALETTEENTRY> entries;
};

struct Brush : GdiObject {
    Brush(COLORREF c, bool h) : GdiObject(Kind::Brush), colour(c), hollow(h) { }
    COLORREF colour;
    bool hollow;
};

struct DeviceContext : GdiObject {
    DeviceContext() : GdiObject(Kind::DeviceContext) { }
    const Drawable* drawable = nullptr; // null: draws nowhere
    HGDIOBJ palette = nullptr;
};

// Whether a pointer is a live object of ours, and the object behind a handle
// when it is of that kind.
bool IsGdiObject(const GdiObject* object);
template <typename T> T* Find(const void* handle, Kind kind)
{
    auto* object = static_cast<GdiObject*>(const_cast<void*>(handle));
    if (!handle || !IsGdiObject(object) || object->kind != kind)
        return nullptr;
    return static_cast<T*>(object);
}

// Enters an object in the table of live objects, and takes it out again.
void AddGdiObject(GdiObject* object);
void RemoveGdiObject(GdiObject* object);

// The stock palette: the 20 static colours, what a new device context selects.
Palette* DefaultPalette();

// The colour of a brush handle (a brush of ours, or COLOR_xxx + 1); false for
// a hollow brush or a bad handle.
bool BrushColour(HBRUSH brush, COLORREF& colour);

// Finds where `dc` draws and locks that surface into `buffer`, the target's
// clip cut to the surface; false when it draws nowhere (the caller then draws
// nothing). A true result is paired
// with EndDrawing, which adds `drawn` (surface coordinates) to the window's
// pending rectangles; releasing the device context shows them.
bool BeginDrawing(const DeviceContext* dc, Target& target, host::PixelBuffer& buffer);
void EndDrawing(const Target& target, const RECT& drawn);

// Stores a pixel value of 1 to 4 bytes.
inline void StorePixel(std::uint8_t* address, int bytesPerPixel, std::uint32_t value)
{
    switch (bytesPerPixel) {
    case 4:
        std::memcpy(address, &value, 4);
        break;
    case 2: {
        auto half = static_cast<std::uint16_t>(value);
        std::memcpy(address, &half, 2);
        break;
    }
    case 3:
        address[0] = static_cast<std::uint8_t>(value);
        address[1] = static_cast<std::uint8_t>(value >> 8);
        address[2] = static_cast<std::uint8_t>(value >> 16);
        break;
    default:
        *address = static_cast<std::uint8_t>(value);
        break;
    }
}

// Fills an ordered rectangle (the context's coordinates) with a 0xRRGGBB
// colour: FillRect's work, and the controls' fills.
void FillOrdered(DeviceContext* dc, const RECT& rect, std::uint32_t colour);

// Fills `area` of the buffer (surface coordinates, inside it) with a mapped
// pixel value.
void FillPixels(const host::PixelBuffer& buffer, const RECT& area, std::uint32_t value);

} // namespace platform
