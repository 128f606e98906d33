// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Forced in front of the sprite sources of this runner (see RenderRecording.h).
#pragma once

#include "platform/win32.h"
#include "sprite/RenderRecording.h"

#define StretchDIBits RecordedStretchDIBits
#define GetDC RecordedGetDC
#define ReleaseDC RecordedReleaseDC
#define SelectPalette RecordedSelectPalette
#define RealizePalette RecordedRealizePalette
