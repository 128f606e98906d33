// SPDX-License-Identifier: MIT

// Drawing the classic Windows dialog look through a device context of the
// window: the grey 3-D face, raised and sunken edges, arrow glyphs and the
// dotted focus rectangle. Coordinates are the window's client coordinates;
// everything is clipped to the window.
#pragma once

#include "platform/host/Host.h"
#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace platform {

class DialogFont;

// The system colours of the classic scheme, as 0xRRGGBB.
namespace DialogColour {
constexpr std::uint32_t Face = 0xC0C0C0;
constexpr std::uint32_t Light = 0xDFDFDF;
constexpr std::uint32_t Highlight = 0xFFFFFF;
constexpr std::uint32_t Shadow = 0x808080;
constexpr std::uint32_t DarkShadow = 0x000000;
constexpr std::uint32_t Text = 0x000000;
} // namespace DialogColour

enum class ArrowDirection { Left, Right };

class DialogPainter {
public:
    // Paints on `window`'s client area; Valid() is false when it has no surface.
    explicit DialogPainter(HWND window);
    ~DialogPainter();
    DialogPainter(const DialogPainter&) = delete;
    DialogPainter& operator=(const DialogPainter&) = delete;

    bool Valid() const { return hostWindow_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const RECT& rect, std::uint32_t colour);
    void Pixel(int x, int y, std::uint32_t colour);
    // A one-pixel frame: top and left in one colour, bottom and right in another.
    void Frame(const RECT& rect, std::uint32_t topLeft, std::uint32_t bottomRight);
    // The raised edge of scroll-bar arrows and thumbs.
    void RaisedEdge(const RECT& rect);
    // The edge of a push button that is up.
    void ButtonEdge(const RECT& rect);
    // The checkered trough of a scroll bar; `pressed` darkens it as a held trough looks.
    void Trough(const RECT& rect, bool pressed);
    // A solid triangle pointing left or right, centred in `rect`.
    void Arrow(const RECT& rect, ArrowDirection direction, std::uint32_t colour);
    // The dotted focus rectangle.
    void FocusRect(const RECT& rect);
    // Text with its top-left corner at (x, y), clipped to `clip`.
    void Text(const DialogFont& font, int x, int y, const std::string& text, std::uint32_t colour, const RECT& clip);
    // An image of 0xAARRGGBB pixels (alpha 0 or 255), each pixel `scale` times enlarged.
    void Image(int x, int y, int width, int height, const std::uint32_t* pixels, int scale);

    // Hands what was painted to the window's next update.
    void Present();

private:
    HDC dc_ = nullptr;
    host::HostWindow* hostWindow_ = nullptr;
    RECT clip_{}; // the window's area on the surface
    int originX_ = 0;
    int originY_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace platform
