// SPDX-License-Identifier: MIT

// The ways pixels reach SDL's windows: drawn straight into SDL's window
// surface and shown by rectangles; or memory of our own, each changed
// rectangle into a streaming texture of the output's renderer, copied and
// presented once per batch, or blitted into SDL's window surface and shown by
// rectangles.

#include "platform/host/sdl/Sdl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::host {
namespace {

class WindowSurface final : public Presenter {
public:
    SDL_Surface* Pixels(HostWindow& window) override { return SDL_GetWindowSurface(window.sdl); }
    void Present(HostWindow& window) override
    {
        SDL_UpdateWindowSurfaceRects(window.sdl, window.pending.data(), static_cast<int>(window.pending.size()));
    }
    void PresentAll(HostWindow& window) override
    {
        if (SDL_GetWindowSurface(window.sdl))
            SDL_UpdateWindowSurface(window.sdl);
    }
};

// Each output's renderer and its texture at the size of the output's area.
class Renderers final : public MemoryPresenter {
public:
    struct Way {
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
    };
    std::vector<Way> ways;

    // Before SDL's windows go.
    void Release(HostWindow&) override { Free(); }
    ~Renderers() override { Free(); }

    void Free()
    {
        for (Way& way : ways) {
            if (way.texture)
                SDL_DestroyTexture(way.texture);
            if (way.renderer)
                SDL_DestroyRenderer(way.renderer);
        }
        ways.clear();
    }

protected:
    // The texture made anew (and the output marked stale) when the output's
    // size changed.
    bool Prepare(HostWindow& window, std::size_t index) override
    {
        Output& output = window.outputs[index];
        Way& way = ways[index];
        if (way.texture) {
            int w = 0, h = 0;
            if (SDL_QueryTexture(way.texture, nullptr, nullptr, &w, &h) == 0 && w == output.area.w &&
                h == output.area.h)
                return true;
            SDL_DestroyTexture(way.texture);
        }
        way.texture = SDL_CreateTexture(way.renderer, OwnPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                        std::max(1, output.area.w), std::max(1, output.area.h));
        output.stale = true;
        return way.texture != nullptr;
    }

    bool PresentOutput(HostWindow& window, std::size_t index, std::vector<SDL_Rect>& rects, bool) override
    {
        const Output& output = window.outputs[index];
        const Way& way = ways[index];
        SDL_Surface* buffer = window.buffer;
        const int bytesPerPixel = buffer->format->BytesPerPixel;
        for (const SDL_Rect& rect : rects) {
            const auto* pixels = static_cast<const std::uint8_t*>(buffer->pixels) +
                                 static_cast<std::ptrdiff_t>(rect.y + output.area.y) * buffer->pitch +
                                 static_cast<std::ptrdiff_t>(rect.x + output.area.x) * bytesPerPixel;
            SDL_UpdateTexture(way.texture, &rect, pixels, buffer->pitch);
        }
        SDL_RenderCopy(way.renderer, way.texture, nullptr, nullptr);
        SDL_RenderPresent(way.renderer);
        return true;
    }
};

// Memory of our own blitted into each output's SDL window surface.
class Blits final : public MemoryPresenter {
protected:
    bool PresentOutput(HostWindow& window, std::size_t index, std::vector<SDL_Rect>& rects, bool) override
    {
        const Output& output = window.outputs[index];
        SDL_Surface* surface = SDL_GetWindowSurface(output.sdl);
        if (!surface)
            return false;
        for (SDL_Rect& rect : rects) {
            SDL_Rect from{rect.x + output.area.x, rect.y + output.area.y, rect.w, rect.h};
            SDL_Rect to = rect;
            SDL_BlitSurface(window.buffer, &from, surface, &to);
        }
        SDL_UpdateWindowSurfaceRects(output.sdl, rects.data(), static_cast<int>(rects.size()));
        return true;
    }
};

} // namespace

std::unique_ptr<Presenter> MakeWindowSurfacePresenter() { return std::make_unique<WindowSurface>(); }

std::unique_ptr<Presenter> MakeRendererPresenter(HostWindow& window)
{
    auto presenter = std::make_unique<Renderers>();
    for (const Output& output : window.outputs) {
        Renderers::Way way;
        way.renderer = SDL_CreateRenderer(output.sdl, -1, 0);
        SDL_RendererInfo info{};
        // A software renderer draws into SDL's window surface: the very path
        // this one stands in for.
        if (way.renderer && SDL_GetRendererInfo(way.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            SDL_DestroyRenderer(way.renderer);
            way.renderer = nullptr;
        }
        if (!way.renderer)
            return nullptr;
        presenter->ways.push_back(way);
    }
    return presenter;
}

std::unique_ptr<Presenter> MakeBlitPresenter() { return std::make_unique<Blits>(); }

} // namespace platform::host
