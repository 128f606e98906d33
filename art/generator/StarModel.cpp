// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "StarModel.h"

#include "AngleTable.h"

#include <cmath>

namespace ruvelin::art {

Vec3 Rotation::Apply(Vec3 v) const
{
    return {
        (m[0][0] * v.x + m[0][1] * v.y) + m[0][2] * v.z,
        (m[1][0] * v.x + m[1][1] * v.y) + m[1][2] * v.z,
        (m[2][0] * v.x + m[2][1] * v.y) + m[2][2] * v.z,
    };
}

Rotation IdentityRotation() { return {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}}; }

Rotation TurnAboutVerticalAxis(int steps)
{
    const CosSin a = AngleCosSin(steps);
    return {{{a.cosine, 0.0, a.sine}, {0.0, 1.0, 0.0}, {-a.sine, 0.0, a.cosine}}};
}

Rotation TurnAboutPictureAxis(int axisSteps, int steps)
{
    // With u along the axis and w across it in the picture plane, the turn
    // keeps u and rotates (w, z). Every entry that changes sign with the
    // angle is one product with the sine, so the turns by +t and -t have
    // entries that are exact negatives or exact equals of one another.
    const CosSin axis = AngleCosSin(axisSteps);
    const CosSin turn = AngleCosSin(steps);
    const double ca = axis.cosine;
    const double sa = axis.sine;
    const double c = turn.cosine;
    const double s = turn.sine;
    const double across = ca * sa - sa * ca * c;
    return {{
        {ca * ca + sa * sa * c, across, sa * s},
        {across, sa * sa + ca * ca * c, -(ca * s)},
        {-(sa * s), ca * s, c},
    }};
}

StarModel::StarModel(double outerRadius, double innerRadius, double ridgeHeight, int spinSteps)
{
    const int up = StepsPerTurn / 4;
    const int pointStep = StepsPerTurn / PointCount;
    for (int i = 0; i < PointCount; ++i) {
        const CosSin tip = AngleCosSin(up + spinSteps + i * pointStep);
        const CosSin inner = AngleCosSin(up + spinSteps + i * pointStep + pointStep / 2);
        vertices_[i] = {outerRadius * tip.cosine, outerRadius * tip.sine, 0.0};
        vertices_[PointCount + i] = {innerRadius * inner.cosine, innerRadius * inner.sine, 0.0};
    }
    const int front = 2 * PointCount;
    const int back = front + 1;
    vertices_[front] = {0.0, 0.0, ridgeHeight};
    vertices_[back] = {0.0, 0.0, -ridgeHeight};

    // Inner corner i lies between tip i and tip i + 1.
    int n = 0;
    for (int i = 0; i < PointCount; ++i) {
        const int tip = i;
        const int after = PointCount + i;
        const int before = PointCount + (i + PointCount - 1) % PointCount;
        facets_[n++] = {{front, tip, after}};
        facets_[n++] = {{front, before, tip}};
        facets_[n++] = {{back, after, tip}};
        facets_[n++] = {{back, tip, before}};
    }
}

Vec3 StarModel::OutwardNormal(int facet) const
{
    const Facet& f = facets_[facet];
    const Vec3 a = vertices_[f.corner[0]];
    const Vec3 b = vertices_[f.corner[1]];
    const Vec3 c = vertices_[f.corner[2]];
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 v{c.x - a.x, c.y - a.y, c.z - a.z};
    Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const Vec3 middle{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0, (a.z + b.z + c.z) / 3.0};
    if (n.x * middle.x + n.y * middle.y + n.z * middle.z < 0.0)
        n = {-n.x, -n.y, -n.z};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / length, n.y / length, n.z / length};
}

} // namespace ruvelin::art
