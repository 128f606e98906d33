// SPDX-License-Identifier: MIT

// Palettes: logical palettes, their selection and realization, and the
// system palette.
//
// The screen is a true-colour display without a palette of its own, and the
// calls answer as Windows does on one: the system palette holds the 20 static
// colours (the other 236 entries black), GetSystemPaletteEntries fills what it
// is asked for and returns 0, and RealizePalette maps nothing.

#include "GdiObjects.h"

#include <algorithm>

namespace platform {

PALETTEENTRY StaticColour(int index);

namespace {

PALETTEENTRY SystemPaletteEntry(UINT index)
{
    if (index < 10)
        return StaticColour(static_cast<int>(index));
    if (index >= 246 && index < 256)
        return StaticColour(static_cast<int>(index) - 236);
    return PALETTEENTRY{0, 0, 0, 0};
}

} // namespace
} // namespace platform

using platform::DeviceContext;
using platform::Kind;
using platform::Palette;

HPALETTE WINAPI CreatePalette(const LOGPALETTE* logical)
{
    if (!logical)
        return nullptr;
    auto* palette = new Palette();
    palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
    platform::AddGdiObject(palette);
    return reinterpret_cast<HPALETTE>(static_cast<platform::GdiObject*>(palette));
}

UINT WINAPI GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    auto* palette = platform::Find<Palette>(handle, Kind::Palette);
    if (!palette)
        return 0;
    auto size = static_cast<UINT>(palette->entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    count = std::min(count, size - start);
    std::copy_n(palette->entries.begin() + start, count, entries);
    return count;
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    auto* dc = platform::Find<DeviceContext>(hdc, Kind::DeviceContext);
    if (!dc || !platform::Find<Palette>(palette, Kind::Palette))
        return nullptr;
    HGDIOBJ previous = dc->palette;
    dc->palette = palette;
    return static_cast<HPALETTE>(previous);
}

UINT WINAPI RealizePalette(HDC hdc)
{
    if (!platform::Find<DeviceContext>(hdc, Kind::DeviceContext))
        return GDI_ERROR;
    return 0;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    if (!platform::Find<DeviceContext>(hdc, Kind::DeviceContext) || !entries)
        return 0;
    for (UINT i = 0; i < count && start + i < 256 && start + i >= start; ++i)
        entries[i] = platform::SystemPaletteEntry(start + i);
    return 0;
}
