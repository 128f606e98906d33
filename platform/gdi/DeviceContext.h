// SPDX-License-Identifier: MIT

// Device contexts: what they draw on is handed in by their owner (user/'s
// window device contexts) as a Drawable, asked where drawing goes each time
// it begins.
#pragma once

#include "platform/win32.h"

namespace platform {

namespace host {
struct HostWindow;
}

// Where a device context draws at one moment: the host window whose surface
// it is, the origin of the caller's coordinates on that surface, and the part
// of the surface it may touch (which the drawing cuts to the surface's size).
struct Target {
    host::HostWindow* hostWindow = nullptr;
    POINT origin{};
    RECT clip{};
};

// What a device context draws on. Asked again each time, since what it
// stands for may move, change or go while the context lives.
class Drawable {
public:
    // Where drawing goes now; false when nowhere (the drawing does nothing).
    virtual bool FindTarget(Target& target) const = 0;
    // The host window whose screen the context describes (GetDeviceCaps);
    // null for the screen itself.
    virtual host::HostWindow* ScreenWindow() const = 0;

protected:
    ~Drawable() = default;
};

// A device context drawing on `drawable` (nowhere when null), which outlives it.
HDC MakeContext(const Drawable* drawable);

// The drawable of a device context; false when `dc` is not one.
bool ContextDrawable(HDC dc, const Drawable*& drawable);

// Frees a device context; false when `dc` is not one.
bool FreeContext(HDC dc);

} // namespace platform
