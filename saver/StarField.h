// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The star field: the stars' motion records, their set-up and one tick of motion.
#pragma once

#include "platform/win32.h"
#include "saver/StarMotion.h"

#include <cstdint>

// The star field's size: the saver window's client size in logical pixels (divided
// by the window's zoom, rounded up), taken at creation and at every change of
// size or DPI.
extern std::int32_t ClientWidth;
extern std::int32_t ClientHeight;
// What SetTimer returned for the animation timer; 0 when there is none.
extern std::uint16_t TimerId;
// StarCount records, made by SetupStars and released at window destruction;
// null when there are none.
extern StarMotion* StarMotions;

inline constexpr std::int32_t StarFrameCount = 48;
inline constexpr std::int32_t StarSheetCount = 3;
inline constexpr std::int32_t StarSize = 64;

// Builds the sprite world's contents and the motion records.
void SetupStars();
// Sets the field up again for a client area of that size: the sprite world
// takes the new size (its sheets are not read again) and SetupStars runs,
// drawing on from the generator's state.
void ResizeStars(std::int32_t width, std::int32_t height);
// One tick for every star, then the render pass into the window.
void StepStars(HWND window);
// Releases the motion records.
void ReleaseStars();
