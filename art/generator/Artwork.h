// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

#include "ImageFiles.h"
#include "Palette.h"

#include <string>
#include <vector>

namespace ruvelin::art {

inline constexpr int FrameSize = 64;

// One frame of a sheet in indices of the sheet palette.
struct SheetFrame {
    IndexedImage indices; // 64 x 64: key index 10 or a shade in 11 to 117
};

struct Sheet {
    std::string name; // resource name, e.g. "SPPAT_R0"
    std::vector<SheetFrame> frames;

    // The frames stacked from the top into one 64-wide picture.
    IndexedImage Picture() const;
};

// The three sheets, in order SPPAT_R0, SPPAT_R1, SPPAT_R2.
std::vector<Sheet> RenderSheets(const Palette& palette);

// The 32 x 32 icon in indices of the standard 16 colours.
IndexedImage RenderIcon();

} // namespace ruvelin::art
