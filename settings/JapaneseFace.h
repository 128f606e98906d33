// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The dialog's texts are Japanese, and its template names its face without a
// character set (DS_SETFONT). Where that face is missing, the system may map
// it to a face without Japanese glyphs (boxes) or to a fixed-pitch one whose
// wide glyphs do not fit the controls; then the dialog's controls get a
// proportional face of the Japanese character set instead.
#pragma once

#include "platform/win32.h"

// After the dialog's controls exist (WM_INITDIALOG); does nothing where the
// dialog's own font already draws every text, proportionally.
void UseJapaneseFace(HWND dialog);

// At WM_DESTROY: frees the font UseJapaneseFace made, if any.
void ReleaseJapaneseFace();
