// SPDX-License-Identifier: MIT

// The browser's side of host/: the page's first <canvas> is the screen, each
// host window a rectangle of it with an RGBA buffer of its own (the byte
// order of the canvas's ImageData), shown by putting its changed rectangles
// on the canvas. Events come from emscripten's html5 callbacks, which only
// queue them; PumpEvents reports the queue to the sink on the program's own
// stack. The wait gives the browser its turn (emscripten_sleep, ASYNCIFY).
#pragma once

#include "platform/host/Host.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::host {

// The id by which the layer names the canvas as a foreign window: a preview
// "inside the page" is a child of it.
constexpr unsigned long CanvasWindowId = 1;

struct HostWindow {
    RECT rect{}; // on the canvas, in device pixels
    bool visible = false;
    bool fullScreen = false;
    bool canvas = false; // AdoptForeignWindow's: always the whole canvas
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    std::vector<RECT> pending;
    SurfaceUpdates updates;
};

// The windows in the order they were made (later ones are drawn over earlier).
std::vector<HostWindow*>& HostWindows();

// The canvas's size in device pixels (its CSS size times devicePixelRatio),
// read again by RefreshCanvas when the page's layout may have changed.
void CanvasSize(int& width, int& height);
bool RefreshCanvas();
double PixelRatio();

// Puts a window's rectangle (window coordinates) on the canvas.
void PutOnCanvas(HostWindow* window, const RECT& rect);

// The events html5 reported and the program has not been told of yet, as
// calls on the sink; PumpEvents runs them in order.
void QueueEvent(std::function<void(EventSink&)> event);
bool EventsQueued();
void StartEvents();

// Gives every window that follows the canvas its new size.
void FollowCanvas(EventSink& sink);

} // namespace platform::host
