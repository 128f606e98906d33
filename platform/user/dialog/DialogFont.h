// SPDX-License-Identifier: MIT

// The dialog font: a host font (host/Host.h) found by face name, with the
// dialog base units that Windows derives from it.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace platform {

namespace host {
struct Font;
}

class DialogFont {
public:
    // The font for a face name (UTF-8) at a point size, for `dpi` dots per
    // inch. Where the face is not installed a Japanese-capable sans stands in.
    // Fonts are kept for the process's life; null when no font can be opened.
    static DialogFont* Find(const std::string& faceName, int pointSize, int dpi);

    // Closes the host's font (at exit, with the table of fonts).
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    // Horizontal and vertical base units in pixels: the average width of the
    // Latin letters and the character height.
    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }

    // Dialog units to pixels, rounded as Windows rounds them.
    int ToPixelsX(int dialogUnits) const;
    int ToPixelsY(int dialogUnits) const;

    // The width of a UTF-8 text in pixels.
    int TextWidth(const std::string& text) const;

    // The host's font, for drawing text through a device context.
    const host::Font* HostFont() const { return font_; }

    // The file that was opened, for tests and reports.
    const std::string& File() const { return file_; }

private:
    DialogFont() = default;

    host::Font* font_ = nullptr;
    std::string file_;
    int baseX_ = 0;
    int baseY_ = 0;
    int height_ = 0;
    int ascent_ = 0;
};

// The logical resolution of the display in dots per inch: 96 unless the
// desktop asks for a larger scale (X11's Xft.dpi resource), never below 96.
int DisplayDpi();

// 96-dpi pixels at the display's scale.
int ScaleForDisplay(int pixels);

} // namespace platform
