// SPDX-License-Identifier: MIT

// GDI objects: the table of live objects, stock objects, brushes, and
// DeleteObject.

#include "GdiObjects.h"

#include <unordered_set>

namespace platform {
namespace {

// The tables of this layer are never destroyed: static objects of the program
// (the sprite world) still delete their palettes while the process exits.
// The tables of this layer are never destroyed: static objects of the program
// (the sprite world) still delete their palettes while the process exits.
std::unordered_set<GdiObject*>& Objects()
{
    static auto* objects = new std::unordered_set<GdiObject*>();
    return *objects;
}

constexpr PALETTEENTRY staticColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

template <typename T> T* MakeStock(T* object)
{
    object->stock = true;
    Objects().insert(object);
    return object;
}

Brush* StockBrush(int index)
{
    static Brush* brushes[6] = {
        MakeStock(new Brush(0xFFFFFF, false)), MakeStock(new Brush(0xC0C0C0, false)),
        MakeStock(new Brush(0x808080, false)), MakeStock(new Brush(0x404040, false)),
        MakeStock(new Brush(0x000000, false)), MakeStock(new Brush(0x000000, true)),
    };
    return index >= 0 && index < 6 ? brushes[index] : nullptr;
}

// The classic system colours, for class brushes given as COLOR_xxx + 1.
bool SystemColour(std::uintptr_t index, COLORREF& colour)
{
    static const COLORREF colours[] = {
        0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
        0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
        0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xFFFFE1,
    };
    if (index >= sizeof colours / sizeof colours[0])
        return false;
    // Stored as 0xRRGGBB above, COLORREF is 0x00BBGGRR.
    COLORREF rgb = colours[index];
    colour = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}

} // namespace

bool IsGdiObject(const GdiObject* object) { return Objects().count(const_cast<GdiObject*>(object)) != 0; }
void AddGdiObject(GdiObject* object) { Objects().insert(object); }
void RemoveGdiObject(GdiObject* object) { Objects().erase(object); }

PALETTEENTRY StaticColour(int index) { return staticColours[index]; }

Palette* DefaultPalette()
{
    static Palette* palette = [] {
        auto* made = new Palette();
        made->entries.assign(staticColours, staticColours + 20);
        return MakeStock(made);
    }();
    return palette;
}

bool BrushColour(HBRUSH handle, COLORREF& colour)
{
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= 32)
        return SystemColour(value - 1, colour);
    Brush* brush = Find<Brush>(handle, Kind::Brush);
    if (!brush || brush->hollow)
        return false;
    colour = brush->colour;
    return true;
}

} // namespace platform

using platform::Kind;

HGDIOBJ WINAPI GetStockObject(int index)
{
    if (index == DEFAULT_PALETTE)
        return platform::DefaultPalette();
    return platform::StockBrush(index);
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    auto* object = static_cast<platform::GdiObject*>(handle);
    if (!handle || !platform::IsGdiObject(object) || object->kind == Kind::DeviceContext)
        return FALSE;
    if (object->stock)
        return TRUE;
    platform::RemoveGdiObject(object);
    if (object->kind == Kind::Palette)
        delete static_cast<platform::Palette*>(object);
    else
        delete static_cast<platform::Brush*>(object);
    return TRUE;
}
