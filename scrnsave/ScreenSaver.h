// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The screen saver library: the process entry, the command line, the saver
// window and closing on input. The program supplies the three functions below.
#pragma once

#include "platform/win32.h"

// Supplied by the program ------------------------------------------------------

// The saver window's procedure. Messages it does not handle go to DefSaverProc.
LRESULT CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The configuration dialog's procedure, run as dialog 2003.
INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Called before the dialog is shown; the dialog runs only when this returns nonzero.
BOOL WINAPI RegisterDialogClasses(HINSTANCE instance);

// Supplied by the library ------------------------------------------------------

// The default saver procedure: closing on input for the full-screen window,
// and DefWindowProcA for everything else.
LRESULT WINAPI DefSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The module's instance handle, as WinMain received it.
extern HINSTANCE SaverInstance;

// Registers the saver window's class ("WindowsScreenSaverClass", SaverProc,
// the icon, a black background) for SaverInstance; the entry does this itself,
// and programs that drive SaverProc without it (the recorder, the benchmarks)
// call it.
bool RegisterSaverClass();

// The identifier of the configuration dialog's template.
inline constexpr int ConfigDialogId = 2003;
