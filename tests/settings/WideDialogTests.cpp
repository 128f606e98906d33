// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Dialog 2003 made through the wide call, as the screen saver library makes it:
// the caption and the controls' texts come out as the template's Unicode, in
// every locale (run the Windows build under Wine with LC_ALL=en_US.UTF-8 and
// with ja_JP.UTF-8: the narrow call gives question marks in the first).
#include "support/ScratchProfile.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WideTexts {
    std::u16string caption;
    std::u16string shortCaption;          // read into a buffer of two units
    std::vector<std::u16string> controls; // in the order of the window list
};

WideTexts* seen = nullptr;

std::u16string WideText(HWND window)
{
    WCHAR buffer[128] = {};
    const int length = GetWindowTextW(window, buffer, 128);
    std::u16string text;
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char16_t>(buffer[i]));
    return text;
}

INT_PTR CALLBACK ReadingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const INT_PTR result = ConfigDialogProc(dialog, message, wParam, lParam);
        seen->caption = WideText(dialog);
        WCHAR two[2] = {1, 1};
        if (GetWindowTextW(dialog, two, 2) == 1 && two[1] == 0)
            seen->shortCaption.push_back(static_cast<char16_t>(two[0]));
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            seen->controls.push_back(WideText(child));
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        return result;
    }
    return ConfigDialogProc(dialog, message, wParam, lParam);
}

TEST(WideDialog, CaptionAndStaticTextsAreTheTemplatesUnicode)
{
    testsupport::ScratchProfile profile;
    WideTexts texts;
    seen = &texts;
    const INT_PTR result = DialogBoxParamW(SaverInstance, MAKEINTRESOURCEW(ConfigDialogId), nullptr, ReadingProc, 0);
    seen = nullptr;
    ASSERT_EQ(result, 1);
    EXPECT_EQ(texts.caption, u"設定");
    EXPECT_EQ(texts.shortCaption, u"設");
    ASSERT_EQ(texts.controls.size(), 10u);
    EXPECT_EQ(texts.controls[1], u"Ruvelinの");
    EXPECT_EQ(texts.controls[2], u"スクリーンセーバー");
    EXPECT_EQ(texts.controls[3], u"Ruvelinの個数");
    EXPECT_EQ(texts.controls[9], u"OK");
}

} // namespace
