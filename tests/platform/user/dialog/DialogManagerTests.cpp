// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The dialog functions the configuration dialog relies on, checked on a
// dialog of the test's own (dialogs.rc) with a procedure of the test's own:
// the same facts hold on Windows (Wine) and in our layer.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a modal dialog whose procedure gathers the facts from inside and then closes it, so no user
// is needed. RunProbe points the shared probe at the caller's Probe, starts the dialog and clears
// the pointer once it has ended. ProbeProc records the parameters of WM_INITDIALOG and posts
// ProbeMessage to itself; on that message it looks at the parent, passes each text through
// GetDlgItemInt and ends the dialog. The tests then read the results from their own Probe.
constexpr UINT ProbeMessage = WM_APP + 10;
constexpr WORD ProbeDialogId = 3001;

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

struct Probe {
    LPARAM initParam = 0;
    WPARAM initFocus = 0;
    HWND parent = nullptr;
    BOOL parentEnabledDuring = TRUE;
    std::vector<std::pair<std::string, UINT>> integers; // text, GetDlgItemInt
    // One entry for each element of integers, in the same order.
    std::vector<BOOL> translated;
    INT_PTR endWith = 5;
};

// Must be set before a dialog with ProbeProc starts, because the procedure writes through it.
Probe* probe = nullptr;

INT_PTR CALLBACK ProbeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        probe->initParam = lParam;
        probe->initFocus = wParam;
        // Posted, not sent, so the remaining work runs from the dialog's message loop after
        // initialisation.
        PostMessageA(dialog, ProbeMessage, 0, 0);
        // FALSE keeps the dialog manager from setting the focus to the control named in wParam.
        return FALSE;
    case ProbeMessage: {
        if (probe->parent)
            probe->parentEnabledDuring = IsWindowEnabled(probe->parent);
        // value refers into the caller's vector, so the number read ends up in the test's Probe.
        for (auto& [text, value] : probe->integers) {
            SetWindowTextA(GetDlgItem(dialog, 105), text.c_str());
            BOOL translated = -1;
            // A signed reading is requested only for text with a minus sign. The result is a UINT
            // either way, so the test casts it back to int to see -5.
            value = GetDlgItemInt(dialog, 105, &translated, text.find('-') != std::string::npos);
            probe->translated.push_back(translated);
        }
        EndDialog(dialog, probe->endWith);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR RunProbe(Probe& run, HWND parent = nullptr)
{
    probe = &run;
    run.parent = parent;
    // Returns only after EndDialog, which is why run may be a local variable of the test.
    const INT_PTR result = DialogBoxParamA(Instance(), MAKEINTRESOURCEA(ProbeDialogId), parent, ProbeProc, 1234);
    probe = nullptr;
    return result;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DialogManagerTest, PassesTheInitParameterAndReturnsTheEndDialogResult)
{
    Probe run;
    EXPECT_EQ(RunProbe(run), 5);
    EXPECT_EQ(run.initParam, 1234);
    // The focus candidate is the first tab stop, the OK button.
    EXPECT_NE(run.initFocus, 0u);
}

TEST(DialogManagerTest, DisablesTheParentWhileItRuns)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = Instance();
    windowClass.lpszClassName = "RuvelinDialogOwner";
    RegisterClassA(&windowClass);
    HWND owner = CreateWindowExA(0, "RuvelinDialogOwner", "owner", WS_POPUP | WS_VISIBLE, 300, 300, 100, 80, nullptr,
                                 nullptr, Instance(), nullptr);
    ASSERT_NE(owner, nullptr);
    Probe run;
    EXPECT_EQ(RunProbe(run, owner), 5);
    EXPECT_FALSE(run.parentEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(DialogManagerTest, GetDlgItemIntReadsDecimalText)
{
    Probe run;
    // Blanks around the digits are accepted. "x" and the empty text give 0, and only the
    // translated flag tells that from a real 0.
    run.integers = {{"16 ", 0}, {" 7", 0}, {"42", 0}, {"-5", 0}, {"x", 0}, {"", 0}};
    RunProbe(run);
    ASSERT_EQ(run.translated.size(), run.integers.size());
    EXPECT_EQ(run.integers[0].second, 16u);
    EXPECT_TRUE(run.translated[0]);
    EXPECT_EQ(run.integers[1].second, 7u);
    EXPECT_TRUE(run.translated[1]);
    EXPECT_EQ(run.integers[2].second, 42u);
    EXPECT_EQ(static_cast<int>(run.integers[3].second), -5);
    EXPECT_TRUE(run.translated[3]);
    EXPECT_EQ(run.integers[4].second, 0u);
    EXPECT_FALSE(run.translated[4]);
    EXPECT_FALSE(run.translated[5]);
}

TEST(DialogManagerTest, EndDialogRefusesAWindowThatIsNoDialog) { EXPECT_FALSE(EndDialog(nullptr, 1)); }

TEST(DialogManagerTest, AMissingTemplateFails)
{
    // No dialog may come up here, since probe is null outside RunProbe; the failure shows as -1.
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(2999), nullptr, ProbeProc, 0), -1);
}

} // namespace
