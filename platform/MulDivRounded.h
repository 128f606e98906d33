// SPDX-License-Identifier: MIT

// value × numerator ÷ denominator, rounded to the nearest integer (halves away
// from zero); 0 for a zero denominator. For the layer's scaling of sizes, from
// font units to pixels and from dialog units to pixels.
#pragma once

namespace platform {

inline int MulDivRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace platform
