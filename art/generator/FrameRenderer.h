// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

#include "StarModel.h"

#include <vector>

namespace ruvelin::art {

struct Rgb {
    double red;
    double green;
    double blue;
};

// The fixed light, in view space (x right, y up, z towards the viewer), and
// how a facet's colour follows from it.
struct Lighting {
    Vec3 toLight; // unit vector towards the light
    int specularPower;
    double specularWeight;
};

// From the upper left, in front of the star.
Lighting StandardLighting();
// Higher and more from the front: the turning sheet's light, so that its
// face-on frame is shaded differently from the spinning sheet's.
Lighting HighLighting();

// Flat colour of a facet with the given outward unit normal in view space:
// a yellow from dark (shaded side) to full, washed towards pale where the
// facet catches the specular highlight.
Rgb FacetColour(const Lighting& lighting, Vec3 normal);

struct RenderedPixel {
    bool star;
    Rgb colour; // mean colour of the covered samples; black when not star
};

// A square picture of size x size pixels, the star centred on the corner
// point (size / 2, size / 2), y growing downward, one unit of the model a
// pixel. A pixel is star when more than half of its 8 x 8 samples fall on
// the star. Sample positions sit symmetrically about the centre in both
// directions, so a star that is an exact mirror image or half-turn of
// another gives exactly the mirrored or turned set of star pixels.
struct RenderedFrame {
    int size = 0;
    std::vector<RenderedPixel> pixels; // row by row from the top

    const RenderedPixel& At(int column, int row) const { return pixels[row * size + column]; }
};

RenderedFrame RenderStar(const StarModel& model, const Rotation& rotation, const Lighting& lighting, int size);

} // namespace ruvelin::art
