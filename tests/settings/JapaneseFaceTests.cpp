// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Dialog 2003 as the system draws it: every text control's font has a glyph
// for each character of its text, and the text fits the control on one line,
// whatever faces the system has for the template's "ＭＳ Ｐゴシック" (run
// under Wine in a prefix without a font replacement, with LC_ALL=en_US.UTF-8
// and with ja_JP.UTF-8).
#include "support/ScratchProfile.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextControl {
    std::wstring text;
    int missingGlyphs = 0;
    LONG textWidth = 0;
    LONG controlWidth = 0;
};

std::vector<TextControl>* seen = nullptr;

void ReadTextControls(HWND dialog)
{
    HDC dc = GetDC(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, 16);
        if (_wcsicmp(className, L"Static") != 0 || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_LEFT)
            continue;
        TextControl control;
        wchar_t text[128] = {};
        const int length = GetWindowTextW(child, text, 128);
        control.text.assign(text, length);
        HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        std::vector<WORD> glyphs(length + 1);
        GetGlyphIndicesW(dc, text, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        for (int i = 0; i < length; ++i)
            control.missingGlyphs += glyphs[i] == 0xFFFF ? 1 : 0;
        SIZE size{};
        GetTextExtentPoint32W(dc, text, length, &size);
        SelectObject(dc, previous);
        control.textWidth = size.cx;
        RECT client{};
        GetClientRect(child, &client);
        control.controlWidth = client.right;
        seen->push_back(control);
    }
    ReleaseDC(dialog, dc);
}

INT_PTR CALLBACK ReadingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR result = ConfigDialogProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        ReadTextControls(dialog);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    return result;
}

TEST(JapaneseFaceTest, EveryTextHasItsGlyphsAndFitsItsControl)
{
    testsupport::ScratchProfile profile;
    std::vector<TextControl> controls;
    seen = &controls;
    const INT_PTR result = DialogBoxParamW(SaverInstance, MAKEINTRESOURCEW(ConfigDialogId), nullptr, ReadingProc, 0);
    seen = nullptr;
    ASSERT_EQ(result, 1);
    ASSERT_EQ(controls.size(), 7u); // the seven texts, the count among them
    for (const TextControl& control : controls) {
        EXPECT_EQ(control.missingGlyphs, 0) << "control " << &control - controls.data();
        EXPECT_LE(control.textWidth, control.controlWidth) << "control " << &control - controls.data();
    }
}

} // namespace
