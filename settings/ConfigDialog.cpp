// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The configuration dialog (template 2003): a scroll bar that sets the number
// of stars and a static control that shows it.
#include "platform/win32.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"
#include "settings/JapaneseFace.h"
#include "settings/WriteStarCount.h"

namespace {

constexpr int ScrollBarId = 104;
constexpr int CountTextId = 105;

void ShowStarCount(HWND dialog, HWND scrollBar)
{
    SetScrollPos(scrollBar, SB_CTL, StarCount, TRUE);
    SetDlgItemInt(dialog, CountTextId, static_cast<UINT>(StarCount), FALSE);
}

void Scroll(HWND dialog, HWND scrollBar, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        StarCount = StarCount - 1;
        if (StarCount < MinimumStarCount)
            StarCount = MinimumStarCount;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        StarCount = StarCount + 1;
        if (StarCount > MaximumStarCount)
            StarCount = MaximumStarCount;
        break;
    case SB_THUMBTRACK:
        StarCount = HIWORD(wParam);
        break;
    default:
        // SB_THUMBPOSITION included: releasing the thumb puts it back at the
        // last tracked count.
        break;
    }
    ShowStarCount(dialog, scrollBar);
}

} // namespace

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        ReadStarCount();
        HWND scrollBar = GetDlgItem(dialog, ScrollBarId);
        SetScrollRange(scrollBar, SB_CTL, MinimumStarCount, MaximumStarCount, FALSE);
        ShowStarCount(dialog, scrollBar);
        UseJapaneseFace(dialog);
        return FALSE;
    }
    case WM_DESTROY:
        ReleaseJapaneseFace();
        return FALSE;
    case WM_HSCROLL: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // The sender's identifier. GetWindowWord(control, GWW_ID), the 16-bit
        // way, fails on Wine (ERROR_INVALID_INDEX, result 0) and would leave
        // the scroll bar dead there.
        if (GetDlgCtrlID(control) == ScrollBarId)
            Scroll(dialog, control, wParam);
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            // Escape keeps the new count too: the dialog has no Cancel button.
            WriteStarCount();
            EndDialog(dialog, 1);
            break;
        default:
            break;
        }
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 1);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL WINAPI RegisterDialogClasses(HINSTANCE)
{
    // The dialog uses only the system's static, scroll-bar and button classes.
    return TRUE;
}
