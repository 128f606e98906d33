/*
 * Draws the parts of dialog controls straight onto a window's SDL surface, in coordinates that
 * count from the window's own area. The constructor finds the surface and narrows its clip
 * rectangle to that area; the destructor puts the former clip back. Edges, troughs, arrows, focus
 * dots and images all come down to Fill, which adds the origin and relies on the clip, while text
 * goes through DialogFont. Drawing changes only the surface, so a caller ends with Present to show
 * it.
 */
#include "DialogPainter.h"

#include "DialogFont.h"
#include "WindowInternal.h"

#include <algorithm>

namespace platform {

DialogPainter::DialogPainter(HWND window) : window_(window)
{
    SDL_Surface* surface = SurfaceOf(window);
    const RECT area = SurfaceRectOf(window);
    // Returning here leaves surface_ unassigned, the state that the drawing methods and the
    // destructor test for before they touch SDL.
    if (!surface || area.right <= area.left || area.bottom <= area.top)
        return;
    RECT client{};
    GetClientRect(window, &client);
    surface_ = surface;
    originX_ = area.left;
    originY_ = area.top;
    width_ = client.right;
    height_ = client.bottom;
    // The former clip has to be read before the new one replaces it, since the destructor restores
    // it.
    SDL_GetClipRect(surface_, &oldClip_);
    clip_ = SDL_Rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
    SDL_SetClipRect(surface_, &clip_);
}

DialogPainter::~DialogPainter()
{
    if (surface_)
        SDL_SetClipRect(surface_, &oldClip_);
}

// Colours are 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. The surface must exist, so Fill
// checks it before calling.
Uint32 DialogPainter::Map(std::uint32_t colour) const
{
    return SDL_MapRGB(surface_->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// RECT excludes its right and bottom edges, SDL wants a size: with the origin at 10,20,
// RECT{1,2,4,6} becomes x 11, y 22, width 3, height 4.
SDL_Rect DialogPainter::ToSurface(const RECT& rect) const
{
    return SDL_Rect{originX_ + rect.left, originY_ + rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void DialogPainter::Fill(const RECT& rect, std::uint32_t colour)
{
    if (!surface_ || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    SDL_Rect target = ToSurface(rect);
    SDL_FillRect(surface_, &target, Map(colour));
}

void DialogPainter::Pixel(int x, int y, std::uint32_t colour)
{
    Fill(RECT{x, y, x + 1, y + 1}, colour);
}

// The top and left lines stop one pixel short, so the top-right and bottom-left corners take the
// bottomRight colour. On a 4 by 4 rectangle the top line covers x 0 to 2 and the right line covers
// y 0 to 3.
void DialogPainter::Frame(const RECT& rect, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    Fill(RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    Fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    Fill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    Fill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

void DialogPainter::RaisedEdge(const RECT& rect)
{
    Frame(rect, DialogColour::Light, DialogColour::DarkShadow);
    // The second ring lies one pixel further in; on a rectangle too small for it Frame gets an
    // empty one and draws nothing.
    Frame(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, DialogColour::Highlight,
          DialogColour::Shadow);
}

void DialogPainter::ButtonEdge(const RECT& rect)
{
    Frame(rect, DialogColour::Highlight, DialogColour::DarkShadow);
    Frame(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, DialogColour::Light,
          DialogColour::Shadow);
}

void DialogPainter::Trough(const RECT& rect, bool pressed)
{
    if (!surface_ || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The checkerboard is aligned to the screen, as a pattern brush is.
    const std::uint32_t even = pressed ? DialogColour::DarkShadow : DialogColour::Highlight;
    const std::uint32_t odd = pressed ? DialogColour::Shadow : DialogColour::Face;
    // One fill lays the odd colour everywhere, so the loop has to set only the even squares.
    Fill(rect, odd);
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
            if (((originX_ + x) + (originY_ + y)) % 2 == 0)
                Pixel(x, y, even);
}

void DialogPainter::Arrow(const RECT& rect, ArrowDirection direction, std::uint32_t colour)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int side = std::min(width, height);
    // Columns of the triangle: 4 on a 16-pixel button, as the classic glyph has.
    const int columns = std::max(1, (side + 2) / 4);
    const int glyphHeight = 2 * columns - 1;
    const int left = rect.left + (width - columns) / 2;
    const int top = rect.top + (height - glyphHeight) / 2;
    for (int i = 0; i < columns; ++i) {
        // The point is the column farthest in the arrow's direction.
        const int fromPoint = direction == ArrowDirection::Left ? i : columns - 1 - i;
        const int x = left + i;
        // The column n steps from the point is 2n + 1 pixels high, centred on one row. For a
        // 16-pixel button the columns are 1, 3, 5 and 7 high, starting at x 6 and y 4 within it.
        Fill(RECT{x, top + columns - 1 - fromPoint, x + 1, top + columns + fromPoint}, colour);
    }
}

// Each side leaves its last corner to the next side, so no pixel is visited twice and the
// alternation runs on round the corners. A 5 by 4 rectangle has 4 + 3 + 4 + 3 = 14 positions and
// gets 7 dots.
void DialogPainter::FocusRect(const RECT& rect)
{
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    // Every other pixel, walking once round the rectangle.
    int step = 0;
    auto dot = [&](LONG x, LONG y) {
        if (step++ % 2 == 0)
            Pixel(x, y, DialogColour::Text);
    };
    for (LONG x = rect.left; x < rect.right - 1; ++x)
        dot(x, rect.top);
    for (LONG y = rect.top; y < rect.bottom - 1; ++y)
        dot(rect.right - 1, y);
    for (LONG x = rect.right - 1; x > rect.left; --x)
        dot(x, rect.bottom - 1);
    for (LONG y = rect.bottom - 1; y > rect.top; --y)
        dot(rect.left, y);
}

void DialogPainter::Text(const DialogFont& font, int x, int y, const std::string& text, std::uint32_t colour,
                         const RECT& clip)
{
    if (!surface_)
        return;
    SDL_Rect target = ToSurface(clip);
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&target, &clip_, &clipped))
        return;
    const SDL_Color sdlColour{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                              static_cast<Uint8>(colour & 0xFF), 255};
    font.Draw(surface_, originX_ + x, originY_ + y, text, sdlColour, clipped);
    // Later fills rely on clip_ being in force, so it is set again after the font has drawn.
    SDL_SetClipRect(surface_, &clip_);
}

// Pixels are 0xAARRGGBB, row by row from the top. Alpha 0 leaves the background, any other alpha
// paints opaquely. At scale 2 the pixel in column 3, row 1 covers x + 6 to x + 7 and y + 2 to y +
// 3.
void DialogPainter::Image(int x, int y, int width, int height, const std::uint32_t* pixels, int scale)
{
    if (!surface_ || !pixels || scale < 1)
        return;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::uint32_t pixel = pixels[row * width + column];
            if ((pixel >> 24) == 0)
                continue;
            Fill(RECT{x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale},
                 pixel & 0xFFFFFF);
        }
}

void DialogPainter::Present()
{
    // The qualified name is needed because the member Present hides the namespace's function.
    if (surface_)
        platform::Present(window_);
}

} // namespace platform
