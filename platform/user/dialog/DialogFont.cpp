// SPDX-License-Identifier: MIT

// The dialog font: the host font for a face and size, kept for the process's
// life, its dialog base units and their conversion to pixels, and the
// display's logical resolution.

#include "DialogFont.h"

#include "platform/MulDivRounded.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

namespace platform {

int DisplayDpi()
{
    static const int dpi = [] {
        const int asked = host::XftDpi();
        return asked > 96 && asked <= 96 * 8 ? asked : 96;
    }();
    return dpi;
}

int ScaleForDisplay(int pixels) { return MulDivRounded(pixels, DisplayDpi(), 96); }

DialogFont* DialogFont::Find(const std::string& faceName, int pointSize, int dpi)
{
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<DialogFont>> fonts;
    const auto key = std::make_tuple(faceName, pointSize, dpi);
    if (auto known = fonts.find(key); known != fonts.end())
        return known->second.get();

    // Windows asks for the character height: the point size at the logical resolution.
    const int pixelHeight = std::max(1, MulDivRounded(pointSize > 0 ? pointSize : 8, dpi, 72));
    host::Font* opened = host::OpenFont(faceName, pixelHeight);
    if (!opened)
        return nullptr;

    std::unique_ptr<DialogFont> font(new DialogFont);
    font->font_ = opened;
    font->file_ = host::FontFile(opened);
    font->ascent_ = host::FontAscent(opened);
    font->height_ = host::FontHeight(opened);
    const int width = host::TextWidth(opened, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    font->baseX_ = std::max(1, (width / 26 + 1) / 2);
    font->baseY_ = std::max(1, font->height_);

    DialogFont* result = font.get();
    fonts.emplace(key, std::move(font));
    return result;
}

DialogFont::~DialogFont() { host::CloseFont(font_); }

int DialogFont::TextWidth(const std::string& text) const { return host::TextWidth(font_, text); }

int DialogFont::ToPixelsX(int dialogUnits) const { return MulDivRounded(dialogUnits, baseX_, 4); }

int DialogFont::ToPixelsY(int dialogUnits) const { return MulDivRounded(dialogUnits, baseY_, 8); }

} // namespace platform
