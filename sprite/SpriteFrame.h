// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// One entry of the sprite world's frame table: where a picture lies in a sheet.
#pragma once

#include "sprite/DibSurface.h"

#include <cstdint>

struct SpriteFrame {
    DibSurface* sheet = nullptr; // not owned: an element of the world's sheets
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
};
