// SPDX-License-Identifier: MIT

// A wl_surface's pixels through two wl_shm buffers of our own: each update
// copies only the changed rectangles into the free buffer and damages only
// them, so the compositor composites what changed and nothing renders the
// whole window. The buffers' objects live on an event queue of their own, so
// that their events (buffer releases) are never dispatched by whoever
// dispatches the connection's default queue.
//
// On an output of scale Z the window's pixels stay at its size in surface
// units, and each is copied as a Z x Z block of a buffer Z times that size,
// so the compositor shows the blocks pixel for pixel and never smooths them.
#pragma once

#include <SDL.h>
#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::host {

struct ShmBuffers {
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint8_t* pixels = nullptr;
        std::size_t size = 0;
        bool busy = false;            // the compositor may still read it
        std::vector<SDL_Rect> behind; // changed since this buffer was last shown
        bool stale = true;            // everything has to be copied
    };
    wl_display* display = nullptr;
    wl_surface* surface = nullptr;
    wl_event_queue* queue = nullptr;
    wl_display* wrapper = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    int width = 0, height = 0, stride = 0; // the buffers', in device pixels
    int zoom = 1;                          // device pixels a window pixel
    Buffer buffers[2];
    std::vector<SDL_Rect> undamaged; // changed since the last commit
    bool wholeUndamaged = true;
};

// The largest buffer scale followed; beyond it the compositor enlarges.
constexpr int MostZoom = 8;

// More changed rectangles than this and a list gives way to the whole area,
// so that a compositor holding both buffers for long (an output switched off)
// cannot make the lists grow.
constexpr std::size_t MostRects = 64;

// Binds the wl_shm of `buffers.display` on a queue of its own; false when the
// compositor offers none.
bool BindShm(ShmBuffers& buffers);
// Frees the buffers and what BindShm made, and the surface too when
// `destroySurface`.
void ReleaseShm(ShmBuffers& buffers, bool destroySurface);
// The surface lost its buffer: the next present copies and damages everything.
void ForgetShown(ShmBuffers& buffers);

// Shows `rects` (output coordinates) of the `area` of `pixels` (XRGB8888), or
// all of it when `whole`, each pixel as a `zoom` x `zoom` block; the surface's
// buffer scale is set here too when `setScale`. False when nothing could be
// shown yet (both buffers still with the compositor).
bool PresentShm(ShmBuffers& buffers, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects, int count,
                bool whole, int zoom, bool setScale);

// Notes a change in both buffers (each lacks it until it is next filled) and
// in what the surface has not been told of yet.
void NoteChange(ShmBuffers& buffers, const SDL_Rect* rects, int count, bool whole);

// Copies `rect` of the pixels at `origin` of `from` (rows of `fromPitch`
// bytes, 4 bytes a pixel) into `to` (rows of `toStride` bytes), each pixel as
// a `zoom` x `zoom` block at `zoom` times the rectangle's place.
void CopyZoomed(const std::uint8_t* from, int fromPitch, SDL_Point origin, std::uint8_t* to, int toStride,
                const SDL_Rect& rect, int zoom);

} // namespace platform::host
