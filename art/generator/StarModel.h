// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

#include <array>

namespace ruvelin::art {

struct Vec3 {
    double x;
    double y;
    double z;
};

// A row-major rotation: result.x = (m[0][0] x + m[0][1] y) + m[0][2] z, and
// so on, always summed in that order.
struct Rotation {
    double m[3][3];

    Vec3 Apply(Vec3 v) const;
};

// The identity; it leaves every coordinate exactly as it is.
Rotation IdentityRotation();
// A turn about the vertical axis; at +90 degrees the right-hand side of the
// star moves away from the viewer.
Rotation TurnAboutVerticalAxis(int steps);
// A turn about an axis in the picture plane through the centre, at
// axisSteps from the horizontal, rising to the right.
Rotation TurnAboutPictureAxis(int axisSteps, int steps);

struct Facet {
    int corner[3];
};

// The bevelled star: five tips and five inner corners in the plane z = 0,
// a front apex at +ridgeHeight and a back apex at -ridgeHeight over the
// centre. Each point is two flat facets on either side of its ridge (apex to
// tip), on the front and on the back: twenty facets in all. The vertex set
// is its own mirror image in z, facet for facet.
class StarModel {
public:
    static constexpr int PointCount = 5;
    static constexpr int VertexCount = 2 * PointCount + 2;
    static constexpr int FacetCount = 4 * PointCount;

    // spinSteps turns the star within its own plane; at 0 one tip points
    // straight up (+y). The corners are placed from the angle table at their
    // final angles rather than turned afterwards, so that the star spun by
    // 36 degrees is exactly the star at 0 turned through 180 degrees.
    StarModel(double outerRadius, double innerRadius, double ridgeHeight, int spinSteps);

    const std::array<Vec3, VertexCount>& Vertices() const { return vertices_; }
    const std::array<Facet, FacetCount>& Facets() const { return facets_; }

    // Unit normal of a facet, pointing out of the star.
    Vec3 OutwardNormal(int facet) const;

private:
    std::array<Vec3, VertexCount> vertices_{};
    std::array<Facet, FacetCount> facets_{};
};

} // namespace ruvelin::art
