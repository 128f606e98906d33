// SPDX-License-Identifier: MIT

// Showing a window's pixels on Wayland beside SDL: two wl_shm buffers of our
// own attached to the SDL window's wl_surface, each update copying only the
// changed rectangles into the free buffer and damaging only them, so the
// compositor composites what changed and nothing renders the whole window.
// SDL keeps the surface's role (full screen included) and its input.
//
// A full-screen window is instead a toplevel of the layer's own, one for
// each output it covers, on a connection of its own: an xdg_toplevel made
// full screen on its output, with the same buffers, and its own pointer and
// keyboard, whose reports wait in a list until the events are next pumped.
// SDL before 2.30 loads EGL and GL (and with them a DRI driver) for every
// window it makes on Wayland, though nothing here draws with them; and each
// toplevel asks for its own output, which SDL's full-screen windows cannot.
//
// On an output of scale Z the window's pixels stay at its size in surface
// units, and each is copied as a Z x Z block of a buffer Z times that size:
// SDL gives the surface that buffer scale (or a viewport at the surface's
// size), so the compositor shows the blocks pixel for pixel and never
// smooths them.

#include "SdlHost.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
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

    // A toplevel of our own (window null): its surface, and its role while shown.
    bool own = false;
    HostWindow* host = nullptr;
    SDL_Point origin{};          // where its pixels lie in the host window's
    wl_output* target = nullptr; // the output it is full screen on
    std::string title;
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    bool configured = false;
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

namespace {

// The wl_shm of the output's connection, bound on a queue of our own so that
// its objects' events (buffer releases, frames) are never dispatched by
// whoever dispatches the connection's default queue.
bool BindShm(WaylandOutput* output)
{
    output->queue = wl_display_create_queue(output->display);
    output->wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(output->display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(output->wrapper), output->queue);
    output->registry = wl_display_get_registry(output->wrapper);
    wl_registry_add_listener(output->registry, &registryListener, output);
    wl_display_roundtrip_queue(output->display, output->queue);
    return output->shm != nullptr;
}

void ForgetToplevel(WaylandOutput* output);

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
    if (!BindShm(output)) {
        DetachWaylandBuffers(output);
        return nullptr;
    }
    return output;
}

void DetachWaylandBuffers(WaylandOutput* output)
{
    if (!output)
        return;
    if (output->own)
        ForgetToplevel(output);
    for (auto& buffer : output->buffers)
        FreeBuffer(buffer);
    if (output->shm)
        wl_shm_destroy(output->shm);
    if (output->registry)
        wl_registry_destroy(output->registry);
    if (output->wrapper)
        wl_proxy_wrapper_destroy(output->wrapper);
    if (output->own && output->surface)
        wl_surface_destroy(output->surface);
    if (output->queue)
        wl_event_queue_destroy(output->queue);
    if (output->own)
        wl_display_flush(output->display);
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

namespace {
int ToplevelZoom(const WaylandOutput* output);
} // namespace

bool PresentWayland(WaylandOutput* output, SDL_Surface* pixels, const SDL_Rect& area, const SDL_Rect* rects, int count,
                    bool whole)
{
    const int zoom = output->own ? ToplevelZoom(output) : WaylandZoom(output->window, area.w);
    if (zoom != output->zoom) {
        output->zoom = zoom;
        whole = true;
        // SDL sets the buffer scale of its own windows' surfaces.
        if (output->own)
            wl_surface_set_buffer_scale(output->surface, zoom);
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

// ---- full-screen toplevels of our own ------------------------------------------

namespace {

struct ShellOutput {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int x = 0, y = 0; // its place in the compositor's space
    int scale = 1;
};

// A report for the event sink, kept until the events are next pumped.
struct Report {
    enum class Kind {
        PointerChange,
        WheelTurn,
        KeyChange,
        FocusGain,
        FocusLoss,
        CloseRequest
    } kind = Kind::PointerChange;
    WaylandOutput* output = nullptr;
    PointerButton button{}; // none: the pointer only moved
    bool down = false;
    POINT position{};
    int notches = 0;
    KeyEvent key;
};

// The connection of our own toplevels, made with the first of them.
struct Shell {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::vector<ShellOutput> outputs;
    std::vector<WaylandOutput*> toplevels;
    std::vector<Report> reports;
    WaylandOutput* pointerOver = nullptr;
    uint32_t pointerSerial = 0;
    POINT pointerAt{}; // in the host window's coordinates
    WaylandOutput* keyboardFocus = nullptr;
    bool alt = false;
};

Shell* shell = nullptr;
bool cursorVisible = true;
bool shellFailed = false;

WaylandOutput* ToplevelOf(wl_surface* surface)
{
    if (!shell || !surface)
        return nullptr;
    for (WaylandOutput* output : shell->toplevels) {
        if (output->surface == surface)
            return output;
    }
    return nullptr;
}

void Add(Report report)
{
    if (report.output)
        shell->reports.push_back(report);
}

[[noreturn]] void ShellLost()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    DisplayLost(std::string("WAYLAND_DISPLAY=") + (name && *name ? name : "wayland-0"));
}

void ApplyShellCursor()
{
    // Without a cursor image of our own, a visible cursor stays the one the
    // compositor last showed.
    if (shell && shell->pointer && shell->pointerOver && !cursorVisible)
        wl_pointer_set_cursor(shell->pointer, shell->pointerSerial, nullptr, 0, 0);
}

// ---- the pointer

POINT PointerAt(const WaylandOutput* output, wl_fixed_t x, wl_fixed_t y)
{
    return POINT{wl_fixed_to_int(x) + output->origin.x, wl_fixed_to_int(y) + output->origin.y};
}

void OnPointerEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    shell->pointerOver = ToplevelOf(surface);
    shell->pointerSerial = serial;
    ApplyShellCursor();
    if (WaylandOutput* output = shell->pointerOver) {
        Report report;
        report.output = output;
        report.position = shell->pointerAt = PointerAt(output, x, y);
        Add(report);
    }
}
void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { shell->pointerOver = nullptr; }
void OnPointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    if (WaylandOutput* output = shell->pointerOver) {
        Report report;
        report.output = output;
        report.position = shell->pointerAt = PointerAt(output, x, y);
        Add(report);
    }
}
void OnPointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state)
{
    WaylandOutput* output = shell->pointerOver;
    if (!output)
        return;
    Report report;
    report.output = output;
    report.button = button == BTN_LEFT     ? PointerButton::Left
                    : button == BTN_RIGHT  ? PointerButton::Right
                    : button == BTN_MIDDLE ? PointerButton::Middle
                                           : PointerButton::Other;
    report.down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    report.position = shell->pointerAt;
    Add(report);
}
void OnPointerAxis(void*, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value)
{
    if (!shell->pointerOver || axis != WL_POINTER_AXIS_VERTICAL_SCROLL || value == 0)
        return;
    Report report;
    report.kind = Report::Kind::WheelTurn;
    report.output = shell->pointerOver;
    report.notches = value < 0 ? 1 : -1; // negative is up, away from the user
    Add(report);
}
// Seat version 5 at most: no frames of axis events beyond these.
wl_pointer_listener MakePointerListener()
{
    wl_pointer_listener listener{};
    listener.enter = OnPointerEnter;
    listener.leave = OnPointerLeave;
    listener.motion = OnPointerMotion;
    listener.button = OnPointerButton;
    listener.axis = OnPointerAxis;
    listener.frame = [](void*, wl_pointer*) {};
    listener.axis_source = [](void*, wl_pointer*, uint32_t) {};
    listener.axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {};
    listener.axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {};
    return listener;
}
const wl_pointer_listener pointerListener = MakePointerListener();

// ---- the keyboard

// A key's Windows virtual-key code from its evdev code, by its place on a US
// keyboard (no keymap is read: these windows only need to know that a key
// went down, and which of the common ones it was).
UINT VirtualKeyOfCode(uint32_t code)
{
    static const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const uint32_t rowStarts[] = {KEY_Q, KEY_A, KEY_Z};
    for (int row = 0; row < 3; ++row) {
        const std::size_t length = std::strlen(rows[row]);
        if (code >= rowStarts[row] && code < rowStarts[row] + length)
            return static_cast<UINT>(rows[row][code - rowStarts[row]]);
    }
    if (code >= KEY_1 && code <= KEY_9)
        return static_cast<UINT>('1' + (code - KEY_1));
    if (code >= KEY_F1 && code <= KEY_F10)
        return static_cast<UINT>(VK_F1 + (code - KEY_F1));
    switch (code) {
    case KEY_0:
        return '0';
    case KEY_F11:
        return VK_F1 + 10;
    case KEY_F12:
        return VK_F1 + 11;
    case KEY_ESC:
        return VK_ESCAPE;
    case KEY_BACKSPACE:
        return VK_BACK;
    case KEY_TAB:
        return VK_TAB;
    case KEY_ENTER:
    case KEY_KPENTER:
        return VK_RETURN;
    case KEY_SPACE:
        return VK_SPACE;
    case KEY_LEFTSHIFT:
    case KEY_RIGHTSHIFT:
        return VK_SHIFT;
    case KEY_LEFTCTRL:
    case KEY_RIGHTCTRL:
        return VK_CONTROL;
    case KEY_LEFTALT:
    case KEY_RIGHTALT:
        return VK_MENU;
    case KEY_LEFTMETA:
        return VK_LWIN;
    case KEY_RIGHTMETA:
        return VK_RWIN;
    case KEY_CAPSLOCK:
        return VK_CAPITAL;
    case KEY_UP:
        return VK_UP;
    case KEY_DOWN:
        return VK_DOWN;
    case KEY_LEFT:
        return VK_LEFT;
    case KEY_RIGHT:
        return VK_RIGHT;
    case KEY_HOME:
        return VK_HOME;
    case KEY_END:
        return VK_END;
    case KEY_PAGEUP:
        return VK_PRIOR;
    case KEY_PAGEDOWN:
        return VK_NEXT;
    case KEY_INSERT:
        return VK_INSERT;
    case KEY_DELETE:
        return VK_DELETE;
    default:
        return 0xFF;
    }
}

void OnKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
{
    shell->keyboardFocus = ToplevelOf(surface);
    Report report;
    report.kind = Report::Kind::FocusGain;
    report.output = shell->keyboardFocus;
    Add(report);
}
void OnKeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface)
{
    Report report;
    report.kind = Report::Kind::FocusLoss;
    report.output = ToplevelOf(surface);
    Add(report);
    shell->keyboardFocus = nullptr;
    shell->alt = false;
}
void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state)
{
    const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    if (code == KEY_LEFTALT || code == KEY_RIGHTALT)
        shell->alt = down;
    Report report;
    report.kind = Report::Kind::KeyChange;
    report.output = shell->keyboardFocus;
    report.key.virtualKey = VirtualKeyOfCode(code);
    // evdev's codes of the main block are the PC keyboard's scan codes.
    report.key.scanCode = code;
    report.key.down = down;
    report.key.alt = shell->alt;
    Add(report);
}
void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { }
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) { }
const wl_keyboard_listener keyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                            OnKey,    OnModifiers,     OnRepeatInfo};

void OnSeatCapabilities(void*, wl_seat* seat, uint32_t capabilities)
{
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !shell->pointer) {
        shell->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(shell->pointer, &pointerListener, nullptr);
    } else if (!pointer && shell->pointer) {
        wl_pointer_destroy(shell->pointer);
        shell->pointer = nullptr;
        shell->pointerOver = nullptr;
    }
    if (keyboard && !shell->keyboard) {
        shell->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(shell->keyboard, &keyboardListener, nullptr);
    } else if (!keyboard && shell->keyboard) {
        wl_keyboard_destroy(shell->keyboard);
        shell->keyboard = nullptr;
        shell->keyboardFocus = nullptr;
    }
}
void OnSeatName(void*, wl_seat*, const char*) { }
const wl_seat_listener seatListener{OnSeatCapabilities, OnSeatName};

// ---- outputs, the shell and the registry

ShellOutput* ShellOutputOf(wl_output* output)
{
    for (ShellOutput& known : shell->outputs) {
        if (known.output == output)
            return &known;
    }
    return nullptr;
}
void OnOutputGeometry(void*, wl_output* output, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                      const char*, int32_t)
{
    if (ShellOutput* known = ShellOutputOf(output)) {
        known->x = x;
        known->y = y;
    }
}
void OnOutputMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) { }
void OnOutputDone(void*, wl_output*) { }
void OnOutputScale(void*, wl_output* output, int32_t scale)
{
    if (ShellOutput* known = ShellOutputOf(output))
        known->scale = std::max(1, static_cast<int>(scale));
}
// Output version 2 at most: no names or descriptions.
wl_output_listener MakeOutputListener()
{
    wl_output_listener listener{};
    listener.geometry = OnOutputGeometry;
    listener.mode = OnOutputMode;
    listener.done = OnOutputDone;
    listener.scale = OnOutputScale;
    return listener;
}
const wl_output_listener outputListener = MakeOutputListener();

void OnPing(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }
const xdg_wm_base_listener wmBaseListener{OnPing};

void OnShellGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !shell->compositor) {
        // Version 3 brings the buffer scale.
        shell->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, std::min<uint32_t>(version, 4)));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !shell->wmBase) {
        shell->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(shell->wmBase, &wmBaseListener, nullptr);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !shell->seat) {
        shell->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
        wl_seat_add_listener(shell->seat, &seatListener, nullptr);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        ShellOutput output;
        output.name = name;
        output.output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min<uint32_t>(version, 2)));
        shell->outputs.push_back(output);
        wl_output_add_listener(output.output, &outputListener, nullptr);
    }
}
void OnShellGlobalRemove(void*, wl_registry*, uint32_t name)
{
    for (auto it = shell->outputs.begin(); it != shell->outputs.end(); ++it) {
        if (it->name != name)
            continue;
        for (WaylandOutput* toplevel : shell->toplevels) {
            if (toplevel->target == it->output)
                toplevel->target = nullptr;
        }
        wl_output_destroy(it->output);
        shell->outputs.erase(it);
        return;
    }
}
const wl_registry_listener shellRegistryListener{OnShellGlobal, OnShellGlobalRemove};

// The connection, made once; null when the compositor lacks what a toplevel
// needs.
Shell* TheShell()
{
    if (shell || shellFailed)
        return shell;
    shellFailed = true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    shell = new Shell();
    shell->display = display;
    shell->registry = wl_display_get_registry(display);
    wl_registry_add_listener(shell->registry, &shellRegistryListener, nullptr);
    // The globals, then the outputs' and the seat's first events.
    if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0 || !shell->compositor ||
        !shell->wmBase) {
        wl_display_disconnect(display);
        delete shell;
        shell = nullptr;
        return nullptr;
    }
    shellFailed = false;
    return shell;
}

// ---- a toplevel's role

void OnSurfaceConfigure(void* data, xdg_surface* surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<WaylandOutput*>(data)->configured = true;
}
const xdg_surface_listener xdgSurfaceListener{OnSurfaceConfigure};

// A full-screen window keeps the size of its display, whatever size the
// compositor suggests.
void OnToplevelConfigure(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) { }
void OnToplevelClose(void* data, xdg_toplevel*)
{
    Report report;
    report.kind = Report::Kind::CloseRequest;
    report.output = static_cast<WaylandOutput*>(data);
    Add(report);
}
// xdg_wm_base version 1: no bounds or capabilities.
xdg_toplevel_listener MakeToplevelListener()
{
    xdg_toplevel_listener listener{};
    listener.configure = OnToplevelConfigure;
    listener.close = OnToplevelClose;
    return listener;
}
const xdg_toplevel_listener toplevelListener = MakeToplevelListener();

void Unmap(WaylandOutput* output)
{
    if (output->toplevel)
        xdg_toplevel_destroy(output->toplevel);
    if (output->xdgSurface)
        xdg_surface_destroy(output->xdgSurface);
    output->toplevel = nullptr;
    output->xdgSurface = nullptr;
    output->configured = false;
    // A surface without a role takes no buffer until it has one again.
    wl_surface_attach(output->surface, nullptr, 0, 0);
    wl_surface_commit(output->surface);
    for (auto& buffer : output->buffers)
        buffer.stale = true;
    output->wholeUndamaged = true;
    wl_display_flush(output->display);
}

void ForgetToplevel(WaylandOutput* output)
{
    Unmap(output);
    auto& toplevels = shell->toplevels;
    toplevels.erase(std::remove(toplevels.begin(), toplevels.end(), output), toplevels.end());
    auto& reports = shell->reports;
    reports.erase(std::remove_if(reports.begin(), reports.end(),
                                 [output](const Report& report) { return report.output == output; }),
                  reports.end());
    if (shell->pointerOver == output)
        shell->pointerOver = nullptr;
    if (shell->keyboardFocus == output)
        shell->keyboardFocus = nullptr;
}

int ToplevelZoom(const WaylandOutput* output)
{
    if (shell && output->target) {
        for (const ShellOutput& known : shell->outputs) {
            if (known.output == output->target)
                return std::clamp(known.scale, 1, MostZoom);
        }
    }
    return 1;
}

// Reads what the compositor sent, waiting up to `milliseconds` for it, and
// dispatches it; the display is lost when the connection broke.
void ReadShell(int milliseconds)
{
    wl_display* display = shell->display;
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            ShellLost();
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        ShellLost();
    }
    pollfd watched{wl_display_get_fd(display), POLLIN, 0};
    const int ready = poll(&watched, 1, milliseconds);
    if (ready > 0 && (watched.revents & POLLIN)) {
        if (wl_display_read_events(display) < 0)
            ShellLost();
    } else {
        wl_display_cancel_read(display);
        if (ready > 0 && (watched.revents & (POLLHUP | POLLERR)))
            ShellLost();
    }
    if (wl_display_dispatch_pending(display) < 0)
        ShellLost();
}

} // namespace

WaylandOutput* CreateWaylandToplevel(HostWindow* host, const SDL_Rect& display, int index, SDL_Point origin)
{
    Shell* connection = TheShell();
    if (!connection)
        return nullptr;
    auto* output = new WaylandOutput();
    output->own = true;
    output->host = host;
    output->origin = origin;
    output->display = connection->display;
    output->surface = wl_compositor_create_surface(connection->compositor);
    // The output at the display's place; where none reports one, the
    // display's own in the order both were announced.
    for (const ShellOutput& known : connection->outputs) {
        if (known.x == display.x && known.y == display.y) {
            output->target = known.output;
            break;
        }
    }
    if (!output->target && index >= 0 && static_cast<std::size_t>(index) < connection->outputs.size())
        output->target = connection->outputs[static_cast<std::size_t>(index)].output;
    if (!output->surface || !BindShm(output)) {
        DetachWaylandBuffers(output);
        return nullptr;
    }
    connection->toplevels.push_back(output);
    return output;
}

void SyncWaylandToplevels()
{
    if (shell && wl_display_roundtrip(shell->display) < 0)
        ShellLost();
}

void MapWaylandToplevel(WaylandOutput* output, bool show)
{
    if (!output || !output->own || show == (output->toplevel != nullptr))
        return;
    if (!show) {
        Unmap(output);
        return;
    }
    output->xdgSurface = xdg_wm_base_get_xdg_surface(shell->wmBase, output->surface);
    xdg_surface_add_listener(output->xdgSurface, &xdgSurfaceListener, output);
    output->toplevel = xdg_surface_get_toplevel(output->xdgSurface);
    xdg_toplevel_add_listener(output->toplevel, &toplevelListener, output);
    xdg_toplevel_set_title(output->toplevel, output->host->title.c_str());
    xdg_toplevel_set_fullscreen(output->toplevel, output->target);
    wl_surface_commit(output->surface);
    // The first configure comes before any buffer may be attached.
    constexpr int ConfigureWait = 5000;
    const Uint32 start = SDL_GetTicks();
    while (!output->configured && SDL_GetTicks() - start < static_cast<Uint32>(ConfigureWait))
        ReadShell(50);
}

bool WaylandToplevelMapped(const WaylandOutput* output) { return output && output->own && output->configured; }

void ShowWaylandToplevelTitle(WaylandOutput* output)
{
    if (!output || !output->own || !output->toplevel)
        return;
    xdg_toplevel_set_title(output->toplevel, output->host->title.c_str());
    wl_display_flush(output->display);
}

void SetWaylandToplevelCursor(bool visible)
{
    cursorVisible = visible;
    if (!shell)
        return;
    ApplyShellCursor();
    wl_display_flush(shell->display);
}

bool WaitForWaylandToplevels(int milliseconds)
{
    if (!shell || shell->toplevels.empty())
        return false;
    if (shell->reports.empty())
        ReadShell(milliseconds);
    return true;
}

void PumpWaylandToplevels(EventSink& sink)
{
    if (!shell)
        return;
    ReadShell(0);
    // A report may destroy a window (a key ends the saver), which takes its
    // reports from the list: each is taken off before it is made.
    while (!shell->reports.empty()) {
        const Report report = shell->reports.front();
        shell->reports.erase(shell->reports.begin());
        HostWindow* window = report.output->host;
        switch (report.kind) {
        case Report::Kind::PointerChange:
            sink.PointerChanged(window, report.button, report.down, report.position);
            break;
        case Report::Kind::WheelTurn:
            sink.WheelTurned(window, report.notches);
            break;
        case Report::Kind::KeyChange:
            sink.KeyChanged(window, report.key);
            break;
        case Report::Kind::FocusGain:
            sink.FocusGained(window);
            break;
        case Report::Kind::FocusLoss:
            sink.FocusLost(window);
            break;
        case Report::Kind::CloseRequest:
            sink.CloseRequested(window);
            break;
        }
    }
}

bool WaylandToplevelHoldsFocus() { return shell && shell->keyboardFocus; }

} // namespace platform::host
