// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

namespace ruvelin::art {

// Angles are counted in steps of 0.75 degrees, 480 steps to the turn: every
// angle the artwork needs (11.25, 12, 18, 36 and 72 degrees) is a whole
// number of steps.
inline constexpr int StepsPerTurn = 480;

// Steps of an angle given in quarter degrees (11.25 degrees is 45 quarters);
// an angle that is not a whole number of steps does not compile.
consteval int StepsFromQuarterDegrees(int quarterDegrees)
{
    if (quarterDegrees % 3 != 0)
        throw "not a whole number of steps";
    return quarterDegrees / 3;
}

struct CosSin {
    double cosine;
    double sine;
};

// Cosine and sine of an angle in steps, any integer. The table holds the
// relations cos(-a) = cos(a), sin(-a) = -sin(a), cos(180 - a) = -cos(a) and
// sin(180 - a) = sin(a) exactly, bit for bit, so that frames related by a
// symmetry of the turn come out as exact images of one another. Values come
// from a power series in plain double arithmetic, not from the C library,
// so they are the same on every machine and at every optimisation level.
CosSin AngleCosSin(int steps);

} // namespace ruvelin::art
