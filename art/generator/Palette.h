// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

#include "FrameRenderer.h"

#include <array>
#include <cstdint>

namespace ruvelin::art {

struct PaletteEntry {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The colour table shared by the three sheets: the twenty static colours at
// 0 to 9 and 246 to 255, the key black at 10, 107 yellows at 11 to 117 and
// black in the rest.
class Palette {
public:
    static constexpr int KeyIndex = 10;
    static constexpr int FirstShade = 11;
    static constexpr int ShadeCount = 107;

    Palette();

    const std::array<PaletteEntry, 256>& Entries() const { return entries_; }

    // The shade in 11 to 117 nearest to a colour (squared distance in RGB;
    // the lower index wins a tie).
    std::uint8_t NearestShade(Rgb colour) const;

private:
    std::array<PaletteEntry, 256> entries_{};
};

} // namespace ruvelin::art
