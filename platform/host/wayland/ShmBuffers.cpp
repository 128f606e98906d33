// SPDX-License-Identifier: MIT

// Two wl_shm buffers of our own behind a wl_surface, and presenting through them.

#include "platform/host/wayland/ShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// Shows the pixels of an SDL surface on a wl_surface through two shared-memory buffers, so that
// one can be drawn while the compositor still reads the other. The caller sets display and
// surface, then BindShm fetches wl_shm on an event queue of its own. Each PresentShm sizes the
// pair, looks for a buffer that is not busy, brings it up to date and commits it. NoteChange keeps
// the books for this: what each buffer has missed, and what the compositor has not yet been told.
// ReleaseShm undoes it all.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* buffers = static_cast<ShmBuffers*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !buffers->shm)
        buffers->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener registryListener{OnGlobal, OnGlobalRemove};

// The compositor is done reading this buffer. It runs only when our queue is dispatched, which
// PresentShm does. The listener holds the Buffer's address, so a Buffer must not move while its
// wl_buffer lives.
void OnRelease(void* data, wl_buffer*) { static_cast<ShmBuffers::Buffer*>(data)->busy = false; }
const wl_buffer_listener bufferListener{OnRelease};

void FreeBuffer(ShmBuffers::Buffer& buffer)
{
    if (buffer.buffer)
        wl_buffer_destroy(buffer.buffer);
    if (buffer.pixels)
        munmap(buffer.pixels, buffer.size);
    // Back to the defaults, so freeing an empty or half-made buffer, or freeing twice, does
    // nothing.
    buffer = ShmBuffers::Buffer{};
}

bool MakeBuffer(ShmBuffers& buffers, ShmBuffers::Buffer& buffer)
{
    // Stride and height must already be set, as EnsureBuffers does: 1920 x 1080 gives 7680 * 1080
    // = 8294400 bytes.
    buffer.size = static_cast<std::size_t>(buffers.stride) * static_cast<std::size_t>(buffers.height);
    const int fd = memfd_create("window-surface", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(buffer.size)) != 0) {
        close(fd);
        return false;
    }
    void* pixels = mmap(nullptr, buffer.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    buffer.pixels = static_cast<std::uint8_t*>(pixels);
    wl_shm_pool* pool = wl_shm_create_pool(buffers.shm, fd, static_cast<int32_t>(buffer.size));
    buffer.buffer =
        wl_shm_pool_create_buffer(pool, 0, buffers.width, buffers.height, buffers.stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive and our mapping outlasts the descriptor, so neither
    // is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
    // New memory holds no picture yet; the first present through it must copy everything.
    buffer.stale = true;
    return buffer.buffer != nullptr;
}

// Buffers at the output's size, made anew when the size changed.
bool EnsureBuffers(ShmBuffers& buffers, int width, int height)
{
    if (buffers.width == width && buffers.height == height && buffers.buffers[0].buffer && buffers.buffers[1].buffer)
        return true;
    for (auto& buffer : buffers.buffers)
        FreeBuffer(buffer);
    buffers.width = width;
    buffers.height = height;
    buffers.stride = width * 4;
    for (auto& buffer : buffers.buffers) {
        if (!MakeBuffer(buffers, buffer)) {
            // Half a pair is no pair: the next present tries both again.
            for (auto& made : buffers.buffers)
                FreeBuffer(made);
            return false;
        }
    }
    return true;
}

} // namespace

bool BindShm(ShmBuffers& buffers)
{
    // With a queue of our own, the roundtrips here run only our handlers, not those of the
    // connection's other users.
    buffers.queue = wl_display_create_queue(buffers.display);
    // Setting the queue on the display itself would redirect its other users; the wrapper confines
    // it to objects made through it. The registry inherits the queue, and so do wl_shm, its pools
    // and buffers.
    buffers.wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(buffers.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(buffers.wrapper), buffers.queue);
    buffers.registry = wl_display_get_registry(buffers.wrapper);
    wl_registry_add_listener(buffers.registry, &registryListener, &buffers);
    wl_display_roundtrip_queue(buffers.display, buffers.queue);
    // After a failure the queue, wrapper and registry still exist, and ReleaseShm must free them.
    return buffers.shm != nullptr;
}

// Objects go before the queue they are assigned to. Pass false for destroySurface where the
// surface belongs to someone else, as with SDL's windows.
void ReleaseShm(ShmBuffers& buffers, bool destroySurface)
{
    for (auto& buffer : buffers.buffers)
        FreeBuffer(buffer);
    if (buffers.shm)
        wl_shm_destroy(buffers.shm);
    if (buffers.registry)
        wl_registry_destroy(buffers.registry);
    if (buffers.wrapper)
        wl_proxy_wrapper_destroy(buffers.wrapper);
    if (destroySurface && buffers.surface)
        wl_surface_destroy(buffers.surface);
    if (buffers.queue)
        wl_event_queue_destroy(buffers.queue);
    buffers.shm = nullptr;
    buffers.registry = nullptr;
    buffers.wrapper = nullptr;
    buffers.surface = nullptr;
    buffers.queue = nullptr;
}

// Makes the next present copy and damage the whole area, even when it is given no rectangles.
void ForgetShown(ShmBuffers& buffers)
{
    for (auto& buffer : buffers.buffers)
        buffer.stale = true;
    buffers.wholeUndamaged = true;
}

// Say both buffers are current. Change r1 goes to both lists and A is shown, which empties A's.
// Change r2 then leaves A behind by r2 and B by r1 and r2, while only r2 is undamaged. A list that
// would outgrow MostRects becomes "everything" instead.
void NoteChange(ShmBuffers& buffers, const SDL_Rect* rects, int count, bool whole)
{
    for (auto& buffer : buffers.buffers) {
        if (whole || buffer.behind.size() + static_cast<std::size_t>(count) > MostRects) {
            buffer.stale = true;
            buffer.behind.clear();
        } else if (!buffer.stale) {
            buffer.behind.insert(buffer.behind.end(), rects, rects + count);
        }
    }
    if (whole || buffers.undamaged.size() + static_cast<std::size_t>(count) > MostRects) {
        buffers.wholeUndamaged = true;
        buffers.undamaged.clear();
    } else if (!buffers.wholeUndamaged) {
        buffers.undamaged.insert(buffers.undamaged.end(), rects, rects + count);
    }
}

// The rectangle is in unzoomed pixels relative to origin and is not clipped, so it must lie inside
// both images. With origin.x = 1920, zoom 2 and a rectangle at x 3, y 5, source pixel (1923, 5)
// fills the target's columns 6 and 7 in rows 10 and 11.
void CopyZoomed(const std::uint8_t* from, int fromPitch, SDL_Point origin, std::uint8_t* to, int toStride,
                const SDL_Rect& rect, int zoom)
{
    // A row is enlarged once, then copied to the block's other rows.
    const std::size_t bytes = static_cast<std::size_t>(rect.w) * 4 * static_cast<std::size_t>(zoom);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint8_t* source = from + static_cast<std::ptrdiff_t>(y + origin.y) * fromPitch +
                                     static_cast<std::ptrdiff_t>(rect.x + origin.x) * 4;
        std::uint8_t* target =
            to + static_cast<std::ptrdiff_t>(y) * zoom * toStride + static_cast<std::ptrdiff_t>(rect.x) * zoom * 4;
        if (zoom == 1) {
            std::memcpy(target, source, bytes);
            continue;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(target);
        for (int x = 0; x < rect.w; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, source + static_cast<std::ptrdiff_t>(x) * 4, 4);
            std::fill_n(row + static_cast<std::ptrdiff_t>(x) * zoom, zoom, pixel);
        }
        for (int copyRow = 1; copyRow < zoom; ++copyRow)
            std::memcpy(target + static_cast<std::ptrdiff_t>(copyRow) * toStride, target, bytes);
    }
}

// False means that nothing was committed.
bool PresentShm(ShmBuffers& buffers, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects, int count,
                bool whole, int zoom, bool setScale)
{
    if (zoom != buffers.zoom) {
        buffers.zoom = zoom;
        whole = true;
        if (setScale)
            wl_surface_set_buffer_scale(buffers.surface, zoom);
    }
    if (!EnsureBuffers(buffers, area.w * zoom, area.h * zoom))
        return false;
    auto freeBuffer = [&]() -> ShmBuffers::Buffer* {
        // Handles releases already read from the socket, without waiting for more.
        wl_display_dispatch_queue_pending(buffers.display, buffers.queue);
        for (auto& buffer : buffers.buffers) {
            if (!buffer.busy)
                return &buffer;
        }
        return nullptr;
    };
    ShmBuffers::Buffer* free = freeBuffer();
    if (!free) {
        // Shown twice within one of the compositor's frames: once it has
        // taken the newer buffer, it gives the older back.
        wl_display_roundtrip_queue(buffers.display, buffers.queue);
        free = freeBuffer();
    }
    // Noted before giving up below, so an update that finds no free buffer is still drawn by a
    // later one; and before the copy, which works from these lists.
    NoteChange(buffers, rects, count, whole);
    // Both still with the compositor: this update waits for the next.
    if (!free)
        return false;
    const auto* from = static_cast<const std::uint8_t*>(pixels->pixels);
    const SDL_Point origin{area.x, area.y};
    if (free->stale) {
        CopyZoomed(from, pixels->pitch, origin, free->pixels, buffers.stride, SDL_Rect{0, 0, area.w, area.h}, zoom);
    } else {
        // The source always holds the newest pixels, so rectangles missed several updates ago come
        // out current as well.
        for (const SDL_Rect& rect : free->behind)
            CopyZoomed(from, pixels->pitch, origin, free->pixels, buffers.stride, rect, zoom);
    }
    wl_surface_attach(buffers.surface, free->buffer, 0, 0);
    if (buffers.wholeUndamaged) {
        wl_surface_damage_buffer(buffers.surface, 0, 0, buffers.width, buffers.height);
    } else {
        // Damage is counted in buffer pixels: {10, 20, 30, 40} at zoom 2 becomes {20, 40, 60, 80}.
        for (const SDL_Rect& rect : buffers.undamaged)
            wl_surface_damage_buffer(buffers.surface, rect.x * zoom, rect.y * zoom, rect.w * zoom, rect.h * zoom);
    }
    // This commit settles the damage and this buffer's backlog; the other buffer keeps its own.
    buffers.undamaged.clear();
    buffers.wholeUndamaged = false;
    free->stale = false;
    free->behind.clear();
    // From here on the memory is the compositor's to read, until OnRelease.
    free->busy = true;
    wl_surface_commit(buffers.surface);
    wl_display_flush(buffers.display);
    return true;
}

} // namespace platform::host
