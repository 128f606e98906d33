// SPDX-License-Identifier: MIT

// Text through the canvas: measured with measureText, drawn with fillText on
// a scratch canvas of the page's (not in the document) and blended into the
// window's buffer by its coverage.

#include "platform/host/web/Web.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::host {

// Turns a face name and pixel height into a CSS font string with its metrics, then measures and
// paints text with it. OpenFont must come first: it creates the scratch canvas and context that
// the measuring and drawing scripts share through Module. DrawText sizes a coverage buffer from
// TextWidth and the font's height, has RenderCoverage fill it, clips, and mixes the colour into
// the window's pixels. The scripts set the context's font again on each call, so several open
// fonts can take turns on the one context. Drawing changes the buffer alone; putting it on the
// canvas is a separate step.
struct Font {
    std::string file; // the CSS font the canvas is given
    int ascent = 0;
    int height = 0;
};

namespace {

// The canvas is made once and starts at one pixel because RenderCoverage grows it on demand.
// willReadFrequently suits a canvas whose pixels are read back after each drawing.
EM_JS(void, SetScratchFont, (const char* css), {
    if (!Module.ruvelinScratch) {
        Module.ruvelinScratch = document.createElement('canvas');
        Module.ruvelinScratch.width = 1;
        Module.ruvelinScratch.height = 1;
    }
    Module.ruvelinScratchContext = Module.ruvelinScratch.getContext('2d', {willReadFrequently : true});
    Module.ruvelinScratchContext.font = UTF8ToString(css);
});

// The advance width is rounded up, so 10.2 becomes 11 and the last partial pixel still counts.
EM_JS(int, MeasureWidth, (const char* css, const char* text), {
    var context = Module.ruvelinScratchContext;
    context.font = UTF8ToString(css);
    return Math.ceil(context.measureText(UTF8ToString(text)).width);
});

// The sample mixes a Latin capital, a descender and a hiragana letter. If the font-wide metric is
// absent or zero, the sample's own ink height is used, and 0 if that is missing too.
EM_JS(int, MeasureAscent, (const char* css), {
    var context = Module.ruvelinScratchContext;
    context.font = UTF8ToString(css);
    var metrics = context.measureText('Hg\u3042');
    return Math.ceil(metrics.fontBoundingBoxAscent || metrics.actualBoundingBoxAscent || 0);
});

// The result counts downwards from the baseline as a positive number, so adding it to the ascent
// gives the line height.
EM_JS(int, MeasureDescent, (const char* css), {
    var context = Module.ruvelinScratchContext;
    context.font = UTF8ToString(css);
    var metrics = context.measureText('Hg\u3042');
    return Math.ceil(metrics.fontBoundingBoxDescent || metrics.actualBoundingBoxDescent || 0);
});

// Draws the text white on transparent at (0, ascent) and copies the alpha of
// each pixel into `coverage` (width x height bytes).
EM_JS(void, RenderCoverage,
      (const char* css, const char* text, int ascent, int width, int height, unsigned char* coverage), {
          var canvas = Module.ruvelinScratch;
          if (canvas.width < width)
              canvas.width = width;
          if (canvas.height < height)
              canvas.height = height;
          var context = Module.ruvelinScratchContext;
          context.clearRect(0, 0, canvas.width, canvas.height);
          context.font = UTF8ToString(css);
          context.fillStyle = '#fff';
          context.textBaseline = 'alphabetic';
          context.fillText(UTF8ToString(text), 0, ascent);
          var data = context.getImageData(0, 0, width, height).data;
          for (var i = 0; i < width * height; ++i)
              HEAPU8[coverage + i] = data[i * 4 + 3];
      });

} // namespace

// The caller owns the returned font and gives it back through CloseFont.
Font* OpenFont(const std::string& faceName, int pixelHeight)
{
    auto* font = new Font;
    const int size = std::max(pixelHeight, 1);
    // The dialog's Japanese face where the browser has it, then one like it.
    std::string family;
    // An empty name would leave an empty quoted family at the head of the list, so it is left out
    // and the fallbacks stand alone.
    if (!faceName.empty())
        family = "\"" + faceName + "\", ";
    family += "\"MS PGothic\", \"IPAPGothic\", \"Noto Sans CJK JP\", sans-serif";
    font->file = std::to_string(size) + "px " + family;
    // This has to precede the two measurements, which use the context it stores.
    SetScratchFont(font->file.c_str());
    const int ascent = MeasureAscent(font->file.c_str());
    const int descent = MeasureDescent(font->file.c_str());
    // Without a measured ascent the baseline is put at four fifths of the size, rounded: 16 gives
    // 66 / 5 = 13.
    font->ascent = ascent > 0 ? ascent : (size * 4 + 2) / 5;
    font->height = ascent + descent > 0 ? ascent + descent : size;
    return font;
}

void CloseFont(Font* font) { delete font; }

// The reference points into the font and ends with it; a null font yields a static empty string
// instead.
const std::string& FontFile(const Font* font)
{
    static const std::string none;
    return font ? font->file : none;
}

int FontAscent(const Font* font) { return font ? font->ascent : 0; }
int FontHeight(const Font* font) { return font ? font->height : 0; }

int TextWidth(const Font* font, const std::string& text)
{
    if (!font || text.empty())
        return 0;
    return MeasureWidth(font->file.c_str(), text.c_str());
}

void DrawText(const Font* font, HostWindow* window, int x, int y, const std::string& text, std::uint32_t colour,
              const RECT& clip)
{
    if (!font || !window || text.empty() || window->pixels.empty())
        return;
    // The spare columns and row leave room for ink that reaches slightly past the measured box.
    const int width = TextWidth(font, text) + 2;
    const int height = font->height + 1;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height);
    RenderCoverage(font->file.c_str(), text.c_str(), font->ascent, width, height, coverage.data());
    // The bounds are the overlap of the text box, the clip and the window. With no overlap the
    // loops do not run.
    const int left = std::max<int>({x, static_cast<int>(clip.left), 0});
    const int top = std::max<int>({y, static_cast<int>(clip.top), 0});
    const int right = std::min<int>({x + width, static_cast<int>(clip.right), window->width});
    const int bottom = std::min<int>({y + height, static_cast<int>(clip.bottom), window->height});
    const std::uint32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            // Subtracting x and y maps window coordinates back to the text box: with x = -3,
            // column 0 reads coverage column 3.
            const std::uint32_t alpha = coverage[static_cast<std::size_t>(row - y) * width + (column - x)];
            if (!alpha)
                continue;
            std::uint32_t& pixel = window->pixels[static_cast<std::size_t>(row) * window->width + column];
            // Adding 127 rounds the division to nearest. White over black at alpha 128 gives
            // (32640 + 127) / 255 = 128, and alpha 255 gives exactly the new colour.
            const auto blend = [alpha](std::uint32_t over, std::uint32_t under) {
                return (over * alpha + under * (255 - alpha) + 127) / 255;
            };
            // The colour comes as 0xRRGGBB but the buffer keeps red in the low byte, hence blue is
            // blended at bit 16 and red at bit 0.
            pixel = 0xFF000000u | (blend(blue, (pixel >> 16) & 0xFF) << 16) | (blend(green, (pixel >> 8) & 0xFF) << 8) |
                    blend(red, pixel & 0xFF);
        }
    }
}

} // namespace platform::host
