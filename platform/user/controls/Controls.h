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

// The scroll-bar control behind `window` for SB_CTL requests; the Win32 scroll
// functions use these. False when `window` is not one of our scroll bars.
struct ScrollState;
ScrollState* ScrollBarState(HWND window);
int ScrollMinimum(const ScrollState& state);
int ScrollMaximum(const ScrollState& state);
int ScrollPosition(const ScrollState& state);
// Sets the range (a position outside it is moved in); repaints when `redraw`.
void SetScrollBarRange(HWND window, ScrollState& state, int minimum, int maximum, bool redraw);
// Sets the position, clamped to the range; returns the previous one.
int SetScrollBarPosition(HWND window, ScrollState& state, int position, bool redraw);

} // namespace platform
