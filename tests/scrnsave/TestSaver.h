// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The program's side of the library, as the tests supply it: a SaverProc that
// counts WM_CLOSE and hands everything but WM_DESTROY and WM_NCDESTROY to
// DefSaverProc (so the test process gets no quit message).
#pragma once

#include "platform/win32.h"

namespace testsupport {

// How many WM_CLOSE messages SaverProc has seen since the last Reset.
int CloseCount();
void Reset();

} // namespace testsupport
