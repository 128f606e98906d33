// SPDX-License-Identifier: MIT

// The canvas as the screen: its size in device pixels, and putting a window's
// pixels on it.

#include "platform/host/web/Web.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace platform::host {
namespace {

// The backing store follows the CSS box at the device's pixel ratio, so that
// one canvas pixel is one device pixel; returns whether the size changed.
EM_JS(int, ResizeBackingStore, (), {
    var canvas = document.querySelector('canvas');
    if (!canvas)
        return 0;
    var ratio = window.devicePixelRatio || 1;
    var box = canvas.getBoundingClientRect();
    var width = Math.max(1, Math.round(box.width * ratio));
    var height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width == width && canvas.height == height)
        return 0;
    canvas.width = width;
    canvas.height = height;
    return 1;
});

EM_JS(int, BackingWidth, (), {
    var canvas = document.querySelector('canvas');
    return canvas ? canvas.width : 0;
});

EM_JS(int, BackingHeight, (), {
    var canvas = document.querySelector('canvas');
    return canvas ? canvas.height : 0;
});

EM_JS(double, DevicePixelRatio, (), { return window.devicePixelRatio || 1; });

// ImageData over the window's own buffer in the wasm heap (no copy), put on
// the canvas at the window's place, only the changed rectangle.
EM_JS(void, PutPixels, (const void* pixels, int width, int height, int left, int top, int x, int y, int w, int h), {
    var canvas = document.querySelector('canvas');
    if (!canvas)
        return;
    if (!Module.ruvelinContext || Module.ruvelinContext.canvas != canvas)
        Module.ruvelinContext = canvas.getContext('2d', {alpha : false});
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module.ruvelinContext.putImageData(new ImageData(bytes, width, height), left, top, x, y, w, h);
});

} // namespace

void CanvasSize(int& width, int& height)
{
    width = BackingWidth();
    height = BackingHeight();
    if (width <= 0 || height <= 0) {
        width = 1024;
        height = 768;
    }
}

bool RefreshCanvas() { return ResizeBackingStore() != 0; }

double PixelRatio() { return DevicePixelRatio(); }

void PutOnCanvas(HostWindow* window, const RECT& rect)
{
    const RECT area{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                    std::min<LONG>(rect.right, window->width), std::min<LONG>(rect.bottom, window->height)};
    if (area.right <= area.left || area.bottom <= area.top || window->pixels.empty())
        return;
    PutPixels(window->pixels.data(), window->width, window->height, window->rect.left, window->rect.top, area.left,
              area.top, area.right - area.left, area.bottom - area.top);
}

} // namespace platform::host
