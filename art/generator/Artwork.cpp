// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "Artwork.h"

#include "AngleTable.h"
#include "FrameRenderer.h"
#include "StarModel.h"

namespace ruvelin::art {
namespace {

// The star, in pixels: tips 32 from the centre span 60 pixels face-on and,
// since a tip's last pixel is less than half covered, still keep every
// orientation inside rows and columns 1 to 62 of the cell. The ridge height
// makes the edge-on views about 26 pixels thick.
constexpr double OuterRadius = 32.0;
constexpr double InnerRadius = 15.0;
constexpr double RidgeHeight = 13.5;

// The tumbling axis rises to the right at 18 degrees: it runs through the
// right-hand tip and the opposite inner corner, a mirror line of the star, so
// the star seen from behind has the outline it has from the front.
constexpr int TumbleAxisSteps = StepsFromQuarterDegrees(18 * 4);
constexpr int TumbleStep = StepsFromQuarterDegrees(45);   // 11.25 degrees
constexpr int SpinStep = StepsFromQuarterDegrees(12 * 4); // 12 degrees
constexpr int TurnStep = StepsFromQuarterDegrees(18 * 4); // 18 degrees

SheetFrame ToSheetFrame(const RenderedFrame& rendered, const Palette& palette)
{
    SheetFrame frame;
    frame.indices.width = rendered.size;
    frame.indices.height = rendered.size;
    frame.indices.pixels.reserve(rendered.pixels.size());
    for (const RenderedPixel& p : rendered.pixels)
        frame.indices.pixels.push_back(p.star ? palette.NearestShade(p.colour) : std::uint8_t(Palette::KeyIndex));
    return frame;
}

std::uint8_t IconColour(const RenderedPixel& p)
{
    enum { Black = 0, Olive = 3, Yellow = 11, White = 15 };
    if (!p.star)
        return Black;
    if (p.colour.blue >= 60.0)
        return White;
    if (p.colour.red >= 190.0)
        return Yellow;
    return Olive;
}

} // namespace

IndexedImage Sheet::Picture() const
{
    IndexedImage picture;
    picture.width = FrameSize;
    picture.height = FrameSize * int(frames.size());
    for (const SheetFrame& f : frames)
        picture.pixels.insert(picture.pixels.end(), f.indices.pixels.begin(), f.indices.pixels.end());
    return picture;
}

std::vector<Sheet> RenderSheets(const Palette& palette)
{
    const Lighting light = StandardLighting();
    const StarModel upright(OuterRadius, InnerRadius, RidgeHeight, 0);
    std::vector<Sheet> sheets(3);

    sheets[0].name = "SPPAT_R0";
    for (int k = 0; k < 32; ++k) {
        const Rotation turn = TurnAboutPictureAxis(TumbleAxisSteps, k * TumbleStep);
        sheets[0].frames.push_back(ToSheetFrame(RenderStar(upright, turn, light, FrameSize), palette));
    }

    // Spinning clockwise on the screen.
    sheets[1].name = "SPPAT_R1";
    for (int k = 0; k < 6; ++k) {
        const StarModel spun(OuterRadius, InnerRadius, RidgeHeight, -k * SpinStep);
        sheets[1].frames.push_back(ToSheetFrame(RenderStar(spun, IdentityRotation(), light, FrameSize), palette));
    }

    sheets[2].name = "SPPAT_R2";
    const Lighting high = HighLighting();
    for (int k = 0; k < 10; ++k) {
        const Rotation turn = TurnAboutVerticalAxis(k * TurnStep);
        sheets[2].frames.push_back(ToSheetFrame(RenderStar(upright, turn, high, FrameSize), palette));
    }
    return sheets;
}

IndexedImage RenderIcon()
{
    const int size = 32;
    const double scale = 0.5;
    const StarModel star(OuterRadius * scale, InnerRadius * scale, RidgeHeight * scale, 0);
    const RenderedFrame rendered = RenderStar(star, IdentityRotation(), StandardLighting(), size);
    IndexedImage icon;
    icon.width = size;
    icon.height = size;
    for (const RenderedPixel& p : rendered.pixels)
        icon.pixels.push_back(IconColour(p));
    return icon;
}

} // namespace ruvelin::art
