// SPDX-License-Identifier: MIT

// Fonts: finding a face through fontconfig, opening and measuring it with
// SDL2_ttf (and FreeType for the metrics Windows reports), and drawing text
// into a window surface.

#include "platform/MulDivRounded.h"
#include "platform/host/HostWindow.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <string>

namespace platform::host {
namespace {

// The face that stands in for a missing one: it carries the Japanese glyphs
// the dialog needs.
constexpr const char* StandInFace = "IPAPGothic";

struct FontLocation {
    std::string path;
    int index = 0;
};

// fontconfig's best match for `pattern` (consumed), with the file of the
// match; when `family` is given, only a match that really has that family
// name counts (fontconfig otherwise returns its default font).
bool MatchFont(FcPattern* pattern, const char* family, FontLocation& file)
{
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;

    bool found = !family;
    FcChar8* name = nullptr;
    for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        found = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file.path = reinterpret_cast<const char*>(path);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            file.index = index;
    } else {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

// The installed file of a family.
bool FindFamily(const std::string& family, FontLocation& file)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    return MatchFont(pattern, family.c_str(), file);
}

// Any font fontconfig offers for Japanese text, the last resort.
bool FindJapaneseSans(FontLocation& file)
{
    if (!FcInit())
        return false;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    return pattern && MatchFont(pattern, nullptr, file);
}

// The vertical metrics Windows takes a character height from: the font's
// units per em and its usWinAscent and usWinDescent (table 'OS/2'). False
// when FreeType finds no such table in the file.
struct WinMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
};

bool ReadWinMetrics(const FontLocation& file, WinMetrics& metrics)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool found = false;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
            metrics.unitsPerEm = face->units_per_EM;
            metrics.winAscent = os2->usWinAscent;
            metrics.winDescent = os2->usWinDescent;
            found = metrics.unitsPerEm > 0;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return found;
}

} // namespace

struct Font {
    TTF_Font* ttf = nullptr;
    std::string file;
    int ascent = 0;
    int height = 0;
};

Font* OpenFont(const std::string& faceName, int pixelHeight)
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        return nullptr;

    FontLocation file;
    if (!(faceName.empty() ? false : FindFamily(faceName, file)) && !FindFamily(StandInFace, file) &&
        !FindJapaneseSans(file))
        return nullptr;

    TTF_Font* opened = TTF_OpenFontIndex(file.path.c_str(), pixelHeight, file.index);
    if (!opened)
        return nullptr;

    auto* font = new Font;
    font->ttf = opened;
    font->file = file.path;
    // The character height as Windows reports it (tmHeight): the rounded
    // Windows ascent and descent at this size; SDL_ttf's own as a fallback.
    WinMetrics metrics;
    if (ReadWinMetrics(file, metrics)) {
        font->ascent = MulDivRounded(metrics.winAscent, pixelHeight, metrics.unitsPerEm);
        font->height = font->ascent + MulDivRounded(metrics.winDescent, pixelHeight, metrics.unitsPerEm);
    } else {
        font->ascent = TTF_FontAscent(opened);
        font->height = TTF_FontAscent(opened) - TTF_FontDescent(opened);
    }
    return font;
}

void CloseFont(Font* font)
{
    if (!font)
        return;
    if (font->ttf)
        TTF_CloseFont(font->ttf);
    delete font;
}

const std::string& FontFile(const Font* font) { return font->file; }

int FontAscent(const Font* font) { return font->ascent; }

int FontHeight(const Font* font) { return font->height; }

int TextWidth(const Font* font, const std::string& text)
{
    if (text.empty())
        return 0;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font->ttf, text.c_str(), &width, &height) != 0)
        return 0;
    return width;
}

void DrawText(const Font* font, HostWindow* window, int x, int y, const std::string& text, std::uint32_t colour,
              const RECT& clip)
{
    SDL_Surface* surface = DrawingSurface(window);
    if (!surface || text.empty() || IsRectEmpty(&clip))
        return;
    const SDL_Color sdlColour{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                              static_cast<Uint8>(colour & 0xFF), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font->ttf, text.c_str(), sdlColour);
    if (!rendered)
        return;
    SDL_Rect oldClip;
    SDL_GetClipRect(surface, &oldClip);
    const SDL_Rect sdlClip{static_cast<int>(clip.left), static_cast<int>(clip.top),
                           static_cast<int>(clip.right - clip.left), static_cast<int>(clip.bottom - clip.top)};
    SDL_SetClipRect(surface, &sdlClip);
    // The rendered line has SDL_ttf's ascent above its baseline; Windows puts
    // the baseline at its own ascent below the top.
    SDL_Rect target{x, y + font->ascent - TTF_FontAscent(font->ttf), rendered->w, rendered->h};
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(rendered, nullptr, surface, &target);
    SDL_SetClipRect(surface, &oldClip);
    SDL_FreeSurface(rendered);
}

} // namespace platform::host
