// SPDX-License-Identifier: MIT

// The predefined control classes of dialogs: "Static" (left-aligned text and
// icons), "ScrollBar" (horizontal) and "Button" (push buttons). Their windows
// are children of one of our windows and draw themselves into its surface.
#pragma once

#include "platform/win32.h"

namespace platform {

class DialogFont;

// Registers the three classes (once; later calls do nothing).
void RegisterDialogControlClasses();

// The class name of a predefined class given by its template ordinal
// (0x80 button ... 0x85 combo box), null for an unknown ordinal.
const char* PredefinedClassName(WORD ordinal);

// Gives a control the dialog's font: what WM_SETFONT carries in our layer.
void SetControlFont(HWND control, DialogFont* font);

// Makes an SS_ICON static show icon group `iconId` of the program's resources,
// resized to the icon's size as Windows does.
void SetStaticIcon(HWND control, WORD iconId);

// True for a push button of ours (Enter clicks the focused one).
bool IsPushButton(HWND control);

// Repaints a control of ours at once (after its state changed).
void PaintControl(HWND control);

} // namespace platform
