// SPDX-License-Identifier: MIT

// The dialog font's units: dialog base units, their conversion to pixels, and
// the display's logical resolution.

#include "DialogFont.h"

#include "platform/host/Host.h"

namespace platform {

int MulDivRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return 0;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

int DisplayDpi()
{
    static const int dpi = [] {
        const int asked = host::XftDpi();
        return asked > 96 && asked <= 96 * 8 ? asked : 96;
    }();
    return dpi;
}

int ScaleForDisplay(int pixels) { return MulDivRounded(pixels, DisplayDpi(), 96); }

int DialogFont::ToPixelsX(int dialogUnits) const { return MulDivRounded(dialogUnits, baseX_, 4); }

int DialogFont::ToPixelsY(int dialogUnits) const { return MulDivRounded(dialogUnits, baseY_, 8); }

} // namespace platform
