// SPDX-License-Identifier: MIT

// Showing a window's pixels on Wayland beside SDL: two wl_shm buffers of our
// own attached to the SDL window's wl_surface, each update copying only the
// changed rectangles into the free buffer and damaging only them, so the
// compositor composites what changed and nothing renders the whole window.
// SDL keeps the surface's role (full screen included) and its input.
//
// On an output of scale Z the window's pixels stay at its size in surface
// units, and each is copied as a Z x Z block of a buffer Z times that size:
// SDL gives the surface that buffer scale (or a viewport at the surface's
// size), so the compositor shows the blocks pixel for pixel and never
// smooths them.

#include "SdlHost.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::host {

struct WaylandOutput {
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint8_t* pixels = nullptr;
        std::size_t size = 0;
        bool busy = false;            // the compositor may still read it
        std::vector<SDL_Rect> behind; // changed since this buffer was last shown
        bool stale = true;            // everything has to be copied
    };
    SDL_Window* window = nullptr;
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

namespace {

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* output = static_cast<WaylandOutput*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !output->shm)
        output->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) { }
const wl_registry_listener registryListener{OnGlobal, OnGlobalRemove};

void OnRelease(void* data, wl_buffer*) { static_cast<WaylandOutput::Buffer*>(data)->busy = false; }
const wl_buffer_listener bufferListener{OnRelease};

void OnFrameDone(void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener frameListener{OnFrameDone};

void FreeBuffer(WaylandOutput::Buffer& buffer)
{
    if (buffer.buffer)
        wl_buffer_destroy(buffer.buffer);
    if (buffer.pixels)
        munmap(buffer.pixels, buffer.size);
    buffer = WaylandOutput::Buffer{};
}

bool MakeBuffer(WaylandOutput* output, WaylandOutput::Buffer& buffer)
{
    buffer.size = static_cast<std::size_t>(output->stride) * static_cast<std::size_t>(output->height);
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
    wl_shm_pool* pool = wl_shm_create_pool(output->shm, fd, static_cast<int32_t>(buffer.size));
    buffer.buffer =
        wl_shm_pool_create_buffer(pool, 0, output->width, output->height, output->stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer.buffer, &bufferListener, &buffer);
    buffer.stale = true;
    return buffer.buffer != nullptr;
}

// Buffers at the output's size, made anew when the size changed.
bool EnsureBuffers(WaylandOutput* output, int width, int height)
{
    if (output->width == width && output->height == height && output->buffers[0].buffer && output->buffers[1].buffer)
        return true;
    for (auto& buffer : output->buffers)
        FreeBuffer(buffer);
    output->width = width;
    output->height = height;
    output->stride = width * 4;
    for (auto& buffer : output->buffers) {
        if (!MakeBuffer(output, buffer)) {
            // Half a pair is no pair: the next present tries both again.
            for (auto& made : output->buffers)
                FreeBuffer(made);
            return false;
        }
    }
    return true;
}

// The largest buffer scale followed; beyond it the compositor enlarges.
constexpr int MostZoom = 8;

// More changed rectangles than this and a list gives way to the whole area,
// so that a compositor holding both buffers for long (an output switched off)
// cannot make the lists grow.
constexpr std::size_t MostRects = 64;

// Notes a change in both buffers (each lacks it until it is next filled) and
// in what the surface has not been told of yet.
void NoteChange(WaylandOutput* output, const SDL_Rect* rects, int count, bool whole)
{
    for (auto& buffer : output->buffers) {
        if (whole || buffer.behind.size() + static_cast<std::size_t>(count) > MostRects) {
            buffer.stale = true;
            buffer.behind.clear();
        } else if (!buffer.stale) {
            buffer.behind.insert(buffer.behind.end(), rects, rects + count);
        }
    }
    if (whole || output->undamaged.size() + static_cast<std::size_t>(count) > MostRects) {
        output->wholeUndamaged = true;
        output->undamaged.clear();
    } else if (!output->wholeUndamaged) {
        output->undamaged.insert(output->undamaged.end(), rects, rects + count);
    }
}

} // namespace

WaylandOutput* AttachWaylandBuffers(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display ||
        !info.info.wl.surface)
        return nullptr;
    auto* output = new WaylandOutput();
    output->window = window;
    output->display = info.info.wl.display;
    output->surface = info.info.wl.surface;
    // Our objects' events go to a queue of our own, so SDL's dispatching
    // never sees them.
    output->queue = wl_display_create_queue(output->display);
    output->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(output->display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(output->wrapper), output->queue);
    output->registry = wl_display_get_registry(output->wrapper);
    wl_registry_add_listener(output->registry, &registryListener, output);
    wl_display_roundtrip_queue(output->display, output->queue);
    if (!output->shm) {
        DetachWaylandBuffers(output);
        return nullptr;
    }
    return output;
}

void DetachWaylandBuffers(WaylandOutput* output)
{
    if (!output)
        return;
    for (auto& buffer : output->buffers)
        FreeBuffer(buffer);
    if (output->shm)
        wl_shm_destroy(output->shm);
    if (output->registry)
        wl_registry_destroy(output->registry);
    if (output->wrapper)
        wl_proxy_wrapper_destroy(output->wrapper);
    if (output->queue)
        wl_event_queue_destroy(output->queue);
    delete output;
}

namespace {

// The output's scale for a window `width` pixels wide: its width in device
// pixels over that, 1 where SDL does not say.
int WaylandZoom(SDL_Window* window, int width)
{
    int pixelWidth = 0, pixelHeight = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
    SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
#else
    (void)window;
#endif
    // A fractional scale is rounded up, as SDL rounds the buffer scale.
    if (width <= 0 || pixelWidth <= width)
        return 1;
    return std::clamp((pixelWidth + width - 1) / width, 1, MostZoom);
}

} // namespace

bool PresentWayland(WaylandOutput* output, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects, int count,
                    bool whole)
{
    const int zoom = WaylandZoom(output->window, area.w);
    if (zoom != output->zoom) {
        output->zoom = zoom;
        whole = true;
    }
    if (!EnsureBuffers(output, area.w * zoom, area.h * zoom))
        return false;
    auto freeBuffer = [&]() -> WaylandOutput::Buffer* {
        wl_display_dispatch_queue_pending(output->display, output->queue);
        for (auto& buffer : output->buffers) {
            if (!buffer.busy)
                return &buffer;
        }
        return nullptr;
    };
    WaylandOutput::Buffer* free = freeBuffer();
    if (!free) {
        // Shown twice within one of the compositor's frames: once it has
        // taken the newer buffer, it gives the older back.
        wl_display_roundtrip_queue(output->display, output->queue);
        free = freeBuffer();
    }
    NoteChange(output, rects, count, whole);
    // Both still with the compositor: this update waits for the next.
    if (!free)
        return false;
    const SDL_Rect all{0, 0, area.w, area.h};
    // Copies a rectangle of window pixels, each as a zoom x zoom block: a row
    // is enlarged once, then copied to the block's other rows.
    auto copy = [&](const SDL_Rect& rect) {
        const std::size_t bytes = static_cast<std::size_t>(rect.w) * 4 * static_cast<std::size_t>(zoom);
        for (int y = rect.y; y < rect.y + rect.h; ++y) {
            const auto* from = static_cast<const std::uint8_t*>(pixels->pixels) +
                               static_cast<std::ptrdiff_t>(y + area.y) * pixels->pitch +
                               static_cast<std::ptrdiff_t>(rect.x + area.x) * 4;
            std::uint8_t* to = free->pixels + static_cast<std::ptrdiff_t>(y) * zoom * output->stride +
                               static_cast<std::ptrdiff_t>(rect.x) * zoom * 4;
            if (zoom == 1) {
                std::memcpy(to, from, bytes);
                continue;
            }
            auto* row = reinterpret_cast<std::uint32_t*>(to);
            for (int x = 0; x < rect.w; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, from + static_cast<std::ptrdiff_t>(x) * 4, 4);
                std::fill_n(row + static_cast<std::ptrdiff_t>(x) * zoom, zoom, pixel);
            }
            for (int copyRow = 1; copyRow < zoom; ++copyRow)
                std::memcpy(to + static_cast<std::ptrdiff_t>(copyRow) * output->stride, to, bytes);
        }
    };
    if (free->stale) {
        copy(all);
    } else {
        for (const SDL_Rect& rect : free->behind)
            copy(rect);
    }
    wl_surface_attach(output->surface, free->buffer, 0, 0);
    if (output->wholeUndamaged) {
        wl_surface_damage_buffer(output->surface, 0, 0, output->width, output->height);
    } else {
        for (const SDL_Rect& rect : output->undamaged)
            wl_surface_damage_buffer(output->surface, rect.x * zoom, rect.y * zoom, rect.w * zoom, rect.h * zoom);
    }
    output->undamaged.clear();
    output->wholeUndamaged = false;
    free->stale = false;
    free->behind.clear();
    free->busy = true;
    wl_surface_commit(output->surface);
    wl_display_flush(output->display);
    return true;
}

bool WaylandSurfaceShown(WaylandOutput* output, int milliseconds)
{
    if (!output)
        return false;
    // The frame's callback comes on our queue, not SDL's.
    auto* surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(output->surface));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(surface), output->queue);
    bool drawn = false;
    wl_callback* frame = wl_surface_frame(surface);
    wl_proxy_wrapper_destroy(surface);
    wl_callback_add_listener(frame, &frameListener, &drawn);
    wl_surface_commit(output->surface);
    const Uint32 start = SDL_GetTicks();
    while (!drawn && wl_display_roundtrip_queue(output->display, output->queue) >= 0 &&
           SDL_GetTicks() - start < static_cast<Uint32>(milliseconds)) {
        if (!drawn)
            SDL_Delay(5);
    }
    wl_callback_destroy(frame);
    return drawn;
}

} // namespace platform::host
