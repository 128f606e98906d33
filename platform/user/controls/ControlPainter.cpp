// SPDX-License-Identifier: MIT
#include "ControlPainter.h"

#include "platform/gdi/Drawing.h"
#include "platform/user/WindowDeviceContext.h"
#include "platform/user/WindowInternal.h"
#include "platform/user/WindowRecord.h"
#include "platform/user/dialog/DialogFont.h"

#include <algorithm>

namespace platform {

// Everything is drawn through a device context of the window; the painter
// keeps the window's place on the surface for the trough's pattern and for
// Present.
DialogPainter::DialogPainter(HWND window)
{
    host::HostWindow* hostWindow = HostWindowOf(window);
    const RECT area = SurfaceRectOf(window);
    host::PixelBuffer surface;
    if (!hostWindow || IsRectEmpty(&area) || !host::LockPixels(hostWindow, surface))
        return;
    // The lock serves only to learn the surface's size; the drawing itself goes through dc_.
    host::UnlockPixels(hostWindow);
    const RECT whole{0, 0, surface.width, surface.height};
    // Keeps the part of the window that lies on the surface: an area from x = 600 to 700 on a
    // surface 640 wide gives 600 to 640. With no overlap the painter stays invalid.
    if (!IntersectRect(&clip_, &area, &whole))
        return;
    RECT client{};
    GetClientRect(window, &client);
    // Set only after every check has passed, because Valid and the drawing methods take a non-null
    // hostWindow_ to mean that painting is possible.
    hostWindow_ = hostWindow;
    const POINT origin = SurfaceOrigin(window);
    originX_ = origin.x;
    originY_ = origin.y;
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    width_ = client.right;
    height_ = client.bottom;
    dc_ = MakeWindowContext(window, nullptr);
}

DialogPainter::~DialogPainter()
{
    // What was painted is shown with the rest of the pass (Present).
    if (dc_)
        FreeWindowContext(dc_, false);
}

void DialogPainter::Fill(const RECT& rect, std::uint32_t colour)
{
    // Makes drawing on an invalid painter do nothing; Pixel, Frame, Arrow and FocusRect rely on
    // this check.
    if (hostWindow_)
        FillColour(dc_, rect, colour);
}

void DialogPainter::Pixel(int x, int y, std::uint32_t colour) { Fill(RECT{x, y, x + 1, y + 1}, colour); }

void DialogPainter::Frame(const RECT& rect, std::uint32_t topLeft, std::uint32_t bottomRight)
{
    if (IsRectEmpty(&rect))
        return;
    // The top and left strips stop one pixel short, so the top-right and bottom-left corners take
    // the bottomRight colour. In a 10 by 10 rectangle the top strip covers x 0 to 8 and the right
    // strip owns x = 9.
    Fill(RECT{rect.left, rect.top, rect.right - 1, rect.top + 1}, topLeft);
    Fill(RECT{rect.left, rect.top, rect.left + 1, rect.bottom - 1}, topLeft);
    Fill(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, bottomRight);
    Fill(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, bottomRight);
}

void DialogPainter::RaisedEdge(const RECT& rect)
{
    Frame(rect, DialogColour::Light, DialogColour::DarkShadow);
    Frame(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, DialogColour::Highlight,
          DialogColour::Shadow);
}

void DialogPainter::ButtonEdge(const RECT& rect)
{
    // Differs from RaisedEdge in its top and left lines: here Highlight is outside and Light
    // inside.
    Frame(rect, DialogColour::Highlight, DialogColour::DarkShadow);
    Frame(RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, DialogColour::Light,
          DialogColour::Shadow);
}

void DialogPainter::Trough(const RECT& rect, bool pressed)
{
    if (!hostWindow_ || IsRectEmpty(&rect))
        return;
    // The checkerboard is aligned to the screen, as a pattern brush is.
    const std::uint32_t even = pressed ? DialogColour::DarkShadow : DialogColour::Highlight;
    const std::uint32_t odd = pressed ? DialogColour::Shadow : DialogColour::Face;
    // Laying down one colour whole leaves only every second pixel to be set singly.
    Fill(rect, odd);
    // Adding the origin ties the pattern to the surface instead of the control. With the origin at
    // (10, 5), client pixel (0, 0) sums to 15 and stays odd, while (1, 0) sums to 16 and gets the
    // even colour.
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
    // Each column is two pixels taller than the one nearer the point: 1, 3, 5, 7 for four columns.
    const int glyphHeight = 2 * columns - 1;
    const int left = rect.left + (width - columns) / 2;
    const int top = rect.top + (height - glyphHeight) / 2;
    for (int i = 0; i < columns; ++i) {
        // The point is the column farthest in the arrow's direction.
        const int fromPoint = direction == ArrowDirection::Left ? i : columns - 1 - i;
        const int x = left + i;
        // In a 16 by 16 rectangle top is 4, so the point fills row 7 alone and the widest column
        // fills rows 4 to 10.
        Fill(RECT{x, top + columns - 1 - fromPoint, x + 1, top + columns + fromPoint}, colour);
    }
}

void DialogPainter::FocusRect(const RECT& rect)
{
    // On a thinner rectangle opposite sides would fall on the same pixels.
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return;
    // Every other pixel, walking once round the rectangle.
    int step = 0;
    // The step count runs on across all four sides, so the dots keep their spacing round the
    // corners. Each loop leaves its last corner to the next one, so no pixel is visited twice: a
    // 10 by 6 rectangle takes 28 steps and gets 14 dots.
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
    if (hostWindow_)
        DrawTextLine(dc_, font.HostFont(), x, y, text, colour, clip);
}

void DialogPainter::Image(int x, int y, int width, int height, const std::uint32_t* pixels, int scale)
{
    if (!hostWindow_ || !pixels || scale < 1)
        return;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const std::uint32_t pixel = pixels[row * width + column];
            // A fully transparent pixel leaves what was painted before.
            if ((pixel >> 24) == 0)
                continue;
            // Both edges are multiplied out, so neighbouring blocks meet without gaps: x = 5,
            // scale 2 and column 3 cover 11 to 13, the right edge excluded.
            Fill(RECT{x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale},
                 pixel & 0xFFFFFF);
        }
}

// Queues the window's whole visible area, in surface coordinates, however little was drawn.
void DialogPainter::Present()
{
    // Shown with the rest of the pass: on EndPaint, or before the loop waits.
    if (hostWindow_)
        host::AddPendingRect(hostWindow_, clip_);
}

} // namespace platform
