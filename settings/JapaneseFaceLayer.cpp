// SPDX-FileCopyrightText: 2027 The Ruvelin authors
// SPDX-License-Identifier: MIT

#include "settings/JapaneseFace.h"

// Our own layer's dialog font already stands a Japanese-capable proportional
// face (through fontconfig) in for a face that is not installed.
void UseJapaneseFace(HWND) { }
void ReleaseJapaneseFace() { }
