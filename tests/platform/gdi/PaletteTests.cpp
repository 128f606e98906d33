// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Logical palettes and the system palette, as the sprite engine uses them on
// a true-colour screen.

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks palette calls against the screen device context and against palettes built in memory. A
// helper packs a LOGPALETTE into a byte vector, CreatePalette turns it into a handle, and the
// tests select, realize, read back or delete that handle. The table of static colours is what the
// system palette is compared with. A created palette is swapped out of the screen context before
// it is deleted, so no test leaves its own palette selected for the next one.
struct StaticColour {
    UINT index;
    BYTE red, green, blue;
};

constexpr StaticColour staticColours[] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},   {4, 0, 0, 128},
    {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192}, {9, 166, 202, 240},
    {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},
    {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255}, {255, 255, 255, 255},
};

// A LOGPALETTE with room for n entries.
std::vector<BYTE> MakeLogPalette(WORD count, BYTE red, BYTE flags)
{
    // LOGPALETTE already contains one entry, so the block has space for count + 1 and a count of 0
    // is still valid storage. The vector owns the memory and must outlive every pointer cast from
    // it.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = count;
    // Green rises and blue falls with the index, so an entry tells where it came from: with red 7,
    // entry 2 is (7, 2, 253).
    for (WORD i = 0; i < count; ++i)
        palette->palPalEntry[i] = PALETTEENTRY{red, static_cast<BYTE>(i), static_cast<BYTE>(255 - i), flags};
    return block;
}

TEST(PaletteTest, SystemPaletteHoldsTheStaticColours)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    PALETTEENTRY entries[256];
    // The filler makes an entry that the calls leave unwritten fail the comparison, including
    // black entry 0 and the zero flags.
    std::memset(entries, 0x5A, sizeof entries);
    // A screen without a palette fills the entries and reports 0.
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 10, entries), 0u);
    // Offsetting the destination by 246 keeps array index and palette index equal, so the loop can
    // look up both ends of the table directly. Entries 10 to 245 keep the filler and are not
    // compared.
    EXPECT_EQ(GetSystemPaletteEntries(screen, 246, 10, entries + 246), 0u);
    for (const StaticColour& colour : staticColours) {
        SCOPED_TRACE(colour.index);
        EXPECT_EQ(entries[colour.index].peRed, colour.red);
        EXPECT_EQ(entries[colour.index].peGreen, colour.green);
        EXPECT_EQ(entries[colour.index].peBlue, colour.blue);
        EXPECT_EQ(entries[colour.index].peFlags, 0);
    }
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

TEST(PaletteTest, SystemPaletteIsUnchangedByRealizing)
{
    // The sprite engine's clearing sequence: a black palette selected, realized
    // and swapped out again, then the static colours are read.
    std::vector<BYTE> black = MakeLogPalette(256, 0, PC_NOCOLLAPSE);
    // The helper varies green and blue by index, so every entry is overwritten to get a palette
    // that is black throughout.
    for (PALETTEENTRY *e = reinterpret_cast<LOGPALETTE*>(black.data())->palPalEntry, *end = e + 256; e != end; ++e)
        *e = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
    HDC screen = GetDC(nullptr);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(black.data()));
    ASSERT_NE(palette, nullptr);
    HPALETTE previous = SelectPalette(screen, palette, FALSE);
    ASSERT_NE(previous, nullptr);
    RealizePalette(screen);
    // Getting the black palette back shows it was still selected after realizing. The swap must
    // come before DeleteObject, which should not be given a selected palette.
    EXPECT_EQ(SelectPalette(screen, previous, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    // Starting from zero means the 128 and 240 below can only come from the system palette, not
    // from the black one or from stale memory.
    PALETTEENTRY entries[10] = {};
    GetSystemPaletteEntries(screen, 0, 10, entries);
    EXPECT_EQ(entries[1].peRed, 128);
    EXPECT_EQ(entries[9].peBlue, 240);
    ReleaseDC(nullptr, screen);
}

TEST(PaletteTest, SelectPaletteReturnsThePreviousPalette)
{
    std::vector<BYTE> first = MakeLogPalette(16, 1, 0), second = MakeLogPalette(16, 2, 0);
    HPALETTE a = CreatePalette(reinterpret_cast<LOGPALETTE*>(first.data()));
    HPALETTE b = CreatePalette(reinterpret_cast<LOGPALETTE*>(second.data()));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    HDC screen = GetDC(nullptr);
    // A newly obtained screen context starts with the stock default palette, so that is the first
    // handle returned.
    EXPECT_EQ(SelectPalette(screen, a, FALSE), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    EXPECT_EQ(SelectPalette(screen, b, FALSE), a);
    // Putting the default back returns b and leaves neither palette selected, which the two
    // deletions below rely on.
    EXPECT_EQ(SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE), b);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(b));
}

TEST(PaletteTest, CreatePaletteCopiesTheEntries)
{
    std::vector<BYTE> block = MakeLogPalette(4, 7, PC_NOCOLLAPSE);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
    ASSERT_NE(palette, nullptr);
    std::fill(block.begin(), block.end(), BYTE{0}); // the palette must not depend on the caller's block
    PALETTEENTRY entries[8] = {};
    // With no buffer the call only reports how many entries the palette has.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 4u);
    // Five entries are asked for from index 2, but only 2 and 3 exist, so 2 is returned. They land
    // at the start of the buffer: entries[0] is palette entry 2, with blue 255 - 2 = 253.
    EXPECT_EQ(GetPaletteEntries(palette, 2, 5, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 7);
    EXPECT_EQ(entries[0].peGreen, 2);
    EXPECT_EQ(entries[0].peBlue, 253);
    EXPECT_EQ(entries[0].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(entries[1].peGreen, 3);
    // Index 4 is one past the last entry, so nothing is copied.
    EXPECT_EQ(GetPaletteEntries(palette, 4, 1, entries), 0u);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(PaletteTest, DefaultPaletteHoldsTwentyEntries)
{
    auto palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 20u);
}

TEST(PaletteTest, DeleteObject)
{
    std::vector<BYTE> block = MakeLogPalette(2, 0, 0);
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_FALSE(DeleteObject(palette));                        // already gone
    EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_PALETTE))); // stock objects stay
    // Reading the count again shows that the successful deletion above left the stock palette
    // usable.
    EXPECT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 0, nullptr), 20u);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    // A number that did not come from any creating call must be refused, not treated as an object.
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x12345))));
}

} // namespace
