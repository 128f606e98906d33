// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// An animated GIF assembled from frames of 0xRRGGBB pixels that together use at
// most 256 distinct colours: one global colour map built from the colours seen,
// every pixel mapped exactly, a fixed delay per frame, looping forever.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace record {

class GifAnimation {
public:
    // Frames are width x height; the delay is in hundredths of a second.
    GifAnimation(int width, int height, int delayCentiseconds);

    // Adds a frame, rows top first, width x height pixels as 0xRRGGBB. False when
    // the frame has the wrong size or brings the total past 256 colours; the
    // animation is unchanged then.
    bool AddFrame(const std::vector<std::uint32_t>& pixels);

    int FrameCount() const { return static_cast<int>(frames.size()); }
    int ColourCount() const { return static_cast<int>(colours.size()); }

    // Writes the GIF file. False, with a reason in `error`, when it cannot.
    bool Write(const std::string& path, std::string& error) const;

private:
    int width;
    int height;
    int delay;
    std::vector<std::uint32_t> colours;                    // colour map index -> 0xRRGGBB
    std::unordered_map<std::uint32_t, std::uint8_t> index; // 0xRRGGBB -> colour map index
    std::vector<std::vector<std::uint8_t>> frames;         // colour map indices, rows top first
};

} // namespace record
