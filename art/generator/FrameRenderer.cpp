// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "FrameRenderer.h"

#include <array>
#include <cmath>
#include <limits>

namespace ruvelin::art {
namespace {

// Draws a star model into a square of pixels by point sampling. RenderStar rotates the corners,
// projects them straight along z with no perspective, and gives each facet one flat colour through
// FacetColour. Each sample then takes the frontmost facet over it, and the samples that hit are
// averaged into their pixel. Nothing is kept between calls, so a picture depends on the arguments
// alone.
constexpr int SamplesPerSide = 8;
// Sample coordinates are odd integers in units of 1 / (2 * SamplesPerSide)
// pixel, measured from the centre: exact in floating point and exactly
// negated by the mirror and the half-turn.
constexpr double UnitsPerPixel = 2.0 * SamplesPerSide;

// Corners in sample units, 16 to the pixel, with y growing downward; depth stays in model units
// and is larger nearer the viewer.
struct ScreenTriangle {
    double x[3];
    double y[3];
    double depth[3];
    double area; // twice the signed area
    double minX, maxX, minY, maxY;
    Rgb colour;
};

// Cross product of b - a and p - a: zero on the line through a and b, with opposite signs on its
// two sides. With a triangle's third corner as p it is twice the signed area.
double Edge(double ax, double ay, double bx, double by, double px, double py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The vector must not be zero, as the length is divided by unchecked.
Vec3 Normalized(Vec3 v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

} // namespace

Lighting StandardLighting() { return {Normalized({-0.60, 0.55, 0.58}), 8, 1.0}; }

Lighting HighLighting() { return {Normalized({-0.30, 0.72, 0.62}), 8, 1.0}; }

// The normal must have unit length, or both dot products leave the range 0 to 1 that the colour
// formulas count on.
Rgb FacetColour(const Lighting& lighting, Vec3 normal)
{
    const Vec3 l = lighting.toLight;
    // A facet turned away from the light is held at zero, which leaves it the darkest yellow, 114.
    const double diffuse = std::fmax(0.0, normal.x * l.x + normal.y * l.y + normal.z * l.z);
    // The direction halfway between the light and the viewer, who is at (0, 0, 1); a facet facing
    // it catches the highlight most.
    const Vec3 half = Normalized({l.x, l.y, l.z + 1.0});
    const double facing = std::fmax(0.0, normal.x * half.x + normal.y * half.y + normal.z * half.z);
    // A whole power by repeated products: no library call whose last bit
    // could differ between machines.
    double power = 1.0;
    for (int i = 0; i < lighting.specularPower; ++i)
        power = power * facing;
    // The cap keeps red and green at or below 255 and blue at or below 133 for a larger weight.
    double highlight = lighting.specularWeight * power;
    if (highlight > 1.0)
        highlight = 1.0;
    // With diffuse 0.5 and highlight 0.5, yellow is 184.5, washed is 219.75 and blue is 66.5.
    const double yellow = 114.0 + 141.0 * diffuse;
    const double washed = yellow + (255.0 - yellow) * highlight;
    return {washed, washed, 133.0 * highlight};
}

RenderedFrame RenderStar(const StarModel& model, const Rotation& rotation, const Lighting& lighting, int size)
{
    // Facets share corners, so each corner is rotated once and looked up by index below.
    std::array<Vec3, StarModel::VertexCount> placed{};
    for (int i = 0; i < StarModel::VertexCount; ++i)
        placed[i] = rotation.Apply(model.Vertices()[i]);

    std::vector<ScreenTriangle> triangles;
    for (int f = 0; f < StarModel::FacetCount; ++f) {
        ScreenTriangle t{};
        for (int k = 0; k < 3; ++k) {
            const Vec3 v = placed[model.Facets()[f].corner[k]];
            t.x[k] = v.x * UnitsPerPixel;
            t.y[k] = -v.y * UnitsPerPixel;
            t.depth[k] = v.z;
        }
        // The sign depends on the winding on the screen. Facets of both signs are kept, and the
        // depth test hides the far ones.
        t.area = Edge(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2]);
        // A facet seen exactly edge-on covers nothing; its neighbours do.
        if (t.area == 0.0)
            continue;
        t.minX = std::fmin(t.x[0], std::fmin(t.x[1], t.x[2]));
        t.maxX = std::fmax(t.x[0], std::fmax(t.x[1], t.x[2]));
        t.minY = std::fmin(t.y[0], std::fmin(t.y[1], t.y[2]));
        t.maxY = std::fmax(t.y[0], std::fmax(t.y[1], t.y[2]));
        t.colour = FacetColour(lighting, rotation.Apply(model.OutwardNormal(f)));
        triangles.push_back(t);
    }

    RenderedFrame frame;
    frame.size = size;
    frame.pixels.resize(std::size_t(size) * std::size_t(size));
    // For size 64 the sample coordinates run from -511 to 511, symmetric about zero; this needs an
    // even size.
    const int centre = size / 2;
    const int samples = SamplesPerSide * SamplesPerSide;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            int covered = 0;
            Rgb sum{0.0, 0.0, 0.0};
            for (int sy = 0; sy < SamplesPerSide; ++sy) {
                const double py = UnitsPerPixel * (row - centre) + (2 * sy + 1);
                for (int sx = 0; sx < SamplesPerSide; ++sx) {
                    const double px = UnitsPerPixel * (column - centre) + (2 * sx + 1);
                    const ScreenTriangle* nearest = nullptr;
                    double nearestDepth = -std::numeric_limits<double>::infinity();
                    for (const ScreenTriangle& t : triangles) {
                        if (px < t.minX || px > t.maxX || py < t.minY || py > t.maxY)
                            continue;
                        const double e0 = Edge(t.x[1], t.y[1], t.x[2], t.y[2], px, py);
                        const double e1 = Edge(t.x[2], t.y[2], t.x[0], t.y[0], px, py);
                        const double e2 = Edge(t.x[0], t.y[0], t.x[1], t.y[1], px, py);
                        // Either winding is accepted. A zero counts as inside, so a sample on a
                        // shared edge is not lost between two facets.
                        const bool inside =
                            (e0 >= 0.0 && e1 >= 0.0 && e2 >= 0.0) || (e0 <= 0.0 && e1 <= 0.0 && e2 <= 0.0);
                        if (!inside)
                            continue;
                        // Each edge value is the weight of the corner opposite that edge, and the
                        // three add up to the area. Dividing by the signed area also cancels the
                        // winding's sign.
                        const double depth = (e0 * t.depth[0] + e1 * t.depth[1] + e2 * t.depth[2]) / t.area;
                        // On equal depth the facet earlier in the model's order stays.
                        if (nearest == nullptr || depth > nearestDepth) {
                            nearest = &t;
                            nearestDepth = depth;
                        }
                    }
                    if (nearest != nullptr) {
                        ++covered;
                        sum.red += nearest->colour.red;
                        sum.green += nearest->colour.green;
                        sum.blue += nearest->colour.blue;
                    }
                }
            }
            RenderedPixel& pixel = frame.pixels[std::size_t(row) * size + column];
            // At least 33 of the 64 samples must hit; exactly half is not enough. The division
            // below therefore never sees a zero count.
            pixel.star = 2 * covered > samples;
            // Dividing by the hits rather than by 64 keeps the black background from darkening the
            // star's rim.
            pixel.colour =
                pixel.star ? Rgb{sum.red / covered, sum.green / covered, sum.blue / covered} : Rgb{0.0, 0.0, 0.0};
        }
    }
    return frame;
}

} // namespace ruvelin::art
