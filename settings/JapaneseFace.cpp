// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

#include "settings/JapaneseFace.h"

#include <cwchar>
#include <string>

namespace {

HFONT madeFont = nullptr;

// Every control's text, to test the font's glyphs on.
std::wstring ControlTexts(HWND dialog)
{
    std::wstring texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        texts += text;
    }
    return texts;
}

// Whether the font selected into `dc` has a glyph for every character of
// `text` and spaces them proportionally.
bool DrawsProportionally(HDC dc, const std::wstring& text)
{
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics) || !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH))
        return false; // (the bit set means variable pitch)
    if (text.empty())
        return true;
    std::wstring indices(text.size(), L'\0');
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<WORD*>(&indices[0]),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return false;
    for (wchar_t index : indices) {
        if (static_cast<WORD>(index) == 0xFFFF)
            return false;
    }
    return true;
}

struct Candidate {
    wchar_t face[LF_FACESIZE] = {};
    int score = 0;
};

// Rates a face of the Japanese character set: proportional first, then sans
// serif (Gothic) before the others, outlines before bitmaps.
int CALLBACK RateFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM data)
{
    auto& best = *reinterpret_cast<Candidate*>(data);
    // '@' faces are the same faces turned for vertical text.
    if (font->lfFaceName[0] == L'@' || font->lfCharSet != SHIFTJIS_CHARSET)
        return 1;
    int score = 1;
    if (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH)
        score += 8;
    const int family = metrics->tmPitchAndFamily & 0xF0;
    if (family == FF_SWISS)
        score += 4;
    else if (family != FF_ROMAN)
        score += 2;
    if (type & TRUETYPE_FONTTYPE)
        score += 1;
    if (score > best.score) {
        best.score = score;
        std::wcsncpy(best.face, font->lfFaceName, LF_FACESIZE - 1);
    }
    return 1;
}

// Widens each left-aligned text control whose text is wider than it, as far
// as the dialog's client area reaches: a static control breaks a text that
// does not fit onto a line below, which its height cuts off.
void FitTexts(HWND dialog, HDC dc)
{
    RECT room{};
    GetClientRect(dialog, &room);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (_wcsicmp(className, L"Static") != 0 || (style & SS_TYPEMASK) != SS_LEFT)
            continue;
        wchar_t text[256] = {};
        const int length = GetWindowTextW(child, text, 256);
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        SIZE size{};
        const bool measured = length > 0 && GetTextExtentPoint32W(dc, text, length, &size);
        SelectObject(dc, previous);
        const LONG width = place.right - place.left;
        if (!measured || size.cx <= width || place.right >= room.right)
            continue;
        const LONG wider = size.cx < room.right - place.left ? size.cx : room.right - place.left;
        SetWindowPos(child, nullptr, 0, 0, wider, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace

void UseJapaneseFace(HWND dialog)
{
    const auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    LOGFONTW wanted{};
    if (!dialogFont || GetObjectW(dialogFont, sizeof wanted, &wanted) != sizeof wanted)
        return;
    HDC dc = GetDC(dialog);
    if (!dc)
        return;
    HGDIOBJ previous = SelectObject(dc, dialogFont);
    const std::wstring texts = ControlTexts(dialog);
    bool replace = !DrawsProportionally(dc, texts);
    Candidate best;
    if (replace) {
        LOGFONTW all{};
        all.lfCharSet = SHIFTJIS_CHARSET;
        EnumFontFamiliesExW(dc, &all, RateFace, reinterpret_cast<LPARAM>(&best), 0);
        replace = best.score > 0;
    }
    HFONT font = nullptr;
    if (replace) {
        LOGFONTW japanese = wanted;
        japanese.lfCharSet = SHIFTJIS_CHARSET;
        std::wcsncpy(japanese.lfFaceName, best.face, LF_FACESIZE - 1);
        japanese.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font = CreateFontIndirectW(&japanese);
        // Only a face that draws the texts better than the dialog's own.
        if (font) {
            SelectObject(dc, font);
            TEXTMETRICW metrics{};
            if (!GetTextMetricsW(dc, &metrics) || metrics.tmCharSet != SHIFTJIS_CHARSET) {
                SelectObject(dc, dialogFont);
                DeleteObject(font);
                font = nullptr;
            }
        }
    }
    if (font) {
        ReleaseJapaneseFace();
        madeFont = font;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    FitTexts(dialog, dc);
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
}

void ReleaseJapaneseFace()
{
    if (madeFont)
        DeleteObject(madeFont);
    madeFont = nullptr;
}
