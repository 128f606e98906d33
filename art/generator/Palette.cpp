// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "Palette.h"

namespace ruvelin::art {

// Fills the 256-colour table once, at construction, and matches rendered colours against its
// yellow shades. Entries the constructor does not set, the key index and 118 to 245, stay black
// from the member's zero initialiser. NearestShade searches the shades alone, so a star pixel can
// never come out as the key index.
Palette::Palette()
{
    const PaletteEntry low[10] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {240, 200, 164},
    };
    const PaletteEntry high[10] = {
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
    };
    for (int i = 0; i < 10; ++i) {
        entries_[i] = low[i];
        entries_[246 + i] = high[i];
    }
    // 72 plain yellows, red = green from 114 to 254 in steps of 2 and 255,
    // then 35 pale ones at full yellow with blue rising to 133.
    int n = FirstShade;
    for (int red = 114; red <= 254; red += 2)
        entries_[n++] = {std::uint8_t(red), std::uint8_t(red), 0};
    entries_[n++] = {255, 255, 0};
    // The plain yellows fill 11 to 82, so n is 83 here and 35 entries remain.
    const int pale = FirstShade + ShadeCount - n;
    for (int i = 1; i <= pale; ++i)
        entries_[n++] = {255, 255, std::uint8_t((133 * i + pale / 2) / pale)};
}

std::uint8_t Palette::NearestShade(Rgb colour) const
{
    int best = FirstShade;
    double bestDistance = 0.0;
    for (int i = FirstShade; i < FirstShade + ShadeCount; ++i) {
        const double dr = colour.red - entries_[i].red;
        const double dg = colour.green - entries_[i].green;
        const double db = colour.blue - entries_[i].blue;
        const double distance = dr * dr + dg * dg + db * db;
        // The first shade seeds the search, and the strict comparison lets the lower index win a
        // tie.
        if (i == FirstShade || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return std::uint8_t(best);
}

} // namespace ruvelin::art
