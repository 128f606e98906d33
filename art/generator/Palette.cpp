#include "Palette.h"

namespace ruvelin::art {

Palette::Palette()
{
    const PaletteEntry low[10] = {
        { 0, 0, 0 }, { 128, 0, 0 }, { 0, 128, 0 }, { 128, 128, 0 }, { 0, 0, 128 },
        { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 }, { 192, 220, 192 }, { 240, 200, 164 },
    };
    const PaletteEntry high[10] = {
        { 255, 251, 240 }, { 160, 160, 164 }, { 128, 128, 128 }, { 255, 0, 0 }, { 0, 255, 0 },
        { 255, 255, 0 }, { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 },
    };
    for (int i = 0; i < 10; ++i) {
        m_entries[i] = low[i];
        m_entries[246 + i] = high[i];
    }
    // 72 plain yellows, red = green from 114 to 254 in steps of 2 and 255,
    // then 35 pale ones at full yellow with blue rising to 133.
    int n = kFirstShade;
    for (int red = 114; red <= 254; red += 2)
        m_entries[n++] = { std::uint8_t(red), std::uint8_t(red), 0 };
    m_entries[n++] = { 255, 255, 0 };
    const int pale = kFirstShade + kShadeCount - n;
    for (int i = 1; i <= pale; ++i)
        m_entries[n++] = { 255, 255, std::uint8_t((133 * i + pale / 2) / pale) };
}

std::uint8_t Palette::NearestShade(Rgb colour) const
{
    int best = kFirstShade;
    double bestDistance = 0.0;
    for (int i = kFirstShade; i < kFirstShade + kShadeCount; ++i) {
        const double dr = colour.red - m_entries[i].red;
        const double dg = colour.green - m_entries[i].green;
        const double db = colour.blue - m_entries[i].blue;
        const double distance = dr * dr + dg * dg + db * db;
        if (i == kFirstShade || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return std::uint8_t(best);
}

} // namespace ruvelin::art
