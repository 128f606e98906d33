// SPDX-License-Identifier: MIT

// Memory of our own shown through SDL: each changed rectangle into a
// streaming texture of the output's renderer, copied and presented once per
// batch, or blitted into SDL's window surface and shown by rectangles.

#include "platform/host/sdl/Sdl.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::host {

bool EnsureTexture(Output& output)
{
    if (!output.renderer)
        return true;
    if (output.texture) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(output.texture, nullptr, nullptr, &w, &h) == 0 && w == output.area.w && h == output.area.h)
            return true;
        SDL_DestroyTexture(output.texture);
    }
    output.texture = SDL_CreateTexture(output.renderer, OwnPixelFormat, SDL_TEXTUREACCESS_STREAMING,
                                       std::max(1, output.area.w), std::max(1, output.area.h));
    output.stale = true;
    return output.texture != nullptr;
}

void PresentSdlOutput(HostWindow* window, Output& output, std::vector<SDL_Rect>& rects)
{
    SDL_Surface* buffer = window->buffer;
    const int bytesPerPixel = buffer->format->BytesPerPixel;
    if (output.renderer) {
        for (const SDL_Rect& rect : rects) {
            const auto* pixels = static_cast<const std::uint8_t*>(buffer->pixels) +
                                 static_cast<std::ptrdiff_t>(rect.y + output.area.y) * buffer->pitch +
                                 static_cast<std::ptrdiff_t>(rect.x + output.area.x) * bytesPerPixel;
            SDL_UpdateTexture(output.texture, &rect, pixels, buffer->pitch);
        }
        SDL_RenderCopy(output.renderer, output.texture, nullptr, nullptr);
        SDL_RenderPresent(output.renderer);
    } else {
        SDL_Surface* surface = SDL_GetWindowSurface(output.sdl);
        if (!surface)
            return;
        for (SDL_Rect& rect : rects) {
            SDL_Rect from{rect.x + output.area.x, rect.y + output.area.y, rect.w, rect.h};
            SDL_Rect to = rect;
            SDL_BlitSurface(buffer, &from, surface, &to);
        }
        SDL_UpdateWindowSurfaceRects(output.sdl, rects.data(), static_cast<int>(rects.size()));
    }
    output.stale = false;
}

} // namespace platform::host
